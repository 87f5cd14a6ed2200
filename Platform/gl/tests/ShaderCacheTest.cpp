/*
 * Checks that the shader cache folder is created and published through the environment even when
 * its parent folders do not exist, with the variables involved restored afterwards.
 */
#include "Platform/gl/ShaderCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Keeps an environment variable's value and puts it back at the end.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        // set_ tells an unset variable from one set to an empty value, so each is put back as it
        // was.
        if (const char* value = std::getenv(name))
            value_ = value, set_ = true;
    }
    ~SavedVariable() {
        if (set_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the literals used here do.
    const char* name_;
    std::string value_;
    bool set_ = false;
};

} // namespace

TEST(ShaderCache, TheFolderIsMadeWhenTheUsersCacheFolderDoesNotExistYet) {
    SavedVariable dir("MESA_SHADER_CACHE_DIR"), off("MESA_SHADER_CACHE_DISABLE"),
        glsl("MESA_GLSL_CACHE_DISABLE"), cache("XDG_CACHE_HOME");
    unsetenv("MESA_SHADER_CACHE_DIR");
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    unsetenv("MESA_GLSL_CACHE_DISABLE");
    char scratch[] = "/tmp/shader-cache-XXXXXX";
    // mkdtemp replaces the X's in place, hence the writable array.
    ASSERT_NE(mkdtemp(scratch), nullptr);
    // Neither new-user nor .cache exists yet, so several levels have to be made.
    const std::filesystem::path home = std::filesystem::path(scratch) / "new-user" / ".cache";
    setenv("XDG_CACHE_HOME", home.c_str(), 1);

    const std::string folder = Gl::UseProgramShaderCache("Dioramix");
    EXPECT_EQ(folder, (home / "Dioramix").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::string(std::getenv("MESA_SHADER_CACHE_DIR")), folder);
    std::filesystem::remove_all(scratch);
}
