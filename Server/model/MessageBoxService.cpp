/*
 * Hands out one process-wide message box service: an atomic pointer holds the installed one, and a
 * stderr writer answers while it is null.
 */
#include "Server/model/MessageBoxService.h"

#include <atomic>
#include <cstdio>

namespace DmControl {

namespace {

class StderrMessageBoxes : public MessageBoxService {
public:
    int ShowMessage(const std::string& text, unsigned flags) override {
        std::fprintf(stderr, "Dioramix: %s\n", text.c_str());
        // The low four bits select the buttons: MbYesNo | MbIconWarning is 0x34, masked to 4, and
        // gives IdNo.
        switch (flags & 0xF) {
        case MbOkCancel:
        case MbYesNoCancel:
            return IdCancel;
        case MbYesNo:
            return IdNo;
        default:
            return IdOk;
        }
    }
};

std::atomic<MessageBoxService*> installed{nullptr};

} // namespace

MessageBoxService& GetMessageBoxService() {
    static StderrMessageBoxes fallback;
    MessageBoxService* service = installed.load();
    return service ? *service : fallback;
}

void SetMessageBoxService(MessageBoxService* service) {
    installed.store(service);
}

} // namespace DmControl
