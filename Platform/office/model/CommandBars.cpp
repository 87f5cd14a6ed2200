#include "Platform/office/model/CommandBars.h"

namespace Office {

std::vector<std::shared_ptr<CommandBarItem>> BuiltInCommandBars() {
    auto pane = std::make_shared<CommandBarItem>();
    pane->texts["Name"] = "Task Pane";
    pane->numbers["Visible"] = -1;
    pane->numbers["BuiltIn"] = -1;
    pane->numbers["Position"] = 2; // docked on the right
    return {pane};
}

} // namespace Office
