#include "Server/powerpoint/PPHelperApplication.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"

#include <cstdlib>

namespace PPHelper {

namespace {
constexpr const char* ProgramId = "Powerpoint.Application";
constexpr long UserInterfaceLanguage = 2;
} // namespace

Automation::Dispatch GetRunningApplicationDispatch() {
    try {
        return Automation::RunningObjectTable::GetActiveObject(ProgramId);
    } catch (const Automation::Exception&) {
        return {};
    }
}

PptApplication GetApplication() {
    return PptApplication(GetRunningApplicationDispatch());
}

int ParseMajorVersion(const std::string& versionText) {
    const auto dot = versionText.find('.');
    if (dot == std::string::npos)
        return 0;
    const std::string major = versionText.substr(0, dot);
    const long value = std::strtol(major.c_str(), nullptr, 10);
    return value > 0 && value < 100000 ? static_cast<int>(value) : 0;
}

int GetPowerPointVersion() {
    const PptApplication app = GetApplication();
    if (app.IsEmpty())
        return 0;
    return ParseMajorVersion(app.GetVersion());
}

int GetUserInterfaceLanguage() {
    const PptApplication app = GetApplication();
    if (app.IsEmpty())
        return 0;
    return static_cast<int>(app.GetLanguageSettings().GetLanguageID(UserInterfaceLanguage));
}

} // namespace PPHelper
