#pragma once
#include "Server/model/base/FreeformPath.h"
#include "Server/model/services/TextTexture.h"
#include "Server/render/outlines/ShapeOutline.h"
#include "Server/shapes/ShapeAdjustmentTables.h"

#include <string>
#include <vector>

namespace DmData {
class DisplayItem;
class Subject;
} // namespace DmData

namespace DmRenderer {

class GdiplusBitmap;

// What the shape component and the outline builder read of a shape item
// beyond the common item interface. The shape item implements it.
class ShapeSource {
public:
    virtual ~ShapeSource() = default;

    virtual DmData::DisplayItem& GetItem() = 0;
    // The item's notifications; null when it has none.
    virtual DmData::Subject* GetSubject() = 0;
    virtual bool GetHorizontalFlip() const = 0;
    virtual bool GetVerticalFlip() const = 0;
    // One entry per adjustment of the kind (h, v, d), converted to the
    // reference orientation; h from the left edge, v from the top edge.
    virtual std::vector<DmData::AdjustmentPoint> GetAdjustmentArrays() const = 0;
    // The path of a freeform shape; null for other kinds.
    virtual const FreeformPath* GetFreeformPath() const { return nullptr; }
    // A connector being drawn or dragged hovers over the shape.
    virtual bool IsConnectionTarget() const { return false; }
    virtual int GetSiteCount() const { return 0; }
    // Offset of a connection site from the centre.
    virtual DmData::Vertex GetSitePosition(int) const { return {}; }
    // The text bitmap the shape keeps for its text texture; a new one
    // (or null) passes to the shape, which frees the one it held.
    virtual TextTexture* GetTextTexture() const { return nullptr; }
    virtual void SetTextTexture(TextTexture* bitmap) { delete bitmap; }
    // A picture of the scene's picture store by name; null when it has none.
    virtual const GdiplusBitmap* FindStoredPicture(const std::string&) const { return nullptr; }
};

// The adjustment arrays of a shape, or the kind's converted defaults for
// none.
std::vector<DmData::AdjustmentPoint> GetShapeAdjustmentArrays(const ShapeSource* shape, int kind);

} // namespace DmRenderer
