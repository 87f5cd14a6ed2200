/*
 * Aligns and distributes items as they appear on the screen, though the moves themselves are
 * world-space offsets. CaptureBefore of each command projects the items and works out the common
 * target; TakeMemento then turns the distance from an item's own point to that target into an
 * offset, stored with the item's earlier position. Execute applies the stored offsets and undo
 * restores the positions. Without a renderer nothing can be projected, and the offsets are zero.
 */
#include "Server/editor/commands/AlignCommands.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/Scene.h"
#include "Server/model/services/Renderer.h"

#include <algorithm>
#include <cstdint>

namespace DmView {

ScreenAlignCommand::ScreenAlignCommand(DmData::SelectionHolder& selection) : RootCommand(selection) {}

DmRenderer::Renderer* ScreenAlignCommand::GetRenderer() const {
    return GetScene() ? GetScene()->GetRenderer() : nullptr;
}

DmData::Vertex ScreenAlignCommand::Between(int ex, int ey, double edepth, int tx, int ty,
                                           double tdepth) const {
    const DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return {};
    return renderer->Unproject({tx, ty}, tdepth) - renderer->Unproject({ex, ey}, edepth);
}

void ScreenAlignCommand::Execute() {
    // The offsets are fixed at capture, so redo repeats the same move even if the camera has
    // changed since.
    for (const auto& [item, memento] : GetBeforeMementos())
        ApplyMemento(item, memento.get());
}

void ScreenAlignCommand::ApplyMemento(DmData::DisplayItem* item, DmData::Memento* memento) {
    if (auto* m = dynamic_cast<OffsetMemento*>(memento))
        item->MoveBy(m->offset);
}

void ScreenAlignCommand::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    auto* m = dynamic_cast<OffsetMemento*>(memento);
    if (!m)
        return;
    // Moving back by the offset would leave float rounding behind.
    if (m->position)
        item->RestorePositionMemento(m->position.get());
    else
        item->MoveBy(-m->offset);
}

std::unique_ptr<DmData::Memento> ScreenAlignCommand::Offset(DmData::DisplayItem* item,
                                                            const DmData::Vertex& offset) {
    return std::make_unique<OffsetMemento>(offset, item->CreatePositionMemento());
}

std::unique_ptr<DmData::Memento> ScreenAlignCommand::OffsetAlongAxis(DmData::DisplayItem* item, int axis,
                                                                     const DmRenderer::DepthPoint& from,
                                                                     int x, int y, double depth) const {
    const int fx = from.point.x, fy = from.point.y;
    switch (axis) {
    case 0:
        return Offset(item, Between(fx, fy, from.depth, x, fy, from.depth));
    case 1:
        // The ends are in the reverse order of axis 0: an item at y 60 with target 100 moves by
        // the point unprojected at 60 minus the one at 100. Exchanging them would turn the move
        // around.
        return Offset(item, Between(fx, y, from.depth, fx, fy, from.depth));
    case 2:
        return Offset(item, Between(fx, fy, from.depth, fx, fy, depth));
    default:
        return Offset(item, DmData::Vertex());
    }
}

AlignEdgesCmd::AlignEdgesCmd(DmData::SelectionHolder& selection, int axis, bool side)
    : ScreenAlignCommand(selection), axis_(axis), side_(side) {}

std::vector<DmRenderer::DepthPoint> AlignEdgesCmd::CornersOf(DmData::DisplayItem* item) const {
    std::vector<DmRenderer::DepthPoint> corners;
    const DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return corners;
    const DmData::Vertex c = item->GetCenter();
    const DmData::Vertex r = item->GetRightAxis();
    const DmData::Vertex u = item->GetUpAxis();
    const DmData::Vertex d = item->GetDepthAxis();
    // The axes count as half extents: adding and subtracting each from the centre gives the eight
    // corners of the item's box.
    for (double su : {-1.0, 1.0})
        for (double sr : {-1.0, 1.0})
            for (double sd : {-1.0, 1.0})
                corners.push_back(renderer->ProjectWithDepth(c + su * u + sr * r + sd * d));
    return corners;
}

// Returns a whole corner, chosen by its coordinate on axis_ alone. With side_ true on axis 0,
// corners at x 30, 10 and 20 give the one at 10. Strict comparisons keep the earlier corner on a
// tie, and an axis outside 0 to 2 returns the starting point.
DmRenderer::DepthPoint AlignEdgesCmd::Extreme(DmRenderer::DepthPoint point,
                                              const std::vector<DmRenderer::DepthPoint>& corners) const {
    for (const DmRenderer::DepthPoint& corner : corners) {
        bool better = false;
        switch (axis_) {
        case 0:
            better = side_ ? corner.point.x < point.point.x : corner.point.x > point.point.x;
            break;
        case 1:
            better = side_ ? corner.point.y > point.point.y : corner.point.y < point.point.y;
            break;
        case 2:
            better = side_ ? corner.depth < point.depth : corner.depth > point.depth;
            break;
        default:
            break;
        }
        if (better)
            point = corner;
    }
    return point;
}

void AlignEdgesCmd::CaptureBefore() {
    bool first = true;
    DmRenderer::DepthPoint running;
    for (DmData::DisplayItem* item : items_) {
        const std::vector<DmRenderer::DepthPoint> corners = CornersOf(item);
        if (corners.empty())
            continue;
        // Seeded from a real corner, since a start at zero would beat edges at positive
        // coordinates when the smallest is sought.
        if (first)
            running = corners.front();
        first = false;
        running = Extreme(running, corners);
    }
    commonX_ = running.point.x;
    commonY_ = running.point.y;
    commonDepth_ = running.depth;
    // Comes last because TakeMemento reads the common values set above.
    RootCommand::CaptureBefore();
}

std::unique_ptr<DmData::Memento> AlignEdgesCmd::TakeMemento(DmData::DisplayItem* item) {
    const std::vector<DmRenderer::DepthPoint> corners = CornersOf(item);
    if (corners.empty())
        return Offset(item, DmData::Vertex());
    // Brings the item's own extreme corner to the common edge: a left edge at x 30 with the common
    // edge at 10 moves 20 pixels left, measured at that corner's depth.
    return OffsetAlongAxis(item, axis_, Extreme(corners.front(), corners), commonX_, commonY_, commonDepth_);
}

AlignCentersCmd::AlignCentersCmd(DmData::SelectionHolder& selection, int axis)
    : ScreenAlignCommand(selection), axis_(axis) {}

void AlignCentersCmd::CaptureBefore() {
    if (const DmRenderer::Renderer* renderer = GetRenderer()) {
        bool first = true;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        double minD = 0.0, maxD = 0.0;
        for (DmData::DisplayItem* item : items_) {
            const DmRenderer::DepthPoint s = renderer->ProjectWithDepth(item->GetCenter());
            if (first) {
                minX = maxX = s.point.x;
                minY = maxY = s.point.y;
                minD = maxD = s.depth;
                first = false;
            }
            minX = std::min(minX, s.point.x);
            maxX = std::max(maxX, s.point.x);
            minY = std::min(minY, s.point.y);
            maxY = std::max(maxY, s.point.y);
            minD = std::min(minD, s.depth);
            maxD = std::max(maxD, s.depth);
        }
        // The middle between the outermost centres, not their average: x values 10, 20 and 90 give
        // 50, not 40. Integer division drops a half, so 10 and 15 give 12.
        commonX_ = (minX + maxX) / 2;
        commonY_ = (minY + maxY) / 2;
        commonDepth_ = (minD + maxD) * 0.5;
    }
    RootCommand::CaptureBefore();
}

std::unique_ptr<DmData::Memento> AlignCentersCmd::TakeMemento(DmData::DisplayItem* item) {
    const DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return Offset(item, DmData::Vertex());
    return OffsetAlongAxis(item, axis_, renderer->ProjectWithDepth(item->GetCenter()), commonX_, commonY_,
                           commonDepth_);
}

DistributeCmd::DistributeCmd(DmData::SelectionHolder& selection, bool horizontal)
    : ScreenAlignCommand(selection), horizontal_(horizontal) {}

void DistributeCmd::CaptureBefore() {
    // A repeated capture starts afresh; leftover entries would raise the count that TakeMemento
    // divides by.
    entries_.clear();
    if (const DmRenderer::Renderer* renderer = GetRenderer()) {
        for (DmData::DisplayItem* item : items_) {
            const DmRenderer::DepthPoint s = renderer->ProjectWithDepth(item->GetCenter());
            const int coordinate = horizontal_ ? s.point.x : s.point.y;
            if (entries_.empty())
                smallest_ = largest_ = coordinate;
            smallest_ = std::min(smallest_, coordinate);
            largest_ = std::max(largest_, coordinate);
            entries_.emplace_back(item->GetId(), coordinate);
        }
        // The place in this order becomes the item's slot. Items with equal coordinates still get
        // different slots, in no fixed order.
        std::sort(entries_.begin(), entries_.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    RootCommand::CaptureBefore();
}

std::unique_ptr<DmData::Memento> DistributeCmd::TakeMemento(DmData::DisplayItem* item) {
    const DmRenderer::Renderer* renderer = GetRenderer();
    const std::size_t n = entries_.size();
    // Fewer than two entries leave nothing to space, and with one entry the divisor n - 1 would be
    // zero.
    if (!renderer || n < 2)
        return Offset(item, DmData::Vertex());
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& entry) { return entry.first == item->GetId(); });
    const auto k = static_cast<std::uint32_t>(at - entries_.begin());
    // Unsigned 32-bit arithmetic, truncating, as the targets were always
    // computed.
    const std::uint32_t span = static_cast<std::uint32_t>(largest_) - static_cast<std::uint32_t>(smallest_);
    // Centres at 10, 20 and 110 give span 100 and n 3, so the middle one, with k 1, goes to 10 +
    // 100 / 2 = 60, while the outer two keep their places. Multiplying before dividing makes the
    // last slot exact: with n 4, 3 * 100 / 3 is 100, but 3 * (100 / 3) would be 99.
    const auto target = static_cast<std::int32_t>(static_cast<std::uint32_t>(smallest_) +
                                                  k * span / static_cast<std::uint32_t>(n - 1));
    // The target goes in as both x and y because the axis picks one of them; the depth 0.0 is not
    // read for these two axes.
    return OffsetAlongAxis(item, horizontal_ ? 0 : 1, renderer->ProjectWithDepth(item->GetCenter()), target,
                           target, 0.0);
}

} // namespace DmView
