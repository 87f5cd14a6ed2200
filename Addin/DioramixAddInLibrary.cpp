// The add-in library as the host loads it: its one export makes the add-in
// with the system's desktop, the user's settings store and Qt windows.
#include "Addin/QtAddInUi.h"
#include "Addin/core/PP10AddInDesigner.h"
#include "Platform/registry/RegistryStore.h"

#include <dlfcn.h>

#include <filesystem>

namespace DioramixAddIn {

namespace {

// The folder the host loaded this library from.
std::filesystem::path LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&DmCreateAddIn), &info) == 0 || !info.dli_fname)
        return std::filesystem::current_path();
    std::error_code ec;
    const auto path = std::filesystem::canonical(info.dli_fname, ec);
    return (ec ? std::filesystem::absolute(info.dli_fname) : path).parent_path();
}

struct Services {
    SystemEnvironment env;
    QtAddInUi ui;
};

class LoadedAddIn : private Services, public PP10AddInDesigner {
public:
    LoadedAddIn() : PP10AddInDesigner(LibraryFolder(), Registry::CurrentUser(), env, ui) {}
};

} // namespace

} // namespace DioramixAddIn

extern "C" __attribute__((visibility("default"))) Office::AddIn* DmCreateAddIn() {
    return new DioramixAddIn::LoadedAddIn();
}
