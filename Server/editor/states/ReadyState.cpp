/*
 * Turns raw mouse, keyboard and timer events into selection changes, drags, camera flights and
 * undoable commands. A button press picks an item, adjusts the selection and arms a timer; if the
 * timer fires before the release, a dragging state takes over, otherwise the release ends the
 * click. Movement keys start a loop: OnKeyDown makes the first step, OnAfterPaint makes another
 * after a paint while keys stay down, and movementPhase_ keeps mouse moves, typing and new key
 * presses out until the loop ends. Most edits go through the command history, and the OnUpdate
 * handlers set the state of the matching menu items from the selection, scene or history.
 */
#include "Server/editor/states/ReadyState.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/editor/commands/ExecuteCommand.h"
#include "Server/editor/commands/GroupingCommands.h"
#include "Server/editor/commands/InsertRemoveCommands.h"
#include "Server/editor/commands/ListCommands.h"
#include "Server/editor/commands/MoveCameraCmd.h"
#include "Server/editor/commands/TransformCommands.h"
#include "Server/editor/states/DraggingStates.h"
#include "Server/editor/states/SelectBoxState.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/List.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/Renderer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace DmView {

namespace {

// One maker serves every ReadyState, since it lives at file level and not in an object. While it
// is empty, presses on text and typing fall through to their non-editing behaviour.
ReadyState::TextEditorMaker textEditorMaker;

// Cursor resources.
constexpr int kIBeamCursor = 32513;
constexpr int kRotateEmptyCursor = 275;
constexpr int kRotateItemCursor = 166;
constexpr int kSlideEmptyCursor = 288;

// Command ids.
constexpr int kSelectObjectsCommand = 40076;
constexpr int kSlideSidewaysCommand = 40018;
constexpr int kRotateObjectsCommand = 40266;
constexpr int kCameraMovementModeCommand = 40133;

// Undo texts.
constexpr unsigned kNudgeText = 3019;
constexpr unsigned kCutText = 3029;
constexpr unsigned kPasteText = 3030;
constexpr unsigned kDuplicateText = 3031;
constexpr unsigned kClearText = 3028;
constexpr unsigned kGroupText = 3025;
constexpr unsigned kUngroupText = 3026;
constexpr unsigned kRegroupText = 3027;
constexpr unsigned kMoveCameraText = 3058;
constexpr unsigned kInsertItemText = 3068;

// Drag timers: a press that newly selected an item waits longer.
constexpr unsigned kNewSelectionDelay = 200;
// Applies when the pressed item was already selected, when the press toggled it, and for the
// middle button.
constexpr unsigned kDragDelay = 120;
// Render modes of the view.
constexpr int kIdleRenderMode = 4;
constexpr int kNudgeRenderMode = 5;
constexpr int kFlightRenderMode = 6;

// Movement key bits.
enum : unsigned {
    // The bits combine freely, so two arrows held together give a diagonal step. Key nudging uses
    // just the four Move bits; flight uses the whole set.
    MoveLeft = 1u << 0,
    MoveRight = 1u << 1,
    Forward = 1u << 2,
    Backward = 1u << 3,
    TurnLeft = 1u << 4,
    TurnRight = 1u << 5,
    MoveUp = 1u << 6,
    MoveDown = 1u << 7,
    RollLeft = 1u << 8,
    RollRight = 1u << 9,
    LookUp = 1u << 10,
    LookDown = 1u << 11,
};

// Nudge units per key step; 1 in the fine mode (Ctrl).
constexpr int kNudgeStep = 8;
constexpr int kFineNudgeStep = 1;
// The first step of a key movement counts as this many milliseconds; no
// step counts more than the cap.
constexpr unsigned kFirstStepMs = 20;
constexpr unsigned kStepCapMs = 200;
// The delay before a held nudge key repeats.
constexpr unsigned kNudgeRepeatDelayMs = 200;
// Camera units per wheel unit: a notch of 120 moves 6 units.
constexpr double kWheelStep = 0.05;

DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

DmData::SelectionHolder& Selection() {
    return *Ctx().GetSelection();
}

void Modified() {
    Ctx().SetModified(true);
    Ctx().UpdateAllViews();
}

bool KeyDown(unsigned key) {
    return Desktop::SystemKeyboard().IsKeyDown(key);
}

} // namespace

void ReadyState::SetTextEditorMaker(TextEditorMaker maker) {
    textEditorMaker = std::move(maker);
}

// The constructor and destructor are defaulted here because the header only forward-declares
// MoveCameraCmd, and the unique_ptr member needs the complete type to destroy it.
ReadyState::ReadyState() = default;
ReadyState::~ReadyState() = default;

// The count is cut down to unsigned and so wraps around, after about 49.7 days with 32 bits.
// Compare two times by unsigned subtraction, as CameraStep does, which stays right across a wrap;
// a plain less-than would not.
unsigned ReadyState::Now() const {
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

PickHit ReadyState::PickAt(Desktop::Point point) {
    PickHit hit;
    DmRenderer::Renderer* renderer = Ctx().GetRenderer();
    if (!renderer)
        return hit;
    for (const DmRenderer::PickRecord& record : renderer->Pick(Ctx().GetScene(), point, false)) {
        if (record.item && record.item->IsPickable()) {
            hit.item = record.item;
            hit.onText = record.hasSecondName;
            hit.hasTextPosition = record.hasSubIndex;
            hit.textIndex = record.subIndex;
            hit.trailing = record.trailingHalf;
            break;
        }
    }
    return hit;
}

ControlState* ReadyState::MakeTextEditor(DmData::DisplayItem* item, const PickHit* hit, unsigned character) {
    return textEditorMaker ? textEditorMaker(item, hit, character) : nullptr;
}

// Returns false and leaves the current state in place when no editor could be made, so the caller
// can go on with its normal handling. After true another state is current, and the callers stop at
// once.
bool ReadyState::StartTextEditing(DmData::DisplayItem* item, const PickHit* hit, unsigned character) {
    ControlState* editor = MakeTextEditor(item, hit, character);
    if (!editor)
        return false;
    Ctx().SetState(editor);
    return true;
}

void ReadyState::OnMouseMove(unsigned, int, int) {
    // During key movement the pointer must neither start a rubber band nor change the cursor.
    if (movementPhase_ != 0)
        return;
    if (rubberBandPending_) {
        // The box starts at the press point and not at the present pointer position, so the
        // distance moved before this event is included. A click on empty space without a move
        // never gets here and creates no box.
        rubberBandPending_ = false;
        Ctx().SetState(new SelectBoxState(pressPoint_));
        return;
    }
    UpdateCursor();
}

void ReadyState::OnLButtonDown(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    middleButton_ = false;
    OnButtonDown(flags, point);
}

void ReadyState::OnMButtonDown(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    middleButton_ = true;
    OnButtonDown(flags, point);
}

void ReadyState::OnLButtonUp(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    OnButtonUp(flags, point);
}

void ReadyState::OnMButtonUp(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    OnButtonUp(flags, point);
}

// Shared by the left and middle buttons; middleButton_ has to be set before the call. The middle
// button skips picking and leaves the selection alone, because its drag moves the camera.
void ReadyState::OnButtonDown(unsigned flags, Desktop::Point point) {
    newlySelected_ = false;
    pressPoint_ = point;
    if (!middleButton_) {
        const PickHit hit = PickAt(point);
        if (!hit.item) {
            // Empty space arms the rubber band in place of the drag timer. Shift keeps the old
            // selection, so the box can add to it; Ctrl alone does not. The mode also falls back
            // to 0.
            rubberBandPending_ = true;
            if (!(flags & MkShift))
                Selection().Clear();
            SetMode(0);
            return;
        }
        pressedItem_ = hit.item;
        // A toggle leaves newlySelected_ false even if it added the item, so the short delay
        // applies and the release shows no context menu.
        if (flags & (MkControl | MkShift)) {
            Selection().ToggleItem(hit.item);
        } else {
            // An item that is already selected is not selected again, since that would drop the
            // rest of a multiple selection just before it is dragged.
            if (!Selection().IsSelected(hit.item)) {
                Selection().Select(hit.item, false);
                newlySelected_ = true;
            }
            // A plain press on text opens the editor and arms no timer. If no editor can be made,
            // the press goes on as an ordinary one, but the mode has already been reset to 0.
            if (hit.onText && hit.item->CanHaveText()) {
                SetMode(0);
                if (StartTextEditing(hit.item, &hit, 0))
                    return;
            }
        }
    }
    if (EditorView* view = Ctx().GetView())
        dragTimer_ = view->StartTimer(newlySelected_ ? kNewSelectionDelay : kDragDelay);
}

// Reached when the button is still held after the delay. Zero is rejected first because dragTimer_
// uses it for "no timer running", and other timers' ids are ignored.
void ReadyState::OnTimer(unsigned timerId) {
    if (timerId == 0 || static_cast<int>(timerId) != dragTimer_)
        return;
    if (EditorView* view = Ctx().GetView())
        view->KillTimer(dragTimer_);
    // Cleared before the state changes, so a later button release does not take the held press for
    // a click.
    dragTimer_ = 0;
    newlySelected_ = false;
    ControlState* drag = nullptr;
    // The middle button is tested first: it moves the camera in every mode and needs no pressed
    // item. Without it, a null pressedItem_ means there is nothing to drag.
    if (middleButton_)
        drag = new CameraMovementDraggingState(pressPoint_);
    else if (!pressedItem_)
        return;
    else if (GetMode() == 1)
        drag = new RelativeMovementDraggingState(pressPoint_, pressedItem_);
    else if (GetMode() == 2)
        drag = new RotationDraggingState(pressPoint_);
    else
        drag = new MovementDraggingState(pressPoint_, pressedItem_);
    Ctx().SetState(drag);
}

void ReadyState::OnButtonUp(unsigned, Desktop::Point) {
    // A timer still running means the press was shorter than the delay, so it counts as a click
    // and the drag must be called off.
    if (dragTimer_ != 0) {
        if (EditorView* view = Ctx().GetView())
            view->KillTimer(dragTimer_);
        dragTimer_ = 0;
        const int count = Selection().GetCount();
        // The item's menu appears only after a click that newly selected it, and only when it
        // stands alone. A count of 2 is accepted just for an item in a group; with an ungrouped
        // item and a count of 2, nothing is shown.
        if (newlySelected_ && pressedItem_ && Selection().IsSelected(pressedItem_) &&
            (count == 1 || (count == 2 && pressedItem_->IsInGroup())))
            pressedItem_->ShowContextMenu();
    }
    // Reset after clicks and drags alike, so the next timer or mouse move cannot act on the item
    // or the empty-space press of this one.
    pressedItem_ = nullptr;
    newlySelected_ = false;
    rubberBandPending_ = false;
}

void ReadyState::OnLButtonDblClk(unsigned, int x, int y) {
    const Desktop::Point point{x, y};
    if (PickAt(point).item)
        if (EditorView* view = Ctx().GetView())
            view->ShowFormatDialog();
}

// Also called on key changes, since Ctrl or Shift over text replaces the I-beam with the item's
// cursor: a press would then toggle the item, not edit its text. Over empty space in mode 0 the
// cursor stays null.
void ReadyState::UpdateCursor() {
    EditorView* view = Ctx().GetView();
    if (!view)
        return;
    const std::optional<Desktop::Point> pointer = view->GetCursorClientPos();
    const PickHit hit = pointer ? PickAt(*pointer) : PickHit{};
    const Desktop::Keyboard& keys = Desktop::SystemKeyboard();
    const Desktop::CursorShape* cursor = nullptr;
    if (hit.item && hit.onText && !keys.IsControlDown() && !keys.IsShiftDown())
        cursor = Desktop::LoadCursorShape(kIBeamCursor);
    else if (hit.item)
        cursor = GetMode() == 2 ? Desktop::LoadCursorShape(kRotateItemCursor) : hit.item->GetCursor(0);
    else if (GetMode() == 1)
        cursor = Desktop::LoadCursorShape(kSlideEmptyCursor);
    else if (GetMode() == 2)
        cursor = Desktop::LoadCursorShape(kRotateEmptyCursor);
    // cursor_ is stored before NudgeCursor because GetCursor returns this field. An unchanged
    // shape skips the call, which would otherwise run on every mouse move.
    if (cursor != cursor_) {
        cursor_ = cursor;
        DmData::NudgeCursor();
    }
}

bool ReadyState::OnMouseWheel(unsigned, int delta, int, int) {
    DmData::Scene* scene = Ctx().GetScene();
    // The command is built from the camera before it moves and recorded afterwards; swapping the
    // two would give it the new position as its starting point. Every wheel event makes its own
    // undo entry.
    auto command = std::make_unique<MoveCameraCmd>(scene->GetCamera());
    scene->GetCamera().TranslateView(0, 0, delta * kWheelStep);
    Ctx().GetHistory()->RecordAndCaptureBefore(std::move(command), kMoveCameraText);
    Modified();
    return true;
}

void ReadyState::OnChar(unsigned character, unsigned, unsigned) {
    // Typing goes to the text of a single selected item. The character is handed to the editor so
    // that the keystroke that opened it is not lost.
    if (movementPhase_ != 0 || Selection().IsEmpty())
        return;
    if (DmData::DisplayItem* item = Selection().GetSingleItem())
        StartTextEditing(item, nullptr, character);
}

void ReadyState::OnKeyUp(unsigned, unsigned, unsigned) {
    UpdateCursor();
}

// ---- keys and key movement ----

void ReadyState::OnKeyDown(unsigned key, unsigned, unsigned) {
    // Key repeats that arrive during a movement are dropped, because OnAfterPaint already
    // continues it from the live keyboard state.
    if (movementPhase_ != 0)
        return;
    EditorView* view = Ctx().GetView();
    if (key == VkReturn) {
        if (DmData::DisplayItem* item = Selection().GetSingleItem())
            StartTextEditing(item, nullptr, 0);
        else
            OnInsertListItem();
        return;
    }
    if (key == VkSpace) {
        if (Selection().IsEmpty() && view)
            view->PostCommand(kCameraMovementModeCommand);
        return;
    }
    // Decides between flying the camera and nudging items. It must be set before ReadMovementKeys,
    // which reads different keys for the two, and it stays fixed until the movement ends.
    cameraMode_ = Selection().IsEmpty();
    const unsigned keys = ReadMovementKeys();
    // Not a movement key, but it may be Ctrl or Shift, which can change the cursor.
    if (keys == 0) {
        UpdateCursor();
        return;
    }
    if (!view)
        return;
    if (cameraMode_) {
        DmControl::UserOptions* options = Ctx().GetUserOptions();
        // Outside flying mode an arrow switches the view to one side and no movement starts; the
        // letter keys do nothing here.
        if (!options || !options->GetInFlyingMode()) {
            const std::pair<unsigned, int> sides[] = {{VkLeft, 1}, {VkRight, 2}, {VkUp, 3}, {VkDown, 4}};
            for (auto [arrow, side] : sides)
                if (KeyDown(arrow))
                    view->ToggleViewFrom(side);
            return;
        }
        view->SetFlyingFrontView();
        // The option values become scale factors with a floor, so a speed of 0 still moves. A
        // movement speed of 5 gives 5 * 0.1 + 0.5 = 1.0, and a turn speed of 80 gives 80 * 0.01 +
        // 0.2 = 1.0.
        cameraMoveFactor_ = options->GetCameraMovementSpeed() * 0.1 + 0.5;
        cameraTurnFactor_ = options->GetCameraTurnSpeed() * 0.01 + 0.2;
        view->SetRenderMode(kFlightRenderMode);
        Selection().Clear();
        // Created before the first step and held until the keys are released, so a whole flight
        // becomes one undo entry that starts from this camera position.
        pendingCamera_ = std::make_unique<MoveCameraCmd>(Ctx().GetScene()->GetCamera());
    } else {
        view->SetRenderMode(kNudgeRenderMode);
    }
    movementPhase_ = 1;
    // Backdating the clock gives the first camera step about 20 ms of travel; with the present
    // time it would cover almost no distance.
    lastStepTime_ = Now() - kFirstStepMs;
    MovementStep(keys);
}

// Reads the live keyboard and not key messages, so keys held together combine and a release shows
// up at the next call. In nudge mode it also refreshes fineNudge_, so pressing Ctrl midway changes
// the step size.
unsigned ReadyState::ReadMovementKeys() {
    const Desktop::Keyboard& board = Desktop::SystemKeyboard();
    unsigned keys = 0;
    if (!cameraMode_) {
        if (KeyDown(VkLeft))
            keys |= MoveLeft;
        if (KeyDown(VkRight))
            keys |= MoveRight;
        if (KeyDown(VkUp))
            keys |= MoveUp;
        if (KeyDown(VkDown))
            keys |= MoveDown;
        fineNudge_ = board.IsControlDown();
        return keys;
    }
    const bool shift = board.IsShiftDown();
    const bool control = board.IsControlDown();
    const bool plain = !shift && !control;
    struct Binding {
        unsigned arrow;
        char letter;
        unsigned plainBit, shiftBit, controlBit;
    };
    static constexpr Binding bindings[] = {
        {VkLeft, 'A', TurnLeft, MoveLeft, RollLeft},
        {VkRight, 'D', TurnRight, MoveRight, RollRight},
        {VkUp, 'W', Forward, MoveUp, LookUp},
        {VkDown, 'S', Backward, MoveDown, LookDown},
    };
    // Matched to bindings by index: Q rolls left, E rolls right, R looks up and F looks down. Keep
    // both arrays in the same order and length.
    static constexpr char rollLetters[] = {'Q', 'E', 'R', 'F'};
    for (std::size_t i = 0; i < std::size(bindings); ++i) {
        const Binding& b = bindings[i];
        const bool arrow = KeyDown(b.arrow);
        if (arrow && plain)
            keys |= b.plainBit;
        // The letters work whatever the modifiers, while an arrow needs the right one. With Shift
        // and Ctrl both down, an arrow sets its shift and control bits together: Left then slides
        // and rolls at once.
        if ((arrow && shift) || KeyDown(static_cast<unsigned>(b.letter)))
            keys |= b.shiftBit;
        if ((arrow && control) || KeyDown(static_cast<unsigned>(rollLetters[i])))
            keys |= b.controlBit;
    }
    return keys;
}

void ReadyState::MovementStep(unsigned keys) {
    if (cameraMode_) {
        CameraStep(keys);
        Modified();
        return;
    }
    const int step = fineNudge_ ? kFineNudgeStep : kNudgeStep;
    // Opposite keys cancel out: Left and Right together give 8 - 8 = 0. Downwards is positive in
    // dy.
    const int dx = ((keys & MoveRight) ? step : 0) - ((keys & MoveLeft) ? step : 0);
    const int dy = ((keys & MoveDown) ? step : 0) - ((keys & MoveUp) ? step : 0);
    // Each nudge runs as its own command, unlike a flight, which is recorded once at its end.
    ExecuteCommand(std::make_unique<NudgeCmd>(Selection(), dx, dy), kNudgeText);
}

void ReadyState::CameraStep(unsigned keys) {
    const unsigned now = Now();
    // Travel follows elapsed time, so the speed does not depend on the paint rate. The cap limits
    // the jump after a slow paint: 35 ms counts as 35, but 900 ms counts as 200.
    const double t = std::min(now - lastStepTime_, kStepCapMs);
    lastStepTime_ = now;
    const double m = cameraMoveFactor_;
    const double r = cameraTurnFactor_;
    DmData::Camera& camera = Ctx().GetScene()->GetCamera();
    if (keys & MoveLeft)
        camera.TranslateView(0.015 * m * t, 0, 0);
    if (keys & MoveRight)
        camera.TranslateView(-0.015 * m * t, 0, 0);
    if (keys & Forward) {
        // Faster far from the objects in view.
        const DmRenderer::Renderer* renderer = Ctx().GetRenderer();
        const double d = renderer ? renderer->GetNearestDistance() : 0.0;
        // With m = 1 and a distance of 100 this gives (1 + 3) * 0.03 = 0.12 units per ms, against
        // 0.03 at distance 0. Moving backward has no such boost.
        camera.TranslateView(0, 0, (1 + 0.03 * d) * m * 0.03 * t);
    }
    if (keys & Backward)
        camera.TranslateView(0, 0, -0.03 * m * t);
    if (keys & MoveUp)
        camera.TranslateView(0, -0.02 * m * t, 0);
    if (keys & MoveDown)
        camera.TranslateView(0, 0.02 * m * t, 0);
    // Turns pivot 5 units in front of the camera.
    for (auto [bit, sign] : {std::pair{TurnLeft, -1.0}, std::pair{TurnRight, 1.0}})
        if (keys & bit) {
            // The two translations must enclose the rotation and cancel each other; without them
            // the camera would turn about its own position.
            camera.TranslateView(0, 0, 5);
            camera.RotateViewY(sign * 0.0026 * r * t);
            camera.TranslateView(0, 0, -5);
        }
    if (keys & RollLeft)
        camera.RotateViewZ(-0.0052 * r * t);
    if (keys & RollRight)
        camera.RotateViewZ(0.0052 * r * t);
    if (keys & LookUp)
        camera.RotateViewX(-0.0026 * r * t);
    if (keys & LookDown)
        camera.RotateViewX(0.0026 * r * t);
}

// Phase 1 means that only the first step was made, phase 2 that the movement is repeating. Each
// call either makes one more step or, with no movement key down, ends the movement.
void ReadyState::OnAfterPaint() {
    if (movementPhase_ == 0)
        return;
    unsigned keys = ReadMovementKeys();
    // A held nudge key waits once before it repeats, and the keys are read again after the wait. A
    // tap of 50 ms thus moves the selection by one step, while a key still down after 200 ms goes
    // on in phase 2 without further waits. The sleep blocks the calling thread.
    if (!cameraMode_ && movementPhase_ == 1 && keys != 0) {
        lastStepTime_ = Now() + kNudgeRepeatDelayMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(kNudgeRepeatDelayMs));
        keys = ReadMovementKeys();
    }
    if (keys != 0) {
        movementPhase_ = 2;
        MovementStep(keys);
        return;
    }
    // Reset before the views are updated, so a paint caused by the update returns at the top and
    // does not end the movement twice.
    movementPhase_ = 0;
    if (EditorView* view = Ctx().GetView())
        view->SetRenderMode(kIdleRenderMode);
    Ctx().UpdateAllViews();
    // Set only by a flight, so nudges skip this. Moving the pointer out leaves it null, and the
    // next movement cannot record the same command again.
    if (pendingCamera_)
        Ctx().GetHistory()->RecordAndCaptureBefore(std::move(pendingCamera_), kMoveCameraText);
}

// ---- context menu ----

void ReadyState::OnContextMenu(EditorView*, int x, int y) {
    const Desktop::Point screenPoint{x, y};
    EditorView* view = Ctx().GetView();
    if (!view)
        return;
    DmData::SelectionHolder& selection = Selection();
    Desktop::Point at;
    // Both coordinates at -1 mean that the menu was asked for from the keyboard, so there is no
    // pointer position to pick at. A single -1 can be a real screen position.
    if (screenPoint.x != -1 || screenPoint.y != -1) {
        const Desktop::Point client = view->ScreenToClient(screenPoint);
        const Desktop::Keyboard& keys = Desktop::SystemKeyboard();
        const bool modifier = keys.IsControlDown() || keys.IsShiftDown();
        const PickHit hit = PickAt(client);
        if (hit.item) {
            // The selection is updated before the menu is chosen, because the choice depends on
            // it. A toggle may leave it empty, which then brings up the chart or scene menu.
            if (modifier)
                selection.ToggleItem(hit.item);
            else
                selection.Select(hit.item, false);
            if (hit.onText && !modifier && hit.item->CanHaveText() && StartTextEditing(hit.item, &hit, 0))
                return;
        } else if (!modifier) {
            selection.Clear();
        }
        at = screenPoint;
    } else if (selection.IsEmpty()) {
        at = view->ClientToScreen({5, 5});
    } else {
        // Anchors the menu at the upper left corner of the first item: its center, less the right
        // axis, plus the up axis. Projected y counts from the bottom and client y from the top, so
        // a y of 450 in a viewport 600 high becomes 150.
        DmData::DisplayItem* first = selection.GetFirstItem();
        const DmRenderer::Renderer* renderer = Ctx().GetRenderer();
        const Desktop::Point corner =
            renderer->Project(first->GetCenter() - first->GetRightAxis() + first->GetUpAxis());
        at = view->ClientToScreen({corner.x, renderer->GetViewportSize().cy - corner.y});
    }
    // Menus: 246 chart, 213 scene, 248 list, 142 item.
    int menu = 142;
    if (selection.IsEmpty())
        menu = Ctx().GetScene()->HasChart() ? 246 : 213;
    else if (selection.GetFirstListMember() ||
             (selection.GetCount() == 1 && selection.GetFirstItem() && selection.GetFirstItem()->IsList()))
        menu = 248;
    view->ShowContextMenu(menu, at);
}

// ---- modes and commands ----

void ReadyState::Enter() {
    if (GetMode() == 1)
        if (DmControl::UserOptions* options = Ctx().GetUserOptions())
            options->SetScreenPlaneMovement(false);
}

void ReadyState::Exit() {
    // Runs whatever the mode was, so the option that Enter switches off for mode 1 is on again for
    // the state that follows.
    if (DmControl::UserOptions* options = Ctx().GetUserOptions())
        options->SetScreenPlaneMovement(true);
}

void ReadyState::OnEscape(int) {
    // Esc works in two stages: in mode 1 or 2 it goes back to mode 0 and keeps the selection, and
    // only another Esc clears that.
    if (GetMode() == 1 || GetMode() == 2) {
        Ctx().EnterReadyState(0);
        return;
    }
    if (!Selection().IsEmpty()) {
        Selection().Clear();
        Modified();
    }
}

void ReadyState::AfterUndoOrRedo() {
    // Undo and redo can change the selected items behind the selection's back, so its cache is
    // dropped before the views read it.
    Selection().InvalidateCache();
    Modified();
}

void ReadyState::OnUndo() {
    Ctx().GetHistory()->Undo();
    AfterUndoOrRedo();
}

void ReadyState::OnRedo() {
    Ctx().GetHistory()->Redo();
    AfterUndoOrRedo();
}

void ReadyState::OnBackspace() {
    OnClear();
}

void ReadyState::OnDeleteListItem() {
    OnClear();
}

void ReadyState::OnClear() {
    if (DmData::DisplayItem* member = Selection().GetFirstListMember()) {
        auto* slide = dynamic_cast<DmData::Slide*>(member);
        // A list member that is a slide with content is emptied first and its list item stays. A
        // placeholder or another kind of member goes on to the removal of the list item.
        if (slide && !slide->IsPlaceholder()) {
            ExecuteCommand(std::make_unique<ClearItemCmd>(slide), kClearText);
            return;
        }
        DmData::List* list = member->GetList();
        // The last list item is never deleted alone; with one child left, the general ClearCmd
        // below handles the selection.
        if (list && list->GetChildren().size() > 1) {
            CommandHistory* history = Ctx().GetHistory();
            // Deletion and recoloring share one macro, so one undo reverts both. The inner command
            // gets text 0 because the macro's text names the step. Colors are applied after the
            // deletion, when the remaining items are known.
            history->BeginMacro();
            history->ExecuteAndRecord(std::make_unique<DeleteListItemCmd>(list, list->GetListItemOf(member)),
                                      0);
            list->ApplyAutomaticColors();
            history->EndMacro(kClearText);
            Modified();
            return;
        }
    }
    ExecuteCommand(std::make_unique<ClearCmd>(Selection()), kClearText);
}

void ReadyState::OnInsertListItem() {
    auto* list = dynamic_cast<DmData::List*>(Selection().GetFirstItem());
    if (!list)
        return;
    DmData::DisplayItem* member = Selection().GetFirstListMember();
    // The new item goes after the list item that holds the selected member; without such a member,
    // null is passed.
    DmData::DisplayItem* after = member ? list->GetListItemOf(member) : nullptr;
    CommandHistory* history = Ctx().GetHistory();
    history->BeginMacro();
    auto command = std::make_unique<InsertListItemCmd>(list, after);
    // The raw pointer is taken before ownership moves to the history, because the inserted item
    // can be asked for only after the command has run.
    InsertListItemCmd* insert = command.get();
    history->ExecuteAndRecord(std::move(command), 0);
    if (auto* slide = dynamic_cast<DmData::Slide*>(insert->GetInsertedItem())) {
        slide->ClearPicture();
        Selection().Select(slide, false);
    }
    list->ApplyAutomaticColors();
    history->EndMacro(kInsertItemText);
    Modified();
}

void ReadyState::OnCut() {
    // Copying has to come first, since the delete command takes the items out of the scene.
    Selection().Copy(true);
    ExecuteCommand(std::make_unique<DeleteCmd>(Selection()), kCutText);
}

void ReadyState::OnCopy() {
    Selection().Copy(false);
}

void ReadyState::OnPaste() {
    // The scene has already done the paste here, so the command is only recorded. A paste that
    // returns false leaves no undo entry.
    if (Ctx().GetScene()->Paste())
        Ctx().GetHistory()->RecordAndCaptureBefore(std::make_unique<PasteCmd>(Selection()), kPasteText);
    Modified();
}

void ReadyState::OnGroup() {
    ExecuteCommand(std::make_unique<GroupCmd>(Selection()), kGroupText);
}

void ReadyState::OnUngroup() {
    ExecuteCommand(std::make_unique<UngroupCmd>(Selection()), kUngroupText);
}

void ReadyState::OnRegroup() {
    ExecuteCommand(std::make_unique<RegroupCmd>(Selection()), kRegroupText);
}

void ReadyState::OnSelectAll() {
    const std::unique_ptr<DmData::ItemSet> items = Ctx().GetScene()->CollectTopLevelItems();
    Selection().SelectSet(*items, false);
    // Only the views are refreshed; selecting does not change the document, so it is not marked as
    // modified.
    Ctx().UpdateAllViews();
}

void ReadyState::OnDuplicate(bool offset) {
    Selection().Duplicate(DmData::Vertex(), offset, kDuplicateText);
}

void ReadyState::OnTab() {
    DmData::Scene* scene = Ctx().GetScene();
    DmData::DisplayItem* next = scene->GetNextItem(Selection().GetFirstItem());
    // Past the last item the search starts over from null, so Tab cycles through the scene. If
    // that finds nothing either, the selection stays as it is. OnShiftTab does the same backwards.
    if (!next)
        next = scene->GetNextItem(nullptr);
    if (next)
        Selection().SelectWithParents(next);
}

void ReadyState::OnShiftTab() {
    DmData::Scene* scene = Ctx().GetScene();
    DmData::DisplayItem* previous = scene->GetPreviousItem(Selection().GetFirstItem());
    if (!previous)
        previous = scene->GetPreviousItem(nullptr);
    if (previous)
        Selection().SelectWithParents(previous);
}

void ReadyState::OnUpdateModeButton(CommandUi& ui) {
    // Indexed by mode, so the order must stay select, slide, rotate. The test for less than 3
    // comes first to keep a higher mode from reading past the array; such a mode checks no button.
    const int ids[] = {kSelectObjectsCommand, kSlideSidewaysCommand, kRotateObjectsCommand};
    ui.SetCheck(GetMode() < 3 && ui.GetId() == ids[GetMode()]);
}

void ReadyState::OnUpdateUndo(CommandUi& ui) {
    Ctx().GetHistory()->UpdateUndoItem(ui, 0);
}

void ReadyState::OnUpdateRedo(CommandUi& ui) {
    Ctx().GetHistory()->UpdateRedoItem(ui, 0);
}

void ReadyState::OnUpdateClear(CommandUi& ui) {
    ui.Enable(!Selection().IsEmpty());
}

// One cloneable item is enough to enable cut, copy and duplicate, even if others in the selection
// cannot be cloned. An empty selection gives false.
bool ReadyState::SomeCloneable() const {
    DmData::ItemSet items;
    Selection().GetItems(items, false, true);
    return std::any_of(items.begin(), items.end(),
                       [](DmData::DisplayItem* item) { return item->CanClone(); });
}

void ReadyState::OnUpdateCut(CommandUi& ui) {
    ui.Enable(SomeCloneable());
}

void ReadyState::OnUpdateCopy(CommandUi& ui) {
    ui.Enable(SomeCloneable());
}

void ReadyState::OnUpdateDuplicate(CommandUi& ui) {
    ui.Enable(SomeCloneable());
}

void ReadyState::OnUpdatePaste(CommandUi& ui) {
    ui.Enable(Ctx().GetScene()->CanPaste());
}

void ReadyState::OnUpdateGroup(CommandUi& ui) {
    ui.Enable(Selection().CanGroup());
}

void ReadyState::OnUpdateUngroup(CommandUi& ui) {
    ui.Enable(Selection().ContainsGroup());
}

void ReadyState::OnUpdateRegroup(CommandUi& ui) {
    ui.Enable(Selection().CanRegroup());
}

void ReadyState::OnUpdateHasText(CommandUi& ui) {
    DmData::ItemSet items;
    Selection().GetItems(items, true, true);
    ui.Enable(std::any_of(items.begin(), items.end(),
                          [](DmData::DisplayItem* item) { return item->CanHaveFont(); }));
}

void ReadyState::OnUpdateSelectAll(CommandUi& ui) {
    ui.Enable(true);
}

void ReadyState::OnUpdateInsertListItem(CommandUi& ui) {
    DmData::DisplayItem* first = Selection().GetFirstItem();
    // A selected list is enough for inserting, as the item then needs no predecessor. Deleting,
    // below, requires a selected member to tell which list item is meant.
    ui.Enable(Selection().GetFirstListMember() != nullptr || (first && first->IsList()));
}

void ReadyState::OnUpdateDeleteListItem(CommandUi& ui) {
    ui.Enable(Selection().GetFirstListMember() != nullptr);
}

} // namespace DmView
