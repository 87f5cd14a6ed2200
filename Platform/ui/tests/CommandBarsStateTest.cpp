/*
 * Checks that the toolbars of a main window can be saved to bytes and applied to another window.
 * The saving tests build a frame, change its bars through CommandBars, take bytes from Save or
 * from Qt's own saveState, and load them mostly into a second frame, as a later run of a program
 * would. Both frames number their bars alike, because a bar is looked up by that number. The
 * remaining tests float bars, remove controls and bring bars back to the screen without any saved
 * bytes.
 */
#include "Platform/ui/CommandBarsState.h"
#include "Platform/ui/CommandBars.h"
#include "Platform/ui/tests/QtTestApp.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include <memory>

using Ui::CommandBars;
using Ui::CommandBarsState;

namespace {

// A frame with two bars (1 at the top, 2 at the bottom), and a maker that
// gives every command an action carrying its number.
class CommandBarsStateTest : public QtAppTest {
protected:
    // The caller owns the frame, and the frame owns its bars and central widget through Qt's
    // parent links. Two calls give two frames with equal ids and contents, which is what lets the
    // bytes of one be loaded into the other. The 0 in the first list becomes a separator.
    std::unique_ptr<QMainWindow> MakeFrame() {
        auto frame = std::make_unique<QMainWindow>();
        frame->setCentralWidget(new QWidget);
        frame->setGeometry(100, 200, 600, 400);
        AddBar(*frame, 1, Qt::TopToolBarArea, {11, 12, 0, 13});
        AddBar(*frame, 2, Qt::BottomToolBarArea, {21, 22});
        return frame;
    }
    // The object name holds the id as text, and Qt's saveState also tells bars apart by object
    // name. KeepAsOriginal follows SetControls so that the starting contents are what it keeps.
    void AddBar(QMainWindow& frame, int id, Qt::ToolBarArea area, const std::vector<int>& commands) {
        auto* bar = new QToolBar(QString("Bar %1").arg(id), &frame);
        bar->setObjectName(QString::number(id));
        CommandBars::SetControls(*bar, commands, maker);
        CommandBars::KeepAsOriginal(*bar);
        frame.addToolBar(area, bar);
    }
    // Load takes this maker as well as SetControls, since a restored bar needs actions for its
    // commands.
    Ui::BarControlMaker maker = [](QToolBar& bar, int command) {
        bar.addAction(QString("Command %1").arg(command))->setData(command);
    };
};

TEST_F(CommandBarsStateTest, CustomisedBarsSurviveTheRoundTrip) {
    auto frame = MakeFrame();
    frame->show();
    QToolBar* custom = CommandBars::AddCustom(*frame, "Mine");
    // The custom bar mixes a command of bar 2 with one of bar 1, so its contents match neither
    // original list.
    CommandBars::SetControls(*custom, {21, 0, 11}, maker);
    CommandBars::SetControls(*CommandBars::Find(*frame, 1), {13, 12}, maker);
    CommandBars::Find(*frame, 2)->hide();
    CommandBars::Float(*custom, QPoint(300, 350));
    CommandBarsState::ShowToolTips(*frame, false);
    const std::vector<std::uint8_t> bytes = CommandBarsState::Save(*frame, true);

    auto later = MakeFrame();
    later->show();
    ASSERT_TRUE(CommandBarsState::Load(*later, bytes, true, maker));
    // AddCustom chose the id of the new bar, so the test reads it from the object name instead of
    // assuming a number.
    QToolBar* restored = CommandBars::Find(*later, custom->objectName().toInt());
    ASSERT_TRUE(restored);
    EXPECT_GE(CommandBars::Id(*restored), CommandBars::kFirstCustomBar);
    EXPECT_TRUE(CommandBars::IsCustom(*restored));
    EXPECT_EQ(restored->windowTitle(), "Mine");
    EXPECT_EQ(CommandBars::Controls(*restored), (std::vector<int>{21, 0, 11}));
    EXPECT_EQ(CommandBars::Controls(*CommandBars::Find(*later, 1)), (std::vector<int>{13, 12}));
    EXPECT_TRUE(CommandBars::Find(*later, 2)->isHidden());
    // Both the floating state and the exact spot given to Float must come back.
    EXPECT_TRUE(restored->isWindow());
    EXPECT_EQ(restored->pos(), QPoint(300, 350));
    EXPECT_FALSE(CommandBarsState::ToolTipsShown(*later));

    // Without controls only the placement and visibility are applied.
    auto plain = MakeFrame();
    ASSERT_TRUE(CommandBarsState::Load(*plain, bytes, false, maker));
    // Bar 1 was saved as 13, 12 but shows its four original entries, because the controls flag was
    // false.
    EXPECT_EQ(CommandBars::Controls(*CommandBars::Find(*plain, 1)), (std::vector<int>{11, 12, 0, 13}));
}

// Both bars are saved cut down to one command. In the later frame only bar 1 has a new original
// list, so its saved 13 is dropped, while bar 2 still has the original it was saved against and
// takes the saved 22.
TEST_F(CommandBarsStateTest, ABarTheProgramHasChangedSinceKeepsItsNewContents) {
    auto frame = MakeFrame();
    CommandBars::SetControls(*CommandBars::Find(*frame, 1), {13}, maker);
    CommandBars::SetControls(*CommandBars::Find(*frame, 2), {22}, maker);
    const std::vector<std::uint8_t> bytes = CommandBarsState::Save(*frame, true);

    auto later = MakeFrame();
    QToolBar* changed = CommandBars::Find(*later, 1);
    CommandBars::SetControls(*changed, {11, 12, 0, 13, 14}, maker);
    // This makes the five entries the program's own contents rather than a user's change. The
    // saved record was made against the old four, and that difference is what keeps it from being
    // applied.
    CommandBars::KeepAsOriginal(*changed);
    ASSERT_TRUE(CommandBarsState::Load(*later, bytes, true, maker));
    EXPECT_EQ(CommandBars::Controls(*changed), (std::vector<int>{11, 12, 0, 13, 14}));
    EXPECT_EQ(CommandBars::Controls(*CommandBars::Find(*later, 2)), std::vector<int>{22});
}

TEST_F(CommandBarsStateTest, ABarOfTheUsersThatIsGoneIsRemoved) {
    auto frame = MakeFrame();
    // The bytes are taken while only the two built-in bars exist. Loading them into the same frame
    // after a third was added must bring the count from 3 back to 2.
    const std::vector<std::uint8_t> bytes = CommandBarsState::Save(*frame, true);
    CommandBars::AddCustom(*frame, "Later");
    ASSERT_EQ(CommandBars::Bars(*frame).size(), 3u);
    ASSERT_TRUE(CommandBarsState::Load(*frame, bytes, true, maker));
    EXPECT_EQ(CommandBars::Bars(*frame).size(), 2u);
}

TEST_F(CommandBarsStateTest, DamagedOrForeignBytesChangeNothing) {
    auto frame = MakeFrame();
    CommandBars::AddCustom(*frame, "Mine");
    std::vector<std::uint8_t> good = CommandBarsState::Save(*frame, true);
    auto target = MakeFrame();
    // The target differs from the saved frame in two ways: it has no custom bar, and bar 2 holds
    // only 22. A load that was applied in part would show up as a third bar or as 21 coming back.
    CommandBars::SetControls(*CommandBars::Find(*target, 2), {22}, maker);

    std::vector<std::vector<std::uint8_t>> damaged;
    // These cuts run from no bytes at all, through the first few and half of them, to a single
    // missing byte at the end.
    for (std::size_t length :
         {std::size_t(0), std::size_t(3), std::size_t(11), good.size() / 2, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    auto version = good;
    version[5] = 99; // another version
    damaged.push_back(version);
    auto count = good;
    count[7] = 0x7F; // a bar count far beyond the bytes
    damaged.push_back(count);
    auto extra = good;
    // One byte too many must also be refused, so a load has to account for the whole length.
    extra.push_back(0);
    damaged.push_back(extra);
    damaged.push_back(std::vector<std::uint8_t>(64, 0xFF));

    // The same target serves every round, so a change made by one bad input would still be there
    // to fail the later ones.
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(CommandBarsState::Load(*target, bytes, true, maker));
        EXPECT_EQ(CommandBars::Bars(*target).size(), 2u);
        EXPECT_EQ(CommandBars::Controls(*CommandBars::Find(*target, 2)), std::vector<int>{22});
    }
}

TEST_F(CommandBarsStateTest, ADockingStateAloneIsStillRead) {
    // Layouts written before the bars' records hold the frame's own state.
    auto frame = MakeFrame();
    CommandBars::Find(*frame, 1)->hide();
    // This is Qt's own format, without the record that Save writes, and Load has to accept it as
    // well.
    const QByteArray old = frame->saveState();
    auto later = MakeFrame();
    ASSERT_TRUE(
        CommandBarsState::Load(*later, std::vector<std::uint8_t>(old.begin(), old.end()), true, maker));
    EXPECT_TRUE(CommandBars::Find(*later, 1)->isHidden());
    // Qt's state carries no lists of commands, so bar 1 keeps its contents even though the
    // controls flag is true.
    EXPECT_EQ(CommandBars::Controls(*CommandBars::Find(*later, 1)), (std::vector<int>{11, 12, 0, 13}));
}

TEST_F(CommandBarsStateTest, AFloatedBarGivesItsRowBackAndKeepsItsDockArea) {
    auto frame = MakeFrame();
    frame->show();
    // The layout is settled by events, so they are run before the central widget's position is
    // read, and again after floating.
    QApplication::processEvents();
    QToolBar* bar = CommandBars::Find(*frame, 1);
    const int centralTop = frame->centralWidget()->y();
    // A value above 0 shows that the top bar takes up a row. Without that, the later check that
    // the central widget moved up could not succeed.
    ASSERT_GT(centralTop, 0);
    CommandBars::Float(*bar, QPoint(120, 230));
    QApplication::processEvents();
    EXPECT_TRUE(bar->isFloating());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->pos(), QPoint(120, 230));
    EXPECT_GE(bar->width(), bar->sizeHint().width());
    EXPECT_LT(frame->centralWidget()->y(), centralTop);
    // The frame still knows the area the bar came from while the bar floats.
    EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
}

TEST_F(CommandBarsStateTest, ControlsAreRemovedByIndex) {
    auto frame = MakeFrame();
    QToolBar* bar = CommandBars::Find(*frame, 1);
    // An index counts separators too, and later entries move down after each removal: 11, 12, 0,
    // 13 becomes 11, 12, 13, then 12, 13. Index 5 is past the end and changes nothing.
    CommandBars::RemoveControl(*bar, 2); // the separator
    CommandBars::RemoveControl(*bar, 0);
    CommandBars::RemoveControl(*bar, 5); // none
    EXPECT_EQ(CommandBars::Controls(*bar), (std::vector<int>{12, 13}));
}

TEST_F(CommandBarsStateTest, AFloatingBarOffTheScreenComesBack) {
    auto frame = MakeFrame();
    frame->show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QToolBar* bar = CommandBars::Find(*frame, 1);
    struct Case {
        QPoint from;
        bool bottomLeft;
        QPoint to;
    };
    // An off-screen bar is put near the corner that the flag selects. QRect's bottom() is the last
    // row inside, so one is added to get the edge: an area 800 high from 0 has bottom() 799, and
    // the bar goes to 800 - 50 = 750. The last case sets the flag too, but a visible bar does not
    // move.
    const Case cases[] = {
        {{-400, -300}, false, area.topLeft() + QPoint(5, 5)},
        {{area.right() + 100, 40}, true, {5, area.bottom() + 1 - 50}},
        {{30, 40}, true, {30, 40}}, // on the screen: left alone
    };
    for (const Case& c : cases) {
        CommandBars::Float(*bar, c.from);
        CommandBars::KeepOnScreen(*bar, c.bottomLeft);
        EXPECT_EQ(bar->pos(), c.to);
    }
    // A docked bar is the frame's to place.
    QToolBar* docked = CommandBars::Find(*frame, 2);
    // A docked bar's position is relative to the frame and set by its layout, so it is compared
    // with itself rather than with a fixed point.
    const QPoint at = docked->pos();
    CommandBars::KeepOnScreen(*docked, false);
    EXPECT_EQ(docked->pos(), at);
}

} // namespace
