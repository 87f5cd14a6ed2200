/*
 * Tests automation values, their byte encoding, the Dispatch driver and the socket server, mostly
 * against a small server of counter objects. The fixture reaches that server in the same process,
 * while the socket tests put client and server in different processes or threads, or hold raw
 * sockets themselves. The counter server keeps a reference count per object, and many tests judge
 * ownership by it once drivers or connections are gone. A SocketServer answers only while
 * something calls Poll, so each socket test has to keep polling while a client waits.
 */
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/automation/HostSocket.h"
#include "Platform/automation/InProcessTransport.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/automation/SocketServer.h"
#include "Platform/automation/SocketTransport.h"
#include "Platform/automation/Wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Automation;

namespace {

// A server of "counter" objects: Value get/put, Add(n) call, Child get
// returns a new object, Item(i) fails outside 1..3.
class CounterServer : public ObjectServer {
public:
    // Ids start at 1 because 0 means no object. The new object begins with one reference, which
    // belongs to whoever receives the id.
    ObjectId Publish(int value) {
        const ObjectId id = next_++;
        objects_[id] = {value, 1};
        return id;
    }
    Reply Invoke(const Request& q) override {
        auto it = objects_.find(q.object);
        if (it == objects_.end())
            return Reply::Error(Status::Disconnected, "gone");
        // This reference stays valid when Child or Item publishes another object, since inserting
        // into a std::map moves no existing element.
        Obj& o = it->second;
        if (q.member == "Value" && q.kind == CallKind::Get)
            return Reply::Value(Variant::Long(o.value));
        if (q.member == "Value" && q.kind == CallKind::Put) {
            o.value = q.args.at(0).ToLong();
            return {};
        }
        // Answers with the new total: a value of 8 and the argument "4" give 12.
        if (q.member == "Add" && q.kind == CallKind::Call)
            return Reply::Value(Variant::Long(o.value += q.args.at(0).ToLong()));
        if (q.member == "Child" && q.kind == CallKind::Get)
            return Reply::Value(Variant::Object(Publish(o.value * 10)));
        if (q.member == "Nothing")
            return Reply::Value(Variant());
        // The object's value sets the length of the text, so a test picks the size of an answer by
        // the value it publishes.
        if (q.member == "Text")
            return Reply::Value(Variant::Text(std::string(static_cast<size_t>(o.value), 'x')));
        if (q.member == "Item") {
            const int i = q.args.at(0).ToLong();
            if (i < 1 || i > 3)
                return Reply::Error(Status::InvalidArgument, "Index out of range", "Counter");
            return Reply::Value(Variant::Object(Publish(i)));
        }
        return Reply::Error(Status::MemberNotFound, "Unknown member " + q.member);
    }
    void AddRef(ObjectId id) override { ++objects_.at(id).refs; }
    void Release(ObjectId id) override {
        // Erasing at zero lets Live count leaks, and at() raises std::out_of_range for an id
        // already erased, so one release too many does not pass unnoticed.
        if (--objects_.at(id).refs == 0)
            objects_.erase(id);
    }
    size_t Live() const { return objects_.size(); }
    int Refs(ObjectId id) const { return objects_.count(id) ? objects_.at(id).refs : 0; }
    int calls = 0;

private:
    struct Obj {
        int value;
        int refs;
    };
    std::map<ObjectId, Obj> objects_;
    ObjectId next_ = 1;
};

struct Fixture : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so ids and reference counts start afresh. The
    // driver that Root returns takes over the reference made by Publish and adds none.
    std::shared_ptr<CounterServer> server = std::make_shared<CounterServer>();
    std::shared_ptr<InProcessTransport> transport = std::make_shared<InProcessTransport>(server);
    Dispatch Root(int value = 5) { return Dispatch(transport, server->Publish(value)); }
};

} // namespace

TEST(Variant, Conversions) {
    struct Case {
        Variant v;
        std::int32_t asLong;
        double asDouble;
        std::string asText;
    };
    // The two halves, 2.5 and 3.5, show rounding to the even neighbour. The padded text shows that
    // blanks are ignored when reading a number but kept when the value is asked for as text.
    const Case cases[] = {
        {Variant(), 0, 0.0, ""},
        {Variant::Long(-7), -7, -7.0, "-7"},
        {Variant::Double(2.5), 2, 2.5, "2.5"},
        {Variant::Double(3.5), 4, 3.5, "3.5"},
        {Variant::Bool(true), -1, -1.0, "True"},
        {Variant::Bool(false), 0, 0.0, "False"},
        {Variant::Text(" 42 "), 42, 42.0, " 42 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.asLong, c.v.ToLong()) << c.asText;
        EXPECT_DOUBLE_EQ(c.asDouble, c.v.ToDouble()) << c.asText;
        EXPECT_EQ(c.asText, c.v.ToText());
    }
}

TEST(Variant, MismatchesRaiseTheDispatchException) {
    EXPECT_THROW(Variant::Text("12abc").ToLong(), DispatchException);
    EXPECT_THROW(Variant::Text("").ToDouble(), DispatchException);
    EXPECT_THROW(Variant::Object(3).ToLong(), DispatchException);
    EXPECT_THROW(Variant::Long(3).ToObject(), DispatchException);
    // A number too large for a Long raises the same exception class as a mismatch, though with the
    // overflow code.
    EXPECT_THROW(Variant::Double(1e12).ToLong(), DispatchException);
    try {
        Variant::Long(1).ToArray();
        FAIL();
    } catch (const DispatchException& e) {
        EXPECT_EQ(Status::TypeMismatch, e.GetCode());
    }
}

TEST(Variant, FloatArrayIsOneBased) {
    FloatArray a{1, 2, {10.5f, 20.25f}};
    EXPECT_FLOAT_EQ(10.5f, a.At(1, 1));
    EXPECT_FLOAT_EQ(20.25f, a.At(1, 2));
    EXPECT_THROW(a.At(2, 1), DispatchException);
    EXPECT_THROW(a.At(1, 0), DispatchException);
}

TEST(Wire, RoundTripsEveryType) {
    Request q;
    // All eight bytes of the id differ, so a lost or swapped byte would show in the comparison.
    q.object = 0x1122334455667788ull;
    q.member = "Größe";
    q.kind = CallKind::Put;
    // One argument for each Type, so a type that the encoding handles differently on its two sides
    // breaks the comparison of the lists.
    q.args = {Variant(),
              Variant::Long(-5),
              Variant::Double(0.1),
              Variant::Bool(true),
              Variant::Text("a\0b"),
              Variant::Object(9),
              Variant::Array(FloatArray{2, 1, {1.5f, -2.5f}})};
    const Request back = DecodeRequest(EncodeRequest(q));
    EXPECT_EQ(q.object, back.object);
    EXPECT_EQ(q.member, back.member);
    EXPECT_EQ(q.kind, back.kind);
    EXPECT_EQ(q.args, back.args);

    const Reply e = Reply::Error(Status::InvalidArgument, "bad", "src");
    const Reply eb = DecodeReply(EncodeReply(e));
    EXPECT_FALSE(eb.ok);
    EXPECT_EQ(e.code, eb.code);
    EXPECT_EQ("bad", eb.description);
    EXPECT_EQ("src", eb.source);
}

TEST(Wire, MalformedBytesAreRejected) {
    std::string bytes = EncodeRequest(Request{1, "Item", CallKind::Call, {Variant::Text("name")}});
    // Every proper prefix, the empty one included, ends before some field is complete and so must
    // raise. The extra byte after the loop covers the opposite case, bytes left over once the last
    // argument is read.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_THROW(DecodeRequest(std::string_view(bytes).substr(0, cut)), OleException) << cut;
    EXPECT_THROW(DecodeRequest(bytes + "x"), OleException);
    std::string huge = EncodeRequest(Request{1, "A", CallKind::Call, {}});
    // Without arguments the last four bytes are the argument count. They become 0x7fffffff in
    // little-endian order, a count of 2147483647 with nothing behind it, which must be refused
    // before any argument is read.
    huge.replace(huge.size() - 4, 4, std::string("\xff\xff\xff\x7f", 4));
    EXPECT_THROW(DecodeRequest(huge), OleException);
}

TEST_F(Fixture, MemberCallsThroughTheDriver) {
    Dispatch d = Root(5);
    struct Step {
        const char* member;
        CallKind kind;
        std::vector<Variant> args;
        std::int32_t expected;
    };
    // The steps share one object and depend on their order: 5 is read, 8 is put and read back,
    // adding "4" gives 12, and 12 is read. The put expects 0 because its empty answer converts to
    // that number.
    const Step steps[] = {
        {"Value", CallKind::Get, {}, 5},  {"Value", CallKind::Put, {Variant::Long(8)}, 0},
        {"Value", CallKind::Get, {}, 8},  {"Add", CallKind::Call, {Variant::Text("4")}, 12},
        {"Value", CallKind::Get, {}, 12},
    };
    for (const Step& s : steps)
        EXPECT_EQ(s.expected, d.Invoke(s.member, s.kind, s.args).ToLong()) << s.member;
}

TEST_F(Fixture, ServerErrorsRaiseTheDispatchExceptionWithDescription) {
    Dispatch d = Root();
    try {
        d.Call("Item", {Variant::Long(4)});
        FAIL();
    } catch (const DispatchException& e) {
        EXPECT_EQ("Index out of range", e.GetDescription());
        EXPECT_EQ("Counter", e.GetSource());
        EXPECT_EQ(Status::InvalidArgument, e.GetCode());
    }
    EXPECT_THROW(d.Get("Bogus"), DispatchException);
}

TEST_F(Fixture, EmptyDriverMakesNoCall) {
    Dispatch empty;
    EXPECT_TRUE(empty.IsEmpty());
    // A driver without an object answers with an empty value, and even an unknown member raises
    // nothing. Wrapping an empty answer gives such an empty driver again.
    EXPECT_TRUE(empty.Get("Value").IsEmpty());
    EXPECT_NO_THROW(empty.Call("Bogus"));
    Dispatch d = Root();
    EXPECT_TRUE(d.Wrap(d.Get("Nothing")).IsEmpty());
}

TEST_F(Fixture, ReferencesAreReleasedOncePerReference) {
    {
        Dispatch d = Root();
        const ObjectId id = d.GetId();
        // Child publishes a second object with the value 5 * 10 = 50. Wrap takes over the
        // reference that came with the answer, so the driver's end removes the object.
        Dispatch child = d.Wrap(d.Get("Child"));
        EXPECT_EQ(50, child.Get("Value").ToLong());
        EXPECT_EQ(2u, server->Live());
        {
            // The count of d's object goes from 1 to 2 with the copy and to 3 with the assignment.
            // The move hands a reference on and leaves it at 3, assigning child gives one back for
            // 2, and the end of the block drops the moved one for 1.
            Dispatch copy = d;
            Dispatch assigned;
            assigned = copy;
            EXPECT_EQ(3, server->Refs(id));
            Dispatch moved = std::move(copy);
            EXPECT_EQ(3, server->Refs(id));
            assigned = child; // releases d's reference first
            EXPECT_EQ(2, server->Refs(id));
        }
        EXPECT_EQ(1, server->Refs(id));
    }
    EXPECT_EQ(0u, server->Live());
}

TEST_F(Fixture, ObjectsAreWrappedOnlyOnTheirOwnConnection) {
    // A second connection to the same server: what it receives belongs to it.
    auto other = std::make_shared<InProcessTransport>(server);
    Dispatch here = Root(), there(other, server->Publish(7));
    // Held as a bare value, the object's single reference is still recorded with the connection
    // that received it, which is what the failed Wrap below must leave alone.
    const Variant child = there.Get("Child");
    try {
        here.Wrap(child);
        FAIL() << "wrapped on the wrong connection";
    } catch (const DispatchException& e) {
        EXPECT_EQ(Status::InvalidArgument, e.GetCode());
    }
    EXPECT_EQ(1, server->Refs(child.ToObject())) << "its reference is left to its connection";
    Dispatch wrapped = there.Wrap(child);
    EXPECT_EQ(70, wrapped.Get("Value").ToLong());
    EXPECT_THROW(there.Wrap(child), DispatchException) << "a second driver would release it twice";
    // This id was never published or received, so there is no reference that a driver could take
    // over.
    EXPECT_THROW(here.Wrap(Variant::Object(wrapped.GetId() + 100)), DispatchException);
}

TEST_F(Fixture, DisconnectedServerRaisesOleException) {
    Dispatch d = Root();
    transport->Disconnect();
    EXPECT_THROW(d.Get("Value"), OleException);
    try {
        d.Get("Value");
    } catch (const Exception&) { // the common base catches both kinds
        SUCCEED();
    }
}

TEST_F(Fixture, RunningObjectLookup) {
    EXPECT_TRUE(RunningObjectTable::GetActiveObject("Powerpoint.Application").IsEmpty());
    Dispatch app = Root(3);
    {
        // The entry lasts as long as reg does. The lookups spell the name in different cases on
        // purpose, as the table ignores case.
        auto reg = RunningObjectTable::Register("PowerPoint.Application", app);
        Dispatch found = RunningObjectTable::GetActiveObject("powerpoint.application");
        ASSERT_FALSE(found.IsEmpty());
        EXPECT_EQ(3, found.Get("Value").ToLong());
        EXPECT_TRUE(RunningObjectTable::GetActiveObject("Excel.Application").IsEmpty());
    }
    EXPECT_TRUE(RunningObjectTable::GetActiveObject("Powerpoint.Application").IsEmpty());
    // The table's entry and the driver it handed out are gone, so only the reference of app
    // remains.
    EXPECT_EQ(1, server->Refs(app.GetId()));
}

// The socket server in this process, a client in a child process.
TEST(SocketServer, ReferencesOfAClientThatDiesAreReleased) {
    std::string folder = (std::filesystem::temp_directory_path() / "socket-server.XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so folder holds the real name only after
    // this call.
    ASSERT_TRUE(mkdtemp(folder.data()));
    const std::string path = folder + "/host.socket";
    auto counters = std::make_shared<CounterServer>();
    const ObjectId root = counters->Publish(1);
    {
        SocketServer server(path);
        server.Publish("Counter.Application", counters, root);
        // The child writes one byte to this pipe when it holds all its objects, which tells the
        // parent when to look at the counts and kill it.
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        if (child == 0) {
            Dispatch app = SocketTransport::Attach("counter.application", path);
            std::vector<Dispatch> held;
            for (int i = 0; i < 5; ++i)
                held.push_back(app.Wrap(app.Get("Child")));
            Dispatch copy = held[0]; // one more reference to the same object
            const bool ok = app.Get("Value").ToLong() == 1 && held[4].Get("Value").ToLong() == 10 &&
                            SocketTransport::Attach("Other.Application", path).IsEmpty();
            (void)!write(ready[1], ok ? "y" : "n", 1);
            pause(); // killed here, holding its objects
        }
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        // The child's calls are answered only by Poll in this process. Blocking in read at once
        // would leave both sides waiting for each other, so the pipe is only peeked at between
        // polls.
        while (poll(&wait, 1, 0) == 0)
            server.Poll(10);
        char ok = 0;
        ASSERT_EQ(1, read(ready[0], &ok, 1));
        EXPECT_EQ('y', ok);
        // The root and five children make six objects. The copied driver adds a reference in the
        // client, not an object.
        EXPECT_EQ(6u, counters->Live());
        // SIGKILL runs no destructors in the child, so no driver there can release anything. The
        // server has to notice the closed connection and give back the references itself.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // Gives the server up to 100 polls of 10 ms, about a second, to see the disconnect.
        for (int i = 0; i < 100 && server.ConnectionCount() > 0; ++i)
            server.Poll(10);
        EXPECT_EQ(0u, server.ConnectionCount());
        EXPECT_EQ(1u, counters->Live()) << "only the root stays";
        EXPECT_EQ(1, counters->Refs(root));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the socket goes with its server";
    std::filesystem::remove_all(folder);
}

TEST_F(Fixture, ATextAnswerCanBeCutToItsStart) {
    const Dispatch d = Root(5000);
    // The server builds all 5000 characters, and the limit of 1 byte leaves "x". The next call has
    // the default limit of 0 and gets the whole text.
    EXPECT_EQ("x", d.Invoke("Text", CallKind::Get, {}, 1).ToText());
    EXPECT_EQ(5000u, d.Invoke("Text", CallKind::Get).ToText().size());
    // Answers that are not text are whole.
    EXPECT_EQ(5000, d.Invoke("Value", CallKind::Get, {}, 1).ToLong());
}

namespace {

// A counter server on a socket, served by a thread of its own.
struct ServedCounters {
    std::string folder = (std::filesystem::temp_directory_path() / "socket-group.XXXXXX").string();
    std::shared_ptr<CounterServer> counters = std::make_shared<CounterServer>();
    std::unique_ptr<SocketServer> server;
    std::atomic<bool> stop{false};
    std::thread thread;

    explicit ServedCounters(int value) {
        if (!mkdtemp(folder.data()))
            throw std::runtime_error("no folder");
        server = std::make_unique<SocketServer>(folder + "/host.socket");
        server->Publish("Counter.Application", counters, counters->Publish(value));
        // The thread starts last, when the object is published, because from here on it polls the
        // server without a lock.
        thread = std::thread([this] {
            while (!stop)
                server->Poll(5);
        });
    }
    ~ServedCounters() {
        // The thread uses the server, so it must be joined before the server is destroyed. The
        // folder goes last because the socket lies in it.
        Stop();
        server.reset();
        std::filesystem::remove_all(folder);
    }
    void Stop() {
        // The loop sees the flag after its current poll, which waits about 5 ms at most. After the
        // join the thread is no longer joinable, so the destructor may call this again after a
        // test has.
        stop = true;
        if (thread.joinable())
            thread.join();
    }
    Dispatch Attach() { return SocketTransport::Attach("Counter.Application", folder + "/host.socket"); }
};

} // namespace

TEST(SocketTransport, PostedCallsOfAGroupAreAnsweredTogetherAndTheirFailureShowsAtItsEnd) {
    ServedCounters served(1);
    const Dispatch app = served.Attach();
    ASSERT_FALSE(app.IsEmpty());
    const auto waits = [] { return SocketTransport::GetTraffic().waits; };
    {
        CallGroup group(app);
        const auto before = waits();
        // Each of the 300 calls adds 1, but the put after them sets 5. Reading 5 afterwards shows
        // that the put was made last, and at most two waits for 301 calls show that they were not
        // answered one at a time.
        for (int i = 0; i < 300; ++i) // past the posted calls owed at once
            app.Post("Add", CallKind::Call, {Variant::Long(1)});
        app.Post("Value", CallKind::Put, {Variant::Long(5)});
        EXPECT_LE(waits() - before, 2u) << "posted calls do not wait one by one";
        group.End();
    }
    EXPECT_EQ(5, app.Get("Value").ToLong());

    // A failing call in the group raises at the group's end; the calls posted
    // after it were made.
    {
        CallGroup group(app);
        // Item accepts 1 to 3, so 9 fails. The put after it must still take effect, which the
        // value 8 read after the group proves.
        app.Post("Item", CallKind::Call, {Variant::Long(9)});
        app.Post("Value", CallKind::Put, {Variant::Long(8)});
        EXPECT_THROW(group.End(), DispatchException);
    }
    EXPECT_EQ(8, app.Get("Value").ToLong());
    // ... or at the group's next call, when one comes first.
    {
        CallGroup group(app);
        app.Post("Item", CallKind::Call, {Variant::Long(0)});
        // Get first reads the answers still owed and raises the failure of the posted Item. That
        // uses the failure up, so the End below must not raise it again.
        EXPECT_THROW(app.Get("Value"), DispatchException);
        group.End();
    }
    // Outside a group a posted call is an ordinary one.
    EXPECT_THROW(app.Post("Item", CallKind::Call, {Variant::Long(9)}), DispatchException);
    // An object answer nobody asked for is let go.
    {
        // Nobody calls End here, so the group is closed by its destructor. The object that Child
        // publishes has to be released when its answer is read, or the count at the end would be
        // 2.
        CallGroup group(app);
        app.Post("Child", CallKind::Get);
    }
    EXPECT_EQ("x", app.Invoke("Text", CallKind::Get, {}, 1).ToText());
    EXPECT_EQ(8u, app.Get("Text").ToText().size());
    // The polling thread changes the counters' map, so it is stopped before the test reads the map
    // directly.
    served.Stop();
    EXPECT_EQ(1u, served.counters->Live()) << "only the root stays";
}

// An answer larger than a frame may carry fails its call, not the
// connection: the client's next calls are answered.
TEST(SocketServer, AnAnswerTooLargeToSendFailsItsCallAndTheConnectionStays) {
    // The value is also the length of the text: 65 << 20 is 68157440 bytes, one mebibyte more than
    // 64 << 20.
    ServedCounters served(65 << 20);
    const Dispatch app = served.Attach();
    ASSERT_FALSE(app.IsEmpty());
    try {
        app.Get("Text");
        ADD_FAILURE() << "a 65 MB answer was sent";
    } catch (const DispatchException& e) {
        EXPECT_NE(std::string::npos, e.GetDescription().find("64 MB")) << e.GetDescription();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the connection failed: " << e.what();
    }
    // The same driver is used again, so a number and a cut text coming back prove that the
    // connection outlived the refused answer.
    EXPECT_EQ(65 << 20, app.Get("Value").ToLong());
    EXPECT_EQ("x", app.Invoke("Text", CallKind::Get, {}, 1).ToText()) << "its start still comes";
}

namespace {

// A folder with the path of a socket in it, removed at the end.
struct SocketFolder {
    // Initialised before path, which is built from it, so the two members must keep this order. A
    // test declares its server after this object, so the server is destroyed before the folder is
    // removed.
    std::string folder = [] {
        std::string f = (std::filesystem::temp_directory_path() / "socket-limits.XXXXXX").string();
        if (!mkdtemp(f.data()))
            throw std::runtime_error("no temporary folder");
        return f;
    }();
    std::string path = folder + "/host.socket";
    ~SocketFolder() { std::filesystem::remove_all(folder); }
};

// Whether the other end has closed the connection (without waiting).
bool ClosedByPeer(int fd) {
    char c;
    // recv gives 0 only when the peer has closed and nothing is left to read. An idle open
    // connection gives -1 because of MSG_DONTWAIT. A waiting byte would be consumed, so this suits
    // only sockets on which no answer is expected.
    return recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// Serves the socket while a child process runs `client`; the child's exit code.
template <typename Client> int ServeChild(SocketServer& server, Client client) {
    const pid_t child = fork();
    // _exit ends the child without running the test program's exit handlers or the destructors of
    // the objects copied by fork.
    if (child == 0)
        _exit(client());
    int status = 0;
    // WNOHANG keeps the parent polling, since the client can make no progress unless its calls are
    // answered here. A child killed by a signal gives -1, which no exit code equals.
    while (waitpid(child, &status, WNOHANG) == 0)
        server.Poll(10);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// A process that opens connections without end, or all of them together,
// cannot lock other clients out: beyond the caps a client is closed at once.
TEST(SocketServer, ClientsBeyondTheCapsAreClosedAndOthersStillAttach) {
    SocketFolder f;
    auto counters = std::make_shared<CounterServer>();
    // This process opens 20 connections and may keep 8, so 12 are closed. That leaves 12 - 8 = 4
    // places for another process, which opens 6 and loses 2.
    SocketServer server(f.path, {.connectionsPerProcess = 8, .connections = 12});
    server.Publish("Counter.Application", counters, counters->Publish(1));
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(HostSocket::Connect(f.path));
        ASSERT_GE(idle.back(), 0);
        server.Poll(0);
    }
    server.Poll(10);
    EXPECT_EQ(8u, server.ConnectionCount()) << "one process's share";
    EXPECT_EQ(12, std::count_if(idle.begin(), idle.end(), ClosedByPeer));

    // Another process: 6 more connections, of which the user's cap keeps 4;
    // when it lets them go, it attaches.
    const int code = ServeChild(server, [&] {
        std::vector<int> more;
        for (int i = 0; i < 6; ++i)
            more.push_back(HostSocket::Connect(f.path));
        int closed = 0;
        // Waits up to 200 times 10 ms, two seconds, for the two closures. The exit codes tell the
        // failures apart: 1 for a wrong number closed, 2 for no working attachment afterwards.
        for (int tries = 0; tries < 200 && closed < 2; ++tries) {
            usleep(10000);
            closed = static_cast<int>(std::count_if(more.begin(), more.end(), ClosedByPeer));
        }
        for (int fd : more)
            close(fd);
        if (closed != 2)
            return 1;
        Dispatch app;
        for (int tries = 0; tries < 200 && app.IsEmpty(); ++tries) {
            app = SocketTransport::Attach("counter.application", f.path);
            usleep(10000); // until the server has seen the others go
        }
        return !app.IsEmpty() && app.Get("Value").ToLong() == 1 ? 0 : 2;
    });
    EXPECT_EQ(0, code);
    for (int fd : idle)
        close(fd);
}

// Out of descriptors, the host takes each waiting client with the one it
// holds in reserve and closes it, rather than leaving the listener ready and
// spinning on it while the client waits for ever.
TEST(SocketServer, OutOfDescriptorsWaitingClientsAreClosedWithoutSpinning) {
    SocketFolder f;
    SocketServer server(f.path);
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    rlimit old{};
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &old));
    // Room for about three clients (the listing's own descriptor is counted).
    const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    rlimit tight = old;
    // The limit applies to descriptor numbers. If the listing counts 10, then 9 stay in use once
    // it is closed, and a limit of 12 leaves three free, provided the numbers have no gaps.
    tight.rlim_cur = static_cast<rlim_t>(open + 2);
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &tight));
    const pid_t child = fork();
    if (child == 0) {
        // The child inherits the tight limit and could not open its ten sockets under it.
        setrlimit(RLIMIT_NOFILE, &old);
        std::vector<int> clients;
        for (int i = 0; i < 10; ++i)
            clients.push_back(HostSocket::Connect(f.path));
        (void)!write(ready[1], "x", 1);
        // Keeps the sockets open for a second while the parent serves or closes them, then reports
        // the number closed as the exit code.
        usleep(1000000);
        _exit(static_cast<int>(std::count_if(clients.begin(), clients.end(), ClosedByPeer)));
    }
    char x;
    // The server is not polled until this read returns, so all ten clients are already waiting
    // when the first poll comes.
    ASSERT_EQ(1, read(ready[0], &x, 1));
    int status = 0, polls = 0;
    size_t served = 0; // before the child goes and its clients with it
    const auto start = std::chrono::steady_clock::now();
    while (waitpid(child, &status, WNOHANG) == 0) {
        server.Poll(50);
        ++polls;
        served = std::max(served, server.ConnectionCount());
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit holds for the whole process and would otherwise starve the tests that follow.
    setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(10u, served + WEXITSTATUS(status)) << "every client is either served or closed";
    // With room for about three clients, at least six of the ten have to be closed, which allows
    // up to four to be served.
    EXPECT_GE(WEXITSTATUS(status), 6);
    // A poll waits for up to 50 ms; spinning makes thousands of them.
    EXPECT_LT(polls, 40 * seconds + 10) << polls << " polls in " << seconds << " s";
    close(ready[0]);
    close(ready[1]);
}

// Answers a client leaves unread count against one budget for all clients:
// beyond it the client holding the most is disconnected, and a client that
// reads its answers is still served.
TEST(SocketServer, BufferedBytesOfAllClientsStayUnderTheLimit) {
    constexpr size_t Answer = 1u << 20;
    struct BigAnswers : SocketServer::Service {
        SocketServer* server = nullptr;
        bool OnFrame(SocketServer::ConnectionId id, std::uint8_t kind, std::string_view) override {
            if (kind != 40)
                return false;
            // Each frame of kind 40 queues a whole mebibyte for its sender, so a client that sends
            // without reading makes the server's buffer grow.
            server->Send(id, 41, std::string(Answer, 'x'));
            return true;
        }
        void OnDisconnect(SocketServer::ConnectionId) override {}
    } answers;
    SocketFolder f;
    SocketServer server(f.path, {.bufferedBytes = 4 * Answer});
    // OnFrame uses this pointer, so it is set before the first poll can deliver a frame.
    answers.server = &server;
    server.AddService(&answers);
    std::vector<int> slow;
    for (int i = 0; i < 3; ++i) {
        slow.push_back(HostSocket::Connect(f.path));
        // Three clients ask for three answers each and read none. That would be 9 MiB against a
        // limit of 4, so at least one of them has to be disconnected. The total is checked after
        // each poll, not only at the end.
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(HostSocket::Send(slow.back(), 40, ""));
        for (int k = 0; k < 5; ++k) {
            server.Poll(10);
            EXPECT_LE(server.BufferedBytes(), 4 * Answer);
        }
    }
    EXPECT_LT(server.ConnectionCount(), 3u) << "a slow reader was let go";

    std::atomic<bool> done = false;
    std::string got;
    // The client blocks in Receive, so it runs in its own thread while this one polls. The join
    // before the check makes got safe to read here.
    std::thread reader([&] {
        const int fd = HostSocket::Connect(f.path);
        std::uint8_t kind = 0;
        if (HostSocket::Send(fd, 40, ""))
            HostSocket::Receive(fd, kind, got);
        close(fd);
        done = true;
    });
    while (!done)
        server.Poll(10);
    reader.join();
    // The full 1048576 bytes must arrive even though slow readers may still hold part of the
    // budget.
    EXPECT_EQ(Answer, got.size());
    for (int fd : slow)
        close(fd);
}
