// Installs the editor's crash handler and then fails as its argument says.
#include "Server/app/ExceptionFilter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Installs the crash handler, then fails in the way the first argument names; an unknown or absent
// argument exits with 0. The divisor is volatile so that the division is left to run time.
volatile int zero = 0;

// The addition after the call and the volatile kilobyte keep every frame on the stack, which runs
// out long before the depth limit.
int Recurse(int depth) {
    volatile char pad[1024];
    pad[0] = char(depth);
    return depth > (1 << 30) ? 0 : Recurse(depth + 1) + pad[0];
}

} // namespace

int main(int argc, char** argv) {
    DmControl::InstallExceptionFilter();
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "write0") == 0)
        *static_cast<volatile int*>(nullptr) = 1;
    else if (std::strcmp(mode, "divide") == 0)
        std::printf("%d\n", argc / zero);
    else if (std::strcmp(mode, "throw") == 0)
        throw std::runtime_error("nobody catches this");
    else if (std::strcmp(mode, "stack") == 0)
        std::printf("%d\n", Recurse(0));
    return 0;
}
