/*
 * Draws contours as immediate-mode lines, so the GL context must be current and the colour already
 * set.
 */
#include "Server/render/outlines/OutlinePreview.h"

#include <GL/gl.h>

namespace DmRenderer {

void DrawShapeOutlinePreview(const ShapeOutline& contours, double x, double y, double width, double height,
                             bool outlinesDisabled) {
    if (outlinesDisabled) {
        glBegin(GL_LINE_LOOP);
        glVertex2d(x, y);
        glVertex2d(x + width, y);
        glVertex2d(x + width, y + height);
        glVertex2d(x, y + height);
        glEnd();
        return;
    }
    for (const ShapeContour& contour : contours) {
        glBegin(contour.closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        // Outlines have y upward and the window downward, so p.y = 1 lands on y and p.y = 0 on y +
        // height.
        for (const OutlinePoint& p : contour.points)
            glVertex2d(x + width * p.x, y + height * (1 - p.y));
        glEnd();
    }
}

} // namespace DmRenderer
