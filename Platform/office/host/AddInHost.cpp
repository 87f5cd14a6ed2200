/*
 * Loads add-in libraries, gives them automation objects and passes the program's events on to
 * them. LoadAtStartup and the application's connectAddIn callback lead to Connect, which adds to
 * loaded_; the event methods wrap their arguments once and send them out through ForEach.
 * Disconnect moves an add-in from loaded_ to retired_, which is cleared only when calling_ is back
 * at zero, so no library is closed while its code may still be on the call stack. The connected
 * flags in the application's list are updated along with loaded_.
 */
#include "Platform/office/host/AddInHost.h"

#include "Platform/automation/InProcessTransport.h"
#include "Platform/office/ServerObjects.h"
#include "Platform/office/package/OfficeError.h"

#include <dlfcn.h>
#include <filesystem>

namespace Office {

// One opened library and the add-in made from it. The destructor copes with a half-finished load,
// which Connect relies on when it throws: the library or the add-in may still be null.
struct AddInHost::Loaded {
    size_t index = 0;
    std::string progId;
    void* library = nullptr;
    std::unique_ptr<AddIn> addIn;
    // Tells a ForEach that already has this add-in in its list to pass it over.
    bool disconnected = false;
    ~Loaded() {
        addIn.reset(); // its code goes with the library
        if (library)
            dlclose(library);
    }
};

AddInHost::AddInHost(std::shared_ptr<Application> app, std::shared_ptr<AutomationServer> server,
                     std::map<std::string, std::string> libraries, std::ostream& errors)
    : app_(std::move(app)), server_(std::move(server)), libraries_(std::move(libraries)),
      transport_(std::make_shared<Automation::InProcessTransport>(server_)), errors_(errors) {
    // The application now holds this object in two places, the event list and the callback; the
    // destructor takes both back.
    app_->events.Subscribe(this);
    app_->connectAddIn = [this](size_t index, bool connect) {
        if (connect)
            Connect(index, ConnectMode::AfterStartup);
        else
            Disconnect(index, DisconnectMode::UserClosed);
    };
}

AddInHost::~AddInHost() {
    // Comes first, while the transport and the callback still exist for add-ins that use them as
    // they shut down.
    UnloadAll();
    app_->connectAddIn = nullptr;
    app_->events.Unsubscribe(this);
}

// A null object becomes an empty driver and nothing is published.
Automation::Dispatch AddInHost::Wrap(std::shared_ptr<ServerObject> object) const {
    return object ? Automation::Dispatch(transport_, server_->Publish(std::move(object)))
                  : Automation::Dispatch();
}

void AddInHost::Report(const std::string& progId, const std::string& what, const std::string& error) {
    errors_ << "pphost: add-in " << progId << ": " << what << ": " << error << std::endl;
}

template <class F> void AddInHost::ForEach(const char* what, F f) {
    // An add-in may disconnect itself, or another, inside the call: it is
    // kept until the outermost call returns, and hears nothing more.
    std::vector<Loaded*> now;
    // The calls below may change loaded_, so the loop runs over a copy. The plain pointers stay
    // valid because a disconnected add-in is moved to retired_, not deleted.
    for (const auto& l : loaded_)
        now.push_back(l.get());
    ++calling_;
    for (Loaded* l : now) {
        if (l->disconnected)
            continue;
        try {
            f(*l->addIn);
        } catch (const std::exception& e) {
            // An error stops neither the program nor the remaining add-ins.
            Report(l->progId, what, e.what());
        } catch (...) {
            Report(l->progId, what, "unknown error");
        }
    }
    // Calls nest: an event raised inside another takes the counter from 1 to 2 and back to 1,
    // which releases nothing. Only the outermost call reaches 0.
    if (--calling_ == 0)
        retired_.clear();
}

void AddInHost::LoadAtStartup() {
    for (size_t i = 0; i < app_->addIns.size(); ++i) {
        if (!app_->addIns[i].connected)
            continue;
        // Connect returns at once for an entry marked connected, so the mark is cleared first.
        // Success sets it again, and failure leaves it off.
        app_->addIns[i].connected = false;
        try {
            Connect(i, ConnectMode::Startup);
        } catch (const std::exception& e) {
            Report(app_->addIns[i].progId, "not loaded", e.what());
        }
    }
}

void AddInHost::StartupComplete() {
    ForEach("start-up complete", [](AddIn& a) { a.OnStartupComplete(); });
}

void AddInHost::Connect(size_t index, ConnectMode mode) {
    // An index outside the list raises std::out_of_range.
    Application::AddIn& entry = app_->addIns.at(index);
    if (entry.connected)
        return;
    // A program identifier that is not registered and one registered with an empty path end in the
    // same error.
    const auto registered = libraries_.find(entry.progId);
    const std::string path = registered == libraries_.end() ? std::string() : registered->second;
    if (path.empty())
        throw Error("no library is registered (value \"Path\")");
    // A bare name would be looked for along the library search path.
    if (!std::filesystem::path(path).is_absolute())
        throw Error("the library path " + path + " is not absolute");
    if (!std::filesystem::is_regular_file(path))
        throw Error("the library " + path + " does not exist");
    auto l = std::make_unique<Loaded>();
    l->index = index;
    l->progId = entry.progId;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a later call;
    // RTLD_LOCAL keeps the library's symbols from being used to resolve those of libraries loaded
    // later.
    l->library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!l->library) {
        const char* why = dlerror();
        throw Error("the library " + path + " cannot be loaded: " + (why ? why : "unknown error"));
    }
    // From here on every throw also destroys l, which closes the library again.
    auto create = reinterpret_cast<DmCreateAddInFunction>(dlsym(l->library, DM_CREATE_ADDIN_SYMBOL));
    if (!create)
        throw Error(path + " is not an add-in (it has no " DM_CREATE_ADDIN_SYMBOL ")");
    try {
        l->addIn.reset(create());
        if (!l->addIn)
            throw Error("its factory made no add-in");
        Automation::Dispatch application(transport_, server_->RootId(), true);
        // The add-in is not in loaded_ yet, so it receives no events from ForEach until its
        // connection has succeeded.
        l->addIn->OnConnection(application, mode, Wrap(MakeAddInObject(app_, index)));
    } catch (const std::exception& e) {
        // The message is copied into a new Error because unwinding closes the library, and an
        // exception type defined there would lose its code.
        throw Error(std::string("connection failed: ") + e.what());
    } catch (...) {
        throw Error("connection failed");
    }
    entry.connected = true;
    loaded_.push_back(std::move(l));
}

// Does nothing when no loaded add-in has this index.
void AddInHost::Disconnect(size_t index, DisconnectMode mode) {
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if ((*it)->index != index)
            continue;
        // Taken out of the list before the add-in is called, so a nested Disconnect for the same
        // index finds nothing and events no longer reach it.
        std::unique_ptr<Loaded> l = std::move(*it);
        loaded_.erase(it);
        l->disconnected = true;
        // Counts as a call under way, so events raised during OnDisconnection cannot clear
        // retired_ too early.
        ++calling_;
        try {
            l->addIn->OnDisconnection(mode);
        } catch (const std::exception& e) {
            Report(l->progId, "disconnection", e.what());
        } catch (...) {
            Report(l->progId, "disconnection", "unknown error");
        }
        // The add-in list is checked again because it may be shorter than when the add-in was
        // connected.
        if (index < app_->addIns.size())
            app_->addIns[index].connected = false;
        // Deleted (and its library closed) once no call into an add-in is
        // under way: it may be disconnecting itself from inside one.
        retired_.push_back(std::move(l));
        if (--calling_ == 0)
            retired_.clear();
        return;
    }
}

void AddInHost::UnloadAll() {
    ForEach("shutdown", [](AddIn& a) { a.OnBeginShutdown(); });
    // The add-in connected last goes first. Disconnect removes the entry even when the add-in
    // throws, so the loop moves on.
    while (!loaded_.empty())
        Disconnect(loaded_.back()->index, DisconnectMode::HostShutdown);
}

bool AddInHost::FilterFrameMessage(FrameMessage message) {
    bool pass = true;
    // The call stands to the left of && so that each add-in sees the message even after a veto.
    // One that throws leaves pass as it was.
    ForEach("frame filter", [&](AddIn& a) { pass = a.FilterFrameMessage(message) && pass; });
    // Only what the host can hold back may be vetoed.
    switch (message) {
    case FrameMessage::Minimize:
    case FrameMessage::Maximize:
    case FrameMessage::Restore:
    case FrameMessage::Close:
    case FrameMessage::StartSizing:
        return pass;
    default:
        return true;
    }
}

void AddInHost::WindowActivate(const std::shared_ptr<DocumentWindow>& window) {
    // With no add-in to listen, no objects are published for the event.
    if (loaded_.empty())
        return;
    const auto presentation = Wrap(MakePresentationObject(app_, window->presentation));
    const auto w = Wrap(MakeWindowObject(app_, window));
    ForEach("WindowActivate", [&](AddIn& a) { a.WindowActivate(presentation, w); });
}

void AddInHost::WindowSelectionChange(const std::shared_ptr<DocumentWindow>& window) {
    if (loaded_.empty())
        return;
    const auto selection = Wrap(MakeSelectionObject(app_, window));
    ForEach("WindowSelectionChange", [&](AddIn& a) { a.WindowSelectionChange(selection); });
}

void AddInHost::PresentationOpen(const std::shared_ptr<Presentation>& presentation) {
    if (loaded_.empty())
        return;
    const auto p = Wrap(MakePresentationObject(app_, presentation));
    ForEach("PresentationOpen", [&](AddIn& a) { a.PresentationOpen(p); });
}

void AddInHost::PresentationClose(const std::shared_ptr<Presentation>& presentation) {
    if (loaded_.empty())
        return;
    const auto p = Wrap(MakePresentationObject(app_, presentation));
    ForEach("PresentationClose", [&](AddIn& a) { a.PresentationClose(p); });
}

void AddInHost::WindowBeforeDoubleClick(const std::shared_ptr<DocumentWindow>& window, bool& cancel) {
    if (loaded_.empty())
        return;
    const auto selection = Wrap(MakeSelectionObject(app_, window));
    // All add-ins share the same cancel variable, so a later one sees and can change what an
    // earlier one set.
    ForEach("WindowBeforeDoubleClick", [&](AddIn& a) { a.WindowBeforeDoubleClick(selection, cancel); });
}

void AddInHost::ButtonClick(const std::shared_ptr<CommandBarItem>& control, bool& cancelDefault) {
    if (loaded_.empty())
        return;
    // Every control with the clicked one's tag clicks (menu entries too).
    // The clicked control first.
    std::vector<std::shared_ptr<CommandBarItem>> controls{control};
    // The clicked control is already at the front and is left out here, so it does not click
    // twice.
    for (const auto& c : ControlsTagged(app_->commandBars, control->Text("Tag")))
        if (c != control)
            controls.push_back(c);
    for (const auto& c : controls) {
        // A control for which no container is found is passed over, as the control object is made
        // from both.
        const auto container = ContainerOf(app_->commandBars, c);
        if (!container)
            continue;
        const auto d = Wrap(MakeControlObject(container, c));
        ForEach("ButtonClick", [&](AddIn& a) { a.ButtonClick(d, cancelDefault); });
    }
}

} // namespace Office
