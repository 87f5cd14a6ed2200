/*
 * Keeps the adjustment points of one shape as three parallel lists h, v and d, and fills them from
 * defaults, XML details or imported presentation values. Those three sources store raw values in
 * the kind's own orientation; a set that isn't raw first goes through the range rules. That check
 * converts the given point and the current values to the reference orientation, applies the
 * matching range row, and converts the result back. The kind has to be set before values are read
 * or imported, since it selects the table rows and the number of adjustments.
 */
#include "Server/shapes/ShapeAdjustments.h"

#include "Server/model/base/AngleMath.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/base/XmlHelpers.h"

#include <algorithm>
#include <cmath>

namespace DmData {

namespace {

constexpr int firstAdjustedKind = 6;
constexpr int lastSingleAdjustedKind = 142;
constexpr int lastKind = 158;

// Returns the first row naming the kind, or null. The pointer refers into the list passed in, so
// that list must outlive it.
template <typename Row> const Row* FindRow(const std::vector<Row>& rows, int kind) {
    for (const Row& row : rows) {
        if (KindInRanges(row.kinds, kind))
            return &row;
    }
    return nullptr;
}

AdjustmentOrientation OrientationOf(int kind) {
    const AdjustmentOrientationRow* row = FindRow(AdjustmentOrientationRows(), kind);
    return row ? row->orientation : AdjustmentOrientation::Own;
}

// An index outside the list reads as 0, so a range term can name an adjustment that isn't stored.
double At(const std::vector<double>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : 0.0;
}

// The current values of the adjustments, in the reference orientation.
struct ReferenceValues {
    std::vector<double> h, v, d;

    double Eval(const AdjustmentTerm& term) const {
        switch (term.source) {
        case AdjustmentTerm::H:
            return term.offset + term.scale * At(h, term.index);
        case AdjustmentTerm::V:
            return term.offset + term.scale * At(v, term.index);
        case AdjustmentTerm::Constant:
            break;
        }
        return term.offset;
    }

    double Eval(const AdjustmentBound& bound) const {
        const double value = Eval(bound.term);
        return bound.hasMin ? std::min(value, Eval(bound.minWith)) : value;
    }
};

// The larger of value and low, but high once that reaches high: high wins
// when the bounds cross.
double ClampTo(double value, double low, double high) {
    const double x = std::max(value, low);
    // Bounds that depend on other adjustments can cross, which std::clamp doesn't allow. With
    // value 0.3, low 0.6 and high 0.5, x becomes 0.6 and the result is 0.5.
    return x >= high ? high : x;
}

double ApplyRule(const CoordinateRule& rule, double given, double storedValue,
                 const ReferenceValues& current) {
    switch (rule.mode) {
    case CoordinateRule::Fixed:
        return current.Eval(rule.low);
    case CoordinateRule::Clamp: {
        const double x = ClampTo(given, current.Eval(rule.low), current.Eval(rule.high));
        // The floor comes last, so it wins even over a negative high bound.
        return rule.raiseToZero && x < 0.0 ? 0.0 : x;
    }
    case CoordinateRule::Keep:
        return given;
    case CoordinateRule::Stored:
        return storedValue;
    }
    return 0.0;
}

// Main coordinate v (right and left arrows) or h (up and down arrows).
AdjustmentPoint CurvedArrow(const CurvedArrowRow& arrow, int index, double h, double v,
                            const ReferenceValues& current) {
    // These two accessors let one set of formulas serve both the v and the h arrows.
    const auto main = [&](int i) { return arrow.mainIsV ? At(current.v, i) : At(current.h, i); };
    const auto cross = [&](int i) { return arrow.mainIsV ? At(current.h, i) : At(current.v, i); };
    const double givenMain = arrow.mainIsV ? v : h;
    const double givenCross = arrow.mainIsV ? h : v;
    const double fixedCross = arrow.crossAtOne ? 1.0 : 0.0;

    double mainOut = 0.0;
    double crossOut = 0.0;
    if (index == 0) {
        // t is how far adjustment 2 lies from the fixed side. With the defaults of kind 73, t = 1
        // - 2/3 = 1/3 and s = 8/9, so the lower bound is 1 / (1 + 0.943) = 0.515 and the upper one
        // 2 * 0.9 - 1 = 0.8. A t above 1 makes s negative, and the root must not be taken.
        const double t = arrow.crossAtOne ? 1.0 - cross(2) : cross(2);
        const double s = 1.0 - t * t;
        const double high = 2.0 * main(1) - 1.0;
        // Without a real lower bound only the upper one applies.
        mainOut = s >= 0.0 ? ClampTo(givenMain, 1.0 / (1.0 + std::sqrt(s)), high)
                           : (givenMain >= high ? high : givenMain);
        crossOut = fixedCross;
    } else if (index == 1) {
        // The same limit as the upper bound of adjustment 0, solved for adjustment 1: with main(0)
        // at 0.6 it may not go below 0.8.
        mainOut = ClampTo(givenMain, (main(0) + 1.0) / 2.0, 1.0);
        crossOut = fixedCross;
    } else if (index == 2) {
        mainOut = 1.0;
        const double m0 = main(0);
        // Solves the lower bound of adjustment 0 for t instead. With m0 = 0.6, q is 0.667 and s is
        // 0.556, so the point may lie up to 0.745 from the fixed side. The test for 0 avoids a
        // division by zero.
        const double q = m0 != 0.0 ? 1.0 / m0 - 1.0 : 0.0;
        const double s = 1.0 - q * q;
        const double x = arrow.crossAtOne ? 1.0 - givenCross : givenCross;
        // R is not real for M0 below 0.5: then only the fixed side holds.
        const double g = m0 != 0.0 && s >= 0.0 ? ClampTo(x, 0.0, std::sqrt(s)) : std::max(x, 0.0);
        crossOut = arrow.crossAtOne ? 1.0 - g : g;
    } else {
        return {};
    }
    return arrow.mainIsV ? AdjustmentPoint{crossOut, mainOut, 0.0} : AdjustmentPoint{mainOut, crossOut, 0.0};
}

// A kind can have separate rows for its indexes, so the search goes on past a row that names the
// kind but not the index.
const AdjustmentRangeRow* FindRangeRow(int kind, int index) {
    for (const AdjustmentRangeRow& row : AdjustmentRangeRows()) {
        if (!KindInRanges(row.kinds, kind))
            continue;
        if (row.indexes.empty() ||
            std::find(row.indexes.begin(), row.indexes.end(), index) != row.indexes.end())
            return &row;
    }
    return nullptr;
}

} // namespace

ShapeAdjustments::ShapeAdjustments(int kind) {
    ResetToKind(kind);
}

void ShapeAdjustments::ResetToKind(int kind) {
    kind_ = kind;
    count_ = GetAdjustmentCount(kind);
    const size_t n = static_cast<size_t>(count_);
    h_.assign(n, 0.0);
    v_.assign(n, 0.0);
    d_.assign(n, 0.0);
    for (int i = 0; i < count_; ++i) {
        const AdjustmentPoint p = GetDefaultAdjustment(kind, i);
        // Defaults must go in raw, because the range check would read neighbours that are still 0.
        // For kind 67 the range of adjustment 0 is V1 to H1, here 0 to 0, and its default 0.3
        // would end up as 0.
        SetAdjustment(i, p.h, p.v, p.d, true);
    }
}

bool ShapeAdjustments::SetAdjustment(int index, double h, double v, double d, bool raw) {
    if (index < 0 || index >= MaxEntries)
        return false;
    // An index past the kind's own count is stored without a range check, and the lists grow to
    // hold it, with zeros in any gap. The three lists always grow together, so testing one size is
    // enough. count_ stays as it is.
    if (index >= count_) {
        const size_t needed = static_cast<size_t>(index) + 1;
        if (h_.size() < needed) {
            h_.resize(needed, 0.0);
            v_.resize(needed, 0.0);
            d_.resize(needed, 0.0);
        }
    } else if (!raw) {
        const AdjustmentPoint p = ConstrainAdjustment(index, h, v, d);
        h = p.h;
        v = p.v;
        d = p.d;
    }
    const size_t i = static_cast<size_t>(index);
    h_[i] = h;
    v_[i] = v;
    d_[i] = d;
    return true;
}

AdjustmentPoint ShapeAdjustments::GetAdjustment(int index) const {
    if (index < 0 || index >= GetEntryCount())
        return {};
    const size_t i = static_cast<size_t>(index);
    return {h_[i], v_[i], d_[i]};
}

// Takes and returns a point in the kind's own orientation and changes no member. For kind 82 with
// its defaults, setting adjustment 0 to h = 0.1 gives 0.9 in the reference; the limit H2 is 1 -
// 1/6 = 5/6, so the result is 5/6 and comes back as 1/6.
AdjustmentPoint ShapeAdjustments::ConstrainAdjustment(int index, double h, double v, double d) const {
    ConvertAdjustmentForKind(kind_, h, v);
    ReferenceValues current{h_, v_, d_};
    for (size_t i = 0; i < current.h.size(); ++i)
        ConvertAdjustmentForKind(kind_, current.h[i], current.v[i]);

    AdjustmentPoint result;
    if (const AdjustmentRangeRow* row = FindRangeRow(kind_, index)) {
        switch (row->form) {
        case RangeForm::Coordinates:
            result.h = ApplyRule(row->h, h, At(current.h, index), current);
            result.v = ApplyRule(row->v, v, At(current.v, index), current);
            result.d = ApplyRule(row->d, d, At(current.d, index), current);
            break;
        case RangeForm::KeepInsideCircle:
            KeepInsideCircle(h, v);
            result = {h, v, 0.0};
            break;
        case RangeForm::ProjectOntoCircle:
            ProjectOntoCircle(h, v);
            result = {h, v, 0.0};
            break;
        case RangeForm::ProjectOntoCircleHD:
            // The circle lies in the h and d plane here, so v takes no part and comes out as 0.
            ProjectOntoCircle(h, d);
            result = {h, 0.0, d};
            break;
        case RangeForm::CurvedArrow:
            for (const CurvedArrowRow& arrow : CurvedArrowRows()) {
                if (arrow.kind == kind_)
                    result = CurvedArrow(arrow, index, h, v, current);
            }
            break;
        }
    }
    TransformDefaultAdjustment(kind_, result.h, result.v);
    return result;
}

void ShapeAdjustments::ReadDetails(int kind, std::span<const DetailAttributes> details) {
    // Resetting first leaves the default in place for an adjustment that no detail names.
    ResetToKind(kind);
    for (const DetailAttributes& detail : details)
        ApplyDetail(detail);
}

bool ShapeAdjustments::ApplyDetail(const DetailAttributes& detail) {
    // A detail without an id becomes index -1, which SetAdjustment refuses. A missing coordinate
    // means 0, not the default, which matches how the details are written.
    return SetAdjustment(detail.id.value_or(-1), detail.h.value_or(0.0), detail.v.value_or(0.0),
                         detail.d.value_or(0.0), true);
}

// Leaves out coordinates that are 0 but still writes an entry for every point. Without the entry a
// point at zero would come back as the default: kind 6 with h = 0 would be read as 1/6.
void ShapeAdjustments::ForEachDetailToWrite(const std::function<void(const DetailAttributes&)>& write) const {
    for (int i = 0; i < GetEntryCount(); ++i) {
        const AdjustmentPoint p = GetAdjustment(i);
        DetailAttributes detail;
        detail.id = i;
        if (p.h != 0.0)
            detail.h = p.h;
        if (p.v != 0.0)
            detail.v = p.v;
        if (p.d != 0.0)
            detail.d = p.d;
        write(detail);
    }
}

double ShapeAdjustments::GetPowerPointAdjustment(std::span<const float> values, int i) {
    // Values are numbered from 1, and one that wasn't supplied counts as 0.
    if (i < 1 || i > static_cast<int>(values.size()))
        return 0.0;
    return static_cast<double>(values[static_cast<size_t>(i - 1)]);
}

int ShapeAdjustments::GetImportValueCount(int kind) {
    const AdjustmentImportRow* row = FindRow(AdjustmentImportRows(), kind);
    int count = 0;
    if (row) {
        // Constants have value number 0 and so don't raise the result; kind 81 uses A(1) to A(4)
        // and gives 4.
        for (const ImportPoint& p : row->points)
            count = std::max({count, p.first.value, p.second.value});
    }
    return count;
}

void ShapeAdjustments::ImportFromPowerPoint(std::span<const float> values) {
    const AdjustmentImportRow* row = FindRow(AdjustmentImportRows(), kind_);
    if (!row)
        return;
    const auto eval = [&](const ImportValue& x) {
        return x.value == 0 ? x.offset : x.offset + x.scale * GetPowerPointAdjustment(values, x.value);
    };
    const int n = static_cast<int>(row->points.size());
    for (int k = 0; k < n; ++k) {
        const int index = row->highestFirst ? n - 1 - k : k;
        const ImportPoint& p = row->points[static_cast<size_t>(index)];
        double h = eval(p.first);
        double v = eval(p.second);
        if (p.arcPoint) {
            // Angle 0 is the right-hand side and angles grow anticlockwise. With radius 0.5, angle
            // 0 gives (1, 0.5), angle 90 gives (0.5, 0) at the top and angle 180 gives (0, 0.5).
            const double angle = (h - 90.0) * DegToRad;
            const double radius = v;
            h = 0.5 - radius * std::sin(angle);
            v = 0.5 - radius * std::cos(angle);
        }
        SetAdjustment(index, h, v, 0.0, true);
    }
}

// A table row takes precedence over the fallback: kind 16 is named with 0, kind 6 isn't named and
// gets 1, and kind 143 is named with 2.
int ShapeAdjustments::GetAdjustmentCount(int kind) {
    if (kind < firstAdjustedKind || kind > lastKind)
        return 0;
    if (const AdjustmentCountRow* row = FindRow(AdjustmentCountRows(), kind))
        return row->count;
    return kind <= lastSingleAdjustedKind ? 1 : 0;
}

AdjustmentPoint ShapeAdjustments::GetDefaultAdjustment(int kind, int index) {
    if (kind < firstAdjustedKind || kind > lastSingleAdjustedKind)
        return {};
    const AdjustmentDefaultRow* row = FindRow(AdjustmentDefaultRows(), kind);
    if (!row)
        return {};
    if (row->points.size() == 1)
        return row->points.front();
    if (index < 0 || index >= static_cast<int>(row->points.size()))
        return {};
    return row->points[static_cast<size_t>(index)];
}

// Goes from the kind's own orientation to the reference; d plays no part in it.
void ShapeAdjustments::ConvertAdjustmentForKind(int kind, double& h, double& v) {
    switch (OrientationOf(kind)) {
    case AdjustmentOrientation::Own:
        break;
    case AdjustmentOrientation::MirrorH:
        h = 1.0 - h;
        break;
    case AdjustmentOrientation::Turn: {
        const double oldH = h;
        h = 1.0 - v;
        v = oldH;
        break;
    }
    case AdjustmentOrientation::SwapHV:
        std::swap(h, v);
        break;
    case AdjustmentOrientation::MirrorV:
        v = 1.0 - v;
        break;
    }
}

// Goes back from the reference to the kind's own orientation. Only Turn needs its own inverse:
// (2/3, 0) becomes (0, 1 - 2/3) = (0, 1/3), the first default of kind 83.
void ShapeAdjustments::TransformDefaultAdjustment(int kind, double& h, double& v) {
    if (OrientationOf(kind) == AdjustmentOrientation::Turn) {
        const double oldH = h;
        h = v;
        v = 1.0 - oldH;
        return;
    }
    // The other conversions are their own inverses.
    ConvertAdjustmentForKind(kind, h, v);
}

// The result lies on the circle of radius 0.5 around (0.5, 0.5), whatever the angle. The corner
// (1, 1) moves to about (0.854, 0.854).
void ShapeAdjustments::ProjectOntoCircle(double& a, double& b) {
    const double theta = AngleOf(b - 0.5, a - 0.5);
    a = (1.0 + std::sin(theta)) / 2.0;
    b = (1.0 + std::cos(theta)) / 2.0;
}

void ShapeAdjustments::KeepInsideCircle(double& a, double& b) {
    const double da = a - 0.5;
    const double db = b - 0.5;
    // Compares squares, 0.25 being 0.5 squared, so points on or inside the circle stay untouched.
    // (0.9, 0.9) gives 0.32 and is moved.
    if (da * da + db * db > 0.25)
        ProjectOntoCircle(a, b);
}

// Details are applied in document order, so the last one wins when an id is repeated. A missing
// attribute stays unset, and ApplyDetail decides what it means.
void ShapeAdjustments::ReadXml(int kind, const XmlElement& element) {
    std::vector<DetailAttributes> details;
    for (const XmlElement& child : element.ChildElements()) {
        if (!child.NameIs(DetailElement))
            continue;
        DetailAttributes detail;
        if (auto text = child.GetAttribute(IdAttribute))
            detail.id = XmlTextToInt(*text);
        if (auto text = child.GetAttribute(HAttribute))
            detail.h = XmlTextToDouble(*text);
        if (auto text = child.GetAttribute(VAttribute))
            detail.v = XmlTextToDouble(*text);
        if (auto text = child.GetAttribute(DAttribute))
            detail.d = XmlTextToDouble(*text);
        details.push_back(detail);
    }
    ReadDetails(kind, details);
}

// The elements are created through the document but not attached to a parent here; the caller has
// to place them.
std::vector<XmlElement> ShapeAdjustments::WriteXml(XmlDocument& document) const {
    std::vector<XmlElement> elements;
    ForEachDetailToWrite([&](const DetailAttributes& detail) {
        XmlElement element = document.CreateElement(DetailElement);
        SetAttributeInt(element, IdAttribute, detail.id.value_or(-1));
        if (detail.h)
            SetAttributeDouble(element, HAttribute, *detail.h);
        if (detail.v)
            SetAttributeDouble(element, VAttribute, *detail.v);
        if (detail.d)
            SetAttributeDouble(element, DAttribute, *detail.d);
        elements.push_back(element);
    });
    return elements;
}

} // namespace DmData
