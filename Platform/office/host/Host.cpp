#include "Platform/office/host/Host.h"

#include "Platform/desktop/Clipboard.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/render/PictureFileExporter.h"

namespace Office {

namespace {
// Where the frame window sits until something moves it.
constexpr Desktop::Rect DefaultFrame{0, 0, 1280, 800};
} // namespace

Host::Host(const std::string& socketPath)
    : app_(std::make_shared<Application>()), server_(std::make_shared<AutomationServer>(app_)),
      socket_(socketPath), broker_(socket_) {
    app_->exporter = std::make_shared<PictureFileExporter>();
    app_->textClipboard = &Desktop::SystemClipboard();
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
