/*
 * Works out where on the screen an edit takes place. Sizes are gathered in slide points with the
 * slide's top left corner as origin, and are turned into pixels as the last step by ToScreen.
 * PlaceOnSlide tries the candidates in order: the selected picture, the automatic size, the
 * selection, a placeholder and finally a centred default. Automation failures end here: they are
 * traced and replaced by a fallback rectangle or a false result.
 */
#include "Server/editor/session/EditorWindowRect.h"

#include "Platform/automation/DispatchException.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/powerpoint/PPHelperTags.h"

#include <algorithm>

namespace DmView {

namespace {

constexpr Desktop::Rect kDefaultRect{0, 0, 400, 300};
// Room around a selection of plain shapes.
constexpr float kSelectionMargin = 35.0f;
constexpr long kMsoTrue = -1;
constexpr long kRectangleShape = 1;
constexpr long kObjectPlaceholder = 7;
constexpr long kBitmapPlaceholder = 9;

struct PointsRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Without user options the answer is no, so placing goes on to look at the selection and the
// placeholders.
bool DefaultAutoSize() {
    const DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions();
    return options && options->GetDefaultAutoSize();
}

bool ShapeRect(const PptShape& shape, PointsRect& r) {
    float width = 0, height = 0;
    // On failure right and bottom are not set while left and top may be, so callers must not use r
    // after a false result.
    if (!PPHelper::GetShapeBounds(shape, r.left, r.top, width, height))
        return false;
    r.right = r.left + width;
    r.bottom = r.top + height;
    return true;
}

// The first rectangle object or picture placeholder of the current slide,
// selected; false when there is none.
bool PickPlaceholder(const PptShapes& shapes, PointsRect& r) {
    const PptPlaceholders placeholders = shapes.GetPlaceholders();
    const long count = placeholders ? placeholders.GetCount() : 0;
    // Collections of the presentation's object model count from 1, so the last index is the count
    // itself.
    for (long i = 1; i <= count; ++i) {
        const PptShape shape = placeholders.GetItem(i);
        if (shape.GetAutoShapeType() != kRectangleShape)
            continue;
        const long type = shape.GetPlaceholderFormat().GetType();
        if (type != kObjectPlaceholder && type != kBitmapPlaceholder)
            continue;
        if (!ShapeRect(shape, r))
            continue;
        // Selecting is a lasting effect on the presentation: LinkSession recognises a placeholder
        // to replace only when it is selected alone.
        shape.Select(kMsoTrue);
        return true;
    }
    return false;
}

// The picture's place on the slide in points.
PointsRect PlaceOnSlide(const PptApplication& app, const PointsRect& slide) {
    PointsRect r = slide;
    if (const PptShape shape = DmRenderer::FindSelectedImageShape()) {
        // A placeholder picture of a new image: the slide when new images
        // are sized automatically; a picture with a scene: the whole slide.
        const bool temporary = !shape.GetTags().GetItem(PPHelper::TagTemporaryShape).empty();
        // If this test fails, the picture's own bounds are used, so an existing picture without a
        // scene element keeps its place.
        if (temporary
                ? DefaultAutoSize()
                : static_cast<bool>(DmData::FindSceneElement(PPHelper::GetLongTag(shape, PPHelper::TagData))))
            return slide;
        // A failed call may have changed some edges already, so the whole slide is put back.
        if (!ShapeRect(shape, r))
            r = slide;
        return r;
    }
    if (DefaultAutoSize())
        return slide;
    // Reached only when no picture is selected and automatic sizing is off. For example, a
    // selection from 100 to 200 points across becomes 65 to 235.
    if (PPHelper::GetSelectionBounds(r.left, r.top, r.right, r.bottom)) {
        InflateRectF(kSelectionMargin, kSelectionMargin, r.left, r.top, r.right, r.bottom);
        return r;
    }
    const PptShapes shapes = PPHelper::GetCurrentSlideShapes(app);
    if (!shapes || shapes.GetCount() == 0)
        return slide;
    if (PickPlaceholder(shapes, r))
        return r;
    // Centred on the slide, 95% by 75% of its smaller side.
    const float side = std::min(slide.right, slide.bottom);
    // On a slide of 960 by 540 points the side is 540, giving 513 by 405 points with the left edge
    // at 223.5 and the top at 67.5.
    const float width = 0.95f * side, height = 0.75f * side;
    r.left = (slide.right - width) / 2;
    r.top = (slide.bottom - height) / 2;
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

// Each edge is converted as a position, not as a length, because the window's scroll and place on
// the screen are part of the result. Fractions of a pixel are cut off.
Desktop::Rect ToScreen(const PptDocumentWindow& window, const PointsRect& r) {
    const auto x = [&window](float points) {
        return static_cast<int>(window.ConvertPointsToScreenPixelsX(points));
    };
    const auto y = [&window](float points) {
        return static_cast<int>(window.ConvertPointsToScreenPixelsY(points));
    };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

} // namespace

bool GetSlideScreenRect(Desktop::Rect& rect) {
    try {
        const PptApplication app = PPHelper::GetApplication();
        const PptDocumentWindow window = app ? app.GetActiveWindow() : PptDocumentWindow();
        if (!window)
            return false;
        // Left and top stay 0, so the slide's width and height serve directly as its right and
        // bottom edges.
        PointsRect slide;
        PPHelper::GetSlideSize(app, slide.right, slide.bottom);
        // The caller's rectangle is written only here, so it is unchanged whenever the result is
        // false.
        rect = ToScreen(window, slide);
        return true;
    } catch (const Automation::Exception& failure) {
        DmData::TraceException(failure);
        return false;
    }
}

void InflateRectF(float dx, float dy, float& left, float& top, float& right, float& bottom) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
}

Desktop::Rect ComputeEditorWindowRect() {
    try {
        const PptApplication app = PPHelper::GetApplication();
        if (!app)
            return kDefaultRect;
        const PptDocumentWindow window = app.GetActiveWindow();
        if (!window)
            return kDefaultRect;
        PointsRect slide;
        PPHelper::GetSlideSize(app, slide.right, slide.bottom);
        PointsRect r = slide;
        // The inner try keeps a failed search for the picture's place from losing the slide size
        // already known. A failure in ToScreen goes to the outer handler and gives the default
        // rectangle.
        try {
            r = PlaceOnSlide(app, slide);
        } catch (const Automation::Exception& failure) {
            // Part way through: the whole slide.
            DmData::TraceException(failure);
            r = slide;
        }
        return ToScreen(window, r);
    } catch (const Automation::Exception& failure) {
        DmData::TraceException(failure);
        return kDefaultRect;
    }
}

} // namespace DmView
