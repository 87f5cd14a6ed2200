/*
 * Starts a new empty scene, runs commands with undo, and fills a selected slide item from a slide
 * dialog or from a picture file. Both ways of filling build a SetSlideCmd and end in
 * ExecuteCommand, which hands it to the context's history, marks the context modified and redraws.
 * Scene, selection and history are reached through the context and may be null.
 */
#include "Server/editor/view/DmDoc.h"

#include "Server/editor/commands/SetSlideCmd.h"
#include "Server/editor/dialogs/PictureFileDialogs.h"
#include "Server/editor/dialogs/SelectSlideDlg.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/WaitCursor.h"
#include "Server/model/services/Command.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <QApplication>

namespace DmView {

namespace {

constexpr unsigned kSetSlideImageText = 3047;
constexpr unsigned kImportSlideShapesText = 3048;

// Null covers three cases alike: no selection holder, no item returned by it, and a first item
// that is not a slide, since dynamic_cast of a null pointer gives null.
DmData::Slide* SelectedSlide(DmControl::Context& context) {
    DmData::SelectionHolder* selection = context.GetSelection();
    return dynamic_cast<DmData::Slide*>(selection ? selection->GetFirstNonGroup() : nullptr);
}

} // namespace

DmDoc::DmDoc() : context_(&DmControl::Context::Instance()) {
    context_->SetDocument(this);
}

DmDoc::~DmDoc() {
    context_->SetDocument(nullptr);
    DmControl::Context::DestroyInstance();
}

bool DmDoc::OnNewDocument() {
    DeleteContents();
    if (DmData::Scene* scene = context_->GetScene())
        scene->LoadDocumentXml(DmData::MakeEmptyDocumentXml(), 0.0, 0.0);
    // Comes last, so that whatever the reset and the load did to the flag, a new document starts
    // unmodified.
    SetModifiedFlag(false);
    return true;
}

void DmDoc::DeleteContents() {
    context_->Reset();
}

void DmDoc::SetModifiedFlag(bool modified) {
    modified_ = modified;
}

void DmDoc::UpdateAllViews() {
    if (updater_)
        updater_();
}

void DmDoc::ExecuteCommand(std::unique_ptr<Command> command, unsigned undoTextId) {
    if (CommandHistory* history = context_->GetHistory())
        history->ExecuteAndRecord(std::move(command), undoTextId);
    context_->SetModified(true);
    context_->UpdateAllViews();
}

void DmDoc::UpdateNeedsSelection(CommandUi& ui) {
    const DmData::SelectionHolder* selection = context_->GetSelection();
    ui.Enable(selection && !selection->IsEmpty());
}

void DmDoc::UpdateNeedsText(CommandUi& ui) {
    DmData::SelectionHolder* selection = context_->GetSelection();
    ui.Enable(selection && !selection->IsEmpty() && selection->HasText());
}

void DmDoc::ShowSelectSlideDialog() {
    DmData::Slide* slide = SelectedSlide(*context_);
    if (!slide)
        return;
    DmData::WaitCursor wait(context_);
    // Handed to the dialog as its callback, so the captured slide must stay valid until the dialog
    // has closed.
    auto perform = [this, slide](const DmData::SelectSlideDlg::Choice& choice) {
        auto command =
            std::make_unique<SetSlideCmd>(slide, choice.slideId, choice.cropped, choice.includeBackground,
                                          choice.includeBackground, context_->GetSelection());
        // A negative anchor means that none was chosen; 0 already counts as one and is passed on.
        if (choice.fitAnchor >= 0)
            command->SetFitAnchor(choice.fitAnchor);
        if (choice.asPicture)
            command->SetPictureMode(choice.asImage);
        else
            command->SetShapesMode();
        ExecuteCommand(std::move(command), choice.asPicture ? kSetSlideImageText : kImportSlideShapesText);
    };
    DmData::SelectSlideDlg dialog(context_->GetUserOptions(), slide->IsInList(), slide->GetPpSlideId(),
                                  perform, QApplication::activeWindow());
    dialog.exec();
}

void DmDoc::SetSlideImage(bool positioned, int position) {
    DmData::Slide* slide = SelectedSlide(*context_);
    if (!slide)
        return;
    std::string file;
    bool link = false;
    // Leaving here, before a command exists, adds no undo step and does not mark the document
    // modified.
    if (!ShowOpenPictureDialog(file, link, true, PPHelper::GetActivePresentationPath()))
        return;
    auto command = std::make_unique<SetSlideCmd>(slide, file, link, context_->GetSelection());
    if (positioned)
        command->SetFitAnchor(position);
    ExecuteCommand(std::move(command), kSetSlideImageText);
}

} // namespace DmView
