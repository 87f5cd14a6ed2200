#pragma once
#include "Platform/automation/Dispatch.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/host/AddInInterface.h"
#include "Platform/office/model/Application.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Office {

// The add-ins loaded into the host: each registered library is opened with
// dlopen, made by its factory and connected with the application object (a
// driver on the host's own object server, in process), receives the
// program's events, and is disconnected and closed at the end.
class AddInHost : public ApplicationEventSink {
public:
    // `libraries`: the library registered for each program identifier.
    AddInHost(std::shared_ptr<Application> app, std::shared_ptr<AutomationServer> server,
              std::map<std::string, std::string> libraries, std::ostream& errors);
    ~AddInHost() override;
    AddInHost(const AddInHost&) = delete;
    AddInHost& operator=(const AddInHost&) = delete;

    // Loads and connects every registered add-in marked connected (load
    // behaviour 3) as the program starts. One that cannot be loaded is
    // reported and left disconnected.
    void LoadAtStartup();
    void StartupComplete();
    // Disconnects and unloads every add-in (the program ends).
    void UnloadAll();

    // Loads and connects, or disconnects and unloads, app.addIns[index].
    // Raises Office::Error when the library cannot be loaded or connected.
    void Connect(size_t index, ConnectMode mode);
    void Disconnect(size_t index, DisconnectMode mode);

    // Asks every add-in's frame filter; false when one vetoes the message.
    bool FilterFrameMessage(FrameMessage message);
    size_t LoadedCount() const { return loaded_.size(); }

    // A driver on an object of the host's object server.
    Automation::Dispatch Wrap(std::shared_ptr<class ServerObject> object) const;

    void WindowActivate(const std::shared_ptr<DocumentWindow>& window) override;
    void WindowSelectionChange(const std::shared_ptr<DocumentWindow>& window) override;
    void PresentationOpen(const std::shared_ptr<Presentation>& presentation) override;
    void PresentationClose(const std::shared_ptr<Presentation>& presentation) override;
    void WindowBeforeDoubleClick(const std::shared_ptr<DocumentWindow>& window, bool& cancel) override;
    void ButtonClick(const std::shared_ptr<CommandBarItem>& control, bool& cancelDefault) override;

private:
    struct Loaded;
    // Calls `f` on every loaded add-in; what one raises is reported.
    template <class F> void ForEach(const char* what, F f);
    void Report(const std::string& progId, const std::string& what, const std::string& error);

    std::shared_ptr<Application> app_;
    std::shared_ptr<AutomationServer> server_;
    std::map<std::string, std::string> libraries_;
    std::shared_ptr<Automation::Transport> transport_;
    std::ostream& errors_;
    std::vector<std::unique_ptr<Loaded>> loaded_;
    // Calls into add-ins under way, and the add-ins disconnected meanwhile.
    int calling_ = 0;
    std::vector<std::unique_ptr<Loaded>> retired_;
};

} // namespace Office
