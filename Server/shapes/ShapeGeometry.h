#pragma once
#include "Server/model/base/Vertex.h"
#include "Server/model/base/XYZ.h"

#include <vector>

// The kind-dependent geometry of catalogue shapes, as functions of the kind,
// the adjustment values and the shape's half-axes: connection sites, the
// text centre and extents, the proportions kept equal, and the helpers of
// arcs, curved arrows and ribbons. Unit-box coordinates run from 0 to 1:
// x left to right, y bottom to top, z front to back. Adjustment v values
// count from the top edge.
namespace DmData {

class ShapeObjBase;

// The adjustment values of a shape (or the kind's defaults), turned into the
// reference orientation of the kind. Indexes past the lists read 0.
struct ShapeAdjustmentArrays {
    std::vector<double> h;
    std::vector<double> v;
    std::vector<double> d;

    double H(int i) const { return At(h, i); }
    double V(int i) const { return At(v, i); }
    double D(int i) const { return At(d, i); }

private:
    static double At(const std::vector<double>& values, int i) {
        return i >= 0 && i < static_cast<int>(values.size()) ? values[i] : 0.0;
    }
};

// One entry per adjustment of the kind: the shape's value, or the kind's
// default without a shape; with convert, h and v go through the kind's
// conversion to the reference orientation.
ShapeAdjustmentArrays GetShapeAdjustmentArrays(const ShapeObjBase* shape, int kind, bool convert);

// The point at an angle (from straight up towards the right) and a radius
// around the unit box's centre.
XYZ PointAtAngle(double angle, double radius);

struct BlockArcAngles {
    double radius;
    double start;
    double end;
};
BlockArcAngles ComputeBlockArcAngles(double h, double v);

struct CircularArrowGeometry {
    double innerRadius;
    double start;
    double end;
    XYZ innerCorner; // P1
    XYZ outerCorner; // P2
    XYZ tip;         // P3
};
CircularArrowGeometry ComputeCircularArrowGeometry(double h0, double v0, double h1, double v1);

// The fourteen values of a curved arrow's outline, o[0] to o[13].
struct CurvedArrowGeometry {
    double o[14];
};
CurvedArrowGeometry ComputeCurvedArrowGeometry(bool flagA, bool flagB, double a, double b, double c);
// Sets x and y of sites 0 to 4; other sites leave them unchanged.
void ComputeCurvedArrowSite(bool flagA, bool flagB, double a, double b, double c, int site, double& x,
                            double& y);

struct CurvedRibbonGeometry {
    double halfWidth;     // of the ellipse of the edges
    double height;        // B = 2 v2
    double siteY;         // the height of the side sites
    double topEdge[2];    // at h0 and h0 + 0.125: 1 - v1 - B + ordinate
    double bottomEdge[2]; // at h0 and h0 + 0.125: -v2 + ordinate
};
CurvedRibbonGeometry ComputeCurvedRibbonGeometry(double h0, double v1, double v2);
void ComputeCurvedRibbonSite(double h0, double v1, double v2, double& y);

// b * sqrt(1 - (x / a)^2); 0 outside the ellipse or for a == 0.
double EllipseOrdinate(double a, double b, double x);

struct ArcBounds {
    double minX = 0.5;
    double maxX = 0.5;
    double minY = 0.5;
    double maxY = 0.5;
};
// The box of the pie from start to end (the centre included).
ArcBounds ComputeArcBounds(double start, double end);
void ExtendArcBounds(double angle, ArcBounds& bounds);

// The unit-box point of a site after the kind's rules and the flips.
XYZ ComputeSiteUnitPoint(int kind, int site, const ShapeAdjustmentArrays& a, bool horizontalFlip,
                         bool verticalFlip);

// An offset of the reference orientation turned into the kind's own.
void FlipAdjustmentValues(int kind, double& x, double& y);

// The offset of the text's centre from the shape's centre.
Vertex ComputeTextCenterOffset(int kind, const ShapeAdjustmentArrays& a, const Vertex& right,
                               const Vertex& up, const Vertex& depth, bool horizontalFlip, bool verticalFlip);

// The middle of a 3D arrow's shaft, brought forward to the shaft's surface.
Vertex GetSurfacePoint(const Vertex& a1, const Vertex& a2, const Vertex& a3, const Vertex& depth, double s,
                       double t);

// The width the text wraps to, before the text factor, from the width 2|R|.
double ComputeTextWrapWidth(int kind, const ShapeAdjustmentArrays& a, double rightLength, double depthLength,
                            bool useTextTexture);
double ComputeTextWidth(int kind, const ShapeAdjustmentArrays& a, double rightLength, double depthLength);
double ComputeTextHeight(int kind, const ShapeAdjustmentArrays& a, double upLength, double depthLength);

// The half-lengths of the right, up and depth axes made equal where the
// kind needs it. Mode: 0 width changed, 1 height, 2 width and height (and
// any other change), 3 depth only.
void ConstrainHalfLengths(int kind, int mode, double& w, double& h, double& d);

} // namespace DmData
