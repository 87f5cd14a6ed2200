#include "Addin/signals/ProgramSignals.h"
#include "Panel/app/MainFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace DioramixPanel;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "panel_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The frame without a presentation program running (the test environment
// has none): it waits on the "Opening PowerPoint." pane.
class PanelFrameTest : public testing::Test {
protected:
    std::filesystem::path dir_ =
        std::filesystem::path(testing::TempDir()) / ("panel-frame-" + std::to_string(getpid()));
    std::unique_ptr<Registry::Store> store_;
    std::unique_ptr<MainFrame> frame_;

    void SetUp() override {
        App();
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<Registry::Store>(dir_ / "registry.json");
        frame_ = std::make_unique<MainFrame>(*store_, StartState{});
    }
    void TearDown() override {
        frame_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Settle(int ms = 60) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Runs the event loop until the frame shows `pane` (true) or a generous
    // deadline passes (false); every pane shown on the way is kept in `seen`.
    bool WaitForPane(int pane, std::vector<int>* seen = nullptr) {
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
    frame_->ShowPane(108); // no such pane: nothing
    EXPECT_TRUE(frame_->Bar().Groups().empty());
}

TEST_F(PanelFrameTest, WithoutThePresentationProgramItSaysSoAndEnds) {
    testing::internal::CaptureStderr();
    bool quit = false;
    const QMetaObject::Connection c =
        QObject::connect(&App(), &QCoreApplication::aboutToQuit, [&quit] { quit = true; });
    frame_->show();
    QTimer::singleShot(200, &App(), [] { QCoreApplication::exit(0); });
    QApplication::exec();
    QObject::disconnect(c);
    EXPECT_TRUE(quit);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to find PowerPoint."), std::string::npos);
    EXPECT_EQ(frame_->CurrentPane(), 114);
    EXPECT_FALSE(frame_->PowerPointReady());
    EXPECT_EQ(frame_->width(), 220);
}

TEST_F(PanelFrameTest, AddInMessagesShowTheirPanesAfterTheActionTimer) {
    frame_->show();
    Settle();
    frame_->OnPostedMessage(ProgramSignals::ShowCharts);
    EXPECT_EQ(frame_->CurrentPane(), 114); // deferred
    EXPECT_TRUE(WaitForPane(106)) << frame_->CurrentPane();
    frame_->OnPostedMessage(ProgramSignals::ShowPanelHome);
    frame_->OnPostedMessage(ProgramSignals::ShowInsertList); // the last of quick posts wins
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
    Settle();
    EXPECT_EQ(frame_->CurrentPane(), 102);
    EXPECT_FALSE(frame_->findChild<QComboBox*>("paneBox")->isEnabled());
    frame_->OnPostedMessage(ProgramSignals::EditingFinished);
    frame_->OnLink(158, 32777);
    EXPECT_TRUE(WaitForPane(101)) << frame_->CurrentPane();
}

TEST_F(PanelFrameTest, ClosingWithoutThePresentationProgramEndsThePanel) {
    frame_->show();
    Settle();
    EXPECT_TRUE(frame_->close()); // accepted, not hidden
}
