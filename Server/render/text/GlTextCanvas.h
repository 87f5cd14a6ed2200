#pragma once
#include "Server/render/text/TextCanvas.h"

#include <GL/gl.h>

namespace DmRenderer {

class DrawingOperations;

// The text canvas that draws with OpenGL: rendering thread only, with its
// context current. Quick runs use the given atlas textures and lists;
// colours go through the drawing operations when there are any, so that
// they follow the pass (black in mask passes).
class GlTextCanvas : public TextCanvas {
public:
    GlTextCanvas() = default;
    GlTextCanvas(GLuint quickLists, GLuint glyphTexture, GLuint maskTexture, DrawingOperations* colours)
        : quickLists_(quickLists), glyphTexture_(glyphTexture), maskTexture_(maskTexture), colours_(colours) {
    }

    void Begin(TextRun run) override;
    void End(TextRun run) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translate(double x, double y, double z) override;
    void Rotate(double degrees, double x, double y, double z) override;
    void Scale(double x, double y, double z) override;
    void SetColor(DmData::COLORREF color, double alpha) override;
    void Glyph(const Font& font, char32_t c, bool overExtruded) override;
    void QuickGlyph(int cell) override;
    void TextRect(double x0, double width, double y0, double height) override;
    void TextBox(double x0, double width, double y0, double height, double depth) override;
    void PickQuad(double x0, double y0, double x1, double y1) override;
    void PushName(unsigned name) override;
    void LoadName(unsigned name) override;
    void PopName() override;

private:
    GLuint quickLists_ = 0;
    GLuint glyphTexture_ = 0;
    GLuint maskTexture_ = 0;
    DrawingOperations* colours_ = nullptr;
};

} // namespace DmRenderer
