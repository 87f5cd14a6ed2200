#include "Server/model/SelectionHolder.h"

#include <algorithm>

namespace DmData {

SelectionHolder::~SelectionHolder() = default;

void SelectionHolder::Clear() {
    items_.clear();
    subItemMode_ = false;
}

bool SelectionHolder::IsEmpty() const {
    return items_.empty();
}

int SelectionHolder::GetCount() const {
    return static_cast<int>(items_.size());
}

bool SelectionHolder::IsSelected(const DisplayItem* item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
}

DisplayItem* SelectionHolder::Select(DisplayItem* item, bool) {
    Clear();
    if (item)
        items_.push_back(item);
    return item;
}

void SelectionHolder::Deselect(DisplayItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end())
        items_.erase(it);
}

void SelectionHolder::ToggleItem(DisplayItem* item) {
    if (!item)
        return;
    if (IsSelected(item))
        Deselect(item);
    else
        items_.push_back(item);
}

void SelectionHolder::MoveBy(const Vertex& delta) {
    for (DisplayItem* item : items_)
        item->MoveBy(delta);
}

void SelectionHolder::BeginDragDisplay() {
    for (DisplayItem* item : items_)
        item->BeginDragDisplay();
}

void SelectionHolder::EndDragDisplay() {
    for (DisplayItem* item : items_)
        item->EndDragDisplay();
}

void SelectionHolder::Translate(const Vertex&) {}

void SelectionHolder::Duplicate(const Vertex&, bool, int) {}

void SelectionHolder::GetItems(ItemSet& out, bool, bool) const {
    // Only groups enter the sub-item mode; outside it every selected item
    // counts.
    out.insert(items_.begin(), items_.end());
}

} // namespace DmData
