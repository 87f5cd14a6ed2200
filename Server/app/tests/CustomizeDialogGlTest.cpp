// The customise dialog of the editor's bars, driven through its pages on the
// offscreen platform.
#include "Platform/ui/CommandBars.h"
#include "Platform/ui/CommandBarsState.h"
#include "Platform/ui/CustomizeDialog.h"
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/MainFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

using DmView::MainFrame;
using Ui::CommandBars;

// Opens the frame's customise dialog and drives it by the object names of its widgets. The name
// prompt is replaced, so tests answer it by setting the name member before they click.
class CustomizeDialog : public EditorFrameApp {
protected:
    void SetUp() override {
        if (!StartEditor())
            return;
        dialog = frame->MakeCustomizeDialog();
        // Reads the member at the time of the call, so a test can change the answer between
        // clicks. It also keeps a real prompt from opening and waiting for input.
        dialog->askName = [this](const QString&, const QString&) { return name; };
        dialog->show();
        Pump(50);
    }
    void TearDown() override {
        // The dialog was made by the frame and works on its bars, so it goes before the base class
        // tears down the editor.
        dialog.reset();
        EditorFrameApp::TearDown();
    }
    template <typename T = QPushButton> T* Find(const char* name) { return dialog->findChild<T*>(name); }
    // Gives the row of the first category with exactly this text, or -1. "View" occurs twice, at
    // row 2 for the menu and row 10 for the toolbar, and the menu's row is the one found.
    int Category(const QString& text) {
        auto* list = Find<QListWidget>("categories");
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == text)
                return row;
        return -1;
    }

    std::unique_ptr<Ui::CustomizeDialog> dialog;
    // An empty value stands for a prompt that was cancelled.
    std::optional<QString> name;
};

} // namespace

TEST_F(CustomizeDialog, CategoriesComeInTheirOrder) {
    auto* list = Find<QListWidget>("categories");
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    const QStringList menus = {"Image", "Edit", "View", "Format", "Tools", "Slides", "Chart", "Help"};
    const QStringList bars = {"Standard", "Formatting", "View", "Dioramix Drawing", "Text Toolbar"};
    // Eight menus, five bars and three closing categories make 16. More may come between the bars
    // and the last three, which are therefore counted from the end.
    ASSERT_GE(names.size(), 16);
    EXPECT_EQ(names.mid(0, 8), menus);
    EXPECT_EQ(names.mid(8, 5), bars);
    EXPECT_EQ(names.mid(names.size() - 3), (QStringList{"Shapes", "Layouts", "All Commands"}));

    // A toolbar's category holds its commands, and every command is under All Commands.
    dialog->SelectCommand(Category("Formatting"), 0);
    auto* commands = Find<QListWidget>("commands");
    EXPECT_EQ(commands->count(), 7); // its eight controls less the separator
    dialog->SelectCommand(Category("All Commands"), 0);
    EXPECT_FALSE(commands->findItems("Customize...", Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(commands->findItems("Fill Color", Qt::MatchExactly).isEmpty());
}

TEST_F(CustomizeDialog, BarsOfTheUsersAreMadeFilledRenamedAndDeleted) {
    // Set before the click, because the click asks for the name at once.
    name = "Mine";
    Find("newBar")->click();
    QToolBar* mine = dialog->SelectedBar();
    ASSERT_TRUE(mine);
    EXPECT_TRUE(CommandBars::IsCustom(*mine));
    EXPECT_EQ(mine->windowTitle(), "Mine");
    EXPECT_TRUE(mine->isVisible());

    // The font box comes as the box it is on the Formatting bar.
    dialog->SelectCommand(Category("Formatting"), 0);
    // Adds the command chosen by SelectCommand to the selected bar, at its end: first 40031 from
    // Formatting, then 57635 from Standard.
    Find("add")->click();
    dialog->SelectCommand(Category("Standard"), 0);
    Find("add")->click();
    EXPECT_EQ(CommandBars::Controls(*mine), (std::vector<int>{40031, 57635}));
    EXPECT_TRUE(mine->findChild<QComboBox*>("40031"));
    // Row 0 is the font box, so 57635 alone must be left.
    Find<QListWidget>("barControls")->setCurrentRow(0);
    Find("remove")->click();
    EXPECT_EQ(CommandBars::Controls(*mine), std::vector<int>{57635});

    name = "Ours";
    Find("renameBar")->click();
    EXPECT_EQ(mine->windowTitle(), "Ours");
    EXPECT_FALSE(Find<QListWidget>("bars")->findItems("Ours", Qt::MatchExactly).isEmpty());
    // A cancelled name changes nothing.
    name.reset();
    Find("renameBar")->click();
    Find("newBar")->click();
    EXPECT_EQ(mine->windowTitle(), "Ours");
    // Counted just before the deletion, which has to take away exactly one bar.
    const std::size_t bars = CommandBars::Bars(*frame).size();

    // Only bars of the user's are renamed or deleted.
    dialog->SelectBar(MainFrame::kStandardBar);
    EXPECT_FALSE(Find("deleteBar")->isEnabled());
    EXPECT_FALSE(Find("renameBar")->isEnabled());
    // The user's bar is selected again first, since the buttons act on the selected bar and are
    // disabled for Standard.
    dialog->SelectBar(CommandBars::Id(*mine));
    Find("deleteBar")->click();
    EXPECT_EQ(CommandBars::Bars(*frame).size(), bars - 1);
    // Looked up by id and not through the old pointer, which isn't used once the bar is deleted.
    EXPECT_FALSE(CommandBars::Find(*frame, CommandBars::kFirstCustomBar));
}

TEST_F(CustomizeDialog, BarsAreShownHiddenAndResetFromTheToolbarsPage) {
    QToolBar* standard = frame->Toolbar(MainFrame::kStandardBar);
    const std::vector<int> first = CommandBars::Controls(*standard);
    auto* list = Find<QListWidget>("bars");
    // value(0) gives null when nothing matches, so a missing entry ends in the assertion below and
    // not in a bad index.
    QListWidgetItem* item = list->findItems("Standard", Qt::MatchExactly).value(0);
    ASSERT_TRUE(item);
    item->setCheckState(Qt::Unchecked);
    // isHidden tells whether the bar itself was hidden, whatever its parents do.
    EXPECT_TRUE(standard->isHidden());
    item->setCheckState(Qt::Checked);
    EXPECT_FALSE(standard->isHidden());

    dialog->SelectBar(MainFrame::kStandardBar);
    Find<QListWidget>("barControls")->setCurrentRow(0);
    Find("remove")->click();
    // Makes sure that the removal took effect; otherwise the reset would have nothing to restore.
    EXPECT_NE(CommandBars::Controls(*standard), first);
    Find("resetBar")->click();
    EXPECT_EQ(CommandBars::Controls(*standard), first);

    // The option turns the bars' tool tips off and is kept with the layout.
    Find<QCheckBox>("toolTips")->setChecked(false);
    // Saved while the tips are off and applied after they are on again, so the off state at the
    // end can only come from the layout text.
    const std::string layout = frame->LayoutText();
    Find<QCheckBox>("toolTips")->setChecked(true);
    ASSERT_TRUE(frame->ApplyLayoutText(layout));
    EXPECT_FALSE(Ui::CommandBarsState::ToolTipsShown(*frame));
}

// The commands page lists commands by their own names, whole: Undo is
// "Undo", never what its menu item says now, and no list cuts its texts.
TEST_F(CustomizeDialog, CommandsAreListedWholeByTheirOwnNames) {
    auto* commands = Find<QListWidget>("commands");
    auto* categories = Find<QListWidget>("categories");
    // One menu category, one toolbar category and the full list, since all three must name Undo
    // and Redo alike.
    for (const QString category : {"Edit", "Standard", "All Commands"}) {
        SCOPED_TRACE(category.toStdString());
        dialog->SelectCommand(Category(category), 0);
        // Lets the lists settle before their names and widths are read.
        Pump(20);
        QStringList names;
        for (int row = 0; row < commands->count(); ++row)
            names << commands->item(row)->text();
        EXPECT_TRUE(names.contains("Undo"));
        EXPECT_TRUE(names.contains("Redo"));
        for (const QString& name : names) {
            // Menu texts may say that there is nothing to undo, and a tab in them sets off the
            // shortcut. Neither belongs in a command's own name.
            EXPECT_FALSE(name.startsWith("Can't")) << name.toStdString();
            EXPECT_FALSE(name.contains('\t')) << name.toStdString();
        }
        // sizeHintForColumn gives the width that the items need, so a text wider than the visible
        // area fails here.
        for (QListWidget* list : {commands, categories})
            EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width())
                << list->objectName().toStdString();
    }
}
