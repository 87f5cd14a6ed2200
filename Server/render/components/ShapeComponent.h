#pragma once
#include "Server/model/base/DisplayProperties.h"
#include "Server/render/components/Component.h"
#include "Server/render/components/ShapeTextures.h"
#include "Server/render/drawing/DrawingOperations.h"
#include "Server/render/drawing/HandleOctagon.h"
#include "Server/render/drawing/SolidShapes.h"
#include "Server/render/outlines/ShapeOutline.h"

#include <array>
#include <atomic>
#include <vector>

namespace DmRenderer {

class ShapeSource;
class TextComponent;

// Draws one shape item as a solid: the outline of its kind extruded to its
// depth, with fill, line tubes, side bands, shaded faces and transparency.
// The primary component follows the item's notifications; the secondary
// one (not attached) shows a quarter-opaque copy where a drag began.
class ShapeComponent : public Component {
public:
    // One drawn face: a simple outline, or a group of an outer contour and
    // its holes. Points are offsets from the centre.
    struct Face {
        bool isGroup = false;
        VertexList outline;
        TexCoordList outlineTexCoords;
        std::vector<VertexList> contours;
        std::vector<TexCoordList> contourTexCoords;
        bool hasSides = true;
        bool hasOutline = true;
        bool hasDepthEdges = true;
        bool sidesInLineColor = false;
        double shade = 0.5;
    };

    // text: the shape's text component of the same role, drawn between
    // the body and the caps; null when the shape has none.
    ShapeComponent(ShapeSource& shape, bool secondary, TextComponent* text = nullptr);
    ~ShapeComponent() override;

    void Update(int hint) override;
    void Invalidate() override;
    DmData::Vertex GetCenter() const override { return centre_; }
    double GetRadius() const override { return radius_; }
    bool IsDrawnInPass(int) const override { return IsVisible(); }
    bool IsTransparentInPass(int passType) const override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;

    // Drag copy (secondary components, user-interface thread).
    void BeginDragDisplay() override;

    // Faces of an outline: a contour that starts a group takes the holes
    // that follow it.
    std::vector<Face> BuildFaces(const ShapeOutline& contours) const;
    // Offset of a unit-square point from the centre.
    DmData::Vertex MapPoint(const OutlinePoint& p) const;
    // The fill colour of a face of the given shade.
    static DmData::DisplayProperties ShadeProperties(const DmData::DisplayProperties& properties,
                                                     double shade);
    // Segments and slices of round bodies in a pass.
    static void GetTessellation(int passType, bool useRoughShapes, int& segments, int& slices);

    const std::vector<Face>& GetFaces() const { return faces_; }
    const std::vector<Face>& GetRoughFaces() const { return roughFaces_; }
    const std::vector<HandleOctagon>& GetSiteMarkers() const { return siteMarkers_; }

protected:
    bool NeedsPrepare(OpenGLRenderingThread& thread) override;
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;
    void Rebuild(OpenGLRenderingThread& thread) override;

private:
    void ReadShapeFrame(OpenGLRenderingThread* thread);
    void DeleteAllLists();
    void DrawBody(OpenGLRenderingThread& thread, int passType);
    void DrawText(OpenGLRenderingThread& thread, int passType);
    void DrawCaps(OpenGLRenderingThread& thread, int passType);
    // Fill, line and textures as drawn in a pass.
    void AdjustForPass(int passType, SolidTextures& textures, DmData::DisplayProperties& properties,
                       DmData::DisplayProperties& capProperties) const;
    // The frame, flips and handles of the solid kinds.
    SolidFrame ReadSolidFrame() const;
    void DrawFace(OpenGLRenderingThread& thread, const Face& face,
                  const DmData::DisplayProperties& properties, double parameter, unsigned front,
                  unsigned back, unsigned side);

    ShapeSource& shape_;
    TextComponent* const text_;
    const bool secondary_;
    // Body and caps lists of the six list groups.
    std::array<int, 12> lists_;
    int kind_ = 0;
    DmData::Vertex centre_, rightHalfAxis_, upHalfAxis_, depthHalfAxis_, normal_;
    std::array<DmData::Vertex, 4> corners_;
    double radius_ = 0.0;
    DmData::DisplayProperties properties_{0};
    DmData::DisplayProperties capProperties_{0};
    std::vector<Face> faces_, roughFaces_;
    SolidShape solid_;
    FreeformArrowEnds freeformEnds_;
    unsigned frontTexture_ = 0, backTexture_ = 0, sideTexture_ = 0;
    ShapeTextures textures_;
    bool useRoughShapes_ = false;
    bool useTransparency_ = true;
    // The connection sites shown while a connector hovers over the shape.
    std::vector<HandleOctagon> siteMarkers_;
};

} // namespace DmRenderer
