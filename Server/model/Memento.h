#pragma once
#include <memory>

namespace DmData {

class DisplayItem;

// A saved state of one item. Items take and restore their own states; a
// command keeps one memento of the kind it needs as a maker and asks it for
// the memento of each item it touches.
class Memento {
public:
    virtual ~Memento() = default;

    // A new memento of the same kind holding the item's state; null from a
    // memento that cannot serve as a maker.
    virtual std::unique_ptr<Memento> CreateFor(DisplayItem* item);
    virtual void RestoreTo(DisplayItem* item);
    // The hint the item passes to its observers when it restores this.
    virtual bool GetNotifyHint() const;
};

} // namespace DmData
