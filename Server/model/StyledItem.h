#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/Subject.h"
#include "Server/model/base/DisplayProperties.h"

namespace DmData {

// An item with display properties of its own (line, transparency, the
// shine mask): every change through these accessors notifies the item's
// observers.
class StyledItem : public DisplayItem, public Subject {
public:
    void ApplyDisplayProperties(const DisplayProperties& properties, bool all) override;
    DisplayProperties* GetDisplayProperties() override { return &displayProperties_; }
    Color GetLineColor() override;
    void SetLineColor(const Color& color) override;
    double GetTransparency() override;
    void SetTransparency(double opacity) override;
    void SetLineWidth(double width) override;
    double GetLineWidth() override;

protected:
    DisplayProperties displayProperties_{DisplayProperties::ShineMask};
};

} // namespace DmData
