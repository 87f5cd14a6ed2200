/*
 * Wraps a dialog with a single progress bar; call SetCaption before Center, because a long caption
 * widens the box and Center uses the size it has at that moment.
 */
#include "Server/editor/dialogs/ProgressBox.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

namespace DmView {

namespace {

Ui::DialogTemplate Layout() {
    Ui::DialogTemplate t;
    t.cx = 94;
    t.cy = 21;
    t.controls.push_back({ProgressBox::IdProgress, Ui::ControlKind::ProgressBar, "", 7, 7, 80, 7});
    return t;
}

} // namespace

// The parent may be any child widget, since its top-level window is what is kept. The pointer is
// not owned, and Center dereferences it, so that window must still exist then.
ProgressBox::ProgressBox(QWidget* parent) : dialog_(Layout()), parent_(parent ? parent->window() : nullptr) {}

void ProgressBox::SetCaption(const std::string& text) {
    const QString caption = QString::fromStdString(text);
    // The application's default font, as the window system draws captions.
    const int width = QFontMetrics(QGuiApplication::font()).horizontalAdvance(caption);
    const Desktop::Size client = dialog_.ClientSize();
    if (width > client.cx)
        dialog_.ResizeClient({width, client.cy});
    dialog_.SetTitle(text);
}

void ProgressBox::Center() {
    if (!parent_ || !parent_->isVisible()) {
        dialog_.Center();
        return;
    }
    QWidget* box = dialog_.Widget();
    box->move(parent_->frameGeometry().center() - box->rect().center());
}

void ProgressBox::Show() {
    dialog_.SetTopmost(true);
    dialog_.Show();
}

} // namespace DmView
