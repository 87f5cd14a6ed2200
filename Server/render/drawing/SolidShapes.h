#pragma once
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Vertex.h"
#include "Server/render/drawing/DrawingOperations.h"
#include "Server/render/outlines/ShapeOutline.h"

#include <array>
#include <utility>

namespace DmRenderer {

class ShapeSource;

// The frame of a solid shape: centre c and the right, up and depth half-axes
// R, U and D (the front face lies at c - D), its flips and its handles: h,
// v and d of the first adjustment, h and d of the second (v from the top
// edge, d from the front face).
struct SolidFrame {
    DmData::Vertex c, R, U, D;
    bool hFlip = false;
    bool vFlip = false;
    double adjH1 = 0.0, adjV1 = 0.0, adjD1 = 0.0;
    double adjH2 = 0.0, adjD2 = 0.0;
};

// The textures of a shape's faces; 0 for none.
struct SolidTextures {
    unsigned front = 0;
    unsigned back = 0;
    unsigned side = 0;
};

// A 3D arrow along the axis A across the cross axis B: a shaft from tail to
// neck1 and a head from neck1 to tip, or for a double arrow a shaft from
// neck1 to neck2 and heads from neck1 to tail and from neck2 to tip.
struct ArrowGeometry {
    bool isDouble = false;
    bool hasShaft = false;
    bool hasHead = false; // both heads of a double arrow
    DmData::Vertex axis;
    DmData::Vertex tail, neck1, neck2, tip;
    // The depth vector scaled to the shaft's radius.
    DmData::Vertex reference;
    double headRadius = 0.0;
    double shaftRadius = 0.0;
};

// a places the necks (the fraction of the arrow's length taken by the shaft
// of a single arrow, by each head of a double one); b is the fraction of B on
// each side of the shaft.
ArrowGeometry ComputeArrow(const DmData::Vertex& c, const DmData::Vertex& A, const DmData::Vertex& B,
                           const DmData::Vertex& D, double a, double b, bool isDouble);
// The arrow of kinds 89 to 94.
ArrowGeometry ArrowOfKind(int kind, const SolidFrame& frame);

// The start and end angles of a pie slice from its two handles on the top
// face: angle 0 points to the front, pi/2 to the right. Coinciding handles
// still give a sliver of 0.001.
std::pair<double, double> ComputeSliceAngles(const SolidFrame& frame);

// A cone of kinds 52 to 55: its axis from the base centre c - axis to the
// tip c + axis, its base radius and how its side takes a texture.
struct ConeGeometry {
    DmData::Vertex axis;
    double radius = 0.0;
    StripTexturing strip;
};
ConeGeometry ConeOfKind(int kind, const SolidFrame& frame);

// A pyramid: the apex and the base corners (front-left, front-right,
// back-right, back-left; a triangular base starts at the middle of its front
// edge), with the apex's texture coordinate on each side.
struct PyramidGeometry {
    DmData::Vertex apex;
    VertexList base;
    std::vector<double> apexS;
};
PyramidGeometry ComputePyramid(const SolidFrame& frame, bool triangleBase);

// A wedge: a roof whose ridge runs along the right axis. Bottom corners
// front-left, front-right, back-left, back-right; ridge ends left, right.
struct WedgeGeometry {
    std::array<DmData::Vertex, 4> bottom;
    std::array<DmData::Vertex, 2> ridge;
};
WedgeGeometry ComputeWedge(const SolidFrame& frame);

// Arrowheads at the ends of an open freeform path: the styles and the two
// points at each end in the unit square (first, second, ..., beforeLast,
// last).
struct FreeformArrowEnds {
    int beginStyle = 1;
    int endStyle = 1;
    OutlinePoint first, second, beforeLast, last;
};
FreeformArrowEnds ComputeFreeformArrowEnds(DrawingOperations& thread, ShapeSource& shape, int segments);
// Draws them with the line colour as fill, sized by the line width.
void DrawFreeformArrowheads(DrawingOperations& thread, const FreeformArrowEnds& ends, const SolidFrame& frame,
                            const DmData::DisplayProperties& properties);

// The kinds built from solid primitives instead of an extruded outline.
bool IsSolidKind(int kind);

// What a shape of a solid kind draws. Set up once per rebuild; bodies draw
// into the first display list, caps into the second.
class SolidShape {
public:
    void Setup(int kind, const SolidFrame& frame);
    int GetKind() const { return kind_; }
    const SolidFrame& GetFrame() const { return frame_; }

    // properties are the full ones, capProperties those without line;
    // slices is the number of segments of round bodies.
    void DrawBody(DrawingOperations& thread, const DmData::DisplayProperties& properties,
                  const DmData::DisplayProperties& capProperties, const SolidTextures& textures,
                  int slices) const;
    void DrawCaps(DrawingOperations& thread, const DmData::DisplayProperties& properties,
                  const DmData::DisplayProperties& capProperties, const SolidTextures& textures,
                  int slices) const;

    static void DrawPyramid(DrawingOperations& thread, const SolidFrame& frame,
                            const DmData::DisplayProperties& properties, bool triangleBase,
                            unsigned frontTexture, unsigned sideTexture);
    static void DrawWedge(DrawingOperations& thread, const SolidFrame& frame,
                          const DmData::DisplayProperties& properties, unsigned frontTexture,
                          unsigned backTexture, unsigned sideTexture);
    static void DrawArrowShaft(DrawingOperations& thread, const ArrowGeometry& arrow,
                               const DmData::DisplayProperties& properties, unsigned texture, int slices);
    static void DrawArrowEnds(DrawingOperations& thread, const ArrowGeometry& arrow,
                              const DmData::DisplayProperties& properties, unsigned texture, int slices);
    static void DrawDoubleArrowShaft(DrawingOperations& thread, const ArrowGeometry& arrow,
                                     const DmData::DisplayProperties& properties, unsigned texture,
                                     int slices);
    static void DrawDoubleArrowEnds(DrawingOperations& thread, const ArrowGeometry& arrow,
                                    const DmData::DisplayProperties& properties, unsigned texture,
                                    int slices);

private:
    int kind_ = 0;
    SolidFrame frame_;
    double sliceStart_ = 0.0, sliceEnd_ = 0.0;
    ConeGeometry cone_;
    ArrowGeometry arrow_;
};

} // namespace DmRenderer
