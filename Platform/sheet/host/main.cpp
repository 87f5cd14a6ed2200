// sheethost: the spreadsheet stand-in process, or with --control a command
// to it. It serves its object model on its own socket in the user's runtime
// folder; programs find it as the running "Excel.Application".
#include "Platform/automation/HostSocket.h"
#include "Platform/automation/SocketServer.h"
#include "Platform/sheet/SheetControl.h"
#include "Platform/sheet/SheetServer.h"

#include <csignal>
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
        return Sheet::RunControl(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                 std::cerr);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Sheet::ControlUsage();
        return 0;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal; // no SA_RESTART: the wait returns at once
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        auto app = std::make_shared<Sheet::SheetApp>();
        // Files that cannot be read end the stand-in before it serves.
        for (const std::string& file : args)
            app->Open(file);
        auto server = std::make_shared<Sheet::SheetServer>(app);
        Automation::SocketServer socket(Automation::HostSocket::ProgramPath(Sheet::SheetServer::ProgId));
        socket.Publish(Sheet::SheetServer::ProgId, server, server->RootId());
        std::cout << "sheethost: ready" << std::endl;
        while (!stopRequested && !app->quitRequested)
            socket.Poll(200);
    } catch (const std::exception& e) {
        std::cerr << "sheethost: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
