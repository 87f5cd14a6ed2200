/*
 * Builds the starting tree of bars and answers two questions about any such tree: which controls
 * carry a tag, and which item directly holds a control. BuiltInCommandBars makes new items on each
 * call, so two results share nothing. Both lookups recurse depth first through the controls of
 * each item and return the shared pointers themselves, so a change made through a result shows in
 * the tree.
 */
#include "Platform/office/model/CommandBars.h"

namespace Office {

namespace {

using Item = std::shared_ptr<CommandBarItem>;

Item Menu(const char* name, std::initializer_list<std::pair<const char*, long>> entries) {
    auto bar = std::make_shared<CommandBarItem>();
    bar->texts["Name"] = name;
    bar->numbers = {
        {"Type", BarTypeMenu}, {"Visible", -1}, {"Enabled", -1}, {"BuiltIn", -1}, {"Position", 5}};
    for (const auto& [caption, id] : entries) {
        auto control = std::make_shared<CommandBarItem>();
        control->texts["Caption"] = caption;
        control->numbers = {
            {"Type", ControlButton}, {"Id", id}, {"Enabled", -1}, {"Visible", -1}, {"BuiltIn", -1}};
        bar->controls.push_back(control);
    }
    return bar;
}

// Appends to out without clearing it, which lets ControlsTagged gather several bars into one list.
// A control goes in before the controls it holds.
void Collect(const std::vector<Item>& controls, const std::string& tag, std::vector<Item>& out) {
    for (const Item& c : controls) {
        if (c->Text("Tag") == tag)
            out.push_back(c);
        Collect(c->controls, tag, out);
    }
}

// Compares pointers, not ids or captions, so an equal copy of a control is not found. The answer
// is the nearest holder: for a button in a popup it is the popup, not the bar around it.
Item Container(const Item& container, const Item& control) {
    for (const Item& c : container->controls) {
        if (c == control)
            return container;
        if (Item found = Container(c, control))
            return found;
    }
    return nullptr;
}

} // namespace

std::vector<std::shared_ptr<CommandBarItem>> BuiltInCommandBars() {
    auto pane = std::make_shared<CommandBarItem>();
    pane->texts["Name"] = "Task Pane";
    pane->numbers["Visible"] = -1;
    pane->numbers["BuiltIn"] = -1;
    pane->numbers["Position"] = 2; // docked on the right
    return {Menu("File", {{"&Open...", ControlId::FileOpen},
                          {"&Close", ControlId::FileClose},
                          {"&Save", ControlId::FileSave},
                          {"Save &As...", ControlId::FileSaveAs}}),
            Menu("View", {{"&Normal", ControlId::ViewNormal},
                          {"&Slide", ControlId::ViewSlide},
                          {"Slide &Master", ControlId::ViewMaster}}),
            Menu("Insert", {{"New Slide...", ControlId::NewSlide}}), Menu("Tools", {}), pane};
}

std::vector<std::shared_ptr<CommandBarItem>>
ControlsTagged(const std::vector<std::shared_ptr<CommandBarItem>>& bars, const std::string& tag) {
    std::vector<Item> out;
    // Text gives "" for a control without a tag, so an empty tag would otherwise match all
    // untagged controls.
    if (!tag.empty())
        for (const Item& bar : bars)
            Collect(bar->controls, tag, out);
    return out;
}

std::shared_ptr<CommandBarItem> ContainerOf(const std::vector<std::shared_ptr<CommandBarItem>>& bars,
                                            const std::shared_ptr<CommandBarItem>& control) {
    for (const Item& bar : bars)
        if (Item found = Container(bar, control))
            return found;
    return nullptr;
}

} // namespace Office
