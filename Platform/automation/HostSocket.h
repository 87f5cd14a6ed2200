#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Automation {

// The one socket of the presentation host and the frames sent over it: a
// 32-bit little-endian length, then a kind byte and the payload.
namespace HostSocket {

// Frame kinds of automation calls; other services use kinds from 32 on.
namespace Kind {
constexpr std::uint8_t Attach = 1;   // program id -> Attached
constexpr std::uint8_t Attached = 2; // root object id, 0 when the program is not served
constexpr std::uint8_t Invoke = 3;   // encoded request -> Result
constexpr std::uint8_t Result = 4;   // encoded reply
constexpr std::uint8_t AddRef = 5;   // object id, no answer
constexpr std::uint8_t Release = 6;  // object id, no answer
constexpr std::uint8_t FirstService = 32;
} // namespace Kind

// Largest frame accepted (kind byte and payload).
constexpr std::uint32_t MaxFrame = 64u << 20;

// The folder of the socket: $XDG_RUNTIME_DIR, or a private folder in /tmp
// when it is not set. Raises std::runtime_error when the folder is not the
// user's own.
std::string RuntimeFolder();
// The socket's path in that folder.
std::string Path();
// The socket of a program served by a process of its own rather than the
// host ("Excel.Application" -> dioramix-excel-application.socket).
std::string ProgramPath(std::string_view progId);

// Connects to the host's socket; -1 when no host answers there or the peer
// is not the same user.
int Connect(const std::string& path);
// The user id of a connected peer, or -1.
long PeerUid(int fd);
// The process id of a connected peer, or 0.
long PeerPid(int fd);

// Blocking frame transfer on a connected socket; false when the connection
// is broken or the frame is malformed.
bool Send(int fd, std::uint8_t kind, std::string_view payload);
bool Receive(int fd, std::uint8_t& kind, std::string& payload);

// The bytes of one frame.
std::string Frame(std::uint8_t kind, std::string_view payload);

} // namespace HostSocket

} // namespace Automation
