/*
 * Builds the toolbar controls that need more than a plain button: colour, line, arrow and
 * shininess popups, and the format painter. CreateToolbarControl picks the builder by command
 * identifier and gives null for identifiers it does not handle. Menu entries use the actions of
 * the shared command set, and the colour, line and arrow menus update those commands just before
 * they open, so they show the current selection. Colour buttons are also remembered, and Refresh
 * brings their swatches up to date.
 */
#include "Server/editor/EditorBars.h"

#include "Platform/ui/ColourPicker.h"
#include "Platform/ui/CommandBarControls.h"
#include "Server/editor/ColorCommands.h"
#include "Server/editor/DmDoc.h"
#include "Server/editor/EditorCommands.h"
#include "Server/editor/FormatPainterState.h"
#include "Server/model/Context.h"
#include "Server/model/SelectionHolder.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace DmView {

namespace {

using Kind = DmData::ColorKind;

// A colour button whose face shows the last colour used under its caption.
class SwatchButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    // Repaints only if the action's "swatch" property differs from what was last shown, so
    // frequent calls cost little. Without an action the value is invalid and no strip is drawn.
    void Refresh() {
        const QVariant swatch = defaultAction() ? defaultAction()->property("swatch") : QVariant();
        if (swatch != shown_) {
            shown_ = swatch;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QToolButton::paintEvent(event);
        if (!shown_.isValid())
            return;
        QPainter painter(this);
        // The strip stays clear of the menu arrow. On a button 40 wide with an arrow it is 40 - 8
        // - 14 = 18 wide, starts at 4 and ends 2 above the bottom edge.
        const int arrow = popupMode() == MenuButtonPopup ? 14 : 0;
        painter.fillRect(QRect(4, height() - 6, width() - 8 - arrow, 4), Ui::ToQColor(shown_.toUInt()));
    }

private:
    QVariant shown_;
};

struct ColorPopup {
    int id;
    Kind kind;
    const char* title;
    int barId;
    // A none of 0 means the popup has no such entry. schemes is the first of six consecutive
    // command identifiers.
    int none, automatic, schemes;
    std::vector<int> tail;
};

// The result points into a static table, so it stays valid; it is null for an identifier that is
// not a colour popup.
const ColorPopup* FindColorPopup(int id) {
    static const ColorPopup popups[] = {
        {40007, Kind::Fill, "Fill Color", 1000, 62007, 62006, kFillSchemeIds, {62008, 40059}},
        {40021, Kind::Line, "Line Color", 1001, 62010, 62009, kLineSchemeIds, {62011}},
        {40017, Kind::Font, "Font Color", 1002, 0, 62012, kFontSchemeIds, {62013, 62021}},
    };
    for (const ColorPopup& popup : popups)
        if (popup.id == id)
            return &popup;
    return nullptr;
}

// A tear-off popup with its title and bar identifier.
QMenu* TearOffMenu(const char* title, int barId, QWidget* owner) {
    auto* menu = new QMenu(QString::fromUtf8(title), owner);
    menu->setObjectName(QString::number(barId));
    menu->setTearOffEnabled(true);
    return menu;
}

void AddWidget(QMenu& menu, QWidget* widget) {
    // The menu owns the action and the action takes over the widget, so widgets added here need no
    // other owner.
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(widget);
    menu.addAction(action);
}

void AddEntry(QMenu& menu, Ui::BarEntry* entry, QAction* action, int id) {
    entry->SetAction(action);
    entry->setObjectName(QString::number(id));
    AddWidget(menu, entry);
}

// A button that opens its popup on a click.
QToolButton* PopupButton(int id, QToolBar& bar, QAction* action, QMenu* menu) {
    auto* button = new QToolButton(&bar);
    button->setObjectName(QString::number(id));
    button->setText(menu->title());
    if (action)
        button->setToolTip(action->text());
    // Setting a menu does not pass ownership to the button; the menu lives as long as the owner it
    // was created with.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(bar.toolButtonStyle());
    return button;
}

} // namespace

QWidget* EditorBars::CreateToolbarControl(int id, QToolBar& bar) {
    // Tested first, because MakeColorPopup uses the table entry without checking that it was
    // found.
    if (FindColorPopup(id))
        return MakeColorPopup(id, bar);
    if (id == 232) {
        QMenu* menu = TearOffMenu("Shininess", 232, &bar);
        commands_.FillMenu(*menu, {40100, 40101, 40102, 40103});
        return PopupButton(232, bar, nullptr, menu);
    }
    if (id == 198)
        return MakeLineStylePopup(bar);
    if (id == 199)
        return MakeArrowStylePopup(bar);
    if (id == 40181) {
        auto* button = new Ui::FormatPainterButton(&bar);
        button->setObjectName(QString::number(id));
        button->setDefaultAction(commands_.Action(id));
        button->setToolButtonStyle(bar.toolButtonStyle());
        // The state is started outside the action, so the commands have to be updated for the
        // button to show it.
        button->onDoubleClick = [this] {
            FormatPainterState::Start(true);
            commands_.UpdateAll();
        };
        return button;
    }
    return nullptr;
}

QWidget* EditorBars::MakeColorPopup(int id, QToolBar& bar) {
    const ColorPopup& popup = *FindColorPopup(id);
    auto* button = new SwatchButton(&bar);
    button->setObjectName(QString::number(id));
    button->setDefaultAction(commands_.Action(id));
    button->setToolButtonStyle(bar.toolButtonStyle());
    button->setPopupMode(QToolButton::MenuButtonPopup);
    QMenu* menu = TearOffMenu(popup.title, popup.barId, button);
    if (popup.none)
        menu->addAction(commands_.Action(popup.none));
    std::vector<Ui::ColorButtonEntry*> entries;
    // Used for the automatic colour and the six scheme colours, whose actions must exist. The
    // entries are collected so that their colours can be set each time the menu opens.
    auto addColorEntry = [&](int command) {
        QAction* action = commands_.Action(command);
        auto* entry = new Ui::ColorButtonEntry(action->text());
        AddEntry(*menu, entry, action, command);
        entries.push_back(entry);
    };
    addColorEntry(popup.automatic);
    auto* grid = new Ui::ColourGrid;
    grid->setObjectName(QString::number(popup.id == 40007 ? 109 : popup.id == 40021 ? 111 : 112));
    // The kind is copied into the handler, which runs long after this function has returned.
    grid->onPicked = [kind = popup.kind, this](std::uint32_t rgb) {
        PickPaletteColor(kind, rgb);
        commands_.UpdateAll();
    };
    AddWidget(*menu, grid);
    for (int index = 0; index < 6; ++index)
        addColorEntry(popup.schemes + index);
    // Unlike the entries above, a tail command without an action is left out.
    for (int command : popup.tail)
        if (QAction* action = commands_.Action(command))
            menu->addAction(action);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, entries, grid, kind = popup.kind] {
        // The commands come first, since updating them sets the swatch values that the entries
        // read next. The grid can be used only while something is selected.
        commands_.UpdateAll();
        for (Ui::ColorButtonEntry* entry : entries)
            entry->SetColor(entry->Action()->property("swatch").toUInt());
        grid->SetCurrent(PaletteHighlight(kind));
        const DmData::SelectionHolder* selection = DmControl::Context::Instance().GetSelection();
        grid->setEnabled(selection && !selection->IsEmpty());
    });
    button->setMenu(menu);
    button->Refresh();
    // Kept as a guarded pointer, because the toolbar may delete the button first.
    swatchButtons_.emplace_back(button);
    return button;
}

QWidget* EditorBars::MakeLineStylePopup(QToolBar& bar) {
    QMenu* menu = TearOffMenu("Line Style", 1003, &bar);
    // The same command as the "none" entry of the line colour popup.
    AddEntry(*menu, new Ui::LineWidthEntry(QString("No Line")), commands_.Action(62010), 62010);
    const double widths[] = {0.25, 0.5, 0.75, 1, 1.5, 2.25, 3, 4.5, 6};
    // Widths and commands run in step: index 3 is 1 point and command 33204.
    for (int i = 0; i < 9; ++i)
        AddEntry(*menu, new Ui::LineWidthEntry(widths[i]), commands_.Action(33201 + i), 33201 + i);
    // The weight box: a number of points, applied with Enter.
    auto* weight = new QWidget;
    auto* row = new QHBoxLayout(weight);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel("Weight: "));
    auto* edit = new QLineEdit;
    edit->setObjectName("200");
    edit->setFixedWidth(edit->sizeHint().width() / 2 + 50);
    row->addWidget(edit);
    QObject::connect(edit, &QLineEdit::returnPressed, menu, [this, edit, menu] {
        // The menu closes only when the text was accepted; otherwise it stays open with the text
        // for another try.
        if (SetLineWidthFromText(document_, edit->text().toStdString())) {
            commands_.UpdateAll();
            menu->close();
        }
    });
    AddWidget(*menu, weight);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, edit] {
        commands_.UpdateAll();
        DmData::SelectionHolder* selection = DmControl::Context::Instance().GetSelection();
        // With nothing selected, or no positive common width, the box is left empty and does not
        // show 0.
        const double width = selection && !selection->IsEmpty() ? selection->GetCommonLineWidth() : 0;
        edit->setText(width > 0 ? QString::number(width) : QString());
    });
    return PopupButton(198, bar, nullptr, menu);
}

QWidget* EditorBars::MakeArrowStylePopup(QToolBar& bar) {
    QMenu* menu = TearOffMenu("Arrow Style", 1004, &bar);
    // The position of a pair chooses its command: {2, 1} at index 2 belongs to 33223.
    const std::pair<int, int> styles[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {1, 4}, {4, 4}};
    for (int i = 0; i < 8; ++i)
        AddEntry(*menu, new Ui::ArrowStyleEntry(styles[i].first, styles[i].second),
                 commands_.Action(33221 + i), 33221 + i);
    menu->addSeparator();
    AddEntry(*menu, new Ui::ArrowStyleEntry(QString("More Arrows...")), commands_.Action(40043), 40043);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { commands_.UpdateAll(); });
    return PopupButton(199, bar, nullptr, menu);
}

void EditorBars::Refresh() {
    for (const QPointer<QToolButton>& button : swatchButtons_)
        if (button)
            static_cast<SwatchButton*>(button.data())->Refresh();
}

} // namespace DmView
