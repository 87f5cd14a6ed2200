// The side panel: start to a drawn window beside the presentation host,
// pane switches, action dispatch, a strip of 500 thumbnails, and how soon a
// selection change in the host reaches the panel. Runs offscreen with the
// host as its own process and the hosts' recording add-in under the panel's
// add-in identifier.
#include "BenchTiming.h"
#include "Panel/app/MainFrame.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/registry/RegistryStore.h"
#include "Platform/windows/WindowFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;
using namespace DioramixPanel;

namespace {

std::string Load() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

bool SettleUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path dir = fs::temp_directory_path() / ("bench-panel-" + std::to_string(getpid()));
    fs::create_directories(dir);
    setenv("DIORAMIX_REGISTRY", (dir / "registry.json").c_str(), 1);
    setenv("DM_TEST_ADDIN_LOG", (dir / "addin.log").c_str(), 1);
    {
        Registry::Store store(Registry::Store::DefaultFile());
        const std::string key =
            std::string("Software\\Microsoft\\Office\\PowerPoint\\Addins\\") + PanelAutomation::AddInProgId;
        store.SetValue(key, "Path", Registry::Value::Sz(DM_TEST_ADDIN));
        store.SetValue(key, "LoadBehavior", Registry::Value::Dword(3));
    }
    fs::copy_file(fs::path(DM_SOURCE_DIR) / "Panel/core/tests/testdata/list-deck.pptx", dir / "deck.pptx");
    std::printf("bench_panel: load %s, %u cores\n", Load().c_str(), std::thread::hardware_concurrency());
    HostTest::HostProcess host({(dir / "deck.pptx").string()});
    QApplication app(argc, argv);

    // Start: the frame made and shown until it is docked with the Home pane
    // drawn (the host found, the add-in connected, the events heard).
    Registry::Store store(dir / "panel.json");
    const Bench::Clock::time_point start = Bench::Clock::now();
    MainFrame frame(store, StartState{});
    frame.show();
    const bool ready = SettleUntil(
        [&] { return frame.CurrentPane() == 101 && frame.EventSinkConnected() && frame.isVisible(); });
    frame.grab(); // the first pane drawn
    const double startMs = Bench::SecondsSince(start) * 1e3;
    std::printf("panel start to docked, Home pane drawn: %.1f ms%s (goal < 500 ms)\n", startMs,
                ready ? "" : " (NOT READY)");

    // Pane switch: groups rebuilt and drawn.
    int pane = 0;
    const int panes[] = {101, 102, 103, 104, 106, 107};
    const double switchMs = Bench::MedianMs(31, [&] {
        frame.ShowPane(panes[pane++ % 6]);
        frame.grab();
    });
    std::printf("pane switch, drawn: %.2f ms median (goal < 30 ms)\n", switchMs);

    // Action dispatch: a link's action posted until it ran (the 10 ms timer included).
    frame.ShowPane(103);
    const double dispatchMs = Bench::MedianMs(21, [&] {
        frame.OnLink(158, 32777); // "Return to Home panel": action 6
        SettleUntil([&] { return frame.CurrentPane() == 101; });
        frame.ShowPane(103);
    });
    std::printf("action dispatch, posted to done: %.2f ms median (10 ms of it the action timer)\n",
                dispatchMs);

    // A strip of 500 thumbnails: laid out and scrolled by a row.
    QImage picture(84, 63, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = QString::fromStdString((dir / "thumb.png").string());
    picture.save(path);
    CThumbNailControl strip;
    strip.resize(200, 600);
    strip.InitLayout(84, 63, 0.0f);
    for (int i = 0; i < 500; ++i)
        strip.AddButton(path, "", QString::number(i), "");
    strip.show();
    const double layoutMs = Bench::MedianMs(21, [&] {
        strip.resize(strip.width() == 200 ? 201 : 200, 600); // a relayout of every button
        strip.grab();
    });
    std::printf("strip of 500 thumbnails, laid out and drawn: %.2f ms median (goal < 20 ms)\n", layoutMs);
    const double scrollMs = Bench::MedianMs(21, [&] {
        strip.Model().LineDown();
        strip.ArrangeButtons();
        strip.grab();
        strip.Model().LineUp();
        strip.ArrangeButtons();
    });
    std::printf("strip scrolled by a row and drawn: %.2f ms median (goal < 8 ms)\n", scrollMs);

    // A change of the host's view (which changes its selection), made by
    // another program through the object model, until the Home pane's links
    // follow it.
    frame.ShowPane(101);
    SettleUntil([] { return false; }, 100);
    const Automation::Dispatch hostApp = HostTest::HostProcess::Attach();
    const Automation::Dispatch window = hostApp.Wrap(hostApp.Get("ActiveWindow"));
    const auto slideLinkEnabled = [&] {
        TaskGroupWidget* g = frame.Bar().Pane(139);
        return g && g->Control(1002) && g->Control(1002)->isEnabled();
    };
    Bench::Spread selection;
    for (int i = 0; i < 21; ++i) {
        const bool master = i % 2 == 0;
        const Bench::Clock::time_point t = Bench::Clock::now();
        window.Put("ViewType", Automation::Variant::Long(master ? 2 : 1));
        const bool followed = SettleUntil([&] { return slideLinkEnabled() != master; }, 5000);
        selection.values.push_back(followed ? Bench::SecondsSince(t) * 1e3 : 5000.0);
    }
    std::printf("selection change in the host to the Home pane's links: %.1f ms median "
                "(min %.1f, max %.1f; goal < 50 ms)\n",
                selection.Median(), selection.Min(), selection.Max());
    std::printf("bench_panel: load at the end %s\n", Load().c_str());
    fs::remove_all(dir);
    return 0;
}
