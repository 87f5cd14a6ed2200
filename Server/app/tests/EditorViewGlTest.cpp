// The editor's view drawing a real scene through the product's renderer and
// routing input to the current interaction state.
#include "Platform/ui/InputMessage.h"
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/session/SessionLink.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/services/ControlState.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/render/picture/DescriptionPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the bytes unchanged, since binary mode does no translation of line ends. A file that
// cannot be opened gives an empty string and no error, so a wrong path only shows up later, in
// whatever uses the text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A state that writes down what reaches it.
class RecordingState : public DmView::ControlState {
public:
    // The log stays the test's own. The state holds only a reference, so the test can read and
    // clear the entries while the state is in use.
    explicit RecordingState(std::vector<std::string>& log) : log_(log) {}
    void OnMouseMove(unsigned flags, int x, int y) override { Add("move", flags, x, y); }
    void OnLButtonDown(unsigned flags, int x, int y) override { Add("ldown", flags, x, y); }
    void OnLButtonUp(unsigned flags, int x, int y) override { Add("lup", flags, x, y); }
    void OnLButtonDblClk(unsigned flags, int x, int y) override { Add("ldbl", flags, x, y); }
    // A key has no position: its code takes the place of x, and y is written as 0. The repeat
    // count is left out, here and in the other key entries.
    void OnKeyDown(unsigned code, unsigned, unsigned flags) override { Add("keydown", flags, code, 0); }
    void OnChar(unsigned code, unsigned, unsigned) override { Add("char", 0, code, 0); }
    bool OnSysKeyDown(unsigned code, unsigned, unsigned flags) override {
        Add("syskeydown", flags, code, 0);
        return true;
    }
    // The timer's id takes the place of x, so timer 7 is written as "timer 0 7 0".
    void OnTimer(unsigned id) override { Add("timer", 0, static_cast<int>(id), 0); }
    // This entry has no numbers and comes from painting, not from a test's own events. A test that
    // compares the whole log has to clear it after the view has been shown.
    void OnAfterPaint() override { log_.push_back("afterpaint"); }

private:
    // Writes one entry as the name and three numbers with spaces between them. A button released
    // at (40, 30) with no flags becomes "lup 0 40 30".
    void Add(const char* what, unsigned flags, int a, int b) {
        log_.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(a) + " " +
                       std::to_string(b));
    }
    std::vector<std::string>& log_;
};

// Holds a bare view without the main frame, and leaves it hidden. Each test decides what to set up
// before show(), which is how the state before the renderer is attached can be tested at all.
class EditorView : public EditorTestApp {
protected:
    void SetUp() override {
        // After a skip the document and the view stay null, and TearDown then has nothing to
        // release.
        if (!SetUpApp())
            return;
        document = std::make_unique<DmView::DmDoc>();
        document->OnNewDocument();
        view = std::make_unique<DmView::DmViewWindow>(*document);
        // ShowsTheSceneAndItsRefinedPicture counts on this size, both for the width it checks and
        // for its number of samples.
        view->resize(320, 240);
    }
    // The order matters: the view was built on the document and has to go before it, and Qt needs
    // every widget gone before the application object.
    void TearDown() override {
        view.reset();
        document.reset();
        app.reset();
    }

    // Opens the description as the edit's picture.
    class FileLink : public DmView::SessionLink {
    public:
        // Stands in for a picture selected in the presentation. The description is read from the
        // file at the moment the view asks for it, so the file has to be set before the view is
        // shown. Text that does not load is answered with Refused.
        Opened OpenSelectedPicture() override {
            DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription();
            if (!description->LoadXmlText(ReadFile(file), 0))
                return Opened::Refused;
            // The frame is 540 by 405 points. The scale test builds on these numbers: its first
            // window of 720 by 540 pixels is this frame at 4/3 pixels per point, and its rendering
            // job uses the same left edge and size.
            description->SetTarget(90, 67.5, 540, 405, false, true, false);
            description->Apply(-1);
            return Opened::Picture;
        }
        // With the default width of 0 it answers false, so a test that sets no slide size runs
        // without a slide.
        bool GetSlideScreenSize(double& width, double& height) override {
            width = slideWidth;
            height = slideHeight;
            return slideWidth > 0.0;
        }
        std::string file;
        // The slide as the presentation shows it; none when 0.
        double slideWidth = 0.0, slideHeight = 0.0;
    };
    // Has to come before show(), and again for each new view, because the link is set on the view.
    // The link itself is a member of the fixture and outlives the views that point to it.
    void OpenOnStart(const std::string& file) {
        link.file = file;
        view->SetSessionLink(&link);
    }

    // Lets the event loop run until the condition holds or 20 s pass.
    template <class F> bool WaitFor(F condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The condition is asked once more, so one that came true in the last round still counts.
        // It is called many times and should have no side effects.
        return condition();
    }

    // One fixed pixel format lets the tests compare red, green and blue without regard to how the
    // widget was grabbed.
    QImage Grab() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<DmView::DmDoc> document;
    std::unique_ptr<DmView::DmViewWindow> view;
    FileLink link;
};

// The width of the blue of the box in one-box.xml, from its leftmost to its
// rightmost pixel.
int BoxWidth(const QImage& image) {
    // The start values lie outside the image, so the first blue pixel replaces both. With no blue
    // at all the result is negative, for example -721 for an image 720 wide, which the check for
    // more than 100 pixels rejects.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Blue has to lead clearly, so white, grey and faint edge pixels drop out: (100, 150,
            // 200) counts, (230, 240, 255) does not because 255 is not above 280.
            if (qBlue(p) > qRed(p) + 50 && qBlue(p) > qGreen(p) + 20)
                left = std::min(left, x), right = std::max(right, x);
        }
    // This is the distance between the outer columns, one less than their number. It makes no
    // difference here, as both sides of each comparison are measured the same way.
    return right - left;
}

} // namespace

TEST_F(EditorView, ShowsTheSceneAndItsRefinedPicture) {
    OpenOnStart(DM_SOURCE_DIR "/samples/solids.xml");
    view->show();
    // Attaching shows the clear colour, the quick pass and then the
    // refined one follow.
    ASSERT_TRUE(WaitFor([&] { return view->IsEditActive() && view->ShownPictureSerial() >= 3; }));
    const QImage image = Grab();
    // A grabbed image has the screen's real pixels, so a display scale other than 1 would show up
    // here before it upset the count below.
    ASSERT_EQ(image.width(), 320);
    // The solids stand on white: a good share of the window is coloured.
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            // Equal parts of red, green and blue are some shade from black to white, so neither
            // the background nor grey shading counts as coloured.
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                ++coloured;
        }
    // Every fourth pixel both ways gives 80 by 60, or 4800 samples. More than 240 of them, 5%,
    // have to be coloured.
    EXPECT_GT(coloured, 80 * 60 / 20);
    // Nothing new arrives while the scene does not change.
    const long settled = view->ShownPictureSerial();
    // Gives a late pass time to arrive; without running the event loop the serial could not be
    // expected to change at all.
    Pump(300);
    EXPECT_EQ(view->ShownPictureSerial(), settled);
}

TEST_F(EditorView, InputReachesTheStateOnlyOnceTheRendererIsAttached) {
    std::vector<std::string> log;
    DmControl::Context::Instance().SetState(new RecordingState(log));
    const QPointF at(40, 30);
    // The same click and arrow key are sent before and after the view is shown, so only the
    // renderer makes the difference. sendEvent delivers at once, and the log can be read without
    // running the event loop.
    auto press = [&] {
        QMouseEvent down(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(view.get(), &down);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &key);
    };
    press();
    EXPECT_TRUE(log.empty());

    view->show();
    ASSERT_TRUE(WaitFor([&] { return view->ShownPictureSerial() >= 2; }));
    // Drops what was written while the view came up, such as "afterpaint", so that the comparison
    // below sees only the events sent here.
    log.clear();
    press();
    // On a release the button is no longer among those held down, hence the flags of 0 in "lup 0
    // 40 30".
    QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(view.get(), &up);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(view.get(), &letter);
    // With Alt held the key arrives as a system key alone: neither "keydown" nor "char" follows,
    // although the event carries the text "f".
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
    QApplication::sendEvent(view.get(), &alt);
    const std::vector<std::string> expected = {
        "ldown " + std::to_string(Ui::MkLButton | Ui::MkShift) + " 40 30",
        "keydown " + std::to_string(Ui::KfExtended) + " " + std::to_string(Ui::VkLeft) + " 0",
        "lup 0 40 30",
        "keydown 0 65 0",
        "char 0 97 0",
        "syskeydown " + std::to_string(Ui::KfAltDown) + " 70 0",
    };
    // Comparing the whole list also proves the order and that nothing else arrived, for example no
    // "char" for the arrow key.
    EXPECT_EQ(log, expected);
}

TEST_F(EditorView, TimersReachTheStateAndTheirIdsAreNeverZero) {
    std::vector<std::string> log;
    DmControl::Context::Instance().SetState(new RecordingState(log));
    const int id = view->StartTimer(5);
    EXPECT_NE(id, 0);
    // The next id must differ from the one still running, or two timers could not be told apart.
    EXPECT_NE(view->NextTimerId(), id);
    ASSERT_TRUE(WaitFor([&] { return !log.empty(); }));
    view->KillTimer(id);
    // The view is never shown here, so no paint entry can come first. Only the front is compared,
    // because the timer may have fired more than once before it was stopped.
    EXPECT_EQ(log.front(), "timer 0 " + std::to_string(id) + " 0");
}

TEST_F(EditorView, TheSceneKeepsItsPicturesScaleWhetherTheWindowCoversTheFrameOrTheSlide) {
    // A wide slide, 720 x 405 points, shown at 4/3 pixels per point: the
    // picture's frame (540 x 405 points) covers 720 x 540 pixels of it.
    const std::string file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    auto boxWidthInWindow = [&](int width, int height) {
        // Each size starts from a fresh document and view, released in the same order as in
        // TearDown.
        view.reset();
        document.reset();
        document = std::make_unique<DmView::DmDoc>();
        document->OnNewDocument();
        view = std::make_unique<DmView::DmViewWindow>(*document);
        view->resize(width, height);
        // The slide in pixels: 720 x 4/3 = 960 and 405 x 4/3 = 540.
        link.slideWidth = 960;
        link.slideHeight = 540;
        OpenOnStart(file);
        view->show();
        // EXPECT and not ASSERT, since ASSERT returns without a value and the lambda has to return
        // a width.
        EXPECT_TRUE(WaitFor([&] { return view->IsEditActive() && view->ShownPictureSerial() >= 3; }));
        return BoxWidth(Grab());
    };
    const int overFrame = boxWidthInWindow(720, 540);
    const int overSlide = boxWidthInWindow(960, 540);
    // Makes sure a box was found at all; two images without one could otherwise agree with each
    // other.
    ASSERT_GT(overFrame, 100);
    EXPECT_NEAR(overSlide, overFrame, 3);

    // The picture of the frame at the same pixels per point shows the box
    // as wide as the view did.
    view.reset();
    document.reset();
    DmRenderer::DescriptionPictureJob job;
    job.description = ReadFile(file);
    job.outputFile = scratch.Folder() + "frame.bmp";
    job.width = 720;
    job.height = 540;
    job.antialiasLevel = 0;
    // On a slide 720 points wide the frame is centred with (720 - 540) / 2 = 90 points to its
    // left. It is as high as the slide, 405 points, so its top is 0.
    job.target = {true, 90, 0, 540, 405};
    job.slideWidth = 720;
    job.slideHeight = 405;
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(job.outputFile), "BMP"));
    EXPECT_NEAR(BoxWidth(picture), overFrame, 3);
}
