#include "Platform/gl/ShaderCache.h"

#include <cstdlib>

namespace Gl {

std::string UseProgramShaderCache(const std::string& program) {
    // Mesa's settings: the folder, and the switch that turns the cache off.
    if (std::getenv("MESA_SHADER_CACHE_DIR") || std::getenv("MESA_SHADER_CACHE_DISABLE") ||
        std::getenv("MESA_GLSL_CACHE_DISABLE"))
        return {};
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.cache";
    else
        return {};
    const std::string folder = base + "/" + program;
    // Mesa makes the folder (and its own sub-folder) when it first writes.
    setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
    return folder;
}

} // namespace Gl
