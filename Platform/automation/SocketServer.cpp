/*
 * Runs the host end of a Unix socket as an event loop. Poll waits, Accept adds connections, and
 * Read cuts the received bytes into frames for Handle, whose answers leave through Send and Flush;
 * what the socket does not take stays queued for a later Poll. Ending a client only sets its dead
 * flag. Sweep, at the end of Poll, is the one place that erases connections, so references into
 * the map stay valid while frames are handled. The refs of a connection decide which objects its
 * calls may reach and what Drop gives back to the server.
 */
#include "Platform/automation/SocketServer.h"

#include "Platform/automation/Bytes.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/automation/HostSocket.h"
#include "Platform/automation/Wire.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Automation {

namespace Kind = HostSocket::Kind;

namespace {

// Buffers emptied keep no more than this of their memory.
constexpr size_t KeptCapacity = 64u << 10;

// Capacity counts, not size: a client that sends a few bytes announcing a large frame is charged
// for the whole room Read reserves for it.
size_t Held(const std::string& buffer) {
    return buffer.capacity();
}

// clear() would keep the allocation, so a large buffer is swapped with an empty one. Up to 65536
// bytes are kept, which spares small traffic from allocating again.
void Release(std::string& buffer) {
    if (buffer.capacity() > KeptCapacity)
        std::string().swap(buffer);
}

// The steady clock keeps changes of the system time from stretching or cutting the listener's
// rest.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// This descriptor only occupies a slot, which AcceptIntoReserve frees when it needs one for
// accept4.
int OpenReserve() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool SameId(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Returns 0 when nothing can be found at the path; the destructor then unlinks nothing.
unsigned long long InodeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

// Reads errno, so a caller that cleans up first must put the original value back.
[[noreturn]] void Failed(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

SocketServer::SocketServer(std::string path, Limits limits) : path_(std::move(path)), limits_(limits) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The comparison leaves room for the terminating null copied below. With the 108 bytes Linux
    // gives sun_path, the longest path is 107 characters.
    if (path_.size() >= sizeof addr.sun_path)
        throw std::runtime_error("The socket path " + path_ + " is too long.");
    std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);

    // Connecting tells a live host from a leftover file. The leftover has to go, because bind
    // fails on a path that exists.
    const int probe = HostSocket::Connect(path_);
    if (probe >= 0) {
        ::close(probe);
        throw std::runtime_error("A presentation host is already running at " + path_ + ".");
    }
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            throw std::runtime_error(path_ + " exists and is not a socket.");
        ::unlink(path_.c_str()); // left behind by a host that died
    }

    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        Failed("The host socket cannot be made");
    // The mask makes bind create the socket file without access for group or others, so there is
    // no moment before chmod when it is open to them. It applies to the whole process and is
    // therefore restored at once.
    const mode_t old = ::umask(077);
    const int bound = ::bind(listener_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (bound != 0 || ::chmod(path_.c_str(), 0600) != 0 || ::listen(listener_, 64) != 0) {
        // The destructor does not run for a constructor that throws, so the listener is closed by
        // hand. close may change errno, and the message should name the first failure.
        const int err = errno;
        ::close(listener_);
        errno = err;
        Failed("The host socket " + path_ + " cannot be opened");
    }
    inode_ = InodeOf(path_);
    reserve_ = OpenReserve();
}

SocketServer::~SocketServer() {
    for (auto& [id, c] : connections_)
        if (c.fd >= 0)
            ::close(c.fd);
    if (listener_ >= 0)
        ::close(listener_);
    if (reserve_ >= 0)
        ::close(reserve_);
    // The file is removed only while it is still the one this object made; another host may have
    // put its own socket at the path since.
    if (inode_ != 0 && InodeOf(path_) == inode_)
        ::unlink(path_.c_str());
}

void SocketServer::Publish(std::string progId, std::shared_ptr<ObjectServer> server, ObjectId root) {
    published_.push_back(Published{std::move(progId), std::move(server), root});
}

void SocketServer::AddService(Service* service) {
    services_.push_back(service);
}

size_t SocketServer::ConnectionCount() const {
    return static_cast<size_t>(std::count_if(connections_.begin(), connections_.end(),
                                             [](const auto& e) { return !e.second.dead; }));
}

size_t SocketServer::BufferedBytes() const {
    size_t total = 0;
    for (const auto& [id, c] : connections_)
        if (!c.dead)
            total += Held(c.in) + Held(c.out);
    return total;
}

bool SocketServer::IsConnected(ConnectionId connection) const {
    auto it = connections_.find(connection);
    return it != connections_.end() && !it->second.dead;
}

long SocketServer::PeerPid(ConnectionId connection) const {
    auto it = connections_.find(connection);
    return it == connections_.end() ? 0 : it->second.pid;
}

std::vector<std::pair<int, short>> SocketServer::Descriptors() const {
    std::vector<std::pair<int, short>> out{{listener_, POLLIN}};
    for (const auto& [id, c] : connections_)
        out.emplace_back(c.fd, static_cast<short>(c.out.size() > c.outDone ? POLLIN | POLLOUT : POLLIN));
    return out;
}

void SocketServer::Poll(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<ConnectionId> ids;
    // While the listener rests, the wait is cut to 50 ms at most, even for a timeout of -1, so
    // that a following Poll can take the listener up again soon after its rest ends.
    const bool listen = listenerRestsUntilMs_ == 0 || NowMs() >= listenerRestsUntilMs_;
    if (listen)
        listenerRestsUntilMs_ = 0;
    else
        timeoutMs = timeoutMs < 0 ? 50 : std::min(timeoutMs, 50);
    // poll skips an entry whose descriptor is -1. Keeping the entry leaves the listener at index 0
    // and the client of fds[i] at ids[i - 1].
    fds.push_back({listen ? listener_ : -1, POLLIN, 0});
    for (const auto& [id, c] : connections_) {
        // POLLOUT is asked for only while bytes are queued; a socket is writable most of the time
        // and would end each wait at once.
        short events = POLLIN;
        if (c.out.size() > c.outDone)
            events |= POLLOUT;
        fds.push_back({c.fd, events, 0});
        ids.push_back(id);
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return;
    if (fds[0].revents & POLLIN)
        Accept();
    for (size_t i = 1; i < fds.size(); ++i) {
        // Serving one client can mark another dead, for example through LimitBuffers, so the state
        // is looked up afresh. Clients accepted just above are not in ids and wait for the next
        // Poll.
        auto it = connections_.find(ids[i - 1]);
        if (it == connections_.end() || it->second.dead)
            continue;
        if (fds[i].revents & POLLOUT)
            Flush(it->second);
        // A hang-up goes to Read too: recv first yields the bytes still waiting, then 0 or an
        // error, which marks the client dead.
        if (!it->second.dead && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            Read(it->first, it->second);
    }
    Sweep();
}

void SocketServer::Accept() {
    // Takes waiting clients until accept4 has no more; on the non-blocking listener that is
    // EAGAIN, which falls through to the return.
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if ((errno == EMFILE || errno == ENFILE) && AcceptIntoReserve())
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                listenerRestsUntilMs_ = NowMs() + 100; // no spinning on a listener we cannot take from
            return;
        }
        const long pid = HostSocket::PeerPid(fd);
        if (HostSocket::PeerUid(fd) != static_cast<long>(::getuid()) || !AcceptsFrom(pid)) {
            ::close(fd); // another user, or one client too many
            continue;
        }
        Connection c;
        c.fd = fd;
        c.pid = pid;
        // Ids count up and are not reused, so an id kept by a service does not come to mean a
        // later client.
        connections_.emplace(next_++, std::move(c));
    }
}

bool SocketServer::AcceptIntoReserve() {
    if (reserve_ < 0)
        reserve_ = OpenReserve();
    if (reserve_ < 0)
        return false;
    ::close(reserve_);
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    // Accept tests errno again after a false return, so the error of accept4 must survive
    // reopening the reserve.
    const int err = errno;
    if (fd >= 0)
        ::close(fd);
    reserve_ = OpenReserve();
    errno = err;
    return fd >= 0;
}

// Counts before the new client is added. With a limit of 64 per process, the 64th passes with own
// at 63 and the 65th is refused. Dead connections waiting for Sweep do not count.
bool SocketServer::AcceptsFrom(long pid) const {
    size_t all = 0, own = 0;
    for (const auto& [id, c] : connections_)
        if (!c.dead) {
            ++all;
            own += c.pid == pid;
        }
    return all < limits_.connections && own < limits_.connectionsPerProcess;
}

void SocketServer::LimitBuffers() {
    // The buffers go when the connection is swept: a frame being handled
    // may still be read from them.
    auto held = [](const Connection& c) { return Held(c.in) + Held(c.out); };
    size_t total = BufferedBytes();
    // Each round marks one more client dead, so the loop ends. With a limit of 256 MB and clients
    // holding 200, 50 and 30 MB, the first is marked and the remaining 80 MB fit.
    while (total > limits_.bufferedBytes) {
        Connection* biggest = nullptr;
        for (auto& [id, c] : connections_)
            if (!c.dead && (!biggest || held(c) > held(*biggest)))
                biggest = &c;
        if (!biggest)
            return;
        total -= held(*biggest);
        biggest->dead = true;
    }
}

// First drains the socket into c.in, then handles each complete frame. c.in starts at a frame
// boundary on entry, because handled bytes are erased at the end.
void SocketServer::Read(ConnectionId id, Connection& c) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0) {
            c.dead = true;
            return;
        }
        // True once per buffer, when the fourth length byte arrives; with three bytes held, head
        // takes one from the new data. The maximum covers a read that brings further frames along.
        // An oversized length reserves nothing and is rejected below.
        if (c.in.size() < 4 && c.in.size() + static_cast<size_t>(n) >= 4) {
            // A frame's length is known: room for the whole frame, no more.
            std::string head = c.in + std::string(buffer, 4 - c.in.size());
            const auto* h = reinterpret_cast<const unsigned char*>(head.data());
            const std::uint32_t length =
                h[0] | h[1] << 8 | h[2] << 16 | static_cast<std::uint32_t>(h[3]) << 24;
            if (length <= HostSocket::MaxFrame)
                c.in.reserve(std::max<size_t>(4 + length, static_cast<size_t>(n)));
        }
        c.in.append(buffer, static_cast<size_t>(n));
        LimitBuffers();
        if (c.dead)
            return;
        // A short read means the socket is most likely empty. Anything arriving later makes the
        // next poll report it again, so nothing is lost by stopping.
        if (static_cast<size_t>(n) < sizeof buffer)
            break;
    }
    size_t pos = 0;
    while (!c.dead && c.in.size() - pos >= 4) {
        const auto* head = reinterpret_cast<const unsigned char*>(c.in.data() + pos);
        const std::uint32_t length =
            head[0] | head[1] << 8 | head[2] << 16 | static_cast<std::uint32_t>(head[3]) << 24;
        // A frame needs at least its kind byte, so a length of 0 is malformed.
        if (length == 0 || length > HostSocket::MaxFrame) {
            c.dead = true;
            return;
        }
        if (c.in.size() - pos < 4 + static_cast<size_t>(length))
            break;
        const std::uint8_t kind = head[4];
        // The length counts the kind byte: for 3, the payload is 2 bytes at pos + 5 and the frame
        // takes 7 in all. The view points into c.in, which must stay unchanged until Handle
        // returns.
        const std::string_view payload(c.in.data() + pos + 5, length - 1);
        pos += 4 + length;
        bool ok = false;
        try {
            ok = Handle(id, c, kind, payload);
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            c.dead = true;
            return;
        }
    }
    if (c.dead)
        return;
    // Erased once after the loop, which moves the remaining partial frame only once.
    c.in.erase(0, pos);
    if (c.in.empty())
        Release(c.in);
}

// A false result makes Read end the client. Service kinds are offered to the services in the order
// they were added, until one accepts the frame.
bool SocketServer::Handle(ConnectionId id, Connection& c, std::uint8_t kind, std::string_view payload) {
    if (kind >= Kind::FirstService) {
        for (Service* s : services_)
            if (s->OnFrame(id, kind, payload))
                return true;
        return false;
    }
    ByteReader r(payload);
    switch (kind) {
    case Kind::Attach: {
        const std::string progId = r.Str();
        r.End();
        ObjectId root = 0;
        for (const Published& p : published_)
            if (SameId(p.progId, progId)) {
                c.server = p.server;
                root = p.root;
                c.server->AddRef(root);
                ++c.refs[root];
            }
        // With no matching program, root is still 0; the client gets that as its answer and stays
        // connected.
        ByteWriter w;
        w.U64(root);
        Send(id, Kind::Attached, w.Take());
        return true;
    }
    case Kind::Invoke: {
        if (!c.server)
            return false;
        const Request request = DecodeRequest(payload);
        Reply reply;
        try {
            // A refusal is itself the answer and the server is not called. An exception from the
            // server also becomes an answer, so it fails this call and not the connection.
            reply = Refused(c, request);
            if (reply.ok)
                reply = c.server->Invoke(request);
        } catch (const std::exception& e) {
            reply = Reply::Error(Status::Fail, e.what());
        }
        LimitReply(request, reply);
        // Recording the returned object lets the client call on it later, since Refused turns away
        // objects missing from refs, and lets Drop release it.
        if (reply.ok && reply.value.GetType() == Variant::Type::Object && reply.value.ToObject() != 0)
            ++c.refs[reply.value.ToObject()];
        std::string encoded = EncodeReply(reply);
        // An answer too large for one frame fails that call alone: the
        // client keeps its connection and its other calls.
        if (encoded.size() + 1 > HostSocket::MaxFrame)
            encoded = EncodeReply(Reply::Error(
                Status::Fail, "The answer of " + request.member + " (" +
                                  std::to_string(encoded.size() >> 20) + " MB) is larger than the " +
                                  std::to_string(HostSocket::MaxFrame >> 20) + " MB one answer may carry."));
        Send(id, Kind::Result, encoded);
        return true;
    }
    case Kind::AddRef:
    case Kind::Release: {
        const ObjectId object = r.U64();
        r.End();
        if (!c.server)
            return false;
        auto it = c.refs.find(object);
        if (it == c.refs.end())
            return true; // not this client's object: nothing to count
        if (kind == Kind::AddRef) {
            ++it->second;
            c.server->AddRef(object);
        } else {
            // Refused and ProcessHolds ask only whether an entry exists, so one that reaches zero
            // must go.
            if (--it->second == 0)
                c.refs.erase(it);
            c.server->Release(object);
        }
        return true;
    }
    default:
        return false;
    }
}

bool SocketServer::ProcessHolds(const Connection& c, ObjectId object) const {
    if (c.refs.contains(object))
        return true;
    // Without a known pid, unrelated clients would count as one process. The server must match as
    // well, because an id is resolved by the server of the calling connection.
    if (c.pid <= 0)
        return false;
    return std::any_of(connections_.begin(), connections_.end(), [&](const auto& e) {
        const Connection& other = e.second;
        return !other.dead && other.pid == c.pid && other.server == c.server && other.refs.contains(object);
    });
}

Reply SocketServer::Refused(const Connection& c, const Request& request) const {
    // Answered as an object that is gone, so a guessed number tells nothing
    // of other clients' objects.
    if (!c.refs.contains(request.object))
        return Reply::Error(Status::Disconnected, "The object invoked has disconnected from its clients.");
    for (const Variant& arg : request.args)
        if (arg.GetType() == Variant::Type::Object && arg.ToObject() != 0 && !ProcessHolds(c, arg.ToObject()))
            return Reply::Error(Status::InvalidArgument,
                                "An object passed to the call was not received by this program.");
    return {};
}

// Does not wait for the client: what the socket refuses stays in out. The client may be marked
// dead on return, but its entry still exists.
void SocketServer::Send(ConnectionId connection, std::uint8_t kind, std::string_view payload) {
    auto it = connections_.find(connection);
    if (it == connections_.end() || it->second.dead)
        return;
    Connection& c = it->second;
    if (payload.size() + 1 > HostSocket::MaxFrame) {
        c.dead = true;
        return;
    }
    c.out += HostSocket::Frame(kind, payload);
    Flush(c);
    if (c.out.size() > c.outDone)
        LimitBuffers();
}

// outDone marks how far sending got, so the queue need not be shifted. If 60 of 100 bytes are
// taken, the next call goes on at byte 60. MSG_NOSIGNAL turns a closed peer into an error instead
// of a SIGPIPE, which would by default end the process.
void SocketServer::Flush(Connection& c) {
    while (c.outDone < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.outDone, c.out.size() - c.outDone, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            c.dead = true;
            return;
        }
        c.outDone += static_cast<size_t>(n);
    }
    c.out.clear();
    c.outDone = 0;
    Release(c.out);
}

// Only marks the client, so a service may call this while one of its frames is being handled;
// Sweep does the rest.
void SocketServer::Disconnect(ConnectionId connection) {
    auto it = connections_.find(connection);
    if (it != connections_.end())
        it->second.dead = true;
}

// Gives back each reference singly: an object counted 3 times is released 3 times. The services
// hear of it last, when the client's references are gone.
void SocketServer::Drop(ConnectionId id, Connection& c) {
    ::close(c.fd);
    c.fd = -1;
    c.in.clear();
    c.out.clear();
    if (c.server)
        for (const auto& [object, count] : c.refs)
            for (int i = 0; i < count; ++i)
                c.server->Release(object);
    c.refs.clear();
    for (Service* s : services_)
        s->OnDisconnect(id);
}

void SocketServer::Sweep() {
    // Dropping may tell services, which may end further clients.
    for (bool again = true; again;) {
        again = false;
        for (auto it = connections_.begin(); it != connections_.end(); ++it)
            if (it->second.dead) {
                const ConnectionId id = it->first;
                // Moved out and erased before Drop, so a service that calls back finds the client
                // gone. The scan then starts over, because the iterator is no longer valid and
                // Drop may have marked others, and ends after a pass that finds none.
                Connection c = std::move(it->second);
                connections_.erase(it);
                Drop(id, c);
                again = true;
                break;
            }
    }
}

} // namespace Automation
