// A catalogue shape's import of a presentation shape.
#include "Platform/automation/DispatchException.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ShapeGeometry.h"
#include "Server/shapes/ShapeObj.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace DmData {

namespace {

constexpr int UnknownKind = 0;
constexpr int PictureKind = 1;
constexpr int ArcKind = 36;
constexpr long SolidFill = 1;
// The arc's box never shrinks below this fraction of its square, so that
// the offsets grow at most a hundredfold.
constexpr double SmallestArcExtent = 0.01;

// Turns degrees into radians measured from a quarter turn, with the direction reversed: 0 gives
// pi/2, 90 gives 0 and 180 gives -pi/2. For input from -180 to 180 one subtraction is enough to
// stay within pi: -180 first gives 3pi/2, then -pi/2.
double ArcAngle(double degrees) {
    double a = std::numbers::pi / 2.0 - degrees * std::numbers::pi / 180.0;
    if (a > std::numbers::pi)
        a -= 2.0 * std::numbers::pi;
    return a;
}

} // namespace

bool ShapeObj::ImportFromPowerPoint(const PptShape& shape, const DrawingSurface& surface,
                                    const PPHelper::ScratchPresentation& scratch) {
    // The base runs first because the steps below build on its colours, placement and flips.
    const bool result = ShapeObjBase::ImportFromPowerPoint(shape, surface, scratch);
    bool keepLine = false;
    bool convert = false;
    if (kind_ == UnknownKind) {
        keepLine = true;
        // Only the picture shows the line.
        displayProperties_.SetLine(Color(0), 0.0f);
        convert = true;
    } else if (kind_ == PictureKind)
        convert = true;
    else
        try {
            // A kind with its own geometry needs a picture only for a visible fill that is not
            // solid. If the fill cannot be read, convert stays false and the imported colours
            // stand.
            const PptFillFormat fill = shape.GetFill();
            convert = fill.GetVisible() != 0 && fill.GetType() != SolidFill;
        } catch (const Automation::Exception& e) {
            ShowAutomationFailure(e);
        }
    if (convert)
        ImportFillPicture(shape, scratch, keepLine);
    // These moves work on the box as the base placed it, so they come before FitArc rescales and
    // shifts that box.
    if (kind_ == ArcKind) {
        if (horizontalFlip_)
            MoveBy(GetRightAxis() * 2.0);
        if (verticalFlip_)
            MoveBy(GetUpAxis() * 2.0);
    }
    try {
        const PptAdjustments adjustments = shape.GetAdjustments();
        // Items are numbered from 1, and the kind limits how many are read: three given to a kind
        // that takes two yields two.
        const long given = adjustments.GetCount();
        const long count = std::min<long>(given, ShapeAdjustments::GetImportValueCount(kind_));
        std::vector<float> values;
        for (long i = 1; i <= count; ++i)
            values.push_back(adjustments.GetItem(i));
        // A shape that states no values has the kind's defaults.
        if (given > 0)
            adjustments_.ImportFromPowerPoint(values);
        if (kind_ == ArcKind && given >= 2)
            FitArc(adjustments.GetItem(1), adjustments.GetItem(2));
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    // A shape that can be filled but ends with nothing to show makes the result false. Where a
    // line is possible too, either one is enough.
    if (CanHaveFill() && CanHaveLine())
        return result && (displayProperties_.HasFill() || displayProperties_.HasLine());
    if (CanHaveFill())
        return result && displayProperties_.HasFill();
    return result;
}

// The imported box encloses just the visible arc, while the position must describe the whole
// ellipse. If the arc spans 0.5 to 1 in x and 0 to 0.5 in y, w and h are 0.5, so both offsets
// double; cx = 0.5 and cy = -0.5 then move the centre half an offset left and half an offset up.
void ShapeObj::FitArc(double startDegrees, double endDegrees) {
    const double s = ArcAngle(startDegrees);
    const double e = ArcAngle(endDegrees);
    const ArcBounds box = ComputeArcBounds(s, e);
    const double cx = box.minX + box.maxX - 1.0;
    const double cy = box.minY + box.maxY - 1.0;
    const double w = std::max(box.maxX - box.minX, SmallestArcExtent);
    const double h = std::max(box.maxY - box.minY, SmallestArcExtent);
    Vertex right = position_.GetRightOffset();
    Vertex up = position_.GetTopOffset();
    right.SetLength(right.Length() / w);
    up.SetLength(up.Length() / h);
    position_.SetRightOffset(right);
    position_.SetTopOffset(up);
    // Uses the enlarged offsets, so it must come after the scaling.
    position_.MoveBy(-(right * cx) - up * cy);
    // The end points go onto the unit square: 0 degrees gives (1, 0.5) and 90 degrees gives (0.5,
    // 0).
    SetAdjustment(0, (1.0 + std::sin(s)) / 2.0, (1.0 - std::cos(s)) / 2.0, 0.0, true);
    SetAdjustment(1, (1.0 + std::sin(e)) / 2.0, (1.0 - std::cos(e)) / 2.0, 0.0, true);
}

} // namespace DmData
