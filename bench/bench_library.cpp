// The picture library's figures: reading and merging a large index, a large
// download from a server on the loopback with its progress, and how soon a
// cancel ends a transfer.
#include "BenchTiming.h"
#include "Panel/library/GetWebFile.h"
#include "Panel/library/Library.h"

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

using namespace DioramixPanel;

namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::pair<int, std::uintptr_t>> messages;
    MessagePoster Poster() {
        return [this](int message, std::uintptr_t, std::uintptr_t lParam) {
            std::lock_guard lock(mutex);
            messages.emplace_back(message, lParam);
            ready.notify_all();
        };
    }
    // Waits for the end of a transfer; counts the progress messages.
    int End(long& progress) {
        std::unique_lock lock(mutex);
        for (;;) {
            ready.wait(lock, [&] { return !messages.empty(); });
            const auto m = messages.front();
            messages.pop_front();
            if (m.first != WM_DOWNLOAD_PROGRESS)
                return m.first;
            ++progress;
        }
    }
};

struct Server {
    pid_t pid = -1;
    int port = 0;
    explicit Server(const std::string& root) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            const std::string script =
                std::string(DM_SOURCE_DIR) + "/Panel/library/tests/testdata/library_server.py";
            ::execlp("python3", "python3", script.c_str(), root.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* in = ::fdopen(out[0], "r");
        if (!in || std::fscanf(in, "%d", &port) != 1)
            port = 0;
        if (in)
            std::fclose(in);
    }
    ~Server() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

int main() {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("dm-bench-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data / "library");
    {
        // 10,000 items, one in ten listed twice with a higher revision.
        std::ofstream index(data / "library/index.txt");
        for (int i = 0; i < 10000; ++i) {
            index << "host_item" << i << "\t1\tItem " << i << "\tCategory " << i % 20 << "\tIXP\n";
            if (i % 10 == 0)
                index << "host_item" << i << "\t2\tItem " << i << " again\tCategory\tIXP\n";
        }
    }
    const double readMs = Bench::MedianMs(15, [&] {
        Library local(Library::Local, data.string());
        if (local.Load().size() != 10000)
            std::fprintf(stderr, "wrong item count\n");
    });
    std::printf(
        "index of 10,000 items (11,000 lines) read and merged: %.2f ms (median of 15; goal < 50 ms)\n",
        readMs);
    Library local(Library::Local, data.string());
    local.Load();
    const double saveMs = Bench::MedianMs(15, [&] { local.SaveIndex(); });
    std::printf("index of 10,000 items written: %.2f ms (median of 15)\n", saveMs);

    Server server((data / "root").string());
    std::filesystem::create_directories(data / "root");
    if (server.port == 0) {
        std::fprintf(stderr, "the loopback server did not start\n");
        return 1;
    }
    Queue queue;
    GetWebFile downloader(queue.Poster());
    const long bytes = 50l << 20;
    for (int run = 0; run < 3; ++run) {
        long progress = 0;
        const auto start = Bench::Clock::now();
        const int status = downloader.Get("", "127.0.0.1", server.port, "big/" + std::to_string(bytes),
                                          (data / "big.bin").string());
        const int end = status == 200 ? queue.End(progress) : 0;
        const double seconds = Bench::SecondsSince(start);
        std::printf(
            "50 MB download on the loopback: %s, %.0f MB/s, %ld progress messages (goal > 200 MB/s)\n",
            end == WM_DOWNLOAD_NEXT ? "done" : "FAILED", bytes / seconds / 1e6, progress);
    }
    Bench::Spread cancels;
    for (int run = 0; run < 5; ++run) {
        long progress = 0;
        if (downloader.Get("", "127.0.0.1", server.port, "slow/1000000", (data / "slow.bin").string()) != 200)
            return 1;
        ::usleep(100000);
        const auto start = Bench::Clock::now();
        downloader.Cancel();
        queue.End(progress);
        cancels.values.push_back(Bench::SecondsSince(start) * 1e3);
    }
    std::printf("cancel until the worker ended on a slow server: median %.1f ms (goal < 100 ms)\n",
                cancels.Median());
    std::error_code error;
    std::filesystem::remove_all(data, error);
    return 0;
}
