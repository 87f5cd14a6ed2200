/*
 * Finds the socket paths in a folder owned by the user, connects to them and moves whole frames
 * across. Connect accepts a peer only when the kernel reports the same user id as this process.
 * Send and Receive share one loop that hides partial transfers, and both hold to the same frame
 * limit. Path problems are thrown as exceptions, while socket problems come back as return values.
 */
#include "Platform/automation/HostSocket.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Automation::HostSocket {

namespace {

// Moves all `size` bytes with `step` (send or receive), retrying when interrupted.
template <class Data, class Step> bool Transfer(Data* data, size_t size, Step step) {
    // A size of zero succeeds without calling step, which lets an empty payload through.
    while (size > 0) {
        const ssize_t n = step(data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero from recv means the peer has closed, so it counts as failure just like an error.
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// MSG_NOSIGNAL makes a broken connection return an error instead of raising SIGPIPE, which by
// default ends the process.
bool WriteAll(int fd, const char* data, size_t size) {
    return Transfer(data, size, [fd](const char* p, size_t n) { return ::send(fd, p, n, MSG_NOSIGNAL); });
}

bool ReadAll(int fd, char* data, size_t size) {
    return Transfer(data, size, [fd](char* p, size_t n) { return ::recv(fd, p, n, 0); });
}

// lstat does not follow a symbolic link, so a link to a folder is refused. No group or other bits
// may be set: mode 0700 passes, 0750 does not.
bool OwnPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

std::string RuntimeFolder() {
    const char* env = std::getenv("XDG_RUNTIME_DIR");
    // A relative value is treated like an unset one and leads to the folder in /tmp.
    if (env && env[0] == '/') {
        std::string folder = env;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            throw std::runtime_error("The runtime folder " + folder + " is not the user's own folder.");
        return folder;
    }
    const std::string folder = "/tmp/dioramix-" + std::to_string(::getuid());
    // An existing folder is no error at this point; the check below decides whether it may be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("The runtime folder " + folder + " cannot be made: " + std::strerror(errno));
    if (!OwnPrivateFolder(folder))
        throw std::runtime_error("The runtime folder " + folder + " is not a private folder of the user.");
    return folder;
}

std::string Path() {
    return RuntimeFolder() + "/dioramix-host.socket";
}

std::string ProgramPath(std::string_view progId) {
    std::string name;
    for (char c : progId)
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                    : '-';
    return RuntimeFolder() + "/dioramix-" + name + ".socket";
}

long PeerUid(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return static_cast<long>(cred.uid);
}

long PeerPid(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return 0;
    return static_cast<long>(cred.pid);
}

int Connect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Equal length is refused too, because the terminating zero needs the last byte.
    if (path.size() >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    while (rc != 0 && errno == EINTR);
    // PeerUid gives -1 when the lookup fails, which matches no user id here, so an unknown peer is
    // turned away as well.
    if (rc != 0 || PeerUid(fd) != static_cast<long>(::getuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string Frame(std::uint8_t kind, std::string_view payload) {
    // The length counts the kind byte but not itself: a 3-byte payload gives length 4 and 8 bytes
    // in all.
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size() + 1);
    std::string out;
    out.reserve(payload.size() + 5);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    out.push_back(static_cast<char>(kind));
    out.append(payload);
    return out;
}

bool Send(int fd, std::uint8_t kind, std::string_view payload) {
    // Checked before anything is written, so the connection stays usable after an oversized
    // payload is refused.
    if (payload.size() + 1 > MaxFrame)
        return false;
    const std::string bytes = Frame(kind, payload);
    return WriteAll(fd, bytes.data(), bytes.size());
}

// On false, kind and payload may already have been changed and must not be used.
bool Receive(int fd, std::uint8_t& kind, std::string& payload) {
    unsigned char head[5];
    if (!ReadAll(fd, reinterpret_cast<char*>(head), sizeof head))
        return false;
    const std::uint32_t length =
        head[0] | head[1] << 8 | head[2] << 16 | static_cast<std::uint32_t>(head[3]) << 24;
    // A length of 0 would lack even the kind byte and make the subtraction below wrap around.
    if (length == 0 || length > MaxFrame)
        return false;
    kind = head[4];
    payload.resize(length - 1);
    return ReadAll(fd, payload.data(), payload.size());
}

} // namespace Automation::HostSocket
