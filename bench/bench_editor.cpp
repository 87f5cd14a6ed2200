// The editor's start of an edit: from the frame being shown over a picture
// (what /Edit asks of the resident editor) to the first quick picture and to
// the refined picture in the view, for a 20-shape scene at 1280x800. The
// picture is read from a description file the way the link opens a tagged
// picture; the start of the process and the host's calls are not counted.
#include "Server/app/ProductServices.h"
#include "Server/editor/DmDoc.h"
#include "Server/editor/DmViewWindow.h"
#include "Server/editor/MainFrame.h"
#include "Server/editor/SessionLink.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "bench/BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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

template <class F> bool WaitFor(F condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return condition();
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
            return 1;
        quick.values.push_back(Bench::SecondsSince(start) * 1e3);
        if (!WaitFor([&] { return frame.GetView().ShownPictureSerial() >= before + 3; }))
            return 1;
        refined.values.push_back(Bench::SecondsSince(start) * 1e3);
        frame.GetView().DiscardChanges();
    }
    std::printf("edit start, %s, view %dx%d\n", file, frame.GetView().width(), frame.GetView().height());
    std::printf("  first edit of the process: first picture %.0f ms, refined picture %.0f ms\n",
                quick.values[0], refined.values[0]);
    quick.values.erase(quick.values.begin());
    refined.values.erase(refined.values.begin());
    std::printf(
        "  later edits (%d): first picture median %.0f ms (min %.0f, max %.0f), refined picture median "
        "%.0f ms (min %.0f, max %.0f)\n",
        kRuns - 1, quick.Median(), quick.Min(), quick.Max(), refined.Median(), refined.Min(), refined.Max());
    return 0;
}
