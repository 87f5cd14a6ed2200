/*
 * Realises a bar chart as shapes of a scene: bars, value labels, series and category labels,
 * gridlines with their values, backing walls and a legend. Parameters, table and shape ids come
 * from XML; BuildChart makes the shapes once, and after that the Update and Sync methods create,
 * delete and format them while the Layout methods only place them. The records tie each table cell
 * to the ids of its bar and label, and shapes are looked up by id at every use, so one that is
 * gone is skipped. A grid edit is already in the parameters when OnPropertyChanged runs; the
 * previous parameters then still hold the earlier state for undo and refusal. Positions are worked
 * out for upright columns and have x and y swapped for horizontal bars.
 */
#include "Server/charting/ChartBar.h"

#include "Server/charting/ChartPropertyText.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/shapes/ShapeObj.h"
#include "Server/shapes/ShapeTypes.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace DmData {

namespace {

constexpr double Pi = std::numbers::pi;

// Counts the positions chosen in a flag word; bits outside the mask are ignored, so a stray high
// bit read from XML adds no shape. Flags 6 with mask 31 give 2.
int PopCount(int flags, int mask) {
    return std::popcount(static_cast<unsigned>(flags & mask));
}

// Vertical alignment of a text: 0 top, 1 middle, 2 bottom.
void SetVertical(DisplayItem& item, int alignment) {
    item.SetVerticalAlignment(alignment);
}

} // namespace

// ReadXml fills the table before it calls ReadParams and ReadElements, and both rely on that: the
// defaults depend on the number of series and categories.
ChartBar::ChartBar(const XmlElement& element, double frameWidth, double frameHeight)
    : Chart(frameWidth, frameHeight) {
    ReadXml(element);
}

ChartBar::~ChartBar() = default;

// ---- parameters and XML ----

void ChartBar::ReadParams(const XmlElement& e) {
    ChartBarParams& p = params_;
    const bool multi = data_.GetSeriesCount() > 1;
    const std::string shapeName = GetAttributeString(e, "shapeType", "");
    p.shapeType = shapeName.empty() ? BoxKind : ShapeTypes::GetInstance().GetKindFromName(shapeName);
    p.chartType = GetAttributeInt(e, "chartType", 0);
    // The orientation belongs to the table; the parameter is a copy for the property grid to bind
    // to, and WriteParams does not write it.
    p.seriesInRows = data_.GetSeriesInRows() ? 1 : 0;
    p.frontTransparency = GetAttributeDouble(e, "frontTransparency", 0.0);
    p.backTransparency = GetAttributeDouble(e, "backTransparency", 0.0);
    p.showSeriesLabels = GetAttributeInt(e, "showSeriesLabels", multi && !IsClustered() ? 1 : 0);
    p.seriesLabelPosition = GetAttributeInt(e, "seriesLabelPosition", 1);
    p.seriesLabelOrientation = GetAttributeInt(e, "seriesLabelOrientation", 0);
    p.showCategoryLabels = GetAttributeInt(e, "showCategoryLabels", 1);
    p.categoryLabelPosition = GetAttributeInt(e, "categoryLabelPosition", 0);
    p.showValueLabels = GetAttributeInt(e, "showValueLabels", IsClustered() ? 0 : 1);
    p.valuePosition = GetAttributeInt(e, "valuePosition", 3);
    // The three factors only shape the default sizes below. WriteParams stores the resulting sizes
    // instead, which then take precedence when they are read.
    barWidthFactor_ = GetAttributeDouble(e, "barWidthFactor", 1.0);
    barDepthFactor_ = GetAttributeDouble(e, "barDepthFactor", 0.1);
    gapFactor_ = GetAttributeDouble(e, "gapFactor", 0.1);
    ComputeDefaultSizes();
    p.barWidth = GetAttributeDouble(e, "barWidth", p.barWidth);
    p.barDepth = GetAttributeDouble(e, "barDepth", p.barDepth);
    p.categoryGap = GetAttributeDouble(e, "categoryGap", p.categoryGap);
    p.seriesGap = GetAttributeDouble(e, "seriesGap", p.seriesGap);
    p.fullBarHeight = GetAttributeDouble(e, "fullBarHeight", 0.7 * frameHeight_);
    p.showGridlines = GetAttributeInt(e, "showGridlines", 1);
    p.showGridlineValues = GetAttributeInt(e, "showGridlineValues", 1);
    p.gridlineValuePosition = GetAttributeInt(e, "gridlineValuePosition", 0);
    p.gridlineValueDepth = GetAttributeInt(e, "gridlineValueDepth", 0);
    p.gridlinePosition = GetAttributeInt(e, "gridlinePosition", 6);
    p.gridlineInterval = GetAttributeDouble(e, "gridlineInterval", -1.0);
    p.backingPosition = GetAttributeInt(e, "backingPosition", 35);
    p.minValue = GetAttributeDouble(e, "minValue", 0.0);
    p.maxValue = GetAttributeDouble(e, "maxValue", 0.0);
    p.swivel = GetAttributeDouble(e, "swivel", 0.0);
    p.tilt = GetAttributeDouble(e, "tilt", 0.0);
    p.xPosition = GetAttributeDouble(e, "xPosition", 0.0);
    p.yPosition = GetAttributeDouble(e, "yPosition", 0.0);
    p.showLegend = GetAttributeInt(e, "showLegend", multi ? 1 : 0);
    p.barShininess = GetAttributeInt(e, "barShininess", 0);
    // Without stored limits both are 0, so the range comes from the table. An empty table leaves
    // them equal, and ValueSpan then supplies a span of 1 to divide by.
    if (p.minValue >= p.maxValue)
        ComputeValueRange(p.minValue, p.maxValue, 0.0);
    // A negative interval stands for "choose one". This must follow the range, and it stays at -1
    // when the range is empty.
    if (p.gridlineInterval < 0.0)
        p.gridlineInterval = ComputeGridlineInterval(p.minValue, p.maxValue);
    // A freshly read chart has no change in progress, so the previous type, the remembered label
    // choices and the previous parameters all start from the values just read.
    p.previousChartType = p.chartType;
    p.rememberedShowSeriesLabels = p.showSeriesLabels != 0;
    p.rememberedShowValueLabels = p.showValueLabels != 0;
    previousParams_ = params_;
}

// Ties the table's cells to shapes the scene has already read. Without the element nothing is
// marked as built, so Generate makes the shapes; with it, even with empty lists, BuildChart
// returns at once.
void ChartBar::ReadElements(const XmlElement& e) {
    if (e) {
        const IdList barIds = ParseIntList(GetAttributeString(e, "barShapeIDs", ""));
        const IdList valueIds = ParseIntList(GetAttributeString(e, "valueShapeIDs", ""));
        seriesShapeIDs_ = ParseIntList(GetAttributeString(e, "seriesShapeIDs", ""));
        categoryShapeIDs_ = ParseIntList(GetAttributeString(e, "categoryShapeIDs", ""));
        params_.gridlineShapeIDs = ParseIntList(GetAttributeString(e, "gridlineShapeIDs", ""));
        params_.gridlineValueShapeIDs = ParseIntList(GetAttributeString(e, "gridlineValueShapeIDs", ""));
        params_.backingShapeIDs = ParseIntList(GetAttributeString(e, "backingShapeIDs", ""));
        params_.legendShapeIDs = ParseIntList(GetAttributeString(e, "legendShapeIDs", ""));
        if (!barIds.empty()) {
            records_.clear();
            std::size_t next = 0;
            // The saved lists are flat, series by series, as BuildChart fills the records. With 2
            // series of 3 categories, the bar of series 1, category 0 is entry 3. A list that is
            // too short gives -1, which finds no shape. Values and their texts are taken from the
            // table, not from the saved element.
            for (int s = 0; s < data_.GetSeriesCount(); ++s)
                for (int c = 0; c < data_.GetCategoryCount(); ++c, ++next)
                    records_.push_back({s, c, next < barIds.size() ? barIds[next] : -1,
                                        next < valueIds.size() ? valueIds[next] : -1,
                                        data_.GetSeriesValue(s, c), data_.GetSeriesValueText(s, c)});
        }
        // The shapes were saved with the chart, also when it had no bars.
        built_ = true;
    }
    previousParams_ = params_;
}

XmlElement ChartBar::WriteParams(XmlDocument& document, std::string_view name) const {
    XmlElement e = document.CreateElement(name);
    const ChartBarParams& p = params_;
    SetAttributeString(e, "shapeType", ShapeTypes::GetInstance().GetName(p.shapeType));
    SetAttributeInt(e, "chartType", p.chartType);
    SetAttributeDouble(e, "frontTransparency", p.frontTransparency);
    SetAttributeDouble(e, "backTransparency", p.backTransparency);
    SetAttributeInt(e, "showSeriesLabels", p.showSeriesLabels);
    SetAttributeInt(e, "seriesLabelPosition", p.seriesLabelPosition);
    SetAttributeInt(e, "seriesLabelOrientation", p.seriesLabelOrientation);
    SetAttributeInt(e, "showCategoryLabels", p.showCategoryLabels);
    SetAttributeInt(e, "categoryLabelPosition", p.categoryLabelPosition);
    SetAttributeInt(e, "showValueLabels", p.showValueLabels);
    SetAttributeInt(e, "valuePosition", p.valuePosition);
    SetAttributeDouble(e, "barWidth", p.barWidth);
    SetAttributeDouble(e, "barDepth", p.barDepth);
    SetAttributeDouble(e, "categoryGap", p.categoryGap);
    SetAttributeDouble(e, "seriesGap", p.seriesGap);
    SetAttributeDouble(e, "fullBarHeight", p.fullBarHeight);
    SetAttributeInt(e, "showGridlines", p.showGridlines);
    SetAttributeInt(e, "showGridlineValues", p.showGridlineValues);
    SetAttributeInt(e, "gridlineValuePosition", p.gridlineValuePosition);
    SetAttributeInt(e, "gridlineValueDepth", p.gridlineValueDepth);
    SetAttributeInt(e, "gridlinePosition", p.gridlinePosition);
    SetAttributeDouble(e, "gridlineInterval", p.gridlineInterval);
    SetAttributeInt(e, "backingPosition", p.backingPosition);
    SetAttributeDouble(e, "minValue", p.minValue);
    SetAttributeDouble(e, "maxValue", p.maxValue);
    SetAttributeDouble(e, "swivel", p.swivel);
    SetAttributeDouble(e, "tilt", p.tilt);
    SetAttributeDouble(e, "xPosition", p.xPosition);
    SetAttributeDouble(e, "yPosition", p.yPosition);
    SetAttributeInt(e, "showLegend", p.showLegend);
    // The shininess is saved without its fraction: 12.7 is written as 12.
    SetAttributeInt(e, "barShininess", static_cast<int>(std::trunc(p.barShininess)));
    return e;
}

XmlElement ChartBar::WriteElements(XmlDocument& document, std::string_view name) const {
    XmlElement e = document.CreateElement(name);
    IdList barIds;
    IdList valueIds;
    // The records are written in their own order, which ReadElements counts through again. Cells
    // without a label must keep their -1 in the list, or the later ids would move to other cells.
    CollectBarAndValueIds(barIds, valueIds);
    SetAttributeString(e, "barShapeIDs", FormatIntList(barIds));
    SetAttributeString(e, "valueShapeIDs", FormatIntList(valueIds));
    SetAttributeString(e, "seriesShapeIDs", FormatIntList(seriesShapeIDs_));
    SetAttributeString(e, "categoryShapeIDs", FormatIntList(categoryShapeIDs_));
    SetAttributeString(e, "gridlineShapeIDs", FormatIntList(params_.gridlineShapeIDs));
    SetAttributeString(e, "gridlineValueShapeIDs", FormatIntList(params_.gridlineValueShapeIDs));
    SetAttributeString(e, "backingShapeIDs", FormatIntList(params_.backingShapeIDs));
    SetAttributeString(e, "legendShapeIDs", FormatIntList(params_.legendShapeIDs));
    return e;
}

// Takes the parameters from before the change but the records and label ids as they are now. It
// therefore has to be called before the change touches the shapes, or the two halves would
// describe different moments.
std::unique_ptr<Memento> ChartBar::CreateMemento() const {
    auto memento = std::make_unique<ChartBarMemento>(previousParams_);
    memento->records = records_;
    memento->seriesShapeIDs = seriesShapeIDs_;
    memento->categoryShapeIDs = categoryShapeIDs_;
    return memento;
}

void ChartBar::RestoreMemento(const Memento& memento) {
    const auto* own = dynamic_cast<const ChartBarMemento*>(&memento);
    if (!own)
        return;
    // The shapes come back through the undo of their own commands; only
    // the chart's account of them is put back here.
    params_ = own->params;
    // The restored state becomes the starting point of the next change; otherwise the next memento
    // would hold the parameters that were just undone.
    previousParams_ = params_;
    records_ = own->records;
    seriesShapeIDs_ = own->seriesShapeIDs;
    categoryShapeIDs_ = own->categoryShapeIDs;
    // The table keeps its own orientation flag, which must follow the restored parameter, or the
    // series and categories would no longer match the records.
    data_.SetSeriesInRows(params_.seriesInRows != 0);
    RefreshPropertyGrid();
}

IdList ChartBar::GetGeneratedIds() const {
    IdList ids;
    // The same list is passed for both, so bar and label ids alternate. A record that never had a
    // label adds -1, which a caller has to expect.
    CollectBarAndValueIds(ids, ids);
    for (const IdList* list :
         {&seriesShapeIDs_, &categoryShapeIDs_, &params_.gridlineShapeIDs, &params_.gridlineValueShapeIDs,
          &params_.backingShapeIDs, &params_.legendShapeIDs})
        ids.insert(ids.end(), list->begin(), list->end());
    return ids;
}

// ---- property grid ----

Ui::PropertyGridContents ChartBar::GetPropertyGridContents() {
    ChartBarParams& p = params_;
    const int n = data_.GetSeriesCount();
    const char* percent = "%0.0f%%";
    Ui::PropertyGridContents grid;
    // Each returned reference is used up before the next category is added. Keep it so, since
    // adding a category may move those already in the grid.
    const auto category = [&grid](int id) -> std::vector<Ui::PropertyItem>& {
        return AddChartCategory(grid, id);
    };
    const char* pt = PointsFormat;
    AddChartDataCategory(grid, &p.seriesInRows);
    auto& type = category(5000);
    // Each pair is the id of the choice followed by the value stored in the field, so picking 5222
    // puts 1 into the chart type.
    type.push_back(ChartChoiceItem(5220, &p.chartType, {{5221, 0}, {5222, 1}, {5223, 2}, {5224, 3}}));
    type.push_back(ChartChoiceItem(5204, &p.shapeType,
                                   {{5205, 60},
                                    {5206, 44},
                                    {5207, 54},
                                    {5208, 49},
                                    {5209, 50},
                                    {5210, 18},
                                    {5211, 91},
                                    {5212, 63},
                                    {5213, 59},
                                    {5214, 6}}));
    // Each kind with the picture of its insert command.
    for (Ui::PropertyChoice& choice : type.back().choices)
        choice.image = ShapeTypes::GetInstance().GetInsertCommand(choice.value);
    AddChartViewCategory(grid, &p.xPosition, &p.yPosition, &p.swivel, &p.tilt);
    auto& sizes = category(5100);
    sizes.push_back(ChartNumberItem(5101, &p.barWidth, pt));
    sizes.push_back(ChartNumberItem(5105, &p.fullBarHeight, pt));
    sizes.push_back(ChartNumberItem(5102, &p.barDepth, pt));
    sizes.push_back(ChartNumberItem(5103, &p.categoryGap, pt));
    if (n > 1)
        sizes.push_back(ChartNumberItem(5104, &p.seriesGap, pt));
    auto& values = category(5660);
    values.push_back(ChartNumberItem(5661, &p.minValue, ""));
    values.push_back(ChartNumberItem(5662, &p.maxValue, ""));
    auto& series = category(5630);
    // One series has a single transparency. It is bound to the same field as the front
    // transparency of several series, but under its own item id.
    if (n == 1) {
        series.push_back(ChartNumberItem(5631, &p.frontTransparency, percent));
    } else {
        series.push_back(ChartNumberItem(5632, &p.frontTransparency, percent));
        series.push_back(ChartNumberItem(5633, &p.backTransparency, percent));
    }
    auto& lines = category(5300);
    lines.push_back(ChartBoolItem(5301, &p.showGridlines));
    lines.push_back(ChartBoolItem(5302, &p.showGridlineValues));
    lines.push_back(ChartNumberItem(5304, &p.gridlineInterval, "%0.1f"));
    lines.push_back(ChartChoiceItem(5303, &p.gridlineValuePosition, {{5900, 0}, {5901, 1}}));
    lines.push_back(ChartChoiceItem(5305, &p.gridlineValueDepth, {{5902, 0}, {5903, 1}}));
    // The bits as LayoutGridlines draws them for columns: 1 front, 2 back, 4 left, 8 right, 16 a
    // thin plane through the whole depth. The default 6 is back and left.
    lines.push_back(
        ChartFlagsItem(5310, &p.gridlinePosition, {{5311, 1}, {5312, 2}, {5313, 4}, {5314, 8}, {5315, 16}}));
    // The bits as LayoutWalls places them: 1 back, 2 left, 4 right, 8 top, 16 bottom, 32 the plane
    // at value zero. The default 35 is 32 + 2 + 1.
    lines.push_back(ChartFlagsItem(5306, &p.backingPosition,
                                   {{5903, 1}, {5900, 2}, {5901, 4}, {5904, 8}, {5905, 16}, {5906, 32}}));
    if (n > 1)
        category(5506).push_back(ChartBoolItem(5503, &p.showLegend));
    auto& categories = category(5030);
    categories.push_back(ChartBoolItem(5038, &p.showCategoryLabels));
    categories.push_back(ChartChoiceItem(5031, &p.categoryLabelPosition,
                                         {{5032, 0}, {5033, 1}, {5034, 2}, {5035, 3}, {5036, 4}, {5037, 5}}));
    if (n > 1) {
        auto& seriesLabels = category(5020);
        seriesLabels.push_back(ChartBoolItem(5028, &p.showSeriesLabels));
        seriesLabels.push_back(ChartChoiceItem(5021, &p.seriesLabelPosition, {{5022, 0}, {5023, 1}}));
        seriesLabels.push_back(
            ChartChoiceItem(5024, &p.seriesLabelOrientation, {{5025, 0}, {5026, 1}, {5027, 2}}));
    }
    auto& data = category(5001);
    data.push_back(ChartBoolItem(5009, &p.showValueLabels));
    data.push_back(ChartChoiceItem(5002, &p.valuePosition,
                                   {{5003, 0}, {5004, 1}, {5008, 2}, {5005, 3}, {5006, 4}, {5007, 5}}));
    return grid;
}

// An item is disabled where its field has no effect. The label positions, for instance, are not
// looked at for horizontal bars, the depth follows the width for some shapes, and clustered bars
// all take the front transparency.
std::map<int, bool> ChartBar::UpdatePropertyGridItems() const {
    const ChartBarParams& p = params_;
    const bool lines = p.showGridlines != 0;
    return {{5028, !IsClustered()},
            {5021, p.showSeriesLabels != 0},
            {5024, p.showSeriesLabels != 0},
            {5031, p.showCategoryLabels && IsColumn()},
            {5002, p.showValueLabels && IsColumn()},
            {5102, HasIndependentDepth()},
            {5304, lines},
            {5302, lines},
            {5303, lines && p.showGridlineValues},
            {5305, lines && p.showGridlineValues},
            {5310, lines},
            {5633, !IsClustered()}};
}

// Converts sizes and label choices when the chart type changes between clustered and not. It
// compares with the previous chart type, which the caller may therefore update only afterwards; a
// change within the same group alters nothing here.
void ChartBar::ApplyClustering() {
    ChartBarParams& p = params_;
    const bool was = IsClusteredType(p.previousChartType);
    const bool is = IsClustered();
    // A table without series clusters as one series.
    const double n = std::max(data_.GetSeriesCount(), 1);
    if (was && !is) {
        // A cluster has no gap between its bars, so a new one is needed when the series move apart
        // in depth. The label choices return from the remembered flags, which only a load or the
        // user's own switch sets, so hiding the labels on the way in did not lose them.
        p.seriesGap = p.categoryGap;
        p.showSeriesLabels = p.rememberedShowSeriesLabels;
        p.showValueLabels = p.rememberedShowValueLabels;
        p.barWidth *= n;
    } else if (!was && is) {
        p.seriesGap = 0.0;
        p.showSeriesLabels = 0;
        p.showValueLabels = 0;
        // Shares the width among the series so that the category keeps its width: 60 points with 3
        // series become 3 bars of 20, and leaving the cluster multiplies 20 by 3 again.
        p.barWidth /= n;
    }
}

// The whole change runs inside one recording, so that the shapes it moves, adds and deletes are
// undone together.
bool ChartBar::OnPropertyChanged(int itemId) {
    bool handled = false;
    RecordShapeChanges([&] { handled = ApplyPropertyChange(itemId); });
    return handled;
}

// Does the least work the item needs. The usual order is to create or delete shapes first, then
// set their texts, then lay them out, because new shapes have no place until a Layout method gives
// them one.
bool ChartBar::ApplyPropertyChange(int itemId) {
    ChartBarParams& p = params_;
    bool handled = true;
    switch (itemId) {
    case 5009:
        p.rememberedShowValueLabels = p.showValueLabels != 0;
        UpdateValueLabels();
        break;
    case 5002:
        UpdateValueLabels();
        break;
    case 5028:
        // A switch made by the user is what ApplyClustering later restores. The case then goes on,
        // since showing the labels needs the same update and layout as moving them.
        p.rememberedShowSeriesLabels = p.showSeriesLabels != 0;
        [[fallthrough]];
    case 5021:
        UpdateSeriesLabels();
        LayoutSeriesLabels();
        break;
    case 5024:
        LayoutSeriesLabels();
        break;
    case 5038:
        UpdateCategoryLabels();
        LayoutCategoryLabels();
        break;
    case 5031:
        LayoutCategoryLabels();
        break;
    case 5101:
        // Shapes of equal width and depth take the new width as their depth too, and the grid has
        // to be refreshed because a second field changed.
        if (!HasIndependentDepth()) {
            p.barDepth = p.barWidth;
            RefreshPropertyGrid();
        }
        LayoutAll();
        break;
    case 5102:
    case 5103:
    case 5104:
    case 5105:
    case 5501:
    case 5502:
    case 5504:
    case 5505:
        LayoutAll();
        break;
    case 5204:
        if (!HasIndependentDepth())
            p.barDepth = p.barWidth;
        // Each of these kinds has its own label position, which replaces the one chosen before. It
        // has to be set before UpdateValueLabels, which decides by it between separate text boxes
        // (0 to 2) and text on the bar itself (3 to 5).
        switch (p.shapeType) {
        case 6:
        case 44:
        case 50:
        case 59:
        case 60:
            p.valuePosition = 3;
            break;
        case 18:
        case 63:
            p.valuePosition = 1;
            break;
        case 49:
            p.valuePosition = 4;
            break;
        case 54:
        case 91:
            p.valuePosition = 0;
            break;
        default:
            break;
        }
        RefreshPropertyGrid();
        UpdateValueLabels();
        ChangeBarShapes();
        LayoutAll();
        break;
    case 5220:
        // Must come first: it changes widths, gaps and the label switches that the following calls
        // read. The previous type is replaced only at the end, as ApplyClustering compares against
        // it.
        ApplyClustering();
        RefreshPropertyGrid();
        UpdateSeriesLabels();
        UpdateValueLabels();
        LayoutAll();
        UpdateBarTransparency();
        p.previousChartType = p.chartType;
        break;
    case 5301:
    case 5302:
        // Hiding the gridlines deletes the value boxes as well, because these are wanted only when
        // both switches are on. LayoutGridlines then returns without doing anything.
        SyncGridlineShapes();
        UpdateGridlineValueTexts();
        LayoutGridlines();
        break;
    case 5303:
    case 5305:
        LayoutGridlines();
        break;
    case 5304:
        SyncGridlineShapes();
        UpdateGridlineValueTexts();
        LayoutGridlines();
        LayoutWalls();
        break;
    case 5310:
        // The old lines go first because SyncShapeCount looks only at numbers. Changing from back
        // and left to front and right keeps two lines per value, and the shapes formatted for the
        // old positions would be kept for the new ones.
        DeleteShapes(p.gridlineShapeIDs);
        SyncGridlineShapes();
        LayoutGridlines();
        break;
    case 5306:
        SyncWallShapes();
        LayoutWalls();
        break;
    case 5503:
        UpdateSeriesLegend();
        LayoutAll();
        break;
    case 5631:
    case 5632:
    case 5633:
        UpdateBarTransparency();
        break;
    case 5661:
    case 5662:
        // A range must have its lower limit below its upper one. With 0 to 100, typing 120 as the
        // minimum puts 0 back and reports the change as not handled; an undefined number fails the
        // comparison and is refused as well.
        if (p.minValue < p.maxValue) {
            SyncGridlineShapes();
            UpdateGridlineValueTexts();
            LayoutAll();
        } else {
            if (itemId == 5661)
                p.minValue = previousParams_.minValue;
            else
                p.maxValue = previousParams_.maxValue;
            RefreshPropertyGrid();
            handled = false;
        }
        break;
    case 5710:
        // Swapping series and categories changes which cell each bar stands for, so the shapes are
        // built anew. The range and the bar sizes stay as they are.
        data_.SetSeriesInRows(p.seriesInRows != 0);
        RebuildShapes(false);
        break;
    default:
        handled = false;
        break;
    }
    // From here on this state counts as the one before the next change.
    previousParams_ = params_;
    return handled;
}

// ---- derived values ----

void ChartBar::ComputeDefaultSizes() {
    ChartBarParams& p = params_;
    // An empty table sizes the bars as for one series and one category.
    const int n = std::max(data_.GetSeriesCount(), 1);
    const int m = std::max(data_.GetCategoryCount(), 1);
    const double e = IsColumn() ? frameWidth_ : frameHeight_;
    const double f = data_.GetSeriesCount() > 1 && IsColumn() ? 0.5 : 0.75;
    p.barWidth = e * f * barWidthFactor_ / m;
    if (IsClustered())
        p.barWidth /= n;
    p.barDepth = HasIndependentDepth() ? e * barDepthFactor_ : p.barWidth;
    p.categoryGap = (IsClustered() ? n : 1) * gapFactor_ * p.barWidth;
    p.seriesGap = IsClustered() ? 0.0 : gapFactor_ * p.barDepth;
}

bool ChartBar::HasIndependentDepth() const {
    // Can, up cone and up arrow keep their depth equal to their width.
    return params_.shapeType != 44 && params_.shapeType != 54 && params_.shapeType != 91;
}

// Makes the longer side of the table the categories: 2 rows by 5 columns give 2 series of 5
// categories, and a square table has its series in columns. Sizes follow the new counts, but no
// shape is touched, so the shapes have to be built afterwards.
void ChartBar::ChooseSeriesOrientation() {
    params_.seriesInRows = data_.GetColumnCount() > data_.GetRowCount() ? 1 : 0;
    data_.SetSeriesInRows(params_.seriesInRows != 0);
    ComputeDefaultSizes();
    RefreshPropertyGrid();
}

// Widens the range of the table's values to take in one further value; the callers pass 0 so that
// the baseline is part of it. Values 20 and 50 give 0 to 50. An empty table leaves the caller's
// limits unchanged.
void ChartBar::ComputeValueRange(double& min, double& max, double included) const {
    std::vector<double> values;
    data_.GetAllValues(values);
    if (values.empty())
        return;
    min = max = values.front();
    values.push_back(included);
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        min = std::min(min, v);
        max = std::max(max, v);
    }
}

// Finds the smallest step of the form 1, 2 or 5 times a power of ten, from 0.0001 up, of which 11
// exceed the range. A range of 100 gives 10, as 11 * 10 is above 100, while 110 gives 20. An empty
// or infinite range returns -1, and without that check an infinite one would never end the loop.
double ChartBar::ComputeGridlineInterval(double min, double max) {
    const double d = max - min;
    if (!(d > 0.0) || !std::isfinite(d))
        return -1.0;
    double a = 0.0001;
    for (;;) {
        for (double step : {a, 2.0 * a, 5.0 * a})
            if (11.0 * step > d)
                return step;
        a *= 10.0;
    }
}

// Gridlines stand at whole multiples of the interval, and this gives the first and last multiple
// inside the range. From -12 to 10 with interval 5 the indices are -2 to 2, thus lines at -10, -5,
// 0, 5 and 10.
void ChartBar::GetGridlineIndexRange(int& first, int& last) const {
    // An interval that is not positive leaves the single index 0, so one gridline remains.
    first = last = 0;
    const double interval = params_.gridlineInterval;
    if (!(interval > 0.0))
        return;
    const double lo = std::ceil(params_.minValue / interval);
    const double hi = std::floor(params_.maxValue / interval);
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo) {
        // No multiple lies in the range, as with 1 to 4 and interval 5. First 0 and last -1 make
        // the count 0 and keep the loops over the indices from running.
        last = -1;
        return;
    }
    // A typed interval far finer than the range would ask for millions of
    // shapes: the gridlines stop after the limit.
    const double limited = std::min(hi, lo + (MaxGridlines - 1));
    // Clamped before the conversion, because converting a double outside the range of int is
    // undefined.
    first = static_cast<int>(std::clamp(lo, -1e9, 1e9));
    last = static_cast<int>(std::clamp(limited, -1e9, 1e9));
}

int ChartBar::GetGridlineCount() const {
    int first = 0;
    int last = 0;
    GetGridlineIndexRange(first, last);
    return std::max(last - first + 1, 0);
}

// Turns a column position into one for horizontal bars: the category axis, x, becomes vertical and
// the value axis, y, horizontal. It goes for sizes too where these are given in column terms.
Vertex ChartBar::OrientVertex(const Vertex& point) const {
    return IsColumn() ? point : Vertex(point.y, point.x, point.z);
}

// Width of one category's bars. Three clustered bars of 10 with a gap of 2 take 10 + 2 * 12 = 34;
// when not clustered the series stand behind each other and take one bar's width.
double ChartBar::GetClusterWidth() const {
    const int n = data_.GetSeriesCount();
    if (!IsClustered())
        return params_.barWidth;
    return params_.barWidth + (n - 1) * (params_.seriesGap + params_.barWidth);
}

// Centres the categories on 0. Four of them, each 50 wide with its gap, lie at -75, -25, 25 and
// 75.
double ChartBar::GetCategoryOffset(int category) const {
    const int m = data_.GetCategoryCount();
    return (category - (m - 1) / 2.0) * (GetClusterWidth() + params_.categoryGap);
}

// Inside a cluster the series are spread evenly about the category's centre: 3 bars of 10 with a
// gap of 2 are shifted by -12, 0 and 12.
double ChartBar::GetBarOffset(int category, int series) const {
    const int n = data_.GetSeriesCount();
    double offset = GetCategoryOffset(category);
    if (IsClustered())
        offset += (series - (n - 1) / 2.0) * (params_.seriesGap + params_.barWidth);
    return offset;
}

// Depth of the middle of a series' bars, with the front face of the first at 0. Bars 20 deep with
// gaps of 5 have their middles at 10, 35 and 60; clustered series share one row.
double ChartBar::GetSeriesDepth(int series) const {
    if (IsClustered())
        return params_.barDepth / 2.0;
    return series * (params_.seriesGap + params_.barDepth) + params_.barDepth / 2.0;
}

// Depth from the front of the first series to the back of the last. For 3 series, 20 deep with
// gaps of 5, this is 3 * 25 - 5 = 70, which agrees with a last middle at 60.
double ChartBar::GetDepthExtent() const {
    if (IsClustered())
        return params_.barDepth;
    return data_.GetSeriesCount() * (params_.barDepth + params_.seriesGap) - params_.seriesGap;
}

double ChartBar::GetCategoryExtent() const {
    return data_.GetCategoryCount() * (GetClusterWidth() + params_.categoryGap) - params_.categoryGap;
}

// The divisor of all value fractions. An empty, reversed or infinite range counts as 1, so that no
// division by zero reaches the positions.
double ChartBar::ValueSpan() const {
    const double span = params_.maxValue - params_.minValue;
    return span > 0.0 && std::isfinite(span) ? span : 1.0;
}

// Place of a value in the range, from 0 at the minimum to 1 at the maximum: 50 in 0 to 200 gives
// 0.25. It is held between 0.001 and 0.999, so a bar never passes the full height, and an
// undefined value, which fails the comparison, ends at 0.001.
double ChartBar::ValueFraction(double value) const {
    const double fraction = (value - params_.minValue) / ValueSpan();
    if (!(fraction > 0.001))
        return 0.001;
    return fraction >= 0.999 ? 0.999 : fraction;
}

// Place of value zero, where the bars start. A range of -50 to 150 gives 0.25. When zero lies
// outside the range, the bars start from its nearer end: 0 for 10 to 100, and 1 for -100 to -10.
double ChartBar::BaselineFraction() const {
    const double fraction = (0.0 - params_.minValue) / ValueSpan();
    if (!(fraction > 0.0))
        return 0.0;
    return fraction >= 1.0 ? 1.0 : fraction;
}

// Turns a shape with the whole chart about the chart's middle in depth, then shifts it. It expects
// a shape just put in its unturned place by PlaceShape; called again without that, the turns would
// add up. Every shape laid out here must go through it, or it would not turn with the others.
void ChartBar::ApplyViewTransform(DisplayItem& item) const {
    const Vertex c = Vertex(0.0, 0.0, GetDepthExtent() / 2.0).FromUserPoints(true);
    const Line xAxis(c, c + Vertex(1.0, 0.0, 0.0));
    const Line yAxis(c, c + Vertex(0.0, 1.0, 0.0));
    // A fixed tilt of 12 degrees comes first, then the user's swivel and tilt, given in degrees.
    // Both axes stay fixed in the picture, so changing the order of the turns would change the
    // view.
    item.RotateAbout(xAxis, -Pi / 15.0);
    item.RotateAbout(yAxis, params_.swivel * Pi / 180.0);
    item.RotateAbout(xAxis, params_.tilt * Pi / 180.0);
    double x = params_.xPosition;
    // Moves the chart to the left when there is a legend, which stands at the upper right.
    if (params_.showLegend)
        x -= IsColumn() ? 50.0 : 30.0;
    double y = params_.yPosition;
    if (data_.GetSeriesCount() == 1)
        y += 20.0;
    item.MoveBy(Vertex(x, y, 0.0).FromPoints(false, false));
}

// ---- records ----

void ChartBar::CollectBarAndValueIds(IdList& barIds, IdList& valueIds) const {
    for (const BarRecord& record : records_) {
        barIds.push_back(record.barId);
        valueIds.push_back(record.valueId);
    }
}

ShapeObjBase* ChartBar::GetRecordShape(const BarRecord& record, bool valueLabel) const {
    return FindShape(valueLabel ? record.valueId : record.barId);
}

std::vector<ShapeObjBase*> ChartBar::GetRecordShapes(bool valueLabels) const {
    IdList ids;
    for (const BarRecord& record : records_)
        ids.push_back(valueLabels ? record.valueId : record.barId);
    return GetShapesByIds(ids);
}

void ChartBar::SetLabelText(ShapeObjBase& shape, const std::string& text) {
    shape.SetSimpleText(text, "Arial", 18, 1);
}

// Tells whether value labels are text boxes of their own. Horizontal bars always use boxes;
// columns do so for positions 0 to 2 and otherwise carry the text on the bar.
bool ChartBar::AreValueLabelsSeparate() const {
    return !IsColumn() || params_.valuePosition <= 2;
}

// ---- building ----

void ChartBar::Generate(Scene& scene) {
    GenerateOutsideHistory(scene, [this](Scene& target) { BuildChart(target); });
}

void ChartBar::BuildChart(Scene& scene) {
    // A chart whose shapes were loaded, or that has been built already, must not get a second set.
    // RebuildShapes clears both marks before it comes here.
    if (built_ || !records_.empty())
        return;
    SetScene(&scene);
    const int n = data_.GetSeriesCount();
    const int m = data_.GetCategoryCount();
    for (int s = 0; s < n; ++s) {
        const Color color = GetSeriesColor(s);
        for (int c = 0; c < m; ++c) {
            ShapeObj* bar = AddShape(params_.shapeType);
            if (params_.barShininess > 0.0)
                bar->GetDisplayProperties()->SetShininess(static_cast<int>(params_.barShininess));
            const double v = data_.GetSeriesValue(s, c);
            // A bar below the baseline is turned over, so that a shape with a distinct top points
            // away from the baseline. An undefined value is treated the same way.
            if (v < 0.0 || std::isnan(v))
                bar->Flip(false);
            bar->SetFillColor(color);
            // The bar's id is recorded now and the label's stays -1 until UpdateValueLabels makes
            // one. The label and layout methods go through these records, so all bars have to
            // exist before those are called.
            records_.push_back({s, c, bar->GetId(), -1, v, data_.GetSeriesValueText(s, c)});
        }
    }
    seriesShapeIDs_.clear();
    categoryShapeIDs_.clear();
    params_.gridlineShapeIDs.clear();
    params_.gridlineValueShapeIDs.clear();
    params_.backingShapeIDs.clear();
    UpdateSeriesLegend();
    UpdateSeriesLabels();
    UpdateCategoryLabels();
    UpdateValueLabels();
    // Texts are needed here only when boxes have just been created. The layout comes after
    // everything has been made, since new shapes have no place yet.
    if (SyncGridlineShapes())
        UpdateGridlineValueTexts();
    SyncWallShapes();
    LayoutAll();
    UpdateBarTransparency();
    previousParams_ = params_;
    built_ = true;
    TellViewsOfTheBuild(scene);
}

void ChartBar::Regenerate(bool recomputeRange) {
    RecordShapeChanges([&] { RebuildShapes(recomputeRange); });
}

// Deletes and rebuilds without recording by itself, so that a change already being recorded can
// use it; Regenerate adds the recording.
void ChartBar::RebuildShapes(bool recomputeRange) {
    if (recomputeRange) {
        double a = params_.minValue;
        double b = params_.maxValue;
        ComputeValueRange(a, b, 0.0);
        // The interval is chosen anew only if the range really changed, so an interval typed by
        // the user survives an edit of the table that stays within the limits.
        if (a != params_.minValue || b != params_.maxValue) {
            params_.minValue = a;
            params_.maxValue = b;
            params_.gridlineInterval = ComputeGridlineInterval(a, b);
        }
    }
    IdList barIds;
    IdList valueIds;
    CollectBarAndValueIds(barIds, valueIds);
    DeleteShapes(barIds);
    DeleteShapes(valueIds);
    records_.clear();
    DeleteShapes(params_.legendShapeIDs);
    DeleteShapes(params_.gridlineShapeIDs);
    DeleteShapes(params_.gridlineValueShapeIDs);
    DeleteShapes(params_.backingShapeIDs);
    DeleteShapes(seriesShapeIDs_);
    DeleteShapes(categoryShapeIDs_);
    // With the records empty and this mark cleared, BuildChart runs again. Without a scene the
    // chart has not been generated yet, and nothing is built.
    built_ = false;
    if (Scene* scene = GetScene())
        BuildChart(*scene);
    RefreshPropertyGrid();
}

// Takes each series' colour from the shapes as they look now. The first bar that still exists and
// has a fill colour decides; a bar without one leaves the series open for its next bar.
void ChartBar::ResetSeriesColors() {
    seriesColors_.assign(static_cast<std::size_t>(std::max(data_.GetSeriesCount(), 0)), Color());
    for (const BarRecord& record : records_) {
        if (record.series < 0 || record.series >= static_cast<int>(seriesColors_.size()))
            continue;
        Color& color = seriesColors_[record.series];
        if (color.GetKind() != Color::KindNone)
            continue;
        if (ShapeObjBase* bar = GetRecordShape(record, false))
            color = bar->GetFillColor();
    }
}

void ChartBar::UpdateSeriesLegend() {
    // Dimension 1 is the table's columns and 0 its rows; the legend names the series, so it
    // follows the side they are on. The category labels use the opposite side.
    UpdateLegend(data_.AreSeriesInColumns() ? 1 : 0, params_.showLegend != 0, params_.legendShapeIDs);
}

// ---- bars and value labels ----

void ChartBar::LayoutAll() {
    LayoutBars(false);
    LayoutValueLabels();
    LayoutSeriesLabels();
    LayoutCategoryLabels();
    LayoutGridlines();
    LayoutWalls();
}

// Places either the bars or their separate value labels, since both start from the same value
// fraction and offset.
void ChartBar::LayoutBars(bool valueLabels) {
    const ChartBarParams& p = params_;
    const int position = p.valuePosition;
    const double h = p.fullBarHeight;
    const double f0 = BaselineFraction();
    for (const BarRecord& record : records_) {
        ShapeObjBase* shape = GetRecordShape(record, valueLabels);
        if (!shape)
            continue;
        const double r = ValueFraction(record.value);
        const double x = GetBarOffset(record.category, record.series);
        double z = GetSeriesDepth(record.series);
        const bool negative = record.value < 0.0;
        double y = 0.0;
        Vertex size;
        if (!valueLabels) {
            // A bar reaches from the baseline to its value, on either side. With a range of -50 to
            // 150 and a full height of 200, the value 100 has r 0.75 and f0 0.25: height 100,
            // centre at 0, thus from -50 to 50. The absolute value keeps the height positive for
            // negative values.
            size = Vertex(p.barWidth, std::fabs(r - f0) * h, p.barDepth);
            y = ((r + f0) / 2.0 - 0.5) * h;
        } else if (IsColumn()) {
            const double labelHeight = position <= 1 ? 40.0 : p.seriesGap + p.barDepth;
            size = Vertex(p.categoryGap + p.barWidth, labelHeight, 0.0);
            // The box is centred half its height beyond the bar's end, so that its edge touches
            // it. At position 2 it lies flat on the end face and needs only a hair's distance to
            // keep the two surfaces apart.
            const double e = position == 2 ? 0.01 : labelHeight / 2.0;
            y = (r - 0.5) * h + (negative ? -e : e);
            // Z grows into the picture, so subtracting half the depth brings the label from the
            // bar's middle to its front face.
            if (position == 1)
                z -= p.barDepth / 2.0;
        } else {
            // This size is already in picture terms, 100 wide and as high as the bar is thick;
            // only the centre is swapped below. The shift of 50 is half the width, which puts the
            // box against the bar's end.
            size = Vertex(100.0, p.barWidth, 0.0);
            y = (r - 0.5) * h + (negative ? -50.0 : 50.0);
            z -= p.barDepth / 2.0;
        }
        PlaceShape(*shape, OrientVertex(Vertex(x, y, z)), size);
        // Bars keep their column size and are laid on their side by a quarter turn, so that shapes
        // with a direction, such as an arrow, point along the value axis.
        if (!valueLabels && !IsColumn())
            shape->RotateAboutOwnZ(Pi / 2.0);
        ApplyViewTransform(*shape);
        // A label on top of its bar lies on the bar's end face.
        if (valueLabels && IsColumn() && position == 2)
            shape->RotateAboutOwnX(negative ? Pi / 2.0 : -Pi / 2.0);
    }
}

void ChartBar::LayoutValueLabels() {
    if (params_.showValueLabels && AreValueLabelsSeparate())
        LayoutBars(true);
}

void ChartBar::ShowValueLabelShapes(bool show) {
    if (show) {
        CreateMissingValueLabels();
        return;
    }
    // The records keep the labels' ids.
    IdList labels;
    for (const BarRecord& record : records_)
        labels.push_back(record.valueId);
    // DeleteShapes empties the list it is given, which here is the copy. The ids left in the
    // records find no shape any more, so CreateMissingValueLabels replaces them when labels are
    // wanted again.
    DeleteShapes(labels);
}

void ChartBar::CreateMissingValueLabels() {
    for (BarRecord& record : records_)
        if (!FindShape(record.valueId))
            record.valueId = AddShape(TextBoxKind)->GetId();
}

// Switches between no labels, text on the bars and separate boxes. Each call sets all three up
// from scratch: boxes are created or deleted first, and bars that should carry no text have theirs
// cleared, so nothing remains from the earlier state.
void ChartBar::UpdateValueLabels() {
    const ChartBarParams& p = params_;
    const bool separate = AreValueLabelsSeparate();
    const bool separateWanted = p.showValueLabels && separate;
    const bool onBarWanted = p.showValueLabels && !separate;
    ShowValueLabelShapes(separateWanted);
    for (const BarRecord& record : records_) {
        ShapeObjBase* bar = GetRecordShape(record, false);
        if (!bar)
            continue;
        if (!onBarWanted) {
            bar->SetRtf("");
            continue;
        }
        SetLabelText(*bar, record.valueText);
        // Text on a bar takes the bar's own fill colour at full contrast, and scheme colour 2 if
        // the bar has none.
        Color font = bar->GetFillColor();
        if (font.GetKind() != Color::KindNone)
            font.SetContrast(1.0);
        else
            font = SchemeColor(2);
        bar->SetFontColor(font);
        const bool negative = record.value < 0.0;
        int vertical = 1;
        // Position 3 puts the text at the bar's value end and 5 at the baseline end. For a
        // negative bar these are the bottom and the top, the other way round than for a positive
        // one.
        if (p.valuePosition == 3)
            vertical = negative ? 2 : 0;
        else if (p.valuePosition == 5)
            vertical = negative ? 0 : 2;
        SetVertical(*bar, vertical);
    }
    if (separateWanted) {
        for (const BarRecord& record : records_) {
            ShapeObjBase* label = GetRecordShape(record, true);
            if (!label)
                continue;
            SetLabelText(*label, record.valueText);
            label->SetFontColor(SchemeColor(2));
            int horizontal = 1;
            if (!IsColumn())
                horizontal = record.value < 0.0 ? 2 : 0;
            SetHorizontalAlignment(*label, horizontal);
        }
    }
    LayoutValueLabels();
}

void ChartBar::UpdateBarTransparency() {
    // Index of the last series, over which the transparency is graded from front to back. A value
    // of 0, for clustered bars or one series, gives all bars the front transparency and avoids the
    // division below.
    const int k = IsClustered() ? 0 : data_.GetSeriesCount() - 1;
    for (const BarRecord& record : records_) {
        ShapeObjBase* bar = GetRecordShape(record, false);
        if (!bar)
            continue;
        const double share = k > 0 ? static_cast<double>(record.series) / k : 0.0;
        // With front 0 and back 60 percent, the middle one of 3 series gets 30 percent. The shape
        // is given the remainder, here 0.7, so 1.0 means no transparency.
        const double t =
            params_.frontTransparency + share * (params_.backTransparency - params_.frontTransparency);
        bar->SetTransparency(1.0 - t * 0.01);
    }
}

void ChartBar::ChangeBarShapes() {
    for (ShapeObjBase* bar : GetRecordShapes(false))
        bar->SetShapeType(params_.shapeType);
}

// ---- series and category labels ----

void ChartBar::UpdateAxisLabels(bool show, int labelDimension, IdList& ids) {
    if (!show) {
        DeleteShapes(ids);
        return;
    }
    // Labels are created only for an empty list; otherwise the existing ones just get their text
    // again. When the table's size changes the list must be emptied first, as RebuildShapes does,
    // or the number of labels would no longer fit.
    if (ids.empty())
        for (int i = 0; i < data_.GetSize(labelDimension); ++i)
            ids.push_back(AddShape(TextBoxKind)->GetId());
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ShapeObjBase* label = FindShape(ids[i]))
            SetShapeText(*label, data_.GetLabel(labelDimension, static_cast<int>(i)), 18, 1);
}

void ChartBar::UpdateSeriesLabels() {
    UpdateAxisLabels(params_.showSeriesLabels && data_.GetSeriesCount() > 1,
                     data_.AreSeriesInColumns() ? 1 : 0, seriesShapeIDs_);
}

void ChartBar::UpdateCategoryLabels() {
    UpdateAxisLabels(params_.showCategoryLabels != 0, data_.AreSeriesInRows() ? 1 : 0, categoryShapeIDs_);
}

// Puts one label beside each row of bars, at the foot of the chart. Orientation 0 stands upright,
// 1 lies flat, and 2 lies flat and runs sideways into the depth.
void ChartBar::LayoutSeriesLabels() {
    const ChartBarParams& p = params_;
    const bool left = p.seriesLabelPosition == 0;
    const int orientation = p.seriesLabelOrientation;
    const double h = p.fullBarHeight;
    const double t = data_.GetCategoryCount() * (p.categoryGap + p.barWidth);
    for (std::size_t i = 0; i < seriesShapeIDs_.size(); ++i) {
        ShapeObjBase* label = FindShape(seriesShapeIDs_[i]);
        if (!label)
            continue;
        const bool sideways = orientation == 2;
        const Vertex size = sideways ? Vertex(p.barDepth + p.seriesGap, 30.0, 0.0)
                                     : Vertex(200.0, p.barDepth + p.seriesGap, 0.0);
        const double w = sideways ? 30.0 : 200.0;
        // Half the chart plus half the label puts the box right against the chart's edge: 300 wide
        // with a label of 200 gives 250, so the box starts at 150. For horizontal bars the chart
        // is as wide as the full bar length. The axes are chosen here, so the position is not
        // swapped later.
        double x = IsColumn() ? (t + w) / 2.0 : (h + w) / 2.0;
        const double y = IsColumn() ? -h / 2.0 : -t / 2.0;
        if (left)
            x = -x;
        const double z = static_cast<double>(i) * (p.barDepth + p.seriesGap) + p.barDepth / 2.0;
        PlaceShape(*label, Vertex(x, y, z), size);
        ApplyViewTransform(*label);
        if (orientation == 1 || sideways)
            label->RotateAboutOwnX(-Pi / 2.0);
        if (sideways)
            label->RotateAboutOwnZ(left ? Pi / 2.0 : -Pi / 2.0);
        SetVertical(*label, sideways ? 0 : 1);
        // Justifies the text towards the chart: to the right when the label stands on its left
        // side, and the reverse on the other.
        SetHorizontalAlignment(*label, sideways ? 1 : left ? 2 : 0);
    }
}

// For columns, positions 0 to 2 hang the labels below the chart and 3 to 5 lay them flat in front
// of its foot. Within each three, the text runs across, or is turned a quarter one way or the
// other. Horizontal bars ignore the position and have the labels to their left, right-aligned.
void ChartBar::LayoutCategoryLabels() {
    const ChartBarParams& p = params_;
    const int position = p.categoryLabelPosition;
    const bool flat = IsColumn() && position >= 3 && position <= 5;
    const double h = p.fullBarHeight;
    const double wc = GetClusterWidth() + p.categoryGap;
    for (std::size_t j = 0; j < categoryShapeIDs_.size(); ++j) {
        ShapeObjBase* label = FindShape(categoryShapeIDs_[j]);
        if (!label)
            continue;
        const bool across = IsColumn() && (position == 0 || position == 3);
        const Vertex size = across ? Vertex(wc, 30.0, 0.0) : Vertex(200.0, wc, 0.0);
        const double w = across ? 30.0 : 200.0;
        const double x = GetCategoryOffset(static_cast<int>(j));
        // A label below the chart touches its lower edge: with a height of 300 and a label of 30
        // the centre is at -165, so the box reaches from -180 to -150. A flat one stays at the
        // foot and moves forward by half its length instead.
        const double y = flat ? -h / 2.0 : -(w + h) / 2.0;
        const double z = flat ? -w / 2.0 : 0.0;
        PlaceShape(*label, OrientVertex(Vertex(x, y, z)), size);
        ApplyViewTransform(*label);
        if (flat)
            label->RotateAboutOwnX(-Pi / 2.0);
        int vertical = 1;
        int horizontal = 2;
        double turn = 0.0;
        if (across) {
            vertical = 0;
            horizontal = 1;
        } else if (IsColumn() && (position == 1 || position == 4)) {
            horizontal = 0;
            turn = Pi / 2.0;
        } else if (IsColumn()) {
            turn = -Pi / 2.0;
        }
        SetVertical(*label, vertical);
        SetHorizontalAlignment(*label, horizontal);
        if (turn != 0.0)
            label->RotateAboutOwnZ(turn);
    }
}

// ---- gridlines and walls ----

std::vector<std::vector<ShapeObjBase*>> ChartBar::SyncShapeCount(bool show, IdList& ids, int groups,
                                                                 int groupSize) {
    std::vector<std::vector<ShapeObjBase*>> created;
    if (!show || groupSize <= 0) {
        DeleteShapes(ids);
        return created;
    }
    // Groups lie one after the other in the list, so 10 ids in groups of 2 are 5 groups. Surplus
    // groups are cut from the end: going to 3 deletes positions 6 to 9.
    const int existing = static_cast<int>(ids.size()) / groupSize;
    if (groups == existing)
        return created;
    if (groups < existing) {
        DeleteShapeIdRange(ids, static_cast<std::size_t>(groups) * groupSize, ids.size());
        return created;
    }
    ids.resize(static_cast<std::size_t>(existing) * groupSize);
    created.resize(static_cast<std::size_t>(groupSize));
    for (int g = existing; g < groups; ++g)
        for (int k = 0; k < groupSize; ++k) {
            ShapeObj* shape = AddShape(RectangleKind);
            ids.push_back(shape->GetId());
            created[k].push_back(shape);
        }
    if (existing >= 1)
        for (int k = 0; k < groupSize; ++k) {
            // New shapes take the look of the same place in the last existing group, so that
            // formatting done by the user carries on. Going from 5 groups of 2 to 7, the new back
            // lines copy the fifth back line and the new left lines the fifth left line.
            ShapeObjBase* model = FindShape(ids[static_cast<std::size_t>(existing - 1) * groupSize + k]);
            if (!model)
                continue;
            for (ShapeObjBase* shape : created[k])
                shape->ApplyDisplayProperties(*model->GetDisplayProperties(), true);
            // Text formats matter only where there is text.
            if (model->GetRtf().empty())
                continue;
            RichText::CharFormat charFormat;
            model->GetCharFormat(charFormat);
            RichText::ParaFormat paraFormat;
            model->GetParaFormat(paraFormat);
            for (ShapeObjBase* shape : created[k]) {
                shape->SetCharFormat(charFormat);
                shape->SetParaFormat(paraFormat);
            }
        }
    return created;
}

// Keeps one line per value and chosen position, and one box per value. The result tells whether
// new boxes were made, which still have no text.
bool ChartBar::SyncGridlineShapes() {
    const int g = GetGridlineCount();
    const int c = PopCount(params_.gridlinePosition, 31);
    const auto lines = SyncShapeCount(params_.showGridlines != 0, params_.gridlineShapeIDs, g, c);
    // The standard colour is set only when all the lines are new; added ones have already taken
    // their format from the existing lines.
    if (!lines.empty() && static_cast<int>(lines.front().size()) == g) {
        DisplayProperties format(0);
        format.SetFillColor(SchemeColor(2));
        if (params_.gridlinePosition & 16)
            format.SetTransparency(0.2);
        for (const auto& set : lines)
            for (ShapeObjBase* line : set)
                line->ApplyDisplayProperties(format, true);
    }
    const auto values = SyncShapeCount(params_.showGridlines && params_.showGridlineValues,
                                       params_.gridlineValueShapeIDs, g, 1);
    if (!values.empty() && static_cast<int>(values.front().size()) == g)
        for (ShapeObjBase* box : values.front())
            box->SetFillColor(Color());
    return !values.empty() && !values.front().empty();
}

void ChartBar::UpdateGridlineValueTexts() {
    int first = 0;
    int last = 0;
    GetGridlineIndexRange(first, last);
    int k = first;
    for (int id : params_.gridlineValueShapeIDs) {
        if (ShapeObjBase* box = FindShape(id)) {
            const double v = k * params_.gridlineInterval;
            char text[64];
            // The comparison turns a negative zero into a plain one. It arises when the interval
            // is -1 and the single index is 0, as 0 * -1.0 would print as "-0.0".
            std::snprintf(text, sizeof text, "%.1f", v == 0.0 ? 0.0 : v);
            // The baseline's value stands out in bold.
            SetShapeText(*box, text, 16, 1, v == 0.0);
        }
        // Counts on past a box that is gone, so that the others keep their own values.
        ++k;
    }
}

void ChartBar::LayoutGridlines() {
    const ChartBarParams& p = params_;
    if (!p.showGridlines)
        return;
    int first = 0;
    int last = 0;
    GetGridlineIndexRange(first, last);
    const double h = p.fullBarHeight;
    const double d = GetDepthExtent();
    const double w = GetCategoryExtent();
    // With the plane shown, the plane reaches 5 points beyond the chart on each side, and the
    // lines move out to its rim.
    const double t = (p.gridlinePosition & 16) ? 10.0 : 0.0;
    const double s0 = (0.0 - p.minValue) / ValueSpan();
    const double step = p.gridlineInterval / ValueSpan();
    std::size_t next = 0;
    for (int k = first; k <= last; ++k) {
        // Uses the same scale as the bars. From -50 to 150 with interval 50 and height 200, step
        // and s0 are 0.25: index 0 lies at -50, just where LayoutBars starts its bars, and index
        // -1 at -100.
        const double y = (k * step + s0 - 0.5) * h;
        // The ids are grouped by value, with the positions in this order inside a group. The
        // counter therefore advances for each chosen position even if its shape is gone; otherwise
        // all later lines would slip by one place.
        for (int flag : {16, 1, 2, 4, 8}) {
            if (!(p.gridlinePosition & flag))
                continue;
            ShapeObjBase* line =
                next < p.gridlineShapeIDs.size() ? FindShape(p.gridlineShapeIDs[next]) : nullptr;
            ++next;
            if (!line)
                continue;
            Vertex centre;
            Vertex size;
            switch (flag) {
            case 16:
                centre = Vertex(0.0, y, d / 2.0);
                size = Vertex(t + w, 0.1, t + d);
                break;
            case 1:
                centre = Vertex(0.0, y, -t / 2.0);
                size = Vertex(t + w, 2.0, 2.0);
                break;
            case 2:
                centre = Vertex(0.0, y, t / 2.0 + d - 4.0);
                size = Vertex(t + w, 2.0, 2.0);
                break;
            case 4:
                centre = Vertex(-(t + w) / 2.0, y, d / 2.0);
                size = Vertex(2.0, 2.0, t + d);
                break;
            default:
                centre = Vertex((t + w) / 2.0, y, d / 2.0);
                size = Vertex(2.0, 2.0, t + d);
                break;
            }
            PlaceShape(*line, OrientVertex(centre), OrientVertex(size));
            ApplyViewTransform(*line);
        }
    }
    // Extent of the box along the category axis: its width of 80 beside columns, its height of 20
    // above or below horizontal bars. Half of it plus half the chart puts the box against the
    // chart's edge.
    const double l = IsColumn() ? 80.0 : 20.0;
    double fr = first * step + s0;
    const int valueAlignment = !IsColumn() ? 1 : p.gridlineValuePosition == 0 ? 2 : 0;
    for (int id : p.gridlineValueShapeIDs) {
        if (ShapeObjBase* box = FindShape(id)) {
            double x = (l + w) / 2.0;
            if (p.gridlineValuePosition == 0)
                x = -x;
            const double z = p.gridlineValueDepth == 1 ? d : 0.0;
            PlaceShape(*box, OrientVertex(Vertex(x, (fr - 0.5) * h, z)), Vertex(80.0, 20.0, 0.0));
            ApplyViewTransform(*box);
            SetHorizontalAlignment(*box, valueAlignment);
        }
        // Like the text, the position moves on for a missing box too, so that each box stays at
        // the value it shows.
        fr += step;
    }
}

// Keeps one wall per chosen position. The walls are interchangeable: when the choice changes,
// LayoutWalls hands the ids out again in flag order, so a wall may move to another side.
void ChartBar::SyncWallShapes() {
    const int c = PopCount(params_.backingPosition, 63);
    const auto walls = SyncShapeCount(c > 0, params_.backingShapeIDs, c, 1);
    if (!walls.empty() && static_cast<int>(walls.front().size()) == c) {
        Color color = SchemeColor(1);
        color.SetContrast(0.2);
        for (ShapeObjBase* wall : walls.front())
            wall->SetFillColor(color);
    }
}

void ChartBar::LayoutWalls() {
    const ChartBarParams& p = params_;
    const double f0 = BaselineFraction();
    const double h = p.fullBarHeight;
    const double d = GetDepthExtent();
    const double w = GetCategoryExtent();
    // Width and height of the chart as seen in the picture, already swapped for horizontal bars,
    // so the walls are placed without OrientVertex.
    const double u = IsColumn() ? w : h;
    const double v = IsColumn() ? h : w;
    std::size_t next = 0;
    for (int flag : {1, 2, 4, 8, 16, 32}) {
        if (!(p.backingPosition & flag))
            continue;
        ShapeObjBase* wall = next < p.backingShapeIDs.size() ? FindShape(p.backingShapeIDs[next]) : nullptr;
        ++next;
        if (!wall)
            continue;
        switch (flag) {
        case 1:
            PlaceShape(*wall, Vertex(0.0, 0.0, d), Vertex(u, v, 1.0));
            break;
        case 2:
            // A side wall starts as an upright plate as wide as the chart is deep; the quarter
            // turn about its own axis then makes that width run into the picture. The top and
            // bottom walls do the same with their height.
            PlaceShape(*wall, Vertex(-u / 2.0, 0.0, d / 2.0), Vertex(d, v, 1.0));
            wall->RotateAboutOwnY(Pi / 2.0);
            break;
        case 4:
            PlaceShape(*wall, Vertex(u / 2.0, 0.0, d / 2.0), Vertex(d, v, 1.0));
            wall->RotateAboutOwnY(-Pi / 2.0);
            break;
        case 8:
            PlaceShape(*wall, Vertex(0.0, v / 2.0, d / 2.0), Vertex(u, d, 1.0));
            wall->RotateAboutOwnX(Pi / 2.0);
            break;
        case 16:
            PlaceShape(*wall, Vertex(0.0, -v / 2.0, d / 2.0), Vertex(u, d, 1.0));
            wall->RotateAboutOwnX(-Pi / 2.0);
            break;
        default:
            // The plane at value zero lies where the bars start: with f0 0.25 and a height of 200
            // it is at -50. It is level for columns and upright for horizontal bars, so each
            // direction has its own size and turn.
            if (IsColumn()) {
                PlaceShape(*wall, Vertex(0.0, (f0 - 0.5) * h, d / 2.0), Vertex(u, d, 1.0));
                wall->RotateAboutOwnX(-Pi / 2.0);
            } else {
                PlaceShape(*wall, Vertex((f0 - 0.5) * h, 0.0, d / 2.0), Vertex(d, v, 1.0));
                wall->RotateAboutOwnY(Pi / 2.0);
            }
            break;
        }
        ApplyViewTransform(*wall);
    }
}

} // namespace DmData
