// pphost: the presentation host process, or with --control a command to it.
#include "Platform/automation/HostSocket.h"
#include "Platform/desktop/qt/QtDesktopBackend.h"
#include "Platform/office/host/Host.h"
#include "Platform/office/host/HostControl.h"

#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// Written by the signal handler and handed to Host::Run: a handler may write this type in one
// piece, and volatile keeps a later read from reusing an earlier value.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

// A variable set to nothing counts as unset, so an empty DISPLAY leads to the off-screen host just
// as a missing one does.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Decided before any Qt object exists, so a control command needs no display.
    if (!args.empty() && args[0] == "--control")
        return Office::RunControl(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                  std::cerr);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Office::ControlUsage();
        return 0;
    }
    Office::Host::Options options;
    bool offscreen = false;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--offscreen")
            offscreen = true;
        else if (args[i] == "--host-version" && i + 1 < args.size())
            options.version = args[++i];
        else
            files.push_back(args[i]);
    }
    // Without a display (or when asked) the host shows no window and draws
    // its pictures off screen.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        offscreen = true;
    // Has to come before the QApplication, which reads the variable as it is constructed; the 1
    // replaces a value already set.
    if (offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else if (const char* platform = std::getenv("QT_QPA_PLATFORM");
             platform && std::strcmp(platform, "offscreen") == 0)
        offscreen = true;
    QApplication gui(argc, argv);
    // The host also serves clients with no window open, so closing the last one must not quit the
    // event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    Desktop::InstallQtDesktop();
    options.showWindows = !offscreen;
    struct sigaction sa {};
    sa.sa_handler = OnSignal; // no SA_RESTART: the wait returns at once
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // A client that hangs up while the host writes to it would otherwise end the process; now the
    // write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        Office::Host host(Automation::HostSocket::Path(), options, std::cerr);
        // Before the files, so that the add-ins hear of these decks opening.
        host.LoadAddIns();
        for (const std::string& file : files)
            host.Open(file, std::cerr);
        host.Run(stopRequested);
    } catch (const std::exception& e) {
        std::cerr << "pphost: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
