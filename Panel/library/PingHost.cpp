/*
 * Checks whether a host answers and how fast. PingHost resolves the name to an IPv4 address, then
 * tries an ICMP datagram socket, then a raw one, and turns to a TCP connection only when no echo
 * socket is to be had. One request is sent and one answer read within the time limit. The outcome
 * goes into the reply, while the error and the method used are kept per thread for PingLastError
 * and PingLastMethod.
 */
#include "Panel/library/PingHost.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/icmp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DioramixPanel {

namespace {

// Kept per thread, so that checks running at once on several threads don't overwrite each other's
// result.
thread_local int lastError = 0;
thread_local PingMethod lastMethod = PingMethod::Datagram;

// The count is cut to 32 bits and wraps after about 49.7 days. It only fills the request's time
// stamp; round trips are measured with the full clock.
std::uint32_t TickMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Returns false so that a failing path can record its error and leave in one statement.
bool Fail(int error) {
    lastError = error;
    return false;
}

// Owns a descriptor and closes it on every way out of the scope. It has no guard against copying,
// and a copy would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            // close may change errno, so the value from before is put back.
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
    }
    int Fd() const { return fd_; }

private:
    int fd_;
};

// Never negative, because poll takes a negative timeout as "wait without end". A deadline already
// past gives 0, which only looks for an answer that is there.
int RemainingMs(std::chrono::steady_clock::time_point end) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Measures the time until the host accepts or refuses a TCP connection. No data is sent, and the
// socket closes on return.
bool Connect(const sockaddr_in& to, int port, PingReply& reply, int timeoutMs) {
    lastMethod = PingMethod::Connect;
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.Fd() < 0)
        return Fail(errno);
    sockaddr_in target = to;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    const auto start = std::chrono::steady_clock::now();
    // A non-blocking connect normally ends with EINPROGRESS, and poll then waits for its outcome.
    // An immediate refusal skips the wait and counts as an answer.
    if (::connect(s.Fd(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS) {
        if (errno != ECONNREFUSED)
            return Fail(errno);
    } else {
        pollfd p{s.Fd(), POLLOUT, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0)
            return Fail(errno);
        if (ready == 0)
            return Fail(ETIMEDOUT);
        // A socket turns writable when the connection fails too, so the real outcome has to be
        // read from SO_ERROR.
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &error, &length);
        // A refusal is an answer of the host.
        if (error != 0 && error != ECONNREFUSED)
            return Fail(error);
    }
    reply.address = to.sin_addr.s_addr;
    reply.roundTripMs = static_cast<unsigned>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
    lastError = 0;
    return true;
}

} // namespace

int PingLastError() {
    return lastError;
}

PingMethod PingLastMethod() {
    return lastMethod;
}

// Ones' complement of the sum of 16-bit words, low byte first; an odd last byte counts as a low
// byte. For 08 00 45 45 the words are 0x0008 and 0x4545, their sum 0x454D and the result 0xBAB2.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] | (data[i + 1] << 8));
    if (i < size)
        sum += data[i];
    // Folding once may carry again: 0x1FFFF becomes 0x10000 and only then 1.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::vector<std::uint8_t> BuildEchoRequest(std::uint16_t identifier, std::uint32_t tick,
                                           std::size_t dataSize) {
    // Eight bytes of ICMP header and four of time stamp come before the data, so a dataSize of 8
    // makes 20 bytes.
    std::vector<std::uint8_t> request(12 + dataSize, 0x45);
    request[0] = 8; // echo request
    request[1] = 0;
    request[2] = request[3] = 0;
    // Identifier and time stamp in the machine's order, as the words are
    // summed; the checksum covers them either way.
    std::memcpy(&request[4], &identifier, 2);
    request[6] = request[7] = 0;
    std::memcpy(&request[8], &tick, 4);
    // Summed last, over the finished packet with its checksum field still zero. Any byte changed
    // afterwards would make the checksum wrong.
    const std::uint16_t checksum = InternetChecksum(request.data(), request.size());
    std::memcpy(&request[2], &checksum, 2);
    return request;
}

bool IsEchoReply(const std::uint8_t* data, std::size_t size, bool ipHeader, std::uint16_t identifier) {
    // The low four bits of an IPv4 header's first byte give its length in 32-bit words: 0x45 means
    // 5 words, so the ICMP part starts at byte 20 and at least 28 bytes are needed.
    const std::size_t at = ipHeader ? (size > 0 ? (data[0] & 0x0f) * 4u : 0u) : 0u;
    if (size == 0 || size < at + 8)
        return false;
    // Type 0 is an echo reply.
    if (data[at] != 0)
        return false;
    std::uint16_t id;
    std::memcpy(&id, &data[at + 4], 2);
    return id == identifier;
}

bool PingHost(const std::string& host, PingReply& reply, int timeoutMs, std::size_t dataSize,
              int fallbackPort, bool echo) {
    if (dataSize < 8)
        return Fail(ENOBUFS);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // A numeric address is taken as it is; only other names go to the resolver.
    if (::inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        const int resolved = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
        // Resolver codes are not errno values. Only EAI_SYSTEM leaves its reason in errno; other
        // failures are reported as EHOSTUNREACH.
        if (resolved != 0 || !found)
            return Fail(resolved == EAI_SYSTEM ? errno : EHOSTUNREACH);
        to.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }

    // An unprivileged echo socket where the system allows it, else a raw one.
    bool raw = false;
    int fd = echo ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP) : -1;
    if (fd < 0 && echo) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = fd >= 0;
    }
    // The connection stands in only for a socket that could not be opened. An echo that gets no
    // answer fails without trying it.
    if (fd < 0)
        return Connect(to, fallbackPort, reply, timeoutMs);
    lastMethod = raw ? PingMethod::Raw : PingMethod::Datagram;
    Socket s(fd);
    std::uint16_t identifier = static_cast<std::uint16_t>(::getpid() & 0xffff);
    if (raw) {
        // Only echo replies: the raw socket also sees requests on the loopback.
        icmp_filter filter{~(1u << ICMP_ECHOREPLY)};
        ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }
    const std::vector<std::uint8_t> request = BuildEchoRequest(identifier, TickMs(), dataSize);
    const auto start = std::chrono::steady_clock::now();
    if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) <
        0)
        return Fail(errno);
    // Must follow the send, which is what gives the unbound socket its port. The port stays in
    // network order, as IsEchoReply compares the raw bytes.
    if (!raw) {
        // The system puts its own identifier (the socket's port) into the request.
        sockaddr_in self{};
        socklen_t length = sizeof self;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &length) == 0)
            identifier = self.sin_port;
    }
    // The limit counts from before the send, so time spent sending is part of it.
    const auto end = start + std::chrono::milliseconds(timeoutMs);
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, RemainingMs(end));
    if (ready < 0)
        return Fail(errno);
    if (ready == 0)
        return Fail(ETIMEDOUT);
    std::uint8_t buffer[1024];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got =
        ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0)
        return Fail(errno);
    const auto now = std::chrono::steady_clock::now();
    // One datagram is read and judged; a different one ends the check instead of being skipped.
    if (!IsEchoReply(buffer, static_cast<std::size_t>(got), raw, identifier))
        return Fail(EPROTO);
    reply.address = from.sin_addr.s_addr;
    reply.roundTripMs =
        static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
    lastError = 0;
    return true;
}

} // namespace DioramixPanel
