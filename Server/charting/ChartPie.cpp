/*
 * Builds a pie from the first series of the chart's table and keeps its slice, label and legend
 * shapes in line with the parameters. Slices come either from saved shape ids or from
 * CreateSlices, and hold ids through which the shapes are looked up again. The layout and text
 * passes walk the slices in the same order, adding up shares of a turn from the initial angle. The
 * property grid edits the working parameters directly, while a second, committed copy keeps the
 * state before the edit for undo.
 */
#include "Server/charting/ChartPie.h"

#include "Server/charting/ChartPropertyText.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/shapes/ShapeObj.h"
#include "Server/shapes/SimpleTextRtf.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace DmData {

namespace {

constexpr double Pi = std::numbers::pi;

} // namespace

ChartPie::ChartPie(const XmlElement& element, double frameWidth, double frameHeight)
    : Chart(frameWidth, frameHeight) {
    // During construction virtual calls reach the overrides of ChartPie, but not those of a class
    // derived from it.
    ReadXml(element);
}

ChartPie::~ChartPie() = default;

void ChartPie::ReadParams(const XmlElement& e) {
    Params& p = params_;
    // The orientation comes from the table, not from this element, so the table must be read
    // first.
    p.seriesInRows = data_.GetSeriesInRows() ? 1 : 0;
    p.showLegend = GetAttributeBool(e, "showLegend", true);
    p.showCategoryLabels = GetAttributeBool(e, "showCategoryLabels", true);
    p.showPercentages = GetAttributeBool(e, "showPercentages", true);
    p.showValues = GetAttributeBool(e, "showValues", false);
    p.showLabelsOutside = GetAttributeBool(e, "showLabelsOutside", false);
    p.clockwise = GetAttributeBool(e, "clockwise", true);
    p.initialAngularPosition = GetAttributeDouble(e, "initialAngularPosition", 0.0);
    // A missing depth falls back to a factor of the frame width, as the radius does below. With a
    // width of 400 and neither attribute given, depth is 40 and radius 110.
    p.depth = GetAttributeDouble(e, "depth", GetAttributeDouble(e, "depthFactor", 0.1) * frameWidth_);
    p.gap = GetAttributeDouble(e, "gap", 0.0);
    p.radius = GetAttributeDouble(e, "radius", GetAttributeDouble(e, "radiusFactor", 0.275) * frameWidth_);
    p.swivel = GetAttributeDouble(e, "swivel", 0.0);
    p.tilt = GetAttributeDouble(e, "tilt", 0.0);
    p.xPosition = GetAttributeDouble(e, "xPosition", 0.0);
    p.yPosition = GetAttributeDouble(e, "yPosition", 0.0);
    p.sliceLineWidth = GetAttributeDouble(e, "sliceLineWidth", 0.0);
    committedParams_ = params_;
}

void ChartPie::ReadElements(const XmlElement& e) {
    // Without saved elements the chart stays unbuilt, so CreateSlices can still make the shapes.
    if (!e)
        return;
    const IdList sliceIds = ParseIntList(GetAttributeString(e, "sliceShapeIDs", ""));
    const IdList labelIds = ParseIntList(GetAttributeString(e, "labelShapeIDs", ""));
    params_.legendShapeIds = ParseIntList(GetAttributeString(e, "legendShapeIDs", ""));
    if (!sliceIds.empty()) {
        slices_.clear();
        // Ids were saved per slice, not per category, so this index moves only when a slice is
        // kept. Values 5, -1, 3 with ids 10, 11 give category 0 the id 10 and category 2 the id
        // 11. A slice without a saved id gets -1.
        std::size_t next = 0;
        for (int i = 0; i < data_.GetCategoryCount(); ++i) {
            const double v = data_.GetSeriesValue(0, i);
            if (v < 0.0)
                continue;
            slices_.push_back({i, v, data_.GetSeriesValueText(0, i),
                               next < sliceIds.size() ? sliceIds[next] : -1,
                               next < labelIds.size() ? labelIds[next] : -1});
            ++next;
        }
    }
    // The shapes were saved with the chart.
    built_ = true;
    committedParams_ = params_;
}

// Depth and radius are written as lengths, so the factors are not needed on reading. The
// orientation is left out because ReadParams takes it from the table.
XmlElement ChartPie::WriteParams(XmlDocument& document, std::string_view name) const {
    XmlElement e = document.CreateElement(name);
    const Params& p = params_;
    SetAttributeBool(e, "showLegend", p.showLegend != 0);
    SetAttributeBool(e, "showCategoryLabels", p.showCategoryLabels != 0);
    SetAttributeBool(e, "showPercentages", p.showPercentages != 0);
    SetAttributeBool(e, "showValues", p.showValues != 0);
    SetAttributeBool(e, "showLabelsOutside", p.showLabelsOutside != 0);
    SetAttributeBool(e, "clockwise", p.clockwise != 0);
    SetAttributeDouble(e, "initialAngularPosition", p.initialAngularPosition);
    SetAttributeDouble(e, "depth", p.depth);
    SetAttributeDouble(e, "gap", p.gap);
    SetAttributeDouble(e, "radius", p.radius);
    SetAttributeDouble(e, "swivel", p.swivel);
    SetAttributeDouble(e, "tilt", p.tilt);
    SetAttributeDouble(e, "xPosition", p.xPosition);
    SetAttributeDouble(e, "yPosition", p.yPosition);
    SetAttributeDouble(e, "sliceLineWidth", p.sliceLineWidth);
    return e;
}

// Both lists follow slice order, which ReadElements relies on to pair slices, labels and
// categories.
XmlElement ChartPie::WriteElements(XmlDocument& document, std::string_view name) const {
    XmlElement e = document.CreateElement(name);
    IdList sliceIds;
    IdList labelIds;
    CollectShapeIds(sliceIds, labelIds);
    SetAttributeString(e, "sliceShapeIDs", FormatIntList(sliceIds));
    SetAttributeString(e, "labelShapeIDs", FormatIntList(labelIds));
    SetAttributeString(e, "legendShapeIDs", FormatIntList(params_.legendShapeIds));
    return e;
}

std::unique_ptr<Memento> ChartPie::CreateMemento() const {
    // The committed parameters are used because the grid may already have written a new value into
    // params_.
    auto memento = std::make_unique<ChartPieMemento>(committedParams_);
    memento->slices = slices_;
    return memento;
}

void ChartPie::RestoreMemento(const Memento& memento) {
    // A memento of another kind changes nothing.
    const auto* own = dynamic_cast<const ChartPieMemento*>(&memento);
    if (!own)
        return;
    // The shapes come back through the undo of their own commands; only
    // the chart's account of them is put back here.
    params_ = own->params;
    committedParams_ = params_;
    slices_ = own->slices;
    // The table keeps its own orientation flag, which must agree with the restored parameter
    // before labels or values are read again.
    data_.SetSeriesInRows(params_.seriesInRows != 0);
    RefreshPropertyGrid();
}

IdList ChartPie::GetGeneratedIds() const {
    IdList ids;
    // Passing one list for both gives slice and label ids in turn: slice, label, slice, label.
    CollectShapeIds(ids, ids);
    ids.insert(ids.end(), params_.legendShapeIds.begin(), params_.legendShapeIds.end());
    return ids;
}

// The items point at fields of params_, so the grid's edit is in place before OnPropertyChanged
// hears of it. An item's id must have a case in ApplyPropertyChange to take effect.
Ui::PropertyGridContents ChartPie::GetPropertyGridContents() {
    Params& p = params_;
    Ui::PropertyGridContents grid;
    const auto category = [&grid](int id) -> std::vector<Ui::PropertyItem>& {
        return AddChartCategory(grid, id);
    };
    const char* pt = PointsFormat;
    AddChartDataCategory(grid, &p.seriesInRows);
    AddChartViewCategory(grid, &p.xPosition, &p.yPosition, &p.swivel, &p.tilt);
    auto& sizes = category(5100);
    sizes.push_back(ChartNumberItem(5106, &p.radius, pt));
    sizes.push_back(ChartNumberItem(5108, &p.depth, pt));
    sizes.push_back(ChartNumberItem(5107, &p.gap, pt));
    auto& rotation = category(5403);
    rotation.push_back(ChartBoolItem(5401, &p.clockwise));
    rotation.push_back(ChartNumberItem(5402, &p.initialAngularPosition, DegreesFormat));
    category(5506).push_back(ChartBoolItem(5503, &p.showLegend));
    category(5030).push_back(ChartBoolItem(5038, &p.showCategoryLabels));
    auto& labels = category(5001);
    labels.push_back(ChartBoolItem(5408, &p.showValues));
    labels.push_back(ChartBoolItem(5407, &p.showPercentages));
    labels.push_back(ChartBoolItem(5400, &p.showLabelsOutside));
    return grid;
}

bool ChartPie::OnPropertyChanged(int itemId) {
    bool handled = false;
    RecordShapeChanges([&] { handled = ApplyPropertyChange(itemId); });
    return handled;
}

// Each item triggers only the work it needs: new texts, a new layout, both, or a full rebuild.
bool ChartPie::ApplyPropertyChange(int itemId) {
    bool handled = true;
    switch (itemId) {
    case 5038:
    case 5407:
    case 5408:
        UpdateLabelTexts();
        break;
    case 5106:
    case 5107:
    case 5108:
    case 5501:
    case 5502:
    case 5504:
    case 5505:
        Relayout();
        break;
    case 5400:
    case 5401:
    case 5402:
        // These items can move a label into another zone, and the zone also decides the text
        // alignment set by UpdateLabelTexts.
        Relayout();
        UpdateLabelTexts();
        break;
    case 5503:
        UpdatePieLegend();
        // Showing the legend shifts the pie in ApplyViewTransform, so slices and labels are placed
        // again.
        Relayout();
        break;
    case 5710:
        // The table must be turned first, since the rebuild reads its categories and values
        // through it.
        data_.SetSeriesInRows(params_.seriesInRows != 0);
        RebuildShapes();
        break;
    default:
        handled = false;
        break;
    }
    // From here on a memento reports the new values.
    committedParams_ = params_;
    return handled;
}

void ChartPie::ChooseSeriesOrientation() {
    // The longer side becomes the categories: 2 rows by 4 columns gives series in rows and 4
    // slices at most. A square table gets its series in columns.
    params_.seriesInRows = data_.GetColumnCount() > data_.GetRowCount() ? 1 : 0;
    data_.SetSeriesInRows(params_.seriesInRows != 0);
    RefreshPropertyGrid();
}

void ChartPie::ResetSeriesColors() {
    // Colors are indexed by category, as CreateSlices asks for them. Categories without a slice
    // keep the default color.
    seriesColors_.assign(static_cast<std::size_t>(std::max(data_.GetCategoryCount(), 0)), Color());
    for (const Slice& slice : slices_) {
        if (slice.category < 0 || slice.category >= static_cast<int>(seriesColors_.size()))
            continue;
        Color& color = seriesColors_[slice.category];
        if (color.GetKind() != Color::KindNone)
            continue;
        if (ShapeObjBase* shape = FindShape(slice.sliceShapeId))
            color = shape->GetFillColor();
    }
}

// ---- shapes ----

void ChartPie::Generate(Scene& scene) {
    GenerateOutsideHistory(scene, [this](Scene& target) { CreateSlices(target); });
}

void ChartPie::Regenerate(bool) {
    // The argument is ignored: the shapes are rebuilt either way.
    RecordShapeChanges([this] { RebuildShapes(); });
}

void ChartPie::RebuildShapes() {
    // The ids must be gathered before the slices are cleared. CreateSlices in turn does nothing
    // unless the slices are empty and built_ is false. Without a scene the chart is left unbuilt.
    IdList sliceIds;
    IdList labelIds;
    CollectShapeIds(sliceIds, labelIds);
    DeleteShapes(sliceIds);
    DeleteShapes(labelIds);
    slices_.clear();
    DeleteShapes(params_.legendShapeIds);
    built_ = false;
    if (Scene* scene = GetScene())
        CreateSlices(*scene);
}

void ChartPie::CreateSlices(Scene& scene) {
    if (built_ || !slices_.empty())
        return;
    // Set before any shape is added, because the calls below do not pass the scene on.
    SetScene(&scene);
    for (int i = 0; i < data_.GetCategoryCount(); ++i) {
        const double v = data_.GetSeriesValue(0, i);
        if (v < 0.0)
            continue;
        ShapeObj* slice = AddShape(SliceKind);
        slice->SetFillColor(GetSeriesColor(i));
        // A width of zero leaves the line as the new shape has it.
        if (params_.sliceLineWidth > 0.0) {
            slice->SetLineColor(SchemeColor(2));
            slice->SetLineWidth(params_.sliceLineWidth);
        }
        ShapeObj* label = AddShape(TextBoxKind);
        slices_.push_back({i, v, data_.GetSeriesValueText(0, i), slice->GetId(), label->GetId()});
    }
    ShapeSlices();
    UpdatePieLegend();
    Relayout();
    UpdateLabelTexts();
    // Committed after the legend update, which is given the list of legend ids held in these
    // parameters.
    committedParams_ = params_;
    built_ = true;
    TellViewsOfTheBuild(scene);
}

void ChartPie::CollectShapeIds(IdList& sliceIds, IdList& labelIds) const {
    for (const Slice& slice : slices_) {
        sliceIds.push_back(slice.sliceShapeId);
        labelIds.push_back(slice.labelShapeId);
    }
}

double ChartPie::GetTotal() const {
    double total = 0.0;
    for (int i = 0; i < data_.GetCategoryCount(); ++i) {
        const double v = data_.GetSeriesValue(0, i);
        // Sums the table rather than the slices, and one infinite or undefined value does not
        // spoil the total.
        if (v >= 0.0 && std::isfinite(v))
            total += v;
    }
    return total;
}

// Values 1 and 3 give shares 0.25 and 0.75. The total is summed anew on each call, so a changed
// table takes effect at once.
double ChartPie::Share(const Slice& slice) const {
    const double total = GetTotal();
    return total > 0.0 ? slice.value / total : 0.0;
}

// The result can be null, so callers test it before use.
ShapeObjBase* ChartPie::FindSliceShape(const Slice& slice, bool label) const {
    return FindShape(label ? slice.labelShapeId : slice.sliceShapeId);
}

void ChartPie::ShapeSlices() {
    for (const Slice& slice : slices_) {
        ShapeObjBase* shape = FindSliceShape(slice, false);
        if (!shape)
            continue;
        double f = Share(slice);
        // A whole pie keeps its two arc ends apart.
        if (f == 1.0)
            f = 0.999;
        // This is half the slice's angle, as the wedge is laid out evenly to both sides of the
        // middle. The arc ends lie on a circle of radius 0.5 around (0.5, 0.5). A share of 0.25
        // gives 45 degrees and the ends (0.146, 0.146) and (0.854, 0.146); a share of 0.5 gives
        // (0, 0.5) and (1, 0.5).
        const double a = f * Pi;
        const double s = 0.5 * std::sin(a);
        const double g = 0.5 - 0.5 * std::cos(a);
        shape->SetAdjustment(0, 0.5 - s, 0.0, g, false);
        shape->SetAdjustment(1, 0.5 + s, 0.0, g, false);
    }
}

// Slices and labels both pass through here, which keeps them together. The axes are fixed lines
// through the user origin, so the order of the turns matters, and the move comes last so that the
// turns are made about the pie's own centre.
void ChartPie::ApplyViewTransform(DisplayItem& item) const {
    const Vertex o = Vertex(0.0, 0.0, 0.0).FromUserPoints(true);
    const Line xAxis(o, o + Vertex(1.0, 0.0, 0.0));
    const Line yAxis(o, o + Vertex(0.0, 1.0, 0.0));
    item.RotateAbout(xAxis, StandUpAngle);
    item.RotateAbout(yAxis, params_.swivel * Pi / 180.0);
    item.RotateAbout(xAxis, params_.tilt * Pi / 180.0);
    // A visible legend takes 20 points off the vertical position.
    const double y = params_.showLegend ? params_.yPosition - 20.0 : params_.yPosition;
    item.MoveBy(Vertex(params_.xPosition, y, 0.0).FromPoints(false, false));
}

// The sign is kept: 1.25 gives 0.25 and -0.25 gives -0.25.
double ChartPie::FractionalPart(double x) {
    double whole = 0.0;
    return std::modf(x, &whole);
}

// Negative turns, which arise counterclockwise, are wrapped upwards: -0.25 becomes 0.75.
double ChartPie::TurnFraction(double x) {
    const double f = FractionalPart(x);
    return x < 0.0 ? f + 1.0 : f;
}

// An empty first text adds no line break, so a label can be built up from nothing.
std::string ChartPie::JoinLabelLines(const std::string& first, const std::string& second) {
    return first.empty() ? second : first + "\n" + second;
}

// A limit belongs to the zone after it, so 0.1 is already right. The top is split in two because
// it lies on both sides of the point where turns wrap.
int ChartPie::GetLabelZone(double t) const {
    if (!params_.showLabelsOutside)
        return 0;
    const double x = TurnFraction(t);
    if (x < 0.1)
        return 1;
    if (x < 0.4)
        return 2;
    if (x < 0.6)
        return 3;
    return x < 0.9 ? 4 : 5;
}

std::vector<double> ChartPie::GetLabelTurns() const {
    // Indexed by zone; entry 0 is not used for inside labels. The two top zones need separate
    // anchors: a label at 0.95 is drawn towards 1.0 and lands at 0.975, while anchor 0 would put
    // it at 0.475, near the bottom.
    static constexpr double Anchors[] = {0.0, 0.0, 0.25, 0.5, 0.75, 1.0};
    std::vector<double> turns;
    double t = params_.initialAngularPosition / 360.0;
    for (const Slice& slice : slices_) {
        const double f = Share(slice);
        const double h = params_.clockwise ? f / 2.0 : -f / 2.0;
        // Half the share leads to the middle of the slice, and the second half below to its end.
        // Shares 0.25 and 0.75 from angle 0 have their middles at 0.125 and 0.625. LayoutSlices
        // and UpdateLabelTexts repeat this walk and must stay in step with it.
        t += h;
        double c = t;
        if (params_.showLabelsOutside) {
            const double anchor = Anchors[GetLabelZone(t)];
            // Outside labels go halfway to the anchor of their zone: 0.35 becomes 0.30.
            c = anchor + (TurnFraction(t) - anchor) / 2.0;
        }
        turns.push_back(c);
        t += h;
    }
    return turns;
}

void ChartPie::UpdatePieLegend() {
    // The categories are dimension 1, the columns, when the series are in rows, and dimension 0
    // otherwise.
    UpdateLegend(data_.AreSeriesInRows() ? 1 : 0, params_.showLegend != 0, params_.legendShapeIds);
}

void ChartPie::Relayout() {
    LayoutSlices();
    LayoutLabels();
}

void ChartPie::LayoutSlices() {
    double t = params_.initialAngularPosition / 360.0;
    for (const Slice& slice : slices_) {
        const double f = Share(slice);
        const double h = params_.clockwise ? f / 2.0 : -f / 2.0;
        t += h;
        if (ShapeObjBase* shape = FindSliceShape(slice, false)) {
            // The pie is built flat around the origin, with its thickness along y;
            // ApplyViewTransform stands it up afterwards.
            PlaceShape(*shape, Vertex(0.0, 0.0, 0.0),
                       Vertex(2.0 * params_.radius, params_.depth, 2.0 * params_.radius));
            // Turn 0 gives 180 degrees, 0.25 gives 90 and 0.5 gives 0.
            shape->RotateAboutOwnY(Pi - 2.0 * Pi * t);
            // The normal is read after the turn, so each slice moves in its own direction, by half
            // the gap.
            shape->MoveBy((shape->GetNormal() * (params_.gap / 2.0)).FromPoints(false, false));
            ApplyViewTransform(*shape);
        }
        // Advances even when the shape is missing, so later slices keep their places.
        t += h;
    }
}

void ChartPie::LayoutLabels() {
    const std::vector<double> turns = GetLabelTurns();
    const Params& p = params_;
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        ShapeObjBase* label = FindSliceShape(slices_[i], true);
        if (!label)
            continue;
        const double c = turns[i];
        PlaceShape(*label, Vertex(0.0, 0.0, 0.0), Vertex(p.radius, p.radius, 0.01));
        // Lays the text box flat, parallel to the face of the pie.
        label->RotateAboutOwnX(-Pi / 2.0);
        label->RotateAboutOwnZ(2.0 * Pi * c);
        // Half the depth reaches the face, and 2 points more keep the text clear of it.
        label->MoveBy((label->GetNormal() * (p.depth / 2.0 + 2.0)).FromPoints(false, false));
        // With radius 100 and gap 10 the label's distance from the centre is 67.5 inside and 155
        // outside.
        const double r = (p.showLabelsOutside ? 1.5 : 0.625) * p.radius + p.gap / 2.0;
        label->MoveBy(label->GetUpAxis().WithLength(r).FromPoints(false, false));
        // The turn only served to aim the up axis for the move. Undoing it leaves the label in
        // place with its text upright.
        label->RotateAboutOwnZ(-2.0 * Pi * c);
        ApplyViewTransform(*label);
    }
}

void ChartPie::UpdateLabelTexts() {
    // Horizontal and vertical alignment per zone: inside, top, right,
    // bottom, left, top.
    static constexpr int Horizontal[] = {1, 1, 0, 1, 2, 1};
    static constexpr int Vertical[] = {1, 2, 1, 0, 1, 2};
    const Params& p = params_;
    double t = p.initialAngularPosition / 360.0;
    for (const Slice& slice : slices_) {
        const double f = Share(slice);
        const double h = p.clockwise ? f / 2.0 : -f / 2.0;
        t += h;
        if (ShapeObjBase* label = FindSliceShape(slice, true)) {
            std::string text;
            if (p.showCategoryLabels)
                text = JoinLabelLines(text, data_.GetLabel(data_.AreSeriesInRows() ? 1 : 0, slice.category));
            if (p.showValues)
                text = JoinLabelLines(text, slice.valueText);
            if (p.showPercentages) {
                char percent[64];
                // Rounded to whole percents, so three equal slices each show 33% and do not add up
                // to 100.
                std::snprintf(percent, sizeof percent, "%0.0f%%", f * 100.0);
                text = JoinLabelLines(text, percent);
            }
            // Each part of the label on its own line.
            std::string rtf = SimpleTextRtf(text, "Arial", 18, 1);
            // The replacement holds no line break, so searching on from the same position still
            // comes to an end.
            for (std::size_t at = rtf.find('\n'); at != std::string::npos; at = rtf.find('\n', at))
                rtf.replace(at, 1, "\\par ");
            label->SetRtf(rtf);
            label->SetFontColor(SchemeColor(2));
            // The zone is taken from the middle of the slice, as in GetLabelTurns, not from the
            // turn already drawn towards an anchor.
            const int zone = GetLabelZone(t);
            SetHorizontalAlignment(*label, Horizontal[zone]);
            label->SetVerticalAlignment(Vertical[zone]);
        }
        t += h;
    }
}

} // namespace DmData
