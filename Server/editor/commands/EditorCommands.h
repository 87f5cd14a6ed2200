#pragma once
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace DmView {

class DmViewWindow;

// The editor's menu and toolbar commands, one action per command number,
// with the handlers and update rules of the view and the document.
// Commands that have no handler yet stay disabled.
class EditorCommands {
public:
    struct Entry {
        int id = 0;
        std::string text; // menu text with its mnemonic
        std::vector<std::string> keys;
        std::function<void()> run;
        // Enables (and checks) the action; without one the action is
        // enabled whenever it has a handler.
        std::function<void(QAction&)> update;
        bool checkable = false;
    };

    EditorCommands(DmViewWindow& view, QWidget* owner);
    EditorCommands(const EditorCommands&) = delete;
    EditorCommands& operator=(const EditorCommands&) = delete;

    // The action of a command number; null for an unknown one.
    QAction* Action(int id) const;
    // A command's own name, without its access key and shortcut, whatever
    // its menu item says now ("Undo" while the item says "Can't Undo");
    // empty for an unknown one.
    QString Name(int id) const;
    // Runs every update rule (the idle update of the menus and bars).
    void UpdateAll();
    // Triggers a command as its menu item would; false when it is unknown or
    // disabled.
    bool Run(int id);
    // In a menu's list of commands: the Change Shape submenu.
    static constexpr int ChangeShapeMenu = -100;

    // Adds the commands' actions to the menu; 0 adds a separator.
    void FillMenu(QMenu& menu, const std::vector<int>& ids) const;
    // The context menu of a menu resource number (213 scene, 246 chart,
    // 248 list, 142 item, 247 slide placeholder); null for an unknown one.
    std::unique_ptr<QMenu> MakePopup(int menu, QWidget* parent) const;

    // Gives a listed command its handler and update rule (layers above the
    // editor fill in the commands they carry out); false for an unknown id.
    bool SetHandler(int id, std::function<void()> run, std::function<void(QAction&)> update = {});
    // A command with its menu text, shortcuts, handler and update rule.
    void Add(int id, std::string text, std::vector<std::string> keys = {}, std::function<void()> run = {},
             std::function<void(QAction&)> update = {}, bool checkable = false);

private:
    void AddCommandsOfTheView();

    DmViewWindow& view_;
    QWidget* owner_;
    std::map<int, QAction*> actions_;
    std::map<int, Entry> entries_;
};

} // namespace DmView
