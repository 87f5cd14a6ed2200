#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace DioramixPanel {

// The answer of a host check: the replying IPv4 address (network order) and
// the round trip in whole milliseconds.
struct PingReply {
    std::uint32_t address = 0;
    unsigned roundTripMs = 0;
};

// How the host was reached: an ICMP echo over an unprivileged datagram
// socket where the system allows it, over a raw socket where the process may
// open one, otherwise a TCP connection to the library's port (a refused
// connection counts as an answer: the host is there).
enum class PingMethod { Datagram, Raw, Connect };

// Sends one ICMP echo request with dataSize bytes of "E" and waits for the
// reply at most timeoutMs. On false, PingLastError() tells why: ENOBUFS (data
// size below 8), ETIMEDOUT (no answer in time), EPROTO (the answer is not
// this request's echo reply), or the system's error.
// echo false goes straight to the connection (the fallback's own check).
bool PingHost(const std::string& host, PingReply& reply, int timeoutMs, std::size_t dataSize,
              int fallbackPort = 80, bool echo = true);
int PingLastError();
// The method of the last PingHost call of this thread.
PingMethod PingLastMethod();

// The parts of the echo, for the checks above and their tests.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> BuildEchoRequest(std::uint16_t identifier, std::uint32_t tick,
                                           std::size_t dataSize);
// Whether a received datagram is the echo reply for the identifier; with
// ipHeader the datagram starts with its IPv4 header (raw sockets).
bool IsEchoReply(const std::uint8_t* data, std::size_t size, bool ipHeader, std::uint16_t identifier);

} // namespace DioramixPanel
