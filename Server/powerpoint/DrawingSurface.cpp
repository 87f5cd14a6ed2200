/*
 * Maps slide points onto a rectangle in the scene: ToRelative turns a point into fractions of the
 * import rectangle, and ToScene turns those into a position along the half-axes. SetImportRect has
 * to come first, or every point lands on the origin.
 */
#include "Server/powerpoint/DrawingSurface.h"

namespace DmData {

namespace {

// Office's tri-state true is -1, not 1.
constexpr long True = -1;

} // namespace

DrawingSurface::DrawingSurface(const Vertex& origin, const Vertex& xAxis, const Vertex& yAxis)
    : origin_(origin), xAxis_(xAxis), yAxis_(yAxis), normal_(PlaneNormal(Vertex(), xAxis, yAxis)) {
    // Needs normal_, already initialised; depth 2 makes the offset exactly -normal_.
    SetDepth(2.0);
}

void DrawingSurface::SetDepth(double depth) {
    depthOffset_ = normal_ * (depth * -0.5);
}

bool DrawingSurface::ScaleAxesToSlide(double windowToSlideX, double windowToSlideY, Vertex& x,
                                      Vertex& y) const {
    // Written as a negation so that NaN factors are refused too.
    if (!(windowToSlideX > 0 && windowToSlideY > 0))
        return false;
    x = xAxis_.WithLength(xAxis_.Length() / windowToSlideX);
    y = yAxis_.WithLength(yAxis_.Length() / windowToSlideY);
    return true;
}

void DrawingSurface::GetImportRect(float& left, float& top, float& width, float& height) const {
    left = importLeft_;
    top = importTop_;
    width = importWidth_;
    height = importHeight_;
}

void DrawingSurface::SetImportRect(float left, float top, float width, float height) {
    importLeft_ = left;
    importTop_ = top;
    importWidth_ = width;
    importHeight_ = height;
}

void DrawingSurface::ToRelative(float x, float y, double& u, double& v) const {
    u = importWidth_ > 0 ? (static_cast<double>(x) - importLeft_) / importWidth_ : 0.5;
    v = importHeight_ > 0 ? (static_cast<double>(y) - importTop_) / importHeight_ : 0.5;
}

Vertex DrawingSurface::ToScene(double u, double v) const {
    // v grows downward: (0, 0) is the top left corner, (0.5, 0.5) the origin.
    return origin_ + xAxis_ * (2.0 * u - 1.0) + yAxis_ * (1.0 - 2.0 * v);
}

bool DrawingSurface::GetShapeFlipsAndBounds(const PptShape& shape, float& x1, float& y1, float& x2,
                                            float& y2) {
    const float left = shape.GetLeft(), top = shape.GetTop();
    const float width = shape.GetWidth(), height = shape.GetHeight();
    const bool flipH = shape.GetHorizontalFlip() == True;
    const bool flipV = shape.GetVerticalFlip() == True;
    // Left 10 and width 30 give x from 10 to 40, or from 40 to 10 when flipped.
    x1 = left + (flipH ? width : 0.0f);
    x2 = left + (flipH ? 0.0f : width);
    y1 = top + (flipV ? height : 0.0f);
    y2 = top + (flipV ? 0.0f : height);
    return flipV;
}

} // namespace DmData
