#pragma once
#include "Server/model/services/EditorInterfaces.h"

#include <functional>
#include <memory>

namespace DmControl {
class Context;
}

namespace DmView {

class Command;
class CommandUi;

// The editor's one document. It reads and writes no files: the picture
// lives in the context's scene and comes from and goes back to the
// presentation. Creating it creates the process's context, destroying it
// destroys the context (and ends the rendering thread); its modified flag is
// the one the context sets.
class DmDoc : public EditorDocument {
public:
    DmDoc();
    ~DmDoc() override;
    DmDoc(const DmDoc&) = delete;
    DmDoc& operator=(const DmDoc&) = delete;

    // The new document: the empty scene.
    virtual bool OnNewDocument();
    // The context back to its state between edits.
    virtual void DeleteContents();

    void SetModifiedFlag(bool modified) override;
    bool IsModified() const override { return modified_; }
    void UpdateAllViews() override;
    // Called by UpdateAllViews (the view repaints).
    void SetViewUpdater(std::function<void()> updater) { updater_ = std::move(updater); }

    // Executes and records the command with its undo text, marks the
    // document modified and updates the views.
    virtual void ExecuteCommand(std::unique_ptr<Command> command, unsigned undoTextId);
    virtual void UpdateNeedsSelection(CommandUi& ui);
    virtual void UpdateNeedsText(CommandUi& ui);

    // For a selected slide item: the slide dialog, whose OK links the item
    // to the chosen slide as a picture or turns it into the slide's shapes.
    virtual void ShowSelectSlideDialog();
    // For a selected slide item: a picture file chosen by the user, stretched
    // over it, or fitted at a position (1 centre, 2 to 9 top-left to
    // bottom-right).
    virtual void SetSlideImage(bool positioned, int position);

    // Connect Multiple Points.
    bool GetMultiplePoints() const { return multiplePoints_; }
    void SetMultiplePoints(bool on) { multiplePoints_ = on; }

    DmControl::Context* GetContext() const { return context_; }

private:
    DmControl::Context* context_;
    bool multiplePoints_ = false;
    bool modified_ = false;
    std::function<void()> updater_;
};

} // namespace DmView
