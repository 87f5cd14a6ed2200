#pragma once
#include "Platform/automation/Dispatch.h"

#include <vector>

// The base of the wrappers of the presentation program's objects: one
// automation object reference, empty when there is no object. Wrappers are
// values; copies share the object.
class PptObject {
public:
    PptObject() = default;
    explicit PptObject(Automation::Dispatch dispatch) : dispatch_(std::move(dispatch)) {}

    bool IsEmpty() const { return dispatch_.IsEmpty(); }
    explicit operator bool() const { return !IsEmpty(); }
    const Automation::Dispatch& GetDispatch() const { return dispatch_; }
    // Lets go of the object; the wrapper becomes empty.
    void Release() { dispatch_.Release(); }

protected:
    // One call; nothing is called on an empty wrapper (the result is empty).
    Automation::Variant Invoke(const char* member, Automation::CallKind kind,
                               std::vector<Automation::Variant> args) const {
        return dispatch_.Invoke(member, kind, std::move(args));
    }
    Automation::Dispatch Wrap(const Automation::Variant& result) const { return dispatch_.Wrap(result); }

private:
    Automation::Dispatch dispatch_;
};
