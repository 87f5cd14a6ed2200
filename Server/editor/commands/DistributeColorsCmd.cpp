/*
 * Spreads colours over an ordered set of items, from the colour of the first to that of the last.
 * A subclass's CaptureBefore fills entries_ with items and sort keys, then calls the base, which
 * sorts them and stores the two end colours. Execute turns each key into a fraction of the whole
 * span and colours the item accordingly, so it needs a capture before it. Colours pass through
 * virtual accessors, which lets the list variant colour a leaf inside each entry. The factory at
 * the end maps menu ids to the position and size variants.
 */
#include "Server/editor/commands/DistributeColorsCmd.h"

#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/List.h"
#include "Server/model/Mementos.h"
#include "Server/model/base/Position.h"
#include "Server/model/services/Renderer.h"

#include <algorithm>
#include <cmath>

namespace DmView {

namespace {

// Font colours have a memento of their own, while fill and line share the display properties one.
// The choice has to match what SetKindColor changes, or undo would restore the wrong part.
std::unique_ptr<DmData::Memento> MakerFor(ColorKind kind) {
    if (kind == ColorKind::Font)
        return std::make_unique<DmData::FontColorMemento>();
    return std::make_unique<DmData::DisplayPropertiesMemento>();
}

} // namespace

DistributeColorsCmd::DistributeColorsCmd(DmData::SelectionHolder& selection, ColorKind kind)
    : RootCommand(selection), kind_(kind) {
    SetMementoMaker(MakerFor(kind));
}

// Works on a given set of items instead of a selection, which is how the list variant passes its
// list.
DistributeColorsCmd::DistributeColorsCmd(const DmData::ItemSet& items, ColorKind kind) : kind_(kind) {
    items_ = items;
    SetMementoMaker(MakerFor(kind));
}

DistributeColorsCmd::~DistributeColorsCmd() = default;

// The font case leaves the switch, so the function ends in a return whatever the kind.
DmData::Color DistributeColorsCmd::GetKindColor(DmData::DisplayItem* item) const {
    switch (kind_) {
    case ColorKind::Fill:
        return item->GetFillColor();
    case ColorKind::Line:
        return item->GetLineColor();
    case ColorKind::Font:
        break;
    }
    return item->GetFontColor();
}

void DistributeColorsCmd::SetKindColor(DmData::DisplayItem* item, const DmData::Color& color) const {
    switch (kind_) {
    case ColorKind::Fill:
        item->SetFillColor(color);
        return;
    case ColorKind::Line:
        item->SetLineColor(color);
        return;
    case ColorKind::Font:
        item->SetFontColor(color);
        return;
    }
}

DmData::Color DistributeColorsCmd::GetItemColor(DmData::DisplayItem* item) {
    return GetKindColor(item);
}

void DistributeColorsCmd::SetItemColor(DmData::DisplayItem* item, const DmData::Color& color) {
    SetKindColor(item, color);
}

void DistributeColorsCmd::CaptureBefore() {
    // The sort is stable, so items with equal keys stay in the order in which the subclass added
    // them.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.second < b.second; });
    if (!entries_.empty()) {
        // The end colours are stored now because Execute overwrites items as it goes. This calls
        // the virtual getter, so a list entry gives the colour of its leaf.
        first_ = GetItemColor(entries_.front().first);
        last_ = GetItemColor(entries_.back().first);
    }
    RootCommand::CaptureBefore();
}

void DistributeColorsCmd::Execute() {
    // One item has no range to spread over, and the early return also covers the empty vector, for
    // which front() would be undefined.
    if (entries_.size() < 2)
        return;
    const double firstKey = entries_.front().second;
    const double span = entries_.back().second - firstKey;
    for (const auto& [item, key] : entries_) {
        if (!item || !GetItemColor(item).IsSet())
            continue;
        // Keys 10, 15 and 30 give 0, 0.25 and 1, so the spacing of the keys counts and not just
        // their order. When all the keys are equal the span is 0 and 0 / 0 gives NaN, which the
        // next test treats as the start.
        const double t = (key - firstKey) / span;
        if (t == 0.0 || std::isnan(t))
            SetItemColor(item, first_);
        else if (t == 1.0)
            SetItemColor(item, last_);
        else
            SetItemColor(item, DmData::BlendColor(last_, first_, t));
    }
}

DistributeColorsByPosCmd::DistributeColorsByPosCmd(DmData::SelectionHolder& selection, bool horizontal,
                                                   ColorKind kind)
    : DistributeColorsCmd(selection, kind), horizontal_(horizontal ? 1 : 0) {}

// Rebuilds the entries from the current projection on each capture. Without a renderer all keys
// stay 0, so Execute gives the first item's colour to every item that has one.
void DistributeColorsByPosCmd::CaptureBefore() {
    DmControl::Context* context = DmControl::Context::Current();
    DmRenderer::Renderer* renderer = context ? context->GetRenderer() : nullptr;
    entries_.clear();
    for (DmData::DisplayItem* item : items_) {
        double key = 0.0;
        if (renderer) {
            const DmRenderer::DepthPoint s = renderer->ProjectWithDepth(item->GetCenter());
            // Keys run left to right, or from the lowest item to the highest.
            key = horizontal_ ? s.point.x : s.point.y; // y grows upward
        }
        entries_.emplace_back(item, key);
    }
    DistributeColorsCmd::CaptureBefore();
}

DistributeColorsBySizeCmd::DistributeColorsBySizeCmd(DmData::SelectionHolder& selection, ColorKind kind)
    : DistributeColorsCmd(selection, kind) {}

// The smallest item comes first and supplies the start colour.
void DistributeColorsBySizeCmd::CaptureBefore() {
    entries_.clear();
    for (DmData::DisplayItem* item : items_) {
        DmData::Position position;
        item->GetPosition(position);
        entries_.emplace_back(item, position.GetCornerOffset().Length());
    }
    DistributeColorsCmd::CaptureBefore();
}

DistributeColorsByListSequenceCmd::DistributeColorsByListSequenceCmd(DmData::List* list,
                                                                     DmData::DisplayItem* chosen,
                                                                     ColorKind kind)
    : DistributeColorsCmd(DmData::ItemSet{list}, kind) {
    if (!list || !chosen)
        return;
    // The chosen item may sit deep inside a list entry, so its leaf index within that entry is
    // what carries over to the others. Without a chosen item the index stays -1.
    if (DmData::DisplayItem* entry = list->GetListItemOf(chosen))
        leafIndex_ = entry->GetLeafIndex(chosen);
}

void DistributeColorsByListSequenceCmd::CollectItems(DmData::ItemSet& out) {
    for (DmData::DisplayItem* item : items_)
        item->AddToSet(out);
}

void DistributeColorsByListSequenceCmd::CaptureBefore() {
    entries_.clear();
    int counter = 0;
    for (DmData::DisplayItem* item : items_) {
        // An item that belongs to a list stands for that whole list. Otherwise the item must
        // itself be a group, and anything else is skipped.
        DmData::Group* list = item->IsInList() ? item->GetList() : dynamic_cast<DmData::Group*>(item);
        if (!list)
            continue;
        // Keys count up by one, so the colours are evenly spaced: five entries get 0 to 4 and the
        // fractions 0, 0.25, 0.5, 0.75 and 1.
        for (DmData::DisplayItem* entry = list->GetFirstChild(); entry; entry = list->GetNextChild(entry))
            entries_.emplace_back(entry, counter++);
    }
    DistributeColorsCmd::CaptureBefore();
}

// A list entry that is not a group, or has no leaf at that index, is coloured itself.
DmData::DisplayItem* DistributeColorsByListSequenceCmd::TargetOf(DmData::DisplayItem* item) const {
    if (item->IsGroup()) {
        if (DmData::DisplayItem* leaf = item->GetLeafAt(leafIndex_))
            return leaf;
    }
    return item;
}

// Reading and writing both go through TargetOf, so the end colours come from the same leaves that
// are coloured later.
DmData::Color DistributeColorsByListSequenceCmd::GetItemColor(DmData::DisplayItem* item) {
    return GetLeafColor(TargetOf(item));
}

void DistributeColorsByListSequenceCmd::SetItemColor(DmData::DisplayItem* item, const DmData::Color& color) {
    SetLeafColor(TargetOf(item), color);
}

DmData::Color DistributeColorsByListSequenceCmd::GetLeafColor(DmData::DisplayItem* item) {
    return GetKindColor(item);
}

void DistributeColorsByListSequenceCmd::SetLeafColor(DmData::DisplayItem* item, const DmData::Color& color) {
    SetKindColor(item, color);
}

// Each case also sets the undo name for its kind: 3036 for fill, 3037 for line, 3038 for font. For
// another id undoNameId is left as it was, so test the result before using it.
std::unique_ptr<Command> MakeColorRangeCommand(int id, DmData::SelectionHolder& selection,
                                               unsigned& undoNameId) {
    switch (id) {
    case 40187:
    case 40188:
        undoNameId = 3036;
        // The two directions share a case, and the first id of each pair is the horizontal one.
        return std::make_unique<DistributeFillColorsByPosCmd>(selection, id == 40187);
    case 40193:
        undoNameId = 3036;
        return std::make_unique<DistributeFillColorsBySizeCmd>(selection);
    case 40189:
    case 40190:
        undoNameId = 3037;
        return std::make_unique<DistributeLineColorsByPosCmd>(selection, id == 40189);
    case 40194:
        undoNameId = 3037;
        return std::make_unique<DistributeLineColorsBySizeCmd>(selection);
    case 40191:
    case 40192:
        undoNameId = 3038;
        return std::make_unique<DistributeFontColorsByPosCmd>(selection, id == 40191);
    case 40195:
        undoNameId = 3038;
        return std::make_unique<DistributeFontColorsBySizeCmd>(selection);
    default:
        return nullptr;
    }
}

} // namespace DmView
