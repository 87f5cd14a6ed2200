/*
 * Builds line ends from the round bodies of DrawingOperations. ArrowheadAllowance and
 * DrawArrowhead must keep the same factors, or the line and its head would overlap or leave a gap.
 */
#include "Server/render/drawing/Arrowhead.h"

#include "Server/render/drawing/DrawingOperations.h"

namespace DmRenderer {

namespace {

constexpr int kArrowheadSegments = 8;

} // namespace

double ArrowheadAllowance(double lineWidth, int style) {
    if (style == kArrowheadCone)
        return 0.06 * lineWidth;
    if (style == kArrowheadBall)
        return 0.035 * lineWidth;
    return 0.0;
}

void DrawArrowhead(DrawingOperations& thread, int style, const DmData::Vertex& tip,
                   const DmData::Vertex& towards, double lineWidth,
                   const DmData::DisplayProperties& properties) {
    if (style == kArrowheadCone) {
        // Points from the tip back along the line. Width 2 gives a cone 0.12 long and 0.08 in
        // radius, four times the radius of the line's tube.
        const DmData::Vertex back = (towards - tip).WithLength(0.06 * lineWidth);
        const DmData::Vertex base = tip + back;
        const double radius = 0.04 * lineWidth;
        // A top radius of zero narrows the cylinder to a cone.
        thread.DrawCylinder(base, tip, DmData::Vertex(), radius, 0.0, kArrowheadSegments, properties, 0,
                            StripTexturing{});
        thread.DrawDisc(base, back, radius, kArrowheadSegments, properties, 0);
    } else if (style == kArrowheadBall) {
        thread.Sphere(tip, towards - tip, DmData::Vertex(), 0.035 * lineWidth, kArrowheadSegments, properties,
                      0);
    }
}

} // namespace DmRenderer
