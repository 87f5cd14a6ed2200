/*
 * Carries out text drawing as immediate OpenGL calls. Begin saves the matrix and attributes and
 * sets the state for one kind of run; the transform, colour and shape calls then work in that
 * state until End restores it. Begin and End must be paired, or the GL stacks drift. Quick runs
 * draw textured cells with blending, while outline runs draw the font's own geometry.
 */
#include "Server/render/text/GlTextCanvas.h"

#include "Server/render/drawing/DrawingOperations.h"
#include "Server/render/text/Font.h"

namespace DmRenderer {

namespace {

// Must run between glBegin(GL_QUADS) and glEnd. With x0 < x1 and y0 < y1 the corners go
// counterclockwise as seen from the side the normal points to, so culling and lighting agree.
void Quad(double x0, double y0, double x1, double y1, double z, bool front) {
    glNormal3d(0, 0, front ? 1 : -1);
    if (front) {
        glVertex3d(x0, y0, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x0, y1, z);
    } else {
        glVertex3d(x0, y0, z);
        glVertex3d(x0, y1, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x1, y0, z);
    }
}

} // namespace

void GlTextCanvas::Begin(TextRun run) {
    // Set before the attributes are pushed, so the modelview mode is what End restores, not the
    // caller's earlier mode.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    if (run == TextRun::Outlines) {
        // Scale stretches normals too; this brings them back to unit length.
        glEnable(GL_NORMALIZE);
        return;
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (run == TextRun::QuickGlyphs) {
        // Adds to what is there, so the black around a glyph changes nothing.
        glBlendFunc(GL_ONE, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    } else {
        // Multiplies what is there by the texture: with a white colour, mask value 255 keeps the
        // background and 0 turns it black.
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glBindTexture(GL_TEXTURE_2D, maskTexture_);
    }
}

void GlTextCanvas::End(TextRun run) {
    if (run != TextRun::Outlines)
        glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void GlTextCanvas::PushMatrix() {
    glPushMatrix();
}
void GlTextCanvas::PopMatrix() {
    glPopMatrix();
}
void GlTextCanvas::Translate(double x, double y, double z) {
    glTranslated(x, y, z);
}
void GlTextCanvas::Rotate(double degrees, double x, double y, double z) {
    glRotated(degrees, x, y, z);
}
void GlTextCanvas::Scale(double x, double y, double z) {
    glScaled(x, y, z);
}

void GlTextCanvas::SetColor(DmData::COLORREF color, double alpha) {
    // The drawing operations decide the final colour when present; otherwise the components are
    // scaled to 0 to 1, 255 giving 1.0.
    if (colours_) {
        colours_->SetColor(color, alpha);
        return;
    }
    int r = 0, g = 0, b = 0;
    DmData::SplitRgb(color, r, g, b);
    glColor4d(r / 255.0, g / 255.0, b / 255.0, alpha);
}

void GlTextCanvas::Glyph(const Font& font, char32_t c, bool overExtruded) {
    if (!overExtruded) {
        font.DrawGlyph(c);
        return;
    }
    // The negative offset pulls the glyph's depth towards the viewer, so it wins over extruded
    // faces in the same plane. GL_POLYGON_BIT covers both the enable flag and the offset values,
    // so later glyphs are unaffected.
    glPushAttrib(GL_POLYGON_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    font.DrawGlyph(c);
    glPopAttrib();
}

void GlTextCanvas::QuickGlyph(int cell) {
    // Without lists, or for a cell outside 0 to 255, nothing is drawn; the sign is tested before
    // the cast to unsigned.
    if (quickLists_ != 0 && cell >= 0 && cell < 256)
        glCallList(quickLists_ + static_cast<GLuint>(cell));
}

void GlTextCanvas::TextRect(double x0, double width, double y0, double height) {
    // Two quads in one plane, wound oppositely, so the rectangle stays visible from both sides
    // under culling.
    glBegin(GL_QUADS);
    Quad(x0, y0, x0 + width, y0 + height, 0, true);
    Quad(x0, y0, x0 + width, y0 + height, 0, false);
    glEnd();
}

void GlTextCanvas::TextBox(double x0, double width, double y0, double height, double depth) {
    // The box grows away from the viewer: a depth of 5 puts the back at z = -5. Each side is wound
    // counterclockwise as seen from outside.
    const double x1 = x0 + width, y1 = y0 + height, z0 = 0, z1 = -depth;
    glBegin(GL_QUADS);
    Quad(x0, y0, x1, y1, z0, true);
    Quad(x0, y0, x1, y1, z1, false);
    glNormal3d(0, -1, 0); // bottom
    glVertex3d(x0, y0, z0);
    glVertex3d(x0, y0, z1);
    glVertex3d(x1, y0, z1);
    glVertex3d(x1, y0, z0);
    glNormal3d(0, 1, 0); // top
    glVertex3d(x0, y1, z0);
    glVertex3d(x1, y1, z0);
    glVertex3d(x1, y1, z1);
    glVertex3d(x0, y1, z1);
    glNormal3d(-1, 0, 0); // left
    glVertex3d(x0, y0, z0);
    glVertex3d(x0, y1, z0);
    glVertex3d(x0, y1, z1);
    glVertex3d(x0, y0, z1);
    glNormal3d(1, 0, 0); // right
    glVertex3d(x1, y0, z0);
    glVertex3d(x1, y0, z1);
    glVertex3d(x1, y1, z1);
    glVertex3d(x1, y1, z0);
    glEnd();
}

// Has a front side only, so with back faces culled it gives no hit from behind.
void GlTextCanvas::PickQuad(double x0, double y0, double x1, double y1) {
    glBegin(GL_QUADS);
    Quad(x0, y0, x1, y1, 0, true);
    glEnd();
}

void GlTextCanvas::PushName(unsigned name) {
    glPushName(name);
}
// Replaces the top of the name stack, so a PushName must come first; GL reports an error on an
// empty stack. Names have effect only in selection mode.
void GlTextCanvas::LoadName(unsigned name) {
    glLoadName(name);
}
void GlTextCanvas::PopName() {
    glPopName();
}

} // namespace DmRenderer
