#pragma once
#include "Platform/automation/Dispatch.h"

#include <cstdint>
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
    // A property write has no answer to wait for: inside a call group it
    // goes with the group's other calls.
    Automation::Variant Invoke(const char* member, Automation::CallKind kind,
                               std::vector<Automation::Variant> args) const {
        if (kind == Automation::CallKind::Put) {
            dispatch_.Post(member, kind, std::move(args));
            return {};
        }
        return dispatch_.Invoke(member, kind, std::move(args));
    }
    // A text result cut to its first `bytes` bytes.
    std::string InvokeTextStart(const char* member, std::vector<Automation::Variant> args,
                                std::uint32_t bytes) const {
        return dispatch_.Invoke(member, Automation::CallKind::Call, std::move(args), bytes).ToText();
    }
    // A method call whose result nobody reads: it may go with a call group.
    void Post(const char* member, std::vector<Automation::Variant> args) const {
        dispatch_.Post(member, Automation::CallKind::Call, std::move(args));
    }
    Automation::Dispatch Wrap(const Automation::Variant& result) const { return dispatch_.Wrap(result); }

private:
    Automation::Dispatch dispatch_;
};
