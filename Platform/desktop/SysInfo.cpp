/*
 * Gathers the machine's description in one pass from uname, the os-release file, two /proc files
 * and sysconf. Fields turns a /proc file into a map, from which small lookups fill the result.
 * Names that are not found give empty text or zero, since the files differ between processors.
 */
#include "Platform/desktop/SysInfo.h"

#include <fstream>
#include <map>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace Desktop {

namespace {

// "name : value" lines of a /proc file, the first of each name.
std::map<std::string, std::string> Fields(const char* path, char separator) {
    std::map<std::string, std::string> fields;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Splits at the first separator only, so a value may contain further ones. Lines without
        // any are skipped.
        const auto at = line.find(separator);
        if (at == std::string::npos)
            continue;
        auto trim = [](std::string s) {
            const auto b = s.find_first_not_of(" \t");
            const auto e = s.find_last_not_of(" \t");
            return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        };
        // emplace keeps the entry already there: cpuinfo repeats its names for each processor, and
        // the first one's values stay.
        fields.emplace(trim(line.substr(0, at)), trim(line.substr(at + 1)));
    }
    return fields;
}

std::uint64_t KiloBytes(const std::string& text) {
    return std::stoull(text.empty() ? "0" : text) * 1024;
}

} // namespace

SysInfo SysInfo::Read() {
    SysInfo info;
    utsname u{};
    if (uname(&u) == 0)
        info.osDescription = std::string(u.sysname) + " " + u.release + " " + u.machine;
    if (std::ifstream release("/etc/os-release"); release) {
        for (std::string line; std::getline(release, line);)
            if (line.rfind("PRETTY_NAME=", 0) == 0) {
                // 12 is the length of "PRETTY_NAME=".
                std::string name = line.substr(12);
                // Strips the quotes: "Some Linux" in quotes becomes Some Linux, followed by the
                // uname text in parentheses.
                if (name.size() >= 2 && name.front() == '"')
                    name = name.substr(1, name.size() - 2);
                info.osDescription = name + " (" + info.osDescription + ")";
            }
    }
    const auto cpu = Fields("/proc/cpuinfo", ':');
    auto get = [&](const char* name) {
        const auto it = cpu.find(name);
        return it == cpu.end() ? std::string() : it->second;
    };
    // The speed has decimals, which the cast cuts off: "2400.75" gives 2400.
    info.processorSpeed = static_cast<int>(std::stod(get("cpu MHz").empty() ? "0" : get("cpu MHz")));
    info.processorCount = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    info.processorVendor = get("vendor_id");
    info.processorName = get("model name");
    std::ostringstream id;
    id << "Family " << get("cpu family") << " Model " << get("model") << " Stepping " << get("stepping");
    // Without a family the text would be bare labels, so it is left empty.
    info.processorIdentifier = get("cpu family").empty() ? std::string() : id.str();
    info.isAdministrator = geteuid() == 0;
    const auto mem = Fields("/proc/meminfo", ':');
    auto kb = [&](const char* name) {
        const auto it = mem.find(name);
        // Drops the unit after the space: "2048 kB" becomes "2048", then 2097152 bytes.
        return it == mem.end() ? 0 : KiloBytes(it->second.substr(0, it->second.find(' ')));
    };
    info.totalPhysicalMemory = kb("MemTotal");
    info.availablePhysicalMemory = kb("MemAvailable");
    return info;
}

} // namespace Desktop
