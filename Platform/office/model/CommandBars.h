#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Office {

// A command bar or one of its controls as the program keeps it: named text
// and number properties, and the controls of a bar or popup in order.
// Programs add, find, change and delete them; the host's windows show them.
struct CommandBarItem {
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, long, std::less<>> numbers;
    std::vector<std::shared_ptr<CommandBarItem>> controls;
    // A button's face picture (the bytes of an image file), set through the
    // control's FaceFile; empty: none.
    std::string face;

    long Number(std::string_view name) const {
        const auto it = numbers.find(name);
        return it == numbers.end() ? 0 : it->second;
    }
    std::string Text(std::string_view name) const {
        const auto it = texts.find(name);
        return it == texts.end() ? std::string() : it->second;
    }
};

// Ids of the built-in controls the program acts on.
namespace ControlId {
constexpr long FileOpen = 23, FileSave = 3, FileSaveAs = 748, FileClose = 106;
constexpr long NewSlide = 680;
constexpr long ViewNormal = 6, ViewSlide = 7, ViewMaster = 8;
} // namespace ControlId

// Bar types: a toolbar, the menu bar, a menu (a popup of the menu bar).
constexpr long BarTypeNormal = 0, BarTypeMenu = 2;
// Control types: a button, a popup with controls of its own.
constexpr long ControlButton = 1, ControlPopup = 10;

// The program's bars: the menus File, View, Insert and Tools with their
// built-in entries, and the task pane bar.
std::vector<std::shared_ptr<CommandBarItem>> BuiltInCommandBars();
// Every control with this tag, menu entries and controls of popups
// included, in the bars' order.
std::vector<std::shared_ptr<CommandBarItem>>
ControlsTagged(const std::vector<std::shared_ptr<CommandBarItem>>& bars, const std::string& tag);
// The bar or popup that holds the control; null when none does.
std::shared_ptr<CommandBarItem> ContainerOf(const std::vector<std::shared_ptr<CommandBarItem>>& bars,
                                            const std::shared_ptr<CommandBarItem>& control);

} // namespace Office
