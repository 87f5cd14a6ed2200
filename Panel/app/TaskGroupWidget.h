#pragma once
#include "Panel/core/PaneTables.h"

#include <QFrame>

class QLabel;
class QListWidget;
class QProgressBar;
class QToolButton;
class QWidget;

namespace DioramixPanel {

// One collapsible task group: a header with its caption and a body built
// from the group's body table (texts, task links, lists, a progress bar).
// Links report their command with the group they sit in.
class TaskGroupWidget : public QFrame {
    Q_OBJECT
public:
    TaskGroupWidget(const PaneTables::Body& body, const QString& caption, bool special, bool animated,
                    QWidget* parent = nullptr);

    int GroupId() const { return group_; }
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return expanded_; }
    // A control of the body by its id; nullptr when none.
    QWidget* Control(int id) const;
    // Below the caption, in the group's coordinates: where the body starts
    // and, when expanded, where it ends.
    int BodyTop() const;
    int BodyBottom() const;
    void SetLinkEnabled(int id, bool enabled);
    QListWidget* List(int id) const;
    QProgressBar* Progress(int id) const;

signals:
    void LinkClicked(int group, int command);
    void ExpandedChanged(int group, bool expanded);

private:
    int group_;
    bool expanded_ = true;
    QToolButton* header_ = nullptr;
    QWidget* body_ = nullptr;
};

} // namespace DioramixPanel
