#pragma once
#include "Panel/library/LibraryMessages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace LibraryTest {

// Stands in for the main window's message queue: collects what the workers
// post and hands it out in order on the test's thread.
class MessageQueue {
public:
    struct Message {
        int message;
        std::uintptr_t wParam;
        std::uintptr_t lParam;
    };

    DioramixPanel::MessagePoster Poster() {
        return [this](int message, std::uintptr_t wParam, std::uintptr_t lParam) {
            std::lock_guard lock(mutex_);
            messages_.push_back({message, wParam, lParam});
            ready_.notify_all();
        };
    }

    // The next message, waiting at most `wait`.
    std::optional<Message> Next(std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, wait, [&] { return !messages_.empty(); }))
            return std::nullopt;
        Message m = messages_.front();
        messages_.pop_front();
        return m;
    }

    // Skips progress messages (counting them) up to the next end message.
    std::optional<Message> End(std::vector<std::uintptr_t>* progress = nullptr,
                               std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        for (;;) {
            auto m = Next(wait);
            if (!m || m->message != DioramixPanel::WM_DOWNLOAD_PROGRESS)
                return m;
            if (progress)
                progress->push_back(m->wParam);
        }
    }

    bool Empty() {
        std::lock_guard lock(mutex_);
        return messages_.empty();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Message> messages_;
};

} // namespace LibraryTest
