/*
 * Checks a property grid that edits ints and doubles through pointers to fields it does not own.
 * The first two tests cover the helper functions that format, parse and split text. The others
 * drive a grid with ChooseText, TypeText and SetFlag in place of a user: an accepted change goes
 * into the bound field first, then the change handler gets the item's id, and the fixture records
 * all the fields at that moment. A field changed directly shows only after Refresh and is not
 * reported.
 */
#include "Platform/ui/PropertyGrid.h"
#include "QtApp.h"

#include <QTreeWidget>

#include <vector>

using Ui::PropertyKind;

namespace {

TEST(PropertyGridItemsTest, ShownValueTexts) {
    int choice = 2;
    int flag = 0;
    // The value is a set of bits: 1 and 4 are on and 2 is off, so the text joins "Front" and
    // "Left" and leaves out "Back".
    int flags = 1 | 4;
    // The format decides how much of the number is seen: two decimals give 12.35 and none give 12.
    // The field itself keeps its full value.
    double number = 12.345;
    const std::vector<Ui::PropertyChoice> choices = {{"One", 1}, {"Two", 2}};
    const std::vector<Ui::PropertyChoice> bits = {{"Front", 1}, {"Back", 2}, {"Left", 4}};
    struct Case {
        Ui::PropertyItem item;
        std::string text;
    } cases[] = {
        {{1, "", "", PropertyKind::Choice, &choice, nullptr, choices, ""}, "Two"},
        {{1, "", "", PropertyKind::Bool, &flag, nullptr, {}, ""}, "False"},
        {{1, "", "", PropertyKind::Flags, &flags, nullptr, bits, ""}, "Front; Left"},
        {{1, "", "", PropertyKind::Number, nullptr, &number, {}, "%0.2f pt"}, "12.35 pt"},
        {{1, "", "", PropertyKind::Number, nullptr, &number, {}, "%0.0f%%"}, "12%"},
        {{1, "", "", PropertyKind::Number, nullptr, &number, {}, ""}, "12.345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ui::FormatPropertyValue(c.item), c.text) << c.text;
    choice = 7; // a value the choice does not offer
    // The item holds a pointer to choice, so it sees the 7 without being built again. A value with
    // no matching entry gives an empty text rather than the number.
    EXPECT_EQ(Ui::FormatPropertyValue(cases[0].item), "");
}

// Parsing takes the number at the start and ignores what follows, such as a unit. Infinity and NaN
// are refused although C's own number parsing accepts those words, and value is still 0 after a
// refusal.
TEST(PropertyGridItemsTest, TypedNumbersAndCaptions) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"12.5 pt", true, 12.5}, {"-3", true, -3.0},  {" 7", true, 7.0},  {"pt", false, 0.0},
                 {"", false, 0.0},        {"inf", false, 0.0}, {"nan", false, 0.0}};
    for (const Case& c : cases) {
        double value = 0.0;
        EXPECT_EQ(Ui::ParsePropertyNumber(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    std::string caption;
    std::string description;
    // Only the first line break separates caption from description; later ones stay in the
    // description.
    Ui::SplitCaption("Show\nShow gridlines.\nMore", caption, description);
    EXPECT_EQ(caption, "Show");
    EXPECT_EQ(description, "Show gridlines.\nMore");
    Ui::SplitCaption("Plain", caption, description);
    EXPECT_EQ(caption, "Plain");
    // The description still held text from the call before, so it has to be cleared when there is
    // no line break.
    EXPECT_EQ(description, "");
}

// A small grid over fields of its own, and the changes it reports with
// the field's value at the moment of the report.
class PropertyGridTest : public QtAppTest {
protected:
    // The base class goes first, because a widget cannot be created before the QApplication
    // exists.
    void SetUp() override {
        QtAppTest::SetUp();
        grid_ = std::make_unique<Ui::PropertyGrid>();
        Ui::PropertyGridContents contents = {
            {100,
             "Kind",
             "Change the kind.",
             {{1,
               "Type",
               "Type of thing.",
               PropertyKind::Choice,
               &type_,
               nullptr,
               {{"Round", 0}, {"Square", 3}},
               ""},
              {2, "Show", "Show it.", PropertyKind::Bool, &show_, nullptr, {}, ""}}},
            {200,
             "Sizes",
             "",
             {{3, "Width", "Width of it.", PropertyKind::Number, nullptr, &width_, {}, "%0.2f pt"},
              {4, "Sides", "", PropertyKind::Flags, &sides_, nullptr, {{"Left", 1}, {"Right", 2}}, ""}}}};
        grid_->SetContents(contents);
        grid_->SetChangeHandler([this](int id) {
            // The report copies the fields before the limit below is applied, so it shows what the
            // user's change had written.
            reports_.push_back({id, type_, show_, width_, sides_});
            // A handler may put values back and show them again.
            if (id == 3 && width_ > 1000.0) {
                width_ = 1000.0;
                // Refresh must not call the handler again. Typing 5000 therefore leads to a single
                // report, as a later test checks.
                grid_->Refresh();
            }
        });
    }
    void TearDown() override {
        // The grid is a widget, so it is destroyed before the base class drops the QApplication.
        grid_.reset();
        QtAppTest::TearDown();
    }

    struct Report {
        int id, type, show;
        double width;
        int sides;
    };
    // The grid's items point at these four fields. A choice is bound by its value and not its
    // position, so 0 is "Round" and 3 is "Square", while 2 in sides_ is the bit for "Right".
    int type_ = 0;
    int show_ = 1;
    double width_ = 10.0;
    int sides_ = 2;
    std::vector<Report> reports_;
    std::unique_ptr<Ui::PropertyGrid> grid_;
};

TEST_F(PropertyGridTest, ShowsBoundValuesInOrder) {
    EXPECT_EQ(grid_->CategoryCaptions(), (std::vector<std::string>{"Kind", "Sizes"}));
    EXPECT_EQ(grid_->ItemIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(grid_->ItemText(1), "Round");
    EXPECT_EQ(grid_->ItemText(2), "True");
    EXPECT_EQ(grid_->ItemText(3), "10.00 pt");
    EXPECT_EQ(grid_->ItemText(4), "Right");
    EXPECT_EQ(grid_->ItemText(99), "");
    for (int i = 0; i < grid_->Tree()->topLevelItemCount(); ++i)
        EXPECT_TRUE(grid_->Tree()->topLevelItem(i)->isExpanded());

    // Fields changed elsewhere show after a refresh, without a report.
    type_ = 3;
    width_ = 2.5;
    // 3 is both bits, 1 and 2, so both names are shown.
    sides_ = 3;
    grid_->Refresh();
    EXPECT_EQ(grid_->ItemText(1), "Square");
    EXPECT_EQ(grid_->ItemText(3), "2.50 pt");
    EXPECT_EQ(grid_->ItemText(4), "Left; Right");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(PropertyGridTest, UserChangesReachTheFieldBeforeTheReport) {
    ASSERT_TRUE(grid_->ChooseText(1, "Square"));
    ASSERT_TRUE(grid_->ChooseText(2, "False"));
    ASSERT_TRUE(grid_->TypeText(3, "12.5 pt"));
    // sides_ starts at 2: adding "Left" makes it 3, and removing "Right" leaves 1. Each step is a
    // report of its own.
    ASSERT_TRUE(grid_->SetFlag(4, "Left", true));
    ASSERT_TRUE(grid_->SetFlag(4, "Right", false));
    ASSERT_EQ(reports_.size(), 5u);
    EXPECT_EQ(reports_[0].id, 1);
    EXPECT_EQ(reports_[0].type, 3);
    EXPECT_EQ(reports_[1].show, 0);
    EXPECT_EQ(reports_[2].width, 12.5);
    EXPECT_EQ(reports_[3].sides, 3);
    EXPECT_EQ(reports_[4].sides, 1);
    EXPECT_EQ(grid_->ItemText(3), "12.50 pt");
    EXPECT_EQ(grid_->ItemText(4), "Left");
    // The help text follows the current item, which is now the one edited last. The line break
    // stays even when an item has no description.
    EXPECT_EQ(grid_->HelpText(), "Sides\n");
    grid_->Tree()->setCurrentItem(grid_->Tree()->topLevelItem(0)->child(0));
    EXPECT_EQ(grid_->HelpText(), "Type\nType of thing.");
}

TEST_F(PropertyGridTest, TextWithoutANumberPutsTheOldValueBack) {
    for (const char* text : {"wide", "", "inf"}) {
        // TypeText returns true even though the text is refused: the item could be edited, and the
        // old value was put back. It returns false for an unknown id or a read-only item.
        ASSERT_TRUE(grid_->TypeText(3, text));
        EXPECT_EQ(width_, 10.0) << text;
        EXPECT_EQ(grid_->ItemText(3), "10.00 pt") << text;
    }
    // The shown text left as it is (focus leaving the editor) changes nothing.
    ASSERT_TRUE(grid_->TypeText(3, "10.00 pt"));
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(grid_->ChooseText(1, "Oval"));
    EXPECT_FALSE(grid_->SetFlag(4, "Top", true));
    EXPECT_FALSE(grid_->TypeText(99, "1"));
}

TEST_F(PropertyGridTest, HandlerMayTakeAValueBack) {
    // 5000 is written to the field and reported, then the handler lowers the field to 1000 and
    // refreshes, so the grid ends up showing the lowered value.
    ASSERT_TRUE(grid_->TypeText(3, "5000"));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].width, 5000.0);
    EXPECT_EQ(width_, 1000.0);
    EXPECT_EQ(grid_->ItemText(3), "1000.00 pt");
}

TEST_F(PropertyGridTest, ReadOnlyItemsRefuseChanges) {
    // Each kind of editor is locked in turn, since each has its own call for making a change.
    for (int id : {1, 3, 4})
        grid_->SetItemReadOnly(id, true);
    EXPECT_TRUE(grid_->IsItemReadOnly(3));
    EXPECT_FALSE(grid_->ChooseText(1, "Square"));
    EXPECT_FALSE(grid_->TypeText(3, "4"));
    EXPECT_FALSE(grid_->SetFlag(4, "Left", true));
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(type_, 0);
    grid_->SetItemReadOnly(3, false);
    // Lifting the lock from one item is enough for that item to take changes again.
    EXPECT_TRUE(grid_->TypeText(3, "4"));
    EXPECT_EQ(width_, 4.0);
    // Unknown ids are ignored.
    grid_->SetItemReadOnly(99, true);
    EXPECT_FALSE(grid_->IsItemReadOnly(99));
}

} // namespace
