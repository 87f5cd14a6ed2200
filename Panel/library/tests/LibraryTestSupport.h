/*
 * Gives the library tests throwaway folders and whole-file reading and writing, so that they can
 * set up a library on disk and check what is left there.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace LibraryTest {

// A private folder for one test, removed at its end.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen name over the X characters, so it needs this writable copy.
        std::string pattern = (std::filesystem::temp_directory_path() / "dm-library-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, error);
    }
    std::string Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace LibraryTest
