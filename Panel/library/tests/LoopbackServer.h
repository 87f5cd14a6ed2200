/*
 * Runs a small Python HTTP server as a child process for as long as the object lives. The
 * constructor starts it and reads its port number through a pipe, and the destructor stops it and
 * waits for its end.
 */
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace LibraryTest {

// The tests' library host: testdata/library_server.py serving a folder on a
// free loopback port, started by the test and ended with it.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::string& root) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const std::string script =
                std::string(DM_SOURCE_DIR) + "/Panel/library/tests/testdata/library_server.py";
            ::execlp("python3", "python3", script.c_str(), root.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // Reading the port also waits for the server to start. If the child exits without
        // printing, the pipe ends and the port stays 0, which tests check first.
        FILE* in = ::fdopen(out[0], "r");
        if (in && std::fscanf(in, "%d", &port_) != 1)
            port_ = 0;
        if (in)
            std::fclose(in);
    }
    ~LoopbackServer() {
        // Without this guard, kill with -1 would signal other processes too.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "http://" + Host() + "/" + path; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace LibraryTest
