#pragma once
#include "Platform/automation/Dispatch.h"

#include <string>

namespace DioramixPanel {

// What the user images take from the presentation: the description a
// Dioramix picture carries in its "Dioramix-Data" tag (a long value may go on
// in "Dioramix-Data_2", "_3"...).
class UserImages {
public:
    static constexpr const char* DataTag = "Dioramix-Data";

    // The description of the first selected shape of the active window that
    // carries one; empty when none (or on an automation failure).
    static std::string SelectedPictureDescription(const Automation::Dispatch& app);
    static std::string ReadLongTag(const Automation::Dispatch& shape, const std::string& name);
};

} // namespace DioramixPanel
