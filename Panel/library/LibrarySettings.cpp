/*
 * Reads the library settings from the registry store, splits a host setting into name and port,
 * and finds the data folder from the environment. Nothing is cached, so a changed setting or
 * variable shows at the next call.
 */
#include "Panel/library/LibrarySettings.h"

#include <cstdlib>

namespace DioramixPanel {

namespace {
std::string ReadText(const Registry::Store& store, const char* name) {
    const auto value = store.GetValue(LibrarySettings::Key, name);
    // A missing value and one of another type both read as empty text.
    if (!value || value->type != Registry::ValueType::Sz)
        return {};
    return value->text;
}
} // namespace

std::string LibrarySettings::ReadHost(const Registry::Store& store) {
    return ReadText(store, HostValue);
}

std::string LibrarySettings::ReadUpdatePage(const Registry::Store& store) {
    return ReadText(store, UpdatePageValue);
}

std::string LibrarySettings::HostName(const std::string& host) {
    const size_t colon = host.rfind(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

int LibrarySettings::HostPort(const std::string& host) {
    const size_t colon = host.rfind(':');
    if (colon == std::string::npos)
        return 80;
    // "lib:8080" gives 8080; "lib:", "lib:x" and "lib:70000" all give 80.
    const int port = std::atoi(host.c_str() + colon + 1);
    return port > 0 && port < 65536 ? port : 80;
}

std::string LibrarySettings::DataFolder(const std::string& programFolder) {
    std::string base;
    // A relative path is passed over, as the result would then depend on the current directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    if (base.empty()) {
        std::string folder = programFolder;
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        return folder;
    }
    return base + "/Dioramix/";
}

} // namespace DioramixPanel
