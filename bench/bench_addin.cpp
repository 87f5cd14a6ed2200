// The add-in's button enabling: the refresh that follows a selection
// change in the host, over the host's object model in this process (every
// call goes through the object server's byte encoding, as in the host).
#include "Addin/core/PP10AddInDesigner.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/registry/RegistryStore.h"
#include "bench/BenchTiming.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using Automation::Dispatch;
using Automation::Variant;

namespace {

// Times the add-in's refresh of its buttons in three situations: right after a selection change,
// with shapes still selected, and with nothing selected. main builds a presentation through calls
// by member name, connects the add-in to it and then calls the selection handler itself. Two
// do-nothing environments replace the desktop and the dialogs, so no window or question can hold
// up a run. The three measurements share one host and one selection, so their order matters.
class QuietDesktop : public DioramixAddIn::ProgramEnvironment {
public:
    Window FindWindowByTitle(const std::string&) override { return 0; }
    bool IsWindowVisible(Window) override { return false; }
    bool IsWindowResponsive(Window) override { return false; }
    void PostMessage(Window, std::uint32_t) override {}
    bool StartProgram(const std::vector<std::string>&) override { return true; }
};

// Questions are answered with no and help reports failure, so a path that asks the user goes on at
// once.
class QuietUi : public DioramixAddIn::AddInUi {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    void ShowResolutionDialog(DioramixAddIn::frmResolution&, const DioramixAddIn::StringTable&) override {}
    void SetWaitCursor(bool) override {}
    bool OpenHelp(const std::string&) override { return false; }
};

Dispatch Obj(const Dispatch& from, const char* member, std::vector<Variant> args = {}) {
    return from.Wrap(from.Get(member, std::move(args)));
}

} // namespace

int main() {
    // The process id keeps two runs at the same time out of each other's registry file.
    const auto dir = std::filesystem::temp_directory_path() / ("bench-addin-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Registry::Store store(dir / "registry.json");
    QuietDesktop desktop;
    QuietUi ui;
    auto model = std::make_shared<Office::Application>();
    auto running = Office::AutomationServer::Start(model);
    Dispatch app = running.application;
    Dispatch pres =
        Obj(app, "Presentations").Wrap(Obj(app, "Presentations").Call("Add", {Variant::Long(-1)}));
    Dispatch slides = Obj(pres, "Slides");
    for (int i = 1; i <= 10; ++i)
        slides.Call("Add", {Variant::Long(i), Variant::Long(12)});
    Dispatch shapes = Obj(Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"), "Shapes");
    std::vector<Dispatch> onSlide;
    for (int i = 0; i < 40; ++i) {
        Dispatch s =
            shapes.Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Double(i), Variant::Double(i),
                                                 Variant::Double(50), Variant::Double(50)}));
        // Shapes 0, 2, 4 and so on up to 38 get the tag, so the selections below meet both tagged
        // and untagged shapes.
        if (i % 2 == 0)
            Obj(s, "Tags").Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text("<Dioramix/>")});
        onSlide.push_back(s);
    }
    DioramixAddIn::PP10AddInDesigner addin(dir, store, desktop, ui);
    addin.OnConnection(app, Office::ConnectMode::AfterStartup, {});

    int n = 0;
    // The user's click changes the selection; the host raises the event.
    const double withSelection = Bench::MedianMicroseconds(21, 50, [&] {
        // n has already gone up when the argument is worked out: the first call takes shape 0 with
        // n = 1 and passes 0, the third takes shape 2 with n = 3 and passes -1.
        onSlide[static_cast<size_t>(n++ % 40)].Call("Select", {Variant::Long(n % 3 == 0 ? -1 : 0)});
        addin.WindowSelectionChange({});
    });
    // Works on whatever the last Select left, so it has to stay between the selection loop and
    // Unselect.
    const double refresh = Bench::MedianMicroseconds(21, 50, [&] { addin.WindowSelectionChange({}); });
    Obj(Obj(app, "ActiveWindow"), "Selection").Call("Unselect");
    const double nothingSelected =
        Bench::MedianMicroseconds(21, 50, [&] { addin.WindowSelectionChange({}); });
    std::printf("add-in button enabling (19 buttons, 40 shapes on the slide)\n");
    std::printf("  selection change + refresh      %8.3f ms  (goal < 2 ms)\n", withSelection / 1000);
    std::printf("  refresh, shapes selected        %8.3f ms\n", refresh / 1000);
    std::printf("  refresh, nothing selected       %8.3f ms\n", nothingSelected / 1000);
    addin.OnDisconnection(Office::DisconnectMode::HostShutdown);
    std::filesystem::remove_all(dir);
    return 0;
}
