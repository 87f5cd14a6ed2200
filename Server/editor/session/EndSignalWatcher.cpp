/*
 * Carries a signal from its handler to the event loop through a socket pair: OnSignal writes the
 * number as one byte, the notifier wakes, and Deliver calls the callback outside the handler. The
 * descriptors and earlier handlers are static, because a signal handler has no object to work on.
 */
#include "Server/editor/session/EndSignalWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace DmView {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// The pair the handler writes the signal number into; -1 when no watcher.
int writeEnd = -1;
int readEnd = -1;
struct sigaction previous[std::size(kSignals)];

} // namespace

EndSignalWatcher::EndSignalWatcher(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    int pair[2];
    // On this return notifier_ stays null, so the destructor leaves another watcher's descriptors
    // and handlers alone.
    if (writeEnd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    ::fcntl(pair[0], F_SETFL, O_NONBLOCK);
    ::fcntl(pair[1], F_SETFL, O_NONBLOCK);
    writeEnd = pair[0];
    readEnd = pair[1];
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Deliver(); });
    // Handlers go in last, once the descriptors they write to exist.
    struct sigaction action {};
    action.sa_handler = &EndSignalWatcher::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previous[i]);
}

EndSignalWatcher::~EndSignalWatcher() {
    if (!notifier_)
        return;
    // The earlier handlers return before the descriptors close, so no later signal writes to a
    // closed one.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    delete notifier_;
    ::close(writeEnd);
    ::close(readEnd);
    writeEnd = readEnd = -1;
}

void EndSignalWatcher::OnSignal(int signal) {
    // Only what is safe in a signal handler: one byte into the pair.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (writeEnd >= 0) {
        // The descriptor does not block, so a full buffer loses the byte instead of hanging the
        // program.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = saved;
}

void EndSignalWatcher::Deliver() {
    unsigned char number = 0;
    // Several signals may wait behind one notification. The read end does not block, so the loop
    // ends once it is drained.
    while (::read(readEnd, &number, 1) == 1)
        if (onSignal_)
            onSignal_(number);
}

} // namespace DmView
