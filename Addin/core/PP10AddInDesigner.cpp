/*
 * Carries the host's events to the add-in's toolbar, menus and commands. OnConnection stores the
 * host's objects and either builds the toolbar at once or leaves that to WindowActivate, which
 * builds it when toolbar_ is empty. A click goes from ButtonClick to RunCommand and on to
 * commands_; many commands then end in RefreshButtonStates, which reads the view and selection
 * again and sets the Enabled states. buttons_ and menuItems_ are indexed by the Button value and
 * may hold empty entries. OnDisconnection saves or removes the toolbar while the host's objects
 * are still held, then releases them.
 */
#include "Addin/core/PP10AddInDesigner.h"

#include "Addin/core/FrameFilter.h"
#include "Addin/core/ToolbarPosition.h"
#include "Addin/signals/ProgramSignals.h"

#include <iostream>

namespace DioramixAddIn {

using Automation::Dispatch;
using Automation::Variant;

namespace {

// For members that yield an object: the value is read as a property and wrapped through the
// Dispatch it came from. Errors go to the caller.
Dispatch Obj(const Dispatch& from, const char* member, std::vector<Variant> args = {}) {
    return from.Wrap(from.Get(member, std::move(args)));
}

// For steps that may fail without stopping the rest. What a step did before its error stays done,
// so independent steps belong in separate calls.
template <class F> void Ignoring(F step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

// commands_ is constructed from c_, so c_ has to stay declared before it in the class.
PP10AddInDesigner::PP10AddInDesigner(std::filesystem::path folder, Registry::Store& store,
                                     ProgramEnvironment& env, AddInUi& ui)
    : c_(std::move(folder), store, env, ui), commands_(c_) {}

template <class F> void PP10AddInDesigner::Guarded(const char* event, F body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::cerr << "DioramixAddIn: " << event << ": " << e.what() << "\n";
    }
}

void PP10AddInDesigner::OnConnection(const Dispatch& application, Office::ConnectMode mode,
                                     const Dispatch& addInInstance) {
    // Texts, application and version come before the toolbar: its captions come from c_.strings,
    // its parent from c_.app, and the menus depend on beforeVersion12_.
    c_.strings.InitResources(c_.folder, StringTable::UserDefaultLocaleId());
    c_.app = application;
    c_.addInInst = addInInstance;
    version_ = ParseMajorVersion(application.Get("Version").ToText());
    firstActivationDone_ = false;
    beforeVersion12_ = IsBeforeVersion12(version_);
    // In the other modes toolbar_ is left empty, and the first WindowActivate builds the bar and
    // the menus.
    if (mode == Office::ConnectMode::AfterStartup) {
        CreateToolbar();
        CreateToolsMenu();
    } else
        toolbar_.Release();
    connected_ = true; // the frame filter works from here on
    c_.settings.SaveSetting(Setting::App, Setting::Public, Setting::FullFilename,
                            "\"" + c_.EditorPath().string() + "\"");
}

void PP10AddInDesigner::OnDisconnection(Office::DisconnectMode mode) {
    // Only a close by the user removes the bar and its saved position; otherwise the position is
    // stored for RestoreToolbarPosition. Both branches need c_.app, so they run before Release().
    if (mode == Office::DisconnectMode::UserClosed) {
        DeleteCommandBar(ToolbarName);
        // The menu entries go too: they would call an add-in that is gone.
        Ignoring([&] {
            if (toolsPopup_)
                toolsPopup_.Call("Delete");
        });
        Ignoring([&] {
            if (newSlideMenuItem_)
                newSlideMenuItem_.Call("Delete");
        });
        Ignoring([&] { c_.settings.DeleteSection(ApplicationName(), Setting::ToolbarSection); });
    } else
        SaveToolbarPosition();
    Release();
    commands_.PostToEditor(ProgramSignals::WmClose);
    // Without an activation the stored panel state was never read, so it is left alone. Otherwise
    // the visibility is read before the close message is posted, and the first activation after
    // the next connection uses it.
    if (firstActivationDone_) {
        const auto panel = c_.env.FindWindowByTitle(ProgramSignals::PanelTitle);
        const bool visible = panel && c_.env.IsWindowVisible(panel);
        if (panel)
            c_.env.PostMessage(panel, ProgramSignals::WmClose);
        c_.settings.SaveSetting(Setting::App, Setting::AddInSettings, Setting::PanelIsVisible,
                                BoolText(visible));
    }
    connected_ = false;
}

// Empty handles also act as flags: WindowActivate rebuilds the bar when toolbar_ is empty, and
// RefreshButtonStates does nothing without c_.app.
void PP10AddInDesigner::Release() {
    c_.app.Release();
    c_.addInInst.Release();
    toolbar_.Release();
    for (Dispatch& d : buttons_)
        d.Release();
    for (Dispatch& d : menuItems_)
        d.Release();
    toolsPopup_.Release();
    newSlideMenuItem_.Release();
}

std::string PP10AddInDesigner::ApplicationName() {
    return c_.app.Get("Name").ToText();
}

void PP10AddInDesigner::WindowActivate(const Dispatch&, const Dispatch&) {
    Guarded("WindowActivate", [&] {
        if (!firstActivationDone_) {
            // Set before the panel is started, so a failed start is not tried again at the next
            // activation.
            firstActivationDone_ = true;
            const std::string shown =
                c_.settings.GetSetting(Setting::App, Setting::AddInSettings, Setting::PanelIsVisible);
            // A text that ParseBool cannot read counts as false, and the panel is not started.
            if (ParseBool(shown).value_or(false))
                commands_.RunPanel(ProgramSignals::PanelSwitch::FromAddIn, 0);
        }
        if (!toolbar_) {
            CreateToolbar();
            CreateToolsMenu();
            RefreshButtonStates(false);
        }
    });
}

void PP10AddInDesigner::WindowSelectionChange(const Dispatch&) {
    Guarded("WindowSelectionChange", [&] { RefreshButtonStates(false); });
}

void PP10AddInDesigner::PresentationOpen(const Dispatch&) {
    Guarded("PresentationOpen", [&] { RefreshButtonStates(false); });
}

void PP10AddInDesigner::PresentationClose(const Dispatch&) {
    // The host still counts the presentation that is closing.
    Guarded("PresentationClose", [&] { RefreshButtonStates(true); });
}

// Takes over the double-click only for a single shape with the data tag. cancel is set after
// RunEditor returns, so if that throws, Guarded logs the error and cancel keeps its value.
void PP10AddInDesigner::WindowBeforeDoubleClick(const Dispatch& selection, bool& cancel) {
    Guarded("WindowBeforeDoubleClick", [&] {
        if (selection.Get("Type").ToLong() != SelectionShapes)
            return;
        Dispatch range = Obj(selection, "ShapeRange");
        if (range.Get("Count").ToLong() != 1 ||
            !basCommands::HasDataTag(range.Wrap(range.Call("Item", {Variant::Long(1)}))))
            return;
        commands_.RunEditor("");
        cancel = true;
    });
}

void PP10AddInDesigner::ButtonClick(const Dispatch& control, bool&) {
    Guarded("ButtonClick", [&] {
        // The click reaches every control with the tag; the command runs for
        // the toolbar's own button, which carries the add-in's action.
        if (control.Get("OnAction").ToText() != "!<" + std::string(ProgId) + ">")
            return;
        // A tag that belongs to no button gives an empty result, and the click is ignored.
        if (const auto button = ButtonByTag(control.Get("Tag").ToText()))
            RunCommand(*button);
    });
}

// The commands fall into two groups. Those in the first switch return directly, and apart from
// Panel their errors go to the caller, which for a click means Guarded and stderr. The second
// switch reports errors in a box named after the button and, except for About and Help, goes on to
// refresh the button states.
void PP10AddInDesigner::RunCommand(Button button) {
    using B = Button;
    namespace S = ProgramSignals;
    namespace P = ProgramSignals::PanelSwitch;
    switch (button) {
    // The panel commands: no error box, no refresh.
    case B::Panel:
        return Ignoring([&] { commands_.ShowPanel(); });
    case B::Templates:
        return commands_.RunPanel(P::Library, S::ShowLibrary);
    case B::InsertList:
        return commands_.RunPanel(P::InsertList, S::ShowInsertList);
    case B::Charts:
        return commands_.RunPanel(P::Charts, S::ShowCharts);
    case B::Layouts:
        return commands_.RunPanel(P::Layouts, S::ShowLayouts);
    case B::ConvertList:
        return commands_.RunPanel(P::ConvertList, S::ShowConvertList);
    case B::Resolution:
        return commands_.ChangeResolution();
    default:
        break;
    }
    // A button with caption 147 is named by string 107 in the error box; the others go by their
    // own caption.
    const std::string operation =
        PlainCaption(c_.strings.Get(SpecOf(button).caption == 147 ? 107 : SpecOf(button).caption));
    try {
        switch (button) {
        case B::ConvertShapes:
            commands_.ConvertShapes();
            break;
        case B::InsertSlide:
            commands_.InsertSlide();
            break;
        case B::InsertShape:
            commands_.InsertImage();
            break;
        case B::Edit:
            commands_.EditImage();
            break;
        case B::Publish:
            commands_.ImproveImage();
            break;
        case B::PublishAll:
            commands_.ImproveAllImages();
            break;
        case B::UpdateOne:
            commands_.UpdateImage();
            break;
        case B::UpdateAll:
            commands_.UpdateAllImages();
            break;
        case B::UpdateAndImproveAll:
            commands_.UpdateAndImproveAllImages();
            break;
        case B::Compress:
            commands_.CompressData();
            break;
        case B::About:
            commands_.ShowAbout();
            return;
        case B::Help:
            commands_.ShowHelp();
            return;
        default:
            return;
        }
    } catch (const std::exception& e) {
        c_.ShowErrorMessage(operation, e);
        if (button == B::About || button == B::Help)
            return;
    }
    // Reached after a failure too, since a command may have changed something before it threw.
    Guarded("RefreshButtonStates", [&] { RefreshButtonStates(false); });
}

// closing discounts the presentation that is going away: with 2 counted, 1 remains and the view is
// still examined; with 1 counted, open is 0 and neither the slide view nor the slide pane is
// queried.
void PP10AddInDesigner::RefreshButtonStates(bool closing) {
    if (!c_.app)
        return;
    ViewState s;
    const int open = Obj(c_.app, "Presentations").Get("Count").ToLong() - (closing ? 1 : 0);
    s.presentationOpen = open > 0;
    if (s.presentationOpen)
        s.slideView = commands_.CheckSlideView(false);
    if (s.slideView) {
        Dispatch sel = Obj(Obj(c_.app, "ActiveWindow"), "Selection");
        if (sel.Get("Type").ToLong() == SelectionShapes)
            s.shapesSelected = Obj(sel, "ShapeRange").Get("Count").ToLong() > 0;
    }
    s.slidePane = s.presentationOpen && !commands_.FindSlidePane().IsEmpty();
    for (const ButtonSpec& spec : Buttons()) {
        // An empty result means there is nothing to set for this button, and its Enabled property
        // is left alone.
        const auto enabled = EnabledState(spec.button, s);
        if (!enabled)
            continue;
        const size_t i = static_cast<size_t>(spec.button);
        Ignoring([&] {
            if (buttons_[i])
                buttons_[i].Put("Enabled", Variant::Bool(*enabled));
        });
        if (beforeVersion12_)
            Ignoring([&] {
                if (menuItems_[i])
                    menuItems_[i].Put("Enabled", Variant::Bool(*enabled));
            });
    }
    if (beforeVersion12_)
        Ignoring([&] {
            // The state is dereferenced without a test, so EnabledState has to give a value for
            // InsertSlide.
            if (newSlideMenuItem_)
                newSlideMenuItem_.Put("Enabled", Variant::Bool(*EnabledState(Button::InsertSlide, s)));
        });
}

bool PP10AddInDesigner::FilterFrameMessage(Office::FrameMessage message) {
    // Outside a connection messages pass and nothing is posted.
    if (!connected_)
        return true;
    using M = Office::FrameMessage;
    // DecideFrameMessage never holds back these three, so the editor check is skipped for them.
    const bool vetoable = message != M::Move && message != M::Size && message != M::SetFocus;
    // Held only while the editor's window is shown and its process runs: a
    // gone or stopped editor never locks the frame.
    const bool holds = vetoable && commands_.IsEditorHoldingFrame();
    const FrameAction action = DecideFrameMessage(message, holds);
    for (const std::uint32_t post : action.posts) {
        commands_.PostToEditor(post);
        commands_.PostToPanel(post);
    }
    return action.pass;
}

void PP10AddInDesigner::CreateToolbar() {
    Dispatch bars = Obj(c_.app, "CommandBars");
    // A bar left by an earlier connection in the same run of the host is
    // taken over; its buttons are found again by their tags.
    Ignoring([&] { toolbar_ = Obj(bars, "Item", {Variant::Text(ToolbarName)}); });
    // The lookup found no bar, so one is added; in the Office object model the last argument makes
    // it temporary.
    if (!toolbar_)
        toolbar_ = bars.Wrap(
            bars.Call("Add", {Variant::Text(ToolbarName), Variant(), Variant(), Variant::Bool(true)}));
    toolbar_.Put("Protection", Variant::Long(1));
    // A button that could not be made leaves an empty entry, which the grouping below and
    // RefreshButtonStates tolerate.
    for (const ButtonSpec& spec : Buttons())
        buttons_[static_cast<size_t>(spec.button)] = AddToolbarButton(spec);
    for (const ButtonSpec& spec : Buttons())
        if (spec.beginGroup)
            Ignoring(
                [&] { buttons_[static_cast<size_t>(spec.button)].Put("BeginGroup", Variant::Bool(true)); });
    RestoreToolbarPosition();
}

// Returns a button that already has this tag as it is, or adds a new one and fills it. The
// properties are set one by one under Ignoring, so a refusal of one does not cost the others. An
// empty Dispatch means there is no bar or no button could be added.
Dispatch PP10AddInDesigner::AddToolbarButton(const ButtonSpec& spec) {
    Dispatch bar;
    Ignoring([&] { bar = Obj(Obj(c_.app, "CommandBars"), "Item", {Variant::Text(ToolbarName)}); });
    if (!bar)
        return {};
    Dispatch button;
    Ignoring([&] {
        button = bar.Wrap(bar.Call("FindControl", {Variant(), Variant(), Variant::Text(spec.tag)}));
    });
    if (button)
        return button;
    Ignoring(
        [&] { button = Obj(bar, "Controls").Wrap(Obj(bar, "Controls").Call("Add", {Variant::Long(1)})); });
    if (!button)
        return {};
    Ignoring([&] { button.Put("Style", Variant::Long(spec.style)); });
    Ignoring([&] { button.Put("Caption", Variant::Text(c_.strings.Get(spec.caption))); });
    if (spec.tooltip)
        Ignoring([&] { button.Put("TooltipText", Variant::Text(c_.strings.Get(spec.tooltip))); });
    Ignoring([&] { button.Put("Tag", Variant::Text(spec.tag)); });
    // Set before the picture, so this face remains when the picture file is missing.
    Ignoring([&] { button.Put("FaceId", Variant::Long(spec.faceId)); });
    // An empty name means no picture; face itself must not be null.
    if (*spec.face)
        Ignoring([&] { SetButtonFace(button, spec.face); });
    // ButtonClick compares this text with one built from the ProgId constant, so the two must
    // agree for a click to run a command.
    Ignoring([&] {
        const std::string progId = c_.addInInst ? c_.addInInst.Get("ProgId").ToText() : std::string(ProgId);
        button.Put("OnAction", Variant::Text("!<" + progId + ">"));
    });
    return button;
}

void PP10AddInDesigner::SetButtonFace(const Dispatch& button, const std::string& name) {
    // The picture file goes to the button directly; the user's clipboard is
    // never touched.
    const std::filesystem::path face = c_.FacePath(name);
    if (std::filesystem::exists(face))
        button.Put("FaceFile", Variant::Text(face.string()));
}

// Reads under the same application name and section that SaveToolbarPosition writes. Visible goes
// back to the host as a Boolean, so 0 gives false and 1 gives true; other properties go as
// numbers.
void PP10AddInDesigner::RestoreToolbarPosition() {
    const std::string app = ApplicationName();
    const auto steps = PositionRestoreSteps(
        [&](const char* key) { return c_.settings.GetSetting(app, Setting::ToolbarSection, key); });
    for (const BarAssignment& a : steps)
        toolbar_.Put(a.property,
                     a.property == "Visible" ? Variant::Bool(a.value != 0) : Variant::Long(a.value));
}

// Needs the toolbar and the application still held, so it has to run before Release(). The name is
// part of where the settings are stored, so without one nothing is saved.
void PP10AddInDesigner::SaveToolbarPosition() {
    if (!toolbar_)
        return;
    std::string app;
    Ignoring([&] { app = ApplicationName(); });
    if (app.empty())
        return;
    // Each property is saved on its own, so one that cannot be read does not stop the others.
    for (const char* key : PositionKeys)
        Ignoring([&] {
            const Variant v = toolbar_.Get(key);
            const std::string text =
                std::string(key) == "Visible" ? BoolText(v.ToBool()) : std::to_string(v.ToLong());
            c_.settings.SaveSetting(app, Setting::ToolbarSection, key, text);
        });
}

void PP10AddInDesigner::DeleteCommandBar(const std::string& name) {
    Ignoring([&] { Obj(Obj(c_.app, "CommandBars"), "Item", {Variant::Text(name)}).Call("Delete"); });
}

// Unlike in AddToolbarButton, errors go to the caller. No OnAction is set, so ButtonClick runs
// nothing for the item itself; the command comes from the toolbar button with the same tag.
Dispatch PP10AddInDesigner::AddMenuItem(const Dispatch& popup, const std::string& caption,
                                        const std::string& tag) {
    Dispatch controls = Obj(popup, "Controls");
    Dispatch item = controls.Wrap(
        controls.Call("Add", {Variant::Long(1), Variant(), Variant(), Variant(), Variant::Bool(true)}));
    item.Put("Caption", Variant::Text(caption));
    item.Put("Tag", Variant::Text(tag));
    return item;
}

void PP10AddInDesigner::CreateToolsMenu() {
    if (!beforeVersion12_)
        return;
    Dispatch bars = Obj(c_.app, "CommandBars");
    Dispatch tools;
    // A host without this menu leaves tools empty and only the popup is skipped; the Insert menu
    // is looked up on its own.
    Ignoring([&] { tools = Obj(bars, "Item", {Variant::Text("Tools")}); });
    if (tools) {
        Dispatch controls = Obj(tools, "Controls");
        toolsPopup_ = controls.Wrap(
            controls.Call("Add", {Variant::Long(10), Variant(), Variant(), Variant(), Variant::Bool(true)}));
        toolsPopup_.Put("Caption", Variant::Text(ToolsPopupCaption));
        toolsPopup_.Put("BeginGroup", Variant::Bool(true));
        for (const ButtonSpec& spec : Buttons())
            menuItems_[static_cast<size_t>(spec.button)] =
                AddMenuItem(toolsPopup_, c_.strings.Get(spec.menuCaption), spec.tag);
        for (const ButtonSpec& spec : Buttons())
            if (spec.beginGroup)
                menuItems_[static_cast<size_t>(spec.button)].Put("BeginGroup", Variant::Bool(true));
    }
    Dispatch insert;
    Ignoring([&] { insert = Obj(bars, "Item", {Variant::Text("Insert")}); });
    if (insert) {
        Dispatch controls = Obj(insert, "Controls");
        newSlideMenuItem_ = controls.Wrap(
            controls.Call("Add", {Variant::Long(1), Variant(), Variant(), Variant(), Variant::Bool(true)}));
        newSlideMenuItem_.Put("Caption", Variant::Text(c_.strings.Get(105)));
        newSlideMenuItem_.Put("Tag", Variant::Text(SpecOf(Button::InsertSlide).tag));
        Dispatch own = insert.Wrap(insert.Call("FindControl", {Variant(), Variant::Long(NewSlideControlId)}));
        // Puts the entry right after the control with NewSlideControlId: if that has Index 3, the
        // entry moves before position 4. When the control is not found, the entry goes to the
        // front, before position 1.
        const int before = own ? own.Get("Index").ToLong() + 1 : 1;
        newSlideMenuItem_.Call("Move", {Variant(), Variant::Long(before)});
    }
}

} // namespace DioramixAddIn
