// The editor's commands as the menus and bars run them: their undo texts and
// the rules that enable and check them.
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/EditTextState.h"
#include "Server/editor/EditorCommands.h"
#include "Server/editor/FormatCommands.h"
#include "Server/editor/MainFrame.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ShapeObj.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class CommandRules : public EditorFrameApp {
protected:
    void SetUp() override {
        if (!StartEditor())
            return;
        context = &DmControl::Context::Instance();
    }

    static DmData::ShapeObj* AddShape(int kind, int left) {
        return EditorFrameApp::AddShape(kind, {left, 20}, {left + 60, 70});
    }
    void Select(std::initializer_list<DmData::DisplayItem*> items) {
        context->GetSelection()->Clear();
        for (DmData::DisplayItem* item : items)
            context->GetSelection()->ToggleItem(item);
        Commands().UpdateAll();
    }
    DmView::EditorCommands& Commands() { return frame->GetCommands(); }
    bool Checked(int id) { return Commands().Action(id)->isChecked(); }
    bool Enabled(int id) { return Commands().Action(id)->isEnabled(); }
    std::string LastStep() {
        const auto names = context->GetHistory()->GetNames(false);
        return names.empty() ? std::string() : names.front();
    }

    DmControl::Context* context = nullptr;
};

TEST_F(CommandRules, AlignmentAndDistributionNameTheirSteps) {
    DmData::ShapeObj* a = AddShape(5, 20);
    DmData::ShapeObj* b = AddShape(5, 120);
    DmData::ShapeObj* c = AddShape(5, 260);
    Select({a, b});
    for (int id : {40141, 40142, 40143, 40144, 40145, 40146, 40318, 40320, 40319}) {
        ASSERT_TRUE(Commands().Run(id)) << id;
        EXPECT_EQ("Align Object", LastStep()) << id;
    }
    EXPECT_FALSE(Enabled(40147));
    Select({a, b, c});
    for (int id : {40147, 40148}) {
        ASSERT_TRUE(Commands().Run(id)) << id;
        EXPECT_EQ("Distribute Object", LastStep()) << id;
    }
}

} // namespace
