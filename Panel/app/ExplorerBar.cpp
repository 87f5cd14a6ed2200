/*
 * Stacks task groups from top to bottom in a scroll area, one for each group id at most. The
 * layout itself is the only record of which groups are present, so lookups walk through it. Link
 * clicks of the groups are passed on as the bar's own signal.
 */
#include "Panel/app/ExplorerBar.h"

#include <QVBoxLayout>

namespace DioramixPanel {

ExplorerBar::ExplorerBar(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setObjectName("mainBar");
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_->setObjectName("mainBarContent");
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(6, 6, 6, 6);
    layout_->setSpacing(8);
    // This stretch must stay the last item: it takes the spare height and keeps the groups at the
    // top.
    layout_->addStretch(1);
    setWidget(content_);
}

// A group already present is returned as it is, with the other arguments ignored; an id without a
// body gives null.
TaskGroupWidget* ExplorerBar::AddPane(int group, const QString& caption, int position, bool special,
                                      bool animated) {
    if (TaskGroupWidget* present = Pane(group))
        return present;
    const PaneTables::Body* body = PaneTables::FindBody(group);
    if (!body)
        return nullptr;
    auto* widget = new TaskGroupWidget(*body, caption, special, animated, content_);
    connect(widget, &TaskGroupWidget::LinkClicked, this, &ExplorerBar::LinkClicked);
    const int count = layout_->count() - 1; // before the stretch
    // A position out of range means the end: with two groups, -1 and 5 both become 2, just before
    // the stretch.
    layout_->insertWidget(position < 0 || position > count ? count : position, widget);
    widget->SetExpanded(true);
    return widget;
}

void ExplorerBar::RemovePane(int group) {
    if (TaskGroupWidget* w = Pane(group)) {
        layout_->removeWidget(w);
        // Deleted at once, so pointers from AddPane or Pane are no longer valid.
        delete w;
    }
}

TaskGroupWidget* ExplorerBar::Pane(int group) const {
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* w = qobject_cast<TaskGroupWidget*>(layout_->itemAt(i)->widget());
            w && w->GroupId() == group)
            return w;
    return nullptr;
}

std::vector<int> ExplorerBar::Groups() const {
    std::vector<int> groups;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* w = qobject_cast<TaskGroupWidget*>(layout_->itemAt(i)->widget()))
            groups.push_back(w->GroupId());
    return groups;
}

void ExplorerBar::RelayoutPane(int /*fromGroup*/) {
    layout_->invalidate();
    content_->adjustSize();
}

} // namespace DioramixPanel
