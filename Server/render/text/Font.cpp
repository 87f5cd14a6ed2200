/*
 * Turns a font face into 256 display lists with metrics for codes 0 to 255, and builds meshes for
 * higher codes when they are first needed. A non-zero listBase_ means Build succeeded. Measure
 * leaves it 0, so that advances come straight from the face and DrawGlyph draws nothing. Build and
 * Measure both drop the old lists first and, once they succeed, empty the cache of extra meshes,
 * which belongs to the previous face.
 */
#include "Server/render/text/Font.h"

#include "Platform/richtext/FaceCache.h"
#include "Platform/richtext/FontError.h"
#include "Platform/richtext/FontFace.h"
#include "Platform/richtext/FontLookup.h"

#include <cstring>
#include <string>

namespace DmRenderer {

std::shared_ptr<const RichText::FontFace> ResolveSystemFace(const DmData::LOGFONT& logFont) {
    try {
        RichText::FontRequest request;
        // strnlen stops at the end of the array, so a name that fills it without a terminator is
        // still read within bounds.
        request.faceName.assign(logFont.lfFaceName, strnlen(logFont.lfFaceName, sizeof logFont.lfFaceName));
        // Just two weights are requested: 599 becomes 400, 600 becomes 700.
        request.weight = logFont.lfWeight >= 600 ? 700 : 400;
        request.italic = logFont.lfItalic != 0;
        RichText::FontMatch match = RichText::FontLookup::Find(request);
        // A substitute for Arial itself is kept, since asking again would give the same request.
        if (match.substituted && request.faceName != "Arial") {
            request.faceName = "Arial";
            match = RichText::FontLookup::Find(request);
        }
        return RichText::FaceCache::Get(match.file, match.index);
    } catch (const RichText::FontError&) {
        return nullptr;
    }
}

Font::~Font() {
    DeleteLists();
}

void Font::DeleteLists() {
    // Without this test a base of 0 would delete lists 1 to 255, which may belong to other code.
    if (listBase_ != 0)
        glDeleteLists(listBase_, 256);
    listBase_ = 0;
}

bool Font::Build(std::shared_ptr<const RichText::FontFace> face, float extrusion, float deviation) {
    DeleteLists();
    if (!face)
        return false;
    const GLuint base = glGenLists(256);
    if (base == 0)
        return false;
    // The new base stays local until the outlines compile, so a failure releases all 256 names and
    // listBase_ remains 0.
    if (!Gl::UseFontOutlines(*face, 0, 256, base, deviation, extrusion, Gl::FontFormat::Polygons,
                             glyphMetrics_.data())) {
        glDeleteLists(base, 256);
        return false;
    }
    listBase_ = base;
    face_ = std::move(face);
    extrusion_ = extrusion;
    deviation_ = deviation;
    // These meshes were built with the former face, extrusion and deviation.
    extra_.clear();
    return true;
}

bool Font::BuildFromLogFont(const DmData::LOGFONT& logFont, float extrusion, float deviation,
                            const FontFaceResolver& resolver) {
    auto face = resolver ? resolver(logFont) : nullptr;
    // A null face ends here, before Build, so lists compiled earlier survive.
    return face && Build(std::move(face), extrusion, deviation);
}

bool Font::BuildFromFont(int pointSizeTenths, const char* faceName, float extrusion, float deviation,
                         const FontFaceResolver& resolver) {
    DmData::LOGFONT lf;
    // Integer arithmetic: 120 tenths give 120 * 96 / 720 = 16, stored as -16.
    lf.lfHeight = -(pointSizeTenths * 96 / 720); // at the 96 dpi of the screen
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, faceName, sizeof lf.lfFaceName - 1);
    return BuildFromLogFont(lf, extrusion, deviation, resolver);
}

bool Font::Measure(std::shared_ptr<const RichText::FontFace> face) {
    DeleteLists();
    if (!face)
        return false;
    // Advances are divided by the em size to give ems; 1000 stands in when the face reports none,
    // which also avoids dividing by zero.
    const double em = face->Design().unitsPerEm > 0 ? face->Design().unitsPerEm : 1000.0;
    for (char32_t c = 0; c < 256; ++c) {
        glyphMetrics_[c] = {};
        if (c >= 32 && face->HasGlyph(c))
            glyphMetrics_[c].cellIncX = static_cast<float>(face->AdvanceUnits(c) / em);
    }
    face_ = std::move(face);
    extra_.clear();
    return true;
}

bool Font::HasGlyph(char32_t c) const {
    return c >= 32 && face_ && face_->HasGlyph(c);
}

float Font::Advance(char32_t c) const {
    if (c < 256)
        return glyphMetrics_[c].cellIncX;
    if (!HasGlyph(c))
        return 0.0f;
    // A font that was only measured reads the advance directly, with no need to build a mesh.
    if (listBase_ == 0) {
        const double em = face_->Design().unitsPerEm > 0 ? face_->Design().unitsPerEm : 1000.0;
        return static_cast<float>(face_->AdvanceUnits(c) / em);
    }
    return ExtraGlyph(c).metrics.cellIncX;
}

// The caller must have checked HasGlyph, as face_ is dereferenced here. Map nodes do not move, so
// the reference holds until extra_ is cleared.
const Gl::GlyphMesh& Font::ExtraGlyph(char32_t c) const {
    auto it = extra_.find(c);
    if (it == extra_.end())
        it =
            extra_.emplace(c, Gl::BuildGlyphMesh(*face_, c, deviation_, extrusion_, Gl::FontFormat::Polygons))
                .first;
    return it->second;
}

void Font::DrawGlyph(char32_t c) const {
    if (c < 32 || listBase_ == 0)
        return;
    if (c < 256) {
        // The list moves the origin by the advance; undo that.
        glCallList(listBase_ + c);
        glTranslatef(-glyphMetrics_[c].cellIncX, -glyphMetrics_[c].cellIncY, 0);
        return;
    }
    if (HasGlyph(c))
        Gl::DrawGlyphMesh(ExtraGlyph(c), Gl::FontFormat::Polygons);
}

} // namespace DmRenderer
