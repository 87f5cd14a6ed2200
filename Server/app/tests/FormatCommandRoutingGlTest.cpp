// The format commands reached through the editor's menu commands.
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/states/FormatPainterState.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/Color.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/shapes/ShapeObj.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

// Gives each test a running editor with three filled shapes. The commands are run by their menu
// ids, and what they did is read back from the undo history.
class FormatRouting : public EditorFrameApp {
protected:
    void SetUp() override {
        if (!StartEditor())
            return;
        for (int i = 0; i < 3; ++i) {
            // The shapes stand in a row without touching: their left edges are at 20, 100 and 180,
            // each is 60 wide, and 20 lie between them.
            shapes[i] = AddShape(5, {20 + 80 * i, 20}, {80 + 80 * i, 70});
            // The fills differ, 0x0000FF, 0x007FFF and 0x00FEFF, so that the items do not all
            // start out with the same format.
            shapes[i]->SetFillColor(DmData::Color(0x0000FF + 0x7F00 * static_cast<unsigned>(i)));
        }
    }

    // Clearing first matters, since toggling an item that is already selected would take it out.
    // The commands are not updated here; the caller does that.
    void SelectAll() {
        context->GetSelection()->Clear();
        for (DmData::ShapeObj* shape : shapes)
            context->GetSelection()->ToggleItem(shape);
    }
    // Gives an empty string when there is nothing to undo, so a command that recorded no step
    // fails the comparison instead of reading from an empty list.
    std::string LastUndo() {
        const auto names = context->GetHistory()->GetNames(false);
        return names.empty() ? "" : names.front();
    }

    DmData::ShapeObj* shapes[3] = {};
};

TEST_F(FormatRouting, EachCommandRecordsItsStepOverTheSelection) {
    const std::pair<int, const char*> cases[] = {
        {40101, "Shininess"},
        {62021, "Font Color"},
        {40187, "Distribute Fill Colors"},
        {40194, "Distribute Line Colors"},
        {40192, "Distribute Font Colors"},
        {40268, "International / Western European Text"},
        {40273, "Nudge Text"},
        {40280, "Nudge Text"},
    };
    for (DmData::ShapeObj* shape : shapes)
        shape->SetRtf("{\\rtf1\\ansi Text\\par}"); // the text commands need text
    for (auto [id, name] : cases) {
        // The selection is set anew for each command, so none depends on what the one before it
        // left selected.
        SelectAll();
        frame->GetCommands().UpdateAll();
        ASSERT_TRUE(frame->GetCommands().Run(id)) << id;
        EXPECT_EQ(LastUndo(), name) << id;
    }

    // Copy Format from one item, Paste Format on another.
    context->GetSelection()->Clear();
    context->GetSelection()->Select(shapes[0], false);
    ASSERT_TRUE(frame->GetCommands().Run(40327));
    context->GetSelection()->Select(shapes[2], false);
    ASSERT_TRUE(frame->GetCommands().Run(40328));
    EXPECT_EQ(LastUndo(), "Apply Object Format");

    // The painter becomes the state and its button shows pressed.
    frame->GetCommands().UpdateAll();
    ASSERT_TRUE(frame->GetCommands().Run(40181));
    // typeid compares the exact type of the object, so a class derived from the painter would not
    // pass.
    EXPECT_EQ(typeid(*context->GetState()), typeid(DmView::FormatPainterState));
    // The button follows the state only when the commands are updated, so this has to come between
    // running the command and looking at it.
    frame->GetCommands().UpdateAll();
    EXPECT_TRUE(frame->GetCommands().Action(40181)->isChecked());

    // Colour ranges need three items.
    context->GetState()->OnEscape(0);
    context->GetSelection()->Clear();
    context->GetSelection()->ToggleItem(shapes[0]);
    context->GetSelection()->ToggleItem(shapes[1]);
    frame->GetCommands().UpdateAll();
    // The same command ran above with three shapes, so the number of selected items is what makes
    // Run answer false.
    EXPECT_FALSE(frame->GetCommands().Run(40187));
}

} // namespace
