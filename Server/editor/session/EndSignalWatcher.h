#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace DmView {

// Turns SIGTERM and SIGHUP (a logout, a kill) into a call on the event loop,
// so that the editor ends as the user would end it rather than at once. One
// watcher at a time; the signals' earlier handlers come back when it goes.
class EndSignalWatcher : public QObject {
public:
    explicit EndSignalWatcher(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~EndSignalWatcher() override;
    EndSignalWatcher(const EndSignalWatcher&) = delete;
    EndSignalWatcher& operator=(const EndSignalWatcher&) = delete;

private:
    static void OnSignal(int signal);
    void Deliver();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace DmView
