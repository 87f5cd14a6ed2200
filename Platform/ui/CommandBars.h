#pragma once
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QMainWindow;
class QToolBar;

namespace Ui {

// Adds the program's control for a command to the end of a bar; 0 adds a
// separator.
using BarControlMaker = std::function<void(QToolBar& bar, int command)>;

// The command bars of a frame: the toolbars that are its direct children,
// each named after its bar identifier, each control's action carrying its
// command number as data.
class CommandBars {
public:
    // The user's own bars get identifiers from here on.
    static constexpr int kFirstCustomBar = 10000;

    static std::vector<QToolBar*> Bars(const QMainWindow& frame);
    static QToolBar* Find(const QMainWindow& frame, int id);
    static int Id(const QToolBar& bar);

    // The command numbers of the bar's controls in order, 0 for a separator.
    static std::vector<int> Controls(const QToolBar& bar);
    // Replaces the bar's controls by those of the commands.
    static void SetControls(QToolBar& bar, const std::vector<int>& commands, const BarControlMaker& maker);
    // The contents a bar was made with (see KeepAsOriginal); empty for a
    // bar of the user's.
    static std::vector<int> Original(const QToolBar& bar);
    // Keeps the bar's present controls as its first contents.
    static void KeepAsOriginal(QToolBar& bar);
    // Removes the control at an index of Controls.
    static void RemoveControl(QToolBar& bar, int index);

    // A new empty bar of the user's, docked at the top and shown; id 0
    // takes the next free identifier.
    static QToolBar* AddCustom(QMainWindow& frame, const QString& title, int id = 0);
    static bool IsCustom(const QToolBar& bar);

    // Takes a docked bar out of its dock row as a floating tool window whose
    // top-left corner is at a point of the screen; its grip docks it again.
    static void Float(QToolBar& bar, QPoint topLeft);
    // Brings a shown floating bar whose top-left corner lies outside every
    // screen's work area back: 5 pixels in from the work area's top-left
    // corner, or with bottomLeft at x 5, 50 pixels above its bottom.
    static void KeepOnScreen(QToolBar& bar, bool bottomLeft);
};

} // namespace Ui
