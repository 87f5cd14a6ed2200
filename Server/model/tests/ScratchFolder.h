/*
 * Gives a test its own disk space and environment. The constructor makes the folder, WriteFile
 * fills it, and SetEnv notes a variable's earlier value before changing it. The destructor puts
 * the variables back and then deletes the folder with its contents.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

// A private folder for one test, removed afterwards, and environment
// variables set for the test and restored afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/dmtest.XXXXXX";
        // mkdtemp writes the final name over the six X characters in place, so it needs the
        // string's own writable buffer.
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Folder() const { return path_.string() + "/"; }

    void SetEnv(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change of a name is recorded, so setting it twice still restores the
        // value from before the test; nullopt records that it was unset.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    void WriteFile(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
    std::map<std::string, std::optional<std::string>> saved_;
};
