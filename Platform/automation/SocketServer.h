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

// The host side of the socket: accepts clients of the same user, serves
// their automation calls on the published servers, and hands frames of
// other kinds to the services. Runs on one thread: Poll serves whatever is
// ready. A client that sends a malformed frame is disconnected; when a
// client goes, the references it held are released. A client reaches only
// the objects handed to it.
class SocketServer {
public:
    using ConnectionId = std::uint64_t;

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
    explicit SocketServer(std::string path);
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
    void Read(ConnectionId id, Connection& c);
    bool Handle(ConnectionId id, Connection& c, std::uint8_t kind, std::string_view payload);
    void Flush(Connection& c);
    void Drop(ConnectionId id, Connection& c);
    void Sweep();

    std::string path_;
    int listener_ = -1;
    unsigned long long inode_ = 0;
    std::vector<Published> published_;
    std::vector<Service*> services_;
    std::map<ConnectionId, Connection> connections_;
    ConnectionId next_ = 1;
};

} // namespace Automation
