// The format, colour range, lighting and camera commands over a real scene,
// run through the real history and checked against the description text.
#include "Server/editor/commands/DistributeColorsCmd.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/commands/GroupingCommands.h"
#include "Server/editor/commands/MoveCameraCmd.h"
#include "Server/editor/commands/SetLightingCmd.h"
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/model/Group.h"
#include "Server/model/List.h"
#include "Server/model/base/Camera.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using DmData::Color;
using DmData::DisplayItem;
using DmData::ShapeObj;

namespace {

// A COLORREF keeps red in the lowest byte and blue in the third, so these read the other way round
// from the usual RRGGBB order.
constexpr DmData::COLORREF kRed = 0x0000FF;
constexpr DmData::COLORREF kBlue = 0xFF0000;

// The colour is taken by value, so resolving it changes only this copy and never the item's own
// colour.
DmData::COLORREF Rgb(Color color) {
    color.Resolve();
    return color.GetRgb();
}

// Three shapes filled red, green and blue, on which commands are run through the history. Most
// checks compare the description text of the whole scene, so a command that disturbs something
// else on undo is noticed too.
class FormatCommands : public DmTest::EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The boxes lie from left to right and are 60 by 50, 60 by 60 and 60 by 80, so they differ
        // both in place and in size for the ranges that go by one or the other.
        a = AddShape(40, 40, 100, 90);
        b = AddShape(140, 60, 200, 120);
        c = AddShape(230, 100, 290, 180, 45);
        a->SetFillColor(Color(kRed));
        b->SetFillColor(Color(0x00FF00));
        c->SetFillColor(Color(kBlue));
    }

    // Both areas are locals that live only until the return, while the connector stays in the
    // scene. It is added as an item first and then as a top-level one; the tests keep a plain
    // pointer and never delete it.
    DmData::Connector* AddConnector() {
        const DmData::Area from(*renderer, {20, 220});
        const DmData::Area to(*renderer, {300, 220});
        auto* connector = new DmData::Connector(scene, 34102, {&from, &to});
        scene->AddItem(connector);
        scene->AddTopLevel(connector);
        return connector;
    }

    // Runs the command through the history and checks that undo and redo,
    // twice over, come back to the description before and after it.
    void RoundTrip(std::unique_ptr<DmView::Command> command, unsigned nameId, const std::string& name,
                   bool live = false) {
        // With an empty history, the list of names checked below must hold exactly this one
        // command.
        history->Clear();
        // For a live change the scene has already been altered, so its earlier text cannot be read
        // here. The caller has to store it in beforeLiveChange before making the change; the
        // command is then recorded without being run.
        const std::string before = live ? beforeLiveChange : Description();
        if (live)
            history->RecordAndCaptureBefore(std::move(command), nameId);
        else
            history->ExecuteAndRecord(std::move(command), nameId);
        const std::string after = Description();
        // A command that did nothing would pass all the undo checks below, so it has to be ruled
        // out first.
        EXPECT_NE(after, before);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{name});
        // The second round shows that a redo leaves the command able to undo once more, with
        // nothing lost or added on the way.
        for (int round = 0; round < 2; ++round) {
            history->Undo();
            EXPECT_EQ(Description(), before);
            history->Redo();
            EXPECT_EQ(Description(), after);
        }
        // The scene is left as it was before the command, so the next case in a table does not
        // build on this one's result.
        history->Undo();
        EXPECT_EQ(Description(), before);
    }

    ShapeObj* a = nullptr;
    ShapeObj* b = nullptr;
    ShapeObj* c = nullptr;
    std::string beforeLiveChange;
};

// The command is made by a function and not stored ready-made, because it takes the selection when
// it is constructed and that has to be set for its own case. The id picks the name in the history,
// and undoName is the text expected for it.
struct CommandCase {
    const char* name;
    unsigned nameId;
    std::string undoName;
    std::function<std::unique_ptr<DmView::Command>(FormatCommands&)> make;
};

TEST_F(FormatCommands, EachCommandUndoesAndRedoesToTheSameDescription) {
    using namespace DmView;
    const std::vector<CommandCase> cases = {
        {"finish", 3010, "Shininess",
         [](FormatCommands& t) {
             t.SelectOnly({t.a, t.c});
             return std::make_unique<ApplyDisplayPropertiesCmd>(t.Selection(),
                                                                ApplyDisplayPropertiesCmd::Finish(90), false);
         }},
        {"all display properties", 3012, "Format Object",
         [](FormatCommands& t) {
             t.SelectOnly({t.b});
             DmData::DisplayProperties look(DmData::DisplayProperties::ShineMask);
             look.SetLineColor(Color(0x123456));
             look.SetFillColor(Color(0x654321));
             look.SetLineWidth(4.0);
             return std::make_unique<ApplyDisplayPropertiesCmd>(t.Selection(), look, true);
         }},
        {"apply formatting", 3013, "Apply Object Format",
         [](FormatCommands& t) {
             t.SelectOnly({t.b, t.c});
             // In these formats dwMask tells which fields count. Only bold and the alignment are
             // marked, so the other fields, left at their defaults, are not meant to be applied.
             RichText::CharFormat bold;
             bold.dwMask = RichText::CFM_BOLD;
             bold.dwEffects = RichText::CFE_BOLD;
             RichText::ParaFormat right;
             right.dwMask = RichText::PFM_ALIGNMENT;
             right.wAlignment = RichText::PFA_RIGHT;
             return std::make_unique<ApplyFormattingCmd>(t.Selection(), *t.a->GetDisplayProperties(), bold,
                                                         right);
         }},
        {"fill colour", 3000, "Fill Color",
         [](FormatCommands& t) {
             t.SelectOnly({t.a, t.b});
             return std::make_unique<FillColorCmd>(t.Selection(), Color(0x808080));
         }},
        {"no fill", 3003, "No Fill",
         [](FormatCommands& t) {
             t.SelectOnly({t.c});
             // A default colour stands for no colour: the case uses the same command class as the
             // fill colour, under another name id.
             return std::make_unique<FillColorCmd>(t.Selection(), Color());
         }},
        {"line colour", 3001, "Line Color",
         [](FormatCommands& t) {
             t.SelectOnly({t.a});
             return std::make_unique<LineColorCmd>(t.Selection(), Color(0x00A0A0));
         }},
        {"font colour", 3002, "Font Color",
         [](FormatCommands& t) {
             t.SelectOnly({t.a, t.c});
             return std::make_unique<FontColorCmd>(t.Selection(), Color(0x0000A0));
         }},
        {"line width", 3007, "Line Width",
         [](FormatCommands& t) {
             t.SelectOnly({t.b});
             return std::make_unique<LineWidthCmd>(t.Selection(), 6.0);
         }},
        {"transparency", 3012, "Format Object",
         [](FormatCommands& t) {
             t.SelectOnly({t.a});
             return std::make_unique<TransparencyCmd>(t.Selection(), 0.25);
         }},
        {"text contrast", 3002, "Font Color",
         [](FormatCommands& t) {
             t.SelectOnly({t.a});
             // Passing the opposite of the present value makes sure that something changes,
             // whatever the default is. The picture wrap and text texture cases do the same.
             return std::make_unique<SetEnsureTextContrastCmd>(t.Selection(), !t.a->GetEnsureTextContrast());
         }},
        {"picture wrap", 3009, "Fill Effects",
         [](FormatCommands& t) {
             t.SelectOnly({t.a});
             return std::make_unique<SetPictureWrapCmd>(t.Selection(), !t.a->GetPictureWrap());
         }},
        {"change shape", 3045, "Change Shape",
         [](FormatCommands& t) {
             t.SelectOnly({t.a, t.c});
             return std::make_unique<ChangeShapeCmd>(t.Selection(), 9);
         }},
        {"text as texture", 3011, "International / Western European Text",
         [](FormatCommands& t) {
             t.SelectOnly({t.b});
             return std::make_unique<UseTextUnicodeCmd>(t.Selection(), !t.b->GetUseTextTexture());
         }},
        {"nudge text", 3063, "Nudge Text",
         [](FormatCommands& t) {
             t.SelectOnly({t.b});
             return std::make_unique<SetTextOffsetCmd>(t.Selection(), true, 20, -2);
         }},
        {"background", 3050, "Set Background",
         [](FormatCommands&) { return std::make_unique<BackgroundFillColorCmd>(true, 0x202020, false); }},
        {"fill range", 3036, "Distribute Fill Colors",
         [](FormatCommands& t) {
             t.SelectOnly({t.a, t.b, t.c});
             return std::make_unique<DistributeFillColorsByPosCmd>(t.Selection(), true);
         }},
        {"line range", 3037, "Distribute Line Colors",
         [](FormatCommands& t) {
             // SetUp colours only the fills, so the line colours are set here. The middle shape
             // starts with the same red as the first, which gives a blend towards blue something
             // to change.
             t.a->SetLineColor(Color(kRed));
             t.b->SetLineColor(Color(kRed));
             t.c->SetLineColor(Color(kBlue));
             t.SelectOnly({t.a, t.b, t.c});
             return std::make_unique<DistributeLineColorsBySizeCmd>(t.Selection());
         }},
        {"font range", 3038, "Distribute Font Colors",
         [](FormatCommands& t) {
             // These colours are set before RoundTrip takes its first description, so undo has to
             // return to them and not to the shapes' original font colours.
             t.a->SetFontColor(Color(kRed));
             t.b->SetFontColor(Color(kRed));
             t.c->SetFontColor(Color(kBlue));
             t.SelectOnly({t.a, t.b, t.c});
             return std::make_unique<DistributeFontColorsByPosCmd>(t.Selection(), false);
         }},
    };
    for (const CommandCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Made before RoundTrip is called, so the selection and any colours the case sets up
        // already belong to the state that undo must restore.
        std::unique_ptr<DmView::Command> command = test.make(*this);
        RoundTrip(std::move(command), test.nameId, test.undoName);
    }
}

TEST_F(FormatCommands, LiveChangesOfLightsAndCameraUndoToTheirEarlierState) {
    // The comparison is exact, with no tolerance for the doubles, so undo has to put back the
    // stored values. Taking the 0.25 off again could leave a rounding difference.
    struct Lights {
        double ambient, strength, x, y, z;
        bool operator==(const Lights&) const = default;
    };
    // Reads just the values that the changes below touch: the ambient strength, the strength of
    // light 3 and the direction of light 2.
    auto lights = [this] {
        Lights now{scene->GetAmbientLightStrength(), scene->GetLightStrength(3), 0, 0, 0};
        scene->GetLightDirection(2, now.x, now.y, now.z);
        return now;
    };
    // Two lighting changes in a row undo one at a time.
    const std::vector<std::pair<unsigned, std::function<void()>>> changes = {
        {3060, [this] { scene->SetAmbientLightStrength(scene->GetAmbientLightStrength() + 0.25); }},
        {3062,
         [this] {
             scene->SetLightDirection(2, 0.5, -1.0, 0.25);
             scene->SetLightStrength(3, 0.125);
         }},
    };
    // Entry 0 is the state before any change and entry n the one after the nth, so each undo or
    // redo below can be matched with one entry.
    std::vector<Lights> seen = {lights()};
    for (const auto& [nameId, change] : changes) {
        auto command = std::make_unique<DmView::SetLightingCmd>();
        // The two captures have to enclose the change: with both on the same side of it the
        // command would hold equal states, and undo and redo would do nothing. Record then only
        // stores the command, since the change has already been made.
        command->CaptureBefore();
        change();
        command->CaptureAfter();
        history->Record(std::move(command), nameId);
        seen.push_back(lights());
        ASSERT_NE(seen.back(), seen[seen.size() - 2]);
    }
    history->Undo();
    EXPECT_EQ(lights(), seen[1]);
    // Only the first change is still there to undo, so the strength and direction change went as
    // one step and did not take the ambient change with it.
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Ambient Light Strength"});
    history->Undo();
    EXPECT_EQ(lights(), seen[0]);
    // Two redos bring back both changes in the order they were made, ending at the last entry.
    history->Redo();
    history->Redo();
    EXPECT_EQ(lights(), seen[2]);

    // A camera drag made live, then recorded: undo gives the camera back
    // exactly and leaves nothing selected.
    SelectOnly({a});
    // This has to be read before the camera moves, because RoundTrip is called with the camera
    // already in its new place.
    beforeLiveChange = Description();
    // A copy, not a reference: TranslateView below works on the scene's own camera, and this one
    // must keep the old position for the command and for the final comparison.
    const DmData::Camera camera = scene->GetCamera();
    auto move = std::make_unique<DmView::MoveCameraCmd>(camera);
    scene->GetCamera().TranslateView(3.0, -1.5, 2.0);
    RoundTrip(std::move(move), 3058, "Move Camera", true);
    // RoundTrip ends with an undo, so the scene's camera should now be the old one. All 16 matrix
    // elements and the roll are compared without a tolerance.
    std::array<double, 16> was{}, now{};
    camera.GetModelViewElements(was);
    scene->GetCamera().GetModelViewElements(now);
    EXPECT_EQ(now, was);
    EXPECT_EQ(scene->GetCamera().GetRoll(), camera.GetRoll());
    EXPECT_TRUE(Selection().IsEmpty());
}

TEST_F(FormatCommands, UndoGivesEachMemberOfAGroupItsOwnLook) {
    SelectOnly({a, b});
    history->ExecuteAndRecord(std::make_unique<DmView::GroupCmd>(Selection()), 3025);
    // Taken after the grouping, so undoing the fill has to return to the grouped shapes and not to
    // the loose ones.
    const std::string before = Description();
    // The selection is read again here, after the grouping has run. The one fill command has to
    // reach both members of the group.
    history->ExecuteAndRecord(std::make_unique<DmView::FillColorCmd>(Selection(), Color(0x777777)), 3000);
    EXPECT_EQ(Rgb(a->GetFillColor()), 0x777777u);
    EXPECT_EQ(Rgb(b->GetFillColor()), 0x777777u);
    history->Undo();
    // The members had different colours, so one remembered colour for the whole group could not
    // bring back both red and green.
    EXPECT_EQ(Rgb(a->GetFillColor()), kRed);
    EXPECT_EQ(Rgb(b->GetFillColor()), 0x00FF00u);
    EXPECT_EQ(Description(), before);
}

TEST_F(FormatCommands, CommandsLeaveWhatTheyDoNotSet) {
    // Only the end arrowhead changes when the begin style is 0.
    DmData::Connector* line = AddConnector();
    // The begin style has to be something other than 0 beforehand; otherwise a command that wrote
    // the 0 would look the same as one that skipped it.
    line->SetBeginArrowheadStyle(2);
    SelectOnly({line});
    history->ExecuteAndRecord(std::make_unique<DmView::LineStyleCmd>(Selection(), 0, 3), 3008);
    EXPECT_EQ(line->GetBeginArrowheadStyle(), 2);
    EXPECT_EQ(line->GetEndArrowheadStyle(), 3);

    // A transparency of a quarter is kept as three quarters opacity.
    SelectOnly({a});
    history->ExecuteAndRecord(std::make_unique<DmView::TransparencyCmd>(Selection(), 0.25), 3012);
    EXPECT_DOUBLE_EQ(a->GetTransparency(), 0.75);

    // A connector has no picture fill and no shape kind to change: it keeps
    // no memento and undo leaves it alone.
    SelectOnly({line, b});
    const std::string before = Description();
    auto picture = std::make_unique<DmView::SetPictureFillCmd>(Selection());
    // The name has to be set before the command is moved into the history, which runs it at once.
    picture->SetPictureName("pattern");
    history->ExecuteAndRecord(std::move(picture), 3009);
    EXPECT_EQ(line->GetPictureId(), "");
    EXPECT_EQ(b->GetPictureId(), "pattern");
    history->Undo();
    EXPECT_EQ(Description(), before);

    auto change = std::make_unique<DmView::ChangeShapeCmd>(Selection(), 9);
    // Keeps a plain pointer to the command, because the unique_ptr is empty after the move. It may
    // be used only as long as the history holds the command.
    DmView::ChangeShapeCmd* changing = change.get();
    history->ExecuteAndRecord(std::move(change), 3045);
    EXPECT_EQ(b->GetShapeType(), 9);
    // The connector does have an entry, with a null memento: at() would throw if the key were
    // missing. Code that walks these mementos has to expect null.
    EXPECT_EQ(changing->GetBeforeMementos().at(line), nullptr);
    EXPECT_NE(changing->GetBeforeMementos().at(b), nullptr);
    EXPECT_TRUE(Selection().IsSelected(b));
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(FormatCommands, UndoOfTheAutomaticBackgroundBringsBackTheExplicitOne) {
    // Set directly on the scene and not through the history, so the command below is the only step
    // and has to remember this state by itself.
    scene->SetBackgroundColor(true, 0x336699);
    scene->SetTransparentBackground(false);
    history->ExecuteAndRecord(std::make_unique<DmView::BackgroundFillColorCmd>(false, 0xFFFFFF, true), 3050);
    DmData::COLORREF color = 0;
    // The return value tells whether an explicit colour is set. It is false after the command has
    // run with false as its first argument, and true again after the undo.
    EXPECT_FALSE(scene->GetBackgroundColor(color));
    EXPECT_TRUE(scene->GetTransparentBackground());
    history->Undo();
    EXPECT_TRUE(scene->GetBackgroundColor(color));
    EXPECT_EQ(color, 0x336699u);
    // One undo restores three things together: that the colour is explicit, its value and the
    // transparency flag.
    EXPECT_FALSE(scene->GetTransparentBackground());
}

TEST_F(FormatCommands, TextMoveCommandsAreRelativeButTheLast) {
    struct Case {
        int id;
        bool relative;
        double x, y;
    };
    const Case cases[] = {
        {40272, true, -20, 0}, {40275, true, 0, 20}, {40279, true, 0, 2}, {40280, false, 0, 0}};
    for (const Case& test : cases) {
        // All three outputs start with wrong values, the opposite flag and 99, so the checks pass
        // only if ForCommand writes each of them.
        bool relative = !test.relative;
        double x = 99, y = 99;
        ASSERT_TRUE(DmView::SetTextOffsetCmd::ForCommand(test.id, relative, x, y)) << test.id;
        EXPECT_EQ(relative, test.relative);
        EXPECT_EQ(x, test.x);
        EXPECT_EQ(y, test.y);
    }
    bool relative;
    double x, y;
    // For an id outside the set the answer is false. The outputs are not looked at, so they need
    // no starting values.
    EXPECT_FALSE(DmView::SetTextOffsetCmd::ForCommand(40281, relative, x, y));
}

// Three shapes side by side, red to blue.
TEST_F(FormatCommands, ColourRangesBlendBetweenTheEndItems) {
    // An empty list of expected colours marks the case in which all the shapes share one place.
    // With bNone set, the middle shape must stay without a fill and the second colour is not used.
    struct Case {
        const char* name;
        std::function<void(FormatCommands&)> arrange;
        std::vector<DmData::COLORREF> expected; // fills of a, b, c after the range
        bool bNone = false;
    };
    const std::vector<Case> cases = {
        {"middle item halfway",
         [](FormatCommands& t) { t.b->MoveTo((t.a->GetCenter() + t.c->GetCenter()) * 0.5); },
         {kRed, 0x800080, kBlue}},
        {"item without fill", [](FormatCommands& t) { t.b->SetFillColor(Color()); }, {kRed, 0, kBlue}, true},
        {"all at one place",
         [](FormatCommands& t) {
             // With all three centres at one point there is no distance to blend over, which a
             // plain linear blend would have to divide by.
             t.b->MoveTo(t.a->GetCenter());
             t.c->MoveTo(t.a->GetCenter());
         },
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The colours are set anew because the case before has overwritten them. The places are
        // not: the middle shape stays halfway in the second case, where only its fill is removed.
        // The arranging comes afterwards so that it can override these colours.
        a->SetFillColor(Color(kRed));
        b->SetFillColor(Color(0x00FF00));
        c->SetFillColor(Color(kBlue));
        test.arrange(*this);
        SelectOnly({a, b, c});
        auto command = std::make_unique<DmView::DistributeFillColorsByPosCmd>(Selection(), true);
        // Kept for the case of equal places, where the test does not presume which shape comes
        // first and asks the command for its first entry.
        DmView::DistributeFillColorsByPosCmd* range = command.get();
        history->ExecuteAndRecord(std::move(command), 3036);
        if (test.expected.empty()) {
            // Equal keys: every item takes the first entry's colour.
            const DmData::COLORREF first = Rgb(range->GetEntries().front().first->GetFillColor());
            for (ShapeObj* shape : {a, b, c})
                EXPECT_EQ(Rgb(shape->GetFillColor()), first);
            continue;
        }
        EXPECT_EQ(Rgb(a->GetFillColor()), test.expected[0]);
        EXPECT_EQ(b->GetFillColor().IsNone(), test.bNone);
        if (!test.bNone) {
            // Channels blend linearly; the half lands within the rounding of
            // the projected centres to whole pixels.
            const DmData::COLORREF middle = Rgb(b->GetFillColor());
            // Halfway between 255 and 0 is 127.5, close to 0x80, for red as well as for blue. Both
            // ends have no green, so the middle shape's own green has to be gone completely.
            EXPECT_NEAR(middle & 0xFF, 0x80, 3);
            EXPECT_EQ((middle >> 8) & 0xFF, 0u);
            EXPECT_NEAR((middle >> 16) & 0xFF, 0x80, 3);
        }
        EXPECT_EQ(Rgb(c->GetFillColor()), test.expected[2]);
    }

    // One selected item: nothing changes.
    SelectOnly({b});
    // A single item has no second end to blend towards, so its colour has to stay.
    const std::string before = Description();
    history->ExecuteAndRecord(std::make_unique<DmView::DistributeFillColorsBySizeCmd>(Selection()), 3036);
    EXPECT_EQ(Description(), before);
}

TEST_F(FormatCommands, ColourRangeIdsMakeTheirCommandsAndNames) {
    SelectOnly({a, b});
    // Nine ids in three groups: the three ids of a group make different commands but share the
    // undo name and the kind of colour.
    const std::pair<int, unsigned> ids[] = {{40187, 3036}, {40188, 3036}, {40193, 3036},
                                            {40189, 3037}, {40190, 3037}, {40194, 3037},
                                            {40191, 3038}, {40192, 3038}, {40195, 3038}};
    for (auto [id, name] : ids) {
        // Starts from 0 in every round, so a name left over from the id before cannot make the
        // check pass.
        unsigned undoName = 0;
        std::unique_ptr<DmView::Command> command = DmView::MakeColorRangeCommand(id, Selection(), undoName);
        auto* range = dynamic_cast<DmView::DistributeColorsCmd*>(command.get());
        ASSERT_NE(range, nullptr) << id;
        EXPECT_EQ(undoName, name);
        EXPECT_EQ(range->GetKind(), name == 3036   ? DmData::ColorKind::Fill
                                    : name == 3037 ? DmData::ColorKind::Line
                                                   : DmData::ColorKind::Font);
    }
    unsigned undoName = 0;
    // The first id after the known ones gives no command, so a caller has to be ready for null.
    EXPECT_EQ(DmView::MakeColorRangeCommand(40196, Selection(), undoName), nullptr);
}

} // namespace

namespace {

// Five one-shape list items, red to blue, with automatic colours.
class ListColours : public DmTest::EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Builds five rectangles, 44 high and 60 apart downwards, from 0 to -240. They have the
        // ids 1 to 5 and name the list 9 as their parent, although the list itself comes last in
        // the text.
        std::string text = "<Dioramix majorVersion='1' minorVersion='500'><Scene>";
        for (int i = 0; i < 5; ++i)
            text += "<Shape id='" + std::to_string(i + 1) + "' seq='" + std::to_string(i) +
                    "' parentGroup='9' lastGroup='9' type='Rectangle'><Position position='0," +
                    std::to_string(-60 * i) +
                    ",0' size='88,44,10'/><Text>{\\rtf1\\ansi ._Item\\par}</Text></Shape>";
        text += "<List id='9' primaryItem='1' isCurrentlyGrouped='1' isVertical='1'/></Scene></Dioramix>";
        ASSERT_TRUE(scene->LoadDocumentXml(text, 0, 0));
        list = scene->GetList();
        ASSERT_NE(list, nullptr);
        // The items between the ends are all plain green, which lies on no blend from red to blue,
        // so it shows at once whether a reblend has taken place.
        for (DisplayItem* item : list->GetChildren())
            item->SetFillColor(Color(0x00FF00));
        Item(0)->SetFillColor(Color(kRed));
        Item(4)->SetFillColor(Color(kBlue));
    }

    // Looks the item up by its present place: once an item has been inserted, the last one is
    // Item(5) and no longer Item(4).
    DisplayItem* Item(int k) { return list->GetChildren()[static_cast<std::size_t>(k)]; }
    // From red to blue this channel rises from 0 to 255, so it alone tells how far along the blend
    // an item is.
    int Blue(int k) { return static_cast<int>((Rgb(Item(k)->GetFillColor()) >> 16) & 0xFF); }

    // The list member alone, as a second click selects it.
    void SelectMember(DisplayItem* item) {
        // Clearing comes first so that the first Select counts as the first click, whatever was
        // selected before. The assertion leaves only this helper, not the test that calls it.
        Selection().Clear();
        Selection().Select(item, false);
        Selection().Select(item, false);
        ASSERT_TRUE(Selection().IsSelected(item));
    }

    DmData::List* list = nullptr;
};

TEST_F(ListColours, AnInsertedItemReblendsTheWholeList) {
    history->BeginMacro();
    list->InsertItemAfter(Item(1), nullptr); // not a command here: only the colours are recorded
    // Taken after the insertion, so the undo below must keep the six items and give back only
    // their earlier colours.
    const std::string before = Description();
    list->ApplyAutomaticColors();
    history->EndMacro(3066);
    ASSERT_EQ(list->GetChildCount(), 6);
    EXPECT_EQ(Rgb(Item(0)->GetFillColor()), kRed);
    EXPECT_EQ(Rgb(Item(5)->GetFillColor()), kBlue);
    for (int k = 1; k < 6; ++k) {
        EXPECT_GT(Blue(k), Blue(k - 1)) << k;
        // Six items make five equal steps: 51, 102, 153, 204 and 255. The tolerance of 1 is for
        // rounding to a whole channel value.
        EXPECT_NEAR(Blue(k), 255.0 * k / 5, 1) << k;
    }
    // Whatever was recorded between BeginMacro and EndMacro counts as one step, so one undo takes
    // back the colours of all the items.
    EXPECT_EQ(history->GetCount(), 1);
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(ListColours, AColourOnAnEndItemReblendsAndOneInTheMiddleDoesNot) {
    DmView::ControlState* state = context->GetState();
    SelectMember(Item(2));
    state->SetFillColor(Color(0x00FFFF));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Fill Color"});
    // The neighbour is still green and only one step was recorded, so a colour in the middle did
    // not set off a blend.
    EXPECT_EQ(Rgb(Item(1)->GetFillColor()), 0x00FF00u);

    SelectMember(Item(4));
    state->SetFillColor(Color(0xFFFF00));
    // Newest first: colouring the end item adds its own Fill Color step and then a second one for
    // the blend. The oldest name is from the middle item above.
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Distribute Fill Colors", "Fill Color", "Fill Color"}));
    EXPECT_EQ(Rgb(Item(4)->GetFillColor()), 0xFFFF00u);
    // Blue runs from 0 in the red first item to 255 in the new last one, so the three between get
    // about 64, 128 and 191. The colour given to the middle item before is overwritten.
    for (int k = 1; k < 4; ++k)
        EXPECT_NEAR(Blue(k), 255.0 * k / 4, 1) << k;

    // A colour of none changes only the item.
    const std::string before = Description();
    state->SetFillColor(Color());
    EXPECT_EQ(UndoNames().front(), "No Fill");
    // The last item is still selected and is an end of the list, yet only one step is added to the
    // three: without a colour at that end there is no blend, and a single undo restores
    // everything.
    EXPECT_EQ(UndoNames().size(), 4u);
    history->Undo();
    EXPECT_EQ(Description(), before);
}

} // namespace
