#pragma once
#include "Server/model/base/FreeformPath.h"
#include "Server/model/base/KeptXml.h"
#include "Server/shapes/ShapeObjBase.h"

#include <memory>
#include <string>
#include <vector>

class PptShape;

namespace DmRenderer {
class Component;
}

namespace DmData {

// A shape whose outline is a free path of straight and curved segments in
// the plane of its box. Points are fractions of the box: u from the left
// (0) to the right edge (1), v from the bottom (0) to the top (1). The
// path's nodes (the start of every segment and the end of the last) are
// its connection sites. Stored as the "Freeform" element with the path in
// "segmentString" (older descriptions: "pointString").
class FreeformShape : public ShapeObjBase {
public:
    static constexpr const char* ElementName = "Freeform";
    static constexpr int Kind = 4;
    // Path coordinates beyond this count as damaged.
    static constexpr double MaxCoordinate = 1.0e6;

    struct Point {
        double u = 0.0;
        double v = 0.0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    struct Segment {
        bool curve = false; // else a line
        // A line's start and end, or a curve's start, two control points
        // and end; consecutive segments repeat the shared node.
        std::vector<Point> points;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    // Empty path, a new id.
    explicit FreeformShape(Scene* scene);
    // Read from a "Freeform" element.
    FreeformShape(Scene* scene, const XmlElement& element);
    ~FreeformShape() override;

    static bool IsFreeformElement(const XmlElement& element);

    // ---- DisplayItem ----
    XmlElement WriteXml(XmlDocument& document) override;
    int GetShapeType() const override { return Kind; }
    void CollectComponents(ComponentSet& components) override;
    void BeginDragDisplay() override;
    void EndDragDisplay() override;
    bool CanClone() const override { return true; }
    bool CanHaveFill() const override { return true; }
    bool CanHaveLine() const override { return true; }
    bool CanHaveTransparency() const override { return true; }
    bool CanHavePictureFill() const override { return true; }
    bool CanHaveArrowheads() const override { return true; }
    bool UsesFill() const override { return false; }
    DisplayItem* Clone(Scene* targetScene, ItemOwner* owner) override;
    double GetDefaultDepth(bool fullDepth) override;
    int GetBeginArrowheadStyle() override;
    int GetEndArrowheadStyle() override;
    void SetBeginArrowheadStyle(int style) override;
    void SetEndArrowheadStyle(int style) override;

    // ---- shape base ----
    int GetSiteCount() const override { return static_cast<int>(nodes_.size()); }
    // The zero vector outside 0 .. GetSiteCount - 1.
    Vertex GetSitePosition(int site) override;
    // Freeform sites are points: nothing is added.
    void GetSiteOutline(int, std::vector<Vertex>&) override {}

    // ---- freeform ----
    using ShapeObjBase::Assign;
    using ShapeObjBase::CopyPropertiesFrom;
    // The shape base's properties, then the path.
    virtual FreeformShape& CopyPropertiesFrom(const FreeformShape& other);
    virtual void CreateComponents();
    virtual void DetachComponents();
    // The path of a presentation freeform: its nodes, segments and
    // arrowheads.
    void ImportFromPowerPoint(const PptShape& shape);
    // The shape base's import, a picture of a fill that is not solid, then
    // the path.
    bool ImportFromPowerPoint(const PptShape& shape, const DrawingSurface& surface,
                              const PPHelper::ScratchPresentation& scratch) override;

    const std::vector<Point>& GetNodes() const { return nodes_; }
    const std::vector<Segment>& GetSegments() const { return segments_; }
    bool IsClosedPath() const { return closedPath_; }
    // The path as the outline builder reads it.
    const DmRenderer::FreeformPath& GetOutlinePath() const { return outlinePath_; }
    // The stored path had no nodes, did not match its segments or held
    // unusable numbers; it is written back as it was read.
    bool IsDamaged() const { return damaged_; }

private:
    void ReadPath(const XmlElement& element);
    void PathChanged();

    std::unique_ptr<DmRenderer::Component> liveComponent_;
    std::unique_ptr<DmRenderer::Component> ghostComponent_;
    std::vector<Point> nodes_;
    std::vector<Segment> segments_;
    bool closedPath_ = false;
    DmRenderer::FreeformPath outlinePath_;
    bool damaged_ = false;
    // A damaged path attribute as read ("segmentString" or "pointString"),
    // written back while the path is unchanged.
    std::string keptPathName_;
    std::string keptPathText_;
    // The element's attributes and children the shape does not read.
    KeptXml kept_;
};

} // namespace DmData
