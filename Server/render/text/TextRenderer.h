#pragma once
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Vertex.h"
#include "Server/render/text/Font.h"
#include "Server/render/text/GlTextCanvas.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace DmControl {
class Reporter;
}
namespace DmData {
class TextBlock;
}

namespace DmRenderer {

// The rendering thread's fonts and 3D text: for each font of laid-out text a
// fine glyph set (refined passes and pictures) and, on a window target, a
// coarse one (quick passes), the default font that stands in for fonts that
// cannot be built, the quick-text atlas, and the drawing of a text block on
// a plane, around a cylinder or over a sphere.
//
// Rendering thread only (GL calls, fonts made on first use); the reporter
// may be shared with other threads.
class TextRenderer {
public:
    // Message added to the reporter when neither a font nor the default
    // font can be built; %s is the face name.
    static constexpr unsigned FontNotAvailableMessage = 2016;
    // Text at least this deep is drawn with sides.
    static constexpr double ThickDepth = 0.05;

    // resolver finds the faces; compileLists false makes fonts that only
    // measure (for drawing through a recording canvas without GL).
    explicit TextRenderer(FontFaceResolver resolver = ResolveSystemFace, bool compileLists = true);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // A window target gets coarse glyphs and quick text; a bitmap target
    // only fine glyphs.
    void SetWindowTarget(bool window) { windowTarget_ = window; }
    bool IsWindowTarget() const { return windowTarget_; }
    // Fonts are made only while this is set (scene preparation, not picking).
    void SetFontsCreatable(bool creatable) { fontsCreatable_ = creatable; }
    bool FontsCreatable() const { return fontsCreatable_; }
    // Where message 2016 goes; none drops it.
    void SetReporter(DmControl::Reporter* reporter) { reporter_ = reporter; }
    // Where the text is drawn; null restores GL drawing. Not owned.
    void SetCanvas(TextCanvas* canvas) { canvas_ = canvas; }
    // What sets the colours of GL drawing, so that they follow the pass;
    // null sets them as given. Not owned.
    void SetColours(DrawingOperations* colours) { colours_ = colours; }

    // The fine or coarse font of a font number of the font cache, made on
    // first use when fonts may be made; null when there is none.
    const Font* GetFont(int fontNumber, bool fine);
    // Fine font (deviation 0, reporting a failure) and, on a window target,
    // coarse font (deviation 1).
    std::pair<const Font*, const Font*> CreateFontPair(int fontNumber);
    // A font built with extrusion 1; when that fails the default font; when
    // that fails too, null (and message 2016 when report is set).
    const Font* CreateFont(const DmData::LOGFONT& logFont, float deviation, bool report);
    // Arial 18 pt, coarse, built on first use; null when it cannot be built.
    const Font* GetDefaultFont();
    // Frees every font (full reset or detachment).
    void DeleteFonts();
    // Keeps the fonts built but forgets which font number each served: the
    // next picture's numbers may name other fonts. A font asked for again
    // is found among those kept.
    void ForgetFontNumbers();

    // The quick-text lists and atlas textures (window targets, at attachment).
    void BuildQuickTextGlyphs();
    void DeleteQuickTextGlyphs();
    bool HasQuickText() const { return quickTextLists_ != 0; }
    GLuint QuickTextLists() const { return quickTextLists_; }

    static bool IsThick(double depth) { return depth >= ThickDepth; }

    // Which glyphs a pass takes: 0 to 4 fine; 5, 7 and 8 coarse; 6 quick
    // text when quickTextOn (texture fonts and transparency) and the text is
    // thin, else coarse. Picking passes (7, 8) name the characters.
    struct Pass {
        int passType = 4;
        bool quickTextOn = false;
    };

    // Text on a plane, around a cylinder or over a sphere. origin: the
    // middle of the text box; axisA: up along the text (planar) or along the
    // cylinder's axis; axisB: the second direction of the text's plane;
    // radius: of the cylinder or sphere (world units); boxHeight: the height
    // the vertical alignment refers to; depth: thickness of the text; factor:
    // the text factor (44 / factor points per world unit).
    void DrawText(const Pass& pass, const DmData::Vertex& origin, const DmData::Vertex& axisA,
                  const DmData::Vertex& axisB, bool planar, bool wrapAcross, bool wrapUp, double radius,
                  double boxHeight, double depth, const DmData::TextBlock& block, double factor,
                  const DmData::DisplayProperties& props);
    void DrawTextOnFace(const Pass& pass, const DmData::Vertex& origin, const DmData::Vertex& axisA,
                        const DmData::Vertex& axisB, double depth, const DmData::TextBlock& block,
                        double factor, const DmData::DisplayProperties& props);
    void DrawTextOnCylinder(const Pass& pass, const DmData::Vertex& first, const DmData::Vertex& second,
                            const DmData::Vertex& radiusVector, bool curved, const DmData::TextBlock& block,
                            double factor, const DmData::DisplayProperties& props);
    void DrawTextOnSphere(const Pass& pass, const DmData::Vertex& origin, const DmData::Vertex& axisA,
                          const DmData::Vertex& radiusVector, const DmData::TextBlock& block, double factor,
                          const DmData::DisplayProperties& props);

    // One run of text with the given glyphs (see DrawText).
    void DrawText3D(const DmData::Vertex& origin, const DmData::Vertex& axisA, const DmData::Vertex& axisB,
                    bool planar, bool wrapAcross, bool wrapUp, double radius, double boxHeight, double depth,
                    const DmData::TextBlock& block, double factor, const DmData::DisplayProperties& props,
                    bool fine, bool glyphRun, bool maskRun, bool picking);

private:
    struct Placed {
        const Font* font = nullptr;
        double advance = 0; // points
        bool bold = false;
        bool tab = false;
    };
    Placed Place(char32_t c, int fontNumber, double size, bool fine, bool quick);
    std::unique_ptr<Font> NewFont(const DmData::LOGFONT& logFont, float deviation);
    TextCanvas& Canvas();

    FontFaceResolver resolver_;
    bool compileLists_;
    bool windowTarget_ = true;
    bool fontsCreatable_ = true;
    DmControl::Reporter* reporter_ = nullptr;
    TextCanvas* canvas_ = nullptr;
    DrawingOperations* colours_ = nullptr;
    GlTextCanvas glCanvas_;

    struct Built {
        DmData::LOGFONT logFont;
        float deviation = 0.0f;
        std::unique_ptr<Font> font;
    };
    std::vector<Built> fonts_; // owned; the pairs point here or at the default font
    std::map<int, std::pair<const Font*, const Font*>> fontMap_;
    std::unique_ptr<Font> defaultFont_;
    bool defaultFontTried_ = false;
    bool defaultFontOk_ = false;

    GLuint quickTextLists_ = 0;
    GLuint quickTextGlyphTexture_ = 0;
    GLuint quickTextMaskTexture_ = 0;
};

} // namespace DmRenderer
