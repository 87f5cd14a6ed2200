/*
 * Measures slides and shapes in points, converts distances between points and screen pixels, and
 * resizes pictures. The two extent queries reduce each shape to a box and merge the boxes with
 * Unite; one takes the plain frames, the other also allows for the shape's rotation. The pixel
 * conversions in both directions rest on PointsToPixels, which asks the active window, so a result
 * holds only for its present zoom.
 */
#include "Server/powerpoint/PPHelperGeometry.h"

#include "Platform/automation/DispatchException.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PPHelper {

namespace {

constexpr long Portrait = 2;
constexpr long True = -1;
constexpr float DefaultSlideWidth = 720;
constexpr float DefaultSlideHeight = 540;
constexpr long RelativeToOriginalSize = -1;
constexpr long ScaleFromTopLeft = 0;

// Widens a box (first = true takes it as it is).
void Unite(bool& first, float l, float t, float r, float b, float& left, float& top, float& right,
           float& bottom) {
    // The outputs need not hold anything useful before the first box, so that box is assigned and
    // not compared. Spans 0 to 10 and 5 to 20 unite to 0 to 20.
    if (first) {
        left = l, top = t, right = r, bottom = b;
        first = false;
        return;
    }
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
}

long PointsToPixels(const PptApplication& app, float points, bool vertical) {
    if (app.IsEmpty())
        return 0;
    try {
        const PptDocumentWindow window = app.GetActiveWindow();
        // The window gives screen positions, not lengths, so the position of point 0 is taken off.
        // If 0 lies at pixel 300 and 72 at pixel 396, the distance is 96.
        if (vertical)
            return window.ConvertPointsToScreenPixelsY(points) - window.ConvertPointsToScreenPixelsY(0);
        return window.ConvertPointsToScreenPixelsX(points) - window.ConvertPointsToScreenPixelsX(0);
    } catch (const Automation::Exception&) {
        return 0;
    }
}

float PixelsToPoints(const PptApplication& app, long pixels, bool vertical) {
    // Measuring 100 points instead of 1 keeps the effect of rounding to whole pixels small. If 100
    // points are 200 pixels, 50 pixels are 25 points.
    const long hundred = PointsToPixels(app, 100, vertical);
    if (hundred == 0)
        return 0; // no window, or one that shows nothing at this zoom
    return 100.0f / static_cast<float>(hundred) * static_cast<float>(pixels);
}

} // namespace

bool GetSlideOrientation() {
    try {
        return GetActivePresentation(GetApplication()).GetPageSetup().GetSlideOrientation() == Portrait;
    } catch (const Automation::Exception&) {
        return false;
    }
}

void GetSlideSize(const PptApplication& app, float& width, float& height) {
    if (app.IsEmpty())
        return;
    // Set before the first call, so a failure below leaves the defaults standing.
    width = DefaultSlideWidth;
    height = DefaultSlideHeight;
    try {
        const PptPageSetup setup = GetActivePresentation(app).GetPageSetup();
        if (setup.IsEmpty())
            return;
        // Read into locals first, so a failure at the height cannot leave a real width beside the
        // default height.
        const float w = setup.GetSlideWidth();
        const float h = setup.GetSlideHeight();
        width = w;
        height = h;
    } catch (const Automation::Exception&) {
    }
}

bool GetShapeBounds(const PptShape& shape, float& left, float& top, float& width, float& height) {
    if (shape.IsEmpty())
        return false;
    try {
        // Written as they are read: after a failure some outputs may already hold new values, so
        // callers should use them only on true.
        left = shape.GetLeft();
        top = shape.GetTop();
        width = shape.GetWidth();
        height = shape.GetHeight();
        return true;
    } catch (const Automation::Exception&) {
        return false;
    }
}

bool GetShapeExtent(const PptShape& shape, float& left, float& top, float& right, float& bottom) {
    float width = 0, height = 0;
    if (!GetShapeBounds(shape, left, top, width, height))
        return false;
    // Taken from the unrotated frame, unlike the boxes in GetSelectionBounds.
    right = left + width;
    bottom = top + height;
    return true;
}

bool GetVisibleShapesExtent(const PptSlide& slide, float& left, float& top, float& right, float& bottom) {
    if (slide.IsEmpty())
        return false;
    bool first = true;
    try {
        const PptShapes shapes = slide.GetShapes();
        const long count = shapes.GetCount();
        for (long i = 1; i <= count; ++i) {
            const PptShape shape = shapes.GetItem(i);
            float l, t, r, b;
            // The visibility test comes first and spares hidden shapes the bounds calls. A shape
            // whose bounds fail is passed over, while a failing GetVisible ends the loop with the
            // union so far.
            if (shape.GetVisible() == True && GetShapeExtent(shape, l, t, r, b))
                Unite(first, l, t, r, b, left, top, right, bottom);
        }
    } catch (const Automation::Exception&) {
    }
    return !first;
}

bool GetSelectionBounds(float& left, float& top, float& right, float& bottom) {
    bool first = true;
    try {
        const PptShapeRange range = GetSelectedShapeRange();
        const long count = range.GetCount();
        for (long i = 1; i <= count; ++i) {
            const PptShape shape = range.GetItem(i);
            float l, t, w, h;
            if (!GetShapeBounds(shape, l, t, w, h))
                continue;
            double hw = w / 2.0, hh = h / 2.0;
            // Rotation leaves the centre where it is, so only the half sizes have to be worked out
            // again.
            const double cx = l + hw, cy = t + hh;
            const double rotation = shape.GetRotation();
            if (rotation != 0) {
                const double a = rotation * std::numbers::pi / 180.0;
                // Half sizes of the upright box around the turned shape. A 200 by 100 shape at 0,
                // 0 turned by 90 degrees gets hw 50 and hh 100 about its centre 100, 50, so its
                // box runs from 50, -50 to 150, 150.
                hw = (std::fabs(h * std::sin(a)) + std::fabs(w * std::cos(a))) / 2.0;
                hh = (std::fabs(h * std::cos(a)) + std::fabs(w * std::sin(a))) / 2.0;
            }
            Unite(first, static_cast<float>(cx - hw), static_cast<float>(cy - hh),
                  static_cast<float>(cx + hw), static_cast<float>(cy + hh), left, top, right, bottom);
        }
    } catch (const Automation::Exception&) {
    }
    // The flag is cleared by the first merged box, so it also tells whether the outputs were
    // written.
    return !first;
}

long ConvertPointsToPixelsX(const PptApplication& app, float points) {
    return PointsToPixels(app, points, false);
}

long ConvertPointsToPixelsY(const PptApplication& app, float points) {
    return PointsToPixels(app, points, true);
}

std::pair<long, long> ConvertPointsToPixels(const PptApplication& app, float x, float y) {
    return {ConvertPointsToPixelsX(app, x), ConvertPointsToPixelsY(app, y)};
}

float ConvertPixelsToPointsX(const PptApplication& app, long pixels) {
    return PixelsToPoints(app, pixels, false);
}

float ConvertPixelsToPointsY(const PptApplication& app, long pixels) {
    return PixelsToPoints(app, pixels, true);
}

void ScaleToOriginalSize(const PptShape& shape, float factor) {
    try {
        const long lock = shape.GetLockAspectRatio();
        // With the lock on, scaling one side would also change the other. The old setting is read
        // beforehand so that it can be put back.
        shape.SetLockAspectRatio(0);
        shape.ScaleWidth(factor, RelativeToOriginalSize, ScaleFromTopLeft);
        shape.ScaleHeight(factor, RelativeToOriginalSize, ScaleFromTopLeft);
        shape.SetLockAspectRatio(lock);
    } catch (const Automation::Exception&) {
    }
}

bool GetNodePoints(const PptShapeNodes& nodes, long index, float& x, float& y) {
    // Cleared first, so a node that gives no array leaves 0, 0.
    x = 0;
    y = 0;
    const Automation::Variant points = nodes.GetItem(index).GetPoints();
    if (points.GetType() != Automation::Variant::Type::Array)
        return false;
    const Automation::FloatArray& array = points.ToArray();
    if (array.rows != 1 && array.columns != 2)
        return false;
    // The array counts from 1: row 1 holds x in column 1 and y in column 2.
    x = array.At(1, 1);
    y = array.At(1, 2);
    return true;
}

} // namespace PPHelper
