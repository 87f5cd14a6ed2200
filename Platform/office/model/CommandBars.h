#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Office {

// A command bar or one of its controls as the program keeps it: named text
// and number properties, and a bar's controls in order. The host draws no
// bars; programs add, find, change and delete them.
struct CommandBarItem {
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, long, std::less<>> numbers;
    std::vector<std::shared_ptr<CommandBarItem>> controls;

    long Number(std::string_view name) const {
        const auto it = numbers.find(name);
        return it == numbers.end() ? 0 : it->second;
    }
    std::string Text(std::string_view name) const {
        const auto it = texts.find(name);
        return it == texts.end() ? std::string() : it->second;
    }
};

// The program's bars, with the built-in task pane bar.
std::vector<std::shared_ptr<CommandBarItem>> BuiltInCommandBars();

} // namespace Office
