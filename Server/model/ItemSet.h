#pragma once
#include <set>

namespace DmData {

class DisplayItem;

// Items ordered by identity; no other order is promised.
using ItemSet = std::set<DisplayItem*>;

} // namespace DmData
