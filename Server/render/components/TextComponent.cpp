/*
 * Lays out a shape's rich text, works out where on the shape it belongs and draws it there.
 * LayOutText fills textBlock_ on the user-interface thread, while UpdateFrame copies the item's
 * axes, centre and properties into members on the rendering thread. GetPlacement turns those
 * copies into a surface with its vectors, and DrawText picks the renderer call from that surface,
 * so a placement is only as fresh as the last UpdateFrame. The secondary component reads its frame
 * when a drag begins, not at each rebuild.
 */
#include "Server/render/components/TextComponent.h"

#include "Server/render/drawing/SolidShapes.h"

#include "Server/model/base/Line.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/shapes/ShapeAdjustments.h"

#include <algorithm>
#include <cmath>

namespace DmRenderer {

namespace {

// Divides a font size to give a height in world units: size 22 at text factor 1 is 0.5 units high.
constexpr double kPointsPerUnit = 44.0;
constexpr int kCameraMovePass = 6;

// In these passes Draw registers the item with the thread before drawing its text.
bool IsPickingPass(int passType) {
    return passType == 7 || passType == 8;
}

// The shaft of a 3D arrow: its two ends, ordered along the shape's right
// (horizontal arrows) or up axis (vertical ones) so that the text reads
// upright, and its radius.
struct ArrowShaft {
    bool exists = false;
    DmData::Vertex start, end;
    double radius = 0.0;
};

ArrowShaft ComputeArrowShaft(int kind, const DmData::Vertex& c, const DmData::Vertex& R,
                             const DmData::Vertex& U, bool flipH, bool flipV,
                             const DmData::AdjustmentPoint& adj) {
    SolidFrame frame;
    frame.c = c, frame.R = R, frame.U = U;
    frame.hFlip = flipH, frame.vFlip = flipV;
    frame.adjH1 = adj.h, frame.adjV1 = adj.v, frame.adjD1 = adj.d;
    const ArrowGeometry arrow = ArrowOfKind(kind, frame);
    ArrowShaft shaft;
    shaft.radius = arrow.shaftRadius;
    shaft.exists = arrow.hasShaft;
    // A double arrow's shaft lies between its two necks; a single one runs from the tail to its
    // only neck.
    if (arrow.isDouble)
        shaft.start = arrow.neck1, shaft.end = arrow.neck2;
    else
        shaft.start = arrow.tail, shaft.end = arrow.neck1;
    // Kinds 89, 90 and 93 are ordered along R, the rest along U. With R = (1, 0, 0) and a shaft
    // from x = 2 to x = -1 the dot product is -3, so the ends are swapped and the text starts at x
    // = -1.
    const DmData::Vertex along = kind == 89 || kind == 90 || kind == 93 ? R : U;
    if (DmData::DotProduct(shaft.end - shaft.start, along) < 0)
        std::swap(shaft.start, shaft.end);
    // A shaft without length gives the text no direction, so it counts as absent and UpdateFrame
    // then hides the text.
    if ((shaft.end - shaft.start).Length() <= 0)
        shaft.exists = false;
    return shaft;
}

// The vector scaled to a length; none for a zero vector.
DmData::Vertex Scaled(const DmData::Vertex& v, double length) {
    const double l = v.Length();
    // A vector 4 long scaled to 2 is multiplied by 0.5; the test keeps a zero vector from dividing
    // by zero.
    return l > 0 ? v * (length / l) : DmData::Vertex();
}

} // namespace

// LayOutText and UpdateFrame both ask this, so text shown as a picture is neither laid out nor
// drawn in 3D. An item without display properties never qualifies.
bool UsesTextTexture(DmData::DisplayItem& item) {
    const DmData::DisplayProperties* p = item.GetDisplayProperties();
    return item.HasText() && item.GetUseTextTexture() && p && p->HasFill();
}

TextComponent::TextComponent(TextSource& source, bool secondary)
    : Component(!secondary), source_(source), secondary_(secondary) {}

bool TextComponent::IsDrawnInPass(int passType) const {
    return passType == kCameraMovePass && hasVisibleText_ && IsVisible() && drawnSeparately_;
}

// The answer rests on the depth alone, whatever the pass: text that the renderer counts as thick
// is treated as opaque.
bool TextComponent::IsTransparentInPass(int) const {
    return !TextRenderer::IsThick(textDepth_);
}

void TextComponent::BeginDragDisplay() {
    // Visibility comes before the update because PrepareOnUiThread lays nothing out while the
    // component is hidden.
    visible_.store(true, std::memory_order_release);
    if (secondary_) {
        UpdateFrame(nullptr);
        // UpdateFrame has just set visible text back to 1.0, so this gives 0.25 at each drag
        // instead of fading further every time.
        properties_.SetTransparency(properties_.GetTransparency() * 0.25);
    }
    Update(0);
}

void TextComponent::PrepareOnUiThread(OpenGLRenderingThread&) {
    // A hidden drag copy lays its text out when the drag begins.
    if (!IsVisible())
        return;
    LayOutText();
}

void TextComponent::LayOutText() {
    DmData::DisplayItem& item = source_.GetItem();
    int alignment = 1;
    // Runs ahead of the early return, so the alignment is taken even during editing. When the item
    // supplies none, the block keeps its earlier one.
    if (item.GetVerticalAlignment(alignment))
        textBlock_.vAlignment.Set(alignment);
    // The old block stays as it was; UpdateFrame tests the same two conditions and hides it
    // meanwhile.
    if (item.IsTextEditing() || UsesTextTexture(item))
        return;
    const std::string rtf = item.HasText() ? item.GetRtf() : std::string();
    const double width = item.GetTextWrapWidth();
    // Layout is repeated only when the text or wrap width differs from the last one used. laidOut_
    // forces the first round, which comparing against the initial members alone would not
    // guarantee.
    if (!laidOut_ || rtf != laidOutRtf_ || width != laidOutWidth_) {
        if (rtf.empty())
            textBlock_.Clear();
        else
            textBlock_.Layout(rtf, width);
        laidOutRtf_ = rtf;
        laidOutWidth_ = width;
        laidOut_ = true;
    }
    double x = 0, y = 0;
    // On failure both offsets return to zero, even if the call had already written one. Offsets
    // are set outside the layout test, so moving the text needs no new layout.
    if (!item.GetTextOffset(x, y))
        x = y = 0;
    textBlock_.textOffsetX = x;
    textBlock_.textOffsetY = y;
}

void TextComponent::Rebuild(OpenGLRenderingThread& thread) {
    // The secondary component refreshes only the flag here: a full UpdateFrame would replace the
    // frame taken at the start of the drag and undo its quarter opacity.
    if (!secondary_)
        UpdateFrame(&thread.GetOptions());
    else
        drawnSeparately_ = thread.GetOptions().textureFonts && thread.GetOptions().transparency;
}

void TextComponent::UpdateFrame(const RenderOptions* options) {
    DmData::DisplayItem& item = source_.GetItem();
    kind_ = item.GetShapeType();
    hasVisibleText_ = !item.IsTextEditing() && !UsesTextTexture(item);
    const double factor = item.GetTextFactor();
    // Zero, negative, infinite and NaN factors all become 1.0, since NaN fails the first
    // comparison.
    textFactor_ = factor > 0 && std::isfinite(factor) ? factor : 1.0;

    centre_ = item.GetCenter();
    rightHalfAxis_ = item.GetRightAxis();
    upHalfAxis_ = item.GetUpAxis();
    depthHalfAxis_ = item.GetDepthAxis();
    normal_ = item.GetNormal();
    // With perpendicular half axes this is half the box's diagonal: lengths 1, 2 and 2 give a
    // radius of 3. It is taken before the tilt below changes upHalfAxis_.
    radius_ = (upHalfAxis_ + rightHalfAxis_ + depthHalfAxis_).Length();
    textCentre_ = centre_;

    if (hasVisibleText_) {
        if (const DmData::DisplayProperties* p = item.GetDisplayProperties())
            properties_ = *p;
        else
            properties_ = DmData::DisplayProperties(0);
        // Text starts opaque even on a see-through shape; only the fading in BeginDragDisplay
        // lowers this.
        properties_.SetTransparency(1.0);
        textDepth_ = 0.0;
        textCentre_ = item.GetTextCenter();
        // The default axis runs along the up direction, as kinds 44 and 46 use it; kind 51 and the
        // arrows replace it below.
        axisStart_ = centre_ - upHalfAxis_;
        axisEnd_ = centre_ + upHalfAxis_;
        wrapVector_ = DmData::Vertex();
        const DmData::AdjustmentPoint adj = DmData::ShapeAdjustments::GetAdjustmentCount(kind_) > 0
                                                ? source_.GetFirstAdjustment()
                                                : DmData::AdjustmentPoint();
        const bool flipH = source_.GetHorizontalFlip();
        const bool flipV = source_.GetVerticalFlip();
        switch (kind_) {
        case 2:
        case 3:
            // Half axes reach from the centre to a side, so a half depth of 0.5 makes text 1.0
            // deep.
            textDepth_ = 2.0 * depthHalfAxis_.Length();
            break;
        case 49:
        case 50: {
            const double up = upHalfAxis_.Length();
            // The slope's tilt from upright: half depth 1, adj.d 1 and half height 1 give atan(1),
            // or 45 degrees. A flat shape with no height gets no tilt instead of a division by
            // zero.
            double angle = up > 0 ? std::atan(depthHalfAxis_.Length() * adj.d / up) : 0.0;
            if (flipV)
                angle = -angle;
            // The line passes through the origin because directions are turned here, not points.
            // The up axis and the normal turn by the same angle, which keeps the angle between
            // them.
            const DmData::Line axis(DmData::Vertex(), rightHalfAxis_);
            upHalfAxis_.RotateAbout(axis, -angle);
            normal_.RotateAbout(axis, -angle);
            break;
        }
        case 51:
            axisStart_ = centre_ - rightHalfAxis_;
            axisEnd_ = centre_ + rightHalfAxis_;
            break;
        case 89:
        case 90:
        case 91:
        case 92:
        case 93:
        case 94: {
            const ArrowShaft shaft =
                ComputeArrowShaft(kind_, centre_, rightHalfAxis_, upHalfAxis_, flipH, flipV, adj);
            axisStart_ = shaft.start;
            axisEnd_ = shaft.end;
            wrapVector_ = Scaled(depthHalfAxis_, shaft.radius);
            // Without a shaft the text is switched off here, so IsDrawnInPass, GetPlacement and
            // Draw all pass over it.
            hasVisibleText_ = shaft.exists;
            break;
        }
        default:
            break;
        }
    }
    if (options)
        drawnSeparately_ = options->textureFonts && options->transparency;
}

TextPlacement TextComponent::GetPlacement() const {
    TextPlacement p;
    // The default placement has surface None, for which DrawText draws nothing.
    if (!hasVisibleText_)
        return p;
    // The seam faces away from the viewer: the text's middle lies on the
    // front of the round body.
    switch (kind_) {
    case 44: // Can
        p.surface = TextSurface::Cylinder;
        p.origin = axisStart_, p.end = axisEnd_;
        // The direction comes from the depth axis but the length from the right one: half depth 3
        // and half width 2 give a radius of 2.
        p.vector = Scaled(depthHalfAxis_, rightHalfAxis_.Length());
        p.curved = true;
        break;
    case 45: // Sphere
        p.surface = TextSurface::Sphere;
        p.origin = centre_, p.axis = upHalfAxis_;
        p.vector = Scaled(depthHalfAxis_, rightHalfAxis_.Length());
        break;
    case 46: // Slice: the seam is opposite the middle of its curved face
        p.surface = TextSurface::Cylinder;
        p.origin = axisStart_, p.end = axisEnd_;
        p.vector = centre_ - textCentre_;
        p.curved = true;
        break;
    case 51: // HorizontalCylinder
        p.surface = TextSurface::Cylinder;
        p.origin = axisStart_, p.end = axisEnd_;
        // This axis lies along the right direction, so the radius is taken from the up half axis
        // instead.
        p.vector = Scaled(depthHalfAxis_, upHalfAxis_.Length());
        p.curved = false;
        break;
    case 89:
    case 90:
    case 93:
    case 91:
    case 92:
    case 94: // along the shaft of a 3D arrow
        p.surface = TextSurface::Cylinder;
        p.origin = axisStart_, p.end = axisEnd_;
        p.vector = wrapVector_;
        // The kinds whose shaft ComputeArrowShaft orders along the up axis wrap their lines across
        // it; the others run along the shaft. The two kind lists must stay in step.
        p.curved = kind_ == 91 || kind_ == 92 || kind_ == 94;
        break;
    default:
        p.surface = TextSurface::Face;
        p.origin = textCentre_, p.axis = upHalfAxis_, p.vector = normal_;
        p.depth = textDepth_;
        break;
    }
    return p;
}

bool TextComponent::IsLargeEnoughOnScreen() const {
    // The larger of font height and depth counts, so small text in a deep box is still drawn. Size
    // 44 at factor 1 with no depth is 1 unit: a scale of 3 shows it, a scale of exactly 2 does
    // not. Passing in one screen direction is enough.
    const double height = std::max(textBlock_.maxFontSize * textFactor_ / kPointsPerUnit, textDepth_);
    return height * screenScaleX_ > MinimumPixels || height * screenScaleY_ > MinimumPixels;
}

void TextComponent::DrawText(TextRenderer& renderer, const TextRenderer::Pass& pass) const {
    const TextPlacement p = GetPlacement();
    switch (p.surface) {
    case TextSurface::None:
        break;
    case TextSurface::Face:
        renderer.DrawTextOnFace(pass, p.origin, p.axis, p.vector, p.depth, textBlock_, textFactor_,
                                properties_);
        break;
    case TextSurface::Cylinder:
        renderer.DrawTextOnCylinder(pass, p.origin, p.end, p.vector, p.curved, textBlock_, textFactor_,
                                    properties_);
        break;
    case TextSurface::Sphere:
        renderer.DrawTextOnSphere(pass, p.origin, p.axis, p.vector, textBlock_, textFactor_, properties_);
        break;
    }
}

void TextComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    // Leaving before the registration below means text that is not drawn is not registered for
    // picking either.
    if (!hasVisibleText_ || textBlock_.lines.empty() || !IsLargeEnoughOnScreen())
        return;
    if (IsPickingPass(passType))
        thread.RegisterPickable(&source_.GetItem());
    TextRenderer::Pass pass = thread.GetTextPass();
    // The pass is a local copy, so setting its type leaves the thread's own pass unchanged.
    pass.passType = passType;
    DrawText(thread.GetTextRenderer(), pass);
}

} // namespace DmRenderer
