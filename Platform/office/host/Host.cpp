#include "Platform/office/host/Host.h"

#include "Platform/desktop/Clipboard.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/render/PictureFileExporter.h"
#include "Platform/registry/RegistryStore.h"

namespace Office {

namespace {
// Where the frame window sits until something moves it.
constexpr Desktop::Rect DefaultFrame{0, 0, 1280, 800};
// The user's add-in list: a key per program identifier; load behaviour 3
// loads the add-in when the program starts.
constexpr const char* AddInsKey = "Software\\Microsoft\\Office\\PowerPoint\\Addins";

std::vector<Application::AddIn> RegisteredAddIns() {
    std::vector<Application::AddIn> out;
    Registry::Store store(Registry::Store::DefaultFile());
    for (const std::string& progId : store.EnumKeys(AddInsKey).value_or(std::vector<std::string>())) {
        const std::string key = std::string(AddInsKey) + "\\" + progId;
        Application::AddIn addIn{progId, {}, false};
        if (auto d = store.GetValue(key, "Description"); d && d->type == Registry::ValueType::Sz)
            addIn.description = d->text;
        if (auto load = store.GetValue(key, "LoadBehavior"); load && load->type == Registry::ValueType::Dword)
            addIn.connected = (load->dword & 3) == 3;
        out.push_back(std::move(addIn));
    }
    return out;
}

} // namespace

Host::Host(const std::string& socketPath)
    : app_(std::make_shared<Application>()), server_(std::make_shared<AutomationServer>(app_)),
      socket_(socketPath), broker_(socket_) {
    app_->exporter = std::make_shared<PictureFileExporter>();
    app_->textClipboard = &Desktop::SystemClipboard();
    app_->addIns = RegisteredAddIns();
    socket_.Publish("Powerpoint.Application", server_, server_->RootId());
    frame_ =
        broker_.RegisterLocal(FrameClass, FrameTitle, DefaultFrame, true, [](const Windows::Message&) {});
}

Host::~Host() {
    for (const auto& p : std::vector(app_->presentations))
        app_->Close(p);
}

bool Host::Open(const std::string& path, std::ostream& errors) {
    try {
        app_->Open(path, true);
        return true;
    } catch (const std::exception& e) {
        errors << "pphost: " << e.what() << "\n";
        return false;
    }
}

void Host::Run(const volatile std::sig_atomic_t& stop) {
    while (!stop && !app_->quitRequested)
        socket_.Poll(250);
}

} // namespace Office
