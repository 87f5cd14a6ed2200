/*
 * Holds the one object through which the editor reaches its services. Instance builds it on first
 * use from whichever maker is set, and the constructor has that factory make each service in turn.
 * The image description and the scene are handed the context as soon as they exist, and a document
 * scene also gets the renderer as its observer. After construction, a change of interaction state
 * goes through SetState, which pairs Exit of the old state with Enter of the new one.
 */
#include "Server/model/Context.h"

#include "Server/model/Dioramix.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/model/services/Renderer.h"

#include <stdexcept>

namespace DmControl {

namespace {

// Assigned only after the constructor has returned, so Current gives null while the services are
// being built.
Context* instance = nullptr;
// Cleared on success and on failure alike, so a build that threw can be tried again by the next
// Instance.
bool building = false;
Context::ServicesMaker servicesMaker;
Context::ServicesMaker productServicesMaker;

} // namespace

Context::Context(std::unique_ptr<ContextServices> services) : services_(std::move(services)) {
    try {
        state_ = services_->MakeReadyState();
        history_ = services_->MakeHistory();
        renderer_ = services_->MakeRenderer();
        pptRenderer_ = services_->MakePPTRenderer();
        imageDescription_ = services_->MakeImageDescription();
        if (imageDescription_)
            imageDescription_->SetContext(this);
        scene_ = services_->MakeScene();
        if (scene_) {
            scene_->SetContext(this);
            if (renderer_ && scene_->IsDocumentScene())
                scene_->AttachObserver(renderer_.get());
        }
        userOptions_ = services_->MakeUserOptions();
        reporter_ = services_->MakeReporter();
        // Entered last, when every service is in place. If Instance is building this object, Enter
        // must not call Instance, which would throw.
        state_->Enter();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the rendering
        // thread has to be ended here.
        DestroyServices();
        throw;
    }
}

Context::~Context() {
    DestroyServices();
}

// Works on a partly built context too, since resetting an empty pointer does nothing. The scene
// goes before the renderer it may hold as an observer.
void Context::DestroyServices() {
    // The rendering thread reads the scene, the options and the reporter
    // while it draws: end it before any of them goes.
    if (renderer_)
        renderer_->Stop();
    reporter_.reset();
    userOptions_.reset();
    scene_.reset();
    imageDescription_.reset();
    pptRenderer_.reset();
    renderer_.reset();
    history_.reset();
    state_.reset();
}

Context& Context::Instance() {
    if (instance)
        return *instance;
    if (building)
        throw std::logic_error("Context::Instance reached while the context is being built");
    const ServicesMaker& maker = servicesMaker ? servicesMaker : productServicesMaker;
    if (!maker)
        throw std::logic_error("Context::Instance without services: install the product's or set a maker");
    building = true;
    try {
        instance = new Context(maker());
    } catch (...) {
        building = false;
        throw;
    }
    building = false;
    return *instance;
}

// The pointer is cleared after the delete, so during teardown Current still gives the object being
// destroyed.
void Context::DestroyInstance() {
    if (!instance)
        return;
    delete instance;
    instance = nullptr;
}

// Takes effect at the next build; a context that already exists keeps its services.
void Context::SetServicesMaker(ServicesMaker maker) {
    servicesMaker = std::move(maker);
}

void Context::SetProductServicesMaker(ServicesMaker maker) {
    productServicesMaker = std::move(maker);
}

Context* Context::Current() {
    return instance;
}

// The renderer and the scene may be absent here, but the history, the PowerPoint renderer and the
// reporter must exist.
void Context::Reset() {
    history_->Clear();
    EnterReadyState(0);
    if (DmData::SelectionHolder* selection = GetSelection())
        selection->Clear();
    if (renderer_)
        renderer_->Reset(false);
    pptRenderer_->Reset();
    reporter_->Clear();
}

void Context::SetView(DmView::EditorView* view) {
    view_ = view;
}

DmView::EditorView* Context::GetViewWindow() const {
    return view_;
}

DmView::EditorView* Context::GetView() const {
    return view_;
}

void Context::SetDocument(DmView::EditorDocument* document) {
    document_ = document;
}

DmView::EditorDocument* Context::GetDocument() const {
    return document_;
}

void Context::SetModified(bool modified) {
    if (document_)
        document_->SetModifiedFlag(modified);
}

void Context::UpdateAllViews() {
    if (document_)
        document_->UpdateAllViews();
}

// The state must not be null, because Enter is called on it. Without the comparison, passing the
// current state again would make reset delete the very object that is then entered.
void Context::SetState(DmView::ControlState* state) {
    state_->Exit();
    if (state != state_.get())
        state_.reset(state);
    state_->Enter();
    DmData::NudgeCursor();
}

// The mode is set before SetState, so Enter already sees it.
void Context::EnterReadyState(unsigned mode) {
    std::unique_ptr<DmView::ControlState> ready = services_->MakeReadyState();
    ready->SetMode(mode);
    SetState(ready.release());
}

DmData::SelectionHolder* Context::GetSelection() const {
    return scene_ ? &scene_->GetSelection() : nullptr;
}

DmView::ControlState* Context::GetState() const {
    return state_.get();
}

DmView::CommandHistory* Context::GetHistory() const {
    return history_.get();
}

DmRenderer::Renderer* Context::GetRenderer() const {
    return renderer_.get();
}

DmRenderer::PPTRenderer* Context::GetPPTRenderer() const {
    return pptRenderer_.get();
}

DmData::Dioramix* Context::GetImageDescription() const {
    return imageDescription_.get();
}

DmData::Scene* Context::GetScene() const {
    return scene_.get();
}

UserOptions* Context::GetUserOptions() const {
    return userOptions_.get();
}

Reporter* Context::GetReporter() const {
    return reporter_.get();
}

} // namespace DmControl
