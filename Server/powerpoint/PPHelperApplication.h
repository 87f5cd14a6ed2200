#pragma once
#include "Server/powerpoint/PptWrappers.h"

// Attaching to the running presentation program. Nothing is cached: every
// call attaches again, and the program is never started.
namespace PPHelper {

// The running program's application object, or an empty driver when none
// runs.
Automation::Dispatch GetRunningApplicationDispatch();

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
