#pragma once
#include "Panel/app/TaskGroupWidget.h"

#include <QScrollArea>

class QVBoxLayout;

namespace DioramixPanel {

// The column of task groups: groups added at a position, removed, expanded,
// and laid out again from a group on.
class ExplorerBar : public QScrollArea {
    Q_OBJECT
public:
    explicit ExplorerBar(QWidget* parent = nullptr);

    // Does nothing when the group is present; position -1 adds at the end.
    TaskGroupWidget* AddPane(int group, const QString& caption, int position, bool special, bool animated);
    void RemovePane(int group);
    TaskGroupWidget* Pane(int group) const;
    std::vector<int> Groups() const;
    void RelayoutPane(int fromGroup);

signals:
    void LinkClicked(int group, int command);

private:
    QWidget* content_;
    QVBoxLayout* layout_;
};

} // namespace DioramixPanel
