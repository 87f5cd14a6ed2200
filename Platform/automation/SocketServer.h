#pragma once
#include "Platform/automation/Transport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Automation {

// What the host's socket holds at most (see SocketServer).
struct SocketServerLimits {
    size_t connectionsPerProcess = 64;
    size_t connections = 512;
    size_t bufferedBytes = size_t(256) << 20;
};

// The host side of the socket: accepts clients of the same user, serves
// their automation calls on the published servers, and hands frames of
// other kinds to the services. Runs on one thread: Poll serves whatever is
// ready. A client that sends a malformed frame is disconnected; when a
// client goes, the references it held are released. A client reaches only
// the objects handed to it.
//
// Clients cannot lock each other out: a process holds at most
// connectionsPerProcess connections and all clients together (all of the
// user's own) at most `connections`; a client beyond either is accepted and
// closed at once. When the process runs out of descriptors, a descriptor
// held in reserve accepts and closes the waiting client, so the listener is
// not left ready with nothing taken. The bytes buffered for all clients
// (frames half received, answers not yet read) stay under bufferedBytes:
// beyond it the client holding the most is disconnected.
class SocketServer {
public:
    using ConnectionId = std::uint64_t;

    using Limits = SocketServerLimits;

    class Service {
    public:
        virtual ~Service() = default;
        // Handles a frame of a service kind; false (or an exception) means
        // the frame is malformed and the client is disconnected.
        virtual bool OnFrame(ConnectionId connection, std::uint8_t kind, std::string_view payload) = 0;
        virtual void OnDisconnect(ConnectionId connection) = 0;
    };

    // Makes the socket at `path`, owner-only. Raises std::runtime_error when
    // a host already answers there or the socket cannot be made.
    explicit SocketServer(std::string path, Limits limits = {});
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Serves `server` to clients attaching to `progId` (compared without case).
    void Publish(std::string progId, std::shared_ptr<ObjectServer> server, ObjectId root);
    void AddService(Service* service);

    // Waits up to timeoutMs (-1: without limit) and serves what is ready.
    // Returns early when a signal interrupts the wait.
    void Poll(int timeoutMs);

    // The descriptors Poll waits on, with the poll events it waits for: an
    // event loop of the caller's may watch them and call Poll(0) when one
    // is ready. They change after each Poll.
    std::vector<std::pair<int, short>> Descriptors() const;

    // Queues a frame for a client; ignored when the client is gone.
    void Send(ConnectionId connection, std::uint8_t kind, std::string_view payload);
    void Disconnect(ConnectionId connection);
    bool IsConnected(ConnectionId connection) const;
    long PeerPid(ConnectionId connection) const;
    size_t ConnectionCount() const;
    // Bytes held for all clients' frames in and out.
    size_t BufferedBytes() const;
    const std::string& GetPath() const { return path_; }

private:
    struct Connection {
        int fd = -1;
        long pid = 0;
        std::string in;
        std::string out;
        size_t outDone = 0;
        bool dead = false;
        std::shared_ptr<ObjectServer> server;
        std::map<ObjectId, int> refs; // references this client holds
    };
    struct Published {
        std::string progId;
        std::shared_ptr<ObjectServer> server;
        ObjectId root;
    };

    // A call is served only on an object the client holds; an object passed
    // as an argument may also be held by another connection of the client's
    // process (a program that attaches more than once mixes them).
    Reply Refused(const Connection& c, const Request& request) const;
    bool ProcessHolds(const Connection& c, ObjectId object) const;
    void Accept();
    // Takes and closes a waiting client with the reserve descriptor; false
    // when there is none.
    bool AcceptIntoReserve();
    bool AcceptsFrom(long pid) const;
    // Disconnects the clients holding the most until the buffered bytes fit.
    void LimitBuffers();
    void Read(ConnectionId id, Connection& c);
    bool Handle(ConnectionId id, Connection& c, std::uint8_t kind, std::string_view payload);
    void Flush(Connection& c);
    void Drop(ConnectionId id, Connection& c);
    void Sweep();

    std::string path_;
    Limits limits_;
    int listener_ = -1;
    int reserve_ = -1;
    // When out of descriptors with no reserve, the listener rests until then.
    std::int64_t listenerRestsUntilMs_ = 0;
    unsigned long long inode_ = 0;
    std::vector<Published> published_;
    std::vector<Service*> services_;
    std::map<ConnectionId, Connection> connections_;
    ConnectionId next_ = 1;
};

} // namespace Automation
