// The interaction states driven by synthetic mouse and key input against a
// real scene, the real renderer (off screen, for picking) and the real
// history.
#include "Server/editor/commands/InsertSlideCmd.h"
#include "Server/editor/states/DraggingStates.h"
#include "Server/editor/states/DrawConnectorState.h"
#include "Server/editor/states/DrawShapeState.h"
#include "Server/editor/states/ReadyState.h"
#include "Server/editor/states/SelectBoxState.h"
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/model/Slide.h"
#include "Server/model/base/Camera.h"
#include "Server/model/base/Position.h"
#include "Server/model/services/Renderer.h"
#include "Server/shapes/Connector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <typeinfo>

using DmData::DisplayItem;
using DmData::ShapeObj;
using DmData::Vertex;
using DmView::MkControl;
using DmView::MkLButton;
using DmView::MkMButton;
using DmView::MkShift;

namespace {

// Sends mouse, wheel, key, timer and paint calls to whatever control state the context holds, then
// checks the state type, the selection, the undo names and the geometry. A drag of an item is a
// press, a timer fired by hand, moves and a release; a key movement is a key press followed by
// paints, with the held keys read from a fake keyboard. One table covers the short input
// sequences, and separate tests measure sizes, angles and camera steps. The overlay tests read
// pixels back from the picture, and the last test rebuilds the context around a replaced
// presentation service.
double AngleBetween(const Vertex& u, const Vertex& v) {
    const double dot =
        static_cast<double>(u.x) * v.x + static_cast<double>(u.y) * v.y + static_cast<double>(u.z) * v.z;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN. Neither vector may have zero length.
    return std::acos(std::clamp(dot / (u.Length() * v.Length()), -1.0, 1.0));
}

class InteractionStates : public DmTest::EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        // Returning from the base set-up does not end this one, so without the check shapes would
        // be added after a skip or failure.
        if (IsSkipped() || HasFatalFailure())
            return;
        a = AddShape(40, 40, 100, 90);
        b = AddShape(180, 120, 260, 190);
        RenderIdle();
    }

    // Fetched anew on every use, since a single input call can replace the state object.
    DmView::ControlState* State() { return context->GetState(); }
    template <class T> bool StateIs() { return typeid(*State()) == typeid(T); }

    // The default flags tell which button is down after the event: left for a press and a move,
    // none for a release. A move sent with 0 therefore plays a release that was missed.
    void Press(Desktop::Point p, unsigned flags = 0) { State()->OnLButtonDown(flags | MkLButton, p.x, p.y); }
    void Move(Desktop::Point p, unsigned flags = MkLButton) { State()->OnMouseMove(flags, p.x, p.y); }
    void Release(Desktop::Point p, unsigned flags = 0) { State()->OnLButtonUp(flags, p.x, p.y); }
    // The drag timer of the last press fires.
    void FireTimer() { State()->OnTimer(static_cast<unsigned>(view.lastTimer)); }
    // The view paints, which ends with the state's after-paint step.
    void Paint() { State()->OnAfterPaint(); }

    // Integer midpoint: (40 + 100) / 2 = 70 and (40 + 90) / 2 = 65 for the first shape, (220, 155)
    // for the second.
    static Desktop::Point Centre(int l, int t, int r, int b) { return {(l + r) / 2, (t + b) / 2}; }

    ShapeObj* a = nullptr;
    ShapeObj* b = nullptr;
    const Desktop::Point onA = Centre(40, 40, 100, 90);
    const Desktop::Point onB = Centre(180, 120, 260, 190);
    // Right of the first shape, which ends at x = 100, and above the second, which starts at y =
    // 120.
    const Desktop::Point empty{300, 20};
};

// What a sequence of input leaves: the state, the selection, the history.
struct InputCase {
    const char* name;
    std::function<void(InteractionStates&)> input;
    std::function<bool(InteractionStates&)> inState;
    // The complete list of undo steps expected, so an empty one demands that nothing was recorded.
    std::vector<std::string> undoNames;
    // An extra check; may be null, and the loop then skips it.
    std::function<bool(InteractionStates&)> holds;
};

TEST_F(InteractionStates, InputLeadsToTheStateAndTheCommandOfEachCase) {
    const std::vector<InputCase> cases = {
        {"click released before the timer selects",
         [](InteractionStates& t) {
             t.Press(t.onA);
             t.Release(t.onA);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         [](InteractionStates& t) { return t.Selection().IsSelected(t.a) && t.view.timers.empty(); }},
        {"a new selection waits 200 ms, a selected item 120 ms",
         [](InteractionStates& t) {
             // The first click selects the item, so the second press meets a selected one and must
             // start the shorter wait. Only that one timer may be pending.
             t.Press(t.onA);
             t.Release(t.onA);
             t.Press(t.onA);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         [](InteractionStates& t) {
             return t.view.timers.size() == 1 && t.view.timers.begin()->second == 120u;
         }},
        {"held press moves the item",
         [](InteractionStates& t) {
             t.Press(t.onA);
             // Fired by hand between press and move, so the drag can begin without the test
             // waiting for real time.
             t.FireTimer();
             t.Move({t.onA.x + 30, t.onA.y + 10});
             t.Release({t.onA.x + 30, t.onA.y + 10});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>() && t.State()->GetMode() == 0; },
         {"Move Object"},
         [](InteractionStates& t) { return t.document.modified; }},
        {"press on empty space and a move start the rubber band",
         [](InteractionStates& t) {
             // No timer is fired here: on empty space the move alone starts the band.
             t.Press(t.empty);
             t.Move({t.empty.x - 10, t.empty.y + 10});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::SelectBoxState>(); },
         {},
         [](InteractionStates& t) { return t.Selection().IsEmpty(); }},
        {"rubber band over a centre selects it",
         [](InteractionStates& t) {
             // The band from (20, 20) to (120, 110) holds the first centre (70, 65) but not the
             // second (220, 155).
             t.Press({20, 20});
             t.Move({120, 110});
             t.Release({120, 110});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         [](InteractionStates& t) {
             return t.Selection().IsSelected(t.a) && !t.Selection().IsSelected(t.b);
         }},
        {"rubber band drawn backwards selects the same",
         [](InteractionStates& t) {
             t.Press({120, 110});
             t.Move({20, 20});
             t.Release({20, 20});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         [](InteractionStates& t) { return t.Selection().IsSelected(t.a) && t.Selection().GetCount() == 1; }},
        {"Shift rubber band toggles",
         [](InteractionStates& t) {
             // The band covers both centres, so the selected shape drops out and the other comes
             // in. Shift is passed with the press only.
             t.Selection().Select(t.a, false);
             t.Press({10, 10}, MkShift);
             t.Move({300, 230});
             t.Release({300, 230});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         [](InteractionStates& t) {
             return !t.Selection().IsSelected(t.a) && t.Selection().IsSelected(t.b);
         }},
        {"rubber band released at its anchor changes nothing",
         [](InteractionStates& t) {
             t.Selection().Select(t.b, false);
             t.Press(t.empty, MkShift);
             // Moving to the anchor itself gives a band of no size, and the earlier selection has
             // to survive it.
             t.Move(t.empty);
             t.Release(t.empty);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         [](InteractionStates& t) { return t.Selection().IsSelected(t.b) && t.Selection().GetCount() == 1; }},
        {"middle button drags the camera",
         [](InteractionStates& t) {
             t.State()->OnMButtonDown(MkMButton, t.onA.x, t.onA.y);
             t.FireTimer();
             // The middle button flag replaces the default left one, so that the move reports the
             // button that is really held.
             t.Move({t.onA.x + 40, t.onA.y}, MkMButton);
             t.State()->OnMButtonUp(0, t.onA.x + 40, t.onA.y);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {"Move Camera"},
         nullptr},
        {"a camera drag back to its start records nothing",
         [](InteractionStates& t) {
             t.State()->OnMButtonDown(MkMButton, t.empty.x, t.empty.y);
             t.FireTimer();
             t.State()->OnMButtonUp(0, t.empty.x, t.empty.y);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         nullptr},
        {"missed release ends the drag as a release into mode 0",
         [](InteractionStates& t) {
             // Starting from mode 1 makes the return to mode 0 visible; from mode 0 the check
             // would prove nothing.
             t.State()->SetMode(1);
             t.Press(t.onB);
             t.FireTimer();
             t.Move({t.onB.x + 20, t.onB.y});
             // The flags say that no button is down, so this move has to finish the drag and still
             // record its step.
             t.Move({t.onB.x + 25, t.onB.y}, 0);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>() && t.State()->GetMode() == 0; },
         {"Move Object"},
         nullptr},
        {"wheel moves the camera",
         [](InteractionStates& t) { t.State()->OnMouseWheel(0, -120, t.onA.x, t.onA.y); },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {"Move Camera"},
         nullptr},
        {"Esc in rotate mode returns to select mode and keeps the selection",
         [](InteractionStates& t) {
             t.Selection().Select(t.a, false);
             // Entered after selecting, so that the case can show Esc leaving the mode while the
             // selection stays. The next case sends the same key in select mode, where it clears
             // the selection instead.
             t.context->EnterReadyState(2);
             t.State()->OnEscape(0);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>() && t.State()->GetMode() == 0; },
         {},
         [](InteractionStates& t) { return t.Selection().IsSelected(t.a); }},
        {"Esc in select mode clears the selection",
         [](InteractionStates& t) {
             t.Selection().Select(t.a, false);
             // Clearing marks the document modified although no undo step is recorded.
             t.State()->OnEscape(0);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         [](InteractionStates& t) { return t.Selection().IsEmpty() && t.document.modified; }},
        {"a click with a drawing tool makes a shape",
         [](InteractionStates& t) {
             t.context->SetState(new DmView::DrawShapeState(5));
             t.Press({60, 150});
             // Two pixels off the press in each direction still counts as a click, not as a drag.
             t.Release({62, 152});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {"Insert Shape"},
         [](InteractionStates& t) { return t.Selection().GetCount() == 1; }},
        {"Esc with the button down leaves the tool without a shape",
         [](InteractionStates& t) {
             t.context->SetState(new DmView::DrawShapeState(5));
             t.Press({60, 150});
             t.Move({120, 200});
             // Sent while the button is down and after a move, so a half-drawn outline must be
             // dropped without a command.
             t.State()->OnEscape(0);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         nullptr},
        {"two clicks make a connector",
         [](InteractionStates& t) {
             t.context->SetState(new DmView::DrawConnectorState(34101));
             // Each end is a press and release on one spot; the second pair completes the
             // connector and returns to the ready state.
             t.Press({150, 30});
             t.Release({150, 30});
             t.Press({300, 200});
             t.Release({300, 200});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {"Create Connector"},
         nullptr},
        {"two clicks within 5 pixels wait for another",
         [](InteractionStates& t) {
             t.context->SetState(new DmView::DrawConnectorState(34101));
             t.Press({150, 30});
             // The release is 3 pixels away in both directions, too near to count as the second
             // end, so the tool stays active.
             t.Release({153, 33});
         },
         [](InteractionStates& t) { return t.StateIs<DmView::DrawConnectorState>(); },
         {},
         nullptr},
        {"Esc after one end leaves without a connector",
         [](InteractionStates& t) {
             t.context->SetState(new DmView::DrawConnectorState(34101));
             t.Press({150, 30});
             t.Release({150, 30});
             t.State()->OnEscape(0);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {},
         nullptr},
        {"Esc after three ends in multiple-points mode makes one connector",
         [](InteractionStates& t) {
             auto* tool = new DmView::DrawConnectorState(34101);
             t.context->SetState(tool);
             // Set on the installed tool before the first press. Without multiple points the
             // second click would already complete the connector, as in the two-click case above.
             tool->SetMultiplePoints(true);
             for (Desktop::Point p :
                  {Desktop::Point{150, 30}, Desktop::Point{300, 200}, Desktop::Point{20, 220}}) {
                 t.Press(p);
                 t.Release(p);
             }
             // Here Esc finishes the connector with the ends placed so far, whereas after a single
             // end it leaves nothing.
             t.State()->OnEscape(0);
         },
         [](InteractionStates& t) { return t.StateIs<DmView::ReadyState>(); },
         {"Create Connector"},
         [](InteractionStates& t) {
             auto* connector = dynamic_cast<DmData::Connector*>(t.Selection().GetFirstItem());
             return connector && connector->GetEnds().size() == 3;
         }},
    };
    for (const InputCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts each case afresh. The modified flag and the recorded timers belong to the
        // fixture, so they are cleared by hand, and the viewport is set again before any input
        // needs picking.
        context->Reset();
        document.modified = false;
        view.timers.clear();
        renderer->SetViewport(scene, kWidth, kHeight, kWidth, kHeight);
        test.input(*this);
        EXPECT_TRUE(test.inState(*this)) << typeid(*State()).name();
        EXPECT_EQ(UndoNames(), test.undoNames);
        if (test.holds) {
            EXPECT_TRUE(test.holds(*this));
        }
        // Takes back what the case did, so that the next one finds the two shapes where the set-up
        // placed them.
        while (!UndoNames().empty())
            history->Undo();
        // Some cases end in the rubber band or with a drawing tool still active; this keeps that
        // state from reaching the next case.
        context->EnterReadyState(0);
    }
}

TEST_F(InteractionStates, AClickedShapeIsOneHundredBySeventyFivePixelsAndADragUsesItsRectangle) {
    // The size of a shape placed on the window rectangle.
    auto sizeOver = [&](Desktop::Point first, Desktop::Point second) {
        // A local shape used only for measuring: it gives the size that the same window rectangle
        // should produce.
        DmData::ShapeObj shape(scene, 5);
        shape.PlaceFromWindowRect(false, first, second);
        double w, h, d;
        shape.GetSize(w, h, d);
        return std::pair{w, h};
    };
    struct Case {
        Desktop::Point release;
        // For a click this is the press point plus 100 by 75, so (60, 150) gives (160, 225); for a
        // drag it is the release point.
        Desktop::Point corner; // of the rectangle the shape covers
    } cases[] = {
        {{60, 150}, {160, 225}}, {{64, 146}, {160, 225}}, {{65, 150}, {65, 150}}, {{120, 200}, {120, 200}}};
    // The second release is 4 pixels off in both directions and still makes the default size. The
    // third is 5 pixels off in x alone and already counts as a drag, giving a rectangle of no
    // height.
    for (const Case& c : cases) {
        context->SetState(new DmView::DrawShapeState(5));
        Press({60, 150});
        Release(c.release);
        ASSERT_EQ(Selection().GetCount(), 1);
        double w, h, d;
        Selection().GetFirstItem()->GetSize(w, h, d);
        const auto [ew, eh] = sizeOver({60, 150}, c.corner);
        EXPECT_NEAR(w, ew, 1e-4) << c.release.x << "," << c.release.y;
        EXPECT_NEAR(h, eh, 1e-4) << c.release.x << "," << c.release.y;
    }
}

TEST_F(InteractionStates, SpheresCubesAndShiftDrawSquaresAndCtrlCentresOnThePress) {
    // Called directly and never installed in the context, as only the rectangle arithmetic is
    // wanted.
    DmView::DrawShapeState rect(5), sphere(45), cube(47);
    using R = DmView::DrawShapeState::Rect;
    auto same = [](R x, R y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    };
    EXPECT_TRUE(same(rect.MakeRect({10, 10}, {50, 30}, 0), R{10, 10, 50, 30}));
    // The longer side wins: 40 wide and 20 high becomes 40 by 40, so the bottom moves from 30 to
    // 50.
    EXPECT_TRUE(same(sphere.MakeRect({10, 10}, {50, 30}, 0), R{10, 10, 50, 50}));
    // Dragged up and to the left, the square grows away from the press, and the result still has
    // left below right and top below bottom.
    EXPECT_TRUE(same(cube.MakeRect({50, 50}, {30, 10}, 0), R{10, 10, 50, 50}));
    EXPECT_TRUE(same(rect.MakeRect({10, 10}, {50, 30}, MkShift), R{10, 10, 50, 50}));
    // The press is the centre, so the offset (20, 10) is applied both ways: 50 - 20 = 30 and 50 +
    // 20 = 70 across, 40 and 60 down.
    EXPECT_TRUE(same(rect.MakeRect({50, 50}, {70, 60}, MkControl), R{30, 40, 70, 60}));
}

TEST_F(InteractionStates, RotationDragTurnsByTheDragLengthAndEscRestoresExactly) {
    Selection().Select(a, false);
    // The mode has to be set before the press, since it decides that the timer starts a rotation
    // and not a move.
    context->EnterReadyState(2);
    const std::string before = Description();
    const Vertex normal = a->GetNormal();
    Press(onA);
    FireTimer();
    ASSERT_TRUE(StateIs<DmView::RotationDraggingState>());
    // Straight down 50 pixels: 1 radian about the screen's horizontal axis.
    Move({onA.x, onA.y + 50});
    const Vertex turned = a->GetNormal();
    EXPECT_NEAR(AngleBetween(turned, normal), 1.0, 0.02);
    // With Shift: the nearest multiple of 15 degrees.
    keys.shift = true;
    // No mouse move follows: the key press alone must apply the rounding to the drag in progress.
    State()->OnKeyDown(DmView::VkShift, 1, 0);
    const Vertex rounded = a->GetNormal();
    // 1 radian is about 57.3 degrees, and the nearest multiple of 15 is 60, which is pi / 3.
    EXPECT_NEAR(AngleBetween(rounded, normal), std::numbers::pi / 3, 0.02);
    keys.shift = false;
    State()->OnEscape(0);
    EXPECT_TRUE(StateIs<DmView::ReadyState>());
    EXPECT_EQ(State()->GetMode(), 0u);
    // Compares the whole description, so the rotation must be restored exactly and not merely
    // turned back approximately.
    EXPECT_EQ(Description(), before);
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(InteractionStates, ARotationDragIsOneUndoStep) {
    Selection().Select(a, false);
    context->EnterReadyState(2);
    const std::string before = Description();
    Press(onA);
    FireTimer();
    Move({onA.x + 30, onA.y + 20});
    Release({onA.x + 30, onA.y + 20});
    // A normal release stays in rotate mode, unlike Esc, which returns to mode 0.
    EXPECT_EQ(State()->GetMode(), 2u);
    ASSERT_EQ(UndoNames(), std::vector<std::string>{"Rotate Object"});
    const std::string after = Description();
    history->Undo();
    EXPECT_NE(Description(), after);
    history->Redo();
    EXPECT_NE(Description(), before);
}

TEST_F(InteractionStates, WheelNotchMovesTheCameraSixUnits) {
    const DmData::Camera start = scene->GetCamera();
    State()->OnMouseWheel(0, -120, onA.x, onA.y);
    DmData::Camera expected = start;
    // One notch is 120 wheel units; turned towards the user it moves the camera by -6 along the
    // view's own depth axis.
    expected.TranslateView(0, 0, -6);
    EXPECT_TRUE(DmData::CamerasEqual(scene->GetCamera(), expected));
    // Undoes through the state's own command and not through the history, which covers that path
    // as well.
    State()->OnUndo();
    EXPECT_TRUE(DmData::CamerasEqual(scene->GetCamera(), start));
}

// ---- key movement ----

TEST_F(InteractionStates, ArrowKeysNudgeTheSelectionByEightOrByOneWithCtrl) {
    struct Case {
        std::set<unsigned> down;
        bool control;
        int dx, dy;
    } cases[] = {
        {{DmView::VkRight}, false, 8, 0},
        {{DmView::VkLeft}, false, -8, 0},
        {{DmView::VkUp}, false, 0, -8},
        {{DmView::VkDown}, true, 0, 1},
        {{DmView::VkLeft, DmView::VkRight}, false, 0, 0},
        {{DmView::VkRight, DmView::VkDown}, true, 1, 1},
    };
    for (const Case& c : cases) {
        Selection().Select(b, false);
        // Read again for each case, because the nudges add up: nothing is undone between them.
        const Vertex start = b->GetCenter();
        DmData::Position position;
        b->GetPosition(position);
        // Has to be computed before the key press, while the position is still the one the nudge
        // starts from.
        const Vertex expected = scene->NudgeVector(position, c.dx, c.dy, false, true);
        keys.down = c.down;
        keys.control = c.control;
        // Reports only the lowest key code of the set, so the other key of a pair can be found
        // only through the fake keyboard. Right with Down must give (1, 1), and Left with Right
        // must cancel to (0, 0).
        State()->OnKeyDown(*c.down.begin(), 1, 0);
        keys.down.clear();
        Paint(); // the keys are up: the movement ends
        EXPECT_NEAR((b->GetCenter() - start - expected).Length(), 0.0, 1e-5);
        EXPECT_EQ(UndoNames().front(), "Nudge");
        EXPECT_EQ(view.renderModes.back(), 4);
    }
}

TEST_F(InteractionStates, AHeldNudgeKeyRepeatsAfterTheFirstDelay) {
    Selection().Select(b, false);
    keys.down = {DmView::VkRight};
    State()->OnKeyDown(DmView::VkRight, 1, 0);
    Paint();
    Paint();
    keys.down.clear();
    Paint();
    // One press, two paints with the key held and a last one with it up must add up to three
    // steps.
    EXPECT_EQ(UndoNames().size(), 3u);
    // A key press during a movement is ignored.
    keys.down = {DmView::VkLeft};
    State()->OnKeyDown(DmView::VkLeft, 1, 0);
    State()->OnKeyDown(DmView::VkLeft, 1, 0);
    keys.down.clear();
    Paint();
    // The two presses together add a single step, 3 + 1 = 4, because the second comes while the
    // movement is still running.
    EXPECT_EQ(UndoNames().size(), 4u);
}

TEST_F(InteractionStates, WithoutTheMovementModeArrowsToggleSideViewsAndLettersDoNothing) {
    // With the mode off, an arrow key switches a side view and neither nudges nor flies.
    context->GetUserOptions()->SetInFlyingMode(false);
    keys.down = {DmView::VkLeft};
    State()->OnKeyDown(DmView::VkLeft, 1, 0);
    keys.down = {'A'};
    State()->OnKeyDown('A', 1, 0);
    keys.down.clear();
    EXPECT_EQ(view.sideViews, std::vector<int>{1});
    EXPECT_TRUE(UndoNames().empty());
    // Space toggles the mode only with nothing selected.
    State()->OnKeyDown(DmView::VkSpace, 1, 0);
    Selection().Select(a, false);
    State()->OnKeyDown(DmView::VkSpace, 1, 0);
    // Space was pressed twice, but only the press without a selection may post the command.
    EXPECT_EQ(view.posted, std::vector<int>{40133});
}

TEST_F(InteractionStates, AFlightIsOneCameraStepForwardWhileTheKeyIsHeld) {
    context->GetUserOptions()->SetInFlyingMode(true);
    const DmData::Camera start = scene->GetCamera();
    keys.down = {DmView::VkUp};
    State()->OnKeyDown(DmView::VkUp, 1, 0);
    Paint();
    Paint();
    keys.down.clear();
    Paint();
    EXPECT_EQ(view.flyingFrontViews, 1);
    // However many paints the flight lasts, it leaves one step, whereas a held nudge key records
    // several.
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Move Camera"});
    EXPECT_FALSE(DmData::CamerasEqual(scene->GetCamera(), start));
    history->Undo();
    EXPECT_TRUE(DmData::CamerasEqual(scene->GetCamera(), start));
}

// ---- overlays ----

// Pixels that differ from the white background.
int InkIn(const DmRenderer::DeviceContext::Picture& p, int left, int top, int right, int bottom) {
    int ink = 0;
    // Both bounds are inclusive and count picture rows; if top is greater than bottom the result
    // is 0.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // The stride, not three times the width, leads from row to row, as rows may be padded.
            // The casts keep the offset from being computed in int.
            const std::uint8_t* px =
                p.bgr.data() + static_cast<std::size_t>(y) * p.Stride() + 3 * static_cast<std::size_t>(x);
            // One channel below 200 is enough, so very light pixels pass as background and the
            // channel order does not matter.
            if (px[0] < 200 || px[1] < 200 || px[2] < 200)
                ink += 1;
        }
    return ink;
}

TEST_F(InteractionStates, TheRubberBandIsDrawnOverThePictureAndGoneAfterwards) {
    scene->GetSelection().Clear();
    Press({150, 30});
    Move({200, 60}); // hands over to the band
    Move({300, 110});
    // Taken before the release, while the band is still showing.
    const DmRenderer::DeviceContext::Picture band = dc.GetPicture();
    // The dotted edges, and nothing inside the band's empty middle.
    // Rows count from the bottom of the picture.
    auto row = [](int clientY) { return kHeight - 1 - clientY; };
    // The edge spans 151 pixels. More than 30 inked shows that a line is there, and fewer than 150
    // that it is dotted and not solid.
    EXPECT_GT(InkIn(band, 150, row(30), 300, row(30)), 30);
    EXPECT_LT(InkIn(band, 150, row(30), 300, row(30)), 150);
    // Flipping the rows swaps the limits: client y 90 gives the lower row number and so comes
    // first.
    EXPECT_EQ(InkIn(band, 200, row(90), 280, row(50)), 0);
    Release({300, 110});
    // The cast is unchecked and holds only while the context's renderer is the OpenGL one.
    static_cast<DmRenderer::OpenGLRenderer*>(renderer)->Sync();
    EXPECT_EQ(InkIn(dc.GetPicture(), 150, row(30), 300, row(30)), 0);
}

TEST_F(InteractionStates, TheDrawingToolShowsTheOutlineUprightInTheDraggedRectangle) {
    context->SetState(new DmView::DrawShapeState(18)); // an isosceles triangle, apex up
    auto row = [](int clientY) { return kHeight - 1 - clientY; };
    Press({150, 20});
    Move({290, 100});
    const DmRenderer::DeviceContext::Picture shown = dc.GetPicture();
    // The dragged rectangle runs from x = 150 to 290, so an upright apex sits at 220 and the top
    // row must be bare up to 210.
    EXPECT_EQ(InkIn(shown, 150, row(21), 210, row(21)), 0);             // beside the apex
    EXPECT_GT(InkIn(shown, 215, row(22), 225, row(18)), 0);             // the apex
    // Three rows are read, so the base may land one row off and still be found.
    EXPECT_GT(InkIn(shown, 150, row(100) - 1, 290, row(100) + 1), 100); // the base
    // At client y 60 the outline is halfway down, spanning about 185 to 255, so the columns 200 to
    // 240 lie inside it, and further down it is wider still.
    EXPECT_EQ(InkIn(shown, 200, row(90), 240, row(60)), 0);             // inside
    EXPECT_EQ(InkIn(shown, 295, row(100), 319, row(20)), 0);            // beside
    State()->OnEscape(0);
    static_cast<DmRenderer::OpenGLRenderer*>(renderer)->Sync();
    EXPECT_EQ(InkIn(dc.GetPicture(), 150, row(100) - 1, 290, row(100) + 1), 0);
}

} // namespace

TEST_F(InteractionStates, AClickOnAPileOfManyShapesSelectsOneOfThem) {
    // More names under the point than the first pick buffer holds.
    std::vector<ShapeObj*> pile;
    for (int i = 0; i < 40; ++i)
        pile.push_back(AddShape(120 + i % 3, 100, 170, 150));
    RenderIdle();
    const auto hits = renderer->Pick(scene, {145, 125}, false);
    // Checks the pick on its own first: every shape under the point must be reported, however many
    // there are.
    EXPECT_EQ(hits.size(), pile.size());
    Press({145, 125});
    Release({145, 125});
    ASSERT_EQ(Selection().GetCount(), 1);
    // Any shape of the pile is accepted, since the test does not fix which of them wins.
    EXPECT_NE(std::find(pile.begin(), pile.end(), Selection().GetFirstItem()), pile.end());
}

namespace {

// A presentation whose slide is `scale` times as large on the screen as the
// editor's view.
class ScaledPresentation : public DmRenderer::PPTRenderer {
public:
    explicit ScaledPresentation(double scale) : scale_(scale) {}
    bool GetWindowToSlideScale(double& x, double& y) override {
        x = y = scale_;
        // A scale of zero or less reports that there is none, although both outputs have been
        // written by then.
        return scale_ > 0.0;
    }

private:
    double scale_;
};

// Puts the scaled presentation in reach of the context: it overrides only the making of the
// presentation renderer and leaves the other services to the base.
class ScaledServices : public DmView::EditorServices {
public:
    ScaledServices(DmRenderer::RendererHost& host, double scale) : EditorServices(host), scale_(scale) {}
    std::unique_ptr<DmRenderer::PPTRenderer> MakePPTRenderer() override {
        // Makes a new object on each call and hands its ownership to the caller.
        return std::make_unique<ScaledPresentation>(scale_);
    }

private:
    double scale_;
};

} // namespace

// A slide inserted into a view that covers half the presentation's slide
// is twice as large as one inserted into a view covering all of it: it has
// the slide's size beside the picture, with the slide's proportions.
TEST_F(InteractionStates, AnInsertedSlideHasTheSlidesSizeBesideThePicture) {
    // Looking up by a double works here because the keys are the same literals, 1.0 and 0.5, both
    // exact in binary.
    std::map<double, std::pair<double, double>> axes; // scale: right, up lengths
    for (const double scale : {1.0, 0.5}) {
        // The maker must be in place before the old context is destroyed and the next one built,
        // as the new context takes its services from it. The scale is captured by value because
        // the lambda is stored beyond this statement.
        DmControl::Context::SetServicesMaker(
            [this, scale] { return std::make_unique<ScaledServices>(host, scale); });
        DmControl::Context::DestroyInstance();
        context = &DmControl::Context::Instance();
        context->SetDocument(&document);
        context->SetView(&view);
        // The fixture's scene and renderer still point into the destroyed context, so both are
        // fetched again before use. The shapes a and b belonged to the old scene and must not be
        // touched from here on.
        scene = context->GetScene();
        renderer = context->GetRenderer();
        renderer->Attach(&dc, 0xFFFFFF, false, 32, kWidth, kHeight);
        renderer->SetViewport(scene, kWidth, kHeight, kWidth, kHeight);
        RenderIdle();
        DmView::InsertSlideCmd insert(scene, context->GetSelection());
        // Executed directly, without the history; the new slide is then found through the
        // selection the command leaves.
        insert.Execute();
        auto* slide = dynamic_cast<DmData::Slide*>(Selection().GetFirstItem());
        ASSERT_NE(slide, nullptr);
        DmData::Position position;
        slide->GetPosition(position);
        axes[scale] = {position.GetRightOffset().Length(), position.GetTopOffset().Length()};
        // The slide's proportions, 4 to 3, must hold at either scale.
        EXPECT_NEAR(axes[scale].first / axes[scale].second, 720.0 / 540.0, 0.01) << scale;
    }
    // Size goes with the inverse of the scale: 1.0 / 0.5 = 2, in both directions.
    EXPECT_NEAR(axes[0.5].first / axes[1.0].first, 2.0, 0.01);
    EXPECT_NEAR(axes[0.5].second / axes[1.0].second, 2.0, 0.01);
}
