#pragma once
#include "Platform/ui/PropertyGridItems.h"

namespace DmData {

// The grid of the chart format dialog as the chart sees it: it shows the
// fields of the chart's parameters that its items are bound to.
class ChartPropertyGrid {
public:
    virtual ~ChartPropertyGrid() = default;
    // Replaces the grid's categories and items.
    virtual void Fill(const Ui::PropertyGridContents& contents) = 0;
    // Shows the bound values and the items' enabled states again.
    virtual void Refresh() = 0;
    // The chart is being destroyed: the grid lets go of it and of every
    // field bound to it.
    virtual void ChartGone() = 0;
};

} // namespace DmData
