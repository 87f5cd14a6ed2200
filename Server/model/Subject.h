#pragma once
#include <vector>

namespace DmData {

// The receiving side of a subject's notifications.
class Observer {
public:
    virtual ~Observer() = default;

    // The subject changed. Hint 1: only its placement changed (a move or a
    // rotation); 0: any other change.
    virtual void Update(int hint) = 0;
    // The subject is being destroyed; an observer that keeps a pointer to
    // it clears it here.
    virtual void SubjectDestroyed() {}
};

// The notifying side: a list of observers it does not own, in attach order.
// The same observer may be attached more than once and then hears each
// notification once per entry. Observers must not attach or detach from
// inside Update.
class Subject {
public:
    Subject() = default;
    // A copy starts with no observers and unmuted; assignment keeps the
    // observers and the mute flag of the target: observers watch an object,
    // not its value.
    Subject(const Subject&) {}
    Subject& operator=(const Subject&) { return *this; }
    // Tells every observer, in order, that the subject is going away.
    virtual ~Subject();

    virtual void Attach(Observer* observer);
    // Removes the first entry of the observer; nothing when absent.
    virtual void Detach(Observer* observer);
    // Calls Update(hint) on every observer in order, unless muted.
    virtual void Notify(int hint);
    // While muted, notifications are dropped, not queued.
    virtual void SetMuted(bool muted);

    bool IsMuted() const { return muted_; }
    const std::vector<Observer*>& GetObservers() const { return observers_; }

private:
    std::vector<Observer*> observers_;
    bool muted_ = false;
};

} // namespace DmData
