/*
 * Draws laid-out text blocks onto flat, cylindrical and spherical surfaces through a TextCanvas,
 * which is either GL or one set from outside. The calls for the surfaces reduce each case to an
 * origin, two axes and wrap flags; DrawText turns the pass type into one or two runs, and
 * DrawText3D walks the lines and characters of a run. Fonts are made on first use and shared
 * between font numbers with equal descriptions, so the number map holds plain pointers to fonts
 * owned elsewhere in the object. Quick text on GL needs BuildQuickTextGlyphs first; without it the
 * text is drawn as outlines.
 */
#include "Server/render/text/TextRenderer.h"

#include "Server/model/Reporter.h"
#include "Server/model/base/Position.h"
#include "Server/model/base/StringTable.h"
#include "Server/render/images/Textures.h"
#include "Server/render/text/QuickTextAtlas.h"
#include "Server/shapes/FontCache.h"
#include "Server/shapes/TextBlock.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace DmRenderer {

namespace {

constexpr double kVertical = 0.86;    // every vertical distance of 3D text
constexpr double kTabPoints = 36.0;   // the default tab width of rich text
constexpr int kContrastDistance = 96; // closer to the fill than this in every channel: contrast colour
// Share by which the extruded sides are lightened against the front face.
constexpr double kSideLighten = 0.35;

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// From x points into the line to the line's next tab stop: its paragraph's
// stops, then every multiple of its tab width (the hanging indent).
double TabAdvance(const DmData::TextBlock::LineLayout& line, double x) {
    // Measured from the same zero as the stops. A position exactly on a stop moves on to the next
    // one, and the stops must ascend for the first match to be the nearest. With left 10, x 30 and
    // no stops or indent, at is 40, the next multiple of 36 is 72 and the advance is 32.
    const double at = line.left + x;
    for (double stop : line.tabs)
        if (stop > at)
            return stop - at;
    const double tab = line.indent > 0 ? line.indent : kTabPoints;
    return (std::floor(at / tab) + 1.0) * tab - at;
}

// The name comparison ends at the terminator or the end of the array, so leftover bytes behind a
// short name do not make two fonts differ.
bool SameLogFont(const DmData::LOGFONT& a, const DmData::LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

} // namespace

TextRenderer::TextRenderer(FontFaceResolver resolver, bool compileLists)
    : resolver_(std::move(resolver)), compileLists_(compileLists) {}

// Once quick text has been built, the GL context that owns its lists must be current here.
TextRenderer::~TextRenderer() {
    DeleteQuickTextGlyphs();
    DeleteFonts();
}

TextCanvas& TextRenderer::Canvas() {
    if (canvas_)
        return *canvas_;
    // Made anew on each call so that it carries the present list and texture names, which change
    // when quick text is rebuilt. A later call overwrites the object behind the returned
    // reference.
    glCanvas_ = GlTextCanvas(quickTextLists_, quickTextGlyphTexture_, quickTextMaskTexture_, colours_);
    return glCanvas_;
}

std::unique_ptr<Font> TextRenderer::NewFont(const DmData::LOGFONT& logFont, float deviation) {
    auto font = std::make_unique<Font>();
    // With compileLists_ off the face is just measured: advances are known, but no glyph lists are
    // built.
    const bool ok = compileLists_ ? font->BuildFromLogFont(logFont, 1.0f, deviation, resolver_)
                                  : font->Measure(resolver_ ? resolver_(logFont) : nullptr);
    if (!ok)
        return nullptr;
    return font;
}

// A failed pair is stored as well, so a missing font is not tried again for each character;
// ForgetFontNumbers or DeleteFonts allows a new try. While fonts may not be created nothing is
// stored, and the number is looked up again later.
const Font* TextRenderer::GetFont(int fontNumber, bool fine) {
    auto it = fontMap_.find(fontNumber);
    if (it == fontMap_.end()) {
        if (!fontsCreatable_)
            return nullptr;
        it = fontMap_.emplace(fontNumber, CreateFontPair(fontNumber)).first;
    }
    return fine ? it->second.first : it->second.second;
}

std::pair<const Font*, const Font*> TextRenderer::CreateFontPair(int fontNumber) {
    DmData::LOGFONT lf;
    if (const DmData::FontCacheEntry* entry = DmData::FontCache::Instance().Get(fontNumber))
        lf = entry->logFont;
    else
        return {nullptr, nullptr};
    // Only the fine font reports a failure, which keeps one missing font from giving two messages.
    // Without a window target there is no coarse font, and the passes that ask for it place no
    // glyphs.
    const Font* fine = CreateFont(lf, 0.0f, true);
    const Font* coarse = windowTarget_ ? CreateFont(lf, 1.0f, false) : nullptr;
    return {fine, coarse};
}

// Looks for an equal font first, then builds one, then falls back to the default font; the message
// appears only when that fails too. The fonts sit behind unique pointers, so the returned address
// stays good while fonts_ grows.
const Font* TextRenderer::CreateFont(const DmData::LOGFONT& logFont, float deviation, bool report) {
    for (const Built& b : fonts_)
        if (b.deviation == deviation && SameLogFont(b.logFont, logFont))
            return b.font.get();
    if (auto font = NewFont(logFont, deviation)) {
        fonts_.push_back({logFont, deviation, std::move(font)});
        return fonts_.back().font.get();
    }
    if (const Font* fallback = GetDefaultFont())
        return fallback;
    if (report && reporter_) {
        std::string text = DmControl::LoadResourceString(FontNotAvailableMessage);
        // The face name may fill its array without a terminator, hence the bounded length.
        const std::string face(logFont.lfFaceName, strnlen(logFont.lfFaceName, sizeof logFont.lfFaceName));
        if (const auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, face);
        reporter_->AddMessage(text);
    }
    return nullptr;
}

// Tried once and the outcome kept, failure included, until DeleteFonts clears the flags.
const Font* TextRenderer::GetDefaultFont() {
    if (!defaultFontTried_) {
        defaultFontTried_ = true;
        DmData::LOGFONT lf;
        lf.lfHeight = -24; // 18 pt at 96 dpi
        lf.lfWeight = 400;
        std::strcpy(lf.lfFaceName, "Arial");
        defaultFont_ = NewFont(lf, 1.0f);
        defaultFontOk_ = defaultFont_ != nullptr;
    }
    return defaultFontOk_ ? defaultFont_.get() : nullptr;
}

// Keeps the built fonts: the next request reads the font cache entry again and CreateFont finds an
// equal font without building it.
void TextRenderer::ForgetFontNumbers() {
    fontMap_.clear();
}

void TextRenderer::DeleteFonts() {
    // The map goes first because it points into fonts_ and at the default font.
    fontMap_.clear();
    fonts_.clear();
    defaultFont_.reset();
    defaultFontTried_ = defaultFontOk_ = false;
}

// Leaves quick text off when GL has no lists to give. Existing lists and textures are released
// first, so calling it again does not leak them.
void TextRenderer::BuildQuickTextGlyphs() {
    DeleteQuickTextGlyphs();
    const GLuint lists = glGenLists(QuickTextAtlas::Cells);
    if (lists == 0)
        return;
    for (int i = 0; i < QuickTextAtlas::Cells; ++i) {
        const auto tex = QuickTextAtlas::CellTexCoords(i);
        glNewList(lists + static_cast<GLuint>(i), GL_COMPILE);
        // Puts the middle of the character and its baseline at the origin, as the atlas has them
        // at 8 across and 2 up in the cell.
        glTranslated(-8, -2, 0);
        glBegin(GL_QUADS);
        glNormal3d(0, 0, 1);
        glTexCoord2f(tex.s0, tex.t0);
        glVertex2d(0, 0);
        glTexCoord2f(tex.s1, tex.t0);
        glVertex2d(16, 0);
        glTexCoord2f(tex.s1, tex.t1);
        glVertex2d(16, 16);
        glTexCoord2f(tex.s0, tex.t1);
        glVertex2d(0, 16);
        glEnd();
        // Together with the first shift this moves 16 units right and none up; DrawText3D discards
        // the move with its matrix.
        glTranslated(24, 2, 0);
        glEndList();
    }
    const QuickTextAtlas::Bitmaps atlas = QuickTextAtlas::Render(resolver_);
    quickTextLists_ = lists;
    quickTextGlyphTexture_ =
        TextureFromBgr(QuickTextAtlas::Pixels, QuickTextAtlas::Pixels, atlas.glyphs.data(), 1.0f);
    quickTextMaskTexture_ =
        TextureFromBgr(QuickTextAtlas::Pixels, QuickTextAtlas::Pixels, atlas.mask.data(), 1.0f);
}

// The list number stands for all three objects, since the textures are made only after the lists.
// Zeroing them makes a second call do nothing.
void TextRenderer::DeleteQuickTextGlyphs() {
    if (quickTextLists_ == 0)
        return;
    glDeleteLists(quickTextLists_, QuickTextAtlas::Cells);
    glDeleteTextures(1, &quickTextGlyphTexture_);
    glDeleteTextures(1, &quickTextMaskTexture_);
    quickTextLists_ = quickTextGlyphTexture_ = quickTextMaskTexture_ = 0;
}

// Passes 0 to 4 use the fine outlines and 5 to 8 the coarse ones, 7 and 8 for picking; other types
// draw nothing. Pass 6 switches to quick text when it is on and available, except for thick text,
// because the flat squares have no depth. A canvas set from outside needs no GL lists for that.
void TextRenderer::DrawText(const Pass& pass, const DmData::Vertex& origin, const DmData::Vertex& axisA,
                            const DmData::Vertex& axisB, bool planar, bool wrapAcross, bool wrapUp,
                            double radius, double boxHeight, double depth, const DmData::TextBlock& block,
                            double factor, const DmData::DisplayProperties& props) {
    const bool picking = pass.passType == 7 || pass.passType == 8;
    auto run = [&](bool fine, bool glyphRun, bool maskRun) {
        DrawText3D(origin, axisA, axisB, planar, wrapAcross, wrapUp, radius, boxHeight, depth, block, factor,
                   props, fine, glyphRun, maskRun, picking);
    };
    if (pass.passType >= 0 && pass.passType <= 4) {
        run(true, false, false);
    } else if (pass.passType == 6 && pass.quickTextOn && !IsThick(depth) && (HasQuickText() || canvas_)) {
        // The mask must come first: it darkens the ground to which the glyph run then adds its
        // light.
        run(false, false, true);
        run(false, true, false);
    } else if (pass.passType >= 5 && pass.passType <= 8) {
        run(false, false, false);
    }
}

// The origin is the centre of the face and axisA reaches from there to its upper edge, so the box
// is twice that length high.
void TextRenderer::DrawTextOnFace(const Pass& pass, const DmData::Vertex& origin, const DmData::Vertex& axisA,
                                  const DmData::Vertex& axisB, double depth, const DmData::TextBlock& block,
                                  double factor, const DmData::DisplayProperties& props) {
    DrawText(pass, origin, axisA, axisB, true, false, false, 0.0, 2.0 * axisA.Length(), depth, block, factor,
             props);
}

// Curved text stands upright along the cylinder's axis and bends around it, with the axis length
// as box height. Otherwise the lines run along the axis and follow one another around the surface,
// in a box as high as the diameter.
void TextRenderer::DrawTextOnCylinder(const Pass& pass, const DmData::Vertex& first,
                                      const DmData::Vertex& second, const DmData::Vertex& radiusVector,
                                      bool curved, const DmData::TextBlock& block, double factor,
                                      const DmData::DisplayProperties& props) {
    const DmData::Vertex origin = (first + second) / 2.0;
    const DmData::Vertex axis = second - first;
    const double r = radiusVector.Length();
    const double boxHeight = curved ? axis.Length() : 2.0 * r;
    DrawText(pass, origin, axis, -radiusVector, curved, curved, !curved, r, boxHeight, 0.0, block, factor,
             props);
}

// The text bends both ways. Its box is the diameter high, and axisA gives just the direction.
void TextRenderer::DrawTextOnSphere(const Pass& pass, const DmData::Vertex& origin,
                                    const DmData::Vertex& axisA, const DmData::Vertex& radiusVector,
                                    const DmData::TextBlock& block, double factor,
                                    const DmData::DisplayProperties& props) {
    const double r = radiusVector.Length();
    DrawText(pass, origin, axisA, -radiusVector, true, true, true, r, 2.0 * r, 0.0, block, factor, props);
}

// Control characters and characters without a usable glyph come back with no font and no advance,
// but still take a place, so the indices match those of the line. Quick text skips the glyph test
// because it draws from the atlas and takes just the advance from the font. An advance of 0.5 em
// at size 12 gives 6 points.
TextRenderer::Placed TextRenderer::Place(char32_t c, int fontNumber, double size, bool fine, bool quick) {
    Placed p;
    if (c < 32)
        return p;
    const Font* font = GetFont(fontNumber, fine);
    if (!font)
        return p;
    const DmData::FontCacheEntry* entry = DmData::FontCache::Instance().Get(fontNumber);
    p.bold = entry && (entry->effects & 1);
    if (!quick && !font->HasGlyph(c)) {
        // A character the face lacks is drawn in the default font, or not at all.
        const Font* fallback = GetDefaultFont();
        if (!fallback || !fallback->HasGlyph(c))
            return p;
        font = fallback;
    }
    p.font = font;
    p.advance = font->Advance(c) * size;
    return p;
}

void TextRenderer::DrawText3D(const DmData::Vertex& origin, const DmData::Vertex& axisA,
                              const DmData::Vertex& axisB, bool planar, bool wrapAcross, bool wrapUp,
                              double radius, double boxHeight, double depth, const DmData::TextBlock& block,
                              double factor, const DmData::DisplayProperties& props, bool fine, bool glyphRun,
                              bool maskRun, bool picking) {
    TextCanvas& canvas = Canvas();
    // Points per world unit: factor 2 gives 22, so the same text comes out twice as large. A
    // factor of zero or less counts as 1.
    const double k = 44.0 / (factor > 0 ? factor : 1.0);
    const double R = k * radius;
    // Degrees of turn per point along the surface: a radius of 100 points gives about 0.573.
    // Without a radius it stays 0 and nothing turns.
    const double phi = R > 0 ? Degrees(std::atan(1.0 / R)) : 0.0;
    const bool quick = glyphRun || maskRun;
    const bool thick = IsThick(depth);
    const double alpha = props.GetTransparency();
    const bool ensureContrast = props.GetEnsureTextContrast() && props.HasFill();
    const DmData::COLORREF fill = props.GetFillColor().GetRgb();
    const DmData::COLORREF contrast = DmData::ContrastingRgb(fill);
    const TextRun runKind = glyphRun  ? TextRun::QuickGlyphs
                            : maskRun ? TextRun::QuickMask
                                      : TextRun::Outlines;

    canvas.Begin(runKind);
    canvas.Translate(origin.x, origin.y, origin.z);
    const DmData::Vertex n = DmData::PlaneNormal(DmData::Vertex(), axisA, axisB);
    DmData::Position frame;
    // Planar text takes axisA as up and the normal as its reading direction; otherwise axisA is
    // the reading direction and the reversed normal is up.
    frame.SetRightOffset(planar ? n : axisA);
    frame.SetTopOffset(planar ? axisA : -n);
    frame.SetFarOffset(DmData::Vertex());
    double ay = 0, ax = 0, az = 0;
    frame.GetRotationAngles(ay, ax, az);
    canvas.Rotate(-Degrees(ay), 0, 1, 0);
    canvas.Rotate(-Degrees(ax), 1, 0, 0);
    canvas.Rotate(-Degrees(az), 0, 0, 1);
    // From here on one unit is one point.
    canvas.Scale(1.0 / k, 1.0 / k, 1.0 / k);

    double upAngle = 0; // accumulated turn of wrapped-up text, degrees
    // Positive is down. On a wrapped-up surface the move is a turn about the horizontal axis, and
    // its angle is summed for the glyphs drawn later.
    auto moveDown = [&](double points) {
        if (wrapUp) {
            canvas.Rotate(points * phi * kVertical, 1, 0, 0);
            upAngle += points * phi * kVertical;
        } else {
            canvas.Translate(0, -points * kVertical, 0);
        }
    };

    double start = 0;
    // Distance from the centre down to the top of the text, negative meaning up. For a box of 100
    // points and text of 40, top gives -50, bottom 10 and middle -20.
    switch (block.vAlignment.Get()) {
    case 0:
        start = -boxHeight * k / 2.0;
        break;
    case 2:
        start = boxHeight * k / 2.0 - block.height;
        break;
    default:
        start = -block.height / 2.0;
        break;
    }
    moveDown(start + block.textOffsetY);

    // LoadName replaces the top of the name stack, so one name must be there first.
    if (picking)
        canvas.PushName(0);
    // Counts the characters of all lines, tabs and undrawn ones included. Character n answers to
    // 2n + 1 on its left half and 2n + 2 on its right, and 0 stands for no character.
    unsigned counter = 0;
    // The wrap width is laid out already divided by the factor: at 44 points
    // per unit it spans the shape's width whatever the factor.
    const double halfBox = 44.0 * block.width / 2.0;

    std::vector<Placed> placed;
    for (const DmData::TextBlock::LineLayout& line : block.lines) {
        placed.clear();
        double lineWidth = 0;
        // The line is measured before it is drawn, because centred and right-aligned lines need
        // their whole width to find their start.
        for (const auto& ch : line.characters) {
            if (ch.character == U'\t')
                placed.push_back({nullptr, TabAdvance(line, lineWidth), false, true});
            else
                placed.push_back(Place(ch.character, ch.fontIndex, ch.size, fine, quick));
            lineWidth += placed.back().advance;
        }
        // Down to the baseline: space before, the line's advance less its descent.
        const double before = line.startsParagraph ? line.spaceBefore : 0.0;
        moveDown(before + line.advance - line.descent);
        // Confines the sideways moves to this line; the moves down stay outside and add up.
        canvas.PushMatrix();
        double x = 0;
        if (line.alignment == 3)
            x = -lineWidth / 2.0;
        else if (line.alignment == 2)
            x = halfBox - block.margin - lineWidth;
        else
            x = line.x - halfBox + block.margin;
        x += block.textOffsetX;
        if (wrapAcross)
            canvas.Rotate(x * phi, 0, 1, 0);
        else
            canvas.Translate(x, 0, 0);
        // Text bent across as well steps out to the surface glyph by glyph, after its own turn.
        if (wrapUp && !wrapAcross)
            canvas.Translate(0, 0, R);

        for (std::size_t i = 0; i < line.characters.size(); ++i) {
            const auto& ch = line.characters[i];
            const Placed& p = placed[i];
            if (picking)
                canvas.LoadName(2 * counter + 1);
            if (p.font) {
                DmData::COLORREF colour = maskRun ? DmData::MakeRgb(255, 255, 255) : ch.color;
                // The mask stays white whatever the fill, so the contrast rule leaves it out.
                if (!maskRun && ensureContrast &&
                    DmData::RgbMaxChannelDistance(colour, fill) < kContrastDistance)
                    colour = contrast;
                const DmData::COLORREF side = DmData::LightenRgb(colour, kSideLighten);
                canvas.SetColor(colour, alpha);
                canvas.PushMatrix();
                if (wrapAcross) {
                    // Turns to the middle of the glyph and then steps back half its width, so that
                    // the flat glyph touches the surface at its centre.
                    canvas.Rotate(p.advance * phi / 2.0, 0, 1, 0);
                    if (wrapUp)
                        canvas.Scale(1, std::cos(upAngle * std::numbers::pi / 180.0), 1);
                    canvas.Translate(-p.advance / 2.0, ch.offset, R);
                } else {
                    canvas.Translate(0, ch.offset, 0);
                }
                // One point off the surface, then the depth centred there. With k 44 and depth 0.5
                // the glyph is 22 points deep, its front at 12 and its back at -10. The order
                // matters: the 1 is in points, the 0.5 in depths.
                canvas.Translate(0, 0, 1);
                canvas.Scale(1, 1, k * depth);
                canvas.Translate(0, 0, 0.5);
                const DmData::FontCacheEntry* entry = DmData::FontCache::Instance().Get(ch.fontIndex);
                if (!quick && entry) {
                    struct Bar {
                        bool on;
                        double position, thickness;
                    };
                    const Bar bars[] = {
                        {(entry->effects & 4) != 0, entry->underlinePosition, entry->underlineSize},
                        {(entry->effects & 8) != 0, entry->strikeoutPosition, entry->strikeoutSize}};
                    for (const Bar& bar : bars) {
                        if (!bar.on || bar.thickness <= 0)
                            continue;
                        // Position is the bar's upper edge in ems. At -0.1 with thickness 0.05 and
                        // size 20 the bar starts at -3 and is 1 point high. This runs before the
                        // scale to the font size, so lengths are still points.
                        const double y0 = (bar.position - bar.thickness) * ch.size;
                        const double h = bar.thickness * ch.size;
                        if (thick) {
                            canvas.SetColor(side, alpha);
                            canvas.TextBox(0, p.advance, y0, h, 1.0);
                            canvas.SetColor(colour, alpha);
                        }
                        canvas.TextRect(0, p.advance, y0, h);
                    }
                }
                canvas.Scale(ch.size, ch.size, 1);
                if (picking) {
                    if (thick) {
                        // A hit on the extruded body gets name 0 and selects no character.
                        canvas.LoadName(0);
                        canvas.Glyph(*p.font, ch.character);
                    }
                    // Makes 1 across equal the whole advance and flattens the quads onto the front
                    // face. The strips above 0.8 and below 0.1 get name 0, like the body.
                    canvas.Scale(ch.size > 0 ? p.advance / ch.size : 0, 1, 0);
                    canvas.LoadName(2 * counter + 1);
                    canvas.PickQuad(0, 0.1, 0.5, 0.8);
                    canvas.LoadName(2 * counter + 2);
                    canvas.PickQuad(0.5, 0.1, 1, 0.8);
                    canvas.LoadName(0);
                    canvas.PickQuad(0, 0.8, 1, 1);
                    canvas.PickQuad(0, 0, 1, 0.1);
                } else if (quick) {
                    // The atlas centres each glyph in its cell.
                    if (ch.size > 0)
                        canvas.Translate(p.advance / ch.size / 2.0, 0, 0);
                    // The 16 units of the cell become 0.8 em.
                    canvas.Scale(0.05, 0.05, 0);
                    // Only characters 32 to 159 of the code page have a cell.
                    if (const auto cell = QuickTextAtlas::Cell(ch.character, p.bold))
                        canvas.QuickGlyph(*cell);
                } else {
                    // The body is drawn first in the side colour, then the same glyph squashed
                    // flat onto its front in the text colour. That face lies in the plane of the
                    // body's own front, so it is flagged to win the depth test.
                    if (thick) {
                        canvas.PushMatrix();
                        canvas.SetColor(side, alpha);
                        canvas.Glyph(*p.font, ch.character);
                        canvas.PopMatrix();
                        canvas.SetColor(colour, alpha);
                    }
                    canvas.Scale(1, 1, 0);
                    canvas.Glyph(*p.font, ch.character, thick);
                }
                canvas.PopMatrix();
            }
            // Moves the line's matrix, since the glyph's own has just been popped; tabs advance
            // here too.
            if (p.advance != 0) {
                if (wrapAcross) {
                    canvas.Rotate(p.advance * phi / 2.0, 0, 1, 0);
                    canvas.Rotate(p.advance * phi / 2.0, 0, 1, 0);
                } else {
                    canvas.Translate(p.advance, 0, 0);
                }
            }
            ++counter;
        }
        canvas.PopMatrix();
        // With the move to the baseline this makes up the line's full advance plus its paragraph
        // spacing.
        moveDown(line.descent + (line.endsParagraph ? line.spaceAfter : 0.0));
    }
    if (picking)
        canvas.PopName();
    canvas.End(runKind);
}

} // namespace DmRenderer
