/*
 * Builds and draws an eight-sided marker sized in screen pixels: the corners are found first
 * through the rendering thread, then that one array is drawn twice, as a fill and as an edge.
 */
#include "Server/render/drawing/HandleOctagon.h"

#include "Server/render/core/OpenGLRenderingThread.h"

#include <GL/gl.h>

namespace DmRenderer {

HandleOctagon BuildHandleOctagon(const OpenGLRenderingThread& thread, const DmData::Vertex& point, int a,
                                 int b) {
    // With 0 < a < b the ring is convex, as GL_POLYGON needs; a = 2, b = 5 starts (-2, -5), (2,
    // -5), (5, -2).
    const int offsets[8][2] = {{-a, -b}, {a, -b}, {b, -a}, {b, a}, {a, b}, {-a, b}, {-b, a}, {-b, -a}};
    HandleOctagon octagon;
    for (int i = 0; i < 8; ++i)
        octagon[static_cast<std::size_t>(i)] = thread.OffsetInScreen(point, offsets[i][0], offsets[i][1]);
    return octagon;
}

void DrawHandleOctagon(OpenGLRenderingThread& thread, const HandleOctagon& octagon, DmData::COLORREF fill,
                       DmData::COLORREF outline) {
    auto draw = [&](GLenum mode) {
        glBegin(mode);
        for (const DmData::Vertex& v : octagon)
            glVertex3f(v.x, v.y, v.z);
        glEnd();
    };
    thread.SetColor(fill, 1.0);
    draw(GL_POLYGON);
    // The edge as a loop, whichever way the octagon faces.
    thread.SetColor(outline, 1.0);
    draw(GL_LINE_LOOP);
}

} // namespace DmRenderer
