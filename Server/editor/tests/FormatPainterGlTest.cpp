// The format painter as the user drives it, and the colour and format
// defaults that every interaction state inherits.
#include "Server/editor/commands/GroupingCommands.h"
#include "Server/editor/states/FormatPainterState.h"
#include "Server/editor/states/ReadyState.h"
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/model/base/Color.h"
#include "Server/model/services/CommandUi.h"

#include <gtest/gtest.h>

#include <typeinfo>

using DmData::Color;
using DmData::DisplayItem;
using DmData::ShapeObj;

namespace {

// Drives the format painter through the context's current control state and judges the result by
// state type, fill and line width, undo names and scene description. The fixture gives one shape a
// fill and line width of its own and leaves three others as targets. A painting test selects the
// source, starts the painter state and then clicks targets, in that order, because starting with
// nothing selected yields null. The last two tests use the copy and paste calls and the colour
// setters directly, without clicks.
class ModeButton : public DmView::CommandUi {
public:
    explicit ModeButton(int id) : id_(id) {}
    void Enable(bool) override {}
    void SetText(const std::string&) override {}
    void SetCheck(int check) override { checked = check; }
    int GetId() const override { return id_; }
    // Starts at a value that is neither 0 nor 1, so a state that never sets the check cannot pass
    // for one that did.
    int checked = -1;

private:
    int id_;
};

class FormatPainter : public DmTest::EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        // A skip or fatal failure in the base set-up only returns from that call, so this has to
        // stop the rest by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        source = AddShape(20, 20, 80, 70);
        a = AddShape(120, 20, 180, 70);
        b = AddShape(220, 20, 280, 70);
        c = AddShape(120, 140, 180, 200);
        // LooksLikeSource compares with these same two values, so a change here has to be made
        // there too.
        source->SetFillColor(Color(0x0000FF));
        source->SetLineWidth(5.0);
        RenderIdle();
    }

    DmView::ControlState* State() { return context->GetState(); }
    // Compares the exact dynamic type; a class derived from the painter state would not count.
    bool Painting() { return typeid(*State()) == typeid(DmView::FormatPainterState); }
    bool Ready() { return typeid(*State()) == typeid(DmView::ReadyState); }
    // The state is looked up for each click, because the click before may have replaced it.
    void Click(Desktop::Point p) { State()->OnLButtonDown(DmView::MkLButton, p.x, p.y); }
    // Resolves a local copy of the colour before reading its RGB value. The width can be compared
    // exactly, as 5.0 has an exact binary form.
    static bool LooksLikeSource(DisplayItem* item) {
        Color fill = item->GetFillColor();
        fill.Resolve();
        return fill.GetRgb() == 0x0000FF && item->GetLineWidth() == 5.0;
    }

    ShapeObj* source = nullptr;
    ShapeObj* a = nullptr;
    ShapeObj* b = nullptr;
    ShapeObj* c = nullptr;
    // The first three points are the centres of their shapes: for a, (120 + 180) / 2 = 150 and (20
    // + 70) / 2 = 45. The last lies beyond the right edge at 280 and the bottom edge at 200.
    const Desktop::Point onA{150, 45};
    const Desktop::Point onB{250, 45};
    const Desktop::Point onC{150, 170};
    const Desktop::Point empty{300, 220};
};

TEST_F(FormatPainter, WithNothingSelectedItDoesNothing) {
    EXPECT_EQ(DmView::FormatPainterState::Start(false), nullptr);
    EXPECT_TRUE(Ready());
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(FormatPainter, OneClickPaintsTheItemAndReturns) {
    Selection().Select(source, false);
    ASSERT_NE(DmView::FormatPainterState::Start(false), nullptr);
    ASSERT_TRUE(Painting());
    ModeButton button(40181), select(40076);
    State()->OnUpdateModeButton(button);
    State()->OnUpdateModeButton(select);
    EXPECT_EQ(button.checked, 1);
    EXPECT_EQ(select.checked, 0);
    EXPECT_NE(State()->GetCursor(), nullptr);

    // Serves two comparisons: after the undo, and after the later click on empty space.
    const std::string before = Description();
    Click(onA);
    EXPECT_TRUE(Ready());
    EXPECT_TRUE(LooksLikeSource(a));
    EXPECT_TRUE(Selection().IsSelected(a));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Apply Object Format"});
    EXPECT_TRUE(document.modified);
    history->Undo();
    EXPECT_EQ(Description(), before);

    // A click on empty space applies nothing and returns.
    Selection().Select(source, false);
    // The first click ended the painting, so the state has to be started again.
    ASSERT_NE(DmView::FormatPainterState::Start(false), nullptr);
    Click(empty);
    EXPECT_TRUE(Ready());
    EXPECT_EQ(Description(), before);
}

TEST_F(FormatPainter, KeepPaintingPaintsEveryClickUntilEscape) {
    Selection().Select(source, false);
    ASSERT_NE(DmView::FormatPainterState::Start(true), nullptr);
    for (Desktop::Point p : {onA, onB, onC}) {
        Click(p);
        EXPECT_TRUE(Painting());
    }
    // One undo step per click, not one for the whole painting session.
    EXPECT_EQ(UndoNames(), std::vector<std::string>(3, "Apply Object Format"));
    for (DisplayItem* item : {a, b, c})
        EXPECT_TRUE(LooksLikeSource(item));
    State()->OnEscape(0);
    EXPECT_TRUE(Ready());
}

TEST_F(FormatPainter, TheSourceOfAGroupIsAMemberAndPasteNeedsACopy) {
    // Never installed as the context's state; it only holds the copied format between the calls
    // below.
    DmView::FormatPainterState store;
    Selection().Select(a, false);
    store.ApplyFormat(); // nothing copied yet
    EXPECT_TRUE(UndoNames().empty());

    Selection().Clear();
    Selection().ToggleItem(source);
    Selection().ToggleItem(c);
    history->ExecuteAndRecord(std::make_unique<DmView::GroupCmd>(Selection()), 3025);
    DisplayItem* member = DmView::FormatPainterState::GetFormatSource(Selection());
    // Either member will do, but the group itself must not be the source.
    ASSERT_TRUE(member == source || member == c);
    ASSERT_TRUE(store.CopyFormat(source));
    Selection().Select(b, false);
    store.ApplyFormat();
    // Applying the same format again still records a step: one for the grouping and two for the
    // pastes make the 3 below.
    store.ApplyFormat();
    EXPECT_TRUE(LooksLikeSource(b));
    EXPECT_EQ(UndoNames().front(), "Apply Object Format");
    EXPECT_EQ(UndoNames().size(), 3u);
}

TEST_F(FormatPainter, ColourDefaultsRecordNothingWithoutASelection) {
    const std::string before = Description();
    State()->SetFillColor(Color(0x00FF00));
    State()->SetFontColor(Color(0x00FF00));
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_EQ(Description(), before);

    Selection().Select(a, false);
    const struct {
        // A member pointer lets one loop run all three setters. A default-constructed colour
        // stands for none and changes the name of the undo step.
        void (DmView::ControlState::*set)(const Color&);
        Color color;
        const char* name;
    } cases[] = {
        {&DmView::ControlState::SetFillColor, Color(0x00FF00), "Fill Color"},
        {&DmView::ControlState::SetFillColor, Color(), "No Fill"},
        {&DmView::ControlState::SetLineColor, Color(0x00FF00), "Line Color"},
        {&DmView::ControlState::SetLineColor, Color(), "No Line"},
        {&DmView::ControlState::SetFontColor, Color(0x00FF00), "Font Color"},
    };
    for (const auto& test : cases) {
        (State()->*test.set)(test.color);
        EXPECT_EQ(UndoNames().front(), test.name);
    }
    // The cases run in order on the same shape, and the last fill and line cases set no colour, so
    // both end as none.
    EXPECT_TRUE(a->GetFillColor().IsNone());
    EXPECT_TRUE(a->GetLineColor().IsNone());
}

} // namespace
