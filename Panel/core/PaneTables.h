#pragma once
#include <string>
#include <vector>

namespace DioramixPanel {

// The panel's panes, task groups, group bodies and commands, as data: the
// frame builds every pane from these tables.
namespace PaneTables {

struct GroupUse {
    int body;            // body dialog number, also the group's id
    const char* caption; // nullptr: a group without a caption row of its own
    bool fixed = false;  // not animated; a strip lies below it
};

struct Pane {
    int id;
    const char* title;
    std::vector<GroupUse> groups;
};

enum class ControlKind { Text, Link, List, Progress, CollapsibleHeader, Label };

struct Control {
    ControlKind kind;
    int id; // -1: none
    const char* text;
    int style = 0; // texts: 0x80 plain, 0x82 with a word break mark, 0x12 ...
};

struct Body {
    int id;
    int height; // dialog units
    std::vector<Control> controls;
};

enum class Effect {
    None,
    PostAction,     // param: the action code
    PendingPane,    // param: the pane, shown by action 6
    ShowPane,       // param: the pane, at once
    FilterShowPane, // filter string number (filter), then show the pane (param)
    Special,        // handled by the frame itself (cancel, finish, return, open page...)
};

struct Command {
    int id;
    int group;   // the group the link sits in; 0: toolbar, menu or key
    int icon;    // index into the link images; -1: none
    int tooltip; // string number; 0: none
    Effect effect;
    int param = 0;
    int filter = 0;
};

const std::vector<Pane>& Panes();
const Pane* FindPane(int id);
const std::vector<Body>& Bodies();
const Body* FindBody(int id);
const std::vector<Command>& Commands();
// The command of a link in a group (the same number may stand in several
// groups with different effects, as 1054 does).
const Command* FindCommand(int id, int group);
// The tooltip string of the number; empty when there is none.
std::string Tooltip(int string);
// The groups RemoveAllGroups takes away, in its order.
const std::vector<int>& RemovalOrder();

// Video pages of the help group: command -> page name.
const char* VideoPage(int command);

} // namespace PaneTables

} // namespace DioramixPanel
