/*
 * Ties a mailbox to a broker registration for the lifetime of one object.
 */
#include "Platform/windows/TitledWindow.h"

#include "Platform/windows/BrokerClient.h"

namespace Windows {

TitledWindow::TitledWindow(std::string className, std::string title, const Desktop::Rect& rect, bool visible)
    : mailbox_(std::make_shared<Mailbox>()) {
    WindowInfo info;
    info.className = std::move(className);
    info.title = std::move(title);
    info.rect = rect;
    info.visible = visible;
    // The mailbox exists before this call because messages can arrive before it returns. The
    // process id is left unset, as the broker fills it in. On failure the handle is 0 and the
    // mailbox stays empty.
    handle_ = BrokerClient::Instance().Register(info, mailbox_);
}

TitledWindow::~TitledWindow() {
    if (handle_ != 0)
        BrokerClient::Instance().Unregister(handle_);
}

std::optional<Message> TitledWindow::PeekMessage() {
    return mailbox_->Take();
}

std::optional<Message> TitledWindow::WaitMessage(int timeoutMs) {
    return mailbox_->Wait(timeoutMs);
}

void TitledWindow::SetArrivalNotify(std::function<void()> notify) {
    mailbox_->SetNotify(std::move(notify));
}

} // namespace Windows
