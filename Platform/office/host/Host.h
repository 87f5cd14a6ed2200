#pragma once
#include "Platform/automation/SocketServer.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/windows/Broker.h"

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Office {

// The presentation host: keeps the open presentations, their windows and
// selection, serves the presentation object model to other processes over
// the host socket, and runs the window broker. Its frame window is
// registered with the broker like any program's window.
class Host {
public:
    // Raises std::runtime_error when the socket cannot be made (another host
    // runs, the runtime folder is not private).
    explicit Host(const std::string& socketPath);
    ~Host();

    // Opens a presentation with a window; a failure is written to `errors`.
    bool Open(const std::string& path, std::ostream& errors);
    // Serves clients until Quit is called or `stop` becomes true.
    void Run(const volatile std::sig_atomic_t& stop);

    Windows::Handle FrameWindow() const { return frame_; }
    const std::shared_ptr<Application>& App() const { return app_; }

    // The frame window's class name, one the programs look for.
    static constexpr const char* FrameClass = "PP12FrameClass";
    static constexpr const char* FrameTitle = "Presentation Host";

private:
    std::shared_ptr<Application> app_;
    std::shared_ptr<AutomationServer> server_;
    Automation::SocketServer socket_;
    Windows::Broker broker_;
    Windows::Handle frame_ = 0;
};

} // namespace Office
