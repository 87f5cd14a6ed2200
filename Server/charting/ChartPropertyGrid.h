#pragma once

namespace DmData {

// The grid of the chart format dialog as the chart sees it: it shows the
// fields of the chart's parameters that it is bound to.
class ChartPropertyGrid {
public:
    virtual ~ChartPropertyGrid() = default;
    // Shows the bound values again.
    virtual void Refresh() = 0;
};

} // namespace DmData
