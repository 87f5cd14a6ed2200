/*
 * Turns ordinary menus into popups that can be torn off as toolbars of the main window. A walk
 * over a menu and its submenus picks a form for each by command number or caption and records it
 * as properties on the menu itself. A filter on the tear-off handle later reads them back to build
 * the toolbar. That toolbar is built once and then found again by its object name, so a menu has
 * to be marked and given its panel maker before it is first torn off.
 */
#include "Server/editor/frame/PopupBars.h"

#include "Platform/ui/CommandBars.h"
#include "Server/model/base/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace DmView {

namespace {

// Keys of dynamic properties on the menus. The first three are written when a popup is marked and
// read when it is torn off; the command number is only read here.
constexpr const char* kBarId = "barId";
constexpr const char* kTearOffWidth = "tearOffWidth";
constexpr const char* kColumns = "columns";
constexpr const char* kCommand = "command";
// The buttons of a columns popup are square.
constexpr int kButtonSize = 23;

// The size is a column count when columns is true and a width in pixels otherwise: {1004, true,
// 1032, 3} asks for three columns, {1008, false, 1010, 400} for a panel 400 pixels wide.
struct NamedPopup {
    unsigned caption;
    bool columns;
    int barId;
    int size;
};

// Tried in this order; the first caption that matches answers.
constexpr NamedPopup kNamedPopups[] = {
    {1007, false, 1030, 0},   {1008, false, 1010, 400}, {1009, false, 1031, 0},   {1004, true, 1032, 3},
    {1035, false, 1041, 0},   {1036, false, 1042, 0},   {1037, false, 1043, 0},   {1038, false, 1044, 0},
    {1039, false, 1045, 0},   {1040, false, 1046, 0},   {1107, true, 1037, 3},    {1108, true, 1038, 3},
    {1109, true, 1039, 3},    {1110, true, 1040, 3},    {1010, false, 1033, 400}, {1011, false, 1035, 400},
    {1012, false, 1036, 400}, {1013, false, 1020, 400}, {1014, false, 1021, 400}, {1015, false, 1022, 400},
    {1016, false, 1023, 400}, {1017, false, 1024, 400}, {1018, true, 1011, 4},    {1042, true, 1018, 4},
    {1019, true, 1012, 4},    {1020, true, 1013, 4},    {1021, true, 1014, 4},    {1022, true, 1015, 4},
    {1023, true, 1016, 4},    {1024, true, 1017, 4},
};

// Tears a popup off when its tear-off handle (drawn by the menu) is
// clicked, instead of the menu's own floating copy, which cannot dock.
class TearOffHandle : public QObject {
public:
    // The popup is also the parent, so the filter is destroyed with it and the reference does not
    // outlive the menu.
    explicit TearOffHandle(QMenu& popup) : QObject(&popup), popup_(popup) {}

protected:
    // Presses and double clicks on the handle are swallowed so that the menu does not act on them;
    // only the release tears off. No press is remembered, so a button pressed elsewhere and
    // released over the handle tears off too.
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !OnHandle(mouse->position().toPoint()))
            return false;
        if (type == QEvent::MouseButtonRelease)
            TearOffPopup(popup_);
        return true;
    }

private:
    // The handle counts from the popup's top edge, borders and margins included. With a panel
    // width of 1, no margins and a handle height of 10, rows 0 to 10 belong to it.
    bool OnHandle(QPoint point) const {
        const QStyle* style = popup_.style();
        const int bottom = style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &popup_) +
                           style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, &popup_) +
                           popup_.contentsMargins().top() +
                           style->pixelMetric(QStyle::PM_MenuTearoffHeight, nullptr, &popup_);
        return point.y() >= 0 && point.y() < bottom && point.x() >= 0 && point.x() < popup_.width();
    }

    QMenu& popup_;
};

// A popup's entries as a panel: made anew for every menu that shows it.
class PanelAction : public QWidgetAction {
public:
    PanelAction(const QList<QAction*>& actions, int columns, QObject* parent)
        : QWidgetAction(parent), actions_(actions), columns_(columns) {}
    const QList<QAction*>& Actions() const { return actions_; }

protected:
    QWidget* createWidget(QWidget* parent) override { return new PopupPanel(actions_, columns_, parent); }

private:
    // Borrowed pointers: the actions keep their own parents and must outlive this list.
    QList<QAction*> actions_;
    int columns_;
};

// The maker of a popup's torn-off panel.
class PanelMaker : public QObject {
public:
    // Parented to the popup so that TearOffPopup can find it among the popup's children.
    PanelMaker(std::function<QWidget*(QWidget*)> make, QObject* parent)
        : QObject(parent), make(std::move(make)) {}
    std::function<QWidget*(QWidget*)> make;
};

QMainWindow* FrameOf(QWidget& widget) {
    for (QWidget* w = &widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMainWindow*>(w))
            return frame;
    return nullptr;
}

// Closing a submenu leaves the menu that opened it as the active popup, so each pass takes the
// next one until none is left.
void CloseOpenPopups() {
    // Bounded: a popup that refuses to close must not hang the loop.
    for (int i = 0; i < 16; ++i)
        if (QWidget* open = QApplication::activePopupWidget())
            open->close();
}

} // namespace

// The two command numbers win over any caption. Captions must match exactly, so the caller strips
// the mnemonic marks first.
std::optional<PopupBarChoice> ChoosePopupBar(const QString& caption, int command) {
    if (command == 195)
        return PopupBarChoice{false, 195, 0};
    if (command == 232)
        return PopupBarChoice{false, 232, 400};
    for (const NamedPopup& named : kNamedPopups)
        if (caption == QString::fromStdString(DmControl::LoadResourceString(named.caption)))
            return PopupBarChoice{named.columns, named.barId, named.size};
    return std::nullopt;
}

void CreateTearOffPopupBar(QMenu& popup, int barId, int width) {
    popup.setObjectName(QString::number(barId));
    popup.setProperty(kBarId, barId);
    popup.setProperty(kTearOffWidth, width);
    popup.setTearOffEnabled(true);
    popup.installEventFilter(new TearOffHandle(popup));
}

// This does not mark the popup as a tear-off bar, and a maker added after the bar exists has no
// effect on it.
void SetTearOffPanel(QMenu& popup, std::function<QWidget*(QWidget* parent)> make) {
    new PanelMaker(std::move(make), &popup);
}

void CreateColumnsPopupBar(QMenu& popup, int barId, int columns) {
    QList<QAction*> entries;
    // The loop runs over a copy of the action list, so removing entries does not disturb it.
    // Removed actions are not deleted; the panel's buttons go on using them.
    for (QAction* action : popup.actions()) {
        popup.removeAction(action);
        if (!action->isSeparator())
            entries += action;
    }
    popup.addAction(new PanelAction(entries, columns, &popup));
    popup.setProperty(kColumns, columns);
    // Three columns give 3 * 23 + 22 = 91 pixels.
    popup.setFixedWidth(ColumnsPopupWidth(columns));
    CreateTearOffPopupBar(popup, barId, ColumnsPopupWidth(columns));
}

void InitNamedSubMenus(QMenu& popup) {
    // Submenus are found by object parentage, at any depth; one attached through an action but
    // owned elsewhere is not reached.
    QList<QMenu*> menus = popup.findChildren<QMenu*>();
    menus.prepend(&popup);
    for (QMenu* menu : menus) {
        // Makes repeated calls harmless to marked popups: a second pass would wrap the columns
        // panel in another panel and install another filter.
        if (PopupBarId(*menu) != 0)
            continue;
        const auto choice = ChoosePopupBar(menu->title().remove('&'), menu->property(kCommand).toInt());
        if (!choice)
            continue;
        if (choice->columns)
            CreateColumnsPopupBar(*menu, choice->barId, choice->size);
        else
            CreateTearOffPopupBar(*menu, choice->barId, choice->size);
    }
}

// Unfolds the single panel action of a columns popup, so the torn-off panel gets real entries.
// Separators dropped when the columns were made do not come back.
QList<QAction*> PopupEntries(const QMenu& popup) {
    QList<QAction*> entries;
    for (QAction* action : popup.actions()) {
        if (auto* panel = dynamic_cast<PanelAction*>(action))
            entries += panel->Actions();
        else
            entries += action;
    }
    return entries;
}

int PopupBarId(const QMenu& popup) {
    return popup.property(kBarId).toInt();
}

// Returns null when the popup has no main window above it or was never marked.
QToolBar* TearOffPopup(QMenu& popup) {
    QMainWindow* frame = FrameOf(popup);
    const int barId = PopupBarId(popup);
    if (!frame || barId == 0)
        return nullptr;
    const QString name = QString::number(barId);
    // The menu bears the same object name, but the search accepts only toolbars. A reused bar
    // keeps the panel from its first tear-off, so entries added to the menu since then are not in
    // it.
    auto* bar = frame->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
    if (!bar) {
        bar = new QToolBar(popup.title().remove('&'), frame);
        bar->setObjectName(name);
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setFloatable(true);
        bar->setMovable(true);
        PanelMaker* maker = nullptr;
        for (QObject* child : popup.children())
            maker = maker ? maker : dynamic_cast<PanelMaker*>(child);
        if (maker) {
            QWidget* panel = maker->make(bar);
            if (const int width = popup.property(kTearOffWidth).toInt(); width > 0)
                panel->setFixedWidth(width);
            bar->addWidget(panel);
        } else {
            auto* panel = new PopupPanel(PopupEntries(popup), popup.property(kColumns).toInt(), bar);
            const int width = popup.property(kTearOffWidth).toInt();
            // A columns panel takes its width from its square buttons. A captioned one without a
            // set width gets the larger of the menu's width and its own size hint.
            if (popup.property(kColumns).toInt() == 0)
                panel->setFixedWidth(width > 0 ? width : std::max(popup.width(), panel->sizeHint().width()));
            bar->addWidget(panel);
        }
        frame->addToolBar(Qt::TopToolBarArea, bar);
    }
    // Read before the popups close, because a hidden popup would give the cursor position instead.
    const QPoint at = popup.isVisible() ? popup.pos() : QCursor::pos();
    CloseOpenPopups();
    popup.close();
    // Dragged by its grip over an edge of the frame it docks there.
    Ui::CommandBars::Float(*bar, at);
    bar->show();
    return bar;
}

PopupPanel* PopupPanel::In(const QWidget& widget) {
    for (QWidget* child : widget.findChildren<QWidget*>())
        if (auto* panel = dynamic_cast<PopupPanel*>(child))
            return panel;
    return nullptr;
}

PopupPanel::PopupPanel(const QList<QAction*>& actions, int columns, QWidget* parent)
    : QWidget(parent), actions_(actions) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Counts grid cells. With 3 columns the fifth button has at = 4 and lands in row 1, column 1.
    // A separator takes a row among captioned buttons but no cell among columns.
    int at = 0;
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            if (columns == 0) {
                auto* line = new QFrame(this);
                line->setFrameShape(QFrame::HLine);
                line->setFrameShadow(QFrame::Sunken);
                grid->addWidget(line, at++, 0);
            }
            continue;
        }
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        if (action->menu())
            button->setPopupMode(QToolButton::InstantPopup);
        if (columns > 0) {
            button->setFixedSize(kButtonSize, kButtonSize);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setToolTip(action->text().remove('&'));
            grid->addWidget(button, at / columns, at % columns);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            grid->addWidget(button, at, 0);
        }
        ++at;
        // A choice in a popup ends the popup, as a menu item does.
        QObject::connect(button, &QToolButton::triggered, this, [this] {
            // The same panel also sits in torn-off bars, whose window is not a menu; a click there
            // leaves the bar open.
            if (qobject_cast<QMenu*>(window()))
                CloseOpenPopups();
        });
    }
}

} // namespace DmView
