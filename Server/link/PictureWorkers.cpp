#include "Server/link/PictureWorkers.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace DmRenderer {

namespace {

// The descriptor a picture process finds its socket on.
constexpr int ChildSocket = 3;

// The processors this process may run on.
int Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The environment of `count` picture processes: the software renderer
// starts as many drawing threads as there are processors in each process
// unless told otherwise, so they share the processors out (unless the user
// set the number).
std::vector<std::string> PictureProcessEnvironment(int count) {
    std::vector<std::string> environment;
    for (char** e = environ; e && *e; ++e)
        environment.emplace_back(*e);
    if (!std::getenv("LP_NUM_THREADS")) {
        const int processors = Processors();
        const int each = std::max(1, (processors + std::max(count, 1) - 1) / std::max(count, 1));
        environment.push_back("LP_NUM_THREADS=" + std::to_string(each));
    }
    return environment;
}

} // namespace

int PictureWorkers::ChooseCount(int pictures) {
    if (const char* set = std::getenv("DIORAMIX_PICTURE_PROCESSES"); set && *set) {
        char* end = nullptr;
        const long n = std::strtol(set, &end, 10);
        if (end && *end == '\0' && n >= 0)
            return static_cast<int>(std::min<long>(n, std::max(pictures, 0)));
    }
    if (pictures < 2)
        return 0;
    return std::min(pictures, Processors());
}

PictureWorkers::PictureWorkers(const std::vector<std::string>& command, int count) {
    if (command.empty())
        return;
    std::vector<std::string> environment = PictureProcessEnvironment(count);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (int i = 0; i < count; ++i) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            break;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 clears close-on-exec on the child's copy.
        posix_spawn_file_actions_adddup2(&actions, fds[1], ChildSocket);
        std::vector<std::string> args = command;
        args.push_back(std::to_string(ChildSocket));
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (failed != 0) {
            ::close(fds[0]);
            break;
        }
        Worker worker;
        worker.pid = pid;
        worker.fd = fds[0];
        workers_.push_back(std::move(worker));
    }
}

PictureWorkers::~PictureWorkers() {
    // A closed socket ends a process after the picture it is making.
    for (Worker& w : workers_)
        if (w.fd >= 0) {
            ::close(w.fd);
            w.fd = -1;
        }
    for (Worker& w : workers_) {
        if (w.pid <= 0)
            continue;
        // Pictures of an ended job are not waited for.
        if (!w.queue.empty())
            ::kill(w.pid, SIGKILL);
        while (::waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void PictureWorkers::Kill(Worker& worker) {
    worker.dead = true;
    for (int ticket : worker.queue)
        tickets_.erase(ticket);
    worker.queue.clear();
    if (worker.fd >= 0)
        ::close(worker.fd);
    worker.fd = -1;
    if (worker.pid > 0) {
        ::kill(worker.pid, SIGKILL);
        while (::waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        worker.pid = 0;
    }
}

bool PictureWorkers::CanSubmit(int depth) const {
    return std::any_of(workers_.begin(), workers_.end(), [depth](const Worker& w) {
        return !w.dead && static_cast<int>(w.queue.size()) < depth;
    });
}

bool PictureWorkers::Submit(int ticket, const BatchPictureJob& job, int depth) {
    for (;;) {
        Worker* best = nullptr;
        for (Worker& w : workers_)
            if (!w.dead && static_cast<int>(w.queue.size()) < depth &&
                (!best || w.queue.size() < best->queue.size()))
                best = &w;
        if (!best)
            return false;
        if (SendBatchPictureJob(best->fd, job)) {
            best->queue.push_back(ticket);
            tickets_[ticket] = static_cast<std::size_t>(best - workers_.data());
            return true;
        }
        Kill(*best);
    }
}

bool PictureWorkers::Wait(int ticket, BatchPictureResult& result) {
    const auto found = tickets_.find(ticket);
    if (found == tickets_.end())
        return false;
    Worker& w = workers_[found->second];
    // Results come in the order the jobs went: those before it are read
    // and dropped (their tickets were given up).
    while (!w.queue.empty()) {
        const int next = w.queue.front();
        BatchPictureResult got;
        if (!ReceiveBatchPictureResult(w.fd, got)) {
            Kill(w);
            return false;
        }
        w.queue.pop_front();
        tickets_.erase(next);
        if (next == ticket) {
            result = std::move(got);
            return true;
        }
    }
    return false;
}

} // namespace DmRenderer
