#pragma once
#include "Server/model/services/ControlState.h"

#include <functional>
#include <memory>

namespace DmData {
class DisplayItem;
}

namespace DmView {

class MoveCameraCmd;

// What a pick under the pointer found: the first pickable item, and
// whether the point lies on its text (with the text position when known).
struct PickHit {
    DmData::DisplayItem* item = nullptr;
    bool onText = false;
    bool hasTextPosition = false;
    int textIndex = 0;
    bool trailing = false;
};

// The idle interaction state: selects by clicking, turns a held press into
// the drag of its mode (0 select, 1 slide sideways, 2 rotate), starts the
// rubber band over empty space, moves the camera with the wheel and the
// keys, nudges the selection with the arrow keys, and runs the clipboard,
// grouping and duplication commands.
class ReadyState : public ControlState {
public:
    // Makes the text editing state for an item hit on its text (with the
    // hit's text position) or typed at (with the character, 0 for none);
    // without one, text is not edited from here.
    using TextEditorMaker = std::function<ControlState*(DmData::DisplayItem*, const PickHit*, unsigned)>;
    static void SetTextEditorMaker(TextEditorMaker maker);
    // A new text editing state; null without a maker.
    static ControlState* MakeTextEditor(DmData::DisplayItem* item, const PickHit* hit, unsigned character);

    ReadyState();
    ~ReadyState() override;

    const Desktop::CursorShape* GetCursor() override { return cursor_; }
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnMButtonDown(unsigned flags, int x, int y) override;
    void OnMButtonUp(unsigned flags, int x, int y) override;
    bool OnMouseWheel(unsigned flags, int delta, int x, int y) override;
    void OnChar(unsigned character, unsigned repeat, unsigned keyFlags) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnKeyUp(unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnContextMenu(EditorView* window, int x, int y) override;
    void OnTimer(unsigned timerId) override;
    void OnAfterPaint() override;
    void Enter() override;
    void Exit() override;
    void OnEscape(int unused) override;
    void OnUndo() override;
    void OnRedo() override;
    void OnBackspace() override;
    void OnClear() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnGroup() override;
    void OnUngroup() override;
    void OnRegroup() override;
    void OnSelectAll() override;
    void OnDuplicate(bool offset) override;
    void OnTab() override;
    void OnShiftTab() override;
    void OnInsertListItem() override;
    void OnDeleteListItem() override;
    void OnUpdateModeButton(CommandUi& ui) override;
    void OnUpdateUndo(CommandUi& ui) override;
    void OnUpdateRedo(CommandUi& ui) override;
    void OnUpdateClear(CommandUi& ui) override;
    void OnUpdateCut(CommandUi& ui) override;
    void OnUpdateCopy(CommandUi& ui) override;
    void OnUpdatePaste(CommandUi& ui) override;
    void OnUpdateGroup(CommandUi& ui) override;
    void OnUpdateUngroup(CommandUi& ui) override;
    void OnUpdateRegroup(CommandUi& ui) override;
    void OnUpdateHasText(CommandUi& ui) override;
    void OnUpdateSelectAll(CommandUi& ui) override;
    void OnUpdateDuplicate(CommandUi& ui) override;
    void OnUpdateInsertListItem(CommandUi& ui) override;
    void OnUpdateDeleteListItem(CommandUi& ui) override;

    virtual void OnButtonDown(unsigned flags, Desktop::Point point);
    virtual void OnButtonUp(unsigned flags, Desktop::Point point);
    virtual void UpdateCursor();

    // The first pickable item under the client point.
    static PickHit PickAt(Desktop::Point point);

protected:
    // Milliseconds of a steady clock.
    virtual unsigned Now() const;

private:
    unsigned ReadMovementKeys();
    void MovementStep(unsigned keys);
    void CameraStep(unsigned keys);
    bool StartTextEditing(DmData::DisplayItem* item, const PickHit* hit, unsigned character);
    void AfterUndoOrRedo();
    bool SomeCloneable() const;

    int movementPhase_ = 0;
    unsigned lastStepTime_ = 0;
    double cameraMoveFactor_ = 1.0;
    double cameraTurnFactor_ = 1.0;
    bool cameraMode_ = false;
    bool fineNudge_ = false;
    const Desktop::CursorShape* cursor_ = nullptr;
    std::unique_ptr<MoveCameraCmd> pendingCamera_;
    bool middleButton_ = false;
    bool rubberBandPending_ = false;
    bool newlySelected_ = false;
    Desktop::Point pressPoint_;
    int dragTimer_ = 0;
    DmData::DisplayItem* pressedItem_ = nullptr;
};

} // namespace DmView
