#pragma once
#include "Server/model/base/Color.h"
#include "Server/model/base/Vertex.h"

#include <array>

namespace DmRenderer {

class OpenGLRenderingThread;

using HandleOctagon = std::array<DmData::Vertex, 8>;

// The eight corners around the point's place on the screen at the pixel
// offsets (-a, -b), (a, -b), (b, -a), (b, a), (a, b), (-a, b), (-b, a),
// (-b, -a), at the point's depth.
HandleOctagon BuildHandleOctagon(const OpenGLRenderingThread& thread, const DmData::Vertex& point, int a,
                                 int b);
// Filled in the fill colour, then edged in the outline colour; both opaque.
void DrawHandleOctagon(OpenGLRenderingThread& thread, const HandleOctagon& octagon, DmData::COLORREF fill,
                       DmData::COLORREF outline);

} // namespace DmRenderer
