#pragma once
#include "Platform/automation/SocketServer.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/host/AddInHost.h"
#include "Platform/office/host/EventService.h"
#include "Platform/windows/Broker.h"

#include <csignal>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Office {

class HostWindows;

// The presentation host: keeps the open presentations, their windows and
// selection, serves the presentation object model to other processes over
// the host socket, runs the window broker and the loaded add-ins, and, with
// a display, shows a frame window per open presentation. Its frame window is
// registered with the broker like any program's window.
class Host {
public:
    struct Options {
        // Frame windows on the desktop; without, the host runs unseen.
        bool showWindows = false;
        // Application.Version as the host reports it.
        std::string version;
    };
    // Raises std::runtime_error when the socket cannot be made (another host
    // runs, the runtime folder is not private).
    Host(const std::string& socketPath, const Options& options, std::ostream& errors);
    explicit Host(const std::string& socketPath);
    ~Host();

    // Loads the add-ins registered for the user (before the files open, as
    // the program does at start).
    void LoadAddIns();
    // Opens a presentation with a window; a failure is written to `errors`.
    bool Open(const std::string& path, std::ostream& errors);
    // Serves clients and the windows until Quit is called or `stop`
    // becomes true; needs a QApplication. The add-ins are unloaded at the end.
    void Run(const volatile std::sig_atomic_t& stop);
    // Serves what the socket has ready and delivers the events raised.
    void Serve();

    Windows::Handle FrameWindow() const { return frame_; }
    const std::shared_ptr<Application>& App() const { return app_; }
    AddInHost& AddIns() { return *addIns_; }
    Windows::Broker& GetBroker() { return broker_; }
    // The frame windows; null when the host runs unseen.
    HostWindows* Frames() const { return windows_.get(); }

    // The frame window's class name, one the programs look for.
    static constexpr const char* FrameClass = "PP12FrameClass";
    static constexpr const char* FrameTitle = "Presentation Host";

private:
    void WatchDescriptors();

    std::ostream& errors_;
    std::shared_ptr<Application> app_;
    std::shared_ptr<AutomationServer> server_;
    Automation::SocketServer socket_;
    Windows::Broker broker_;
    EventService events_;
    Windows::Handle frame_ = 0;
    std::unique_ptr<AddInHost> addIns_;
    std::unique_ptr<HostWindows> windows_;
    bool serving_ = false;
    int epoll_ = -1;
    std::map<int, short> watched_;
};

} // namespace Office
