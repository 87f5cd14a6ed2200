/*
 * Builds one group of the panel from its body table: a caption button on top and, below it, the
 * child widgets in table order. A child whose id is not -1 is named "control" plus that id, and
 * Control() finds it by this name for SetLinkEnabled(), List() and Progress(). A click on a link
 * goes out as LinkClicked with the group's id; a click on the caption flips expanded_ through
 * SetExpanded(), which reports it as ExpandedChanged. BodyTop() and BodyBottom() read widget
 * geometry, so they are right only once the layout has run.
 */
#include "Panel/app/TaskGroupWidget.h"

#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace DioramixPanel {

namespace {

constexpr const char* LinkStyle = "QLabel { color: #1a4fa0; } QLabel:disabled { color: #9a9a9a; }";

} // namespace

TaskGroupWidget::TaskGroupWidget(const PaneTables::Body& body, const QString& caption, bool special,
                                 bool /*animated*/, QWidget* parent)
    : QFrame(parent), group_(body.id) {
    setObjectName(QString("group%1").arg(body.id));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    header_ = new QToolButton(this);
    header_->setObjectName("header");
    header_->setText(caption);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setAutoRaise(true);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = header_->font();
    font.setBold(true);
    header_->setFont(font);
    if (special)
        header_->setStyleSheet("QToolButton { background: #2f5fa7; color: white; }");
    // Without a caption the header is hidden: no click can fold the group, and BodyTop() gives 0.
    header_->setVisible(!caption.isEmpty());
    layout->addWidget(header_);
    connect(header_, &QToolButton::clicked, this, [this] { SetExpanded(!expanded_); });

    body_ = new QWidget(this);
    auto* inner = new QVBoxLayout(body_);
    inner->setContentsMargins(10, 6, 6, 8);
    inner->setSpacing(4);
    for (const PaneTables::Control& c : body.controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case PaneTables::ControlKind::Text:
        case PaneTables::ControlKind::CollapsibleHeader: {
            auto* label = new QLabel(QString::fromUtf8(c.text), body_);
            label->setWordWrap(true);
            if (c.kind == PaneTables::ControlKind::CollapsibleHeader) {
                QFont f = label->font();
                f.setBold(true);
                label->setFont(f);
            }
            w = label;
            break;
        }
        case PaneTables::ControlKind::Link: {
            // The text is escaped because the label reads it as HTML, and goes in after the id so
            // that a "%1" inside it stays as it is.
            auto* link = new QLabel(
                QString("<a href=\"%1\">%2</a>").arg(c.id).arg(QString::fromUtf8(c.text).toHtmlEscaped()),
                body_);
            link->setWordWrap(true);
            link->setStyleSheet(LinkStyle);
            link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            link->setCursor(Qt::PointingHandCursor);
            const PaneTables::Command* entry = PaneTables::FindCommand(c.id, body.id);
            const std::string tip = PaneTables::Tooltip(entry ? entry->tooltip : 0);
            if (!tip.empty())
                link->setToolTip(QString::fromStdString(tip));
            const int command = c.id;
            connect(link, &QLabel::linkActivated, this, [this, command, link] {
                if (link->isEnabled())
                    emit LinkClicked(group_, command);
            });
            w = link;
            break;
        }
        case PaneTables::ControlKind::List:
            w = new QListWidget(body_);
            w->setMinimumHeight(70);
            break;
        case PaneTables::ControlKind::Progress: {
            auto* bar = new QProgressBar(body_);
            bar->setRange(0, 10);
            w = bar;
            break;
        }
        // The continue goes on with the next table entry, so no null widget reaches the layout
        // from here.
        case PaneTables::ControlKind::Label:
            continue; // marks the end of a collapsible section only
        }
        if (c.id != -1)
            w->setObjectName(QString("control%1").arg(c.id));
        inner->addWidget(w);
    }
    layout->addWidget(body_);
}

void TaskGroupWidget::SetExpanded(bool expanded) {
    // Only a real change is reported, so a listener may set the same state again without starting
    // a loop.
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    body_->setVisible(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    emit ExpandedChanged(group_, expanded);
}

int TaskGroupWidget::BodyTop() const {
    // QRect::bottom() is the last row inside, hence the + 1: a header at 0 with height 24 has
    // bottom 23, and the body starts at 24. isHidden() asks about the header itself, so the answer
    // also holds before the window is shown.
    return header_ && !header_->isHidden() ? header_->geometry().bottom() + 1 : 0;
}

int TaskGroupWidget::BodyBottom() const {
    // A folded group ends where its body starts, which gives a height of 0; max() keeps the end
    // from lying above the start.
    return expanded_ ? std::max(BodyTop(), body_->geometry().bottom() + 1) : BodyTop();
}

QWidget* TaskGroupWidget::Control(int id) const {
    return body_->findChild<QWidget*>(QString("control%1").arg(id), Qt::FindDirectChildrenOnly);
}

void TaskGroupWidget::SetLinkEnabled(int id, bool enabled) {
    if (QWidget* w = Control(id))
        w->setEnabled(enabled);
}

QListWidget* TaskGroupWidget::List(int id) const {
    // Null both for an unknown id and for a control of another kind.
    return qobject_cast<QListWidget*>(Control(id));
}

QProgressBar* TaskGroupWidget::Progress(int id) const {
    return qobject_cast<QProgressBar*>(Control(id));
}

} // namespace DioramixPanel
