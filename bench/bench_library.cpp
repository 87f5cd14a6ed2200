// The picture library's figures: reading and merging a large index, a large
// download from a server on the loopback with its progress (from the tests'
// Python server and from a minimal server in this program, which shows what
// the downloader itself reaches), how soon a cancel ends a transfer, and
// inserting a library item's slide and shapes through the presentation host.
#include "BenchTiming.h"
#include "Panel/library/GetWebFile.h"
#include "Panel/library/Library.h"
#include "Panel/library/LibraryItem.h"
#include "Platform/office/host/tests/HostProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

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

// Times the library in stages that share one temporary folder: index reading and writing,
// downloads, cancels, and last the insertion through the host. Queue links the downloader to main:
// the poster given to GetWebFile appends each message under the lock, and End takes them off in
// order until one is not a progress message. One Queue and one downloader serve all the transfers,
// so after each Get that returns 200 an End must follow before the next Get, or left-over messages
// would be counted in the wrong run.
struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::pair<int, std::uintptr_t>> messages;
    // The function captures this, so the Queue must outlive its holder; main declares the queue
    // before the downloader, which is therefore destroyed first.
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
            // The condition catches messages posted before the wait began and ignores spurious
            // wakeups. There is no time limit: without a final message this blocks.
            ready.wait(lock, [&] { return !messages.empty(); });
            const auto m = messages.front();
            messages.pop_front();
            // Whatever is not progress ends the transfer, failures too; the caller compares the
            // returned number with WM_DOWNLOAD_NEXT. The count is added to, so callers start it at
            // 0.
            if (m.first != WM_DOWNLOAD_PROGRESS)
                return m.first;
            ++progress;
        }
    }
};

// Runs the tests' Python server as a child process and takes its port from the first number the
// child prints. The port stays 0 when that fails, which main checks.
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
        // The parent's write end is closed by now, so a child that dies without printing gives end
        // of file here and not an endless wait: if python3 is not found, the child exits with 127,
        // fscanf reads nothing and port is 0.
        FILE* in = ::fdopen(out[0], "r");
        if (!in || std::fscanf(in, "%d", &port) != 1)
            port = 0;
        if (in)
            std::fclose(in);
    }
    ~Server() {
        // After a failed pipe or fork pid is -1, and kill with -1 would signal every process the
        // user may signal. The waitpid leaves no zombie behind.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Answers every request with one 200 body of `bytes` zero bytes, as fast as
// the loopback takes them.
struct FastServer {
    int listener = -1;
    // Stays 0 unless every step of the setup succeeded; main then skips the runs.
    int port = 0;
    long bytes;
    std::thread thread;
    explicit FastServer(long size) : bytes(size) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in address is still 0, so bind lets the system pick a free one and getsockname
        // reads back which.
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 4) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        // One thread serves the clients one after another, reusing a single block of 1 MiB for all
        // the bodies.
        thread = std::thread([this] {
            std::vector<char> block(1 << 20, 0);
            for (;;) {
                // Fails once the destructor has shut the listener down, which is how the thread
                // ends.
                const int client = ::accept(listener, nullptr, nullptr);
                if (client < 0)
                    return;
                // The request is not looked at, so any path gets the same answer.
                char request[4096];
                ::recv(client, request, sizeof request, 0);
                const std::string head =
                    "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes) +
                    "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
                ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
                // send may take less than it was offered, so left falls by what was really sent.
                // MSG_NOSIGNAL turns a client that hung up into an error result, where SIGPIPE
                // would end the whole benchmark.
                for (long left = bytes; left > 0;) {
                    const ssize_t sent =
                        ::send(client, block.data(),
                               static_cast<size_t>(std::min<long>(left, static_cast<long>(block.size()))),
                               MSG_NOSIGNAL);
                    if (sent <= 0)
                        break;
                    left -= sent;
                }
                ::close(client);
            }
        });
    }
    ~FastServer() {
        // The shutdown wakes a thread blocked in accept; the join must follow before the members
        // it reads are gone.
        if (listener >= 0) {
            ::shutdown(listener, SHUT_RDWR);
            ::close(listener);
        }
        if (thread.joinable())
            thread.join();
    }
};

// Stands in for the panel's dialogs: texts go to stderr and questions are answered with no, so
// nothing waits for a user.
class QuietPrompts : public PanelPrompts {
public:
    void Message(const std::string& text, Icon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    bool AskYesNo(const std::string&) override { return false; }
};

// Inserting slides and slide shapes of the sample deck (a library item)
// into a presentation through the host as its own process.
void BenchInsertion(const std::filesystem::path& data) {
    std::filesystem::create_directories(data / "items");
    // The copy's name without its extension is the name given to LibraryItem below.
    std::filesystem::copy_file(std::filesystem::path(DM_SOURCE_DIR) / "samples/sample-deck.pptx",
                               data / "items/slides.ppt");
    // Declared before the automation objects, so it is destroyed after them.
    HostTest::HostProcess host;
    const Automation::Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty()) {
        std::fprintf(stderr, "the presentation host did not start\n");
        return;
    }
    const Automation::Dispatch presentations = app.Wrap(app.Get("Presentations"));
    const Automation::Dispatch deck =
        presentations.Wrap(presentations.Call("Add", {Automation::Variant::Long(-1)}));
    const Automation::Dispatch slides = deck.Wrap(deck.Get("Slides"));
    // Gives the new deck one slide of its own, which the count at the end subtracts.
    slides.Call("Add", {Automation::Variant::Long(1), Automation::Variant::Long(12)});
    QuietPrompts prompts;
    const auto start = Bench::Clock::now();
    LibraryItem item("slides");
    item.SetType(5);
    if (!item.OpenPresentation((data / "items").string(), prompts))
        return;
    std::printf("library presentation opened in the host (%zu slides): %.1f ms\n",
                item.GetSlideNames().size(), Bench::SecondsSince(start) * 1e3);
    const int count = static_cast<int>(item.GetSlideNames().size());
    int next = 0;
    // Goes round the library's slides, numbered from 1: with 4 slides it takes 1, 2, 3, 4, 1 and
    // so on.
    const double slideMs = Bench::MedianMs(21, [&] { item.InsertSlide(1 + next++ % count, 1, prompts); });
    std::printf("library slide inserted into a presentation: %.2f ms (median of 21; goal < 300 ms)\n",
                slideMs);
    next = 0;
    // Starts at slide 2: with 4 slides it takes 2, 3, 4, 2. The deck needs at least two slides, as
    // the remainder is by count - 1.
    const double shapesMs =
        Bench::MedianMs(21, [&] { item.InsertSlideShapes(2 + next++ % (count - 1), prompts); });
    std::printf("library slide's shapes inserted (the earlier ones removed): %.2f ms (median of 21)\n",
                shapesMs);
    // Expects 22 slides less the first one. This relies on the shape insertions adding no slides.
    const long inserted = slides.Get("Count").ToLong() - 1;
    if (inserted != 21)
        std::fprintf(stderr, "%ld slides inserted, not 21\n", inserted);
    item = LibraryItem();
    deck.Call("Close");
}

} // namespace

// Returns 1 when the Python server does not start or a slow transfer is not accepted; failed
// downloads and insertions are only printed.
int main() {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("dm-bench-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data / "library");
    {
        // 10,000 items, one in ten listed twice with a higher revision.
        std::ofstream index(data / "library/index.txt");
        // Items 0, 10, 20 and so on get a second line, so 11,000 lines must merge to 10,000 items.
        for (int i = 0; i < 10000; ++i) {
            index << "host_item" << i << "\t1\tItem " << i << "\tCategory " << i % 20 << "\tIXP\n";
            if (i % 10 == 0)
                index << "host_item" << i << "\t2\tItem " << i << " again\tCategory\tIXP\n";
        }
    }
    // A new Library in each run, so that no run finds the index already loaded.
    const double readMs = Bench::MedianMs(15, [&] {
        Library local(Library::Local, data.string());
        if (local.Load().size() != 10000)
            std::fprintf(stderr, "wrong item count\n");
    });
    std::printf(
        "index of 10,000 items (11,000 lines) read and merged: %.2f ms (median of 15; goal < 50 ms)\n",
        readMs);
    // Loaded once outside the timing, so that only the writing is measured.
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
    // 52,428,800 bytes. The rates divide by 1e6, so a run of 0.25 s prints as 210 MB/s.
    const long bytes = 50l << 20;
    for (int run = 0; run < 3; ++run) {
        long progress = 0;
        const auto start = Bench::Clock::now();
        const int status = downloader.Get("", "127.0.0.1", server.port, "big/" + std::to_string(bytes),
                                          (data / "big.bin").string());
        // End is entered only after a 200, since it has no time limit and a refused transfer may
        // post nothing.
        const int end = status == 200 ? queue.End(progress) : 0;
        const double seconds = Bench::SecondsSince(start);
        std::printf("50 MB download on the loopback from the tests' Python server: %s, %.0f MB/s, %ld "
                    "progress messages (goal > 200 MB/s)\n",
                    end == WM_DOWNLOAD_NEXT ? "done" : "FAILED", bytes / seconds / 1e6, progress);
    }
    {
        FastServer fast(bytes);
        for (int run = 0; run < 3 && fast.port; ++run) {
            long progress = 0;
            const auto start = Bench::Clock::now();
            const int status = downloader.Get("", "127.0.0.1", fast.port, "big", (data / "big.bin").string());
            const int end = status == 200 ? queue.End(progress) : 0;
            const double seconds = Bench::SecondsSince(start);
            std::printf("50 MB download from a minimal server in this program: %s, %.0f MB/s, %ld progress "
                        "messages\n",
                        end == WM_DOWNLOAD_NEXT ? "done" : "FAILED", bytes / seconds / 1e6, progress);
        }
    }
    Bench::Spread cancels;
    for (int run = 0; run < 5; ++run) {
        long progress = 0;
        if (downloader.Get("", "127.0.0.1", server.port, "slow/1000000", (data / "slow.bin").string()) != 200)
            return 1;
        ::usleep(100000);
        // The clock starts after a pause of 100 ms, which gives the transfer time to get under
        // way, and stops when End has drained the waiting progress messages and met the final one.
        const auto start = Bench::Clock::now();
        downloader.Cancel();
        queue.End(progress);
        cancels.values.push_back(Bench::SecondsSince(start) * 1e3);
    }
    std::printf("cancel until the worker ended on a slow server: median %.1f ms (goal < 100 ms)\n",
                cancels.Median());
    BenchInsertion(data);
    // With an error code a failed removal does not throw after the figures are printed.
    std::error_code error;
    std::filesystem::remove_all(data, error);
    return 0;
}
