#pragma once
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Vertex.h"
#include "Server/render/outlines/ShapeOutline.h"

#include <deque>
#include <utility>
#include <vector>

struct GLUtesselator;
class GLUquadric;

namespace DmRenderer {

struct TexCoord {
    double s = 0.0;
    double t = 0.0;
};
inline bool operator==(const TexCoord& a, const TexCoord& b) {
    return a.s == b.s && a.t == b.t;
}

using VertexList = std::vector<DmData::Vertex>;
using TexCoordList = std::vector<TexCoord>;

// A vertex with texture coordinates.
struct TexPoint {
    DmData::Vertex v;
    double s = 0.0;
    double t = 0.0;
};

// What an extruded slab draws besides its faces, and its textures (0 for
// none).
struct SlabStyle {
    bool sides = true;
    bool outline = true;
    bool struts = true;
    bool useLineColour = false;
    bool roundJoins = false;
    unsigned frontTexture = 0;
    unsigned backTexture = 0;
    unsigned sideTexture = 0;
};

// How a side strip takes texture coordinates: along runs s around the strip
// (else t), flip turns the image; t0 and t1 span the other coordinate.
struct StripTexturing {
    bool along = true;
    bool flip = false;
    double t0 = 0.0;
    double t1 = 1.0;
};

// The drawing operations through which components draw: colours, vertices,
// polygons (tessellated when they may be concave), extruded slabs with and
// without holes, strips and tubes along polylines (GLE). Rendering thread
// only, inside a pass or a display-list compilation; the static helpers are
// pure. Surfaces are drawn once per pass of an ApplyDisplayProperties.
class DrawingOperations {
public:
    DrawingOperations() = default;
    DrawingOperations(const DrawingOperations&) = delete;
    DrawingOperations& operator=(const DrawingOperations&) = delete;
    virtual ~DrawingOperations();

    // What the operations read of the drawing object.
    virtual int GetPassType() const = 0;
    // Colours keep their alpha in this pass.
    virtual bool IsTransparencyOn() const = 0;
    virtual unsigned GetWhiteTextureId() const = 0;
    virtual double GetAmbientLight() const = 0;

    // Colour and transformation.
    virtual void SetColor(DmData::COLORREF rgb, double alpha);
    // False when the properties have no fill colour.
    virtual bool ApplyFillColor(const DmData::DisplayProperties& properties);
    virtual void Translate(const DmData::Vertex& v);
    virtual void Rotate(double degrees, const DmData::Vertex& axis);
    static void DirectionAngles(const DmData::Vertex& direction, const DmData::Vertex& reference,
                                double& angleY, double& angleX, double& roll);
    virtual void RotateToDirection(const DmData::Vertex& direction, const DmData::Vertex& reference);

    // Vertices and simple primitives.
    virtual void Normal(const DmData::Vertex& n);
    virtual void NormalOfTriangle(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c);
    virtual void Vertex(const DmData::Vertex& v);
    virtual void Vertices(const VertexList& list);
    virtual void TexVertex(double s, double t, const DmData::Vertex& v);
    virtual void LineLoop(const VertexList& list);
    virtual void Triangle(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c);
    virtual void TriangleWithNormal(const DmData::Vertex& a, const DmData::Vertex& b,
                                    const DmData::Vertex& c);
    virtual void Quads(const VertexList& list);
    virtual void Quad(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c,
                      const DmData::Vertex& d, bool textured);
    virtual void QuadWithNormal(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c,
                                const DmData::Vertex& d, bool textured);
    virtual void TexTriangle(const TexPoint& a, const TexPoint& b, const TexPoint& c);
    virtual void TexTriangleWithNormal(const TexPoint& a, const TexPoint& b, const TexPoint& c);
    virtual void TexQuad(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c,
                         const DmData::Vertex& d, double s0, double t0, double s1, double t1);
    void QuadTextured(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c,
                      const DmData::Vertex& d) {
        Quad(a, b, c, d, true);
    }
    void QuadWithNormalTextured(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c,
                                const DmData::Vertex& d) {
        QuadWithNormal(a, b, c, d, true);
    }

    // Surfaces.
    // A quad strip between two edges with smooth normals (closed strips are
    // smooth across their seam).
    virtual void SideStrip(const VertexList& first, const VertexList& second, bool textured, bool along,
                           bool flip, double t0, double t1);
    virtual void SideStripToPoint(const VertexList& list, const DmData::Vertex& apex, bool textured,
                                  bool along, bool flip, double t0, double t1);
    // A flat polygon; with a bulge its normals lean outwards from the centre
    // as on a dome. A polygon that is not convex is tessellated.
    virtual void Polygon(const VertexList& points, double bulge, bool textured,
                         const TexCoordList& texCoords);
    // Contours after the first are holes (odd winding).
    virtual void TessPolygon(const std::vector<VertexList>& contours, const DmData::Vertex& normal,
                             bool textured, const std::vector<TexCoordList>& texCoords);
    // The outline extruded between centre - halfDepth (front) and centre +
    // halfDepth (back); outline points are offsets from the centre.
    virtual void Slab(const DmData::Vertex& centre, const DmData::Vertex& halfDepth,
                      const VertexList& outline, double bulge, const DmData::DisplayProperties& properties,
                      const SlabStyle& style, const TexCoordList& texCoords);
    // The same with holes: the first contour is the outer one.
    virtual void SlabWithHoles(const DmData::Vertex& centre, const DmData::Vertex& halfDepth,
                               const DmData::Vertex& normal, const std::vector<VertexList>& contours,
                               const DmData::DisplayProperties& properties, const SlabStyle& style,
                               const std::vector<TexCoordList>& texCoords);

    // Round bodies.
    // A body between two rings about the axis base -> top: a cylinder or a
    // truncated cone; in apex mode a disc (the second ring collapses onto
    // base); partial bodies span start to end (radians from the reference
    // vector, counter-clockwise about the axis) and close their cut faces.
    virtual void RingBody(bool apexMode, bool partial, const DmData::Vertex& base, const DmData::Vertex& top,
                          const DmData::Vertex& reference, double start, double end, double r1, double r2,
                          int segments, const DmData::DisplayProperties& properties, unsigned sideTexture,
                          unsigned faceTexture, const StripTexturing& strip);
    // A disc facing along normal.
    void DrawDisc(const DmData::Vertex& centre, const DmData::Vertex& normal, double radius, int segments,
                  const DmData::DisplayProperties& properties, unsigned texture);
    // A flat pie slice facing along normal.
    void DrawSector(const DmData::Vertex& centre, const DmData::Vertex& normal,
                    const DmData::Vertex& reference, double start, double end, double radius, int segments,
                    const DmData::DisplayProperties& properties, unsigned texture);
    // The side of a cylinder or cone (top radius 0).
    void DrawCylinder(const DmData::Vertex& base, const DmData::Vertex& top, const DmData::Vertex& reference,
                      double baseRadius, double topRadius, int segments,
                      const DmData::DisplayProperties& properties, unsigned sideTexture,
                      const StripTexturing& strip);
    // The body of a pie slice: its round side and its two cut faces.
    void DrawCylinderSector(const DmData::Vertex& base, const DmData::Vertex& top,
                            const DmData::Vertex& reference, double start, double end, double baseRadius,
                            double topRadius, int segments, const DmData::DisplayProperties& properties,
                            unsigned sideTexture, unsigned faceTexture);
    // A sphere whose poles lie along direction; nothing without a fill.
    virtual void Sphere(const DmData::Vertex& centre, const DmData::Vertex& direction,
                        const DmData::Vertex& reference, double radius, int slices,
                        const DmData::DisplayProperties& properties, unsigned texture);
    // Superquadric bodies with the half-axes a (up), b (right) and d
    // (depth); nothing without a fill.
    virtual void Ellipsoid(const DmData::Vertex& centre, const DmData::Vertex& a, const DmData::Vertex& d,
                           const DmData::Vertex& b, const DmData::DisplayProperties& properties,
                           unsigned texture);
    // A torus whose tube is ratio of the half-axes thick.
    virtual void Toroid(const DmData::Vertex& centre, const DmData::Vertex& a, const DmData::Vertex& b,
                        const DmData::Vertex& d, double ratio, const DmData::DisplayProperties& properties,
                        unsigned texture);
    // Square across a and b, round in depth.
    virtual void SquareEllipsoid(const DmData::Vertex& centre, const DmData::Vertex& a,
                                 const DmData::Vertex& b, const DmData::Vertex& d,
                                 const DmData::DisplayProperties& properties, unsigned texture);

    // Tubes (GLE).
    // Applies the tube settings and returns the radius.
    virtual double SetupTube(const DmData::DisplayProperties& properties, bool closed, bool smooth,
                             bool roundJoins);
    // A tube along the points in the line colour; nothing without one.
    virtual void DrawTube(const VertexList& points, bool closed, bool smooth,
                          const DmData::DisplayProperties& properties, bool roundJoins);
    virtual void DrawStruts(const VertexList& first, const VertexList& second,
                            const DmData::DisplayProperties& properties, bool roundJoins);
    virtual void DrawTubesToPoint(const VertexList& points, const DmData::Vertex& apex,
                                  const DmData::DisplayProperties& properties, bool roundJoins);

    // Count points (at least 2) of the Bezier curve of the control points.
    virtual void EvalCurve(const std::vector<OutlinePoint>& control, int count,
                           std::vector<OutlinePoint>& out);

    // Pure helpers.
    // The colours of a slab's sides: with useLineColour and a line, the line
    // colour blended half with RGB(220, 220, 220).
    static DmData::DisplayProperties EffectiveSideProps(const DmData::DisplayProperties& properties,
                                                        bool useLineColour);
    // The texture coordinates of the side quad between outline points i and
    // j; empty unless textured or when both points have the same ones.
    static TexCoordList SideTexCoords(bool textured, const TexCoordList& coords, int i, int j);
    // The texture coordinates of point pair i of m in a side strip: (second,
    // first).
    static std::pair<TexCoord, TexCoord> SideStripTexCoords(bool along, bool flip, double t0, double t1,
                                                            int i, int m);
    // One normal per point pair of a side strip.
    static VertexList SideStripNormals(const VertexList& first, const VertexList& second);
    // One normal per point of a polygon; empty with fewer than three
    // distinct points.
    static VertexList PolygonNormals(const VertexList& points, double bulge);
    // The outline turns one way throughout and once around.
    static bool IsConvex(const VertexList& points, const DmData::Vertex& normal);
    static VertexList TubeControlPoints(const VertexList& points, bool closed);
    static double TubeRadius(double lineWidth);
    static int TubeSides(int passType, double lineWidth);
    // GLE join style and normal flags.
    static int TubeJoinStyle(bool closed, bool smooth, bool roundJoins);
    // The two rings of a ring body, n + 1 points each (a full ring repeats
    // its first point); the second ring is all base in apex mode.
    static void RingPoints(bool apexMode, bool partial, const DmData::Vertex& base, const DmData::Vertex& top,
                           const DmData::Vertex& reference, double start, double end, double r1, double r2,
                           int segments, VertexList& ring1, VertexList& ring2);
    // Grid segments of the superquadric bodies in a pass: fine in picture
    // and first-mask passes.
    static int EllipsoidSegments(int passType);
    static int SquareEllipsoidSegments(int passType);
    static int ToroidSegments(int passType);
    // The toroid's z scale m = 2 / max(2 ratio, 0.01).
    static double ToroidScale(double ratio);

protected:
    // Frees the tessellator and the quadric (they hold no GL objects).
    void ReleaseTessellator();

private:
    struct TessVertex {
        double xyz[3];
        double s, t;
        float normal[3];
    };
    struct TessState {
        bool textured = false;
        bool perVertexNormals = false;
        std::deque<TessVertex> combined;
    };
    static void TessVertexCallback(void* vertex, void* polygon);
    static void TessCombineCallback(double coords[3], void* data[4], float weight[4], void** out,
                                    void* polygon);
    void Tessellate(std::deque<TessVertex>& vertices, const std::vector<std::size_t>& contourSizes,
                    TessState& state);
    void SlabFaces(const DmData::Vertex& centre, const DmData::Vertex& halfDepth,
                   const DmData::Vertex* normal, const std::vector<VertexList>& contours, double bulge,
                   const DmData::DisplayProperties& properties, const SlabStyle& style,
                   const std::vector<TexCoordList>& texCoords);

    GLUtesselator* tess_ = nullptr;
    GLUquadric* quadric_ = nullptr;
};

} // namespace DmRenderer
