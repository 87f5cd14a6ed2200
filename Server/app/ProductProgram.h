#pragma once

namespace DmControl {

// The editor and the batch switches: the program's work but for the
// picture program's commands. Returns the exit code.
int RunProduct(int argc, char** argv);

} // namespace DmControl

// The entry of the editor's library, which the program loads when it is
// needed (Server/app/ProductLibrary.cpp).
extern "C" int DmRunProduct(int argc, char** argv);
