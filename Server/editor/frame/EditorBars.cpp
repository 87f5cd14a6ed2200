/*
 * Builds the toolbar controls that are more than plain buttons, such as the font boxes, the undo
 * and redo lists and the colour, line, arrow and shininess popups, and keeps them in step with the
 * selection. CreateToolbarControl picks the builder by command number. A tear-off popup is
 * described by a fill function that runs once for the menu and again for a torn-off panel. Popups
 * bring themselves up to date as they open; what stays visible is updated by Refresh, which works
 * through lists of guarded pointers because the widgets belong to their bars and panels. The
 * current state, selection and history are read from the shared Context at the moment of use.
 */
#include "Server/editor/frame/EditorBars.h"

#include "Platform/ui/ColourPicker.h"
#include "Platform/ui/CommandBarControls.h"
#include "Server/editor/commands/ColorCommands.h"
#include "Server/editor/commands/DocumentCommands.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/BarIcons.h"
#include "Server/editor/frame/PopupBars.h"
#include "Server/editor/states/FormatPainterState.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/model/Context.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"

#include <QAction>
#include <QFontComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace DmView {

namespace {

using Kind = DmData::ColorKind;

// Declared ahead because PopupTarget uses it; the definition stands further down.
void AddWidget(QMenu& menu, QWidget* widget);

// Where a popup's controls go: the popup itself or the panel of its
// torn-off bar, one control under the other.
class PopupTarget {
public:
    // Exactly one of menu_ and column_ is set, depending on the constructor, and the methods below
    // choose their branch by testing menu_ alone.
    explicit PopupTarget(QMenu& menu) : menu_(&menu) {}
    explicit PopupTarget(QWidget& panel) : column_(new QVBoxLayout(&panel)) {
        column_->setContentsMargins(2, 2, 2, 2);
        column_->setSpacing(0);
    }

    // The popup; null for a torn-off panel.
    QMenu* Menu() const { return menu_; }

    // Either way the widget gets an owner here: the widget action in a menu, or the panel whose
    // layout takes it in. Callers therefore create widgets without a parent.
    void Add(QWidget* widget) {
        if (menu_)
            AddWidget(*menu_, widget);
        else
            column_->addWidget(widget);
    }
    void Add(QAction* action) {
        if (menu_) {
            menu_->addAction(action);
            return;
        }
        // A layout holds widgets, not actions, so the panel shows the action through a button. The
        // default action keeps its text, icon and enabled state current, and the expanding width
        // makes the buttons fill the column as menu rows would.
        auto* button = new QToolButton;
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column_->addWidget(button);
    }
    void Entry(Ui::BarEntry* entry, QAction* action, int id) {
        entry->SetAction(action);
        // The command number in decimal is the object name, the same convention as for the toolbar
        // controls.
        entry->setObjectName(QString::number(id));
        Add(entry);
    }
    void Separator() {
        if (menu_) {
            menu_->addSeparator();
            return;
        }
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column_->addWidget(line);
    }

private:
    QMenu* menu_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

// A labelled box; Enter applies its text, and a popup closes when that
// succeeded.
QLineEdit* AddBox(PopupTarget& target, EditorCommands& commands, const char* label, int id,
                  std::function<bool(const std::string&)> apply) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(label));
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::number(id));
    edit->setFixedWidth(edit->sizeHint().width() / 2 + 50);
    layout->addWidget(edit);
    // The box is the context object, so the connection ends with it. The menu pointer is null for
    // a torn-off panel, which therefore stays open after Enter. When apply returns false nothing
    // is updated or closed, and the typed text remains for correction.
    QObject::connect(edit, &QLineEdit::returnPressed, edit,
                     [&commands, edit, menu = target.Menu(), apply = std::move(apply)] {
                         if (apply(edit->text().toStdString())) {
                             commands.UpdateAll();
                             if (menu)
                                 menu->close();
                         }
                     });
    target.Add(row);
    return edit;
}

// A colour button whose face shows the last colour used under its caption.
class SwatchButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    // Repaints only when the action's "swatch" property differs from the colour last shown, so it
    // is cheap to call often. Without a default action the value is invalid and paintEvent draws
    // no colour strip.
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
        // The strip leaves out the arrow part of a split button. On a button 40 wide and 24 high
        // with an arrow it starts at x 4, y 18 and is 40 - 8 - 14 = 18 wide and 4 high.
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
    // A zero in none means the popup has no such entry, as for Font Color. The schemes value is
    // the first of six consecutive command numbers, since MakeColorPopup adds schemes + 0 to
    // schemes + 5.
    int none, automatic, schemes;
    std::vector<int> tail;
};

// Returns null for a command without a colour popup, which CreateToolbarControl uses as its test.
// The table is static because the fill function in MakeColorPopup keeps a reference to its row and
// may run long after the toolbar was built.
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

// Builds a popup's controls with fill, and its torn-off panel's with fill again.
void FillTearOff(QMenu& menu, std::function<void(PopupTarget&)> fill) {
    PopupTarget target(menu);
    fill(target);
    // The panel maker holds its own copy of fill, because it runs after this function has
    // returned. A fill function must therefore be repeatable: each call creates fresh widgets, and
    // nothing it captures may be a local of the caller.
    SetTearOffPanel(menu, [fill](QWidget* parent) {
        auto* panel = new QWidget(parent);
        PopupTarget target(*panel);
        fill(target);
        return panel;
    });
}

// A tear-off popup with its title and bar identifier; fill builds its
// controls into the popup and, torn off, into the bar's panel.
QMenu* TearOffMenu(const char* title, int barId, QWidget* owner, std::function<void(PopupTarget&)> fill) {
    auto* menu = new QMenu(QString::fromUtf8(title), owner);
    CreateTearOffPopupBar(*menu, barId, 0);
    FillTearOff(*menu, std::move(fill));
    return menu;
}

// A missing value both disables and empties the box; a value of 40 reads "40 %".
void ShowShininess(QLineEdit& box, std::optional<int> shininess) {
    box.setEnabled(shininess.has_value());
    box.setText(shininess ? QString("%1 %").arg(*shininess) : QString());
}

void AddWidget(QMenu& menu, QWidget* widget) {
    // The action is a child of the menu and takes ownership of its default widget, so the widget
    // lives as long as the menu.
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(widget);
    menu.addAction(action);
}

// A button that opens its popup on a click.
QToolButton* PopupButton(int id, QToolBar& bar, QAction* action, QMenu* menu) {
    auto* button = new QToolButton(&bar);
    button->setObjectName(QString::number(id));
    button->setText(menu->title());
    button->setIcon(CommandIcon(id));
    if (action)
        button->setToolTip(action->text());
    // setMenu does not take ownership, so the menu needs a parent of its own that lives as long as
    // the button.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(bar.toolButtonStyle());
    return button;
}

// Applies one part of the character format (the face or the size) through
// the current state, as one undo step.
void ApplyCharFormat(std::uint32_t mask, const std::string& face, int twips, unsigned undoTextId) {
    // The mask names the one part to change, and the argument for the other part is ignored.
    // Without a current state nothing happens.
    DmView::ControlState* state = DmControl::Context::Instance().GetState();
    if (!state)
        return;
    RichText::CharFormat format;
    // The returned mask tells which parts of the format are known. If the requested part is not
    // among them, the comparison below is skipped and the value is applied in any case.
    const std::uint32_t known = state->GetCharFormat(format);
    // Leaving a box whose text is unchanged applies nothing.
    if ((known & mask) && (mask & RichText::CFM_FACE ? format.szFaceName == face : format.yHeight == twips))
        return;
    // The structure still holds everything GetCharFormat wrote, so the mask is narrowed to the
    // single part being set.
    format.dwMask = mask;
    if (mask & RichText::CFM_FACE)
        format.szFaceName = face;
    if (mask & RichText::CFM_SIZE)
        format.yHeight = twips;
    state->SetCharFormat(format, undoTextId);
}

// The captions of the undo and redo lists for one step and for several.
std::string ListCaption(bool redo, int count) {
    // Only a count of one takes the singular text; zero uses the text for several. The count
    // replaces the first "%d" by hand, and a text without that mark is returned unchanged.
    if (count == 1)
        return DmControl::LoadResourceString(redo ? 2038 : 2036);
    std::string text = DmControl::LoadResourceString(redo ? 2039 : 2037);
    if (const auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    return text;
}

} // namespace

// Finds the caption as the label under the list's parent that has the same object name as the
// list. MakeUndoList gives both the command number; if the names differed, the caption would
// silently stay as it was. A negative width keeps the label's present width.
void SetCommandBarListText(QListWidget& list, const std::string& caption, int width) {
    QWidget* popup = list.parentWidget();
    QLabel* label = popup ? popup->findChild<QLabel*>(list.objectName()) : nullptr;
    if (!label)
        return;
    label->setText(QString::fromStdString(caption));
    if (width >= 0)
        label->setFixedWidth(width);
    label->update();
}

EditorBars::EditorBars(QMainWindow& frame, EditorCommands& commands, DmDoc& document)
    : frame_(frame), commands_(commands), document_(document) {
    // These two commands only move the focus. Their own numbers differ from those passed to
    // FocusBox, which are the object names of the font and size boxes.
    commands_.Add(40325, "Font", {"Ctrl+Shift+F"}, [this] { FocusBox(40031); });
    commands_.Add(40326, "Font Size", {"Ctrl+Shift+P"}, [this] { FocusBox(40032); });
}

// The handlers capture this object, while the boxes belong to their toolbars and can still exist
// when it is destroyed. Cutting the connections keeps a late signal from reaching a dead object.
EditorBars::~EditorBars() {
    // A box that loses the focus as the frame goes applies its text.
    for (QComboBox* box : {faceBox_.data(), sizeBox_.data()})
        if (box)
            QObject::disconnect(box, &QComboBox::textActivated, nullptr, nullptr);
}

// Searches the whole frame by object name and takes the first visible match, as a box may sit on a
// hidden bar. Selecting its text lets typing replace the old value. If no box is visible, nothing
// happens.
void EditorBars::FocusBox(int id) {
    for (QComboBox* box : frame_.findChildren<QComboBox*>(QString::number(id)))
        if (box->isVisible()) {
            box->setFocus(Qt::ShortcutFocusReason);
            if (box->lineEdit())
                box->lineEdit()->selectAll();
            return;
        }
}

QWidget* EditorBars::MakeFontBox(int id, QToolBar& bar) {
    QComboBox* box = nullptr;
    if (id == 40031) {
        box = faceBox_ = new QFontComboBox(&bar);
        box->setFixedWidth(130);
        // textActivated reports a user's choice, not a text set by the program, so Refresh can
        // fill the box without applying the font again.
        QObject::connect(box, &QComboBox::textActivated, box, [this](const QString& face) {
            if (!face.isEmpty())
                ApplyCharFormat(RichText::CFM_FACE, face.toStdString(), 0, 3006);
            commands_.UpdateAll();
        });
    } else {
        box = sizeBox_ = new QComboBox(&bar);
        box->setFixedWidth(50);
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            box->addItem(QString::number(size));
        QObject::connect(box, &QComboBox::textActivated, box, [this](const QString& text) {
            bool ok = false;
            const double points = text.toDouble(&ok);
            // Sizes are stored in twentieths of a point, rounded to the nearest: 10.5 gives 210,
            // and 10.33 gives 206.6, stored as 207. Text that is not a positive number applies
            // nothing, and UpdateAll still runs afterwards.
            if (ok && points > 0)
                ApplyCharFormat(RichText::CFM_SIZE, {}, int(points * 20 + 0.5), 3005);
            commands_.UpdateAll();
        });
    }
    box->setObjectName(QString::number(id));
    box->setEditable(true);
    // Typed values are applied but not added to the drop-down list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QWidget* EditorBars::MakeUndoList(int id, QToolBar& bar) {
    // The same code serves both lists: 57644 is redo, and 57643, the other number
    // CreateToolbarControl sends here, is undo.
    const bool redo = id == 57644;
    auto* button = new QToolButton(&bar);
    button->setObjectName(QString::number(id));
    button->setDefaultAction(commands_.Action(id));
    button->setToolButtonStyle(bar.toolButtonStyle());
    // The face of the button runs the action itself, while the arrow opens the list for several
    // steps at once.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    auto* popup = new QWidget;
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(2, 2, 2, 2);
    auto* list = new QListWidget(popup);
    list->setObjectName(QString::number(id));
    // The steps from the most recent one down to the one under the pointer.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Without tracking, itemEntered would come only while a mouse button is held, and the
    // selection would not follow the pointer.
    list->setMouseTracking(true);
    auto* label = new QLabel(popup);
    label->setObjectName(QString::number(id));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(list);
    column->addWidget(label);
    AddWidget(*menu, popup);
    // Steps can be taken back only in sequence, so pointing at a row selects all rows above it
    // too. Pointing at the third row selects rows 0 to 2, stores 3 in "steps" and shows the
    // caption for 3.
    auto selectUpTo = [list, redo](QListWidgetItem* item) {
        const int last = list->row(item);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(row <= last);
        list->setProperty("steps", last + 1);
        SetCommandBarListText(*list, ListCaption(redo, last + 1), -1);
    };
    QObject::connect(list, &QListWidget::itemEntered, list, selectUpTo);
    // In multi-selection mode a press toggles the row under the pointer, so the whole run is
    // selected again here.
    QObject::connect(list, &QListWidget::itemPressed, list, selectUpTo);
    QObject::connect(list, &QListWidget::itemClicked, list, [this, list, menu, redo] {
        const int steps = list->property("steps").toInt();
        menu->close();
        // The state is fetched anew for each step, because a step may leave a different current
        // state than the one before it. The controls are updated once, after the last step.
        for (int i = 0; i < steps; ++i)
            if (ControlState* state = DmControl::Context::Instance().GetState())
                redo ? state->OnRedo() : state->OnUndo();
        commands_.UpdateAll();
    });
    // The list is rebuilt on each opening, since the history may have changed in between.
    // Resetting "steps" drops the count left from the previous opening.
    QObject::connect(menu, &QMenu::aboutToShow, list, [list, redo, menu, popup] {
        list->clear();
        list->setProperty("steps", 0);
        if (CommandHistory* history = DmControl::Context::Instance().GetHistory())
            for (const std::string& name : history->GetNames(redo))
                list->addItem(QString::fromStdString(name));
        list->setFixedWidth(160);
        // Up to ten whole rows, as tall as the list draws them.
        const int lines = std::clamp(list->count(), 1, 10);
        const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
        list->setFixedHeight(lines * row + 2 * list->frameWidth());
        SetCommandBarListText(*list, ListCaption(redo, 0), 160);
        // The popup takes its new size: the menu lays its items out again.
        popup->adjustSize();
        // QMenu measures its items again when an action changes. The row count serves as the text
        // of the holding action, so the text changes whenever the number of rows does.
        for (QAction* action : menu->actions())
            if (auto* holder = qobject_cast<QWidgetAction*>(action);
                holder && holder->defaultWidget() == popup)
                holder->setText(QString::number(list->count()));
    });
    button->setMenu(menu);
    return button;
}

QWidget* EditorBars::CreateToolbarControl(int id, QToolBar& bar) {
    if (id == 40031 || id == 40032)
        return MakeFontBox(id, bar);
    if (id == 40009) {
        // Edit Text shows its caption only.
        auto* button = new QToolButton(&bar);
        button->setObjectName(QString::number(id));
        button->setDefaultAction(commands_.Action(id));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return button;
    }
    if (id == 57643 || id == 57644)
        return MakeUndoList(id, bar);
    // This test guarantees the table row that MakeColorPopup dereferences without a check of its
    // own.
    if (FindColorPopup(id))
        return MakeColorPopup(id, bar);
    if (id == 193 || id == 195 || id == 232) {
        auto* menu = new QMenu(id == 193 ? "Draw" : id == 195 ? "Shapes" : "Shininess", &bar);
        menu->setProperty("command", id);
        if (id == 193)
            FillDrawMenu(*menu);
        else if (id == 195)
            FillShapesMenu(*menu);
        else
            FillShininessMenu(*menu);
        InitNamedSubMenus(*menu);
        // Draw and Shapes show their captions, Shininess its picture.
        QToolButton* button = PopupButton(id, bar, nullptr, menu);
        button->setToolButtonStyle(id == 232 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
        return button;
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
        button->onDoubleClick = [this] {
            FormatPainterState::Start(true);
            commands_.UpdateAll();
        };
        return button;
    }
    // Null means that this class makes no special control for the command.
    return nullptr;
}

// Makes a button only for menus whose caption, without its '&' marks, equals one of the resource
// strings 1004 or 1107 to 1110. For other menus it returns null. The caption is a copy, so the
// menu's own title keeps its mnemonic.
QWidget* EditorBars::CreateSubmenuControl(QMenu& menu, QToolBar& bar) {
    const QString caption = menu.title().remove('&');
    bool named = caption == QString::fromStdString(DmControl::LoadResourceString(1004));
    for (unsigned id = 1107; id <= 1110; ++id)
        named = named || caption == QString::fromStdString(DmControl::LoadResourceString(id));
    if (!named)
        return nullptr;
    // A submenu has no command number, so 0 is passed and the object name it yields is replaced by
    // the caption.
    QToolButton* button = PopupButton(0, bar, nullptr, &menu);
    button->setObjectName(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The number must be one that FindColorPopup knows. The face of the button runs the command, and
// the arrow opens the popup.
QWidget* EditorBars::MakeColorPopup(int id, QToolBar& bar) {
    const ColorPopup& popup = *FindColorPopup(id);
    auto* button = new SwatchButton(&bar);
    button->setObjectName(QString::number(id));
    button->setDefaultAction(commands_.Action(id));
    button->setToolButtonStyle(bar.toolButtonStyle());
    button->setPopupMode(QToolButton::MenuButtonPopup);
    QMenu* menu = TearOffMenu(popup.title, popup.barId, button, [this, &popup](PopupTarget& target) {
        if (popup.none)
            target.Add(commands_.Action(popup.none));
        // Collects the automatic entry and the six scheme entries so that the show function can
        // recolour them. It keeps plain pointers, which is sound because the entries live in the
        // same menu or panel as the grid.
        std::vector<Ui::ColorButtonEntry*> entries;
        auto addColorEntry = [&](int command) {
            QAction* action = commands_.Action(command);
            auto* entry = new Ui::ColorButtonEntry(action->text());
            target.Entry(entry, action, command);
            entries.push_back(entry);
        };
        addColorEntry(popup.automatic);
        auto* grid = new Ui::ColourGrid;
        grid->setObjectName(QString::number(popup.id == 40007 ? 109 : popup.id == 40021 ? 111 : 112));
        grid->onPicked = [kind = popup.kind, this](std::uint32_t rgb) {
            PickPaletteColor(kind, rgb);
            commands_.UpdateAll();
        };
        target.Add(grid);
        for (int index = 0; index < 6; ++index)
            addColorEntry(popup.schemes + index);
        for (int command : popup.tail)
            if (QAction* action = commands_.Action(command))
                target.Add(action);
        // The entries take their colours from the "swatch" property of their actions, the grid
        // marks the colour PaletteHighlight reports, and without a selection the grid is disabled.
        KeepShown(target.Menu(), *grid, [entries, grid, kind = popup.kind] {
            for (Ui::ColorButtonEntry* entry : entries)
                entry->SetColor(entry->Action()->property("swatch").toUInt());
            grid->SetCurrent(PaletteHighlight(kind));
            const DmData::SelectionHolder* selection = DmControl::Context::Instance().GetSelection();
            grid->setEnabled(selection && !selection->IsEmpty());
        });
    });
    button->setMenu(menu);
    button->Refresh();
    // Refresh casts these pointers back to SwatchButton, so no other kind of button may be put in
    // this list.
    swatchButtons_.emplace_back(button);
    return button;
}

// Arranges when show runs. For a popup that is each opening, after UpdateAll so that it reads
// current action properties. A torn-off panel never opens again, so show runs at once and then on
// each Refresh while owner exists. The owner must belong to the same panel as the widgets that
// show touches.
void EditorBars::KeepShown(QMenu* popup, QWidget& owner, std::function<void()> show) {
    if (popup) {
        QObject::connect(popup, &QMenu::aboutToShow, popup, [this, show] {
            commands_.UpdateAll();
            show();
        });
        return;
    }
    show();
    tornOffShows_.emplace_back(&owner, std::move(show));
}

QWidget* EditorBars::MakeLineStylePopup(QToolBar& bar) {
    QMenu* menu = TearOffMenu("Line Style", 1003, &bar, [this](PopupTarget& target) {
        target.Entry(new Ui::LineWidthEntry(QString("No Line")), commands_.Action(62010), 62010);
        const double widths[] = {0.25, 0.5, 0.75, 1, 1.5, 2.25, 3, 4.5, 6};
        // Width and command are matched by position alone: index 5 is 2.25 points and command
        // 33206. Reordering the widths would label the commands wrongly.
        for (int i = 0; i < 9; ++i)
            target.Entry(new Ui::LineWidthEntry(widths[i]), commands_.Action(33201 + i), 33201 + i);
        // The weight box: a number of points, applied with Enter.
        QLineEdit* edit = AddBox(target, commands_, "Weight: ", 200, [this](const std::string& text) {
            return SetLineWidthFromText(document_, text);
        });
        KeepShown(target.Menu(), *edit, [edit] {
            // Not while the user types in it.
            if (edit->hasFocus())
                return;
            // The lined items' common width, when they have a line.
            DmData::SelectionHolder* selection = DmControl::Context::Instance().GetSelection();
            // The selection may be null; can is then false, and the expressions below stop before
            // they dereference it.
            const bool can = selection && selection->CanHaveLine();
            edit->setEnabled(can);
            const QString text = can && selection->GetLineColor().IsSet()
                                     ? QString::asprintf("%2.2f pt", selection->GetCommonLineWidth())
                                     : QString();
            // Setting a line edit's text moves its cursor and clears its undo history, so an
            // unchanged text is left alone. A common width of 1.5 reads "1.50 pt".
            if (edit->text() != text)
                edit->setText(text);
        });
    });
    return PopupButton(198, bar, nullptr, menu);
}

QWidget* EditorBars::MakeArrowStylePopup(QToolBar& bar) {
    QMenu* menu = TearOffMenu("Arrow Style", 1004, &bar, [this](PopupTarget& target) {
        const std::pair<int, int> styles[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {1, 4}, {4, 4}};
        // As with the line widths, the position in the table gives the command: the fifth pair,
        // {3, 2}, belongs to 33225.
        for (int i = 0; i < 8; ++i)
            target.Entry(new Ui::ArrowStyleEntry(styles[i].first, styles[i].second),
                         commands_.Action(33221 + i), 33221 + i);
        target.Separator();
        target.Entry(new Ui::ArrowStyleEntry(QString("More Arrows...")), commands_.Action(40043), 40043);
        // This popup has no box or grid to fill from the selection, so it needs no KeepShown;
        // updating the commands on opening is enough, and a torn-off panel registers nothing.
        if (target.Menu())
            QObject::connect(target.Menu(), &QMenu::aboutToShow, target.Menu(),
                             [this] { commands_.UpdateAll(); });
    });
    return PopupButton(199, bar, nullptr, menu);
}

void EditorBars::FillDrawMenu(QMenu& menu) const {
    commands_.FillMenu(menu, {40023, 40024, 40026, 0});
    // Each call appends to the end of the menu, so the order of the calls here is the order the
    // user sees. The submenus are owned by the menu.
    auto submenu = [&](const char* title, const std::vector<int>& ids) {
        commands_.FillMenu(*menu.addMenu(title), ids);
    };
    submenu("Rotate or Flip", {40083, 40084, 40091, 40092, 40093, 40094, 0, 40062, 40063, 0, 40011});
    submenu("Align or Distribute",
            {40141, 40142, 40143, 0, 40144, 40145, 40146, 0, 40318, 40320, 40319, 0, 40147, 40148});
    commands_.FillMenu(menu, {0, EditorCommands::ChangeShapeMenu, 0, 40039});
}

void EditorBars::FillShapesMenu(QMenu& menu) const {
    commands_.FillMenu(*menu.addMenu("Connectors (Lines)"), {34101, 34102, 34103, 34104, 34105, 0, 34100});
    FillShapeCatalogueMenu(commands_, menu, false);
}

void EditorBars::FillShininessMenu(QMenu& menu) {
    FillTearOff(menu, [this](PopupTarget& target) {
        for (int id : {40100, 40101, 40102, 40103})
            target.Add(commands_.Action(id));
        // The shininess box: a percentage applied with Enter.
        QLineEdit* edit = AddBox(target, commands_, "Shininess:", 40121, [this](const std::string& text) {
            return SetShininessFromText(document_, text);
        });
        // The popup's box and those of torn-off panels all go into this list, and Refresh updates
        // whichever still exist.
        shininessBoxes_.emplace_back(edit);
        if (QMenu* popup = target.Menu())
            QObject::connect(popup, &QMenu::aboutToShow, edit, [this, edit] {
                commands_.UpdateAll();
                ShowShininess(*edit, SelectionShininess());
            });
        else
            ShowShininess(*edit, SelectionShininess());
    });
}

void EditorBars::Refresh() {
    for (const QPointer<QToolButton>& button : swatchButtons_)
        if (button)
            static_cast<SwatchButton*>(button.data())->Refresh();
    // Entries whose owner is gone must be dropped before the loop, since their functions hold
    // plain pointers to widgets that were destroyed with it.
    std::erase_if(tornOffShows_, [](const auto& torn) { return !torn.first; });
    for (const auto& [owner, show] : tornOffShows_)
        show();
    const std::optional<int> shininess = SelectionShininess();
    for (const QPointer<QLineEdit>& box : shininessBoxes_)
        if (box && !box->hasFocus())
            ShowShininess(*box, shininess);
    // The boxes show the selection's font unless the user is typing in them.
    ControlState* state = DmControl::Context::Instance().GetState();
    // A box counts as idle only if it exists, lacks the focus and has its list closed, so an
    // update does not disturb a choice being made.
    auto idle = [](QComboBox* box) { return box && !box->hasFocus() && !box->view()->isVisible(); };
    // The format is read only when at least one box can take it; without a current state both keep
    // their text.
    if (!state || !(idle(faceBox_) || idle(sizeBox_)))
        return;
    RichText::CharFormat format;
    const std::uint32_t mask = state->GetCharFormat(format);
    // A part missing from the mask has no single known value, so its box is emptied instead of
    // showing a misleading one.
    if (idle(faceBox_))
        faceBox_->setEditText(mask & RichText::CFM_FACE ? QString::fromStdString(format.szFaceName)
                                                        : QString());
    // Twentieths of a point are turned back into points: 210 shows as 10.5 and 240 as 12.
    if (idle(sizeBox_))
        sizeBox_->setEditText(mask & RichText::CFM_SIZE ? QString::number(format.yHeight / 20.0) : QString());
}

} // namespace DmView
