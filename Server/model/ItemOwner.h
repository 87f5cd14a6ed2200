#pragma once

namespace DmData {

class DisplayItem;

// Receives the items created for it: item constructors and Clone hand each
// new item to the owner they were given. The owner takes ownership.
class ItemOwner {
public:
    virtual ~ItemOwner() = default;
    virtual void AddItem(DisplayItem* item) = 0;
};

} // namespace DmData
