// An add-in for the host's tests: it builds a small toolbar and a Tools-menu
// entry, and writes a line for everything that reaches it into the file
// $DM_TEST_ADDIN_LOG. $DM_TEST_ADDIN_CANCEL set: it cancels double-clicks;
// $DM_TEST_ADDIN_VETO lists frame messages it holds back (e.g. "Close,StartSizing");
// $DM_TEST_ADDIN_FACE names a picture for the first button's face;
// $DM_TEST_ADDIN_SELF_DISCONNECT set: a click on RecB disconnects it through
// its own COM add-in entry, and it writes a line after that call returns and
// when it is deleted.
#include "Platform/office/host/AddInInterface.h"
#include "Platform/windows/WindowFunctions.h"

#include <cstdlib>
#include <fstream>
#include <string>

using Automation::Dispatch;
using Automation::Variant;

namespace {

// These words go into the log and are what DM_TEST_ADDIN_VETO is compared with; a value outside
// the enum gives "?".
const char* Name(Office::FrameMessage m) {
    switch (m) {
    case Office::FrameMessage::Move:
        return "Move";
    case Office::FrameMessage::Size:
        return "Size";
    case Office::FrameMessage::SetFocus:
        return "SetFocus";
    case Office::FrameMessage::Minimize:
        return "Minimize";
    case Office::FrameMessage::Maximize:
        return "Maximize";
    case Office::FrameMessage::Restore:
        return "Restore";
    case Office::FrameMessage::Close:
        return "Close";
    case Office::FrameMessage::StartSizing:
        return "StartSizing";
    }
    return "?";
}

// Unset and empty read the same, so a switch variable set to nothing counts as off.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class RecordingAddIn : public Office::AddIn {
public:
    ~RecordingAddIn() override {
        if (!Env("DM_TEST_ADDIN_SELF_DISCONNECT").empty())
            Log("deleted");
    }
    void OnConnection(const Dispatch& application, Office::ConnectMode mode,
                      const Dispatch& instance) override {
        app_ = application;
        instance_ = instance;
        Log("connect " + std::to_string(static_cast<int>(mode)) + " " + instance.Get("ProgId").ToText() +
            " " + app_.Get("Version").ToText());
        Dispatch bars = app_.Wrap(app_.Get("CommandBars"));
        // Arguments go by position: the empty Variants hold the second and third place so that
        // true arrives as the fourth.
        Dispatch bar = bars.Wrap(
            bars.Call("Add", {Variant::Text("Recorder"), Variant(), Variant(), Variant::Bool(true)}));
        Dispatch controls = bar.Wrap(bar.Get("Controls"));
        for (const char* tag : {"RecA", "RecB"}) {
            Dispatch button = controls.Wrap(controls.Call("Add", {Variant::Long(1)}));
            button.Put("Caption", Variant::Text(std::string("Record ") + tag));
            button.Put("Tag", Variant::Text(tag));
            button.Put("Style", Variant::Long(3));
            // The std::string makes this compare text; two char pointers would compare addresses.
            if (tag == std::string("RecA") && !Env("DM_TEST_ADDIN_FACE").empty())
                button.Put("FaceFile", Variant::Text(Env("DM_TEST_ADDIN_FACE")));
        }
        bar.Put("Visible", Variant::Bool(true));
        Dispatch tools = bars.Wrap(bars.Get("Item", {Variant::Text("Tools")}));
        Dispatch entry = tools.Wrap(tools.Wrap(tools.Get("Controls")).Call("Add", {Variant::Long(1)}));
        entry.Put("Caption", Variant::Text("Record &A"));
        // Shares its tag with the first button, so only the caption tells them apart in the log:
        // "click RecA Record RecA" from the toolbar, "click RecA Record &A" from the menu.
        entry.Put("Tag", Variant::Text("RecA"));
    }
    void OnDisconnection(Office::DisconnectMode mode) override {
        Log("disconnect " + std::to_string(static_cast<int>(mode)));
        // Lets go of the host's objects. PresentationClose calls through app_, so it relies on
        // running between OnConnection and this.
        app_ = Dispatch();
        instance_ = Dispatch();
    }
    void OnStartupComplete() override { Log("startup-complete"); }
    void WindowActivate(const Dispatch& presentation, const Dispatch&) override {
        Log("activate " + presentation.Get("Name").ToText());
    }
    // Type 2 is a selection of shapes, the only kind whose names are added: shapes A and B give
    // "selection 2 A B", nothing selected gives "selection 0". ShapeRange counts from 1.
    void WindowSelectionChange(const Dispatch& selection) override {
        std::string line = "selection " + std::to_string(selection.Get("Type").ToLong());
        if (selection.Get("Type").ToLong() == 2) {
            Dispatch range = selection.Wrap(selection.Get("ShapeRange"));
            for (int i = 1; i <= range.Get("Count").ToLong(); ++i)
                line += " " + range.Wrap(range.Get("Item", {Variant::Long(i)})).Get("Name").ToText();
        }
        Log(line);
    }
    void PresentationOpen(const Dispatch& presentation) override {
        Log("open " + presentation.Get("Name").ToText());
    }
    void PresentationClose(const Dispatch& presentation) override {
        // The closing presentation still counts.
        Log("close " + presentation.Get("Name").ToText() + " " +
            std::to_string(app_.Wrap(app_.Get("Presentations")).Get("Count").ToLong()));
    }
    void WindowBeforeDoubleClick(const Dispatch& selection, bool& cancel) override {
        const int type = selection.Get("Type").ToLong();
        const int count = type == 2 ? selection.Wrap(selection.Get("ShapeRange")).Get("Count").ToLong() : 0;
        cancel = !Env("DM_TEST_ADDIN_CANCEL").empty();
        Log("dblclick " + std::to_string(count) + (cancel ? " cancel" : ""));
    }
    void ButtonClick(const Dispatch& control, bool&) override {
        const std::string tag = control.Get("Tag").ToText();
        Log("click " + tag + " " + control.Get("Caption").ToText());
        if (tag == "RecB" && !Env("DM_TEST_ADDIN_SELF_DISCONNECT").empty()) {
            // A copy, because OnDisconnection clears instance_ and may run while Put is still
            // under way. The log line after it needs no member either: it uses the local tag, and
            // Log reads only the environment.
            Dispatch instance = instance_;
            instance.Put("Connect", Variant::Bool(false));
            Log("returned from disconnecting " + tag);
        }
    }
    // Returns true to let the message through and false to hold it back; it is logged in both
    // cases.
    bool FilterFrameMessage(Office::FrameMessage message) override {
        std::string line = std::string("frame ") + Name(message);
        if (message == Office::FrameMessage::Move) {
            // Where the broker has the frame now (asked in this process).
            Desktop::Rect r;
            // With the frame at left 100 and top 50 the line becomes "frame Move 100 50"; if the
            // frame is not found it stays "frame Move".
            if (Windows::GetWindowRect(Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt), r))
                line += " " + std::to_string(r.left) + " " + std::to_string(r.top);
        }
        Log(line);
        // The commas on both sides make only whole names match: with "Close,StartSizing" a search
        // for ",Close," hits and one for ",Size," does not. A space after a comma would count as
        // part of the name.
        const std::string veto = "," + Env("DM_TEST_ADDIN_VETO") + ",";
        return veto.find(std::string(",") + Name(message) + ",") == std::string::npos;
    }

private:
    // Opens, appends and closes the file for each line, so the line is written before the handler
    // goes on, even if the process ends right after.
    void Log(const std::string& line) {
        std::ofstream(Env("DM_TEST_ADDIN_LOG"), std::ios::app) << line << std::endl;
    }
    Dispatch app_;
    // The add-in's own COM entry; setting its Connect to false disconnects the add-in.
    Dispatch instance_;
};

} // namespace

// C linkage keeps the symbol's name plain, so it can be looked up by name. The caller owns the new
// object.
extern "C" Office::AddIn* DmCreateAddIn() {
    return new RecordingAddIn;
}
