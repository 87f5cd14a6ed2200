// dioramix-addin-register [--unregister] [LIBRARY]: registers the add-in
// for the current user, so that the presentation host loads it at start
// (LIBRARY: default libDioramixAddIn.so beside this program), or removes
// the registration.
#include "Addin/core/Registration.h"
#include "Platform/registry/RegistryStore.h"

#include <filesystem>
#include <iostream>
#include <string>

// Exit status is 0 on success or help, 1 when the work fails and 2 for an unknown option.
// Arguments are read in full before the store is opened, so a bad option changes nothing. If
// several libraries are named, the last one counts.
int main(int argc, char** argv) {
    bool remove = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--unregister" || a == "-u")
            remove = true;
        else if (a == "--help" || a == "-h") {
            std::cout << "usage: dioramix-addin-register [--unregister] [LIBRARY]\n"
                         "Registers the Dioramix add-in (LIBRARY, default libDioramixAddIn.so beside this\n"
                         "program) with the presentation host for the current user, or removes it.\n";
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "dioramix-addin-register: unknown option " << a << "\n";
            return 2;
        } else
            library = a;
    }
    Registry::Store& store = Registry::CurrentUser();
    std::string error;
    // Removal goes by the add-in's key alone, so a LIBRARY given with it is ignored and need not
    // exist.
    if (remove) {
        if (!DioramixAddIn::UnregisterAddIn(store, error)) {
            std::cerr << "dioramix-addin-register: " << error << "\n";
            return 1;
        }
        std::cout << "Unregistered " << DioramixAddIn::AddInKey() << "\n";
        return 0;
    }
    std::error_code ec;
    // /proc/self/exe links to the running program, so the default library is looked for beside it,
    // whatever the working directory.
    std::filesystem::path path =
        library.empty()
            ? std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "libDioramixAddIn.so"
            : std::filesystem::path(library);
    // The stored path must be absolute: the host reads it later from a working directory of its
    // own.
    path = std::filesystem::absolute(path, ec);
    // Checked before RegisterAddIn, so a wrong path leaves the store as it was.
    if (!std::filesystem::is_regular_file(path)) {
        std::cerr << "dioramix-addin-register: no add-in library at " << path.string() << "\n";
        return 1;
    }
    if (!DioramixAddIn::RegisterAddIn(store, path.string(), error)) {
        std::cerr << "dioramix-addin-register: " << error << "\n";
        return 1;
    }
    std::cout << "Registered " << DioramixAddIn::AddInKey() << " -> " << path.string() << "\n";
    return 0;
}
