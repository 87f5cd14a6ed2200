/*
 * Builds a Qt dialog from a template in dialog units and lets callers work its controls by id. The
 * nested Window makes one widget per template entry, keeps them in an id map, and funnels button
 * presses, Escape and the close box into one Command method. The outer class finds a widget
 * through that map and casts it to the type an operation needs, so an unknown id or a control of
 * another type leaves a setter without effect and gives a getter an empty value. Handlers are read
 * at the moment of the event, so they can be set or replaced after construction.
 */
#include "Platform/ui/Dialog.h"

#include "Platform/ui/DialogUnits.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <map>

namespace Ui {

class Dialog::Window : public QDialog {
public:
    // Builds the controls in template order, which Qt also takes as the tab order.
    explicit Window(const DialogTemplate& layout) {
        setWindowTitle(QString::fromStdString(layout.caption));
        // The layout is in pixels at 96 dpi, so the font is sized in pixels
        // too. Where the face is missing, a face with its metrics follows.
        QFont font;
        font.setFamilies({QString::fromStdString(layout.fontFace), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arial")});
        // Points become pixels at 72 points to 96 pixels, and the added 36, half the divisor,
        // rounds to nearest: 8 points give (768 + 36) / 72 = 11.
        font.setPixelSize((layout.pointSize * 96 + 36) / 72);
        setFont(font);
        setFixedSize(DialogUnitsToPixelsX(layout.cx), DialogUnitsToPixelsY(layout.cy));
        // A label with an ampersand waits here for the control that follows it, whose mnemonic it
        // then carries.
        QLabel* pendingBuddy = nullptr;
        for (const ControlTemplate& c : layout.controls) {
            QWidget* widget = Make(c);
            const Desktop::Rect r = DialogRectToPixels(c.x, c.y, c.cx, c.cy);
            widget->setGeometry(r.left, r.top, r.Width(), r.Height());
            // This has to follow setGeometry, because FitLine compares the text with the width the
            // label has been given.
            if (auto* label = qobject_cast<QLabel*>(widget))
                FitLine(label);
            // If two entries share an id, the later one is the one found by it.
            controls_[c.id] = widget;
            // The waiting label is served before the current control is examined, so a label never
            // becomes its own buddy.
            if (pendingBuddy) {
                pendingBuddy->setBuddy(widget);
                pendingBuddy = nullptr;
            }
            if (auto* label = qobject_cast<QLabel*>(widget); label && c.text.find('&') != std::string::npos)
                pendingBuddy = label;
        }
    }

    // A one-line static whose text is wider than its place in another font
    // than the template's widens rather than wrap.
    static void FitLine(QLabel* label) {
        // Wrapping is set first because the size hint depends on it. The label only grows: a
        // shorter text set later leaves it at the widened width.
        const bool oneLine = !label->text().contains(QLatin1Char('\n'));
        label->setWordWrap(!oneLine);
        if (oneLine && label->sizeHint().width() > label->width())
            label->resize(label->sizeHint().width(), label->height());
    }

    QWidget* Control(int id) const {
        const auto it = controls_.find(id);
        return it == controls_.end() ? nullptr : it->second;
    }

    // Once set, this replaces the default closing altogether, so the handler has to end the dialog
    // itself, for IdCancel too.
    std::function<void(int)> onCommand;
    std::function<void(int)> onFocusLost;

    // Calling done directly does not come back through accept or reject, so the default path
    // cannot recurse.
    void Command(int id) {
        if (onCommand)
            onCommand(id);
        else if (id == IdOk || id == IdCancel)
            done(id);
    }

    // Escape and the close box.
    void reject() override { Command(IdCancel); }
    void accept() override { Command(IdOk); }

protected:
    // Make installs this filter on edits alone, so other controls report no loss of focus. The map
    // is searched backwards, from widget to id, and the event still goes on to the edit.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && onFocusLost) {
            for (const auto& [id, widget] : controls_) {
                if (widget == watched) {
                    onFocusLost(id);
                    break;
                }
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // The window is the parent of each widget and deletes it. The result is never null, so the
    // constructor can place it without a test.
    QWidget* Make(const ControlTemplate& c) {
        const QString text = QString::fromStdString(c.text);
        switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(text, this);
            // Without this, QLabel could take text that looks like markup for rich text.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::Edit:
        case ControlKind::ReadOnlyEdit: {
            auto* edit = new QLineEdit(text, this);
            edit->setReadOnly(c.kind == ControlKind::ReadOnlyEdit);
            edit->installEventFilter(this);
            return edit;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(text, this);
            button->setDefault(c.kind == ControlKind::DefaultPushButton);
            // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
            // would then take Enter from the template's default button.
            button->setAutoDefault(c.kind == ControlKind::DefaultPushButton);
            // The id is copied because the template entry may be gone by the time the button is
            // pressed.
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
            return button;
        }
        // Toggling a check box sends no command; callers read its state with IsChecked.
        case ControlKind::CheckBox:
            return new QCheckBox(text, this);
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(this);
            bar->setTextVisible(false);
            bar->setRange(0, 100);
            bar->setValue(0);
            return bar;
        }
        }
        return new QWidget(this);
    }

    // Lookup only: the widgets belong to the window as its children.
    std::map<int, QWidget*> controls_;
};

Dialog::Dialog(const DialogTemplate& layout) : window_(std::make_unique<Window>(layout)) {}

// Defined here because unique_ptr needs the complete Window type to delete it.
Dialog::~Dialog() = default;

void Dialog::SetTitle(const std::string& title) {
    window_->setWindowTitle(QString::fromStdString(title));
}

std::string Dialog::Title() const {
    return window_->windowTitle().toStdString();
}

void Dialog::Show() {
    window_->show();
}

void Dialog::Hide() {
    window_->hide();
}

bool Dialog::IsVisible() const {
    return window_->isVisible();
}

Desktop::Size Dialog::ClientSize() const {
    return {window_->width(), window_->height()};
}

void Dialog::ResizeClient(Desktop::Size size) {
    // A fixed size also keeps the user from resizing the window.
    window_->setFixedSize(size.cx, size.cy);
}

void Dialog::Center() {
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Centre is laid on centre: a 300 x 200 window in a 1920 x 1040 area at the origin moves to
    // 959 - 149 = 810 and 519 - 99 = 420.
    window_->move(area.center() - window_->rect().center());
}

void Dialog::SetTopmost(bool topmost) {
    // Returning early spares a shown window the hide and show below when nothing changes.
    if (IsTopmost() == topmost)
        return;
    // Changing the flags of a shown window hides it; show it again where it was.
    const bool shown = window_->isVisible();
    // Visibility and position are read before the flag changes, since the change hides the window.
    // A hidden window stays hidden.
    const QPoint at = window_->pos();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (shown) {
        window_->move(at);
        window_->show();
    }
}

bool Dialog::IsTopmost() const {
    return window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Dialog::Repaint() {
    if (window_->isVisible())
        window_->repaint();
}

bool Dialog::HasControl(int id) const {
    return window_->Control(id) != nullptr;
}

Desktop::Rect Dialog::ControlRect(int id) const {
    const QWidget* w = window_->Control(id);
    if (!w)
        return {};
    const QRect g = w->geometry();
    // Right and bottom are exclusive here, while QRect::right is inclusive: left 10 and width 50
    // give 60, not 59.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Dialog::MoveControl(int id, const Desktop::Rect& rect) {
    if (QWidget* w = window_->Control(id))
        w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

void Dialog::ShowControl(int id, bool show) {
    if (QWidget* w = window_->Control(id))
        w->setVisible(show);
}

bool Dialog::IsControlShown(int id) const {
    const QWidget* w = window_->Control(id);
    // isVisible would be false for each control until the dialog is shown; isHidden tells of the
    // control alone.
    return w && !w->isHidden();
}

void Dialog::EnableControl(int id, bool enable) {
    if (QWidget* w = window_->Control(id))
        w->setEnabled(enable);
}

bool Dialog::IsControlEnabled(int id) const {
    const QWidget* w = window_->Control(id);
    // Unlike the shown state, this also turns false when the whole window is disabled.
    return w && w->isEnabled();
}

// Push buttons and check boxes share the last branch. A label is fitted again because its new text
// may be wider; a progress bar ignores the call.
void Dialog::SetText(int id, const std::string& text) {
    QWidget* w = window_->Control(id);
    const QString q = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(q);
        Window::FitLine(label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(q);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(q);
}

std::string Dialog::Text(int id) const {
    QWidget* w = window_->Control(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().toStdString();
    return {};
}

void Dialog::SetFocus(int id) {
    // With this reason a line edit does not select its text, as it would when reached by Tab.
    if (QWidget* w = window_->Control(id))
        w->setFocus(Qt::OtherFocusReason);
}

void Dialog::SetCheck(int id, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(window_->Control(id)))
        box->setChecked(checked);
}

bool Dialog::IsChecked(int id) const {
    const auto* box = qobject_cast<QCheckBox*>(window_->Control(id));
    return box && box->isChecked();
}

void Dialog::SetRange(int id, int low, int high) {
    if (auto* bar = qobject_cast<QProgressBar*>(window_->Control(id)))
        bar->setRange(low, high);
}

void Dialog::SetPosition(int id, int position) {
    // QProgressBar ignores a value outside its range, so it is clamped first: 120 in a range of 0
    // to 100 shows 100.
    if (auto* bar = qobject_cast<QProgressBar*>(window_->Control(id)))
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

int Dialog::Position(int id) const {
    const auto* bar = qobject_cast<QProgressBar*>(window_->Control(id));
    return bar ? bar->value() : 0;
}

int Dialog::RangeHigh(int id) const {
    const auto* bar = qobject_cast<QProgressBar*>(window_->Control(id));
    return bar ? bar->maximum() : 0;
}

void Dialog::SetCommandHandler(std::function<void(int id)> handler) {
    // One handler is held at a time; an empty function brings back the default closing by IdOk and
    // IdCancel.
    window_->onCommand = std::move(handler);
}

void Dialog::SetFocusLostHandler(std::function<void(int id)> handler) {
    window_->onFocusLost = std::move(handler);
}

namespace {

// Notes the application's quit request and lets it through.
class QuitWatch : public QObject {
public:
    bool quit = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application sees the events of other objects as well, hence the test of
        // the receiver.
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
            quit = true;
        return false;
    }
};

} // namespace

// The watch is in place before events are delivered, so a quit request among them is noticed.
// Command and focus handlers can run inside this call, and callers must expect the dialog to have
// changed on return.
bool Dialog::PumpMessages() {
    QuitWatch watch;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(&watch);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&watch);
    return watch.quit;
}

int Dialog::RunModal() {
    return window_->exec();
}

void Dialog::EndDialog(int result) {
    window_->done(result);
}

void Dialog::SendCommand(int id) {
    // No control is looked up, so the command goes out even if its button is disabled or absent.
    window_->Command(id);
}

QWidget* Dialog::Widget() const {
    // The Dialog keeps ownership; callers must not delete the widget.
    return window_.get();
}

bool WidgetsAvailable() {
    // False without an application object, and also when it is a plain QCoreApplication or
    // QGuiApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace Ui
