// The text and list commands reached through the editor's menu commands,
// with a shape's text edited in place in the real frame.
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/states/EditTextState.h"
#include "Server/editor/tests/support/ListScene.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Group.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/CommandHistory.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

class TextRouting : public EditorFrameApp {
protected:
    void SetUp() override {
        if (!StartEditor())
            return;
        ASSERT_TRUE(context->GetScene()->LoadDocumentXml(DmTest::ListSceneDescription(), 0, 0));
        shape = context->GetScene()->FindItem(20);
        ASSERT_NE(nullptr, shape);
    }
    void TearDown() override {
        if (context)
            context->EnterReadyState(0);
        EditorFrameApp::TearDown();
    }

    DmView::EditorCommands& Commands() { return frame->GetCommands(); }
    bool Enabled(int id) {
        Commands().UpdateAll();
        return Commands().Action(id)->isEnabled();
    }
    void SelectOnly(std::initializer_list<DmData::DisplayItem*> items) {
        context->GetSelection()->Clear();
        for (DmData::DisplayItem* item : items)
            context->GetSelection()->ToggleItem(item);
    }
    DmView::EditTextState* Editing() { return dynamic_cast<DmView::EditTextState*>(context->GetState()); }
    std::vector<std::string> UndoNames() { return context->GetHistory()->GetNames(false); }

    DmData::DisplayItem* shape = nullptr;
};

TEST_F(TextRouting, EditTextFromTheMenuKeepsEditingThroughFormatAndUndo) {
    SelectOnly({shape});
    ASSERT_TRUE(Commands().Run(40028)); // a step before the editing
    ASSERT_TRUE(Commands().Run(40009));
    DmView::EditTextState* state = Editing();
    ASSERT_NE(nullptr, state);
    EXPECT_TRUE(Enabled(40009));  // F2 ends the editing
    EXPECT_FALSE(Enabled(40160)); // Apply waits for the text
    EXPECT_FALSE(Enabled(40131));

    state->SetSel(0, 5);
    ASSERT_TRUE(Commands().Run(40028)); // Bold on "Hello"
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Bold", "Bold"}));
    state->SetSel(11, 11);
    state->OnWindowChar("!");
    EXPECT_EQ("Hello world!", state->GetText());

    // Undo from the menu first closes the run, then takes it back: the
    // editing goes on with the caret where the typing began.
    ASSERT_TRUE(Commands().Run(57643));
    ASSERT_EQ(state, Editing());
    EXPECT_EQ("Hello world", state->GetText());
    int start = 0, end = 0;
    state->GetSel(start, end);
    EXPECT_EQ(11, start);
    ASSERT_TRUE(Commands().Run(57644));
    ASSERT_EQ(state, Editing());
    EXPECT_EQ("Hello world!", state->GetText());

    // Undo past the start of the editing leaves it.
    ASSERT_TRUE(Commands().Run(57643));
    ASSERT_TRUE(Commands().Run(57643));
    ASSERT_EQ(state, Editing());
    ASSERT_TRUE(Commands().Run(57643));
    EXPECT_EQ(nullptr, Editing());
    EXPECT_TRUE(Enabled(40160));
}

TEST_F(TextRouting, CreateListWantsASelectionWithoutAList) {
    DmData::DisplayItem* list = context->GetScene()->FindItem(9);
    DmData::DisplayItem* member = context->GetScene()->FindItem(2);
    struct Case {
        std::vector<DmData::DisplayItem*> selected;
        bool formatList;
        bool createList;
    };
    const Case cases[] = {
        {{}, false, false},           {{shape}, false, true},
        {{list}, true, false},        {{shape, list}, false, false}, // the list is not first
        {{list, shape}, true, false},
    };
    for (const Case& c : cases) {
        context->GetSelection()->Clear();
        for (DmData::DisplayItem* item : c.selected)
            context->GetSelection()->ToggleItem(item);
        EXPECT_EQ(c.formatList, Enabled(40312)) << c.selected.size();
        EXPECT_EQ(c.createList, Enabled(40313)) << c.selected.size();
    }

    // A member of a list: Format List reaches its list.
    context->GetSelection()->Clear();
    context->GetSelection()->SelectWithParents(member);
    EXPECT_TRUE(Enabled(40312));
    EXPECT_FALSE(Enabled(40313));
}

} // namespace
