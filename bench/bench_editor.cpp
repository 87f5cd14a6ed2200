// The editor's start of an edit: from the frame being shown over a picture
// (what /Edit asks of the resident editor) to the first quick picture and to
// the refined picture in the view, for a 20-shape scene at 1280x800. The
// picture is read from a description file the way the link opens a tagged
// picture; the start of the process and the host's calls are not counted.
// Then the frame time while a shape is dragged with mouse events sent to the
// view: from each move to the next picture the view shows. The press is
// held past the drag delay (longer for a shape the press selects) before
// the first move, and each wait has a time limit of its own.
#include "Server/app/ProductServices.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/session/SessionLink.h"
#include "Server/editor/states/DraggingStates.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/Scene.h"
#include "Server/model/services/Renderer.h"
#include "bench/BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class FileLink : public DmView::SessionLink {
public:
    explicit FileLink(std::string text) : text_(std::move(text)) {}
    Opened OpenSelectedPicture() override {
        DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription();
        if (!description->LoadXmlText(text_, 0))
            return Opened::Refused;
        description->SetTarget(60, 110, 600, 375, false, false, false);
        description->Apply(-1);
        return Opened::Picture;
    }

private:
    std::string text_;
};

// Runs the event loop until the condition holds or the time is up.
template <class F> bool WaitFor(F condition, int milliseconds = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return condition();
}

// Says why the benchmark stops; the exit status.
int Fail(const char* format, int number) {
    std::fprintf(stderr, "bench_editor: ");
    std::fprintf(stderr, format, number);
    std::fprintf(stderr, "\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* file = argc > 1 ? argv[1] : DM_SOURCE_DIR "/samples/solids.xml";
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.empty()) {
        std::fprintf(stderr, "bench_editor: cannot read %s\n", file);
        return 1;
    }
    DmControl::InstallProductServices();
    DmView::DmDoc document;
    document.OnNewDocument();
    DmView::MainFrame frame(document);
    FileLink link(text);
    frame.GetView().SetSessionLink(&link);
    frame.GetView().setFixedSize(1280, 800);
    Bench::Spread quick, refined;
    constexpr int kRuns = 5;
    for (int run = 0; run < kRuns; ++run) {
        const Bench::Clock::time_point start = Bench::Clock::now();
        frame.show();
        const long before = frame.GetView().ShownPictureSerial();
        // The view shows the attach's clear colour, the quick pass and then
        // the refined pass.
        if (!WaitFor([&] { return frame.GetView().ShownPictureSerial() >= before + 2; }))
            return Fail("edit %d showed no first picture within 60 s", run + 1);
        quick.values.push_back(Bench::SecondsSince(start) * 1e3);
        if (!WaitFor([&] { return frame.GetView().ShownPictureSerial() >= before + 3; }))
            return Fail("edit %d showed no refined picture within 60 s", run + 1);
        refined.values.push_back(Bench::SecondsSince(start) * 1e3);
        frame.GetView().DiscardChanges();
    }
    // A drag of the first shape through the view's mouse events.
    DmView::DmViewWindow& view = frame.GetView();
    frame.show();
    const long started = view.ShownPictureSerial();
    if (!WaitFor([&] { return view.ShownPictureSerial() >= started + 3; }))
        return Fail("the edit before the drag showed no refined picture within 60 s", 0);
    DmControl::Context& context = DmControl::Context::Instance();
    const Desktop::Point centre =
        context.GetRenderer()->Project(context.GetScene()->GetTopLevelItems().begin()->second->GetCenter());
    QPoint at(centre.x, context.GetRenderer()->GetViewportSize().cy - centre.y);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    // The drag starts when the view's drag timer fires; moves before that
    // go to the ready state and show nothing.
    if (!WaitFor([&] { return dynamic_cast<DmView::DraggingState*>(context.GetState()) != nullptr; }, 5000))
        return Fail("the press did not start a drag within 5 s", 0);
    std::vector<double> frames;
    constexpr int kMoves = 60;
    constexpr int kMoveTimeoutMs = 5000;
    for (int i = 0; i < kMoves; ++i) {
        at += QPoint(i % 20 < 10 ? 4 : -4, i % 2 ? 2 : -2);
        const long shown = view.ShownPictureSerial();
        const Bench::Clock::time_point start = Bench::Clock::now();
        send(QEvent::MouseMove, Qt::LeftButton);
        if (!WaitFor([&] { return view.ShownPictureSerial() > shown; }, kMoveTimeoutMs))
            return Fail("move %d of the drag showed no picture within 5 s", i + 1);
        frames.push_back(Bench::SecondsSince(start) * 1e3);
    }
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    std::sort(frames.begin(), frames.end());

    std::printf("time from /Edit to the first refined picture for a 20-shape scene at 1280x800\n");
    std::printf("edit start, %s, view %dx%d\n", file, frame.GetView().width(), frame.GetView().height());
    std::printf("  first edit of the process: first picture %.0f ms, refined picture %.0f ms\n",
                quick.values[0], refined.values[0]);
    quick.values.erase(quick.values.begin());
    refined.values.erase(refined.values.begin());
    std::printf(
        "  later edits (%d): first picture median %.0f ms (min %.0f, max %.0f), refined picture median "
        "%.0f ms (min %.0f, max %.0f)\n",
        kRuns - 1, quick.Median(), quick.Min(), quick.Max(), refined.Median(), refined.Min(), refined.Max());
    std::printf("frame time while dragging measured through the view (%d moves): median %.2f ms, p95 %.2f "
                "ms, min %.2f ms, max %.2f ms\n",
                kMoves, frames[frames.size() / 2], frames[frames.size() * 95 / 100], frames.front(),
                frames.back());
    return 0;
}
