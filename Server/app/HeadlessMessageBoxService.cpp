/*
 * Tells whether a display exists and stands in for message boxes by printing them to a stream and
 * choosing the answer itself.
 */
#include "Server/app/HeadlessMessageBoxService.h"

#include "Server/model/base/StringTable.h"

#include <cstdlib>
#include <cstring>

namespace DmControl {

// A variable that is set but empty counts as unset. The offscreen platform wins even when DISPLAY
// is set.
bool IsHeadless() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (const char* platform = std::getenv("QT_QPA_PLATFORM");
        platform && std::strcmp(platform, "offscreen") == 0)
        return true;
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

int HeadlessMessageBoxService::ShowMessage(const std::string& text, unsigned flags) {
    std::fprintf(out_, "%s: %s\n", LoadResourceString(57344).c_str(), text.c_str());
    int answer = IdOk;
    // The low four bits of flags hold the button set.
    switch (flags & 0xF) {
    case MbYesNo:
    case MbYesNoCancel:
        answer = IdYes;
        std::fprintf(out_, "  (answered Yes: there is no display to ask on)\n");
        break;
    default:
        break;
    }
    std::fflush(out_);
    return answer;
}

} // namespace DmControl
