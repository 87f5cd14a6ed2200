#include "Server/model/Context.h"

#include "Server/editor/ReadyState.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/SceneView.h"
#include "Server/render/windows/PictureWindow.h"

#include <stdexcept>

namespace DmControl {

namespace {

Context* instance = nullptr;
bool building = false;
Context::ServicesMaker servicesMaker;

// What the renderer asks of the editor, through the process's context.
class ProductRendererHost : public DmRenderer::RendererHost {
public:
    DmView::EditorView* GetView() override { return instance ? instance->GetView() : nullptr; }
    DmRenderer::RenderOptions ReadOptions() override {
        DmRenderer::RenderOptions options;
        if (UserOptions* user = instance ? instance->GetUserOptions() : nullptr) {
            options.smoothShading = user->GetUseSmoothShading();
            options.bestPerspective = user->GetUseBestPerspectiveCalcs();
            options.transparency = user->GetUseTransparency();
            options.textureFonts = user->GetUseTextureFonts();
            options.cullBackFaces = user->GetCullBackFaces();
            options.roughShapes = user->GetUseRoughShapes();
            options.textTextureScale = user->GetBestTextTextureScale();
        }
        return options;
    }
    DmRenderer::SceneView ReadScene(const DmData::Scene& scene) override {
        auto& source = const_cast<DmData::Scene&>(scene); // the camera getters are not const
        DmRenderer::SceneView view;
        view.camera = DmRenderer::ViewOfCamera(source.GetCamera());
        view.combinedViewport = scene.GetPreDataVersion132CombinedViewport();
        view.shiftCameraX = scene.GetFollowFrameEdgesX();
        view.shiftCameraY = scene.GetFollowFrameEdgesY();
        view.ambientLight = scene.GetAmbientLightStrength();
        for (int i = 0; i < DmData::Scene::LightCount; ++i) {
            double x = 0.0, y = 0.0, z = 0.0;
            scene.GetLightDirection(i, x, y, z);
            view.lights[static_cast<size_t>(i)] = {scene.GetLightStrength(i), DmData::Vertex(x, y, z)};
        }
        return view;
    }
    // The base camera moves with the camera while the two are equal.
    void TranslateCamera(DmData::Scene& scene, double x, double y) override {
        if (DmData::CamerasEqual(scene.GetCamera(), scene.GetBaseCamera()))
            scene.GetBaseCamera().TranslateView(x, y, 0.0);
        scene.GetCamera().TranslateView(x, y, 0.0);
    }
    Reporter* GetReporter() override { return instance ? instance->GetReporter() : nullptr; }
    std::unique_ptr<DmRenderer::GenerateImageSink>
    MakePictureWindow(DmRenderer::OpenGLRendererGenerateImage& job) override {
        return DmRenderer::MakePictureWindow(job);
    }
};

ProductRendererHost productRendererHost;

class ProductServices : public ContextServices {
public:
    std::unique_ptr<DmView::ControlState> MakeReadyState() override {
        return std::make_unique<DmView::ReadyState>();
    }
    std::unique_ptr<DmView::CommandHistory> MakeHistory() override {
        return std::make_unique<DmView::CommandHistory>();
    }
    std::unique_ptr<DmRenderer::Renderer> MakeRenderer() override {
        DmRenderer::OpenGLRenderer::Setup setup;
        setup.host = &productRendererHost;
        return std::make_unique<DmRenderer::OpenGLRenderer>(setup);
    }
    std::unique_ptr<DmRenderer::PPTRenderer> MakePPTRenderer() override {
        return std::make_unique<DmRenderer::PPTRenderer>();
    }
    std::unique_ptr<DmData::Dioramix> MakeImageDescription() override {
        return std::make_unique<DmData::Dioramix>();
    }
    std::unique_ptr<DmData::Scene> MakeScene() override { return std::make_unique<DmData::Scene>(true); }
    std::unique_ptr<UserOptions> MakeUserOptions() override { return std::make_unique<UserOptions>(); }
    ReporterPtr MakeReporter() override { return std::make_unique<Reporter>(GetMessageBoxService()); }
};

} // namespace

std::unique_ptr<ContextServices> MakeProductServices() {
    return std::make_unique<ProductServices>();
}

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
        if (scene_)
            scene_->SetContext(this);
        userOptions_ = services_->MakeUserOptions();
        reporter_ = services_->MakeReporter();
        state_->Enter();
    } catch (...) {
        DestroyServices();
        throw;
    }
}

Context::~Context() {
    DestroyServices();
}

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
    building = true;
    try {
        instance = new Context(servicesMaker ? servicesMaker() : MakeProductServices());
    } catch (...) {
        building = false;
        throw;
    }
    building = false;
    return *instance;
}

void Context::DestroyInstance() {
    if (!instance)
        return;
    delete instance;
    instance = nullptr;
}

void Context::SetServicesMaker(ServicesMaker maker) {
    servicesMaker = std::move(maker);
}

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

void Context::SetModified(bool modified) {
    if (document_)
        document_->SetModifiedFlag(modified);
}

void Context::UpdateAllViews() {
    if (document_)
        document_->UpdateAllViews();
}

void Context::SetState(DmView::ControlState* state) {
    state_->Exit();
    if (state != state_.get())
        state_.reset(state);
    state_->Enter();
    DmData::NudgeCursor();
}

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
