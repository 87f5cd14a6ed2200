// pphost: the presentation host process, or with --control a command to it.
#include "Platform/automation/HostSocket.h"
#include "Platform/desktop/qt/QtDesktopBackend.h"
#include "Platform/office/host/Host.h"
#include "Platform/office/host/HostControl.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--control")
        return Office::RunControl(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                  std::cerr);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Office::ControlUsage();
        return 0;
    }
    // Pictures are drawn off screen; the host shows no window of its own.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication gui(argc, argv);
    Desktop::InstallQtDesktop();
    struct sigaction sa {};
    sa.sa_handler = OnSignal; // no SA_RESTART: the wait returns at once
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        Office::Host host(Automation::HostSocket::Path());
        for (const std::string& file : args)
            host.Open(file, std::cerr);
        host.Run(stopRequested);
    } catch (const std::exception& e) {
        std::cerr << "pphost: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
