#include "Panel/library/SampleLibrary.h"

#include <filesystem>

namespace DioramixPanel {

namespace fs = std::filesystem;

bool SampleLibrary::Install(const std::string& programFolder, const std::string& dataFolder) {
    std::error_code error;
    const fs::path data(dataFolder);
    const fs::path library = data / "library";
    if (dataFolder.empty() || fs::exists(library, error))
        return false;
    const fs::path bundled = fs::path(programFolder) / "library";
    // The program folder is the data folder when no other could be found:
    // its library is the bundled one itself.
    if (fs::equivalent(bundled, library, error))
        return false;
    // Built beside the library and moved into place whole.
    const fs::path building = data / ".library-new";
    fs::remove_all(building, error);
    if (!fs::create_directories(building, error))
        return false;
    if (fs::exists(bundled / "index.txt", error))
        for (const auto& entry : fs::directory_iterator(bundled, error))
            if (entry.is_regular_file(error) && entry.path().filename().string()[0] != '.')
                fs::copy_file(entry.path(), building / entry.path().filename(), error);
    fs::create_directories(data / "librarycache", error);
    fs::rename(building, library, error);
    if (error) {
        fs::remove_all(building, error);
        return false;
    }
    return true;
}

} // namespace DioramixPanel
