/*
 * Tests the panel's frame as it behaves with no presentation program to join: which groups a pane
 * gets, how it waits or ends, and how it holds its place, focus and panes. The fixture builds a
 * frame on a registry file of its own but does not show it; tests that need a window show it
 * themselves. Much of the frame's work is done by timers and window events, so the tests run the
 * event loop for a while, until a pane appears or until an exit code comes back, before they
 * check.
 */
#include "Addin/signals/ProgramSignals.h"
#include "Panel/app/MainFrame.h"
#include "Panel/app/tests/TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

using namespace DioramixPanel;
using DioramixPanel::Testing::App;

namespace {

// The frame without a presentation program running (the test environment
// has none): it waits on the "Opening PowerPoint." pane.
class PanelFrameTest : public testing::Test {
protected:
    // The process id in the name gives each running test process its own folder.
    std::filesystem::path dir_ =
        std::filesystem::path(testing::TempDir()) / ("panel-frame-" + std::to_string(getpid()));
    // Declared before the frame so that it is destroyed after it.
    std::unique_ptr<Registry::Store> store_;
    std::unique_ptr<MainFrame> frame_;

    void SetUp() override {
        App();
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<Registry::Store>(dir_ / "registry.json");
        frame_ = std::make_unique<MainFrame>(*store_, StartState{});
    }
    void TearDown() override {
        // The frame must be gone before the folder that holds its registry file is removed.
        frame_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Runs for the full time even when nothing is waiting, because processEvents returns as soon
    // as the queue is empty. Use it where the check is that nothing changes, as there is no event
    // to wait for then.
    void Settle(int ms = 60) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Runs the event loop until the frame shows `pane` (true) or a generous
    // deadline passes (false); every pane shown on the way is kept in `seen`.
    bool WaitForPane(int pane, std::vector<int>* seen = nullptr) {
        // The pane is read before any event is handled, so a pane already showing returns at once
        // and the starting pane is the first entry in `seen`. Repeats are folded: 106, 106, 109 is
        // kept as 106, 109.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            const int now = frame_->CurrentPane();
            if (seen && (seen->empty() || seen->back() != now))
                seen->push_back(now);
            if (now == pane)
                return true;
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return false;
    }
};

} // namespace

TEST_F(PanelFrameTest, PanesAreBuiltFromTheirGroupsInOrder) {
    frame_->ShowPane(101);
    EXPECT_EQ(frame_->Bar().Groups(), (std::vector<int>{132, 139, 168, 166, 150}));
    frame_->ShowPane(102);
    EXPECT_EQ(frame_->Bar().Groups(), (std::vector<int>{165, 149, 148, 158}));
    // No presentation with a data slide: no "Reduce file size" group.
    frame_->ShowPane(103);
    EXPECT_EQ(frame_->Bar().Groups(), (std::vector<int>{130, 156, 158}));
    // The groups of pane 103 must go as well, not stay behind under an unknown pane.
    frame_->ShowPane(108); // no such pane: nothing
    EXPECT_TRUE(frame_->Bar().Groups().empty());
}

TEST_F(PanelFrameTest, WithoutThePresentationProgramItSaysSoOnceAndWaits) {
    // Started before the frame is shown, so that the first report is caught too.
    testing::internal::CaptureStderr();
    frame_->show();
    // Two polls pass; only this timer ends the loop (the panel's own quit
    // would end it with 0).
    QTimer::singleShot(2300, &App(), [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 7) << "the panel ended";
    const std::string said = testing::internal::GetCapturedStderr();
    // The second search starts one character after the first hit, so it finds only a repeated
    // report.
    const size_t first = said.find("Unable to find PowerPoint.");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(said.find("Unable to find PowerPoint.", first + 1), std::string::npos) << "said again";
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(frame_->CurrentPane(), 114);
    EXPECT_FALSE(frame_->PowerPointReady());
    EXPECT_EQ(frame_->width(), 220);
}

TEST_F(PanelFrameTest, StartedByTheAddInWithoutItsHostItSaysSoAndEnds) {
    testing::internal::CaptureStderr();
    // Set before the frame is shown and the event loop starts, so it already holds when the search
    // for the program fails.
    frame_->EndWithoutHost();
    frame_->show();
    // A fallback that keeps the test from hanging: 0 means the panel quit by itself, 7 that it was
    // still running after two seconds.
    QTimer::singleShot(2000, &App(), [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0) << "the panel waited";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to find PowerPoint."), std::string::npos);
}

TEST_F(PanelFrameTest, ThePanelIsNeitherMinimisedNorMaximisedNorMovedAway) {
    frame_->show();
    Settle();
    // Read only after the events of showing have run, so that this is the settled placement.
    const QRect placed = frame_->geometry();
    const std::pair<const char*, std::function<void()>> attempts[] = {
        {"maximised", [&] { frame_->showMaximized(); }},
        {"minimised", [&] { frame_->showMinimized(); }},
        {"full screen", [&] { frame_->showFullScreen(); }},
        {"moved", [&] { frame_->move(placed.x() - 300, placed.y() + 40); }},
    };
    // The attempts share one frame, so each starts from the placement the one before had to leave
    // restored.
    for (const auto& [what, attempt] : attempts) {
        attempt();
        Settle();
        EXPECT_EQ(frame_->windowState(), Qt::WindowNoState) << what;
        EXPECT_EQ(frame_->geometry(), placed) << what;
        EXPECT_TRUE(frame_->isVisible()) << what;
    }
}

TEST_F(PanelFrameTest, WhereItCannotSlideAwayThePanelIsAlwaysKeptVisible) {
    // Offscreen there is no screen edge to watch: no "Keep the panel
    // visible" button, and a stored auto-hide is switched off.
    frame_.reset();
    PanelOptions(*store_).WriteAutoHideOption(true);
    frame_ = std::make_unique<MainFrame>(*store_, StartState{});
    // A fresh PanelOptions reads the store again, so this checks the stored value and not just the
    // frame's own state.
    EXPECT_FALSE(PanelOptions(*store_).ReadAutoHideOption());
    const QAction* keep = frame_->findChild<QAction*>("keepVisible");
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->isVisible());
}

TEST_F(PanelFrameTest, TheKeyboardGoesToTheCurrentPanesGalleryOrGroups) {
    frame_->show();
    Settle();
    const std::pair<int, const char*> cases[] = {
        {101, "mainBar"}, {117, "typeGallery"}, {119, "chartGallery"}, {102, "mainBar"}};
    QWidget elsewhere; // another window had the activation
    elsewhere.show();
    // For each pane the activation goes to the other window and comes back, so that the frame has
    // to place the focus anew.
    for (const auto& [pane, control] : cases) {
        frame_->ShowPane(pane);
        elsewhere.activateWindow();
        Settle();
        frame_->activateWindow();
        Settle();
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << pane;
        const QWidget* expected = frame_->findChild<QWidget*>(control);
        ASSERT_NE(expected, nullptr) << control;
        // The focus may sit on a child, such as a link inside the bar, so an ancestor counts as
        // well.
        EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus))
            << pane << ": " << focus->objectName().toStdString();
    }
}

TEST_F(PanelFrameTest, AddInMessagesShowTheirPanesAfterTheActionTimer) {
    frame_->show();
    Settle();
    frame_->OnPostedMessage(ProgramSignals::ShowCharts);
    EXPECT_EQ(frame_->CurrentPane(), 114); // deferred
    EXPECT_TRUE(WaitForPane(106)) << frame_->CurrentPane();
    frame_->OnPostedMessage(ProgramSignals::ShowPanelHome);
    frame_->OnPostedMessage(ProgramSignals::ShowInsertList); // the last of quick posts wins
    // The list starts with 106, the pane still showing when the wait begins. A home pane in
    // between would make it 106, 101, 109.
    std::vector<int> seen;
    EXPECT_TRUE(WaitForPane(109, &seen)) << frame_->CurrentPane();
    EXPECT_EQ(seen, (std::vector<int>{106, 109})); // the home pane never came up
}

TEST_F(PanelFrameTest, WhileEditingPanesCannotBeChanged) {
    frame_->show();
    Settle();
    frame_->ShowPane(102);
    frame_->OnPostedMessage(ProgramSignals::EditingStarted);
    frame_->OnLink(158, 32777); // "Return to Home panel"
    // Pane changes can be deferred, so the refused link gets time to act before the pane is
    // checked.
    Settle();
    EXPECT_EQ(frame_->CurrentPane(), 102);
    EXPECT_FALSE(frame_->findChild<QComboBox*>("paneBox")->isEnabled());
    frame_->OnPostedMessage(ProgramSignals::EditingFinished);
    // The same link as before now works, which shows that the edit was what held it back.
    frame_->OnLink(158, 32777);
    EXPECT_TRUE(WaitForPane(101)) << frame_->CurrentPane();
}

TEST_F(PanelFrameTest, ClosingWithoutThePresentationProgramEndsThePanel) {
    frame_->show();
    Settle();
    // close() delivers the close event at once and returns false if the frame ignores it, so no
    // event loop is needed here.
    EXPECT_TRUE(frame_->close()); // accepted, not hidden
}
