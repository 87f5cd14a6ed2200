#pragma once
#include <string>
#include <vector>

namespace DioramixPanel {

// The panel's switches: seven flags, matched whole and with their case after
// "/" or "-". Every parameter, flag or not, is kept in order as well.
class CPanelCommandLineInfo {
public:
    bool library = false;
    bool insertList = false;
    bool convertList = false;
    bool charts = false;
    bool layouts = false;
    bool fromInstaller = false;
    bool fromAddIn = false;

    // One parameter without its "/" or "-" when isFlag is set.
    void ParseParam(const std::string& param, bool isFlag, bool isLast);
    // Every argument after the program's name.
    void ParseCommandLine(const std::vector<std::string>& args);

    const std::vector<std::string>& Parameters() const { return parameters_; }

private:
    std::vector<std::string> parameters_;
};

// Panes the panel can start on.
enum PaneId : int {
    HomePane = 101,
    LibraryPane = 104,
    ChartsPane = 106,
    ConvertListPane = 107,
    InsertListPane = 109,
};

// Where the panel starts, from its switches.
struct StartState {
    int pane = HomePane;
    // The library filter's string number; 0: none.
    int libraryFilter = 0;
    bool markListTask = false;
    bool markChartTask = false;
    // The stored "autohide" option is kept only for a start by the add-in;
    // any other start writes 0 first.
    bool keepAutoHide = false;
};

constexpr int FilterAllExceptLayouts = 138; // "All images except layouts"
constexpr int FilterLayouts = 136;          // "Layouts"

StartState StartStateFor(const CPanelCommandLineInfo& info);

} // namespace DioramixPanel
