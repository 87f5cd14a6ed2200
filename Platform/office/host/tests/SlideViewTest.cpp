/*
 * Shows a slide view offscreen and counts its paint events to check that refreshing repaints it
 * only after a visible change. The fixture opens a generated deck and takes its first window; an
 * event filter on the view does the counting. Each step compares the count with one saved after
 * the event loop has settled, so paints left over from an earlier step are not charged to the
 * next.
 */
#include "Platform/office/host/SlideView.h"
#include "Platform/office/model/Presentation.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the view still paints while being counted.
        return false;
    }
};

class SlideViewTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "user-interface tests do not run under ThreadSanitizer";
#endif
        // Must precede the QApplication, which picks its platform plugin on construction; a
        // platform already set is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qt_ = std::make_unique<QApplication>(argc_, argv_);
        app_ = std::make_shared<Office::Application>();
        app_->Open((fs::path(DM_TESTDATA) / "generated-deck.pptx").string(), true);
        window_ = app_->windows.front();
    }
    void TearDown() override {
        app_.reset();
        qt_.reset();
    }
    // Runs the event loop over what is pending.
    static void Settle() {
        // Several passes, because handling one event can post another, such as a paint.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    std::shared_ptr<Office::Application> app_;
    std::shared_ptr<Office::DocumentWindow> window_;

private:
    // QApplication keeps references to these, so they are declared before qt_ and outlive it.
    int argc_ = 1;
    char name_[8] = "qttest";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> qt_;
};

// The host asks its views to refresh many times a second: a view paints
// again only when the slide, its content or the selection changed.
TEST_F(SlideViewTest, PaintsAgainOnlyWhenWhatItShowsChanged) {
    Office::SlideView view(app_, window_);
    PaintCounter counter;
    view.installEventFilter(&counter);
    view.resize(800, 600);
    view.show();
    Settle();
    ASSERT_GT(counter.paints, 0);

    const int shown = counter.paints;
    for (int i = 0; i < 10; ++i) {
        view.Refresh();
        Settle();
    }
    EXPECT_EQ(shown, counter.paints) << "painted again with nothing changed";

    const auto shapes = window_->presentation->SlideAt(window_->slideIndex)->Shapes();
    ASSERT_FALSE(shapes.empty());
    app_->Select(window_, {shapes.front()}, true);
    view.Refresh();
    Settle();
    EXPECT_GT(counter.paints, shown) << "a new selection was not marked";

    // New baseline with the selection drawn: an unchanged selection must not cause a paint either.
    const int selected = counter.paints;
    view.Refresh();
    Settle();
    EXPECT_EQ(selected, counter.paints);

    app_->Unselect(window_);
    view.Refresh();
    Settle();
    EXPECT_GT(counter.paints, selected) << "the cleared selection stayed marked";
}

} // namespace
