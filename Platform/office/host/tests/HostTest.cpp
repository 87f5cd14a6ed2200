/*
 * Drives a real host from outside, by control commands, by automation calls on its objects and by
 * raw bytes on its socket, and checks what its clients see. The fixture gives a test a folder with
 * its own copy of a deck. The HostProcess made next sets the runtime folder through which Attach
 * and Control find the host, so it has to exist before either is used. Where a second client
 * matters, the test forks, and its calls come from another process over another connection.
 * Leaving the test body stops the host before TearDown removes the files.
 */
#include "Platform/office/host/tests/HostProcess.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/HostSocket.h"
#include "Platform/desktop/SharedClipboard.h"
#include "Platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <tuple>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
namespace fs = std::filesystem;

namespace {

// Get yields a value that names an object; wrapping it on d keeps the new object on the same
// connection. The helpers below chain this to walk from the application to a shape.
Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

// Slides count from 1, as in the program's own collections.
Dispatch Slide(const Dispatch& app, int index) {
    return Obj(Obj(Obj(app, "ActivePresentation"), "Slides"), "Item", {Variant::Long(index)});
}

Dispatch ShapeNamed(const Dispatch& app, int slide, const char* name) {
    return Obj(Obj(Slide(app, slide), "Shapes"), "Item", {Variant::Text(name)});
}

// Binary, so that contents can be compared byte for byte. A file that cannot be opened reads as
// empty.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `body` in a child process; its exit status (0 when body returns true).
template <class F> int InChild(F body) {
    // The child is a copy of the whole test, HostProcess included. _exit ends it without running
    // that destructor, which would stop the parent's host and remove its folder.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    // Gives -1 when the child has not ended after 20 seconds, so a hanging body fails the
    // comparison with 0.
    return HostTest::WaitExit(pid, 20000);
}

struct HostFixture : ::testing::Test {
    fs::path work =
        fs::temp_directory_path() /
        ("pphost-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path deck = work / "deck.pptx";
    void SetUp() override {
        fs::remove_all(work);
        fs::create_directories(work);
        // A copy, because tests save over the deck and the shared original must stay as it is.
        fs::copy_file(fs::path(DM_TESTDATA) / "generated-deck.pptx", deck);
    }
    void TearDown() override { fs::remove_all(work); }
};

} // namespace

TEST_F(HostFixture, ControlCommandsDriveTheHost) {
    HostProcess host;
    std::string out;
    ASSERT_EQ(0, HostProcess::Control({"open", deck.string()}, &out)) << out;

    ASSERT_EQ(0, HostProcess::Control({"slides"}, &out)) << out;
    std::istringstream lines(out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // Fatal, because rows[3] is read below; the fourth slide is the deck's hidden one.
    ASSERT_EQ(4u, rows.size()) << out;
    EXPECT_EQ(std::string::npos, rows[0].find("hidden"));
    EXPECT_NE(std::string::npos, rows[3].find("\thidden"));

    // The shapes command without a number lists the slide the window shows, so this decides what
    // the next lines find.
    ASSERT_EQ(0, HostProcess::Control({"goto", "2"}, &out)) << out;
    ASSERT_EQ(0, HostProcess::Control({"shapes"}, &out)) << out;
    // The tab closes the name column: "Box" followed by more letters would not match.
    for (const char* name : {"Box", "Oval", "Rounded", "Triangle", "Diamond", "Arrow", "Label"})
        EXPECT_NE(std::string::npos, out.find(std::string(name) + "\t")) << name << " in\n" << out;

    ASSERT_EQ(0, HostProcess::Control({"select", "Oval", "Diamond"}, &out)) << out;
    Dispatch app = HostProcess::Attach();
    Dispatch range = Obj(Obj(Obj(app, "ActiveWindow"), "Selection"), "ShapeRange");
    ASSERT_EQ(2, range.Get("Count").ToLong());
    // The range keeps the order in which the names were given.
    EXPECT_EQ("Oval", Obj(range, "Item", {Variant::Long(1)}).Get("Name").ToText());
    EXPECT_EQ("Diamond", Obj(range, "Item", {Variant::Long(2)}).Get("Name").ToText());

    ASSERT_EQ(0, HostProcess::Control({"view", "master"}, &out)) << out;
    EXPECT_EQ(2, Obj(app, "ActiveWindow").Get("ViewType").ToLong());
    ASSERT_EQ(0, HostProcess::Control({"view", "slide"}, &out)) << out;

    // A change made by one client, saved under a new name by the control command.
    Obj(ShapeNamed(app, 2, "Box"), "Tags").Call("Add", {Variant::Text("Note"), Variant::Text("kept")});
    const fs::path copy = work / "copy.pptx";
    ASSERT_EQ(0, HostProcess::Control({"saveas", copy.string()}, &out)) << out;
    ASSERT_EQ(0, HostProcess::Control({"close"}, &out)) << out;
    // The test's connection to the application outlives the presentation, so it can still ask for
    // the count.
    EXPECT_EQ(0, Obj(app, "Presentations").Get("Count").ToLong());
    ASSERT_EQ(0, HostProcess::Control({"open", copy.string()}, &out)) << out;
    EXPECT_EQ("kept", Obj(ShapeNamed(app, 2, "Box"), "Tags").Get("Item", {Variant::Text("Note")}).ToText());

    // A refusal exits with 1. Its reason can be found in out because Run collects the error stream
    // together with the output.
    EXPECT_EQ(1, HostProcess::Control({"select", "NoSuchShape"}, &out));
    EXPECT_NE(std::string::npos, out.find("NoSuchShape")) << out;
    // A wrong command line: the reason in plain words, exit 1 as for any refusal.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } wrong[] = {
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"goto", "abc"}, "\"abc\" is not a slide number"},
        {{"goto", "2x"}, "\"2x\" is not a slide number"},
        {{"shapes", "0"}, "\"0\" is not a slide number"},
        {{"goto"}, "goto: missing argument"},
        {{"open"}, "open: missing argument"},
        {{"view", "sideways"}, "none of slide, normal, master"},
        {{"save", "extra"}, "save: too many arguments"},
    };
    for (const auto& w : wrong) {
        EXPECT_EQ(1, HostProcess::Control(w.args, &out)) << w.args[0];
        EXPECT_NE(std::string::npos, out.find(w.says)) << out;
        // The number parser's own exception text names the function, and that must not show
        // through to the user.
        EXPECT_EQ(std::string::npos, out.find("stoi")) << out;
    }
    ASSERT_EQ(0, HostProcess::Control({"slides"}, &out)) << out; // the host is unharmed

    app = Dispatch();
    ASSERT_EQ(0, HostProcess::Control({"quit"}, &out)) << out;
    // The quit command ends the host by itself with status 0, so no signal is needed.
    EXPECT_EQ(0, host.Exited(10000));
    EXPECT_FALSE(fs::exists(host.SocketPath()));
    // Exit 2 tells "no host to talk to" apart from 1, a command that was refused.
    EXPECT_EQ(2, HostProcess::Control({"slides"}, &out));
    EXPECT_NE(std::string::npos, out.find("no presentation host is running")) << out;
}

TEST_F(HostFixture, SocketIsTheUsersOnlyAndOneHostRunsAtATime) {
    HostProcess host({deck.string()});
    struct stat st {};
    // lstat does not follow links, so a symbolic link in the socket's place would fail the next
    // check.
    ASSERT_EQ(0, lstat(host.SocketPath().c_str(), &st));
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask leaves the nine permission bits: read and write for the owner, nothing for others.
    EXPECT_EQ(0600u, st.st_mode & 0777);

    std::string out;
    // The child inherits the runtime folder and so meets the first host's socket. It must give up
    // with status 1, and the first host must go on serving its four slides.
    EXPECT_EQ(1, HostTest::Run({DM_PPHOST}, &out));
    EXPECT_NE(std::string::npos, out.find("already running")) << out;
    EXPECT_EQ(4, Obj(Obj(HostProcess::Attach(), "ActivePresentation"), "Slides").Get("Count").ToLong());
}

TEST_F(HostFixture, PeerOfAnotherUserIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // In /tmp, open the way to the socket so that only the peer check stands.
    HostProcess host({deck.string()}, true, "/tmp");
    // mkdtemp makes the folder for its owner only. Others need to pass through it, and connecting
    // needs write permission on the socket, which the next line gives.
    chmod(host.Folder().c_str(), 0755);
    chmod(host.SocketPath().c_str(), 0666);
    const std::string path = host.SocketPath();
    EXPECT_EQ(0, InChild([&] {
                  // The group goes first: once the user is changed, the process no longer has the
                  // right to change its group.
                  if (setgid(65534) != 0 || setuid(65534) != 0)
                      return false;
                  const int fd = Automation::HostSocket::Connect(path); // the client check would refuse too
                  // Reach the host past the client's own check: it must hang up at once.
                  sockaddr_un addr{};
                  addr.sun_family = AF_UNIX;
                  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
                  const int raw = socket(AF_UNIX, SOCK_STREAM, 0);
                  // Succeeds only if the client's own check refused and the bare connect got
                  // through; otherwise the host's check would not be tested.
                  if (fd >= 0 || connect(raw, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
                      return false;
                  Automation::HostSocket::Send(raw, Automation::HostSocket::Kind::Attach, "");
                  std::uint8_t kind;
                  std::string payload;
                  // No answer to the attach means that the host closed the connection.
                  return !Automation::HostSocket::Receive(raw, kind, payload);
              }));
    // The refusal must not have harmed the host: its own user still gets in.
    EXPECT_FALSE(HostProcess::Attach().IsEmpty());
}

TEST_F(HostFixture, SecondProcessReadsTagsTheFirstWrote) {
    HostProcess host({deck.string()});
    const std::string big(300000, 'x'); // longer than one socket buffer
    // The writer's process and connection are gone before the parent reads, so the tags can only
    // come from the host.
    ASSERT_EQ(0, InChild([&] {
                  Dispatch app = HostProcess::Attach();
                  Dispatch tags = Obj(ShapeNamed(app, 2, "Box"), "Tags");
                  tags.Call("Add", {Variant::Text("Dioramix-Type"), Variant::Text("Scene")});
                  tags.Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text(big)});
                  return true;
              }));
    Dispatch tags = Obj(ShapeNamed(HostProcess::Attach(), 2, "Box"), "Tags");
    // Tag names compare without regard to case: it was written as "Dioramix-Type".
    EXPECT_EQ("Scene", tags.Get("Item", {Variant::Text("DIORAMIX-TYPE")}).ToText());
    EXPECT_EQ(big, tags.Get("Item", {Variant::Text("Dioramix-Data")}).ToText());
}

TEST_F(HostFixture, AnimationSettingsAndTheTimeLineShowOneAnimation) {
    const fs::path saved = work / "animated.pptx";
    {
        HostProcess host({deck.string()});
        Dispatch app = HostProcess::Attach();
        auto settings = [&](const char* name) { return Obj(ShapeNamed(app, 2, name), "AnimationSettings"); };
        // Fetched once and used throughout: it has to reflect each change made through the shapes'
        // settings, which is how the test shows that both are views of one animation.
        Dispatch sequence = Obj(Obj(Slide(app, 2), "TimeLine"), "MainSequence");
        auto shapeAt = [&](int i) {
            return Obj(Obj(sequence, "Item", {Variant::Long(i)}), "Shape").Get("Name").ToText();
        };
        EXPECT_EQ(0, settings("Box").Get("Animate").ToLong());
        EXPECT_EQ(0, settings("Box").Get("EntryEffect").ToLong());

        // A shape made to animate appears on a click of its own, last.
        settings("Box").Put("Animate", Variant::Long(-1));
        settings("Oval").Put("Animate", Variant::Long(-1));
        // Box was made to animate first and has place 1, so Oval is added behind it.
        EXPECT_EQ(2, settings("Oval").Get("AnimationOrder").ToLong());
        EXPECT_EQ(1, settings("Oval").Get("AdvanceMode").ToLong());
        ASSERT_EQ(2, sequence.Get("Count").ToLong());
        EXPECT_EQ("Oval", shapeAt(2));
        // Moves Oval to the front and thereby pushes Box from 1 to 2.
        settings("Oval").Put("AnimationOrder", Variant::Long(1));
        EXPECT_EQ("Oval", shapeAt(1));
        EXPECT_EQ(2, settings("Box").Get("AnimationOrder").ToLong());
        settings("Box").Put("AdvanceTime", Variant::Double(1.5));

        // An effect number of the slide copies the first effect that has it;
        // the copy plays with it.
        settings("Diamond").Put("EntryEffect", settings("Box").Get("EntryEffect"));
        // Oval, at place 1, is the first effect with that number. The copy lands before it, so the
        // sequence is now Diamond, Oval, Box.
        EXPECT_EQ(3, sequence.Get("Count").ToLong());
        EXPECT_EQ("Diamond", shapeAt(1));
        EXPECT_EQ(1, settings("Diamond").Get("AnimationOrder").ToLong());
        // No effect on the slide has this number, so there is nothing to copy. The put is refused
        // and, as checked below, leaves Label without an animation.
        EXPECT_THROW(settings("Label").Put("EntryEffect", Variant::Long(2010000)),
                     Automation::DispatchException);
        EXPECT_THROW(settings("Box").Put("AdvanceMode", Variant::Long(2)), Automation::DispatchException);
        EXPECT_EQ(0, settings("Label").Get("Animate").ToLong());

        // Takes Oval's effect out of the sequence; the search then gives an empty object, and Box
        // moves up from 3 to 2.
        settings("Oval").Put("Animate", Variant::Long(0));
        EXPECT_TRUE(
            sequence.Wrap(sequence.Call("FindFirstAnimationFor", {ShapeNamed(app, 2, "Oval").AsArgument()}))
                .IsEmpty());
        EXPECT_EQ(2, settings("Box").Get("AnimationOrder").ToLong());
        // The block ends after this, which stops the first host. What the second one shows can
        // only come from the file.
        Obj(app, "ActivePresentation").Call("SaveAs", {Variant::Text(saved.string())});
    }
    HostProcess host({saved.string()});
    Dispatch app = HostProcess::Attach();
    Dispatch sequence = Obj(Obj(Slide(app, 2), "TimeLine"), "MainSequence");
    ASSERT_EQ(2, sequence.Get("Count").ToLong());
    // The first element spells out the tuple type, so the list takes it and the second can be
    // plain braces. Diamond was given no time and has 0; Box keeps the 1.5 seconds set before
    // saving.
    for (auto [name, order, seconds] : {std::tuple{"Diamond", 1, 0.0}, {"Box", 2, 1.5}}) {
        Dispatch settings = Obj(ShapeNamed(app, 2, name), "AnimationSettings");
        // Automation's true is -1, not 1.
        EXPECT_EQ(-1, settings.Get("Animate").ToLong()) << name;
        EXPECT_EQ(order, settings.Get("AnimationOrder").ToLong()) << name;
        EXPECT_DOUBLE_EQ(seconds, settings.Get("AdvanceTime").ToDouble()) << name;
    }
}

TEST_F(HostFixture, AddInsRegisteredForTheUserAreListedAndConnected) {
    const fs::path registry = work / "registry.json";
    {
        // In a block of its own, so the store is gone before the host opens the same file.
        Registry::Store store(registry);
        const std::string key = "Software\\Microsoft\\Office\\PowerPoint\\Addins\\";
        store.SetDword(key + "DioramixAddIn.PP10AddInDesigner", "LoadBehavior", 3);
        store.SetString(key + "DioramixAddIn.PP10AddInDesigner", "Description", "COM Add-in for PowerPoint");
        store.SetString(key + "DioramixAddIn.PP10AddInDesigner", "Path", DM_TEST_ADDIN);
        store.SetDword(key + "Other.AddIn", "LoadBehavior", 2); // loaded on demand only
    }
    // Needed only while the constructor below starts the host, which takes a copy; removing it
    // afterwards keeps it from later tests.
    setenv("DIORAMIX_REGISTRY", registry.c_str(), 1);
    HostProcess host;
    unsetenv("DIORAMIX_REGISTRY");
    Dispatch addIns = Obj(HostProcess::Attach(), "COMAddIns");
    ASSERT_EQ(2, addIns.Get("Count").ToLong());
    // The entries can be reached by position, from 1, or by identifier. Here the add-in registered
    // first is at 1.
    Dispatch ours = Obj(addIns, "Item", {Variant::Long(1)});
    EXPECT_EQ("DioramixAddIn.PP10AddInDesigner", ours.Get("ProgId").ToText());
    EXPECT_EQ("COM Add-in for PowerPoint", ours.Get("Description").ToText());
    EXPECT_TRUE(ours.Get("Connect").ToBool());
    Dispatch other = Obj(addIns, "Item", {Variant::Text("Other.AddIn")});
    EXPECT_FALSE(other.Get("Connect").ToBool());
    // No library is registered for it: it cannot be connected.
    EXPECT_THROW(other.Put("Connect", Variant::Bool(true)), Automation::DispatchException);
    // Position 2 is Other.AddIn again: the refused connection has left it not connected.
    EXPECT_FALSE(Obj(addIns, "Item", {Variant::Long(2)}).Get("Connect").ToBool());
    EXPECT_THROW(addIns.Get("Item", {Variant::Text("dioramixaddin.pp10addindesigner")}),
                 Automation::DispatchException); // identifiers compare exactly
    EXPECT_THROW(addIns.Get("Item", {Variant::Long(3)}), Automation::DispatchException);
}

TEST_F(HostFixture, CommandBarsAreKeptForEveryClient) {
    HostProcess host;
    // One process builds a toolbar as the add-in does.
    ASSERT_EQ(0, InChild([] {
                  // The builder runs in a process that ends before the checks, so the bars must
                  // belong to the host and not to the client that made them.
                  Dispatch bars = Obj(HostProcess::Attach(), "CommandBars");
                  // The empty values hold the places of arguments left out, so that true arrives
                  // as the fourth.
                  Dispatch bar = bars.Wrap(bars.Call(
                      "Add", {Variant::Text("Dioramix"), Variant(), Variant(), Variant::Bool(true)}));
                  Dispatch controls = Obj(bar, "Controls");
                  for (const char* tag : {"Edit", "Update"}) {
                      Dispatch button = controls.Wrap(controls.Call("Add", {Variant::Long(1)}));
                      button.Put("Caption", Variant::Text(std::string(tag) + "..."));
                      button.Put("Tag", Variant::Text(tag));
                      button.Put("OnAction", Variant::Text("!<DioramixAddIn.PP10AddInDesigner>"));
                  }
                  bar.Put("Visible", Variant::Bool(true));
                  Obj(bars, "Item", {Variant::Text("Task Pane")}).Put("Visible", Variant::Bool(false));
                  return true;
              }));
    // Another finds it, its buttons by tag, and rearranges them.
    Dispatch bars = Obj(HostProcess::Attach(), "CommandBars");
    // Bars are found without regard to case, and for the same reason "DIORAMIX" is refused below
    // as a name already taken.
    Dispatch bar = Obj(bars, "Item", {Variant::Text("dioramix")});
    EXPECT_TRUE(bar.Get("Visible").ToBool());
    EXPECT_FALSE(Obj(bars, "Item", {Variant::Text("Task Pane")}).Get("Visible").ToBool());
    // The tag is the third argument; the two before it are left open and do not narrow the search.
    Dispatch update = bar.Wrap(bar.Call("FindControl", {Variant(), Variant(), Variant::Text("Update")}));
    ASSERT_FALSE(update.IsEmpty());
    EXPECT_EQ("Update...", update.Get("Caption").ToText());
    EXPECT_EQ(2, update.Get("Index").ToLong());
    // The position is the second argument: Update goes from 2 to 1, in front of Edit.
    update.Call("Move", {Variant(), Variant::Long(1)});
    EXPECT_EQ("Update", Obj(Obj(bar, "Controls"), "Item", {Variant::Long(1)}).Get("Tag").ToText());
    EXPECT_TRUE(
        bar.Wrap(bar.Call("FindControl", {Variant(), Variant(), Variant::Text("Missing")})).IsEmpty());
    EXPECT_THROW(bars.Call("Add", {Variant::Text("DIORAMIX")}), Automation::DispatchException);
    // A bar the program brings along can be hidden, as above, but not deleted.
    EXPECT_THROW(Obj(bars, "Item", {Variant::Text("Task Pane")}).Call("Delete"),
                 Automation::DispatchException);
    bar.Call("Delete");
    // Both the name and the button object held from before must stop working once the bar is
    // deleted.
    EXPECT_THROW(bars.Get("Item", {Variant::Text("Dioramix")}), Automation::DispatchException);
    EXPECT_THROW(update.Get("Caption"), Automation::DispatchException); // its bar is gone
}

TEST_F(HostFixture, TextGoesThroughTheClipboardTheUsersProcessesShare) {
    const fs::path folder = work / "clipboard";
    // Gives the host a clipboard folder of the test's own, so neither the user's clipboard nor
    // another test is touched. The test opens the same folder itself to play the other process.
    setenv("DIORAMIX_CLIPBOARD_DIR", folder.c_str(), 1);
    HostProcess host({deck.string()});
    unsetenv("DIORAMIX_CLIPBOARD_DIR");
    Dispatch app = HostProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    Dispatch label = Obj(Obj(ShapeNamed(app, 2, "Label"), "TextFrame"), "TextRange");
    label.Call("Copy");
    Desktop::SharedClipboard clipboard(folder);
    // A missing format reads as an empty string and fails the comparison instead of throwing.
    EXPECT_EQ("Centred label", clipboard.Get(Desktop::PlainTextFormat).value_or(""));
    EXPECT_NE(std::string::npos, clipboard.Get(Desktop::RichTextFormat).value_or("").find("Centred label"));
    // Copy left the label's rich text on the clipboard. The paste has to give this newer text, not
    // the older one.
    clipboard.Put(Desktop::PlainTextFormat, "From another process", true);
    label.Call("Paste");
    EXPECT_EQ("From another process",
              Obj(Obj(ShapeNamed(app, 2, "Label"), "TextFrame"), "TextRange").Get("Text").ToText());
}

TEST_F(HostFixture, FailedCallRaisesTheDispatchExceptionWithTheHostsText) {
    HostProcess host({deck.string()});
    Dispatch slides = Obj(Obj(HostProcess::Attach(), "ActivePresentation"), "Slides");
    try {
        slides.Get("Item", {Variant::Long(9)});
        // Reached only if the call returned; without it a missing exception would go unnoticed.
        FAIL() << "no exception";
    } catch (const Automation::DispatchException& e) {
        // The limit 4 is the deck's number of slides, so text and source come from the host's own
        // check and not from the client.
        EXPECT_EQ("The index 9 is out of range (1 to 4).", e.GetDescription());
        EXPECT_EQ("Slides", e.GetSource());
    }
    // The host goes away: the next call fails as a broken connection, not a dispatch error.
    host.Stop();
    EXPECT_THROW(slides.Get("Count"), Automation::OleException);
}

TEST_F(HostFixture, ObjectsAreServedOnlyToTheConnectionsTheyWereHandedTo) {
    HostProcess host({deck.string()});
    Dispatch mine = HostProcess::Attach(), second = HostProcess::Attach();
    // The test means something only if each Attach opens a connection of its own.
    ASSERT_NE(mine.GetTransport(), second.GetTransport()) << "two connections";
    Dispatch sequence = Obj(Obj(Slide(mine, 2), "TimeLine"), "MainSequence");
    // Turns a call into a number to compare: 0 if it went through, else the status of the dispatch
    // exception. Another kind of exception passes on and fails the test.
    const auto code = [](auto call) -> std::int32_t {
        try {
            call();
            return 0;
        } catch (const Automation::DispatchException& e) {
            return e.GetCode();
        }
    };
    const auto callOverMine = [&](Automation::ObjectId id) {
        // Builds an object by hand from this connection and a foreign number, as a client guessing
        // numbers would.
        return code([&] { Dispatch(mine.GetTransport(), id).Get("Name"); });
    };
    const auto passToMine = [&](Automation::ObjectId id) {
        // Here the number is an argument instead of the object called, which the host judges by a
        // different rule.
        return code([&] { sequence.Call("FindFirstAnimationFor", {Variant::Object(id)}); });
    };

    // The other connection's object, called by its number over this one;
    // passing it is the program's own business.
    Dispatch box = ShapeNamed(second, 2, "Box");
    EXPECT_EQ(Automation::Status::Disconnected, callOverMine(box.GetId()));
    // Refused as a target but accepted as an argument, because both connections belong to this one
    // process.
    EXPECT_EQ(0, passToMine(box.GetId()));

    // Another program's object can be neither called nor passed.
    int ids[2], done[2];
    // The first pipe brings the object's number out of the child; the second tells the child that
    // it may end.
    ASSERT_EQ(0, pipe(ids));
    ASSERT_EQ(0, pipe(done));
    const pid_t child = fork();
    if (child == 0) {
        const Dispatch oval = ShapeNamed(HostProcess::Attach(), 2, "Oval");
        const Automation::ObjectId id = oval.GetId();
        char c;
        // Waits for the parent while oval is still held. If the child ended earlier, its object
        // would be gone and a refusal would say nothing about whose it was.
        _exit(write(ids[1], &id, sizeof id) == sizeof id && read(done[0], &c, 1) == 1 ? 0 : 1);
    }
    Automation::ObjectId theirs = 0;
    // Blocks until the child has its object and has sent the number.
    ASSERT_EQ(static_cast<ssize_t>(sizeof theirs), read(ids[0], &theirs, sizeof theirs));
    EXPECT_EQ(Automation::Status::Disconnected, callOverMine(theirs));
    // A different status from the line above: the object called here is valid, and only the
    // argument is not.
    EXPECT_EQ(Automation::Status::InvalidArgument, passToMine(theirs));
    ASSERT_EQ(1, write(done[1], "x", 1));
    EXPECT_EQ(0, HostTest::WaitExit(child, 10000));
    EXPECT_EQ("Box", box.Get("Name").ToText()) << "the owner still reaches its object";
}

TEST_F(HostFixture, ClientKilledMidCallLeavesTheHostAndItsPresentationIntact) {
    HostProcess host({deck.string()});
    // The child reports through this once it is attached and has its tags, so the kill falls into
    // its loop and not into its start.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    if (child == 0) {
        Dispatch app = HostProcess::Attach();
        Dispatch tags = Obj(ShapeNamed(app, 2, "Box"), "Tags");
        // Large, so that each call takes long to transfer and the kill is likely to land inside
        // one.
        const std::string value(200000, 'v');
        (void)!write(ready[1], "r", 1);
        // Has no end of its own: the child leaves it only by being killed.
        for (int i = 0;; ++i) {
            std::vector<Dispatch> held; // objects the host must release when this process dies
            for (int k = 0; k < 20; ++k)
                held.push_back(Obj(Obj(app, "ActivePresentation"), "Slides"));
            tags.Call("Add", {Variant::Text("Busy"), Variant::Text(value + std::to_string(i))});
            tags.Get("Item", {Variant::Text("Busy")});
        }
    }
    char c;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(child, SIGKILL);
    // 128 plus the signal number, 137, shows that the child died of the kill and not of an error
    // before it.
    EXPECT_EQ(128 + SIGKILL, HostTest::WaitExit(child, 5000));

    Dispatch app = HostProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    EXPECT_EQ(4, Obj(Obj(app, "ActivePresentation"), "Slides").Get("Count").ToLong());
    const std::string busy =
        Obj(ShapeNamed(app, 2, "Box"), "Tags").Get("Item", {Variant::Text("Busy")}).ToText();
    // rfind from position 0 can match only at the start, so this asks for all 200000 letters in
    // front. The counter after them depends on when the kill came and is not checked.
    EXPECT_EQ(0u, busy.rfind(std::string(200000, 'v'), 0)) << "a tag value was cut short";
    std::string out;
    EXPECT_EQ(0, HostProcess::Control({"shapes", "2"}, &out)) << out;
}

TEST_F(HostFixture, GarbageOnTheSocketDisconnectsOnlyThatClient) {
    HostProcess host({deck.string()});
    Dispatch app = HostProcess::Attach();
    namespace HS = Automation::HostSocket;
    // The four length bytes, lowest first, make 0x7fffffff, far more than the bytes that follow.
    // The host has to refuse on the length alone, without waiting for the rest.
    const std::string oversized("\xff\xff\xff\x7f\x03", 5);
    // The count is given because the bytes are zeros, which would otherwise end the string at
    // once.
    const std::string zeroLength("\0\0\0\0", 4);
    // In the malformed call the attach itself is well formed: 0x16 is 22, the letters in the name,
    // and with the four length bytes that makes the 26 given as the size.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a length beyond the limit", oversized},
        {"an empty frame", zeroLength},
        {"an unknown kind", HS::Frame(17, "abc")},
        {"a call before attaching", HS::Frame(HS::Kind::Invoke, "xyz")},
        {"a malformed call",
         HS::Frame(HS::Kind::Attach, std::string("\x16\0\0\0Powerpoint.Application", 26)) +
             HS::Frame(HS::Kind::Invoke, "\x01\x02")},
        {"an answer kind sent to the host", HS::Frame(HS::Kind::Result, "")},
        {"a malformed window frame", HS::Frame(HS::Kind::FirstService, "?")},
    };
    for (const Case& k : cases) {
        const int fd = HS::Connect(host.SocketPath());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(static_cast<ssize_t>(k.bytes.size()),
                  send(fd, k.bytes.data(), k.bytes.size(), MSG_NOSIGNAL));
        std::uint8_t kind;
        std::string payload;
        // Only this case attaches properly and so gets an answer. It is read first, so that the
        // failing Receive below means the hang-up.
        bool attachedFirst = k.bytes.find("Powerpoint") != std::string::npos;
        if (attachedFirst) {
            EXPECT_TRUE(HS::Receive(fd, kind, payload)) << k.what;
        }
        EXPECT_FALSE(HS::Receive(fd, kind, payload)) << k.what << ": the host kept the connection";
        close(fd);
        // Asked after each case over the connection opened before them all, which must not suffer
        // from another client's bytes.
        EXPECT_EQ(4, Obj(Obj(app, "ActivePresentation"), "Slides").Get("Count").ToLong()) << k.what;
    }
    // A client that sends half a frame and stalls holds nobody up.
    const int stalled = HS::Connect(host.SocketPath());
    // Three of the four length bytes: the host cannot even know how much is to come, and must
    // answer the other client meanwhile.
    ASSERT_EQ(3, send(stalled, "\x10\0\0", 3, MSG_NOSIGNAL));
    EXPECT_EQ(4, Obj(Obj(app, "ActivePresentation"), "Slides").Get("Count").ToLong());
    close(stalled);
}

TEST_F(HostFixture, DamagedDeckIsRefusedAndLeftAsItWas) {
    HostProcess host;
    const fs::path damaged = work / "damaged.pptx";
    std::string bytes = ReadFile(deck);
    // A deck is a zip archive with its directory at the end, so cutting off the second half leaves
    // a proper beginning but no directory.
    bytes.resize(bytes.size() / 2);
    std::ofstream(damaged, std::ios::binary) << bytes;
    const fs::path text = work / "notes.pptx";
    std::ofstream(text) << "not a presentation";
    for (const fs::path& p : {damaged, text}) {
        const std::string before = ReadFile(p);
        std::string out;
        EXPECT_EQ(1, HostProcess::Control({"open", p.string()}, &out)) << p;
        EXPECT_NE(std::string::npos, out.find("pphost: ")) << out;
        // The prefix "pphost: " is 8 characters, so more than 10 asks for some text after it.
        EXPECT_GT(out.size(), 10u) << "no reason given";
        EXPECT_EQ(before, ReadFile(p));
    }
    EXPECT_EQ(0, Obj(HostProcess::Attach(), "Presentations").Get("Count").ToLong());

    // A deck named on the command line that cannot be read does not stop the host.
    HostProcess second({damaged.string(), deck.string()});
    // The second HostProcess has made its own folder current, so Attach reaches that host and not
    // the first. Of its two decks only the whole one is open.
    EXPECT_EQ(1, Obj(HostProcess::Attach(), "Presentations").Get("Count").ToLong());
}

TEST_F(HostFixture, DeckWrittenByAnOfficeSuiteOpensAndSaves) {
    const fs::path suite = work / "suite.pptx";
    fs::copy_file(fs::path(DM_TESTDATA) / "suite-deck.pptx", suite);
    HostProcess host({suite.string()});
    Dispatch app = HostProcess::Attach();
    ASSERT_EQ(4, Obj(Obj(app, "ActivePresentation"), "Slides").Get("Count").ToLong());
    Obj(ShapeNamed(app, 2, "Box"), "Tags").Call("Add", {Variant::Text("Owner"), Variant::Text("suite")});
    std::string out;
    // Without a name the deck is written back to the file it was opened from.
    ASSERT_EQ(0, HostProcess::Control({"save"}, &out)) << out;
    HostProcess::Control({"quit"});
    // Waits until the old host is gone, so the next one reads a finished file and the tag can only
    // come from disk.
    host.Exited(10000);
    HostProcess again({suite.string()});
    EXPECT_EQ("suite", Obj(ShapeNamed(HostProcess::Attach(), 2, "Box"), "Tags")
                           .Get("Item", {Variant::Text("Owner")})
                           .ToText());
}

TEST_F(HostFixture, SlideAndShapePicturesForOtherProcesses) {
    HostProcess host({deck.string()});
    Dispatch app = HostProcess::Attach();
    const fs::path bmp = work / "slide.bmp";
    // The hidden slide too.
    Slide(app, 4).Call("Export", {Variant::Text(bmp.string()), Variant::Text("BMP"), Variant::Long(640),
                                  Variant::Long(360)});
    const std::string bytes = ReadFile(bmp);
    // A bitmap's two headers take 14 + 40 = 54 bytes. Fatal, because the reads below would
    // otherwise go past the end.
    ASSERT_GT(bytes.size(), 54u);
    // Joins the lowest three bytes, least significant first: 80 02 00 gives 0x280, which is 640.
    // The casts keep a byte such as 0x80 from turning negative.
    auto le32 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                static_cast<unsigned char>(bytes[at + 2]) << 16);
    };
    EXPECT_EQ("BM", bytes.substr(0, 2));
    // The header holds the width at byte 18 and the height at 22; they must be the pixels asked
    // for, whatever the slide's own size.
    EXPECT_EQ(640, le32(18));
    EXPECT_EQ(360, le32(22));

    const fs::path png = work / "oval.png";
    ShapeNamed(app, 2, "Oval")
        .Call("Export", {Variant::Text(png.string()), Variant::Long(2), Variant::Long(1440),
                         Variant::Long(810), Variant::Long(1)});
    // The first four bytes of the PNG signature show that the file really has that format and not
    // just the name.
    EXPECT_EQ("\x89PNG", ReadFile(png).substr(0, 4));

    // A failed export raises the host's reason and writes nothing.
    const fs::path gif = work / "slide.gif";
    EXPECT_THROW(Slide(app, 1).Call("Export", {Variant::Text(gif.string()), Variant::Text("GIF"),
                                               Variant::Long(64), Variant::Long(36)}),
                 Automation::DispatchException);
    // The refusal has to come before the file is created, or an empty one would be left behind.
    EXPECT_FALSE(fs::exists(gif));
}
