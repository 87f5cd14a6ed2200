// The editor's commands as the menus and bars run them: their undo texts and
// the rules that enable and check them.
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/states/EditTextState.h"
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
    }

    static DmData::ShapeObj* AddShape(int kind, int left) {
        return EditorFrameApp::AddShape(kind, {left, 20}, {left + 60, 70});
    }
    std::string LastStep() {
        const auto names = context->GetHistory()->GetNames(false);
        return names.empty() ? std::string() : names.front();
    }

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

// Presets are offered only where they apply and show the selection's value.
TEST_F(CommandRules, PresetsAreCheckedByTheSelectionsValues) {
    DmData::ShapeObj* a = AddShape(5, 20);
    DmData::ShapeObj* b = AddShape(5, 120);
    Select({});
    for (int id : {40100, 33201, 33221, 40268, 40329, 40272, 40280, 40322})
        EXPECT_FALSE(Enabled(id)) << id;

    // Shine: checked at the selection's level.
    Select({a});
    ASSERT_TRUE(Commands().Run(40102)); // Semi-gloss
    Commands().UpdateAll();
    EXPECT_TRUE(Checked(40102));
    EXPECT_FALSE(Checked(40101));

    // Line widths: checked only when every lined item has exactly that width.
    ASSERT_TRUE(Commands().Run(33205)); // 1.5 pt
    Commands().UpdateAll();
    EXPECT_TRUE(Checked(33205));
    EXPECT_FALSE(Checked(33204));
    Select({b});
    ASSERT_TRUE(Commands().Run(33209)); // 6 pt
    Select({a, b});
    EXPECT_TRUE(Enabled(33205));
    EXPECT_FALSE(Checked(33205));
    EXPECT_FALSE(Checked(33209));

    // How text is drawn: checked by the selection's way.
    Select({a});
    ASSERT_TRUE(Commands().Run(40268));
    Commands().UpdateAll();
    EXPECT_TRUE(Checked(40268));
    EXPECT_FALSE(Checked(40329));
    ASSERT_TRUE(Commands().Run(40329));
    Commands().UpdateAll();
    EXPECT_FALSE(Checked(40268));
    EXPECT_TRUE(Checked(40329));

    // Text moves and anchors need text; the anchor in use is checked.
    EXPECT_FALSE(Enabled(40272));
    a->SetRtf("{\\rtf1\\ansi Hello\\par}");
    Select({a});
    EXPECT_TRUE(Enabled(40272));
    EXPECT_TRUE(Enabled(40280));
    ASSERT_TRUE(Commands().Run(40324));
    Commands().UpdateAll();
    EXPECT_TRUE(Checked(40324));
    EXPECT_FALSE(Checked(40322));
}

TEST_F(CommandRules, ArrowheadPresetIsCheckedOnlyForItsPair) {
    DmData::Scene* scene = context->GetScene();
    const DmData::Area from(*context->GetRenderer(), {20, 220});
    const DmData::Area to(*context->GetRenderer(), {300, 220});
    auto* line = new DmData::Connector(scene, 34101, {&from, &to});
    scene->AddItem(line);
    scene->AddTopLevel(line);
    Select({line});
    ASSERT_TRUE(Commands().Run(33222)); // (1, 2)
    Commands().UpdateAll();
    EXPECT_TRUE(Checked(33222));
    EXPECT_FALSE(Checked(33223)); // (2, 1)
    EXPECT_FALSE(Checked(33221));
    // A box has none.
    Select({AddShape(5, 120)});
    EXPECT_FALSE(Enabled(33222));
    EXPECT_FALSE(Checked(33222));
}

// F2 starts editing with the caret at the end and ends it again; the menu's
// Edit Text selects the whole text.
TEST_F(CommandRules, F2StartsAndEndsTextEditing) {
    DmData::ShapeObj* a = AddShape(5, 20);
    a->SetRtf("{\\rtf1\\ansi Hello\\par}");
    Select({a});
    ASSERT_TRUE(Commands().Run(40009));
    auto* atEnd = dynamic_cast<DmView::EditTextState*>(context->GetState());
    ASSERT_NE(nullptr, atEnd);
    int start = -1, end = -1;
    atEnd->GetSel(start, end);
    EXPECT_EQ(5, start);
    EXPECT_EQ(5, end);
    Commands().UpdateAll();
    ASSERT_TRUE(Commands().Run(40009));
    EXPECT_EQ(nullptr, dynamic_cast<DmView::EditTextState*>(context->GetState()));

    Select({a});
    ASSERT_TRUE(Commands().Run(40008));
    auto* editing = dynamic_cast<DmView::EditTextState*>(context->GetState());
    ASSERT_NE(nullptr, editing);
    editing->GetSel(start, end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(5, end);
}

// Commands that only keys reach are the exception: these stand in menus.
TEST_F(CommandRules, ColourRangesAndListItemsStandInTheMenus) {
    std::set<int> inMenus;
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            inMenus.insert(action->data().toInt());
    for (int id : {40187, 40188, 40189, 40190, 40191, 40192, 40193, 40194, 40195, 40316, 40317})
        EXPECT_TRUE(inMenus.count(id)) << id;
}

} // namespace
