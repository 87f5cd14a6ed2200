#pragma once
#include <string>

namespace DioramixPanel {

// The sample library bundled with the programs ("library" in the program
// folder). At the first start of a user, whose data folder has no library
// yet, it becomes the user's local library, beside an empty cache, so that
// the panel shows a working library at once.
class SampleLibrary {
public:
    // Makes dataFolder's "library" (a copy of the bundled one, or empty when
    // none is bundled) and "librarycache" when the library is missing. True
    // when it made the library; an existing library is never touched.
    static bool Install(const std::string& programFolder, const std::string& dataFolder);
};

} // namespace DioramixPanel
