#pragma once
#include <string>

namespace DmControl {

// A progress window for long conversions that run without pumping the
// user interface. The user interface supplies the real one; without it
// nothing is shown.
class ProgressService {
public:
    virtual ~ProgressService() = default;

    // Shows a window captioned title whose bar runs from 0 to steps.
    virtual void Begin(const std::string& title, int steps) = 0;
    // Moves the bar on by one step.
    virtual void Step() = 0;
    // Closes the window Begin showed.
    virtual void End() = 0;
};

// The installed service, or one that does nothing.
ProgressService& GetProgressService();
// Installs the user interface's service (null restores the silent one).
// The service must outlive its use.
void SetProgressService(ProgressService* service);

// One task's progress on the installed service: begun when made, ended
// when destroyed, so that an error leaves no window behind.
class ProgressScope {
public:
    ProgressScope(const std::string& title, int steps);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void Step() { service_.Step(); }

private:
    ProgressService& service_;
};

} // namespace DmControl
