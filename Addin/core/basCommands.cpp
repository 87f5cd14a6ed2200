/*
 * Carries out the add-in's commands. Most check the view or the selection through the host's
 * automation objects and then start the editor with a switch that names the task; the panel is
 * started, or told by a window message when it already runs. CheckSlideView and
 * GetSelectedTaggedShape show their own message on failure, so callers simply stop. A shape counts
 * as one of the add-in's images when its data tag is not empty.
 */
#include "Addin/core/basCommands.h"

#include "Addin/core/frmResolution.h"
#include "Addin/signals/ProgramSignals.h"

namespace DioramixAddIn {

using Automation::Dispatch;
using Automation::Variant;

namespace {

Dispatch Obj(const Dispatch& from, const char* member) {
    return from.Wrap(from.Get(member));
}

// The host's collections count from 1, so loops over them run from 1 up to and including Count.
Dispatch Item(const Dispatch& collection, int index) {
    return collection.Wrap(collection.Call("Item", {Variant::Long(index)}));
}

// The host gives empty text for a tag the shape does not have, so a missing tag needs no case of
// its own.
std::string TagOf(const Dispatch& shape, const char* name) {
    return Obj(shape, "Tags").Call("Item", {Variant::Text(name)}).ToText();
}

} // namespace

// Without an editor window the message is dropped.
void basCommands::PostToEditor(std::uint32_t message) {
    if (const auto w = c_.env.FindWindowByTitle(ProgramSignals::EditorTitle))
        c_.env.PostMessage(w, message);
}

void basCommands::PostToPanel(std::uint32_t message) {
    if (const auto w = c_.env.FindWindowByTitle(ProgramSignals::PanelTitle))
        c_.env.PostMessage(w, message);
}

bool basCommands::IsEditorVisible() {
    const auto w = c_.env.FindWindowByTitle(ProgramSignals::EditorTitle);
    return w && c_.env.IsWindowVisible(w);
}

// Stricter than IsEditorVisible: the window's process must also be able to run, so an editor that
// has ended or is stopped does not count.
bool basCommands::IsEditorHoldingFrame() {
    const auto w = c_.env.FindWindowByTitle(ProgramSignals::EditorTitle);
    return w && c_.env.IsWindowVisible(w) && c_.env.IsWindowResponsive(w);
}

// The switch stays one argument however many blanks it holds. Empty text adds no argument, since
// the program would otherwise get an empty one.
std::vector<std::string> basCommands::CommandLine(const std::filesystem::path& program,
                                                  const std::string& switchText) {
    std::vector<std::string> argv{program.string()};
    if (!switchText.empty())
        argv.push_back(switchText);
    return argv;
}

bool basCommands::RunEditor(const std::string& switchText) {
    c_.BeginWaitCursor();
    bool started = false;
    // An exception must not get past this point, or the wait cursor would stay on. It is treated
    // like a failed start and shown as message 119.
    try {
        started = c_.env.StartProgram(CommandLine(c_.EditorPath(), switchText));
    } catch (...) {
        started = false;
    }
    c_.EndWaitCursor();
    if (!started)
        c_.Message(119);
    return started;
}

void basCommands::RunPanel(const std::string& switchText, std::uint32_t message) {
    // A panel that is already there only gets the message (0 means none) and the switch goes
    // unused. Otherwise the switch goes to the new process and the message is not sent.
    if (const auto w = c_.env.FindWindowByTitle(ProgramSignals::PanelTitle)) {
        if (message != 0)
            c_.env.PostMessage(w, message);
        return;
    }
    bool started = false;
    try {
        started = c_.env.StartProgram(CommandLine(c_.PanelPath(), switchText));
    } catch (...) {
        started = false;
    }
    if (!started)
        c_.Message(120);
}

// Errors, such as having no active window, end in an empty result, so callers see them as a pane
// that was not found.
Dispatch basCommands::FindPaneByViewType(int viewType) {
    try {
        Dispatch panes = Obj(Obj(c_.app, "ActiveWindow"), "Panes");
        const int count = panes.Get("Count").ToLong();
        for (int i = 1; i <= count; ++i) {
            Dispatch pane = Item(panes, i);
            if (pane.Get("ViewType").ToLong() == viewType)
                return pane;
        }
    } catch (const std::exception&) {
    }
    return {};
}

Dispatch basCommands::FindSlidePane() {
    Dispatch pane = FindPaneByViewType(ViewType::Slide);
    return pane ? pane : FindPaneByViewType(ViewType::Normal);
}

Dispatch basCommands::FindMasterPane() {
    Dispatch pane = FindPaneByViewType(ViewType::SlideMaster);
    return pane ? pane : FindPaneByViewType(ViewType::TitleMaster);
}

// With showMessages the call also activates the pane it finds, so it changes the focus; without it
// the call only looks. Master panes are accepted too, but the presentation must have at least one
// slide. An automation error gives false with no message.
bool basCommands::CheckSlideView(bool showMessages) {
    try {
        Dispatch pane = FindSlidePane();
        if (!pane)
            pane = FindMasterPane();
        if (!pane) {
            if (showMessages)
                c_.Message(124);
            return false;
        }
        if (showMessages)
            pane.Call("Activate");
        if (Obj(Obj(c_.app, "ActivePresentation"), "Slides").Get("Count").ToLong() >= 1)
            return true;
        if (showMessages)
            c_.Message(122);
    } catch (const std::exception&) {
    }
    return false;
}

// Unlike CheckSlideView this does not accept a master pane. The first block covers the
// presentation and the pane, and its errors end quietly. Failing to read the slide from the
// selection gives message 123, if messages are wanted.
Dispatch basCommands::GetCurrentSlide(bool showMessages) {
    try {
        if (Obj(Obj(c_.app, "ActivePresentation"), "Slides").Get("Count").ToLong() == 0) {
            if (showMessages)
                c_.Message(122);
            return {};
        }
        Dispatch pane = FindSlidePane();
        if (!pane) {
            if (showMessages)
                c_.Message(124);
            return {};
        }
        if (showMessages)
            pane.Call("Activate");
    } catch (const std::exception&) {
        return {};
    }
    Dispatch slide;
    try {
        slide = Item(Obj(Selection(), "SlideRange"), 1);
    } catch (const std::exception&) {
    }
    if (!slide && showMessages)
        c_.Message(123);
    return slide;
}

bool basCommands::HasDataTag(const Dispatch& shape) {
    return !TagOf(shape, DataTag).empty();
}

// Returns the first match in the range's order, or an empty object.
Dispatch basCommands::FindTaggedShape(const Dispatch& range) {
    const int count = range.Get("Count").ToLong();
    for (int i = 1; i <= count; ++i) {
        Dispatch shape = Item(range, i);
        if (HasDataTag(shape))
            return shape;
    }
    return {};
}

bool basCommands::RangeHasTaggedShape(const Dispatch& range) {
    return !FindTaggedShape(range).IsEmpty();
}

Dispatch basCommands::Selection() {
    return Obj(Obj(c_.app, "ActiveWindow"), "Selection");
}

Dispatch basCommands::GetSelectedTaggedShape() {
    if (!CheckSlideView(true))
        return {};
    Dispatch found;
    // Read only after CheckSlideView, which may have activated another pane.
    Dispatch sel = Selection();
    if (sel.Get("Type").ToLong() == SelectionShapes)
        found = FindTaggedShape(Obj(sel, "ShapeRange"));
    // One message covers both cases: no shapes selected, and none of them an image of the add-in.
    if (!found)
        c_.Message(127);
    return found;
}

// Nothing starts unless the view check passes, and the selection is cleared only after it.
void basCommands::RunEditorInSlideView(const std::string& switchText, bool clearSelection) {
    if (!CheckSlideView(true))
        return;
    if (clearSelection)
        Selection().Call("Unselect");
    RunEditor(switchText);
}

// The shape found is only a condition. The editor gets the switch and nothing about the shape.
void basCommands::RunEditorForSelectedImage(const std::string& switchText) {
    if (GetSelectedTaggedShape())
        RunEditor(switchText);
}

void basCommands::EditImage() {
    RunEditorInSlideView(ProgramSignals::EditorSwitch::Edit, false);
}

void basCommands::InsertImage() {
    RunEditorInSlideView("", true);
}

void basCommands::ImproveAllImages() {
    RunEditorInSlideView(ProgramSignals::EditorSwitch::ImproveQualityAll, true);
}

void basCommands::UpdateImage() {
    RunEditorForSelectedImage(ProgramSignals::EditorSwitch::UpdateOne);
}

void basCommands::UpdateAllImages() {
    RunEditorInSlideView(ProgramSignals::EditorSwitch::UpdateAll, true);
}

void basCommands::UpdateAndImproveAllImages() {
    RunEditorInSlideView(ProgramSignals::EditorSwitch::UpdateAndImproveAll, true);
}

// Needs no slide view, so it goes straight to RunEditor without the check.
void basCommands::CompressData() {
    RunEditor(ProgramSignals::EditorSwitch::CompressData);
}

void basCommands::InsertSlide() {
    Dispatch pane = FindSlidePane();
    if (!pane) {
        c_.Message(124);
        return;
    }
    pane.Call("Activate");
    // The new slide goes behind the current one: after slide 3 it gets index 4. With no current
    // slide, as in an empty presentation, it becomes the first.
    int index = 1;
    if (Dispatch current = GetCurrentSlide(false))
        index = current.Get("SlideIndex").ToLong() + 1;
    bool added = false;
    try {
        Obj(Obj(c_.app, "ActivePresentation"), "Slides")
            .Call("Add", {Variant::Long(index), Variant::Long(LayoutBlank)});
        // Set between the two calls on purpose: once the slide exists, failing to go to it is no
        // reason for message 126, and the editor still starts.
        added = true;
        Obj(Obj(c_.app, "ActiveWindow"), "View").Call("GotoSlide", {Variant::Long(index)});
    } catch (const std::exception&) {
    }
    if (!added) {
        c_.Message(126);
        return;
    }
    RunEditor("");
}

void basCommands::ConvertShapes() {
    if (!CheckSlideView(true))
        return;
    Dispatch sel = Selection();
    if (sel.Get("Type").ToLong() != SelectionShapes || Obj(sel, "ShapeRange").Get("Count").ToLong() == 0) {
        c_.Message(125);
        return;
    }
    // The question comes only when the selection already holds an image of the add-in. Declining
    // ends the command without a message.
    if (RangeHasTaggedShape(Obj(sel, "ShapeRange")) && !c_.Ask(130))
        return;
    RunEditor("");
}

// Looks for the first selected image whose quality tag is not yet "3" and has the editor improve
// that one. Images already at "3" are only counted, to choose the message when none is left to
// improve.
void basCommands::ImproveImage() {
    if (!CheckSlideView(true))
        return;
    int best = 0;
    bool selected = false;
    Dispatch sel = Selection();
    if (sel.Get("Type").ToLong() == SelectionShapes) {
        Dispatch range = Obj(sel, "ShapeRange");
        const int count = range.Get("Count").ToLong();
        for (int i = 1; i <= count && !selected; ++i) {
            Dispatch shape = Item(range, i);
            if (!HasDataTag(shape))
                continue;
            if (TagOf(shape, QualityTag) != "3") {
                // -1 is the host's true value for the Replace argument: the shape becomes the
                // whole selection, and the others are deselected before the editor starts.
                shape.Call("Select", {Variant::Long(-1)});
                selected = true;
            } else
                ++best;
        }
    }
    // Two images, both at "3", make best 2 and give message 129, the plural; one gives 128. A
    // selection without images, or of something other than shapes, leaves best at 0 and gives 127.
    if (selected)
        RunEditor(ProgramSignals::EditorSwitch::ImproveQuality);
    else
        c_.Message(best == 0 ? 127 : best == 1 ? 128 : 129);
}

std::string basCommands::AboutText(const StringTable& strings) {
    return "Dioramix 4.2.1\nMade by the Dioramix team\n\n" + strings.Get(118) + "4.21.0.4";
}

void basCommands::ShowAbout() {
    c_.ui.ShowMessage(AboutText(c_.strings), AddInTitle);
}

// Failure is thrown and not shown here, so the caller has to catch it.
void basCommands::ShowHelp() {
    const std::filesystem::path help = c_.folder / "help" / "addin.html";
    if (!c_.ui.OpenHelp(help.string()))
        throw std::runtime_error("The help file " + help.string() + " cannot be opened.");
}

void basCommands::ChangeResolution() {
    frmResolution form(c_.ui.DecimalSeparator());
    form.Reset();
    form.LoadFrom(c_.settings, IsMetricLocale());
    try {
        c_.ui.ShowResolutionDialog(form, c_.strings);
        // Nothing is written unless the dialog left SaveValues set. A failed write is thrown into
        // the catch below, so it is reported the same way as an error from the dialog itself.
        if (form.SaveValues && !form.SaveTo(c_.settings))
            throw std::runtime_error("The settings store could not be written.");
    } catch (const std::exception& e) {
        // The menu text serves as the operation's name: "Change Image &Resolution" becomes "Change
        // Image Resolution".
        c_.ShowErrorMessage(PlainCaption(c_.strings.Get(108)), e);
    }
}

// A visible panel is told that the command came again. A hidden one is also found by RunPanel,
// which posts ShowPanelHome to it; with no panel window RunPanel starts the program with the
// AddInOpen switch.
void basCommands::ShowPanel() {
    const auto w = c_.env.FindWindowByTitle(ProgramSignals::PanelTitle);
    if (w && c_.env.IsWindowVisible(w))
        c_.env.PostMessage(w, ProgramSignals::PanelCommandAgain);
    else
        RunPanel(ProgramSignals::PanelSwitch::AddInOpen, ProgramSignals::ShowPanelHome);
}

} // namespace DioramixAddIn
