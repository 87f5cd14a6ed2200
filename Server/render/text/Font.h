#pragma once
#include "Platform/gl/FontOutlines.h"
#include "Server/model/base/FontHelpers.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace RichText {
class FontFace;
}

namespace DmRenderer {

// Finds the face that draws a font description; null when none can be
// opened.
using FontFaceResolver = std::function<std::shared_ptr<const RichText::FontFace>(const DmData::LOGFONT&)>;

// The resolver of the system: the font configuration's match for the face
// name, weight and italic flag. A face the system lacks is drawn in Arial
// (its metric twin where Arial itself is not installed), with the weight and
// slant asked for.
std::shared_ptr<const RichText::FontFace> ResolveSystemFace(const DmData::LOGFONT& logFont);

// The glyphs of one font for 3D text: 256 display lists of extruded outlines
// for the characters U+0000 to U+00FF, one em high, and the metrics of each.
// Other characters are drawn from outlines built on first use. Only the
// rendering thread uses a font, with its context current.
class Font {
public:
    Font() = default;
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Compiles the 256 lists of the face's outlines; false (and no lists)
    // when GL fails.
    bool Build(std::shared_ptr<const RichText::FontFace> face, float extrusion, float deviation);
    // Build with the face that draws the description; false when none can be
    // opened.
    bool BuildFromLogFont(const DmData::LOGFONT& logFont, float extrusion, float deviation,
                          const FontFaceResolver& resolver = ResolveSystemFace);
    // Build with the face named at a size in tenths of a point (the size
    // does not change the em-sized outlines).
    bool BuildFromFont(int pointSizeTenths, const char* faceName, float extrusion, float deviation,
                       const FontFaceResolver& resolver = ResolveSystemFace);
    // Takes the face's metrics without compiling lists; such a font measures
    // and is drawn through a canvas that does not call its lists.
    bool Measure(std::shared_ptr<const RichText::FontFace> face);

    // The face has a glyph for the character (never for characters below 32).
    bool HasGlyph(char32_t c) const;
    // Advance in ems; 0 for characters below 32 and those the face lacks.
    float Advance(char32_t c) const;
    // Draws the glyph in ems at the origin, front face at z = 0 and extruded
    // to z = -extrusion, without moving the origin. Needs a current context;
    // may be called while a display list is compiled.
    void DrawGlyph(char32_t c) const;

    GLuint ListBase() const { return listBase_; }
    const std::array<Gl::GlyphMetricsFloat, 256>& GlyphMetrics() const { return glyphMetrics_; }
    const RichText::FontFace* Face() const { return face_.get(); }

private:
    const Gl::GlyphMesh& ExtraGlyph(char32_t c) const;
    void DeleteLists();

    std::array<Gl::GlyphMetricsFloat, 256> glyphMetrics_{};
    GLuint listBase_ = 0;
    std::shared_ptr<const RichText::FontFace> face_;
    float extrusion_ = 1.0f;
    float deviation_ = 0.0f;
    mutable std::map<char32_t, Gl::GlyphMesh> extra_;
};

} // namespace DmRenderer
