#pragma once
#include <string>
#include <vector>

namespace DioramixPanel {

// Starting the other programs: always from the panel's own folder, with
// their arguments as a vector (no shell), in the program's folder, without
// waiting. Children are reaped as they end.
class ProgramStart {
public:
    static constexpr const char* GuideProgram = "Getting Started Guide";

    // The folder of the running program with a trailing "/"; empty when it
    // cannot be read.
    static std::string GetProgramFolder();
    // False (nothing started) for an empty path or a program that cannot be
    // started.
    static bool RunProgram(const std::string& path, const std::vector<std::string>& arguments);
    // The editor beside the panel, with one switch or none.
    static bool RunEditor(const std::string& editorSwitch);
    static bool RunGettingStartedGuide();
};

} // namespace DioramixPanel
