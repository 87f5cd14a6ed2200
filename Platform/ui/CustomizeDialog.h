#pragma once
#include "Platform/ui/CommandBars.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QMainWindow;
class QPushButton;

namespace Ui {

// A group of commands on the Commands page.
struct CommandCategory {
    QString name;
    std::vector<int> commands;
};

// What the dialog shows for a command.
struct CommandLook {
    QString caption;
    QIcon icon;
};

// The modal customise dialog of a frame's command bars: a Toolbars page
// (show or hide bars, new, rename and delete bars of the user's, reset a
// bar to its first contents), a Commands page (categories of commands that
// are added to a bar with Add or by dragging them onto the bar's list, and
// controls removed from a bar) and an Options page. Changes apply to the
// bars at once.
class CustomizeDialog : public QDialog {
public:
    struct Setup {
        std::vector<CommandCategory> categories;
        std::function<CommandLook(int command)> look;
        BarControlMaker maker;
        // Each built-in bar's first contents.
        std::map<int, std::vector<int>> defaults;
    };

    CustomizeDialog(QMainWindow& frame, Setup setup, QWidget* parent = nullptr);

    // Asks the name of a bar (new or renamed); none when the user cancels.
    // The default is a line-input box; tests replace it.
    std::function<std::optional<QString>(const QString& prompt, const QString& name)> askName;

    // The bar that the Toolbars page and the Commands page have selected.
    QToolBar* SelectedBar() const;
    void SelectBar(int id);
    // Selects a category and a command of the Commands page by position.
    void SelectCommand(int category, int row);

private:
    QWidget* MakeToolbarsPage();
    QWidget* MakeCommandsPage();
    QWidget* MakeOptionsPage();
    void FillBars();
    void FillControls();
    void FillCommands();
    void UpdateButtons();
    void NewBar();
    void RenameBar();
    void DeleteBar();
    void ResetBar();
    void AddCommand(int command);
    void RemoveControl();

    QMainWindow& frame_;
    Setup setup_;
    QListWidget* bars_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* reset_ = nullptr;
    QListWidget* categories_ = nullptr;
    QListWidget* commands_ = nullptr;
    QComboBox* target_ = nullptr;
    QListWidget* controls_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QCheckBox* toolTips_ = nullptr;
    bool filling_ = false;
};

} // namespace Ui
