/*
 * Checks how the shader cache writer's state is detected and how the process leaves through
 * QuickExit. Writer imitates the driver's thread: it spins as if working, may write a mark file,
 * then sleeps until it is stopped. The exit test runs QuickExit in a child process, and the parent
 * reads the files left behind to see whether the writer finished, streams were flushed and
 * handlers ran.
 */
#include "Platform/gl/QuickExit.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A thread named as the driver names its cache writer: it works (spins)
// for a while, leaves a mark, then waits for jobs that never come.
class Writer {
public:
    Writer(std::chrono::milliseconds work, std::string mark = {}) : mark_(std::move(mark)) {
        thread_ = std::thread([this, work] {
            pthread_setname_np(pthread_self(), "test:disk$0");
            named_ = true;
            const auto until = std::chrono::steady_clock::now() + work;
            // Checking stop_ here lets the destructor end a ten-second spin at once.
            while (std::chrono::steady_clock::now() < until && !stop_) {
            }
            if (!mark_.empty())
                std::ofstream(mark_) << "written";
            std::unique_lock<std::mutex> hold(mutex_);
            wake_.wait(hold, [this] { return stop_.load(); });
        });
        // The constructor returns only once the thread carries its name, so a check made right
        // afterwards cannot miss it.
        while (!named_)
            std::this_thread::sleep_for(1ms);
    }
    ~Writer() {
        {
            // Without the lock, stop_ could change between the waiter's test and its sleep; the
            // notification would be lost and the join would hang.
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    std::string mark_;
    std::atomic<bool> named_{false}, stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

bool IdleWithin(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        if (Gl::ShaderCacheWriterIdle())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

} // namespace

TEST(QuickExitTest, CacheWriterIsBusyWhileWorkingAndIdleWhileWaiting) {
    EXPECT_TRUE(Gl::ShaderCacheWriterIdle()) << "no writer at all";
    {
        Writer writer(10s);
        EXPECT_FALSE(Gl::ShaderCacheWriterIdle());
    }
    Writer writer(0ms);
    // Even with no work the thread needs a moment to reach its wait, so idleness is polled for
    // rather than expected at once.
    EXPECT_TRUE(IdleWithin(5s));
}

TEST(QuickExitTest, ExitWaitsForCacheWriterFlushesStreamsAndRunsQuickExitHandlers) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "under the sanitizers the process exits normally";
#endif
    // The child runs the test again from the start: it finds the folder
    // the parent made through the environment.
    if (!std::getenv("QUICK_EXIT_TEST_FOLDER")) {
        // The name holds the process id, so a child making its own folder would end up in a
        // different one.
        const auto made =
            std::filesystem::temp_directory_path() / ("quick-exit-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        ::setenv("QUICK_EXIT_TEST_FOLDER", made.c_str(), 1);
    }
    const std::filesystem::path folder = std::getenv("QUICK_EXIT_TEST_FOLDER");
    const std::string mark = (folder / "mark").string(), text = (folder / "text").string();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 3 can come only from QuickExit, since returning from it leads to exit(1). The stream is
    // deliberately left unclosed. The writer is static so that no scope exit joins it, and
    // handlerMark is static because a handler without captures can reach nothing else.
    EXPECT_EXIT(
        {
            std::FILE* out = std::fopen(text.c_str(), "w");
            std::fputs("buffered", out);
            static std::string handlerMark;
            handlerMark = (folder / "handler").string();
            std::at_quick_exit([] { std::ofstream(handlerMark) << "ran"; });
            static Writer writer(200ms, mark);
            Gl::QuickExit(3, 10000);
            std::exit(1);
        },
        testing::ExitedWithCode(3), "");
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::string s;
        std::getline(in, s);
        return s;
    };
    EXPECT_EQ(read(mark), "written") << "the writer's job was cut short";
    EXPECT_EQ(read(text), "buffered");
    EXPECT_EQ(read(folder / "handler"), "ran");
    std::filesystem::remove_all(folder);
    ::unsetenv("QUICK_EXIT_TEST_FOLDER");
}
