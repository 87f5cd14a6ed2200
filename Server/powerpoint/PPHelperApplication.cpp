/*
 * Finds the running PowerPoint in the running object table and hands out its application object,
 * or an empty one when the look-up fails. An ApplicationSession keeps one attached object in a
 * process-wide slot that the look-ups read first, so code running during a session needs no
 * session passed to it. The version and language queries build on the same look-up.
 */
#include "Server/powerpoint/PPHelperApplication.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"

#include <cstdlib>

namespace PPHelper {

namespace {
constexpr const char* ProgramId = "Powerpoint.Application";
constexpr long UserInterfaceLanguage = 2;
} // namespace

namespace {

// The application of the open session; null when none is open.
Automation::Dispatch*& SessionApplication() {
    static Automation::Dispatch* held = nullptr;
    return held;
}

Automation::Dispatch Attach() {
    try {
        return Automation::RunningObjectTable::GetActiveObject(ProgramId);
    } catch (const Automation::Exception&) {
        return {};
    }
}

} // namespace

ApplicationSession::ApplicationSession() {
    if (SessionApplication())
        return;
    // Only the session that filled the slot is marked, so an inner session's destructor leaves the
    // connection alone.
    outer_ = true;
    SessionApplication() = new Automation::Dispatch(Attach());
}

ApplicationSession::~ApplicationSession() {
    if (!outer_)
        return;
    delete SessionApplication();
    SessionApplication() = nullptr;
}

void ApplicationSession::Renew() {
    // The new object is assigned into the existing holder, so references from Get() stay valid and
    // show the new connection.
    if (Automation::Dispatch* held = SessionApplication())
        *held = Attach();
}

const Automation::Dispatch& ApplicationSession::Get() const {
    // Needs a living session: the slot is null without one.
    return *SessionApplication();
}

Automation::Dispatch GetRunningApplicationDispatch() {
    // A session that attached to nothing does not block a later look-up, but what is found then is
    // not stored in it.
    if (const Automation::Dispatch* held = SessionApplication(); held && !held->IsEmpty())
        return *held;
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
    // strtol saturates on overflow, so huge numbers give 0 here, as negative ones do. "16.0" gives
    // 16 and ".5" gives 0.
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
