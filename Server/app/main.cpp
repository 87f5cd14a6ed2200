#include "Server/app/EditTimes.h"
#include "Server/app/PictureProgram.h"
#include "Server/app/ProductProgram.h"
#include "Server/render/picture/PicturePhases.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

// Pictures start without the editor's libraries (Qt, the desktop): the
// editor and the batch switches are in a library of their own beside the
// program, loaded when they are asked for.
namespace {

// The folder of the running program, with its slash.
std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    const std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

int RunProductLibrary(int argc, char** argv) {
    const std::string library = ProgramFolder() + "libDioramix1App.so";
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "Dioramix1: cannot load the editor: %s\n", dlerror());
        return 1;
    }
    auto run = reinterpret_cast<decltype(&DmRunProduct)>(dlsym(handle, "DmRunProduct"));
    if (!run) {
        std::fprintf(stderr, "Dioramix1: %s has no entry: %s\n", library.c_str(), dlerror());
        return 1;
    }
    DmControl::NoteEditTime("editor library");
    return run(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    DmRenderer::MarkPicturePhase("start");
    DmControl::NoteEditTime("process");
    if (DmControl::IsPictureProgramCommand(argc, argv))
        return DmControl::RunPictureProgram(argc, argv);
    return RunProductLibrary(argc, argv);
}
