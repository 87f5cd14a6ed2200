#pragma once
#include <string>

namespace Gl {

// Lets the driver keep the shaders it compiles in a folder of the program's
// own under the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), so
// that a later run finds them compiled: <cache>/<program>. Call it before the
// first context is made, while no other thread runs. Nothing changes when
// the environment already names a shader cache folder or turns the cache
// off. Returns the folder used, empty when none.
std::string UseProgramShaderCache(const std::string& program);

} // namespace Gl
