/*
 * Turns the panel's arguments into flags and the flags into a starting state. ParseCommandLine
 * passes each argument to ParseParam, which sets the matching members, and StartStateFor then
 * reads those members, so parsing has to come first. Flags are never cleared here; a second parse
 * adds to the first.
 */
#include "Panel/core/PanelCommandLineInfo.h"

namespace DioramixPanel {

void CPanelCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool /*isLast*/) {
    if (isFlag) {
        struct Flag {
            const char* word;
            bool CPanelCommandLineInfo::*flag;
        };
        static constexpr Flag flags[] = {
            {"Library", &CPanelCommandLineInfo::library},
            {"InsertList", &CPanelCommandLineInfo::insertList},
            {"ConvertList", &CPanelCommandLineInfo::convertList},
            {"Charts", &CPanelCommandLineInfo::charts},
            {"Layouts", &CPanelCommandLineInfo::layouts},
            {"FromInstaller", &CPanelCommandLineInfo::fromInstaller},
            {"FromAddIn", &CPanelCommandLineInfo::fromAddIn},
        };
        // A switch that matches no word sets nothing and is no error; it is still recorded below
        // without its prefix.
        for (const Flag& f : flags)
            if (param == f.word)
                this->*f.flag = true;
    }
    parameters_.push_back(param);
}

void CPanelCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "/Charts" and "-Charts" both arrive as the flag "Charts", while a lone "-" becomes a
        // flag with an empty word. The test for an empty argument guards the read of a[0].
        const bool isFlag = !a.empty() && (a[0] == '/' || a[0] == '-');
        ParseParam(isFlag ? a.substr(1) : a, isFlag, i + 1 == args.size());
    }
}

StartState StartStateFor(const CPanelCommandLineInfo& info) {
    StartState s;
    s.keepAutoHide = info.fromAddIn;
    // In this order: a later flag's pane wins; filters and marks add up.
    if (info.library) {
        s.pane = LibraryPane;
        s.libraryFilter = FilterAllExceptLayouts;
        s.markListTask = true;
    }
    if (info.insertList) {
        s.pane = InsertListPane;
        s.markListTask = true;
    }
    if (info.convertList) {
        s.pane = ConvertListPane;
        s.markListTask = true;
    }
    if (info.charts) {
        s.pane = ChartsPane;
        s.markChartTask = true;
    }
    // Tested last, so with library also set this filter replaces FilterAllExceptLayouts.
    if (info.layouts) {
        s.pane = LibraryPane;
        s.libraryFilter = FilterLayouts;
        s.markListTask = true;
    }
    return s;
}

} // namespace DioramixPanel
