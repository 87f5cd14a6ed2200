// The add-in connected to the host's object model in this process, with a
// recorded desktop and user interface.
#include "Addin/core/PP10AddInDesigner.h"
#include "Addin/core/tests/AddInFakes.h"
#include "Addin/signals/ProgramSignals.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace DioramixAddIn;
using namespace AddInTest;
using Automation::Dispatch;
using Automation::Variant;
namespace fs = std::filesystem;
namespace S = ProgramSignals;

namespace {

// Reads a property that yields an object and wraps it, so that lookups can be nested:
// Obj(Obj(app(), "ActiveWindow"), "View").
Dispatch Obj(const Dispatch& from, const char* member, std::vector<Variant> args = {}) {
    return from.Wrap(from.Get(member, std::move(args)));
}

// Indexes are one-based, as in the host's collections, while Buttons() and the vectors in these
// tests start at 0.
Dispatch Item(const Dispatch& collection, int index) {
    return collection.Wrap(collection.Call("Item", {Variant::Long(index)}));
}

// One run of the host. The version and the add-in's entry are put into the model before the server
// starts. Tests also reach into `model` directly for what they set up or check outside the
// automation calls, such as menus and the clipboard.
struct Host {
    std::shared_ptr<Office::Application> model = std::make_shared<Office::Application>();
    Office::AutomationServer::Running running;
    Dispatch app;
    explicit Host(const std::string& version = "16.0") {
        model->version = version;
        Office::Application::AddIn entry;
        entry.progId = ProgId;
        entry.description = Description;
        entry.connected = true;
        model->addIns.push_back(entry);
        running = Office::AutomationServer::Start(model);
        app = running.application;
    }
    // Finds the entry added in the constructor by its ProgId; OnConnection receives it as the
    // add-in's own instance.
    Dispatch Instance() {
        return Obj(app, "COMAddIns").Wrap(Obj(app, "COMAddIns").Call("Item", {Variant::Text(ProgId)}));
    }
};

// Gives each test its own folder, registry, desktop, user interface and host, with an add-in that
// is built but not yet connected. `addin` is declared last, so it is destroyed first, while the
// objects handed to it still exist. A test may replace `host` to play a new run of the program;
// the registry and the add-in then carry over.
class AddInFixture : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    fs::path dir =
        fs::temp_directory_path() / ("addin-" + std::to_string(getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Registry::Store> store;
    FakeEnvironment env;
    RecordingUi ui;
    std::unique_ptr<Host> host = std::make_unique<Host>();
    std::unique_ptr<PP10AddInDesigner> addin;

    void SetUp() override {
        // Clears what an earlier run with the same process id may have left. The folder must exist
        // before the store is given its file in it.
        fs::remove_all(dir);
        fs::create_directories(dir / "faces");
        for (const auto& face : fs::directory_iterator(fs::path(DM_SOURCE_DIR) / "Addin" / "faces"))
            if (face.path().extension() == ".xpm")
                fs::copy_file(face.path(), dir / "faces" / face.path().filename());
        store = std::make_unique<Registry::Store>(dir / "registry.json");
        addin = std::make_unique<PP10AddInDesigner>(dir, *store, env, ui);
    }
    void TearDown() override { fs::remove_all(dir); }

    Dispatch& app() { return host->app; }
    // Uses whichever host is current, so it can be called again after a disconnection or with a
    // new host. The default mode builds the toolbar at once; with Startup it waits for the first
    // WindowActivate.
    void Connect(Office::ConnectMode mode = Office::ConnectMode::AfterStartup) {
        addin->OnConnection(app(), mode, host->Instance());
    }
    // A new deck with `slides` blank slides, shown in a window.
    Dispatch Deck(int slides) {
        Dispatch pres =
            Obj(app(), "Presentations").Wrap(Obj(app(), "Presentations").Call("Add", {Variant::Long(-1)}));
        // Slide i is added at position i, which is always one past the end. 12 is the blank
        // layout, so the slides start without shapes.
        for (int i = 1; i <= slides; ++i)
            Obj(pres, "Slides").Call("Add", {Variant::Long(i), Variant::Long(12)});
        return pres;
    }
    // A shape on the slide shown, tagged as a picture when `data` is given.
    Dispatch Shape(const char* data = nullptr, const char* quality = nullptr) {
        // Works on the slide in the active window, so a deck with at least one slide must be open
        // first.
        Dispatch slide = Obj(Obj(Obj(app(), "ActiveWindow"), "View"), "Slide");
        Dispatch shapes = Obj(slide, "Shapes");
        Dispatch s =
            shapes.Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Double(10), Variant::Double(10),
                                                 Variant::Double(50), Variant::Double(50)}));
        // Tests for null, not for an empty text: Shape("") adds the data tag with an empty value,
        // which the tests use as a shape that must not count as a picture.
        if (data)
            Obj(s, "Tags").Call("Add", {Variant::Text(DataTag), Variant::Text(data)});
        if (quality)
            Obj(s, "Tags").Call("Add", {Variant::Text(QualityTag), Variant::Text(quality)});
        return s;
    }
    void Select(std::initializer_list<Dispatch> shapes) {
        bool first = true;
        for (const Dispatch& s : shapes) {
            // The first shape replaces the old selection and the others are added to it, so the
            // result does not depend on what was selected before.
            s.Call("Select", {Variant::Long(first ? -1 : 0)});
            first = false;
        }
    }
    // 2 means shapes are selected, as SelectionShapes says; the tests read 0 once a command has
    // cleared the selection.
    int SelectionType() { return Obj(Obj(app(), "ActiveWindow"), "Selection").Get("Type").ToLong(); }
    Dispatch Bar(const char* name = ToolbarName) {
        // Throws DispatchException when there is no bar of that name; several tests use this to
        // show that the toolbar is absent.
        return Obj(Obj(app(), "CommandBars"), "Item", {Variant::Text(name)});
    }
    Dispatch Control(const char* tag) {
        // Searches the add-in's toolbar alone. Menu entries share the tags of the buttons but have
        // to be reached through their own bars.
        return Bar().Wrap(Bar().Call("FindControl", {Variant(), Variant(), Variant::Text(tag)}));
    }
    // A click as the host raises it: once for every control with the tag.
    void Click(const char* tag) {
        // The controls are collected before the first click, so a command that changes the bars
        // cannot disturb the walk. Enabled is not looked at: a click also reaches a greyed
        // control, which lets tests see the commands' own checks. A tag that no control has leads
        // to no click at all.
        std::vector<Dispatch> all;
        Dispatch bars = Obj(app(), "CommandBars");
        std::function<void(const Dispatch&)> walk = [&](const Dispatch& controls) {
            for (int i = 1; i <= controls.Get("Count").ToLong(); ++i) {
                Dispatch c = Item(controls, i);
                if (c.Get("Tag").ToText() == tag)
                    all.push_back(c);
                // Controls of type 10 hold further controls, such as the add-in's popup in the
                // Tools menu, so the walk goes down into them.
                if (c.Get("Type").ToLong() == 10)
                    walk(Obj(c, "Controls"));
            }
        };
        for (int i = 1; i <= bars.Get("Count").ToLong(); ++i)
            walk(Obj(Item(bars, i), "Controls"));
        for (const Dispatch& c : all) {
            bool cancel = false;
            addin->ButtonClick(c, cancel);
        }
    }
    bool Enabled(const char* tag) { return Control(tag).Get("Enabled").ToBool(); }
    std::vector<std::string> Editor(const std::string& switchText = "") {
        // The argument vector expected for the editor: the program's path, then the switch.
        // Without a switch there is no second element, not an empty one.
        std::vector<std::string> argv{(dir / "Dioramix1").string()};
        if (!switchText.empty())
            argv.push_back(switchText);
        return argv;
    }
    std::string Setting(const std::string& app, const std::string& section, const std::string& key) {
        // Reads through a new SettingsStore on the same registry, so it sees what the add-in
        // wrote. The tests count on an empty text for a value that is not there.
        return SettingsStore(*store).GetSetting(app, section, key);
    }
};

} // namespace

TEST_F(AddInFixture, ConnectedAfterStartTheToolbarIsBuiltAtOnceWithItsButtons) {
    Connect();
    Dispatch bar = Bar();
    EXPECT_EQ(1, bar.Get("Protection").ToLong());
    EXPECT_EQ(1, bar.Get("Position").ToLong());
    EXPECT_TRUE(bar.Get("Visible").ToBool());
    Dispatch controls = Obj(bar, "Controls");
    // ASSERT rather than EXPECT, because the loop below would ask for controls that do not exist
    // if the count were wrong.
    ASSERT_EQ(19, controls.Get("Count").ToLong());
    for (int i = 1; i <= 19; ++i) {
        const ButtonSpec& spec = Buttons()[static_cast<size_t>(i - 1)];
        Dispatch b = Item(controls, i);
        EXPECT_EQ(spec.tag, b.Get("Tag").ToText());
        EXPECT_EQ(StringTable::English(spec.caption), b.Get("Caption").ToText());
        // A tooltip id of 0 stands for no tooltip, and the button must then report an empty text.
        EXPECT_EQ(spec.tooltip ? StringTable::English(spec.tooltip) : "", b.Get("TooltipText").ToText())
            << spec.tag;
        EXPECT_EQ(spec.style, b.Get("Style").ToLong());
        EXPECT_EQ(spec.faceId, b.Get("FaceId").ToLong());
        EXPECT_EQ(spec.beginGroup, b.Get("BeginGroup").ToBool()) << spec.tag;
        EXPECT_EQ("!<DioramixAddIn.PP10AddInDesigner>", b.Get("OnAction").ToText());
        const std::string face = b.Get("FaceFile").ToText();
        // A spec with an empty face name gets no picture file; otherwise the path must lead to one
        // of the files SetUp copied.
        if (*spec.face) {
            EXPECT_EQ((dir / "faces" / (std::string(spec.face) + ".xpm")).string(), face);
            EXPECT_TRUE(fs::is_regular_file(face)) << face;
        } else
            EXPECT_EQ("", face);
    }
    EXPECT_EQ("Panel", Control("DioramixPanel").Get("Caption").ToText());
    EXPECT_EQ("Show Dioramix &Panel...", Control("DioramixPanel").Get("TooltipText").ToText());
    // Faces go straight to the buttons: the host's clipboard stays as it was.
    EXPECT_TRUE(host->model->clipboard.empty());
    // Version 16: no menu entries.
    EXPECT_EQ(0, addin->PowerPointVersion() < 12);
    // The quotation marks are part of the stored value, around the full path of the editor.
    EXPECT_EQ("\"" + (dir / "Dioramix1").string() + "\"", Setting("Dioramix", "Public", "FullFilename"));
    // Connected again in the same run: the bar and its buttons are taken over, none added.
    addin->OnDisconnection(Office::DisconnectMode::HostShutdown);
    // HostShutdown leaves the bar in place, so this connection finds it again; adding the buttons
    // a second time would give 38.
    Connect();
    EXPECT_EQ(19, Obj(Bar(), "Controls").Get("Count").ToLong());
}

TEST_F(AddInFixture, ConnectedAtStartTheFirstActivationBuildsTheToolbarOnce) {
    Connect(Office::ConnectMode::Startup);
    // Counted after connecting, so that the later comparison shows exactly one bar added by the
    // first activation and none by the second.
    const long bars = Obj(app(), "CommandBars").Get("Count").ToLong();
    // Connecting in Startup mode must not build the bar yet.
    EXPECT_THROW(Bar(), Automation::DispatchException);
    Deck(1);
    addin->WindowActivate({}, {});
    ASSERT_NO_THROW(Bar());
    EXPECT_EQ(bars + 1, Obj(app(), "CommandBars").Get("Count").ToLong());
    // No WindowSelectionChange was raised, so these states can only come from the activation
    // itself. Convert Shapes stays off because nothing is selected.
    EXPECT_TRUE(Enabled("DioramixInsertShape")) << "states refreshed after building";
    EXPECT_FALSE(Enabled("DioramixConvertShapes"));
    addin->WindowActivate({}, {});
    EXPECT_EQ(bars + 1, Obj(app(), "CommandBars").Get("Count").ToLong());
}

TEST_F(AddInFixture, HostsBeforeVersion12GetMenuEntriesThatRunTheButtonsCommands) {
    // Replaces the version 16 host from SetUp. This has to come before Deck and Connect, since
    // both work on the current host.
    host = std::make_unique<Host>("11.0");
    for (const char* name : {"Tools", "Insert"}) {
        // In place of the host's own menus of these names.
        std::erase_if(host->model->commandBars, [&](const auto& b) { return b->Text("Name") == name; });
        auto bar = std::make_shared<Office::CommandBarItem>();
        bar->texts["Name"] = name;
        bar->numbers["BuiltIn"] = -1;
        // 680 is put in the middle so that the place of the new entry can be checked: 100, 680,
        // new entry, 200. An entry added at the end would be found at position 4, not 3.
        for (int id : {100, 680, 200}) {
            auto control = std::make_shared<Office::CommandBarItem>();
            control->numbers = {{"Type", 1}, {"Id", id}, {"Enabled", -1}};
            bar->controls.push_back(control);
        }
        host->model->commandBars.push_back(bar);
    }
    Deck(2);
    Connect();
    EXPECT_EQ(11, addin->PowerPointVersion());
    Dispatch tools = Obj(Bar("Tools"), "Controls");
    // The three controls from above and the add-in's popup at the end.
    ASSERT_EQ(4, tools.Get("Count").ToLong());
    Dispatch popup = Item(tools, 4);
    EXPECT_EQ("D&ioramix", popup.Get("Caption").ToText());
    EXPECT_TRUE(popup.Get("BeginGroup").ToBool());
    Dispatch entries = Obj(popup, "Controls");
    ASSERT_EQ(19, entries.Get("Count").ToLong());
    // String ids of the menu captions, in the order of Buttons(): entry i takes captions[i - 1]
    // and the tag of Buttons()[i - 1]. A button added or moved there needs the same change here.
    const int captions[] = {102, 103, 149, 143, 144, 148, 104, 106, 105, 107,
                            108, 109, 110, 111, 112, 113, 114, 116, 115};
    for (int i = 1; i <= 19; ++i) {
        Dispatch e = Item(entries, i);
        EXPECT_EQ(StringTable::English(captions[i - 1]), e.Get("Caption").ToText());
        EXPECT_EQ(Buttons()[static_cast<size_t>(i - 1)].tag, e.Get("Tag").ToText());
        EXPECT_EQ(Buttons()[static_cast<size_t>(i - 1)].beginGroup, e.Get("BeginGroup").ToBool());
        // Unlike the toolbar buttons, the menu entries carry no OnAction.
        EXPECT_EQ("", e.Get("OnAction").ToText());
    }
    // The Insert entry follows the host's own New Slide control.
    Dispatch insert = Obj(Bar("Insert"), "Controls");
    ASSERT_EQ(4, insert.Get("Count").ToLong());
    EXPECT_EQ(680, Item(insert, 2).Get("Id").ToLong());
    EXPECT_EQ("DioramixInsertSlide", Item(insert, 3).Get("Tag").ToText());
    EXPECT_EQ("New Dioramix &Slide", Item(insert, 3).Get("Caption").ToText());

    // Menu entries take the states of their buttons.
    Obj(Obj(app(), "ActiveWindow"), "Selection").Call("Unselect");
    // The host raises no events by itself in these tests; the states are refreshed when the test
    // calls the handler.
    addin->WindowSelectionChange({});
    EXPECT_FALSE(Item(entries, 7).Get("Enabled").ToBool()) << "Convert Shapes";
    EXPECT_TRUE(Item(insert, 3).Get("Enabled").ToBool());
    // A click reaches every control with the tag; the command runs once.
    Click("DioramixInsertSlide");
    // Three controls carry this tag: the toolbar button, the entry in the popup and the one in the
    // Insert menu. ButtonClick is therefore called three times, yet one editor start and one new
    // slide may result.
    EXPECT_EQ(1u, env.starts.size());
    EXPECT_EQ(3, Obj(Obj(app(), "ActivePresentation"), "Slides").Get("Count").ToLong());

    // Unloaded by the user: bar and entries go.
    addin->OnDisconnection(Office::DisconnectMode::UserClosed);
    // Back to the three controls the menu had before connecting.
    EXPECT_EQ(3, Obj(Bar("Tools"), "Controls").Get("Count").ToLong());
    EXPECT_EQ(3, Obj(Bar("Insert"), "Controls").Get("Count").ToLong());
}

TEST_F(AddInFixture, ToolbarPositionIsKeptAtShutdownAndForgottenAtUnload) {
    Connect();
    Dispatch bar = Bar();
    // Values unlike those of a new bar, which has position 1 and is visible, so that restored
    // settings can be told from defaults.
    bar.Put("Position", Variant::Long(4));
    bar.Put("Width", Variant::Long(300));
    bar.Put("Left", Variant::Long(40));
    bar.Put("Top", Variant::Long(60));
    bar.Put("Visible", Variant::Bool(false));
    addin->OnDisconnection(Office::DisconnectMode::HostShutdown);
    EXPECT_EQ("4", Setting("Presentation Host", "Dioramix", "Position"));
    EXPECT_EQ("False", Setting("Presentation Host", "Dioramix", "Visible"));

    // The next run of the host: a floating bar gets its width and is shown.
    host = std::make_unique<Host>();
    Connect();
    EXPECT_EQ(4, Bar().Get("Position").ToLong());
    EXPECT_EQ(300, Bar().Get("Width").ToLong());
    EXPECT_EQ(40, Bar().Get("Left").ToLong());
    // The bar is visible although "False" was stored: hiding it lasts for one run at most.
    EXPECT_TRUE(Bar().Get("Visible").ToBool());

    addin->OnDisconnection(Office::DisconnectMode::UserClosed);
    EXPECT_THROW(Bar(), Automation::DispatchException);
    // Unloading by the user removes the bar and its stored place, so the next connection starts
    // from the defaults again.
    EXPECT_EQ("", Setting("Presentation Host", "Dioramix", "Position"));
    Connect();
    EXPECT_EQ(1, Bar().Get("Position").ToLong());
    EXPECT_TRUE(Bar().Get("Visible").ToBool());
}

TEST_F(AddInFixture, ButtonsFollowTheViewAndTheSelection) {
    Connect();
    Dispatch pres = Deck(2);
    Dispatch picture = Shape("<Dioramix/>");
    // The new picture exists but is not selected, so the commands that work on a selection stay
    // off.
    addin->WindowSelectionChange({});
    EXPECT_TRUE(Enabled("DioramixInsertShape"));
    EXPECT_TRUE(Enabled("DioramixInsertSlide"));
    EXPECT_FALSE(Enabled("DioramixConvertShapes"));
    EXPECT_FALSE(Enabled("DioramixUpdateOne"));
    Select({picture});
    addin->WindowSelectionChange({});
    EXPECT_TRUE(Enabled("DioramixConvertShapes"));
    EXPECT_TRUE(Enabled("DioramixPublish"));
    EXPECT_TRUE(Enabled("DioramixUpdateOne"));
    // Master view: a slide view, but no slide pane.
    Obj(app(), "ActiveWindow").Put("ViewType", Variant::Long(2));
    addin->WindowSelectionChange({});
    EXPECT_TRUE(Enabled("DioramixInsertShape"));
    EXPECT_TRUE(Enabled("DioramixEdit"));
    for (const char* tag :
         {"DioramixInsertSlide", "DioramixPublishAll", "DioramixUpdateAll", "DioramixUpdateAndImproveAll"})
        EXPECT_FALSE(Enabled(tag)) << tag;
    // The last presentation closing: counted out.
    addin->PresentationClose({});
    for (const ButtonSpec& b : Buttons()) {
        // Buttons of these two kinds must be enabled without any presentation, the others
        // disabled.
        const bool always = b.enabling == Enabling::Always || b.enabling == Enabling::AsCreated;
        EXPECT_EQ(always, Enabled(b.tag)) << b.tag;
    }
    pres.Call("Close");
    // By now the collection is really empty, and the event just makes the add-in refresh the
    // states: Compress needs a presentation, Change Image Resolution does not.
    addin->PresentationOpen({});
    EXPECT_FALSE(Enabled("DioramixCompress"));
    EXPECT_TRUE(Enabled("DioramixResolution"));
}

TEST_F(AddInFixture, EditorCommandsPrepareTheSlideAndPassTheirSwitch) {
    Connect();
    Deck(2);
    Dispatch picture = Shape("<Dioramix/>");
    Dispatch plain = Shape();
    struct Case {
        const char* tag;
        const char* switchText;
        // True for commands whose work depends on the selection, which must reach the editor
        // unchanged; false for those that clear it before the start.
        bool selectionKept;
    };
    const Case cases[] = {
        {"DioramixInsertShape", "", false},
        {"DioramixEdit", "/Edit", true},
        {"DioramixPublishAll", "/ImproveQualityAll", false},
        {"DioramixUpdateOne", "/UpdateOne", true},
        {"DioramixUpdateAll", "/UpdateAll", false},
        {"DioramixUpdateAndImproveAll", "/UpdateAndImproveAll", false},
        {"DioramixCompress", "/CompressData", true},
    };
    for (const Case& c : cases) {
        // Selected anew for each case, because some commands clear the selection. The picture
        // comes second, so a check of the first shape alone would miss it.
        Select({plain, picture});
        env.starts.clear();
        Click(c.tag);
        ASSERT_EQ(1u, env.starts.size()) << c.tag;
        EXPECT_EQ(Editor(c.switchText), env.starts[0]) << c.tag;
        EXPECT_EQ(c.selectionKept ? 2 : 0, SelectionType()) << c.tag;
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ((std::vector<bool>{true, false}), std::vector<bool>(ui.cursor.begin(), ui.cursor.begin() + 2));
    // Seven cases give 14 entries: the cursor goes on and off once per start. The list is not
    // cleared between cases, so a cursor left on would show here.
    EXPECT_EQ(2 * std::size(cases), ui.cursor.size()) << "one wait cursor per start, ended once";

    // Update Image without a picture selected; Remove Unused Pictures needs nothing.
    Select({plain});
    // With a plain shape selected the command must stop at its own check, before any start is
    // tried.
    env.starts.clear();
    Click("DioramixUpdateOne");
    EXPECT_TRUE(env.starts.empty());
    EXPECT_EQ((std::vector<std::string>{"No Dioramix image is selected."}), ui.Texts());
}

TEST_F(AddInFixture, CommandsTellWhyTheyCannotRun) {
    Connect();
    // Starts fail from here on, so a command that gets past its checks reports that the editor
    // could not be run.
    env.startsSucceed = false;
    Click("DioramixCompress"); // no presentation at all
    Click("DioramixEdit");     // no window: no slide view
    // A deck without slides has a window, so the view check passes and the commands stop at the
    // search for the current slide instead.
    Deck(0);
    Click("DioramixInsertShape");
    Click("DioramixConvertShapes");
    EXPECT_EQ(
        (std::vector<std::string>{"Unable to run Dioramix.", "This command will only work in a slide view.",
                                  "There are no slides.", "There are no slides."}),
        ui.Texts());
    for (const auto& m : ui.messages)
        EXPECT_EQ("Dioramix", m.title);
    // New Slide without a current slide: the blank slide becomes slide 1.
    ui.messages.clear();
    env.starts.clear();
    env.startsSucceed = true;
    Click("DioramixInsertSlide");
    EXPECT_EQ(1, Obj(Obj(app(), "ActivePresentation"), "Slides").Get("Count").ToLong());
    EXPECT_EQ(1u, env.starts.size());
    // There is a slide now, so the command gets one check further than before and finds that no
    // shape is selected.
    Click("DioramixConvertShapes");
    EXPECT_EQ((std::vector<std::string>{"No shapes are selected."}), ui.Texts());
}

TEST_F(AddInFixture, NewSlideIsAddedAfterTheCurrentOneAndShown) {
    Connect();
    Dispatch pres = Deck(3);
    // A slide in the middle tells "after the current one" apart from "at the end": the new slide
    // must become number 3, with the old third slide moved to 4.
    Obj(Obj(app(), "ActiveWindow"), "View").Call("GotoSlide", {Variant::Long(2)});
    Dispatch marker = Shape();
    marker.Put("Name", Variant::Text("on slide 2"));
    Click("DioramixInsertSlide");
    Dispatch slides = Obj(pres, "Slides");
    ASSERT_EQ(4, slides.Get("Count").ToLong());
    // The view must have moved to the new slide, because the editor works on the slide shown.
    EXPECT_EQ(3, Obj(Obj(Obj(app(), "ActiveWindow"), "View"), "Slide").Get("SlideIndex").ToLong());
    EXPECT_EQ(0, Obj(Item(slides, 3), "Shapes").Get("Count").ToLong()) << "blank";
    // The marker stays on slide 2, so the new slide went behind it and not in front.
    EXPECT_EQ(1, Obj(Item(slides, 2), "Shapes").Get("Count").ToLong());
    EXPECT_EQ((std::vector<std::vector<std::string>>{Editor()}), env.starts);
}

TEST_F(AddInFixture, ImproveQualityPicksAPictureThatIsNotAtBestQuality) {
    Connect();
    Deck(1);
    Dispatch best = Shape("<Dioramix/>", "3");
    Dispatch best2 = Shape("<Dioramix/>", "3");
    // A picture without a quality tag counts as one that can still be improved; the tag value "3"
    // marks the best quality.
    Dispatch draft = Shape("<Dioramix/>");
    Dispatch plain = Shape();
    Dispatch emptyTag = Shape("");
    struct Case {
        std::vector<Dispatch> selection;
        const char* message; // nullptr: the editor starts
    };
    const Case cases[] = {
        {{best, draft}, nullptr},
        {{best}, "The quality of the selected image cannot be improved further."},
        {{best, best2, plain}, "The quality of the selected images cannot be improved further."},
        {{plain, emptyTag}, "No Dioramix image is selected."},
    };
    for (const Case& c : cases) {
        // The same selecting as Select does, which takes a braced list and not a vector.
        for (size_t i = 0; i < c.selection.size(); ++i)
            c.selection[i].Call("Select", {Variant::Long(i == 0 ? -1 : 0)});
        ui.messages.clear();
        env.starts.clear();
        Click("DioramixPublish");
        if (!c.message) {
            EXPECT_EQ((std::vector<std::vector<std::string>>{Editor("/ImproveQuality")}), env.starts);
            Dispatch range = Obj(Obj(Obj(app(), "ActiveWindow"), "Selection"), "ShapeRange");
            // Two shapes were selected before the click. The command narrows the selection to the
            // draft picture, so the editor does not start on one that is already at its best.
            ASSERT_EQ(1, range.Get("Count").ToLong()) << "only the picture to improve is selected";
            EXPECT_EQ(draft.Get("Name").ToText(), Item(range, 1).Get("Name").ToText());
        } else {
            EXPECT_TRUE(env.starts.empty());
            EXPECT_EQ((std::vector<std::string>{c.message}), ui.Texts());
        }
    }
}

TEST_F(AddInFixture, ConvertShapesAsksBeforeConvertingAPicture) {
    Connect();
    Deck(1);
    Dispatch picture = Shape("<Dioramix/>");
    Dispatch plain = Shape();
    Select({plain});
    Click("DioramixConvertShapes");
    // Shapes without a picture among them are converted without a question.
    EXPECT_EQ(1u, env.starts.size());
    EXPECT_TRUE(ui.messages.empty());
    Select({plain, picture});
    ui.answer = false;
    Click("DioramixConvertShapes");
    // Still the one start from above: the answer no ends the command before the editor is run.
    EXPECT_EQ(1u, env.starts.size());
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ(StringTable::English(130), ui.messages[0].text);
    ui.answer = true;
    Click("DioramixConvertShapes");
    // The starts are not cleared in this test: one for the plain shape, none after the no, one
    // after the yes.
    EXPECT_EQ(2u, env.starts.size());
    EXPECT_EQ(2, SelectionType()) << "the editor works on the selection";
}

TEST_F(AddInFixture, PanelCommandsSignalARunningPanelOrStartOne) {
    Connect();
    // The switch is what a newly started panel gets, the message what a running one gets; each
    // command must use the matching pair.
    struct Case {
        const char* tag;
        const char* switchText;
        std::uint32_t message;
    };
    const Case cases[] = {
        {"DioramixPanel", "/AddInOpen", S::ShowPanelHome},
        {"DioramixTemplates", "/Library", S::ShowLibrary},
        {"DioramixInsertList", "/InsertList", S::ShowInsertList},
        {"DioramixCharts", "/Charts", S::ShowCharts},
        {"DioramixLayouts", "/Layouts", S::ShowLayouts},
        {"DioramixConvertList", "/ConvertList", S::ShowConvertList},
    };
    const std::string panel = (dir / "DioramixPanel").string();
    // No panel: started with its switch; a failed start says so.
    env.startsSucceed = false;
    for (const Case& c : cases) {
        env.starts.clear();
        ui.messages.clear();
        Click(c.tag);
        // The start is recorded even though it fails, so the arguments and the error message can
        // be checked together.
        EXPECT_EQ((std::vector<std::vector<std::string>>{{panel, c.switchText}}), env.starts) << c.tag;
        EXPECT_EQ((std::vector<std::string>{"Unable to open the Dioramix Panel."}), ui.Texts());
    }
    EXPECT_TRUE(env.posts.empty());
    // A hidden panel: the message, no second panel.
    env.starts.clear();
    const auto w = env.Open(S::PanelTitle, false);
    // Being hidden must not make the panel count as absent. The posts are cleared for each case,
    // so exactly one message per click is checked.
    for (const Case& c : cases) {
        env.posts.clear();
        Click(c.tag);
        EXPECT_EQ((std::vector<std::pair<std::string, std::uint32_t>>{{S::PanelTitle, c.message}}), env.posts)
            << c.tag;
    }
    EXPECT_TRUE(env.starts.empty());
    // Shown: the Panel command asks it to go.
    env.windows[w].visible = true;
    env.posts.clear();
    Click("DioramixPanel");
    EXPECT_EQ((std::vector<std::pair<std::string, std::uint32_t>>{{S::PanelTitle, S::PanelCommandAgain}}),
              env.posts);
}

TEST_F(AddInFixture, DoubleClickOnOnePictureOpensItInTheEditor) {
    Connect();
    Deck(1);
    Dispatch picture = Shape("<Dioramix/>");
    Dispatch plain = Shape();
    Dispatch emptyTag = Shape("");
    // Returns the cancel flag: true when the add-in has taken the double click for itself, false
    // when it leaves it to the host.
    auto doubleClick = [&] {
        bool cancel = false;
        addin->WindowBeforeDoubleClick(Obj(Obj(app(), "ActiveWindow"), "Selection"), cancel);
        return cancel;
    };
    // A picture together with another shape, a shape without the tag, and one whose tag is empty
    // must all be left to the host.
    for (const auto& selection : std::vector<std::vector<Dispatch>>{{picture, plain}, {plain}, {emptyTag}}) {
        for (size_t i = 0; i < selection.size(); ++i)
            selection[i].Call("Select", {Variant::Long(i == 0 ? -1 : 0)});
        EXPECT_FALSE(doubleClick());
    }
    Obj(Obj(app(), "ActiveWindow"), "Selection").Call("Unselect");
    EXPECT_FALSE(doubleClick());
    EXPECT_TRUE(env.starts.empty());
    Select({picture});
    EXPECT_TRUE(doubleClick());
    // The editor is started without a switch here, while the Edit button passes "/Edit". As
    // nothing was cleared, this also shows that the refused double clicks started nothing.
    EXPECT_EQ((std::vector<std::vector<std::string>>{Editor()}), env.starts);
}

TEST_F(AddInFixture, FrameIsHeldOnlyWhileAnEditorThatAnswersIsShown) {
    using M = Office::FrameMessage;
    Connect();
    // Nobody runs: nothing posted, nothing held.
    EXPECT_TRUE(addin->FilterFrameMessage(M::Move));
    EXPECT_TRUE(addin->FilterFrameMessage(M::Close));
    EXPECT_TRUE(env.posts.empty());
    // The editor is hidden and the panel shown, so the posts below prove that signals reach both
    // whatever their visibility.
    const auto editor = env.Open(S::EditorTitle, false);
    env.Open(S::PanelTitle, true);
    EXPECT_TRUE(addin->FilterFrameMessage(M::Size));
    EXPECT_TRUE(addin->FilterFrameMessage(M::SetFocus));
    // Size is passed on as FrameChanged and SetFocus as FrameFocused, to the editor first and then
    // to the panel.
    EXPECT_EQ((std::vector<std::pair<std::string, std::uint32_t>>{{S::EditorTitle, S::FrameChanged},
                                                                  {S::PanelTitle, S::FrameChanged},
                                                                  {S::EditorTitle, S::FrameFocused},
                                                                  {S::PanelTitle, S::FrameFocused}}),
              env.posts);
    EXPECT_TRUE(addin->FilterFrameMessage(M::Close)) << "editor hidden: no edit";
    env.windows[editor].visible = true;
    // With the editor visible an edit is under way, and changes to the frame are held back. Move
    // still passes below, as blocking it is not part of the hold.
    for (M m : {M::Minimize, M::Maximize, M::Restore, M::Close, M::StartSizing})
        EXPECT_FALSE(addin->FilterFrameMessage(m)) << static_cast<int>(m);
    EXPECT_TRUE(addin->FilterFrameMessage(M::Move));
    // A stopped or ended editor never locks the frame.
    env.windows[editor].responsive = false;
    EXPECT_TRUE(addin->FilterFrameMessage(M::Close));
    // The editor answers again, so it is the disconnection alone that releases the frame in the
    // next check.
    env.windows[editor].responsive = true;
    addin->OnDisconnection(Office::DisconnectMode::HostShutdown);
    EXPECT_TRUE(addin->FilterFrameMessage(M::Close)) << "disconnected";
}

TEST_F(AddInFixture, DisconnectionClosesTheEditorAndRemembersThePanel) {
    Connect();
    env.Open(S::EditorTitle, false);
    const auto panel = env.Open(S::PanelTitle, true);
    // A value the add-in would not write itself, so any write to the setting shows, be it "True"
    // or "False".
    store->SetString(SettingsStore::KeyOf("Dioramix", "AddInSettings"), "PanelIsVisible", "Kept");
    addin->OnDisconnection(Office::DisconnectMode::HostShutdown);
    // No window was activated: the panel is left alone.
    EXPECT_EQ((std::vector<std::pair<std::string, std::uint32_t>>{{S::EditorTitle, S::WmClose}}), env.posts);
    EXPECT_EQ("Kept", Setting("Dioramix", "AddInSettings", "PanelIsVisible"));

    env.posts.clear();
    Connect(Office::ConnectMode::Startup);
    Deck(1);
    // The activation is what makes the add-in responsible for the panel; without it the
    // disconnection above left the window and the setting alone.
    addin->WindowActivate({}, {});
    addin->OnDisconnection(Office::DisconnectMode::HostShutdown);
    // The editor is closed first, then the panel.
    EXPECT_EQ((std::vector<std::pair<std::string, std::uint32_t>>{{S::EditorTitle, S::WmClose},
                                                                  {S::PanelTitle, S::WmClose}}),
              env.posts);
    EXPECT_EQ("True", Setting("Dioramix", "AddInSettings", "PanelIsVisible"));

    // The next start brings the panel back at the first activation, once.
    env.windows.erase(panel);
    host = std::make_unique<Host>();
    Connect(Office::ConnectMode::Startup);
    Deck(1);
    addin->WindowActivate({}, {});
    addin->WindowActivate({}, {});
    // One start after two activations. The list is never cleared in this test, so it also shows
    // that the earlier activation started no panel while the setting read "Kept".
    EXPECT_EQ((std::vector<std::vector<std::string>>{{(dir / "DioramixPanel").string(), "/FromAddIn"}}),
              env.starts);
}

TEST_F(AddInFixture, ResolutionDialogStoresOnlyWhatTheUserConfirms) {
    Connect();
    SettingsStore settings(*store);
    settings.SaveSetting("Dioramix", "Public", "DraftQualityResolution1000", "damaged");
    // The unit is fixed here because without a stored one it follows the locale of the machine
    // that runs the test.
    settings.SaveSetting("Dioramix", "Public", "UseMetricForQualityResolution", "False");
    std::array<std::string, 3> shown;
    ui.dialog = [&](frmResolution& form) {
        // Copied before the edit, to see what the dialog showed when it opened.
        shown = form.texts;
        form.texts[0] = "100";
        // ASSERT leaves just this lambda when it fails, not the test, so the checks after the
        // click still run.
        ASSERT_TRUE(form.OnOK());
    };
    Click("DioramixResolution");
    // The defaults times 72 / 1000: 700 gives 50.40, 2500 gives 180.00 and 1250 gives 90.00.
    EXPECT_EQ((std::array<std::string, 3>{"50.40", "180.00", "90.00"}), shown)
        << "damaged value: the default";
    // 100 pixels per inch * 1000 / 72 = 1388.9, rounded to 1389. The other two texts were not
    // touched and come back as the same numbers.
    EXPECT_EQ("1389", Setting("Dioramix", "Public", "DraftQualityResolution1000"));
    EXPECT_EQ("2500", Setting("Dioramix", "Public", "BestQualityResolution1000"));
    EXPECT_EQ("1250", Setting("Dioramix", "Public", "BestAnimationQualityResolution1000"));
    EXPECT_EQ("False", Setting("Dioramix", "Public", "UseMetricForQualityResolution"));

    // Cancel after a change of unit, or after a refused zero: nothing written.
    ui.dialog = [&](frmResolution& form) {
        ASSERT_TRUE(form.OnUnitsChange(1));
        form.texts[1] = "0";
        // The zero is refused, so SaveValues stays false and the form closes as if cancelled. The
        // new unit, already taken into the form, must not reach the registry either.
        EXPECT_FALSE(form.OnOK());
    };
    Click("DioramixResolution");
    EXPECT_EQ("1389", Setting("Dioramix", "Public", "DraftQualityResolution1000"));
    EXPECT_EQ("2500", Setting("Dioramix", "Public", "BestQualityResolution1000"));
    EXPECT_EQ("False", Setting("Dioramix", "Public", "UseMetricForQualityResolution"));
    EXPECT_TRUE(ui.messages.empty());

    // A dialog that cannot be shown: the error box names the command.
    ui.dialog = nullptr;
    Click("DioramixResolution");
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("Error: Change Image Resolution: no display (-2147467259)", ui.messages[0].text);
    EXPECT_EQ("Error in Dioramix", ui.messages[0].title);
}

TEST_F(AddInFixture, AboutAndHelp) {
    Connect();
    Click("DioramixAbout");
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("Dioramix 4.2.1\nMade by the Dioramix team\n\nBuild number: 4.21.0.4", ui.messages[0].text);
    ui.messages.clear();
    ui.helpOpens = false;
    Click("DioramixHelp");
    ASSERT_EQ(1u, ui.messages.size());
    // Position 0 means the text begins this way; what follows is left open.
    EXPECT_EQ(0u, ui.messages[0].text.find("Error: Dioramix Help: The help file ")) << ui.messages[0].text;
}

TEST_F(AddInFixture, NothingTheAddInDoesOnItsOwnWritesTheDeck) {
    Dispatch pres = Deck(2);
    const fs::path file = dir / "deck.pptx";
    pres.Call("SaveAs", {Variant::Text(file.string())});
    // Taken after the save, as the state the file must still have at the end.
    const auto before = fs::last_write_time(file);
    const auto size = fs::file_size(file);
    // From here the test plays a whole session: activation, selection change, frame messages, two
    // commands, closing and shutdown. The add-in may change its own registry file in the same
    // folder, but not the deck.
    Connect(Office::ConnectMode::Startup);
    addin->WindowActivate({}, {});
    addin->WindowSelectionChange({});
    for (auto m : {Office::FrameMessage::Move, Office::FrameMessage::Close})
        addin->FilterFrameMessage(m);
    Click("DioramixEdit");
    Click("DioramixCompress");
    addin->PresentationClose({});
    addin->OnDisconnection(Office::DisconnectMode::HostShutdown);
    // Time and size are compared together, so a rewrite with the same length is noticed by its
    // time.
    EXPECT_EQ(before, fs::last_write_time(file));
    EXPECT_EQ(size, fs::file_size(file));
}
