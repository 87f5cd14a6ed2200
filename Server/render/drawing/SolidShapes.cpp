/*
 * Turns a numbered shape kind and its frame into solid geometry and draws it through
 * DrawingOperations. The frame is a centre with three half-axes, so a solid runs from centre minus
 * axis to centre plus axis, and adjustments are fractions with 0.5 in the middle. Setup has to run
 * before DrawBody and DrawCaps, since both read the kind, frame and derived angles, cone or arrow
 * it stores. Pyramids and wedges are instead worked out again from the frame at each draw.
 * Freeform arrowheads take a separate path: their end points are gathered first, then mapped into
 * a frame and drawn.
 */
#include "Server/render/drawing/SolidShapes.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/base/AngleMath.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/drawing/ApplyDisplayProperties.h"
#include "Server/render/drawing/Arrowhead.h"

#include <cmath>

namespace DmRenderer {

using DmData::Vertex;

namespace {

// Least gap, in the units AngleOf returns, between the two edges of a slice, so that equal
// adjustments still leave a sector with some width.
constexpr double kMinSliceAngle = 0.001;

} // namespace

// Kind 47 falls between the accepted ranges and is not a solid here. A kind added to this test
// also needs a case in DrawBody, whose default draws nothing.
bool IsSolidKind(int kind) {
    return kind == 44 || kind == 45 || kind == 46 || (kind >= 48 && kind <= 59) || (kind >= 89 && kind <= 94);
}

// --- Geometry ------------------------------------------------------------------------------------

ArrowGeometry ComputeArrow(const Vertex& c, const Vertex& A, const Vertex& B, const Vertex& D, double a,
                           double b, bool isDouble) {
    ArrowGeometry arrow;
    arrow.isDouble = isDouble;
    arrow.axis = A;
    arrow.headRadius = B.Length();
    // b is the shaft's inset from each side of the head: 0.25 gives a shaft half as wide as the
    // head, and 0.5 or more gives no shaft.
    arrow.shaftRadius = b < 0.5 ? (1.0 - 2.0 * b) * arrow.headRadius : 0.0;
    // For a single arrow a is the shaft's share of the length: a = 0.75 makes the offset -0.5 A,
    // so neck1 lies at c + 0.5 A. For a double arrow a is the share of each head: a = 0.25 puts
    // the necks at c - 0.5 A and c + 0.5 A. From 0.5 on, the double arrow's necks both stay at the
    // centre instead of crossing.
    const Vertex offset = isDouble && a >= 0.5 ? Vertex() : A * (1.0 - 2.0 * a);
    arrow.tail = c - A;
    arrow.neck1 = c - offset;
    arrow.neck2 = c + offset;
    arrow.tip = c + A;
    arrow.reference = D;
    // The limits differ because a measures opposite things: a large value removes the head of a
    // single arrow but the shaft of a double one.
    if (isDouble) {
        arrow.hasShaft = a < 0.5 && arrow.shaftRadius > 0.0;
        arrow.hasHead = a > 0.0;
    } else {
        arrow.hasShaft = a > 0.0 && arrow.shaftRadius > 0.0;
        arrow.hasHead = a < 1.0;
    }
    return arrow;
}

// The adjustment is measured from a fixed side of the frame, not from the arrow's tail, so left
// and up use its complement. With adjH1 = 0.25 and no flip, right and left arrows both have their
// neck at c - 0.5 R; the right one gets a shaft of a quarter of the length, the left one three
// quarters.
ArrowGeometry ArrowOfKind(int kind, const SolidFrame& f) {
    const Vertex& R = f.R;
    const Vertex& U = f.U;
    switch (kind) {
    case 89: // right
        return ComputeArrow(f.c, f.hFlip ? -R : R, U, f.D, f.adjH1, f.adjV1, false);
    case 90: // left
        return ComputeArrow(f.c, f.hFlip ? R : -R, U, f.D, 1.0 - f.adjH1, f.adjV1, false);
    case 91: // up
        return ComputeArrow(f.c, f.vFlip ? -U : U, R, f.D, 1.0 - f.adjV1, f.adjH1, false);
    case 92: // down
        return ComputeArrow(f.c, f.vFlip ? U : -U, R, f.D, f.adjV1, f.adjH1, false);
    // The two-headed kinds ignore the flips, because swapping the ends of a symmetric arrow gives
    // the same solid.
    case 93: // left-right
        return ComputeArrow(f.c, R, U, f.D, f.adjH1, f.adjV1, true);
    case 94: // up-down
        return ComputeArrow(f.c, U, R, f.D, f.adjV1, f.adjH1, true);
    default:
        return {};
    }
}

// Each handle is taken relative to the middle of the shape, hence the 0.5 in every term, and
// turned into an angle.
std::pair<double, double> ComputeSliceAngles(const SolidFrame& f) {
    double a1 = DmData::AngleOf(0.5 - f.adjD1, f.adjH1 - 0.5);
    double a2 = DmData::AngleOf(0.5 - f.adjD2, f.adjH2 - 0.5);
    if (std::abs(a1 - a2) < kMinSliceAngle)
        a2 = a1 + kMinSliceAngle;
    // Mirroring negates the angles, which also reverses their order, so they are swapped to keep
    // start before end: 1 and 2 become -2 and -1.
    if (f.hFlip)
        return {-a2, -a1};
    return {a1, a2};
}

ConeGeometry ConeOfKind(int kind, const SolidFrame& f) {
    const double w = f.R.Length(), h = f.U.Length();
    ConeGeometry cone;
    switch (kind) {
    case 52: // right
        cone.axis = f.hFlip ? -f.R : f.R;
        cone.radius = h;
        cone.strip.along = false;
        cone.strip.flip = !f.hFlip;
        break;
    case 53: // left
        cone.axis = f.hFlip ? f.R : -f.R;
        cone.radius = h;
        cone.strip.along = false;
        cone.strip.flip = f.hFlip;
        break;
    case 54: // up
        cone.axis = f.vFlip ? -f.U : f.U;
        cone.radius = w;
        cone.strip.along = true;
        cone.strip.flip = !f.vFlip;
        break;
    case 55: // down
        cone.axis = f.vFlip ? f.U : -f.U;
        cone.radius = w;
        cone.strip.along = true;
        cone.strip.flip = f.vFlip;
        break;
    default:
        break;
    }
    return cone;
}

PyramidGeometry ComputePyramid(const SolidFrame& f, bool triangleBase) {
    const Vertex u = f.vFlip ? -f.U : f.U;
    const Vertex r = f.hFlip ? -f.R : f.R;
    const Vertex top = f.c + u, o = f.c - u;
    PyramidGeometry p;
    // An adjustment of 0.5 centres the apex, while 0 and 1 put it above opposite edges of the
    // base; adjH1 = 0.75 moves it half of r from the middle.
    p.apex = top + r * (2.0 * (f.adjH1 - 0.5)) + f.D * (2.0 * (f.adjD1 - 0.5));
    // Keeps the base turning the same way when the frame is mirrored once.
    const Vertex s = f.hFlip != f.vFlip ? -r : r;
    if (triangleBase) {
        p.base = {o - f.D, o + f.D + s, o + f.D - s};
        // apexS[i] is the apex's texture coordinate along the side from base[i] to the next
        // corner, so its order must follow the base. Sides walked in the opposite direction take
        // the complement.
        p.apexS = {f.adjD1, 1.0 - f.adjH1, 1.0 - f.adjD1};
    } else {
        p.base = {o - f.D - s, o - f.D + s, o + f.D + s, o + f.D - s};
        p.apexS = {f.adjH1, f.adjD1, 1.0 - f.adjH1, 1.0 - f.adjD1};
    }
    return p;
}

WedgeGeometry ComputeWedge(const SolidFrame& f) {
    const Vertex u = f.vFlip ? -f.U : f.U;
    Vertex r = f.hFlip ? -f.R : f.R;
    const Vertex t = f.c + u, m = f.c - u;
    // adjH1 = 0 gives a ridge as long as the base, 0.25 one half as long, and 0.5 shrinks it to a
    // point.
    Vertex l = r * (2.0 * (f.adjH1 - 0.5));
    // A single mirroring would turn the faces inside out. Negating r restores the turning
    // direction, and l must change with it so that ridge[0] still belongs to the same end as
    // bottom[0] and bottom[2].
    if (f.hFlip != f.vFlip) {
        r = -r;
        l = -l;
    }
    WedgeGeometry w;
    w.bottom = {m - f.D - r, m - f.D + r, m + f.D - r, m + f.D + r};
    w.ridge = {t + l, t - l};
    return w;
}

// --- Freeform arrowheads -------------------------------------------------------------------------

namespace {

// The first two distinct points met walking the segments' points from the
// start (backwards from the end when fromEnd).
std::vector<OutlinePoint> EndPoints(DrawingOperations& thread, const FreeformPath& path, int segments,
                                    bool fromEnd) {
    // The curve steps are shared evenly among the path's segments by integer division, so 64 steps
    // over 3 segments give 21 each.
    const int n = static_cast<int>(path.segments.size());
    std::vector<OutlinePoint> found;
    // Moves on to the next segment when one yields no second distinct point, as happens if its
    // points coincide or repeat the point already found.
    for (int k = 0; k < n && found.size() < 2; ++k) {
        const FreeformSegment& segment = path.segments[static_cast<std::size_t>(fromEnd ? n - 1 - k : k)];
        std::vector<OutlinePoint> points;
        if (segment.curved)
            thread.EvalCurve(segment.points, segments / n, points);
        else
            points = segment.points;
        for (std::size_t i = 0; i < points.size() && found.size() < 2; ++i) {
            const OutlinePoint& p = points[fromEnd ? points.size() - 1 - i : i];
            if (found.empty() || !(found.front() == p))
                found.push_back(p);
        }
    }
    return found;
}

} // namespace

FreeformArrowEnds ComputeFreeformArrowEnds(DrawingOperations& thread, ShapeSource& shape, int segments) {
    FreeformArrowEnds ends;
    const FreeformPath* path = shape.GetFreeformPath();
    // A closed path has no ends to decorate. This and the check for two distinct points both
    // return before any arrowhead style is read, so the result keeps its default values.
    if (!path || path->closed || path->segments.empty())
        return ends;
    const std::vector<OutlinePoint> head = EndPoints(thread, *path, segments, false);
    const std::vector<OutlinePoint> tail = EndPoints(thread, *path, segments, true);
    if (head.size() < 2 || tail.size() < 2)
        return ends;
    ends.beginStyle = shape.GetItem().GetBeginArrowheadStyle();
    ends.endStyle = shape.GetItem().GetEndArrowheadStyle();
    ends.first = head[0];
    ends.second = head[1];
    ends.last = tail[0];
    ends.beforeLast = tail[1];
    const bool hFlip = shape.GetHorizontalFlip(), vFlip = shape.GetVerticalFlip();
    // Mirrors within the unit square, so x = 0.2 becomes 0.8. The neighbouring points are mirrored
    // too, otherwise the arrowheads would point the wrong way.
    for (OutlinePoint* p : {&ends.first, &ends.second, &ends.last, &ends.beforeLast}) {
        if (hFlip)
            p->x = 1.0 - p->x;
        if (vFlip)
            p->y = 1.0 - p->y;
    }
    return ends;
}

void DrawFreeformArrowheads(DrawingOperations& thread, const FreeformArrowEnds& ends, const SolidFrame& f,
                            const DmData::DisplayProperties& properties) {
    if (ends.beginStyle == kArrowheadNone && ends.endStyle == kArrowheadNone)
        return;
    // Maps the unit square onto the frame: x = 0 lands on c - R, 0.5 on c and 1 on c + R. The
    // frame's own flips are not used, because the points were already mirrored when they were
    // gathered.
    auto map = [&](const OutlinePoint& p) { return f.c + f.R * (2.0 * p.x - 1.0) + f.U * (2.0 * p.y - 1.0); };
    const DmData::DisplayProperties arrow = properties.LineAsFill();
    const double width = properties.GetLineWidth();
    DrawArrowhead(thread, ends.beginStyle, map(ends.first), map(ends.second), width, arrow);
    DrawArrowhead(thread, ends.endStyle, map(ends.last), map(ends.beforeLast), width, arrow);
}

// --- Drawing -------------------------------------------------------------------------------------

void SolidShape::Setup(int kind, const SolidFrame& frame) {
    // Only the data the new kind needs is refreshed; the rest may still hold values from an
    // earlier kind, which the drawing code does not read because it selects by kind_.
    kind_ = kind;
    frame_ = frame;
    if (kind == 46)
        std::tie(sliceStart_, sliceEnd_) = ComputeSliceAngles(frame);
    else if (kind >= 52 && kind <= 55)
        cone_ = ConeOfKind(kind, frame);
    else if (kind >= 89 && kind <= 94)
        arrow_ = ArrowOfKind(kind, frame);
}

void SolidShape::DrawBody(DrawingOperations& thread, const DmData::DisplayProperties& properties,
                          const DmData::DisplayProperties& capProperties, const SolidTextures& textures,
                          int slices) const {
    const SolidFrame& f = frame_;
    const double w = f.R.Length(), h = f.U.Length();
    // Cans, cylinders and cones draw their wall with capProperties and their discs with
    // properties, while a slice does the reverse. DrawCaps relies on the same pairing.
    switch (kind_) {
    case 44: // can
        thread.DrawCylinder(f.c - f.U, f.c + f.U, f.D, w, w, slices, capProperties, textures.front,
                            StripTexturing{true, true, 0.0, 1.0});
        break;
    case 45: // sphere
        thread.Sphere(f.c, f.U, f.R, w, slices, properties, textures.front);
        break;
    case 46: // slice
        // The reference direction is -f.D, and the sectors in DrawCaps must use it too, or the
        // ends would be turned against the wall.
        thread.DrawCylinderSector(f.c - f.U, f.c + f.U, -f.D, sliceStart_, sliceEnd_, w, w, slices,
                                  properties, textures.front, textures.side);
        break;
    case 48:
    case 49: // pyramids
        DrawPyramid(thread, f, properties, kind_ == 48, textures.front, textures.side);
        break;
    case 50:
        DrawWedge(thread, f, properties, textures.front, textures.back, textures.side);
        break;
    case 51: // horizontal cylinder
        thread.DrawCylinder(f.c - f.R, f.c + f.R, f.D, h, h, slices, capProperties, textures.front,
                            StripTexturing{false, true, 0.0, 1.0});
        break;
    case 52:
    case 53:
    case 54:
    case 55: // cones
        // The end radius of 0 closes the cylinder to a point at the apex.
        thread.DrawCylinder(f.c - cone_.axis, f.c + cone_.axis, f.D, cone_.radius, 0.0, slices, capProperties,
                            textures.front, cone_.strip);
        break;
    case 56:
    case 57: // ball, disk
        // The axes go in as U, D, R here, unlike the U, R, D of the donut and tablet.
        thread.Ellipsoid(f.c, f.U, f.D, f.R, properties, textures.front);
        break;
    case 58: // donut
        thread.Toroid(f.c, f.U, f.R, f.D, f.adjH1, properties, textures.front);
        break;
    case 59: // tablet
        thread.SquareEllipsoid(f.c, f.U, f.R, f.D, properties, textures.front);
        break;
    case 89:
    case 90:
    case 91:
    case 92:
        DrawArrowShaft(thread, arrow_, capProperties, textures.front, slices);
        break;
    case 93:
    case 94:
        DrawDoubleArrowShaft(thread, arrow_, capProperties, textures.front, slices);
        break;
    default:
        break;
    }
}

void SolidShape::DrawCaps(DrawingOperations& thread, const DmData::DisplayProperties& properties,
                          const DmData::DisplayProperties& capProperties, const SolidTextures& textures,
                          int slices) const {
    const SolidFrame& f = frame_;
    const double w = f.R.Length(), h = f.U.Length();
    switch (kind_) {
    case 44:
        thread.DrawDisc(f.c - f.U, -f.U, w, slices, properties, textures.side);
        thread.DrawDisc(f.c + f.U, f.U, w, slices, properties, textures.side);
        break;
    case 46:
        // This end is seen from the opposite direction, where angles run backwards, so they are
        // subtracted from a full turn and swapped: 1 to 2 becomes TwoPi - 2 to TwoPi - 1.
        thread.DrawSector(f.c - f.U, -f.U, -f.D, DmData::TwoPi - sliceEnd_, DmData::TwoPi - sliceStart_, w,
                          slices, capProperties, textures.side);
        thread.DrawSector(f.c + f.U, f.U, -f.D, sliceStart_, sliceEnd_, w, slices, capProperties,
                          textures.side);
        break;
    case 51:
        thread.DrawDisc(f.c - f.R, -f.R, h, slices, properties, textures.side);
        thread.DrawDisc(f.c + f.R, f.R, h, slices, properties, textures.side);
        break;
    case 52:
    case 53:
    case 54:
    case 55:
        thread.DrawDisc(f.c - cone_.axis, -cone_.axis, cone_.radius, slices, properties, textures.side);
        break;
    case 89:
    case 90:
    case 91:
    case 92:
        DrawArrowEnds(thread, arrow_, capProperties, textures.side, slices);
        break;
    case 93:
    case 94:
        DrawDoubleArrowEnds(thread, arrow_, capProperties, textures.side, slices);
        break;
    // The remaining solids have no separate ends and are complete after DrawBody.
    default:
        break;
    }
}

void SolidShape::DrawPyramid(DrawingOperations& thread, const SolidFrame& frame,
                             const DmData::DisplayProperties& properties, bool triangleBase,
                             unsigned frontTexture, unsigned sideTexture) {
    const PyramidGeometry p = ComputePyramid(frame, triangleBase);
    const std::size_t n = p.base.size();
    if (properties.HasFill()) {
        auto side = [&](std::size_t i, bool textured) {
            const Vertex& a = p.base[i];
            const Vertex& b = p.base[(i + 1) % n];
            if (textured)
                thread.TexTriangleWithNormal({a, 0.0, 0.0}, {b, 1.0, 0.0}, {p.apex, p.apexS[i], 1.0});
            else
                thread.TriangleWithNormal(a, b, p.apex);
        };
        // The side from base[0] to base[1] alone carries the front texture; the other sides and
        // the base share the side texture. The geometry is issued again for each pass.
        for (ApplyDisplayProperties a(thread, properties, frontTexture); a.NextPass();)
            side(0, a.IsTexturedPass());
        for (ApplyDisplayProperties a(thread, properties, sideTexture); a.NextPass();) {
            const bool textured = a.IsTexturedPass();
            for (std::size_t i = 1; i < n; ++i)
                side(i, textured);
            if (triangleBase) {
                // Front middle, back left, back right.
                const TexPoint front{p.base[0], 0.5, 0.0}, left{p.base[2], 1.0, 1.0},
                    right{p.base[1], 0.0, 1.0};
                if (textured)
                    thread.TexTriangleWithNormal(front, left, right);
                else
                    thread.TriangleWithNormal(front.v, left.v, right.v);
            } else {
                // The base corners are taken in reverse order, as in the triangle above, so that
                // the face looks away from the apex like the sides look outwards.
                thread.QuadWithNormal(p.base[1], p.base[0], p.base[3], p.base[2], textured);
            }
        }
    }
    if (properties.HasLine()) {
        thread.DrawTube(p.base, true, false, properties, true);
        thread.DrawTubesToPoint(p.base, p.apex, properties, true);
    }
}

void SolidShape::DrawWedge(DrawingOperations& thread, const SolidFrame& frame,
                           const DmData::DisplayProperties& properties, unsigned frontTexture,
                           unsigned backTexture, unsigned sideTexture) {
    const WedgeGeometry g = ComputeWedge(frame);
    const Vertex &fl = g.bottom[0], &fr = g.bottom[1], &bl = g.bottom[2], &br = g.bottom[3];
    const Vertex &left = g.ridge[0], &right = g.ridge[1];
    if (properties.HasFill()) {
        // Corner order matters in all five faces: each shared edge is walked in opposite
        // directions by its two faces, for example fl to fr here and fr to fl in the bottom, which
        // keeps the normals on one side of the surface.
        for (ApplyDisplayProperties a(thread, properties, frontTexture); a.NextPass();)
            thread.QuadWithNormal(fl, fr, right, left, a.IsTexturedPass());
        for (ApplyDisplayProperties a(thread, properties, backTexture); a.NextPass();)
            thread.QuadWithNormal(br, bl, left, right, a.IsTexturedPass());
        for (ApplyDisplayProperties a(thread, properties, sideTexture); a.NextPass();) {
            const bool textured = a.IsTexturedPass();
            auto end = [&](const Vertex& p, const Vertex& q, const Vertex& ridge) {
                if (textured)
                    thread.TexTriangleWithNormal({p, 0.0, 0.0}, {q, 1.0, 0.0}, {ridge, 0.5, 1.0});
                else
                    thread.TriangleWithNormal(p, q, ridge);
            };
            end(bl, fl, left);
            end(fr, br, right);
            thread.QuadWithNormal(fl, bl, br, fr, textured);
        }
    }
    if (properties.HasLine()) {
        // Both lists run front, back, ridge, so that matching positions are the two ends of one
        // lengthwise edge.
        const VertexList leftEnd = {fl, bl, left}, rightEnd = {fr, br, right};
        thread.DrawTube(leftEnd, true, false, properties, true);
        thread.DrawTube(rightEnd, true, false, properties, true);
        thread.DrawStruts(leftEnd, rightEnd, properties, true);
    }
}

void SolidShape::DrawArrowShaft(DrawingOperations& thread, const ArrowGeometry& arrow,
                                const DmData::DisplayProperties& properties, unsigned texture, int slices) {
    if (arrow.hasShaft)
        thread.DrawCylinder(arrow.tail, arrow.neck1, arrow.reference, arrow.shaftRadius, arrow.shaftRadius,
                            slices, properties, texture, StripTexturing{});
}

void SolidShape::DrawArrowEnds(DrawingOperations& thread, const ArrowGeometry& arrow,
                               const DmData::DisplayProperties& properties, unsigned texture, int slices) {
    // Without a shaft there is no open tail to close.
    if (arrow.hasShaft)
        thread.DrawDisc(arrow.tail, -arrow.axis, arrow.shaftRadius, slices, properties, texture);
    if (arrow.hasHead)
        thread.DrawCylinder(arrow.neck1, arrow.tip, arrow.reference, arrow.headRadius, 0.0, slices,
                            properties, texture, StripTexturing{});
    else
        thread.DrawDisc(arrow.neck1, arrow.axis, arrow.headRadius, slices, properties, texture);
    // Drawn in either case: it closes the underside of the cone, or gives the flat disc that
    // replaces it a face towards the tail.
    thread.DrawDisc(arrow.neck1, -arrow.axis, arrow.headRadius, slices, properties, texture);
}

void SolidShape::DrawDoubleArrowShaft(DrawingOperations& thread, const ArrowGeometry& arrow,
                                      const DmData::DisplayProperties& properties, unsigned texture,
                                      int slices) {
    if (arrow.hasShaft)
        thread.DrawCylinder(arrow.neck1, arrow.neck2, arrow.reference, arrow.shaftRadius, arrow.shaftRadius,
                            slices, properties, texture, StripTexturing{});
}

void SolidShape::DrawDoubleArrowEnds(DrawingOperations& thread, const ArrowGeometry& arrow,
                                     const DmData::DisplayProperties& properties, unsigned texture,
                                     int slices) {
    // The cones run outwards from the necks. With a = 0 the necks coincide with the tail and tip,
    // so flat discs facing outwards take the place of the heads.
    if (arrow.hasHead) {
        thread.DrawCylinder(arrow.neck1, arrow.tail, arrow.reference, arrow.headRadius, 0.0, slices,
                            properties, texture, StripTexturing{});
        thread.DrawCylinder(arrow.neck2, arrow.tip, arrow.reference, arrow.headRadius, 0.0, slices,
                            properties, texture, StripTexturing{});
    } else {
        thread.DrawDisc(arrow.neck1, -arrow.axis, arrow.headRadius, slices, properties, texture);
        thread.DrawDisc(arrow.neck2, arrow.axis, arrow.headRadius, slices, properties, texture);
    }
    // The heads' undersides.
    thread.DrawDisc(arrow.neck1, arrow.axis, arrow.headRadius, slices, properties, texture);
    thread.DrawDisc(arrow.neck2, -arrow.axis, arrow.headRadius, slices, properties, texture);
}

} // namespace DmRenderer
