#pragma once
// The signals between the three programs: the exact window titles, the
// numbers posted to the main windows (no data in either parameter), the
// program files and their switches. Header only, with nothing of any one
// program, so that the editor, the add-in and the side panel read the same
// values.
#include <cstdint>

namespace ProgramSignals {

// Main window titles, matched exactly and whole.
constexpr const char* EditorTitle = "Dioramix Editor";
constexpr const char* PanelTitle = "Dioramix Panel";

// Program files, in the add-in's folder.
constexpr const char* EditorProgram = "Dioramix1";
constexpr const char* PanelProgram = "DioramixPanel";

constexpr std::uint32_t WmClose = 0x0010;
constexpr std::uint32_t WmApp = 0x8000;

// Posted numbers.
constexpr std::uint32_t FrameChanged = WmApp;          // add-in -> editor, panel: the frame moved or sized
constexpr std::uint32_t ShowPanelHome = WmApp + 1;     // add-in -> panel: show the Home pane
constexpr std::uint32_t ShowLibrary = WmApp + 2;       // add-in -> panel: the library without layouts
constexpr std::uint32_t FrameFocused = WmApp + 3;      // add-in -> editor, panel: the frame came to the front
constexpr std::uint32_t EditingStarted = WmApp + 4;    // editor -> panel
constexpr std::uint32_t EditingFinished = WmApp + 5;   // editor -> panel
constexpr std::uint32_t ShowCharts = WmApp + 6;        // add-in -> panel: the Insert Chart pane
constexpr std::uint32_t ShowLayouts = WmApp + 7;       // add-in -> panel: the library of slide layouts
constexpr std::uint32_t PanelCommandAgain = WmApp + 8; // add-in -> panel: Panel command while shown
constexpr std::uint32_t ShowConvertList = WmApp + 10;  // add-in -> panel: the bullet-list conversion pane
constexpr std::uint32_t ShowInsertList = WmApp + 11;   // add-in -> panel: the list library

// Editor switches (read after "/" or "-", exact case).
namespace EditorSwitch {
constexpr const char* Edit = "/Edit";
constexpr const char* ImproveQuality = "/ImproveQuality";
constexpr const char* ImproveQualityAll = "/ImproveQualityAll";
constexpr const char* UpdateOne = "/UpdateOne";
constexpr const char* UpdateAll = "/UpdateAll";
constexpr const char* UpdateAndImproveAll = "/UpdateAndImproveAll";
constexpr const char* CompressData = "/CompressData";
} // namespace EditorSwitch

// Panel switches as the add-in passes them.
namespace PanelSwitch {
constexpr const char* AddInOpen = "/AddInOpen"; // not one the panel knows: a start without a switch
constexpr const char* Library = "/Library";
constexpr const char* InsertList = "/InsertList";
constexpr const char* Charts = "/Charts";
constexpr const char* Layouts = "/Layouts";
constexpr const char* ConvertList = "/ConvertList";
constexpr const char* FromAddIn = "/FromAddIn";
} // namespace PanelSwitch

} // namespace ProgramSignals
