#include "Platform/gl/ShaderCache.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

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
    // Mesa makes only the last level of the folder: the cache folder itself
    // may not exist yet for a new user. A folder that cannot be made leaves
    // the cache off, as Mesa does.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
    return folder;
}

} // namespace Gl
