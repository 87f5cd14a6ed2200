#pragma once
#include <cstdint>
#include <string>

namespace Desktop {

// What the machine is: the system, its processors, memory and the user's
// rights, read from the kernel's files.
struct SysInfo {
    std::string osDescription;
    int processorSpeed = 0; // MHz
    int processorCount = 0;
    std::string processorVendor;
    std::string processorName;
    std::string processorIdentifier; // family, model and stepping
    bool isAdministrator = false;
    std::uint64_t totalPhysicalMemory = 0; // bytes
    std::uint64_t availablePhysicalMemory = 0;

    static SysInfo Read();
};

} // namespace Desktop
