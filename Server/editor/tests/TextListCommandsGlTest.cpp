// The text and list commands over a real scene and history: each undoes and
// redoes back to the same description text.
#include "Server/editor/commands/ListCommands.h"
#include "Server/editor/commands/TextCommands.h"
#include "Server/editor/dialogs/FormatListDlg.h"
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/editor/tests/support/ListScene.h"
#include "Server/model/List.h"
#include "Server/shapes/TextBox.h"

#include <gtest/gtest.h>

#include <functional>

using DmData::DisplayItem;
using DmData::List;

namespace {

// Loads one scene with a three-item list and a separate text shape. Commands run through the
// fixture's real history, and results are read back from the items' RTF or from the scene's
// description.
class TextListCommands : public DmTest::EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        // A return in the base SetUp leaves only that function, so a skip or failure there must be
        // checked again before the scene pointer is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(scene->LoadDocumentXml(DmTest::ListSceneDescription(), 0, 0));
        list = dynamic_cast<List*>(scene->FindItem(9));
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(3, list->GetChildCount());
        shape = scene->FindItem(20);
        ASSERT_NE(nullptr, shape);
    }

    // Looks the member up by its current place, so the same index can name another item after an
    // insert or delete. Keep the pointer to follow one item. A bad index throws.
    DisplayItem* Member(int k) const { return list->GetChildren().at(static_cast<std::size_t>(k)); }

    // Loads the item's stored RTF into a text box and reads the plain text from it, so the tests
    // compare what the item holds and not what is drawn.
    static std::string Text(DisplayItem* item) {
        return DmData::TextBox::GetHiddenInstanceWithRtf(item->GetRtf())->GetText();
    }
    static RichText::CharFormat FormatAt(DisplayItem* item, int pos) {
        return DmData::TextBox::GetHiddenInstanceWithRtf(item->GetRtf())->GetDocument().CharFormatAt(pos);
    }
    static RichText::ParaFormat ParaOf(DisplayItem* item) {
        return DmData::TextBox::GetHiddenInstanceWithRtf(item->GetRtf())->GetDocument().ParaFormatOf(0);
    }

    List* list = nullptr;
    DisplayItem* shape = nullptr;
};

// The mask names the attributes the format sets and the effects give their values. With only bold
// in the mask, font and size are left out of the change.
RichText::CharFormat Bold() {
    RichText::CharFormat format;
    format.dwMask = RichText::CFM_BOLD;
    format.dwEffects = RichText::CFE_BOLD;
    return format;
}

struct CommandCase {
    const char* name;
    unsigned undoId;
    // True for typing: the command is recorded first and then executed by the test, instead of
    // both being done by ExecuteAndRecord.
    bool recordAfterLiveChange;
    // Builds the command only when its case runs, since it may select items and looks up members
    // in the scene as it then stands.
    std::function<std::unique_ptr<DmView::Command>(TextListCommands&)> make;
};

TEST_F(TextListCommands, EachCommandUndoesAndRedoesToTheSameDescription) {
    const std::vector<CommandCase> cases = {
        {"bold on the selection", 3051, false,
         [](TextListCommands& t) {
             t.SelectOnly({t.shape, t.list});
             auto cmd = std::make_unique<DmView::CharFormatCmd>(t.Selection());
             cmd->SetFormat(Bold());
             return cmd;
         }},
        {"font size of a range", 3005, false,
         [](TextListCommands& t) {
             auto cmd = std::make_unique<DmView::CharFormatCmd>(t.shape);
             RichText::CharFormat size;
             size.dwMask = RichText::CFM_SIZE;
             size.yHeight = 600;
             cmd->SetFormatForRange(size, 2, 5);
             return cmd;
         }},
        {"line spacing", 3067, false,
         [](TextListCommands& t) {
             t.SelectOnly({t.shape});
             auto cmd = std::make_unique<DmView::ParaFormatCmd>(t.Selection());
             RichText::ParaFormat spacing;
             spacing.dwMask = RichText::PFM_LINESPACING | RichText::PFM_SPACEBEFORE;
             spacing.bLineSpacingRule = 5;
             spacing.dyLineSpacing = 30;
             spacing.dySpaceBefore = 120;
             cmd->SetFormat(spacing);
             return cmd;
         }},
        {"alignment", 3056, false,
         [](TextListCommands& t) {
             t.SelectOnly({t.list});
             return std::make_unique<DmView::HorizontalAlignmentCmd>(t.Selection(), 2);
         }},
        {"text anchor", 3071, false,
         [](TextListCommands& t) {
             t.SelectOnly({t.shape});
             return std::make_unique<DmView::VerticalAlignmentCmd>(t.Selection(), 2);
         }},
        {"typing", 3032, true,
         [](TextListCommands& t) {
             auto cmd = std::make_unique<DmView::TextChangeCmd>(t.shape);
             // The numbers are the selection before (6 to 11, the word "world" in "Hello world")
             // and after (11 to 11, the caret behind "there").
             cmd->SetText("{\\rtf1\\ansi Hello there\\par}", 6, 11, 11, 11);
             return cmd;
         }},
        {"insert list item", 3068, false,
         [](TextListCommands& t) {
             return std::make_unique<DmView::InsertListItemCmd>(t.list, t.Member(0));
         }},
        {"delete list item", 3028, false,
         [](TextListCommands& t) {
             return std::make_unique<DmView::DeleteListItemCmd>(t.list, t.Member(1));
         }},
        {"delete the first list item", 3028, false,
         [](TextListCommands& t) {
             return std::make_unique<DmView::DeleteListItemCmd>(t.list, t.Member(0));
         }},
        {"format list", 3066, false,
         [](TextListCommands& t) {
             auto cmd = std::make_unique<DmView::FormatListCmd>(t.list);
             cmd->SetIsVertical(false);
             cmd->SetIsHorizontal(true);
             cmd->SetGap({20, 0, 5});
             cmd->SetItemRotation({0, 0, 0.2});
             cmd->SetSizeIncrease(0, {10, 10, 0});
             cmd->SetFixedItem(0);
             return cmd;
         }},
    };
    for (const CommandCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Drops the previous case's entries, so the undo and redo calls below can reach only the
        // command of this case.
        history->Clear();
        const std::string before = Description();
        std::unique_ptr<DmView::Command> command = test.make(*this);
        if (test.recordAfterLiveChange) {
            // Recording captures the state before the change, so it must come before Execute. The
            // command has moved into the history by then and is fetched back from there.
            history->RecordAndCaptureBefore(std::move(command), test.undoId);
            history->GetUndoCommand()->Execute();
        } else {
            history->ExecuteAndRecord(std::move(command), test.undoId);
        }
        const std::string after = Description();
        // Without this check a command that does nothing would pass every comparison below.
        EXPECT_NE(after, before);
        // The second round catches a command whose first undo or redo damages its own saved state.
        for (int round = 0; round < 2; ++round) {
            history->Undo();
            EXPECT_EQ(Description(), before);
            history->Redo();
            EXPECT_EQ(Description(), after);
        }
        // Leaves the scene as it was found, because the next case starts from it without
        // reloading.
        history->Undo();
        EXPECT_EQ(Description(), before);
    }
}

TEST_F(TextListCommands, BoldWithoutTextChangesOnlyTheScenesDefaultFormat) {
    Selection().Clear();
    const std::string items = Text(shape) + Text(Member(0));
    DmData::CHARFORMAT format;
    scene->GetDefaultCharFormat(format);
    // OnBold is expected to turn bold on, which only shows if the default starts without it.
    ASSERT_FALSE(format.dwEffects & DmData::CFE_BOLD);

    context->GetState()->OnBold();
    ASSERT_EQ(UndoNames(), std::vector<std::string>{"Bold"});
    scene->GetDefaultCharFormat(format);
    EXPECT_TRUE(format.dwEffects & DmData::CFE_BOLD);
    EXPECT_FALSE(FormatAt(shape, 0).dwEffects & RichText::CFE_BOLD);

    history->Undo();
    scene->GetDefaultCharFormat(format);
    EXPECT_FALSE(format.dwEffects & DmData::CFE_BOLD);
    EXPECT_EQ(items, Text(shape) + Text(Member(0)));
}

TEST_F(TextListCommands, BoldOnAListReachesEveryMembersText) {
    SelectOnly({list});
    context->GetState()->OnBold();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(FormatAt(Member(k), 0).dwEffects & RichText::CFE_BOLD) << k;
    // The shape lies outside the list and was not selected, so it must stay as it was.
    EXPECT_FALSE(FormatAt(shape, 0).dwEffects & RichText::CFE_BOLD);
    history->Undo();
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(FormatAt(Member(k), 0).dwEffects & RichText::CFE_BOLD) << k;
}

TEST_F(TextListCommands, ARangeFormatChangesOnlyTheRangeAndSelectsItAgainAfterUndo) {
    auto cmd = std::make_unique<DmView::CharFormatCmd>(shape);
    cmd->SetFormatForRange(Bold(), 3, 7);
    history->ExecuteAndRecord(std::move(cmd), 3051);
    // The end of the range is exclusive: of the 11 characters in "Hello world", positions 3 to 6
    // ("lo w") turn bold, while 2 and 7 do not.
    for (int pos = 0; pos < 11; ++pos)
        EXPECT_EQ(pos >= 3 && pos < 7, (FormatAt(shape, pos).dwEffects & RichText::CFE_BOLD) != 0) << pos;

    DmData::TextBox window;
    window.SetRtf(shape->GetRtf());
    // Starts from an empty selection at 0, so finding 3 to 7 later proves that the command set it.
    window.SetSel(0, 0);
    history->Undo()->RestoreEditorSelection(true, &window, shape);
    int start = 0, end = 0;
    window.GetSel(start, end);
    EXPECT_EQ(3, start);
    EXPECT_EQ(7, end);
    // Another item's editor keeps its selection.
    window.SetSel(1, 1);
    history->Redo()->RestoreEditorSelection(false, &window, Member(0));
    window.GetSel(start, end);
    EXPECT_EQ(1, end);
}

TEST_F(TextListCommands, TypingRestoresTheCaretOfEachSide) {
    auto cmd = std::make_unique<DmView::TextChangeCmd>(shape);
    // Typing "big " at 6 adds four characters, so the caret goes from 6 before the change to 10
    // after it.
    cmd->SetText("{\\rtf1\\ansi Hello big world\\par}", 6, 6, 10, 10);
    history->RecordAndCaptureBefore(std::move(cmd), 3032);
    history->GetUndoCommand()->Execute();
    EXPECT_EQ("Hello big world", Text(shape));

    DmData::TextBox window;
    int start = 0, end = 0;
    history->Undo()->RestoreEditorSelection(true, &window, shape);
    EXPECT_EQ("Hello world", Text(shape));
    // The window must hold the text of the current side before the caret is restored, since
    // positions refer to that text.
    window.SetRtf(shape->GetRtf());
    // The first argument is true for the undone side and false for the redone one. Fetching the
    // command with GetRedoCommand leaves the history where it is.
    history->GetRedoCommand()->RestoreEditorSelection(true, &window, shape);
    window.GetSel(start, end);
    EXPECT_EQ(6, start);
    history->Redo();
    window.SetRtf(shape->GetRtf());
    history->GetUndoCommand()->RestoreEditorSelection(false, &window, shape);
    window.GetSel(start, end);
    EXPECT_EQ(10, start);
    EXPECT_EQ(10, end);
}

TEST_F(TextListCommands, CentringChangesNoOtherParagraphSetting) {
    RichText::ParaFormat spacing;
    spacing.dwMask = RichText::PFM_SPACEBEFORE | RichText::PFM_STARTINDENT;
    spacing.dySpaceBefore = 240;
    spacing.dxStartIndent = 360;
    shape->SetParaFormat(spacing);
    // Read back from the shape and not taken from spacing, which fills in only two settings; the
    // comparison needs the full set.
    RichText::ParaFormat before = ParaOf(shape);

    history->ExecuteAndRecord(std::make_unique<DmView::HorizontalAlignmentCmd>(DmData::ItemSet{shape}, 1), 0);
    RichText::ParaFormat after = ParaOf(shape);
    EXPECT_EQ(RichText::PFA_CENTER, after.wAlignment);
    // With the old alignment put back, one comparison covers the remaining settings.
    after.wAlignment = before.wAlignment;
    EXPECT_EQ(before, after);
}

TEST_F(TextListCommands, AnInsertedItemReturnsOnRedoInItsPlace) {
    auto cmd = std::make_unique<DmView::InsertListItemCmd>(list, Member(0));
    // The history owns the command after the move. This pointer is good only while the entry stays
    // recorded.
    DmView::InsertListItemCmd* insert = cmd.get();
    history->ExecuteAndRecord(std::move(cmd), 3068);
    DisplayItem* inserted = insert->GetInsertedItem();
    ASSERT_NE(nullptr, inserted);
    ASSERT_EQ(4, list->GetChildCount());
    EXPECT_EQ(inserted, Member(1));
    EXPECT_EQ("alpha", Text(inserted));
    const DmData::Vertex place = inserted->GetCenter();

    history->Undo();
    EXPECT_EQ(3, list->GetChildCount());
    // Undo marks the item as removed but keeps the object, so redo can bring back the same pointer
    // at the same index and place.
    EXPECT_TRUE(inserted->IsRemoved());
    history->Redo();
    ASSERT_EQ(4, list->GetChildCount());
    EXPECT_EQ(inserted, Member(1));
    EXPECT_NEAR(0.0, (inserted->GetCenter() - place).Length(), 1e-9);
}

TEST_F(TextListCommands, AListFormatChangesOnlyWhatWasSetAndUndoRestoresPositions) {
    list->SetFixedItem(0);
    // Off its laid-out place: undo brings it back here, not where the
    // layout would put it.
    Member(2)->MoveBy({0.5, 0, 0});
    const DmData::Vertex last = Member(2)->GetCenter();
    auto cmd = std::make_unique<DmView::FormatListCmd>(list);
    // Only the gap is set; direction and fixed item must keep the list's own values. Going from 10
    // to 40 also moves the last member, which gives undo a position to restore.
    cmd->SetGap({0, 40, 0});
    history->ExecuteAndRecord(std::move(cmd), 3066);
    EXPECT_DOUBLE_EQ(40.0, list->GetGap().y);
    EXPECT_TRUE(list->GetIsVertical());
    EXPECT_EQ(0, list->GetFixedItem());
    EXPECT_GT((Member(2)->GetCenter() - last).Length(), 0.1);

    history->Undo();
    EXPECT_DOUBLE_EQ(10.0, list->GetGap().y);
    EXPECT_NEAR(0.0, (Member(2)->GetCenter() - last).Length(), 1e-9);
}

TEST_F(TextListCommands, ClearOnAListMemberDeletesItsListItem) {
    SelectOnly({list});
    // The list stays selected and the member is added to the selection. Clear must then delete the
    // member and leave the list.
    Selection().ToggleItem(Member(1));
    ASSERT_EQ(Member(1), Selection().GetFirstListMember());
    DisplayItem* second = Member(1);
    context->GetState()->OnClear();
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Clear"});
    EXPECT_EQ(2, list->GetChildCount());
    EXPECT_TRUE(second->IsRemoved());
    history->Undo();
    EXPECT_EQ(3, list->GetChildCount());
    EXPECT_EQ(second, Member(1));
}

TEST_F(TextListCommands, InsertListItemAddsAfterTheSelectedMember) {
    SelectOnly({list});
    Selection().ToggleItem(Member(2));
    DisplayItem* third = Member(2);
    context->GetState()->OnInsertListItem();
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Insert Item"});
    ASSERT_EQ(4, list->GetChildCount());
    EXPECT_EQ(third, Member(2));
    // The selected member was last, so the new item lands at index 3, with the text "gamma", and
    // the selected one stays at 2.
    EXPECT_EQ("gamma", Text(Member(3)));
    history->Undo();
    EXPECT_EQ(3, list->GetChildCount());
}

TEST_F(TextListCommands, TheListDialogFormatsOrCreatesAListAsOneStep) {
    DmView::FormatListFields fields = DmView::FormatListFields::FromList(*list);
    // The edit holds text as typed, unit included; Apply turns "30 pt" into a vertical gap of 30.
    // Gap and fixed item change together but make a single undo entry.
    fields.edits[DmView::FormatListFields::Space] = "30 pt";
    fields.fixedItem = 0;
    const std::string before = Description();
    EXPECT_EQ(list, fields.Apply(list, nullptr));
    EXPECT_DOUBLE_EQ(30.0, list->GetGap().y);
    EXPECT_EQ(0, list->GetFixedItem());
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Format List"});
    history->Undo();
    EXPECT_EQ(before, Description());

    // Three shapes become one group, and the group the list's one item.
    history->Clear();
    DisplayItem* a = AddShape(20, 20, 60, 50);
    DisplayItem* b = AddShape(70, 20, 110, 50);
    DisplayItem* c = AddShape(120, 20, 160, 50);
    SelectOnly({a, b, c});
    const std::string three = Description();
    // With no list given, Apply builds one from the selection, and that list becomes the selected
    // item. Its single undo must take back the grouping as well as the list.
    DmData::List* made = DmView::FormatListFields::ForNewList(true).Apply(nullptr, &Selection());
    ASSERT_NE(nullptr, made);
    ASSERT_EQ(1, made->GetChildCount());
    EXPECT_TRUE(made->GetFirstChild()->IsGroup());
    EXPECT_EQ(made, Selection().GetFirstItem());
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Create List"});
    history->Undo();
    EXPECT_EQ(three, Description());
}

} // namespace
