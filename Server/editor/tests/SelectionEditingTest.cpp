// Drags through the selection's handles and the items themselves, with the
// editor's commands and a real command history: each finished drag is one
// undo step (or none), and undo and redo put the model back exactly.
#include "Server/editor/commands/EditorSelectionCommands.h"

#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/SlideSelection.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Position.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/shapes/DetailHandle.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace DmData;

namespace {

// Replaces the system keyboard, with public flags so that a test can press or release a key in the
// middle of a drag.
class FakeKeyboard : public Desktop::Keyboard {
public:
    bool IsControlDown() const override { return control; }
    bool IsShiftDown() const override { return shift; }
    bool control = false;
    bool shift = false;
};

// The offsets run from the centre to the sides, so each is half a size. Far points to negative z:
// a depth of 2 around the origin puts the front face at z = 1 and the back at -1.
Position MakePosition(Vertex center, double w, double h, double d) {
    Position p;
    p.SetCenter(center);
    p.SetRightOffset(Vertex(w / 2, 0, 0));
    p.SetTopOffset(Vertex(0, h / 2, 0));
    p.SetFarOffset(Vertex(0, 0, -d / 2));
    return p;
}

void ExpectNear(const Vertex& expected, const Vertex& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4);
    EXPECT_NEAR(expected.y, actual.y, 1e-4);
    EXPECT_NEAR(expected.z, actual.z, 1e-4);
}

struct SelectionEditing : ::testing::Test {
    // Has to stay the first member: the references below are initialised in declaration order and
    // look into the context this fixture prepares.
    DmTest::ContextFixture fixture;
    DmControl::Context& context = DmControl::Context::Instance();
    Scene& scene = *context.GetScene();
    SelectionHolder& selection = *context.GetSelection();
    DmView::CommandHistory& history = *context.GetHistory();
    FakeKeyboard keyboard;

    void SetUp() override {
        DmView::InstallSelectionCommands();
        selection.SetScene(&scene);
        Desktop::SetSystemKeyboard(&keyboard);
        // The move tests expect centres such as (5, 5, 0), with z untouched, and so depend on
        // drags staying in the screen plane.
        context.GetUserOptions()->SetScreenPlaneMovement(true);
    }
    void TearDown() override {
        selection.Clear();
        // The fake keyboard is a member and dies with the test, so the system must not keep its
        // address.
        Desktop::SetSystemKeyboard(nullptr);
    }

    // Gives a 2 by 2 by 2 shape. Around the origin its sides lie at -1 and 1, which is why the
    // resize drags start at points like (1, 0).
    ShapeObj* AddShape(int kind, Vertex center = Vertex()) {
        auto* shape = new ShapeObj(&scene, kind);
        scene.AddItem(shape);
        scene.AddTopLevel(shape);
        shape->SetPosition(MakePosition(center, 2, 2, 2));
        return shape;
    }
    // The result refers to an object held by the selection, so it must not be used once the item
    // is deselected. An item that is not selected throws, and so does one whose selection object
    // is of another type.
    SlideSelection& SelectionOf(DisplayItem* item) {
        for (const auto& s : selection.GetSelectionItems())
            if (s->GetItem() == item)
                return dynamic_cast<SlideSelection&>(*s);
        throw std::runtime_error("not selected");
    }
    std::vector<std::string> UndoNames() const { return history.GetNames(false); }
};

} // namespace

TEST_F(SelectionEditing, ADragOfAShapeIsOneMoveStep) {
    ShapeObj* shape = AddShape(5);
    selection.Select(shape, false);
    shape->BeginDrag({0, 0});
    shape->DragTo({0, 0}, {3, 4});
    // Both points are absolute, and each call counts from the start point. The centre must end at
    // (5, 5), not at the sum (8, 9) of the two drags.
    shape->DragTo({0, 0}, {5, 5});
    shape->EndDrag({0, 0}, {5, 5});
    ExpectNear(Vertex(5, 5, 0), shape->GetCenter());
    EXPECT_EQ((std::vector<std::string>{"Move Object"}), UndoNames());

    history.Undo();
    ExpectNear(Vertex(0, 0, 0), shape->GetCenter());
    history.Redo();
    ExpectNear(Vertex(5, 5, 0), shape->GetCenter());

    // Back to where it started: nothing is recorded.
    shape->BeginDrag({2, 2});
    // Moves away first, so that the return to the start is a real one. The count stays at the 1
    // left by the first drag.
    shape->DragTo({2, 2}, {4, 2});
    shape->DragTo({2, 2}, {2, 2});
    shape->EndDrag({2, 2}, {2, 2});
    EXPECT_EQ(1, history.GetCount());
}

TEST_F(SelectionEditing, ACtrlDragLeavesTheOriginalAndSelectsAMovedCopy) {
    ShapeObj* shape = AddShape(5);
    selection.Select(shape, false);
    const std::size_t before = scene.GetTopLevelItems().size();
    shape->BeginDrag({0, 0});
    shape->DragTo({0, 0}, {6, 0});
    // Pressed only after the last DragTo: the key state at EndDrag is what turns the move into a
    // copy, and the original must then be back at its old place.
    keyboard.control = true;
    shape->EndDrag({0, 0}, {6, 0});

    ExpectNear(Vertex(0, 0, 0), shape->GetCenter());
    ASSERT_EQ(before + 1, scene.GetTopLevelItems().size());
    ASSERT_EQ(1, selection.GetCount());
    DisplayItem* copy = selection.GetFirstItem();
    ASSERT_NE(shape, copy);
    EXPECT_EQ(5, copy->GetShapeType());
    ExpectNear(Vertex(6, 0, 0), copy->GetCenter());
    EXPECT_EQ((std::vector<std::string>{"Copy Object"}), UndoNames());

    history.Undo();
    EXPECT_EQ(before, scene.GetTopLevelItems().size());
    // Undo takes the copy out of the selection as well and does not select the original again.
    EXPECT_TRUE(selection.IsEmpty());
    history.Redo();
    EXPECT_EQ(before + 1, scene.GetTopLevelItems().size());
    // Compares addresses, so redo has to bring back the same object. The copy must therefore stay
    // alive while it is undone.
    EXPECT_TRUE(selection.IsSelected(copy));
}

TEST_F(SelectionEditing, TheMovementBarMovesTheWholeSelection) {
    ShapeObj* a = AddShape(5);
    ShapeObj* b = AddShape(5, Vertex(4, 0, 0));
    selection.Select(a, false);
    // Adds b and keeps a selected, so the bar taken from a has two items to move.
    selection.ToggleItem(b);
    MovementBar& bar = SelectionOf(a).GetBar();
    bar.BeginDrag({0, 0});
    bar.DragTo({0, 0}, {0, 3});
    bar.EndDrag({0, 0}, {0, 3});
    ExpectNear(Vertex(0, 3, 0), a->GetCenter());
    ExpectNear(Vertex(4, 3, 0), b->GetCenter());
    // Two items moved, but a single entry, so one undo has to put both back.
    EXPECT_EQ((std::vector<std::string>{"Move Object"}), UndoNames());
    history.Undo();
    ExpectNear(Vertex(4, 0, 0), b->GetCenter());
}

TEST_F(SelectionEditing, ResizeHandlesKeepTheOppositeSideOrTheCentre) {
    ShapeObj* shape = AddShape(5);
    selection.Select(shape, false);
    ResizeHandle& right = *SelectionOf(shape).FindResizeHandle(3);
    // The middle of the right side, on the front face: half the width gives x = 1 and half the
    // depth z = 1.
    ExpectNear(Vertex(1, 0, 1), right.GetLocation());

    right.BeginDrag({1, 0});
    right.DragTo({1, 0}, {2, 0});
    // The factor is measured from the kept left edge at -1: (3 + 1) / (1 + 1) = 2, so the width
    // becomes 4. Applied on top of the first preview, which has factor 1.5, it would give 6.
    right.DragTo({1, 0}, {3, 0}); // previews do not pile up
    right.EndDrag({1, 0}, {3, 0});
    double w, h, d;
    shape->GetSize(w, h, d);
    EXPECT_NEAR(4, w, 1e-4);
    EXPECT_NEAR(2, h, 1e-4);
    EXPECT_NEAR(-1, shape->GetCenter().x - w / 2, 1e-4); // the left edge stays
    EXPECT_EQ((std::vector<std::string>{"Resize Object"}), UndoNames());

    // Across the kept edge the factor stops at the minimum, never zero.
    right.BeginDrag({3, 0});
    // The pointer passes the left edge at -1, where the plain factor would be (-20 + 1) / (3 + 1)
    // = -4.75 and would turn the item inside out.
    right.DragTo({3, 0}, {-20, 0});
    shape->GetSize(w, h, d);
    EXPECT_NEAR(0.01, w, 1e-4);
    // Back to the start: the item is as it was and nothing is recorded.
    right.DragTo({3, 0}, {3, 0});
    right.EndDrag({3, 0}, {3, 0});
    shape->GetSize(w, h, d);
    EXPECT_NEAR(4, w, 1e-4);
    EXPECT_EQ(1, history.GetCount());

    // With Ctrl the item grows on both sides.
    keyboard.control = true;
    // With Ctrl the factor is measured from the centre, now at x = 1: (5 - 1) / (3 - 1) = 2, which
    // takes the width from 4 to 8.
    const float centreX = shape->GetCenter().x;
    right.BeginDrag({3, 0});
    right.DragTo({3, 0}, {5, 0});
    right.EndDrag({3, 0}, {5, 0});
    shape->GetSize(w, h, d);
    EXPECT_NEAR(8, w, 1e-4);
    EXPECT_NEAR(centreX, shape->GetCenter().x, 1e-4);

    // Two steps are enough, 8 to 4 and 4 to 2, as the drag that returned to its start left no
    // entry.
    history.Undo();
    history.Undo();
    shape->GetSize(w, h, d);
    EXPECT_NEAR(2, w, 1e-4);
    ExpectNear(Vertex(0, 0, 0), shape->GetCenter());
}

TEST_F(SelectionEditing, ShiftScalesACornerEquallyInBothDirections) {
    ShapeObj* shape = AddShape(5);
    selection.Select(shape, false);
    ResizeHandle& corner = *SelectionOf(shape).FindResizeHandle(4); // bottom-right
    keyboard.shift = true;
    corner.BeginDrag({1, -1});
    corner.DragTo({1, -1}, {3, -1}); // x factor 2, y factor 1
    // The kept corner is the top-left one at (-1, 1). The larger factor, 2, is used for both
    // directions, so the height grows from 2 to 4 although the pointer stayed at y = -1.
    corner.EndDrag({1, -1}, {3, -1});
    double w, h, d;
    shape->GetSize(w, h, d);
    EXPECT_NEAR(4, w, 1e-4);
    EXPECT_NEAR(4, h, 1e-4);
}

TEST_F(SelectionEditing, AnAdjustmentHandleMovesItsPointAndIsOneStep) {
    ShapeObj* shape = AddShape(6);
    selection.Select(shape, false);
    const auto& details = SelectionOf(shape).GetDetailHandles();
    ASSERT_EQ(static_cast<std::size_t>(shape->GetAdjustments().GetCount()), details.size());
    // Guards the call to front() below, which is undefined on an empty list.
    ASSERT_FALSE(details.empty());
    Handle& handle = *details.front();
    double h0, v0, d0;
    shape->GetAdjustment(0, h0, v0, d0);
    const Vertex start = handle.GetLocation();
    // Drag points are whole numbers, so the pointer may start up to half a unit off the handle in
    // each direction. A drag that ends where it began must still change nothing.
    const Desktop::Point from{static_cast<int>(std::lround(start.x)), static_cast<int>(std::lround(start.y))};
    handle.BeginDrag(from);
    handle.EndDrag(from, from);
    EXPECT_EQ(0, history.GetCount()); // no movement, no step

    handle.BeginDrag(from);
    handle.DragTo(from, {from.x - 1, from.y});
    handle.EndDrag(from, {from.x - 1, from.y});
    double h1, v1, d1;
    shape->GetAdjustment(0, h1, v1, d1);
    EXPECT_NE(h0, h1);
    EXPECT_EQ((std::vector<std::string>{"Adjust Object"}), UndoNames());
    history.Undo();
    double h2, v2, d2;
    shape->GetAdjustment(0, h2, v2, d2);
    // Much stricter than the 1e-4 used elsewhere: undo has to put back the stored value, not work
    // it out by an opposite drag.
    EXPECT_DOUBLE_EQ(h0, h2);

    // A change of kind renews the handles instead of leaving stale ones.
    shape->SetShapeType(5);
    // Fetched anew from the selection, because the handle reference above was bound to a handle of
    // the former kind.
    EXPECT_EQ(static_cast<std::size_t>(shape->GetAdjustments().GetCount()),
              SelectionOf(shape).GetDetailHandles().size());
}

TEST_F(SelectionEditing, TheMovementHandlePushesAlongTheViewingDepth) {
    ShapeObj* shape = AddShape(5);
    selection.Select(shape, false);
    SlideMovementHandle& handle = SelectionOf(shape).GetMoveHandle();
    handle.BeginDrag({0, 0});
    handle.DragTo({0, 0}, {0, 0});
    handle.EndDrag({0, 0}, {0, 0});
    EXPECT_EQ(0, history.GetCount());
    // The line runs along the view's depth.
    const Line& line = handle.GetMoveLine();
    // Only the axis is fixed here; whether the line points towards the viewer or away is left
    // open.
    EXPECT_EQ(0, line.direction.x);
    EXPECT_EQ(0, line.direction.y);
    EXPECT_NE(0, line.direction.z);
}

TEST_F(SelectionEditing, TheRotationHandleRecordsOneStepEvenAtZero) {
    ShapeObj* shape = AddShape(5);
    selection.Select(shape, false);
    SlideRotationHandle& spin = SelectionOf(shape).GetRotationHandle(2);
    const Vertex mark = spin.GetLocation();
    // Half the diagonal of a 2 by 2 side, the square root of 1 + 1, plus a gap of 0.25: about
    // 1.664 from the centre.
    EXPECT_NEAR(std::sqrt(2.0) + 0.25, (mark - shape->GetCenter()).Length(), 1e-4);
    spin.BeginDrag({2, 2});
    spin.DragTo({2, 2}, {2, 2});
    spin.EndDrag({2, 2}, {2, 2});
    // Differs from moving, resizing and adjusting, where a drag without effect leaves no entry.
    // The axis check below shows that the recorded turn was zero.
    EXPECT_EQ((std::vector<std::string>{"Rotate Object"}), UndoNames());
    ExpectNear(Vertex(1, 0, 0), shape->GetRightAxis());
}

TEST_F(SelectionEditing, ASlideIsSelectedWithItsHandlesAndEachDragIsOneStep) {
    auto* slide = new Slide(&scene);
    scene.AddItem(slide);
    scene.AddTopLevel(slide);
    slide->SetPosition(MakePosition(Vertex(), 4, 3, 0));
    selection.Select(slide, false);
    ASSERT_TRUE(selection.IsSelected(slide));
    SlideSelection& handles = SelectionOf(slide);
    EXPECT_FALSE(handles.HasDepth());
    // Half of 4 by 3 gives the top-left corner, and with depth 0 it lies in the plane z = 0.
    ExpectNear(Vertex(-2, 1.5, 0), handles.FindResizeHandle(0)->GetLocation());

    slide->BeginDrag({0, 0});
    slide->DragTo({0, 0}, {2, 1});
    slide->EndDrag({0, 0}, {2, 1});
    ExpectNear(Vertex(2, 1, 0), slide->GetCenter());
    EXPECT_EQ((std::vector<std::string>{"Move Object"}), UndoNames());

    MovementBar& bar = handles.GetBar();
    bar.BeginDrag({0, 0});
    bar.DragTo({0, 0}, {0, 5});
    bar.EndDrag({0, 0}, {0, 5});
    // Continues from (2, 1): the bar adds 5 to y and leaves x alone.
    ExpectNear(Vertex(2, 6, 0), slide->GetCenter());
    EXPECT_EQ(2, history.GetCount());

    // With Ctrl the bar leaves the slide and selects a moved copy.
    keyboard.control = true;
    bar.BeginDrag({0, 0});
    bar.DragTo({0, 0}, {3, 0});
    bar.EndDrag({0, 0}, {3, 0});
    ExpectNear(Vertex(2, 6, 0), slide->GetCenter());
    // Only the copy is selected now. The handles and bar references belonged to the slide's
    // selection and must not be used from here on.
    ASSERT_EQ(1, selection.GetCount());
    DisplayItem* copy = selection.GetFirstItem();
    ASSERT_NE(slide, copy);
    ExpectNear(Vertex(5, 6, 0), copy->GetCenter());
    // Names come newest first, so front() is the copy and the two moves follow it.
    EXPECT_EQ("Copy Object", UndoNames().front());
}
