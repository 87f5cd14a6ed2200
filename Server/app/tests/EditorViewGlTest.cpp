// The editor's view drawing a real scene through the product's renderer and
// routing input to the current interaction state.
#include "Platform/ui/InputMessage.h"
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/DmDoc.h"
#include "Server/editor/DmViewWindow.h"
#include "Server/editor/SessionLink.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/services/ControlState.h"
#include "Server/model/tests/ScratchFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A state that writes down what reaches it.
class RecordingState : public DmView::ControlState {
public:
    explicit RecordingState(std::vector<std::string>& log) : log_(log) {}
    void OnMouseMove(unsigned flags, int x, int y) override { Add("move", flags, x, y); }
    void OnLButtonDown(unsigned flags, int x, int y) override { Add("ldown", flags, x, y); }
    void OnLButtonUp(unsigned flags, int x, int y) override { Add("lup", flags, x, y); }
    void OnLButtonDblClk(unsigned flags, int x, int y) override { Add("ldbl", flags, x, y); }
    void OnKeyDown(unsigned code, unsigned, unsigned flags) override { Add("keydown", flags, code, 0); }
    void OnChar(unsigned code, unsigned, unsigned) override { Add("char", 0, code, 0); }
    bool OnSysKeyDown(unsigned code, unsigned, unsigned flags) override {
        Add("syskeydown", flags, code, 0);
        return true;
    }
    void OnTimer(unsigned id) override { Add("timer", 0, static_cast<int>(id), 0); }
    void OnAfterPaint() override { log_.push_back("afterpaint"); }

private:
    void Add(const char* what, unsigned flags, int a, int b) {
        log_.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(a) + " " +
                       std::to_string(b));
    }
    std::vector<std::string>& log_;
};

class EditorView : public EditorTestApp {
protected:
    void SetUp() override {
        if (!SetUpApp())
            return;
        document = std::make_unique<DmView::DmDoc>();
        document->OnNewDocument();
        view = std::make_unique<DmView::DmViewWindow>(*document);
        view->resize(320, 240);
    }
    void TearDown() override {
        view.reset();
        document.reset();
        app.reset();
    }

    // Opens the description as the edit's picture.
    class FileLink : public DmView::SessionLink {
    public:
        Opened OpenSelectedPicture() override {
            DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription();
            if (!description->LoadXmlText(ReadFile(file), 0))
                return Opened::Refused;
            description->SetTarget(90, 67.5, 540, 405, false, true, false);
            description->Apply(-1);
            return Opened::Picture;
        }
        std::string file;
    };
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
        return condition();
    }

    QImage Grab() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<DmView::DmDoc> document;
    std::unique_ptr<DmView::DmViewWindow> view;
    FileLink link;
};

} // namespace

TEST_F(EditorView, ShowsTheSceneAndItsRefinedPicture) {
    OpenOnStart(DM_SOURCE_DIR "/samples/solids.xml");
    view->show();
    // Attaching shows the clear colour, the quick pass and then the
    // refined one follow.
    ASSERT_TRUE(WaitFor([&] { return view->IsEditActive() && view->ShownPictureSerial() >= 3; }));
    const QImage image = Grab();
    ASSERT_EQ(image.width(), 320);
    // The solids stand on white: a good share of the window is coloured.
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                ++coloured;
        }
    EXPECT_GT(coloured, 80 * 60 / 20);
    // Nothing new arrives while the scene does not change.
    const long settled = view->ShownPictureSerial();
    Pump(300);
    EXPECT_EQ(view->ShownPictureSerial(), settled);
}

TEST_F(EditorView, InputReachesTheStateOnlyOnceTheRendererIsAttached) {
    std::vector<std::string> log;
    DmControl::Context::Instance().SetState(new RecordingState(log));
    const QPointF at(40, 30);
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
    log.clear();
    press();
    QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(view.get(), &up);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(view.get(), &letter);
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
    EXPECT_EQ(log, expected);
}

TEST_F(EditorView, TimersReachTheStateAndTheirIdsAreNeverZero) {
    std::vector<std::string> log;
    DmControl::Context::Instance().SetState(new RecordingState(log));
    const int id = view->StartTimer(5);
    EXPECT_NE(id, 0);
    EXPECT_NE(view->NextTimerId(), id);
    ASSERT_TRUE(WaitFor([&] { return !log.empty(); }));
    view->KillTimer(id);
    EXPECT_EQ(log.front(), "timer 0 " + std::to_string(id) + " 0");
}
