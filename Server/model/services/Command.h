#pragma once
#include <memory>
#include <vector>

namespace DmData {
class DisplayItem;
class Scene;
class SelectionHolder;
} // namespace DmData

namespace RichText {
class RichEdit;
}

namespace DmView {

// An undoable change. The command history runs it once, then undoes and
// redoes it, always alternating.
class Command {
public:
    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Performs the change: the first run and every redo.
    virtual void Execute() = 0;
    virtual void Undo() = 0;
    // Take the state before and after the change; by default nothing.
    virtual void CaptureBefore();
    virtual void CaptureAfter();
    // After an undo or redo in the text editor, puts the caret selection
    // back; by default nothing.
    virtual void RestoreEditorSelection(bool undoing, RichText::RichEdit* window, DmData::DisplayItem* item);

    DmData::Scene* GetScene() const { return scene_; }
    DmData::SelectionHolder* GetSelection() const { return selection_; }

protected:
    // Over the context's scene and selection.
    Command();
    Command(DmData::Scene* scene, DmData::SelectionHolder* selection);

private:
    DmData::SelectionHolder* selection_;
    DmData::Scene* scene_;
};

// Several commands that undo and redo as one step, in recording order.
class MacroCommand : public Command {
public:
    explicit MacroCommand(std::vector<std::unique_ptr<Command>> children);
    ~MacroCommand() override;

    void Execute() override;
    void Undo() override;
    void CaptureBefore() override;
    void RestoreEditorSelection(bool undoing, RichText::RichEdit* window, DmData::DisplayItem* item) override;

    const std::vector<std::unique_ptr<Command>>& GetChildren() const { return children_; }

private:
    std::vector<std::unique_ptr<Command>> children_;
};

} // namespace DmView
