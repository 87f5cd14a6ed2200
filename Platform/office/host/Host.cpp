#include "Platform/office/host/Host.h"

#include "Platform/desktop/Clipboard.h"
#include "Platform/office/host/HostWindows.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/render/PictureFileExporter.h"
#include "Platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <iostream>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

namespace Office {

namespace {
// Where the frame window sits until something moves it.
constexpr Desktop::Rect DefaultFrame{0, 0, 1280, 800};
// The user's add-in list: a key per program identifier; load behaviour 3
// loads the add-in when the program starts.
constexpr const char* AddInsKey = "Software\\Microsoft\\Office\\PowerPoint\\Addins";

// The add-ins registered for the user, and the library of each.
std::vector<Application::AddIn> RegisteredAddIns(std::map<std::string, std::string>& libraries) {
    std::vector<Application::AddIn> out;
    Registry::Store store(Registry::Store::DefaultFile());
    for (const std::string& progId : store.EnumKeys(AddInsKey).value_or(std::vector<std::string>())) {
        const std::string key = std::string(AddInsKey) + "\\" + progId;
        Application::AddIn addIn{progId, {}, false};
        if (auto d = store.GetValue(key, "Description"); d && d->type == Registry::ValueType::Sz)
            addIn.description = d->text;
        if (auto p = store.GetValue(key, "Path"); p && p->type == Registry::ValueType::Sz)
            libraries[progId] = p->text;
        if (auto load = store.GetValue(key, "LoadBehavior"); load && load->type == Registry::ValueType::Dword)
            addIn.connected = (load->dword & 3) == 3;
        out.push_back(std::move(addIn));
    }
    return out;
}

} // namespace

Host::Host(const std::string& socketPath) : Host(socketPath, Options{}, std::cerr) {}

Host::Host(const std::string& socketPath, const Options& options, std::ostream& errors)
    : errors_(errors), app_(std::make_shared<Application>()),
      server_(std::make_shared<AutomationServer>(app_)), socket_(socketPath), broker_(socket_),
      events_(socket_, app_->events) {
    if (!options.version.empty())
        app_->version = options.version;
    app_->exporter = std::make_shared<PictureFileExporter>();
    app_->textClipboard = &Desktop::SystemClipboard();
    std::map<std::string, std::string> libraries;
    app_->addIns = RegisteredAddIns(libraries);
    socket_.Publish("Powerpoint.Application", server_, server_->RootId());
    frame_ =
        broker_.RegisterLocal(FrameClass, FrameTitle, DefaultFrame, true, [](const Windows::Message&) {});
    addIns_ = std::make_unique<AddInHost>(app_, server_, std::move(libraries), errors_);
    if (options.showWindows)
        windows_ = std::make_unique<HostWindows>(*this);
}

Host::~Host() {
    windows_.reset();
    addIns_.reset();
    for (const auto& p : std::vector(app_->presentations))
        app_->Close(p);
    if (epoll_ >= 0)
        ::close(epoll_);
}

void Host::LoadAddIns() {
    addIns_->LoadAtStartup();
}

bool Host::Open(const std::string& path, std::ostream& errors) {
    try {
        app_->Open(path, true);
        app_->events.Deliver();
        return true;
    } catch (const std::exception& e) {
        errors << "pphost: " << e.what() << "\n";
        return false;
    }
}

void Host::WatchDescriptors() {
    std::map<int, short> now;
    for (const auto& [fd, events] : socket_.Descriptors())
        now[fd] = events;
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (!now.count(it->first)) {
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->first, nullptr); // may be closed already
            it = watched_.erase(it);
        } else
            ++it;
    }
    for (const auto& [fd, events] : now) {
        epoll_event e{};
        e.events = (events & POLLIN ? EPOLLIN : 0u) | (events & POLLOUT ? EPOLLOUT : 0u);
        e.data.fd = fd;
        const auto it = watched_.find(fd);
        if (it != watched_.end() && it->second == events)
            continue;
        // A descriptor closed and made again under the same number is new to epoll.
        if (it == watched_.end() || ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &e) != 0)
            ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
        watched_[fd] = events;
    }
}

void Host::Serve() {
    // A client served while an add-in's dialog runs inside a call waits
    // until that call returns.
    if (serving_)
        return;
    serving_ = true;
    try {
        socket_.Poll(0);
    } catch (const std::exception& e) {
        errors_ << "pphost: " << e.what() << std::endl;
    }
    serving_ = false;
    if (epoll_ >= 0)
        WatchDescriptors();
    app_->events.Deliver();
}

void Host::Run(const volatile std::sig_atomic_t& stop) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    WatchDescriptors();
    QSocketNotifier ready(epoll_, QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, [this] { Serve(); });
    // Events raised outside a client's call (the windows, a timer) reach
    // the listeners from the event loop.
    app_->events.wake = [this] {
        QTimer::singleShot(0, [this] {
            if (!serving_)
                app_->events.Deliver();
        });
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this, &stop] {
        Serve();
        if (stop || app_->quitRequested)
            QCoreApplication::exit(0);
    });
    watch.start(100);
    addIns_->StartupComplete();
    app_->events.Deliver();
    if (windows_)
        windows_->Sync();
    if (!stop && !app_->quitRequested)
        QCoreApplication::exec();
    app_->events.wake = nullptr;
    // The add-ins go first: they may still close the editor through the broker.
    addIns_->UnloadAll();
    if (windows_)
        windows_->CloseAll();
}

} // namespace Office
