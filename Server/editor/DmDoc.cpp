/*
 * Ties the document to the shared context: it registers itself there when made, and when destroyed
 * it unregisters and takes the context down with it. A new document resets the context and loads
 * an empty description into its scene. Commands run through the context's history, after which the
 * context is marked modified and the views are updated.
 */
#include "Server/editor/DmDoc.h"

#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/Command.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"

namespace DmView {

DmDoc::DmDoc() : context_(&DmControl::Context::Instance()) {
    context_->SetDocument(this);
}

DmDoc::~DmDoc() {
    // Unregistered first, so the context does not hold a dying document while it is destroyed.
    context_->SetDocument(nullptr);
    DmControl::Context::DestroyInstance();
}

bool DmDoc::OnNewDocument() {
    DeleteContents();
    if (DmData::Scene* scene = context_->GetScene())
        scene->LoadDocumentXml(DmData::MakeEmptyDocumentXml(), 0.0, 0.0);
    // Cleared last, so a flag set while the contents were replaced does not remain.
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

} // namespace DmView
