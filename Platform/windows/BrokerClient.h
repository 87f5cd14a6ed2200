#pragma once
#include "Platform/windows/WindowTypes.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace Windows {

// Messages waiting for one window of this process.
class Mailbox {
public:
    void Push(const Message& message);
    std::optional<Message> Take();
    // Waits up to `timeoutMs` for a message.
    std::optional<Message> Wait(int timeoutMs);
    // Called (on the connection's reader thread) after each arrival.
    void SetNotify(std::function<void()> notify);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Message> queue_;
    std::function<void()> notify_;
};

// This process's connection to the window broker of the presentation host,
// made on first use and made again when the host changed. A reader thread
// takes the broker's answers and the messages posted to this process's
// windows.
class BrokerClient {
public:
    static BrokerClient& Instance();

    // Sends a frame that has no answer; false when no host is reachable.
    bool Send(std::uint8_t kind, std::string_view payload);
    // Sends a frame and waits for its answer of kind `answer`.
    std::optional<std::string> Ask(std::uint8_t kind, std::string_view payload, std::uint8_t answer);

    // Registers a window on the current connection; 0 when no host is running.
    Handle Register(const WindowInfo& info, std::shared_ptr<Mailbox> mailbox);
    void Unregister(Handle handle);

private:
    BrokerClient() = default;
    struct Connection {
        int fd = -1;
        std::string path;
        bool broken = false;
        std::optional<std::string> answer;
        std::uint8_t answerKind = 0;
        std::thread reader;
    };
    std::shared_ptr<Connection> Current();
    void BeforeFork();
    void AfterFork(bool child);
    void ReadLoop(std::shared_ptr<Connection> c);
    std::shared_ptr<Connection> Ask(std::uint8_t kind, std::string_view payload, std::uint8_t answer,
                                    std::optional<std::string>& out);

    std::mutex askMutex_; // one question at a time
    std::mutex mutex_;    // guards the fields below and each connection's state
    std::condition_variable answered_;
    std::shared_ptr<Connection> connection_;
    std::map<Handle, std::shared_ptr<Mailbox>> mailboxes_;
    std::shared_ptr<Mailbox> pending_; // of the window being registered
};

} // namespace Windows
