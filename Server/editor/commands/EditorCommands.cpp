/*
 * Keeps the editor's command table: Add stores a run and an update function under a numeric id and
 * makes one QAction for it, which the menus and shortcuts share. A triggered action goes to Run,
 * which refreshes that command, stops if it is disabled, calls its handler and then refreshes the
 * whole table through UpdateAll. Handlers look up the current selection, state and options in the
 * Context singleton when they are called, so nothing about them is fixed at registration. Work on
 * the selection is either forwarded to the current ControlState or wrapped in a Command and given
 * to the document with an undo text id. Context menus are built on request from the id tables, and
 * the ids in them that have no action are skipped.
 */
#include "Server/editor/commands/EditorCommands.h"

#include "Server/editor/commands/AlignCommands.h"
#include "Server/editor/commands/ColorCommands.h"
#include "Server/editor/commands/DistributeColorsCmd.h"
#include "Server/editor/commands/DocumentCommands.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/commands/TextCommands.h"
#include "Server/editor/commands/TransformCommands.h"
#include "Server/editor/commands/ViewOptionCommands.h"
#include "Server/editor/commands/ViewPresetCommands.h"
#include "Server/editor/dialogs/ColorFontDialogs.h"
#include "Server/editor/dialogs/FormatBackgroundDlg.h"
#include "Server/editor/dialogs/FormatListDlg.h"
#include "Server/editor/dialogs/FormatSheet.h"
#include "Server/editor/dialogs/FrameAnimationDlg.h"
#include "Server/editor/dialogs/PerformanceOptionsDlg.h"
#include "Server/editor/dialogs/PictureFileDialogs.h"
#include "Server/editor/dialogs/SignUpDlg.h"
#include "Server/editor/frame/BarIcons.h"
#include "Server/editor/frame/PopupBars.h"
#include "Server/editor/states/EditTextState.h"
#include "Server/editor/states/FormatPainterState.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/Group.h"
#include "Server/model/List.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"
#include "Server/model/services/ControlState.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <numbers>
#include <tuple>

namespace DmView {

namespace {

// The list the selection's first item is or lies in.
DmData::List* SelectedList(DmData::SelectionHolder* selection) {
    // Only the first item decides, even when several are selected. An absent or empty selection
    // leaves it null, and the result is then null too.
    DmData::DisplayItem* first = selection ? selection->GetFirstItem() : nullptr;
    if (!first)
        return nullptr;
    // A selected list is returned itself; GetList is asked only for other items, which may lie in
    // a list.
    if (auto* list = dynamic_cast<DmData::List*>(first))
        return list;
    return first->GetList();
}

// The item is a list, or a group with a list among its members.
bool HoldsList(DmData::DisplayItem* item) {
    // This test comes before the group test, so an item that is a list ends the search at once and
    // its members are not visited.
    if (item->IsList())
        return true;
    // Stays null for an item that is not a group, and the loop below then starts with a null child
    // and never runs, so its step never uses a null group.
    auto* group = item->IsGroup() ? dynamic_cast<DmData::Group*>(item) : nullptr;
    // Searches depth first and stops at the first hit: for a group holding a group that holds a
    // list, the inner call returns true and so does the outer one.
    for (DmData::DisplayItem* child = group ? group->GetFirstChild() : nullptr; child;
         child = group->GetNextChild(child))
        if (HoldsList(child))
            return true;
    return false;
}

// A new list needs a selection with no list in it.
bool CanCreateList(DmData::SelectionHolder* selection) {
    // An empty selection has to be refused here, because none_of over no items would return true
    // and enable the command.
    if (!selection || selection->IsEmpty())
        return false;
    DmData::ItemSet items;
    selection->GetItems(items, true, true);
    return std::none_of(items.begin(), items.end(), HoldsList);
}

// Fetched again on each use instead of being stored, so that handlers registered once at startup
// still see the present selection and state.
DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

// Without a selection object the count is 0, so the update rules built on it disable their command
// and need no null check of their own.
int SelectedCount() {
    const DmData::SelectionHolder* selection = Ctx().GetSelection();
    return selection ? selection->GetCount() : 0;
}

// Makes an update rule for commands that need at least n selected items. With NeedsCount(2), one
// selected item disables the action and two enable it. The rule holds its own copy of n and can be
// stored in the table.
std::function<void(QAction&)> NeedsCount(int n) {
    return [n](QAction& a) { a.setEnabled(SelectedCount() >= n); };
}

// A menu or toolbar action as the states update it.
class ActionUi : public CommandUi {
public:
    // Holds only a reference, so it must not outlive the action. The code here creates it on the
    // stack for the length of one update call.
    explicit ActionUi(QAction& action) : action_(action) {}
    void Enable(bool enabled) override { action_.setEnabled(enabled); }
    void SetText(const std::string& text) override { action_.setText(QString::fromStdString(text)); }
    // Any nonzero value counts as checked. The action is made checkable first because Qt ignores
    // setChecked on an action that is not; Bold, for example, is added without the checkable flag
    // and gets it from the first SetCheck.
    void SetCheck(int check) override {
        action_.setCheckable(true);
        action_.setChecked(check != 0);
    }
    // Add stores the command id in the action's data, which lets an update rule shared by several
    // commands tell which one it is updating.
    int GetId() const override { return action_.data().toInt(); }

private:
    QAction& action_;
};

// What Copy Format keeps for Paste Format, for the whole run.
FormatPainterState& FormatStore() {
    // Created on first use and kept until the program ends. Copy Format and Paste Format must both
    // go through this function to reach the same stored format.
    static FormatPainterState store;
    return store;
}

// Enabled by the current state's update rule; disabled without a state.
void UpdateFromState(QAction& action, void (ControlState::*update)(CommandUi&)) {
    ControlState* state = Ctx().GetState();
    if (!state) {
        action.setEnabled(false);
        return;
    }
    // Enabled before the rule runs, so a rule that only sets a text or a check mark leaves the
    // command usable. Without this, a command once disabled for lack of a state would stay
    // disabled under such a rule.
    action.setEnabled(true);
    ActionUi ui(action);
    (state->*update)(ui);
}

// Runs the command in the current state.
std::function<void()> InState(std::function<void(ControlState&)> run) {
    // The state is looked up when the command runs, not when it is registered, so one handler
    // serves whichever state is current. With no state it does nothing.
    return [run = std::move(run)] {
        if (ControlState* state = Ctx().GetState())
            run(*state);
    };
}

// The context menus: the first popup of each menu resource. 0 separates;
// a negative number opens a submenu of the table below.
const std::map<int, std::vector<int>>& PopupContents() {
    static const std::map<int, std::vector<int>> popups = {
        {213, {57635, 57634, 57637, 0, 40082}},                         // scene
        {246, {57635, 57634, 57637, 0, 40082, 0, 40265, 40311}},        // chart
        {248, {57635, 57634, 57637, 0, 40008, 40038, 0, 40316, 40317}}, // list
        {247, {40283, -4}},                                             // slide placeholder
        {142,
         {57635, 57634, 57637, 0, 40008, 40038, 0, -1, -2, -3, 40011, 0, 40039, 40043,
          EditorCommands::ChangeShapeMenu}}, // item
    };
    return popups;
}

// Uses the same id rules as the popup table, so 0 in the list is a separator here too.
struct Submenu {
    const char* title;
    std::vector<int> commands;
};

const Submenu& SubmenuContents(int index) {
    // The order is tied to the negative numbers in the popup table: -1 opens the first entry and
    // -4 the fourth. Insert new entries at the end, or renumber the popups.
    static const Submenu submenus[] = {
        {"&Grouping", {40023, 40024, 40026}},
        {"&Align or Distribute",
         {40141, 40142, 40143, 0, 40144, 40145, 40146, 0, 40318, 40320, 40319, 0, 40147, 40148}},
        {"&Rotate or Flip", {40083, 40084, 40091, 40092, 40093, 40094, 0, 40062, 40063}},
        {"Add &Picture", {40285, 40286, 40287, 40288, 40289, 40290, 40291, 40292, 40293, 40294}},
    };
    // The index counts from 1, because 0 already means a separator: -2 in a popup arrives here as
    // 2 and picks submenus[1]. It must lie between 1 and the number of entries.
    return submenus[index - 1];
}

} // namespace

// The view must already have its document, since handlers registered here keep a reference to it.
// The owner becomes the parent of the actions and of the dialogs.
EditorCommands::EditorCommands(DmViewWindow& view, QWidget* owner) : view_(view), owner_(owner) {
    AddCommandsOfTheView();
    AddDocumentCommands(*this, view_);
    AddColorCommands(*this, view_.GetDocument());
    AddLightingCommands(*this, view_);
    AddOptionCommands(*this, view_, owner_);
    AddHelpCommands(*this);
}

// Gives null for an id that was never added; FillMenu relies on this to leave such ids out.
QAction* EditorCommands::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QString EditorCommands::Name(int id) const {
    const auto it = entries_.find(id);
    if (it == entries_.end())
        return {};
    // Keeps only the part before a tab, so a key hint written after one does not become part of
    // the name.
    QString name = QString::fromStdString(it->second.text).section('\t', 0, 0);
    // "&&" stands for "&"; a single "&" marks the access key.
    name.replace("&&", QString(QChar(0xE000)));
    // By now each "&&" is a placeholder from the private use area, so this removes the access key
    // marks alone. "Cu&t" becomes "Cut", and "A && B" ends as "A & B" after the next line.
    name.remove('&');
    name.replace(QChar(0xE000), '&');
    return name;
}

// Registers a command. An empty run function is allowed and reserves the id with a disabled
// action; an empty update function means the enabled state is not touched again by UpdateAll as
// long as there is a handler.
void EditorCommands::Add(int id, std::string text, std::vector<std::string> keys, std::function<void()> run,
                         std::function<void(QAction&)> update, bool checkable) {
    // The parameters are moved from here, so everything below must read the entry and not text,
    // keys, run or update.
    Entry entry{id, std::move(text), std::move(keys), std::move(run), std::move(update), checkable};
    auto* action = new QAction(QString::fromStdString(entry.text), owner_);
    QList<QKeySequence> sequences;
    for (const std::string& key : entry.keys)
        sequences.push_back(QKeySequence(QString::fromStdString(key)));
    // Qt honours an action's shortcut only when the action belongs to a widget, hence addAction on
    // the owner. Commands without keys skip this and are reached through menus, toolbars or Run.
    if (!sequences.isEmpty()) {
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
        owner_->addAction(action);
    }
    action->setCheckable(entry.checkable);
    action->setData(entry.id);
    // A command without an update rule keeps this state, so it is enabled from the start exactly
    // when it has a handler.
    action->setEnabled(static_cast<bool>(entry.run));
    if (const QIcon icon = CommandIcon(id); !icon.isNull())
        action->setIcon(icon);
    // Captures the id and not the handler, so a later SetHandler takes effect without connecting
    // again. Since this is captured too, the object has to exist for as long as the actions can be
    // triggered.
    QObject::connect(action, &QAction::triggered, owner_, [this, id] { Run(id); });
    // Both maps are filled for the same id, and SetHandler, Run and UpdateAll count on finding an
    // action for every entry. Ids must be unique: a second Add with the same id replaces the first
    // in both maps.
    actions_[id] = action;
    entries_[id] = std::move(entry);
}

// Gives an already added command a new handler and update rule, and returns false for an unknown
// id. The QAction stays the same, so menus that already show it follow the change.
bool EditorCommands::SetHandler(int id, std::function<void()> run, std::function<void(QAction&)> update) {
    auto it = entries_.find(id);
    if (it == entries_.end())
        return false;
    it->second.run = std::move(run);
    it->second.update = std::move(update);
    // Sets a first state from the presence of a handler; the new update rule is not called here
    // and first applies at the next Run or UpdateAll.
    actions_[id]->setEnabled(static_cast<bool>(it->second.run));
    return true;
}

// Returns true only if the handler was called; an unknown id, a missing handler or a disabled
// command gives false. It can be called directly with an id as well as through a triggered action.
bool EditorCommands::Run(int id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.run)
        return false;
    QAction* action = actions_[id];
    // The enabled state may date from before the last change of selection or state, so the rule is
    // asked again right before the decision.
    if (it->second.update)
        it->second.update(*action);
    if (!action->isEnabled())
        return false;
    it->second.run();
    // One command can change what others allow, as a cut does for the selection. It also corrects
    // check marks: Qt toggles a checkable action before it reports the trigger, and the update
    // rule then sets the true value.
    UpdateAll();
    return true;
}

// Calls itself for the submenus. An id without an action is passed over silently, so the tables
// may name commands that have not been added.
void EditorCommands::FillMenu(QMenu& menu, const std::vector<int>& ids) const {
    for (int id : ids) {
        if (id == 0) {
            menu.addSeparator();
        } else if (id == ChangeShapeMenu) {
            // Tested before the negative ids, so this marker is never taken for an index into the
            // submenu table.
            FillShapeCatalogueMenu(*this, *menu.addMenu("C&hange Shape"), true);
        } else if (id < 0) {
            const Submenu& sub = SubmenuContents(-id);
            FillMenu(*menu.addMenu(QString::fromUtf8(sub.title)), sub.commands);
        } else if (QAction* action = Action(id)) {
            // The menu gets the shared action and not a copy, so every menu showing the command
            // has the same enabled and checked state.
            menu.addAction(action);
        }
    }
}

// Returns null for a number with no popup table. The caller owns the menu and must let go of it
// before the parent is destroyed, because a Qt parent deletes its remaining children.
std::unique_ptr<QMenu> EditorCommands::MakePopup(int menu, QWidget* parent) const {
    auto it = PopupContents().find(menu);
    if (it == PopupContents().end())
        return nullptr;
    auto popup = std::make_unique<QMenu>(parent);
    popup->setObjectName(QString::number(menu));
    FillMenu(*popup, it->second);
    InitNamedSubMenus(*popup);
    return popup;
}

// Three cases: without a handler the action is disabled whatever its rule says, with a rule the
// rule decides, and with a handler but no rule the action is left as it is.
void EditorCommands::UpdateAll() {
    for (auto& [id, entry] : entries_) {
        QAction* action = actions_[id];
        if (!entry.run)
            action->setEnabled(false);
        else if (entry.update)
            entry.update(*action);
    }
}

void EditorCommands::AddCommandsOfTheView() {
    // The handlers below keep this reference after the function has returned, so the document must
    // live as long as the commands do.
    DmDoc& doc = view_.GetDocument();
    auto selection = [] { return Ctx().GetSelection(); };
    // The common way into the document for the commands built below. The second argument is the id
    // of the undo text that goes with the command.
    auto execute = [&doc](std::unique_ptr<Command> command, unsigned undoId) {
        doc.ExecuteCommand(std::move(command), undoId);
    };
    auto needsSelection = [](QAction& a) { a.setEnabled(SelectedCount() > 0); };
    // Without a state these commands stay enabled, the opposite of UpdateFromState, because
    // changes can be applied or discarded even when no interaction is going on.
    auto notBusy = [](QAction& a) {
        ControlState* state = Ctx().GetState();
        a.setEnabled(!state || !state->IsBusy(nullptr));
    };

    // Ending the edit.
    Add(
        40160, "&Apply Changes (Best Image Quality)", {}, [this] { view_.ApplyChanges(true, false); },
        notBusy);
    Add(
        40260, "Appl&y Changes (Draft Image Quality)", {}, [this] { view_.ApplyChanges(true, true); },
        notBusy);
    Add(
        40131, "&Discard Changes", {}, [this] { view_.AskAndDiscardChanges(); }, notBusy);

    // Commands that the current interaction state carries out and enables.
    struct Forwarded {
        int id;
        const char* text;
        std::vector<std::string> keys;
        // Member pointers let one loop register all these commands. A null update pointer, as for
        // Backspace and Tab, gives no rule, so the action stays enabled and the state decides when
        // it runs.
        void (ControlState::*run)();
        void (ControlState::*update)(CommandUi&);
    };
    const Forwarded forwarded[] = {
        {57643, "&Undo", {"Ctrl+Z", "Alt+Backspace"}, &ControlState::OnUndo, &ControlState::OnUpdateUndo},
        {57644, "&Redo", {"Ctrl+Y"}, &ControlState::OnRedo, &ControlState::OnUpdateRedo},
        {57635, "Cu&t", {"Ctrl+X", "Shift+Del"}, &ControlState::OnCut, &ControlState::OnUpdateCut},
        {57634, "&Copy", {"Ctrl+C", "Ctrl+Ins"}, &ControlState::OnCopy, &ControlState::OnUpdateCopy},
        {57637, "&Paste", {"Ctrl+V", "Shift+Ins"}, &ControlState::OnPaste, &ControlState::OnUpdatePaste},
        {57632, "Cle&ar", {"Del"}, &ControlState::OnClear, &ControlState::OnUpdateClear},
        {40040, "Select A&ll", {"Ctrl+A"}, &ControlState::OnSelectAll, &ControlState::OnUpdateSelectAll},
        {40023, "&Group", {"Ctrl+Shift+G"}, &ControlState::OnGroup, &ControlState::OnUpdateGroup},
        {40024, "&Ungroup", {"Ctrl+Shift+H"}, &ControlState::OnUngroup, &ControlState::OnUpdateUngroup},
        {40026, "Regr&oup", {}, &ControlState::OnRegroup, &ControlState::OnUpdateRegroup},
        {40282, "Backspace", {"Backspace"}, &ControlState::OnBackspace, nullptr},
        {40161, "Next Object", {"Tab"}, &ControlState::OnTab, nullptr},
        {40162, "Previous Object", {"Shift+Tab"}, &ControlState::OnShiftTab, nullptr},
        {40316,
         "&Insert List Item      Enter",
         {},
         &ControlState::OnInsertListItem,
         &ControlState::OnUpdateInsertListItem},
        {40317,
         "D&elete List Item      Del",
         {},
         &ControlState::OnDeleteListItem,
         &ControlState::OnUpdateDeleteListItem},
        {40028, "Bold", {"Ctrl+B"}, &ControlState::OnBold, &ControlState::OnUpdateBold},
        {40029, "Italic", {"Ctrl+I"}, &ControlState::OnItalic, &ControlState::OnUpdateItalic},
        {40033, "Underline", {"Ctrl+U"}, &ControlState::OnUnderline, &ControlState::OnUpdateUnderline},
        {40034, "Strikethrough", {}, &ControlState::OnStrikethrough, &ControlState::OnUpdateStrikethrough},
        {40035, "Align &Left", {"Ctrl+L"}, &ControlState::OnAlignLeft, &ControlState::OnUpdateAlignLeft},
        {40037, "&Center", {"Ctrl+E"}, &ControlState::OnCenter, &ControlState::OnUpdateCenter},
        {40036, "Align &Right", {"Ctrl+R"}, &ControlState::OnAlignRight, &ControlState::OnUpdateAlignRight},
        {40315, "Line &Spacing...", {}, &ControlState::OnLineSpacing, &ControlState::OnUpdateLineSpacing},
    };
    // The lambdas copy f, since the table is a local array that is gone when they are called.
    for (const Forwarded& f : forwarded) {
        std::function<void(QAction&)> update;
        if (f.update)
            update = [f](QAction& a) { UpdateFromState(a, f.update); };
        Add(f.id, f.text, f.keys, InState([f](ControlState& state) { (state.*f.run)(); }), update);
    }
    Add(40038, "&Font...", {"Ctrl+T"}, InState([](ControlState& state) { state.OnFont(); }),
        [](QAction& a) { UpdateFromState(a, &ControlState::OnUpdateFont); });
    // OnEscape and OnDuplicate take an argument and so do not fit the member pointer type of the
    // table above.
    Add(40044, "Escape", {"Esc"}, InState([](ControlState& state) { state.OnEscape(0); }));
    auto duplicateUpdate = [](QAction& a) { UpdateFromState(a, &ControlState::OnUpdateDuplicate); };
    Add(40041, "Dupl&icate", {"Ctrl+D"}, InState([](ControlState& state) { state.OnDuplicate(true); }),
        duplicateUpdate);
    Add(40095, "&Duplicate in Identical Position", {"Ctrl+Shift+D"},
        InState([](ControlState& state) { state.OnDuplicate(false); }), duplicateUpdate);
    Add(
        40181, "Format Painter", {}, [] { FormatPainterState::Start(false); },
        [](QAction& a) {
            // CheckModeButton also enables the action, so the selection test has to come after it
            // or it would be overwritten.
            CheckModeButton(a);
            a.setEnabled(SelectedCount() > 0);
        },
        true);
    Add(40327, "Copy Format", {"Ctrl+Shift+C"}, [=] {
        // If no source is found, the format copied earlier is kept.
        if (DmData::DisplayItem* source = FormatPainterState::GetFormatSource(*selection()))
            FormatStore().CopyFormat(source);
    });
    Add(40328, "Paste Format", {"Ctrl+Shift+V"}, [] { FormatStore().ApplyFormat(); });
    // Edit Text from the menu selects the whole text; F2 puts the caret at
    // its end, and while text is edited it ends the editing.
    auto editText = [selection](bool wholeText) {
        return [selection, wholeText] {
            // Remembered before the state is left, since afterwards the current state no longer
            // tells whether text was being edited.
            const bool editing = dynamic_cast<EditTextState*>(Ctx().GetState()) != nullptr;
            if (editing)
                Ctx().EnterReadyState(0);
            // With F2 during editing the work ends here. The menu command goes on and starts a new
            // edit with the whole text selected.
            if (editing && !wholeText)
                return;
            // Read only after the state change above, so it is the selection as it stands once
            // editing has ended.
            DmData::SelectionHolder* s = selection();
            if (DmData::DisplayItem* item = s ? s->GetSingleItem() : nullptr)
                Ctx().SetState(wholeText ? EditTextState::SelectingAll(item) : EditTextState::AtEnd(item, 0));
        };
    };
    auto canEditText = [selection](QAction& a) {
        DmData::SelectionHolder* s = selection();
        // The second condition keeps the command enabled during editing even without a single
        // selected item, so that F2 can still end it.
        a.setEnabled((s && s->GetSingleItem()) || dynamic_cast<EditTextState*>(Ctx().GetState()));
    };
    Add(40009, "Edit Text", {"F2"}, editText(false), canEditText);
    Add(40008, "Edit Te&xt", {}, editText(true), canEditText);
    // The list dialogs are not run through execute here, so the modified mark and the redraw are
    // done by hand once a dialog has been confirmed.
    auto afterListDialog = [this] {
        Ctx().SetModified(true);
        Ctx().UpdateAllViews();
        view_.Invalidate();
    };
    Add(
        40312, "Format &List...", {},
        [=, this] {
            // The dialog opens only when a list was found, and a cancelled dialog returns 0 and
            // leaves the modified mark alone.
            if (DmData::List* list = SelectedList(selection()); list && FormatListDlg(list, owner_).exec())
                afterListDialog();
        },
        [selection](QAction& a) { a.setEnabled(SelectedList(selection()) != nullptr); });
    Add(
        40313, "&Create List", {},
        [=, this] {
            if (FormatListDlg(selection(), owner_).exec())
                afterListDialog();
        },
        [selection](QAction& a) { a.setEnabled(CanCreateList(selection())); });

    // Modes.
    auto modeCheck = [](QAction& a) { UpdateFromState(a, &ControlState::OnUpdateModeButton); };
    Add(
        40076, "Select Objects", {}, [] { Ctx().EnterReadyState(0); }, modeCheck, true);
    Add(
        40018, "Slide Objects Sideways", {},
        [] {
            // A second use switches the mode off: in mode 1 this goes to 0, and from any other
            // mode, or with no state, to 1. Rotate Objects below does the same with 2.
            const ControlState* state = Ctx().GetState();
            Ctx().EnterReadyState(state && state->GetMode() == 1 ? 0 : 1);
        },
        modeCheck, true);
    Add(
        40266, "Rotate Objects", {},
        [] {
            const ControlState* state = Ctx().GetState();
            Ctx().EnterReadyState(state && state->GetMode() == 2 ? 0 : 2);
        },
        modeCheck, true);

    // Rotations and flips of the selection.
    auto rotate = [=](double angle, int axis) {
        // Builds a handler for a turn by the given angle in radians about axis 0, 1 or 2, with the
        // arguments copied into it.
        return [=] {
            DmData::SelectionHolder* s = selection();
            if (!s || s->IsEmpty())
                return;
            auto command = std::make_unique<RotateCmd>(*s);
            // Exactly one weight is 1: axis 2 gives (0, 0, 1) and axis 0 gives (1, 0, 0).
            const DmData::Vertex weights(axis == 0 ? 1 : 0, axis == 1 ? 1 : 0, axis == 2 ? 1 : 0);
            command->SetRelativeAxis(DmData::Vertex(0, 0, 0), weights, angle);
            execute(std::move(command), 3017);
        };
    };
    // 90 degrees in radians, about 1.5708. In the commands below, left and up use the negative
    // angle and right and down the positive one.
    constexpr double kQuarter = std::numbers::pi / 2.0;
    Add(40083, "Rotate Left 90 Degrees", {}, rotate(-kQuarter, 2), needsSelection);
    Add(40084, "Rotate Right 90 Degrees", {}, rotate(kQuarter, 2), needsSelection);
    Add(40091, "Tilt Left 90 Degrees", {}, rotate(-kQuarter, 1), needsSelection);
    Add(40092, "Tilt Right 90 Degrees", {}, rotate(kQuarter, 1), needsSelection);
    Add(40093, "Tilt Up 90 Degrees", {}, rotate(-kQuarter, 0), needsSelection);
    Add(40094, "Tilt Down 90 Degrees", {}, rotate(kQuarter, 0), needsSelection);
    auto flip = [=](bool horizontal) {
        return [=] {
            if (DmData::SelectionHolder* s = selection(); s && !s->IsEmpty())
                execute(std::make_unique<FlipCmd>(*s, horizontal), 3023);
        };
    };
    Add(40062, "Flip Horizontal", {}, flip(true), needsSelection);
    Add(40063, "Flip Vertical", {}, flip(false), needsSelection);
    Add(
        40011, "Face Forward", {},
        [=] {
            if (DmData::SelectionHolder* s = selection(); s && !s->IsEmpty())
                execute(std::make_unique<FaceForwardCmd>(*s), 3022);
        },
        needsSelection);

    // Alignment and distribution: "Align Object" and "Distribute Object".
    constexpr unsigned kAlignText = 3020, kDistributeText = 3021;
    // The axis is 0 for left and right, 1 for top and bottom, 2 for front and back. A true side
    // means left, top or front.
    auto alignEdges = [=](int axis, bool side) {
        return [=] {
            if (DmData::SelectionHolder* s = selection(); s && s->GetCount() >= 2)
                execute(std::make_unique<AlignEdgesCmd>(*s, axis, side), kAlignText);
        };
    };
    auto alignCenters = [=](int axis) {
        return [=] {
            if (DmData::SelectionHolder* s = selection(); s && s->GetCount() >= 2)
                execute(std::make_unique<AlignCentersCmd>(*s, axis), kAlignText);
        };
    };
    // Needs three items, since two have just one gap between them and nothing to even out. The
    // minimum here must agree with the NeedsCount given at registration.
    auto distribute = [=](bool horizontal) {
        return [=] {
            if (DmData::SelectionHolder* s = selection(); s && s->GetCount() >= 3)
                execute(std::make_unique<DistributeCmd>(*s, horizontal), kDistributeText);
        };
    };
    Add(40141, "Align &Left", {}, alignEdges(0, true), NeedsCount(2));
    Add(40142, "Align &Center", {}, alignCenters(0), NeedsCount(2));
    Add(40143, "Align &Right", {}, alignEdges(0, false), NeedsCount(2));
    Add(40144, "Align &Top", {}, alignEdges(1, true), NeedsCount(2));
    Add(40145, "Align &Middle", {}, alignCenters(1), NeedsCount(2));
    Add(40146, "Align &Bottom", {}, alignEdges(1, false), NeedsCount(2));
    Add(40318, "Align &Front", {}, alignEdges(2, true), NeedsCount(2));
    Add(40320, "Align C&enter (Depth)", {}, alignCenters(2), NeedsCount(2));
    Add(40319, "Align Bac&k", {}, alignEdges(2, false), NeedsCount(2));
    Add(40147, "Distribute &Horizontally", {}, distribute(true), NeedsCount(3));
    Add(40148, "Distribute &Vertically", {}, distribute(false), NeedsCount(3));

    // Camera and view.
    auto options = [] { return Ctx().GetUserOptions(); };
    Add(
        40133, "Camera &Movement Mode", {},
        [this, options] {
            // Missing options count as not flying, so the command then asks for flying mode;
            // otherwise it asks for the opposite of the current setting.
            const bool flying = options() && options()->GetInFlyingMode();
            view_.SetViewDirection(!flying, 0, true);
        },
        [options](QAction& a) {
            a.setEnabled(true);
            a.setChecked(options() && options()->GetInFlyingMode());
        },
        true);
    // Added without a handler, so it stays disabled until SetHandler supplies one.
    Add(40006, "Movement Keys", {});
    Add(
        40016, "Re&set Camera Position", {}, [this] { view_.ResetCameraPosition(); },
        [this](QAction& a) { a.setEnabled(view_.CanResetCamera()); });
    // The position in this array is the direction number passed to ViewFrom and compared with
    // GetViewDirection: 0 is front, 3 above, 5 back. The ids do not follow that order, so each is
    // paired with its text.
    const std::pair<int, const char*> sides[] = {{40139, "View From &Front"}, {40135, "View From &Left"},
                                                 {40136, "View From &Right"}, {40137, "View From &Above"},
                                                 {40138, "View From B&elow"}, {40140, "View From &Back"}};
    for (int direction = 0; direction < 6; ++direction)
        Add(
            sides[direction].first, sides[direction].second, {},
            [this, direction] { view_.ViewFrom(direction); },
            [this, direction](QAction& a) {
                a.setEnabled(true);
                a.setChecked(view_.GetViewDirection() == direction);
            },
            true);
    const char* places[] = {"Top-Left",     "Top-Center",  "Top-Right",     "Middle-Left", "Middle-Center",
                            "Middle-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right"};
    for (int i = 0; i < 9; ++i) {
        // Columns left to right look from x 5, 0, -5; rows from y 0, 5, 10.
        const double x = 5.0 - 5.0 * (i % 3), y = 5.0 * (i / 3);
        // For i = 5, Middle-Right, the id is 40115, x is 5 - 5 * 2 = -5 and y is 5 * 1 = 5. Ids,
        // names and positions all depend on the row by row order of the names.
        Add(
            40110 + i, places[i], {}, [this, x, y] { view_.SetPerspectivePreset(x, y); },
            [this, x, y](QAction& a) {
                DmData::Scene* scene = Ctx().GetScene();
                double px = 0.0, py = 0.0;
                if (scene)
                    scene->GetCamera().GetPerspective(px, py);
                const bool front = view_.GetViewDirection() == 0;
                // The presets are offered only in direction 0, the front view; in other directions
                // they are disabled and unchecked even if the perspective values match.
                a.setEnabled(front);
                a.setChecked(front && scene && px == x && py == y);
            },
            true);
    }

    // Drawing tools and formats.
    Add(40054, "Insert Picture", {}, [] { RunInsertPictureCommand(); });
    Add(
        40043, "F&ormat Shape...", {}, [this] { RunFormatSheet(owner_); }, needsSelection);
    Add(40082, "Bac&kground...", {}, [this] {
        if (FormatBackgroundDlg(owner_).exec() == QDialog::Accepted) {
            Ctx().SetModified(true);
            Ctx().UpdateAllViews();
        }
    });
    Add(
        40025, "&Convert Slide Image to Shapes", {},
        [selection] {
            // Ends the current interaction before the items are converted, so that no state is
            // still working on them meanwhile.
            Ctx().EnterReadyState(0);
            if (DmData::SelectionHolder* s = selection())
                s->ConvertSlides();
            Ctx().SetModified(true);
            Ctx().UpdateAllViews();
        },
        [selection](QAction& a) {
            const DmData::SelectionHolder* s = selection();
            // Needs a linked slide in the selection and refuses a selection with a list member.
            a.setEnabled(s && s->ContainsLinkedSlide() && !s->GetFirstListMember());
        });

    // Shine, text contrast and colour ranges.
    const char* finishes[] = {"&Matte", "&Eggshell", "&Semi-gloss", "&Full-gloss"};
    // The position gives the shininess in steps of 30: Matte 0, Eggshell 30, Semi-gloss 60,
    // Full-gloss 90. The handler and the check mark must use the same formula.
    for (int i = 0; i < 4; ++i) {
        auto finish = [=] {
            if (DmData::SelectionHolder* s = selection(); s && !s->IsEmpty())
                execute(std::make_unique<ApplyDisplayPropertiesCmd>(
                            *s, ApplyDisplayPropertiesCmd::Finish(30 * i), false),
                        3010);
        };
        Add(
            40100 + i, finishes[i], {}, finish,
            [i](QAction& a) {
                // No value disables all four finishes. An empty optional never equals a number, so
                // they are unchecked as well.
                const std::optional<int> shininess = SelectionShininess();
                a.setEnabled(shininess.has_value());
                a.setChecked(shininess == 30 * i);
            },
            true);
    }
    Add(
        62021, "Contrast with Fill Color", {},
        [=] {
            // Toggles by passing the opposite of the selection's current setting.
            if (DmData::SelectionHolder* s = selection(); s && !s->IsEmpty())
                execute(std::make_unique<SetEnsureTextContrastCmd>(*s, !s->GetEnsureTextContrast()), 3002);
        },
        [](QAction& a) {
            const DmData::SelectionHolder* s = Ctx().GetSelection();
            a.setEnabled(s && !s->IsEmpty());
            a.setChecked(s && const_cast<DmData::SelectionHolder*>(s)->GetEnsureTextContrast());
        },
        true);
    const std::pair<int, const char*> ranges[] = {{40187, "Set Range of &Fill Colors By Horizontal Position"},
                                                  {40188, "Set Range of F&ill Colors By Vertical Position"},
                                                  {40193, "Set Range of Fill Colors By &Size"},
                                                  {40189, "Set Range of &Line Colors By Horizontal Position"},
                                                  {40190, "Set Range of Li&ne Colors By Vertical Position"},
                                                  {40194, "Set Range of Lin&e Colors By Size"},
                                                  {40191, "Set Range of F&ont Colors By Horizontal Position"},
                                                  {40192, "Set Range of Fon&t Colors By Vertical Position"},
                                                  {40195, "Set Range of Font Colors By Si&ze"}};
    for (auto [id, text] : ranges) {
        // The init capture turns the structured binding into an ordinary copied variable, which
        // the handler needs after the loop has moved on.
        auto range = [=, id = id] {
            // MakeColorRangeCommand chooses the command by id and supplies the undo id with it, so
            // undoId is read only after that call. If it returns no command, nothing is executed.
            unsigned undoId = 0;
            if (DmData::SelectionHolder* s = selection(); s && s->GetCount() >= 3)
                if (std::unique_ptr<Command> command = MakeColorRangeCommand(id, *s, undoId))
                    execute(std::move(command), undoId);
        };
        Add(id, text, {}, range, NeedsCount(3));
    }

    // Text toolbar.
    auto textDrawing = [=](bool texture) {
        return [=] {
            if (DmData::SelectionHolder* s = selection(); s && !s->IsEmpty())
                execute(std::make_unique<UseTextUnicodeCmd>(*s, texture), 3011);
        };
    };
    // Checked by how the selection's text is drawn: as a texture (Unicode)
    // or as solid glyphs.
    auto textEncoding = [selection](bool texture) {
        return [=](QAction& a) {
            DmData::SelectionHolder* s = selection();
            const bool can = s && s->CanUseTextTexture();
            a.setEnabled(can);
            // Testing can first also protects against a null selection. When it holds, exactly one
            // of the two text commands is checked.
            a.setChecked(can && s->GetUseTextTexture() == texture);
        };
    };
    Add(40329, "Western European Text (ASCII)", {}, textDrawing(false), textEncoding(false), true);
    Add(40268, "International Text (Unicode)", {}, textDrawing(true), textEncoding(true), true);
    for (int anchor = 0; anchor < 3; ++anchor) {
        const char* names[] = {"Text Anchor at Top", "Text Anchor at Middle", "Text Anchor at Bottom"};
        // The anchor number shifts both the command id and the undo text: Text Anchor at Middle
        // has anchor 1, so id 40323 and undo id 3070.
        Add(
            40322 + anchor, names[anchor], {},
            [=] {
                if (DmData::SelectionHolder* s = selection(); s && !s->IsEmpty())
                    execute(std::make_unique<VerticalAlignmentCmd>(*s, anchor), 3069 + anchor);
            },
            [selection, anchor](QAction& a) {
                DmData::SelectionHolder* s = selection();
                int alignment = -1;
                a.setEnabled(s && s->HasText());
                // GetVerticalAlignment must come before the comparison because it fills in
                // alignment; if it returns false, none of the three is checked.
                a.setChecked(s && s->GetVerticalAlignment(alignment) && alignment == anchor);
            },
            true);
    }
    auto needsText = [&doc](QAction& a) {
        ActionUi ui(a);
        doc.UpdateNeedsText(ui);
    };
    // The order must follow the ids from 40272 on: index 4, Nudge Text Left, is 40276.
    const char* textMoves[] = {"Move Text Left",  "Move Text Right",  "Move Text Up",  "Move Text Down",
                               "Nudge Text Left", "Nudge Text Right", "Nudge Text Up", "Nudge Text Down"};
    auto moveText = [=](int id) {
        return [=] {
            bool relative = false;
            double x = 0.0, y = 0.0;
            // ForCommand comes last in the condition and turns the id into an offset and a flag
            // for relative moves. When it returns false, no command is created.
            if (DmData::SelectionHolder* s = selection();
                s && !s->IsEmpty() && SetTextOffsetCmd::ForCommand(id, relative, x, y))
                execute(std::make_unique<SetTextOffsetCmd>(*s, relative, x, y), 3063);
        };
    };
    for (int i = 0; i < 8; ++i)
        Add(40272 + i, textMoves[i], {}, moveText(40272 + i), needsText);
    // Uses the same handler as the moves, with the offset again coming from ForCommand; it stands
    // outside the loop only for its text.
    Add(40280, "Move Text to Original Position", {}, moveText(40280), needsText);

    // Charts, options, help.
    Add(40265, "Chart &Properties...", {});
    // Like the chart command before it, this has no handler yet and stays disabled until
    // SetHandler provides one.
    Add(40311, "Chart Data &Values...", {});
    Add(40048, "&Performance Options...", {}, [this] { PerformanceOptionsDlg(owner_).exec(); });
    Add(40163, "A&nimation...", {}, [this] { ShowAnimationDialog(owner_); });
    Add(9, "Dioramix &Help", {"F1"}, [this] { view_.ShowHelp(); });
    Add(57664, "&About Dioramix...", {}, [this] { view_.ShowAbout(); });
    Add(40331, "S&ubscribe to the Dioramix Newsletter", {}, [] { OpenNewsletterSignUpPage(); });
}

} // namespace DmView
