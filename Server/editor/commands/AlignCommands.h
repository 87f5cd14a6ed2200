#pragma once
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/base/Vertex.h"

#include <utility>
#include <vector>

namespace DmRenderer {
class Renderer;
struct DepthPoint;
} // namespace DmRenderer

namespace DmView {

// The world-space offset that moves one item, and the item's position
// before it moved, so that undo brings it back exactly.
class OffsetMemento : public DmData::Memento {
public:
    OffsetMemento(const DmData::Vertex& v, std::unique_ptr<DmData::Memento> start)
        : offset(v), position(std::move(start)) {}
    DmData::Vertex offset;
    std::unique_ptr<DmData::Memento> position;
};

// Shared by the align and distribute commands: the target is computed in
// screen terms once, at capture; execute and undo move by the stored
// offsets.
class ScreenAlignCommand : public RootCommand {
public:
    explicit ScreenAlignCommand(DmData::SelectionHolder& selection);

    void Execute() override;
    virtual void ApplyMemento(DmData::DisplayItem* item, DmData::Memento* memento);
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;

protected:
    DmRenderer::Renderer* GetRenderer() const;
    static std::unique_ptr<DmData::Memento> Offset(DmData::DisplayItem* item, const DmData::Vertex& offset);
    // The offset from the window point (e) to the window point (t), both
    // unprojected with y counted as the renderer projected it.
    DmData::Vertex Between(int ex, int ey, double edepth, int tx, int ty, double tdepth) const;
    // The offset that brings the window point onto (x, y, depth) along one
    // axis (0 horizontal, 1 vertical, 2 depth), the other two kept.
    std::unique_ptr<DmData::Memento> OffsetAlongAxis(DmData::DisplayItem* item, int axis,
                                                     const DmRenderer::DepthPoint& from, int x, int y,
                                                     double depth) const;
};

// Aligns edges: axis 0 horizontal, 1 vertical, 2 depth; side true for
// left, top or front.
class AlignEdgesCmd : public ScreenAlignCommand {
public:
    AlignEdgesCmd(DmData::SelectionHolder& selection, int axis, bool side);

    void CaptureBefore() override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    std::vector<DmRenderer::DepthPoint> CornersOf(DmData::DisplayItem* item) const;
    DmRenderer::DepthPoint Extreme(DmRenderer::DepthPoint start,
                                   const std::vector<DmRenderer::DepthPoint>& corners) const;

    int axis_;
    bool side_;
    int commonX_ = 0, commonY_ = 0;
    double commonDepth_ = 0.0;
};

// Aligns the centres on one axis.
class AlignCentersCmd : public ScreenAlignCommand {
public:
    AlignCentersCmd(DmData::SelectionHolder& selection, int axis);

    void CaptureBefore() override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    int axis_;
    int commonX_ = 0, commonY_ = 0;
    double commonDepth_ = 0.0;
};

// Spaces the centres evenly between the first and the last.
class DistributeCmd : public ScreenAlignCommand {
public:
    DistributeCmd(DmData::SelectionHolder& selection, bool horizontal);

    void CaptureBefore() override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    bool horizontal_;
    std::vector<std::pair<int, double>> entries_; // item id, screen coordinate
    int smallest_ = 0, largest_ = 0;
};

} // namespace DmView
