/*
 * Carries requests to the host's broker over one shared socket and sorts what comes back. Callers
 * take askMutex_ for a whole exchange, so at most one question is open and the next answer belongs
 * to it. A detached thread in ReadLoop puts posted messages into the mailbox of their window and
 * hands answers to the waiting caller through the Connection. Where both locks are needed,
 * askMutex_ is taken before mutex_; the reader takes only mutex_, so it can deliver an answer
 * while the asker holds askMutex_.
 */
#include "Platform/windows/BrokerClient.h"

#include "Platform/automation/HostSocket.h"
#include "Platform/windows/BrokerProtocol.h"

#include <chrono>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Windows {

namespace HostSocket = Automation::HostSocket;
namespace Kind = BrokerProtocol::Kind;

void Mailbox::Push(const Message& message) {
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(message);
        // The callback is copied under the lock and called after it is released, so it may call
        // Take or SetNotify on this mailbox without deadlock.
        notify = notify_;
    }
    arrived_.notify_all();
    if (notify)
        notify();
}

std::optional<Message> Mailbox::Take() {
    std::lock_guard lock(mutex_);
    if (queue_.empty())
        return std::nullopt;
    Message m = queue_.front();
    queue_.pop_front();
    return m;
}

std::optional<Message> Mailbox::Wait(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping and after each wakeup, so a message already queued
    // returns at once and a spurious wakeup does not end the wait.
    if (!arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !queue_.empty(); }))
        return std::nullopt;
    Message m = queue_.front();
    queue_.pop_front();
    return m;
}

// Messages already queued do not trigger the new callback. It runs on the reader thread, so it
// must not ask the broker a question: that thread would be waiting for an answer only it can read.
void Mailbox::SetNotify(std::function<void()> notify) {
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
}

BrokerClient& BrokerClient::Instance() {
    // Never destroyed: its reader thread may outlive static destruction.
    static BrokerClient* instance = [] {
        auto* client = new BrokerClient;
        // A child made by fork must not share the parent's connection.
        ::pthread_atfork([] { Instance().BeforeFork(); }, [] { Instance().AfterFork(false); },
                         [] { Instance().AfterFork(true); });
        return client;
    }();
    return *instance;
}

void BrokerClient::BeforeFork() {
    // Holding both locks across the fork means that no other thread is halfway through an exchange
    // or a change to the maps when the child gets its copy.
    askMutex_.lock();
    mutex_.lock();
}

void BrokerClient::AfterFork(bool child) {
    if (child) {
        // Closing drops only the child's descriptor. A shutdown would act on the socket itself and
        // cut off the parent too.
        if (connection_)
            ::close(connection_->fd);
        connection_.reset(); // its reader thread does not exist here
        mailboxes_.clear();
        pending_.reset();
    }
    mutex_.unlock();
    askMutex_.unlock();
}

// Callers hold askMutex_. The path is worked out on each call, so a changed path leads to a new
// connection; null means no path or no host.
std::shared_ptr<BrokerClient::Connection> BrokerClient::Current() {
    std::string path;
    try {
        path = HostSocket::Path();
    } catch (const std::exception&) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    if (connection_ && !connection_->broken && connection_->path == path)
        return connection_;
    if (connection_) {
        // Windows registered on the old connection went with it.
        ::shutdown(connection_->fd, SHUT_RDWR);
        connection_.reset();
    }
    const int fd = HostSocket::Connect(path);
    if (fd < 0)
        return nullptr;
    auto c = std::make_shared<Connection>();
    c->fd = fd;
    c->path = path;
    // The thread holds its own reference, so the Connection lives until ReadLoop ends even after
    // connection_ is replaced. Detaching lets it be destroyed without a join.
    c->reader = std::thread(&BrokerClient::ReadLoop, this, c);
    c->reader.detach();
    connection_ = c;
    return c;
}

void BrokerClient::ReadLoop(std::shared_ptr<Connection> c) {
    std::uint8_t kind = 0;
    std::string payload;
    while (HostSocket::Receive(c->fd, kind, payload)) {
        if (kind == Kind::Deliver) {
            std::shared_ptr<Mailbox> box;
            try {
                Automation::ByteReader r(payload);
                const Message m = BrokerProtocol::ReadMessage(r);
                r.End();
                {
                    std::lock_guard lock(mutex_);
                    auto it = mailboxes_.find(m.window);
                    if (it != mailboxes_.end())
                        box = it->second;
                }
                // Pushed outside mutex_, since the mailbox calls foreign code. A message for a
                // window without a mailbox is dropped.
                if (box)
                    box->Push(m);
            } catch (const std::exception&) {
                break;
            }
            continue;
        }
        std::lock_guard lock(mutex_);
        if (kind == Kind::Registered && pending_) {
            // Take the window's messages from now on, before the asker runs.
            try {
                Automation::ByteReader r(payload);
                // The next frame may already be a message for this handle, so the mailbox is filed
                // before another frame is read.
                mailboxes_[r.U64()] = std::move(pending_);
            } catch (const std::exception&) {
            }
            pending_.reset();
        }
        c->answer = std::move(payload);
        c->answerKind = kind;
        answered_.notify_all();
    }
    std::lock_guard lock(mutex_);
    // Set under the lock and followed by a notify, so that an asker still waiting gives up instead
    // of sleeping forever.
    c->broken = true;
    ::close(c->fd);
    answered_.notify_all();
}

// True means the frame was written to the socket, not that the broker found the window.
bool BrokerClient::Send(std::uint8_t kind, std::string_view payload) {
    std::lock_guard ask(askMutex_);
    auto c = Current();
    return c && HostSocket::Send(c->fd, kind, payload);
}

std::shared_ptr<BrokerClient::Connection> BrokerClient::Ask(std::uint8_t kind, std::string_view payload,
                                                            std::uint8_t answer,
                                                            std::optional<std::string>& out) {
    auto c = Current();
    if (!c)
        return nullptr;
    {
        std::lock_guard lock(mutex_);
        // A leftover answer would end the wait below at once and be taken for the reply to this
        // question.
        c->answer.reset();
    }
    if (!HostSocket::Send(c->fd, kind, payload))
        return nullptr;
    std::unique_lock lock(mutex_);
    // There is no time limit: the wait ends with an answer or with the loss of the connection.
    answered_.wait(lock, [&] { return c->answer.has_value() || c->broken; });
    // An answer of another kind is thrown away and leaves `out` empty, which callers treat as no
    // answer.
    if (c->answer && c->answerKind == answer)
        out = std::move(c->answer);
    c->answer.reset();
    return c;
}

std::optional<std::string> BrokerClient::Ask(std::uint8_t kind, std::string_view payload,
                                             std::uint8_t answer) {
    std::lock_guard ask(askMutex_);
    std::optional<std::string> out;
    Ask(kind, payload, answer, out);
    return out;
}

Handle BrokerClient::Register(const WindowInfo& info, std::shared_ptr<Mailbox> mailbox) {
    Automation::ByteWriter w;
    BrokerProtocol::WriteInfo(w, info);
    std::lock_guard ask(askMutex_);
    {
        // Must be set before the frame is sent, because the reader may see the Registered answer
        // before Ask returns.
        std::lock_guard lock(mutex_);
        pending_ = std::move(mailbox);
    }
    std::optional<std::string> out;
    // Uses the overload that takes no askMutex_, which is already held here and is not recursive.
    Ask(Kind::Register, w.Take(), Kind::Registered, out);
    {
        std::lock_guard lock(mutex_);
        // After a failed attempt this keeps the mailbox from being tied to a later registration.
        pending_.reset();
    }
    if (!out)
        return 0;
    try {
        Automation::ByteReader r(*out);
        const Handle h = r.U64();
        r.End();
        return h;
    } catch (const std::exception&) {
        return 0;
    }
}

void BrokerClient::Unregister(Handle handle) {
    {
        // Removed first, so messages still on their way find no mailbox and are dropped.
        std::lock_guard lock(mutex_);
        mailboxes_.erase(handle);
    }
    Automation::ByteWriter w;
    w.U64(handle);
    Send(Kind::Destroy, w.Take());
}

} // namespace Windows
