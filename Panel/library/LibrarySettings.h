#pragma once
#include "Platform/registry/RegistryStore.h"

#include <string>

namespace DioramixPanel {

// Where the library lives: the user's data folder with its "library" and
// "librarycache" folders, and the settings that name the online library
// (under Software\Dioramix\Library, both empty unless set): "LibraryHost",
// the library host as "name" or "name:port" (port 80 when none), and
// "LibraryUpdatePage", the page with manual download instructions. An empty
// host leaves the panel offline.
class LibrarySettings {
public:
    static constexpr const char* Key = "Software\\Dioramix\\Library";
    static constexpr const char* HostValue = "LibraryHost";
    static constexpr const char* UpdatePageValue = "LibraryUpdatePage";

    static std::string ReadHost(const Registry::Store& store);
    static std::string ReadUpdatePage(const Registry::Store& store);

    // The name and the port of a host setting ("name:port", port 80 when
    // none). Online item names begin with the name and "_".
    static std::string HostName(const std::string& host);
    static int HostPort(const std::string& host);

    // "$XDG_DATA_HOME/Dioramix/" (or "~/.local/share/Dioramix/"); the
    // program folder when neither can be found. With a trailing "/".
    static std::string DataFolder(const std::string& programFolder);
};

} // namespace DioramixPanel
