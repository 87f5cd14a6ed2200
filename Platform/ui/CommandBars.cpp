/*
 * Looks up, fills, creates and floats a frame's toolbars without keeping a list of its own. What
 * it knows about a bar is stored on the Qt objects: the identifier in the object name, the command
 * number in an action's data, the user-made mark and the first contents in dynamic properties.
 * Bars and Find therefore search the frame afresh on each call. SetControls rebuilds a bar through
 * the caller's maker, and Controls reads the result back from the actions.
 */
#include "Platform/ui/CommandBars.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace Ui {

namespace {

constexpr const char* kCustomProperty = "dmCustomBar";
constexpr const char* kOriginalProperty = "dmOriginalControls";

} // namespace

std::vector<QToolBar*> CommandBars::Bars(const QMainWindow& frame) {
    std::vector<QToolBar*> bars;
    for (QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (Id(*bar) != 0)
            bars.push_back(bar);
    return bars;
}

QToolBar* CommandBars::Find(const QMainWindow& frame, int id) {
    for (QToolBar* bar : Bars(frame))
        if (Id(*bar) == id)
            return bar;
    return nullptr;
}

// A name that is not a number gives 0, which is how Bars leaves out toolbars that are not command
// bars.
int CommandBars::Id(const QToolBar& bar) {
    return bar.objectName().toInt();
}

// An action that is no separator and has no command number is skipped, so an index here can be
// lower than the one in bar.actions(). RemoveControl counts by the same rule.
std::vector<int> CommandBars::Controls(const QToolBar& bar) {
    std::vector<int> commands;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            commands.push_back(0);
        else if (const int command = action->data().toInt(); command != 0)
            commands.push_back(command);
    }
    return commands;
}

void CommandBars::SetControls(QToolBar& bar, const std::vector<int>& commands, const BarControlMaker& maker) {
    // The bar's own actions (separators, those of its widgets) go with their
    // widgets; shared command actions only leave the bar.
    for (QAction* action : bar.actions()) {
        // actions() returned a copy of the list, so removing from the bar does not disturb the
        // loop.
        bar.removeAction(action);
        if (action->parent() == &bar)
            delete action;
    }
    for (int command : commands) {
        if (command == 0)
            bar.addSeparator();
        else if (maker)
            maker(bar, command);
    }
}

std::vector<int> CommandBars::Original(const QToolBar& bar) {
    std::vector<int> commands;
    for (const QVariant& command : bar.property(kOriginalProperty).toList())
        commands.push_back(command.toInt());
    return commands;
}

void CommandBars::KeepAsOriginal(QToolBar& bar) {
    QVariantList commands;
    for (int command : Controls(bar))
        commands.push_back(command);
    bar.setProperty(kOriginalProperty, commands);
}

void CommandBars::RemoveControl(QToolBar& bar, int index) {
    int at = 0;
    for (QAction* action : bar.actions()) {
        // With actions 10, separator, one without a command and 20, index 2 passes over the third
        // and removes 20.
        if (!action->isSeparator() && action->data().toInt() == 0)
            continue;
        if (at++ != index)
            continue;
        bar.removeAction(action);
        if (action->parent() == &bar)
            delete action;
        return;
    }
}

QToolBar* CommandBars::AddCustom(QMainWindow& frame, const QString& title, int id) {
    // Takes one past the highest identifier in use, but at least kFirstCustomBar: bars 3 and 10002
    // give 10003. Gaps are not filled.
    if (id == 0) {
        id = kFirstCustomBar;
        for (QToolBar* bar : Bars(frame))
            id = std::max(id, Id(*bar) + 1);
    }
    auto* bar = new QToolBar(title, &frame);
    bar->setObjectName(QString::number(id));
    bar->setProperty(kCustomProperty, true);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    frame.addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
    return bar;
}

bool CommandBars::IsCustom(const QToolBar& bar) {
    return bar.property(kCustomProperty).toBool();
}

void CommandBars::Float(QToolBar& bar, QPoint topLeft) {
    // The frame's layout passes over a bar that is a window of its own and
    // keeps its place in the dock row, so that dragging the grip docks it
    // again, as for a bar the user dragged out.
    const bool shown = !bar.isHidden();
    bar.hide();
    // Changing the flags hides a widget but keeps its parent, so Bars still finds the floating
    // bar, and a shown one needs show() again.
    bar.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar.adjustSize();
    bar.move(topLeft);
    if (shown)
        bar.show();
}

} // namespace Ui

namespace Ui {

void CommandBars::KeepOnScreen(QToolBar& bar, bool bottomLeft) {
    if (bar.isHidden() || !bar.isWindow())
        return;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(bar.pos()))
            return;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect area = primary->availableGeometry();
    // bottom() is the last row inside the area, hence the + 1: an area from 0 with height 1040
    // gives y 990.
    bar.move(bottomLeft ? QPoint(5, std::max(0, area.bottom() + 1 - 50)) : area.topLeft() + QPoint(5, 5));
}

} // namespace Ui
