#pragma once
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Vertex.h"

namespace DmRenderer {

class DrawingOperations;

// Arrowhead styles of lines: 1 none, 2 cone, 3 ball, 4 area end.
constexpr int kArrowheadNone = 1;
constexpr int kArrowheadCone = 2;
constexpr int kArrowheadBall = 3;
constexpr int kArrowheadArea = 4;

// How far a line ending in an arrowhead of the style stops short of its tip:
// the cone's length or the ball's radius, by the line width.
double ArrowheadAllowance(double lineWidth, int style);

// An arrowhead of the style at tip, pointing away from towards, sized by the
// line width: a cone 0.06 x width long and 0.04 x width in radius closed by
// a disc, or a ball 0.035 x width in radius. Other styles draw nothing.
void DrawArrowhead(DrawingOperations& thread, int style, const DmData::Vertex& tip,
                   const DmData::Vertex& towards, double lineWidth,
                   const DmData::DisplayProperties& properties);

} // namespace DmRenderer
