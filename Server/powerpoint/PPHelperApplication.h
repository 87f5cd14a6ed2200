#pragma once
#include "Server/powerpoint/PptWrappers.h"

// Attaching to the running presentation program. Outside a job every call
// attaches again, and the program is never started.
namespace PPHelper {

// The running program's application object, or an empty driver when none
// runs. While an ApplicationSession lives, the one it attached.
Automation::Dispatch GetRunningApplicationDispatch();

// While it lives, the process talks to the presentation program over one
// connection: every look-up of the application gives the object it attached
// at its start. Renew() attaches again (after the connection broke); the
// objects of the old connection are dead then. Sessions do not nest: an
// inner one uses the outer one's connection.
class ApplicationSession {
public:
    ApplicationSession();
    ~ApplicationSession();
    ApplicationSession(const ApplicationSession&) = delete;
    ApplicationSession& operator=(const ApplicationSession&) = delete;
    void Renew();
    // The session's application object (empty when none runs).
    const Automation::Dispatch& Get() const;

private:
    bool outer_ = false;
};

// The same, wrapped; the empty wrapper when the program is not running.
PptApplication GetApplication();

// The major version (11 for "11.0"); 0 when the program is not running or
// the version text has no full stop. A failing call raises.
int GetPowerPointVersion();

// The language id of the program's user interface; 0 when it is not
// running. A failing call raises.
int GetUserInterfaceLanguage();

// The major version of a version text: the digits before the first full
// stop, 0 without one.
int ParseMajorVersion(const std::string& versionText);

} // namespace PPHelper
