// The editing commands over a real scene, run through the real history and
// checked against the scene's description text.
#include "Server/editor/commands/AlignCommands.h"
#include "Server/editor/commands/GroupingCommands.h"
#include "Server/editor/commands/InsertRemoveCommands.h"
#include "Server/editor/commands/TransformCommands.h"
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/model/Group.h"
#include "Server/model/base/Position.h"
#include "Server/model/services/Renderer.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <regex>

using DmData::DisplayItem;
using DmData::ShapeObj;
using DmData::Vertex;

namespace {

// Puts three shapes into the scene, with a leftmost and c rightmost on screen. The tests change
// them through commands in the history and mostly judge the result by the scene's description
// text.
class EditCommands : public DmTest::EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        // The shapes need the scene that the base set-up prepares, so a skipped or failed set-up
        // stops here and the pointers stay null.
        if (IsSkipped() || HasFatalFailure())
            return;
        a = AddShape(40, 40, 100, 90);
        b = AddShape(140, 60, 200, 120);
        c = AddShape(230, 100, 290, 180, 45);
    }

    // The result counts y up from the bottom; tests that compare it with window pixels subtract it
    // from kHeight.
    Desktop::Point Projected(DisplayItem* item) { return renderer->Project(item->GetCenter()); }

    ShapeObj* a = nullptr;
    ShapeObj* b = nullptr;
    ShapeObj* c = nullptr;
};

// How a command is handed to the history.
enum class Way { ExecuteAndRecord, RecordAfterLiveChange };

// One row of the undo and redo table. The row holds a function instead of a finished command,
// because the selection and any live change must be made when the row's turn comes.
struct CommandCase {
    const char* name;
    // Both the name expected in the history and the key to the command's number, so rows of the
    // same kind share it.
    std::string undoName;
    Way way;
    // Selects what the command works on and builds it; for a recorded
    // change it also makes the change live first.
    std::function<std::unique_ptr<DmView::Command>(EditCommands&)> make;
    // Commands that reverse themselves by the opposite operation come back
    // only to float precision: their numbers may differ in the last digits
    // printed.
    bool exact = true;
};

// The descriptions agree in every character outside numbers, and their
// numbers agree within the tolerance.
::testing::AssertionResult SameDescription(const std::string& a, const std::string& b, double tolerance) {
    // A zero tolerance asks for identical text, digit for digit.
    if (tolerance == 0.0)
        return a == b ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << a << "\n" << b;
    // Matches only numbers with a decimal point, so whole numbers such as ids must agree exactly
    // even when a tolerance is given.
    static const std::regex number(R"(-?\d+\.\d+)");
    // With the numbers masked, "at 1.250" and "at -1.251" both read "at #". Texts that differ
    // elsewhere fail here, and the rest can have their numbers compared in pairs.
    if (std::regex_replace(a, number, "#") != std::regex_replace(b, number, "#"))
        return ::testing::AssertionFailure() << a << "\n" << b;
    std::sregex_iterator i(a.begin(), a.end(), number), j(b.begin(), b.end(), number), end;
    for (; i != end && j != end; ++i, ++j)
        if (std::abs(std::stod(i->str()) - std::stod(j->str())) > tolerance)
            return ::testing::AssertionFailure() << i->str() << " against " << j->str();
    return ::testing::AssertionSuccess();
}

TEST_F(EditCommands, EachCommandUndoesAndRedoesToTheSameDescription) {
    // The connector defaults are written once a connector used them.
    scene->GetDefaultConnectorProperties();
    // Tilts a, because face forward would otherwise find it already facing the viewer, change
    // nothing and fail the check that each command alters the description.
    a->RotateAbout(DmData::Line(a->GetCenter(), a->GetCenter() + Vertex(1, 1, 0)), 0.7);
    // All three parts are exact in binary, so the offset brings no rounding error of its own.
    const Vertex move(0.5, -0.25, 0.125);
    const std::vector<CommandCase> cases = {
        {"resize", "Resize Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.b});
             auto cmd = std::make_unique<DmView::ResizeCmd>(t.Selection());
             // Each pair is a mode and a factor, for width, height and depth in turn. The width
             // grows to 1.5 times, the height halves and mode 0 leaves the depth alone.
             cmd->SetScale(1, 1.5, 2, 0.5, 0, 1.0);
             return cmd;
         }},
        {"move after a drag", "Move Object", Way::RecordAfterLiveChange,
         [move](EditCommands& t) {
             t.SelectOnly({t.a, t.c});
             // The items are moved here, as a drag would have done, and the command only describes
             // that move. Executing it as well would move them twice.
             t.Selection().MoveBy(move);
             return std::make_unique<DmView::TranslateCmd>(t.Selection(), move);
         }},
        {"nudge", "Nudge", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.b});
             return std::make_unique<DmView::NudgeCmd>(t.Selection(), 8, -8);
         }},
        {"rotate about own axis", "Rotate Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.b});
             auto cmd = std::make_unique<DmView::RotateCmd>(t.Selection());
             cmd->SetRelativeAxis(Vertex(0, 0, 0), Vertex(0, 0, 1), std::numbers::pi / 2);
             return cmd;
         },
         false},
        {"rotate about a line", "Rotate Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.c});
             auto cmd = std::make_unique<DmView::RotateCmd>(t.Selection());
             cmd->SetAxis(DmData::Line(Vertex(0, 0, 0), Vertex(0, 1, 0)), 0.3);
             return cmd;
         },
         false},
        {"face forward", "Face Forward", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a});
             return std::make_unique<DmView::FaceForwardCmd>(t.Selection());
         }},
        {"flip", "Flip Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.b});
             return std::make_unique<DmView::FlipCmd>(t.Selection(), true);
         }},
        {"group", "Group Objects", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.b, t.c});
             return std::make_unique<DmView::GroupCmd>(t.Selection());
         }},
        {"create shape", "Insert Shape", Way::ExecuteAndRecord,
         [](EditCommands&) {
             auto cmd = std::make_unique<DmView::CreateShapeCmd>();
             cmd->SetShape(5, 10, 150, 60, 200, true);
             return cmd;
         }},
        {"create connector", "Create Connector", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             // These areas are gone when the command runs, after this function has returned, so
             // the row relies on the constructor taking what it needs from them.
             const DmData::Area from(*t.renderer, {20, 20});
             const DmData::Area to(*t.renderer, {300, 220});
             return std::make_unique<DmView::CreateConnectorCmd>(
                 34102, std::vector<const DmData::Area*>{&from, &to});
         }},
        {"cut", "Cut", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.c});
             return std::make_unique<DmView::DeleteCmd>(t.Selection());
         }},
        {"clear", "Clear", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.b});
             return std::make_unique<DmView::ClearCmd>(t.Selection());
         }},
        {"align left", "Align Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.b, t.c});
             // Axis 0 with true means the left edge. The rows below use axis 1 for the middle and
             // axis 2 with false for the back.
             return std::make_unique<DmView::AlignEdgesCmd>(t.Selection(), 0, true);
         }},
        {"align middle", "Align Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.b, t.c});
             return std::make_unique<DmView::AlignCentersCmd>(t.Selection(), 1);
         }},
        {"align back", "Align Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.c});
             return std::make_unique<DmView::AlignEdgesCmd>(t.Selection(), 2, false);
         }},
        {"distribute", "Distribute Object", Way::ExecuteAndRecord,
         [](EditCommands& t) {
             t.SelectOnly({t.a, t.b, t.c});
             return std::make_unique<DmView::DistributeCmd>(t.Selection(), false);
         }},
    };
    // A new kind of command in the table above needs an entry here, since at() throws for a name
    // it does not find.
    static const std::map<std::string, unsigned> ids = {
        {"Resize Object", 3018},    {"Move Object", 3015}, {"Nudge", 3019},         {"Rotate Object", 3017},
        {"Face Forward", 3022},     {"Flip Object", 3023}, {"Group Objects", 3025}, {"Insert Shape", 3039},
        {"Create Connector", 3042}, {"Cut", 3029},         {"Clear", 3028},         {"Align Object", 3020},
        {"Distribute Object", 3021}};
    for (const CommandCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Emptied for each row, so that the history must afterwards hold exactly the one entry
        // under test.
        history->Clear();
        // Taken before make runs, because a row of the recorded kind already changes the scene
        // there.
        const std::string before = Description();
        std::unique_ptr<DmView::Command> command = test.make(*this);
        // The first way lets the history carry out the change; the second only records one that
        // make has already applied.
        if (test.way == Way::ExecuteAndRecord)
            history->ExecuteAndRecord(std::move(command), ids.at(test.undoName));
        else
            history->RecordAndCaptureBefore(std::move(command), ids.at(test.undoName));
        const std::string after = Description();
        // A command that did nothing would pass all the undo checks below, so a visible change is
        // required first.
        EXPECT_NE(after, before);
        ASSERT_EQ(UndoNames(), std::vector<std::string>{test.undoName});
        const double tolerance = test.exact ? 0.0 : 1e-3;
        // The second round starts from what an undo and a redo left behind. Both rounds compare
        // with the first texts, so small errors cannot add up unnoticed.
        for (int round = 0; round < 2; ++round) {
            history->Undo();
            EXPECT_TRUE(SameDescription(Description(), before, tolerance));
            history->Redo();
            EXPECT_TRUE(SameDescription(Description(), after, tolerance));
        }
        // The rounds end on a redo, so one more undo hands the scene back for the next row. After
        // an inexact row it may differ in the last digits, which is why each row takes its own
        // text at the start.
        history->Undo();
        EXPECT_TRUE(SameDescription(Description(), before, tolerance));
    }
}

TEST_F(EditCommands, RotationWithoutAnAxisChangesNothing) {
    SelectOnly({a});
    const std::string before = Description();
    auto cmd = std::make_unique<DmView::RotateCmd>(Selection());
    // The second vector gives the axis its direction. It is zero here, so there is nothing to turn
    // about, whatever the angle.
    cmd->SetRelativeAxis(Vertex(1, 0, 0), Vertex(0, 0, 0), 1.0);
    history->ExecuteAndRecord(std::move(cmd), 3017);
    EXPECT_EQ(Description(), before);
    // Undo must not apply an opposite turn for a rotation that never happened.
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(EditCommands, FaceForwardTurnsAnItemToTheViewerAndLeavesOneFacingIt) {
    // b still stands as it was added, so its normal serves as the direction towards the viewer.
    const Vertex facing = b->GetNormal();
    a->RotateAbout(DmData::Line(a->GetCenter(), a->GetCenter() + Vertex(0.3, 1, 0.2)), 0.9);
    // Makes sure that a is really turned away before the command runs. For unit normals 0.99 is an
    // angle of about 8 degrees, and the absolute value also rules out facing straight backwards.
    ASSERT_LT(
        std::abs(a->GetNormal().x * facing.x + a->GetNormal().y * facing.y + a->GetNormal().z * facing.z),
        0.99);
    SelectOnly({a, b});
    const Vertex upOfB = b->GetUpAxis();
    history->ExecuteAndRecord(std::make_unique<DmView::FaceForwardCmd>(Selection()), 3022);
    for (DisplayItem* item : {static_cast<DisplayItem*>(a), static_cast<DisplayItem*>(b)}) {
        const Vertex n = item->GetNormal();
        EXPECT_NEAR(n.x, facing.x, 1e-4);
        EXPECT_NEAR(n.y, facing.y, 1e-4);
        EXPECT_NEAR(n.z, facing.z, 1e-4);
    }
    // An equal normal would still allow a spin about it, so the up axis shows that b was not
    // turned at all.
    EXPECT_NEAR((b->GetUpAxis() - upOfB).Length(), 0.0, 1e-4);
}

TEST_F(EditCommands, ResizeInModeZeroLeavesThatAxis) {
    SelectOnly({a});
    double w0, h0, d0;
    a->GetSize(w0, h0, d0);
    const Vertex centre = a->GetCenter();
    auto cmd = std::make_unique<DmView::ResizeCmd>(Selection());
    // Only the height has a mode other than 0. The factor 3.0 given for width and depth must
    // therefore have no effect.
    cmd->SetScale(0, 3.0, 1, 2.0, 0, 3.0);
    history->ExecuteAndRecord(std::move(cmd), 3018);
    double w, h, d;
    a->GetSize(w, h, d);
    EXPECT_NEAR(w, w0, 1e-5);
    EXPECT_NEAR(h, 2 * h0, 1e-5);
    EXPECT_NEAR(d, d0, 1e-5);
    // The negative face stays: the centre moves up by half the growth.
    const Vertex shift = a->GetCenter() - centre;
    // The height goes from h0 to twice h0, so it grows by h0 and the centre moves by half of that.
    EXPECT_NEAR(shift.Length(), h0 / 2, 1e-5);
}

TEST_F(EditCommands, GroupingEmptiedGroupsLeaveTheSceneAndComeBackOnUndo) {
    SelectOnly({a, b});
    history->ExecuteAndRecord(std::make_unique<DmView::GroupCmd>(Selection()), 3025);
    // The first command now belongs to the history, so its group is found through the group number
    // that a remembers.
    auto* old =
        dynamic_cast<DmData::Group*>(Selection().IsEmpty() ? nullptr : scene->FindItem(a->GetLastGroup()));
    ASSERT_NE(old, nullptr);
    SelectOnly({old});
    history->ExecuteAndRecord(std::make_unique<DmView::UngroupCmd>(Selection()), 3026);
    EXPECT_TRUE(Selection().IsSelected(a) && Selection().IsSelected(b));

    // Taken after ungrouping, when the old group is empty but still in the scene.
    const std::string beforeRegrouping = Description();
    SelectOnly({a, b});
    auto group = std::make_unique<DmView::GroupCmd>(Selection());
    // Kept because the history takes over the command; it may be used only while the history still
    // holds that command.
    DmView::GroupCmd* made = group.get();
    history->ExecuteAndRecord(std::move(group), 3025);
    const int newId = made->GetGroup()->GetId();
    // Ungrouping alone did not remove the old group. It leaves the scene once its former members
    // are put into a new one.
    EXPECT_TRUE(scene->IsRemovedItem(old->GetId()));
    EXPECT_TRUE(Selection().IsSelected(made->GetGroup()));

    history->Undo();
    EXPECT_FALSE(scene->IsRemovedItem(old->GetId()));
    // The remembered group number goes back too, not just the membership.
    EXPECT_EQ(a->GetLastGroup(), old->GetId());
    EXPECT_EQ(Description(), beforeRegrouping);
    history->Redo();
    // Redo must bring back the same object under the same id, so that anything referring to the
    // group by either still finds it.
    EXPECT_EQ(made->GetGroup()->GetId(), newId);
    EXPECT_EQ(scene->FindItem(newId), made->GetGroup());
}

TEST_F(EditCommands, RegroupReformsEachGroupOnceAndUndoes) {
    SelectOnly({a, b});
    history->ExecuteAndRecord(std::make_unique<DmView::GroupCmd>(Selection()), 3025);
    DisplayItem* group = scene->FindItem(a->GetLastGroup());
    SelectOnly({group});
    history->ExecuteAndRecord(std::make_unique<DmView::UngroupCmd>(Selection()), 3026);
    const std::string ungrouped = Description();

    // a and b remember the same group, yet it must be formed only once. c was never grouped, so it
    // stays outside and also drops out of the selection, which leaves one selected item.
    SelectOnly({a, b, c});
    history->ExecuteAndRecord(std::make_unique<DmView::RegroupCmd>(Selection()), 3027);
    EXPECT_EQ(Selection().GetCount(), 1);
    EXPECT_TRUE(Selection().IsSelected(group));
    EXPECT_TRUE(a->IsInGroup() && b->IsInGroup());
    EXPECT_FALSE(c->IsInGroup());
    history->Undo();
    EXPECT_EQ(Description(), ungrouped);
    EXPECT_FALSE(a->IsInGroup());
}

TEST_F(EditCommands, UngroupWithoutAGroupIsRecordedAndChangesNothing) {
    SelectOnly({a});
    const std::string before = Description();
    // The command finds nothing to do but still takes a place in the history, and its name must
    // appear there.
    history->ExecuteAndRecord(std::make_unique<DmView::UngroupCmd>(Selection()), 3026);
    EXPECT_EQ(Description(), before);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Ungroup Object"});
}

TEST_F(EditCommands, ACreatedShapeComesBackAsTheSameSelectedItem) {
    auto cmd = std::make_unique<DmView::CreateShapeCmd>();
    cmd->SetShape(5, 50, 50, 150, 125, false);
    // Taken before the move below empties cmd; the shape itself exists only after the command has
    // run.
    DmView::CreateShapeCmd* raw = cmd.get();
    history->ExecuteAndRecord(std::move(cmd), 3039);
    ShapeObj* shape = raw->GetShape();
    ASSERT_NE(shape, nullptr);
    const int id = shape->GetId();
    // It stands in the rectangle on screen.
    EXPECT_GT(Projected(shape).x, 50);
    EXPECT_LT(Projected(shape).x, 150);
    // The rectangle was given in window pixels with y down, so the projected y is flipped before
    // comparing.
    EXPECT_GT(kHeight - Projected(shape).y, 50);
    EXPECT_LT(kHeight - Projected(shape).y, 125);
    history->Undo();
    EXPECT_TRUE(Selection().IsEmpty());
    // Undo marks the item as removed but does not destroy it, which lets redo return the same
    // pointer under the same id.
    EXPECT_TRUE(scene->IsRemovedItem(id));
    history->Redo();
    EXPECT_EQ(scene->FindItem(id), shape);
    EXPECT_TRUE(Selection().IsSelected(shape));
}

TEST_F(EditCommands, CutRestoresAndSelectsTheItemsOnUndo) {
    SelectOnly({a, b});
    history->ExecuteAndRecord(std::make_unique<DmView::DeleteCmd>(Selection()), 3029);
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_TRUE(scene->IsRemovedItem(a->GetId()));
    history->Undo();
    // Cutting emptied the selection, so undo has to rebuild it. The count shows that nothing else
    // was selected along with the two items.
    EXPECT_TRUE(Selection().IsSelected(a) && Selection().IsSelected(b));
    EXPECT_EQ(Selection().GetCount(), 2);
}

TEST_F(EditCommands, MovingAConnectorEndReattachesTheOldEndOnUndo) {
    const DmData::Area from(*renderer, {20, 20});
    const DmData::Area to(*renderer, {300, 220});
    auto create =
        std::make_unique<DmView::CreateConnectorCmd>(34101, std::vector<const DmData::Area*>{&from, &to});
    DmView::CreateConnectorCmd* made = create.get();
    history->ExecuteAndRecord(std::move(create), 3042);
    DmData::Connector* connector = made->GetConnector();
    ASSERT_NE(connector, nullptr);
    // Taken once the connector exists, so the undo below must restore its ends and not remove it.
    const std::string before = Description();
    std::vector<std::unique_ptr<DmData::Area>> ends;
    // The command takes a full list of ends. The first is a copy of the present one, so only the
    // second moves, to the pixel (160, 120).
    ends.push_back(connector->GetEnds()[0]->Clone());
    ends.push_back(std::make_unique<DmData::Area>(*renderer, Desktop::Point{160, 120}));
    history->ExecuteAndRecord(std::make_unique<DmView::SetConnectorEndsCmd>(connector, std::move(ends)),
                              3016);
    EXPECT_NE(Description(), before);
    EXPECT_TRUE(Selection().IsSelected(connector));
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(EditCommands, AlignLeftPutsEachLeftmostCornerOnOneColumn) {
    // The corners in the order the command walks them, and the first of the
    // leftmost ones.
    auto corners = [&](DisplayItem* item) {
        // The axes reach from the centre to the faces, so adding or subtracting all three gives
        // the eight corners. Up changes slowest and depth fastest: index 5 is up positive, right
        // negative, depth positive.
        std::vector<Vertex> v;
        for (double su : {-1.0, 1.0})
            for (double sr : {-1.0, 1.0})
                for (double sd : {-1.0, 1.0})
                    v.push_back(item->GetCenter() + su * item->GetUpAxis() + sr * item->GetRightAxis() +
                                sd * item->GetDepthAxis());
        return v;
    };
    auto leftmostIndex = [&](DisplayItem* item) {
        const std::vector<Vertex> v = corners(item);
        size_t best = 0;
        // Strictly less keeps the lower index on a tie, which is easily met because projected
        // positions are whole pixels. Columns 40, 40 and 100 give index 0.
        for (size_t i = 1; i < v.size(); ++i)
            if (renderer->Project(v[i]).x < renderer->Project(v[best]).x)
                best = i;
        return best;
    };
    SelectOnly({a, b, c});
    // Found before the command runs, so that the corner which was leftmost then is the one checked
    // afterwards.
    const size_t ia = leftmostIndex(a), ib = leftmostIndex(b), ic = leftmostIndex(c);
    const int column = renderer->Project(corners(a)[ia]).x;
    const Vertex aCentre = a->GetCenter();
    history->ExecuteAndRecord(std::make_unique<DmView::AlignEdgesCmd>(Selection(), 0, true), 3020);
    // a's left edge was leftmost: it stays; the others' leftmost corners
    // move onto its column.
    EXPECT_NEAR((a->GetCenter() - aCentre).Length(), 0.0, 1e-6);
    // Projection rounds to whole pixels, so one pixel of difference is allowed.
    EXPECT_NEAR(renderer->Project(corners(b)[ib]).x, column, 1);
    EXPECT_NEAR(renderer->Project(corners(c)[ic]).x, column, 1);
}

TEST_F(EditCommands, AlignCentreAndDistributeUseTheScreenCoordinates) {
    // d is added and selected last but stands between a and b on screen, so spacing by order of
    // selection would give a different result from spacing by position.
    ShapeObj* d = AddShape(90, 190, 110, 210);
    SelectOnly({a, b, c, d});
    const int first = Projected(a).x, last = Projected(c).x;
    history->ExecuteAndRecord(std::make_unique<DmView::DistributeCmd>(Selection(), true), 3021);
    // Listed from left to right on screen, which is the order the even steps are checked in.
    std::vector<int> xs = {Projected(a).x, Projected(d).x, Projected(b).x, Projected(c).x};
    EXPECT_NEAR(xs[0], first, 1);
    EXPECT_NEAR(xs[3], last, 1);
    // The outer two stay and the inner two go to the thirds between them. With the ends at 70 and
    // 260 they belong at 133 and 196.
    for (int k = 1; k < 3; ++k)
        EXPECT_NEAR(xs[static_cast<size_t>(k)], first + k * (last - first) / 3, 1) << k;

    // Puts the shapes back where they started, so that the alignment is not measured on spaced-out
    // positions.
    history->Undo();
    SelectOnly({a, b, c});
    // The target is halfway between the outermost centres, not the average of all three: 70 and
    // 260 give 165 wherever b stands.
    const int middle = (Projected(a).x + Projected(c).x) / 2;
    history->ExecuteAndRecord(std::make_unique<DmView::AlignCentersCmd>(Selection(), 0), 3020);
    for (ShapeObj* item : {a, b, c})
        EXPECT_NEAR(Projected(item).x, middle, 1);
}

TEST_F(EditCommands, UndoOfAnAlignmentIgnoresALaterChangeOfView) {
    SelectOnly({a, b, c});
    const std::string before = Description();
    history->ExecuteAndRecord(std::make_unique<DmView::AlignEdgesCmd>(Selection(), 1, true), 3020);
    // The camera moves between the command and its undo. An undo that worked out the old places
    // from the current view would now put the items somewhere else.
    scene->GetCamera().TranslateView(0.4, 0.2, 1.0);
    renderer->SetViewport(scene, kWidth, kHeight, kWidth, kHeight);
    history->Undo();
    // The camera is part of the description; compare the items alone.
    scene->GetCamera().TranslateView(-0.4, -0.2, -1.0);
    // The texts must match exactly, which also needs the opposite camera move above to cancel the
    // first one in the printed numbers.
    EXPECT_EQ(Description(), before);
}

} // namespace
