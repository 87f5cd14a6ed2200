#pragma once
#include "Server/charting/Chart.h"
#include "Server/charting/ChartBarParams.h"
#include "Server/model/Memento.h"

#include <string>
#include <vector>

namespace DmData {

class ChartBarMemento;

// The column and bar charts: one bar per value, series one behind the other
// (or side by side when clustered), with value, series and category labels,
// gridlines with their values, walls and a legend. Bars start at value 0.
class ChartBar : public Chart {
public:
    struct BarRecord {
        int series = 0;
        int category = 0;
        int barId = -1;
        int valueId = -1;
        double value = 0.0;
        std::string valueText;
    };

    static constexpr int BoxKind = 60;
    // A chart keeps at most this many gridlines; a finer interval is
    // widened to the computed one.
    static constexpr int MaxGridlines = 200;

    ChartBar(const XmlElement& element, double frameWidth, double frameHeight);
    ~ChartBar() override;

    void ReadParams(const XmlElement& element) override;
    void ReadElements(const XmlElement& element) override;
    XmlElement WriteParams(XmlDocument& document, std::string_view name) const override;
    XmlElement WriteElements(XmlDocument& document, std::string_view name) const override;
    void Generate(Scene& scene) override;
    void Regenerate(bool recomputeRange) override;
    void ChooseSeriesOrientation() override;
    void ResetSeriesColors() override;
    std::unique_ptr<Memento> CreateMemento() const override;
    void RestoreMemento(const Memento& memento) override;
    Ui::PropertyGridContents GetPropertyGridContents() override;
    std::map<int, bool> UpdatePropertyGridItems() const override;
    bool OnPropertyChanged(int itemId) override;
    std::string GetTypeName() const override { return "bar"; }
    bool UsesSeriesColors() const override { return true; }

    virtual void ComputeDefaultSizes();
    virtual void BuildChart(Scene& scene);
    void CollectBarAndValueIds(IdList& barIds, IdList& valueIds) const;
    static bool IsColumnType(int type) { return type == 0 || type == 1; }
    static bool IsClusteredType(int type) { return type == 1 || type == 3; }
    bool HasIndependentDepth() const;
    // Widens [min, max] to every value of the table and the included value;
    // unchanged for an empty table.
    void ComputeValueRange(double& min, double& max, double included) const;
    void GetGridlineIndexRange(int& first, int& last) const;
    // The smallest step 1, 2 or 5 x 10^k with fewer than 11 steps in the
    // range; -1 for an empty range.
    static double ComputeGridlineInterval(double min, double max);

    // Chart-frame geometry.
    Vertex OrientVertex(const Vertex& point) const;
    double GetClusterWidth() const;
    double GetBarOffset(int category, int series) const;
    double GetCategoryOffset(int category) const;
    double GetSeriesDepth(int series) const;
    double GetDepthExtent() const;
    double GetCategoryExtent() const;
    double ValueFraction(double value) const;
    double BaselineFraction() const;
    virtual void ApplyViewTransform(DisplayItem& item) const;

    ShapeObjBase* GetRecordShape(const BarRecord& record, bool valueLabel) const;
    std::vector<ShapeObjBase*> GetRecordShapes(bool valueLabels) const;
    static void SetLabelText(ShapeObjBase& shape, const std::string& text);

    // Generation and layout.
    virtual void UpdateAxisLabels(bool show, int labelDimension, IdList& ids);
    // Keeps g groups of c rectangles in the list; returns the new shapes,
    // one set per position in the group.
    virtual std::vector<std::vector<ShapeObjBase*>> SyncShapeCount(bool show, IdList& ids, int groups,
                                                                   int groupSize);
    virtual void CreateMissingValueLabels();
    virtual void ChangeBarShapes();
    virtual void UpdateSeriesLabels();
    virtual void UpdateCategoryLabels();
    virtual void UpdateValueLabels();
    virtual void ShowValueLabelShapes(bool show);
    virtual void LayoutAll();
    virtual void LayoutSeriesLabels();
    virtual void LayoutCategoryLabels();
    virtual void LayoutValueLabels();
    virtual void LayoutBars(bool valueLabels);
    virtual void UpdateBarTransparency();
    virtual bool SyncGridlineShapes();
    virtual void UpdateGridlineValueTexts();
    virtual void LayoutGridlines();
    virtual void SyncWallShapes();
    virtual void LayoutWalls();
    virtual void UpdateSeriesLegend();
    // Every generated shape's id: bars, value labels, axis labels,
    // gridlines and their values, walls, legend.
    IdList GetGeneratedIds() const override;

    ChartBarParams& GetParams() { return params_; }
    const ChartBarParams& GetParams() const { return params_; }
    const ChartBarParams& GetPreviousParams() const { return previousParams_; }
    const std::vector<BarRecord>& GetRecords() const { return records_; }
    const IdList& GetSeriesShapeIds() const { return seriesShapeIDs_; }
    const IdList& GetCategoryShapeIds() const { return categoryShapeIDs_; }
    bool AreValueLabelsSeparate() const;

private:
    bool IsColumn() const { return IsColumnType(params_.chartType); }
    bool IsClustered() const { return IsClusteredType(params_.chartType); }
    // The value range's width, never 0, so positions stay finite.
    double ValueSpan() const;
    int GetGridlineCount() const;
    // The chart type's change between clustered and not clustered.
    void ApplyClustering();
    // What a change of the item does to the shapes (OnPropertyChanged
    // records it).
    bool ApplyPropertyChange(int itemId);
    void RebuildShapes(bool recomputeRange);

    std::vector<BarRecord> records_;
    IdList seriesShapeIDs_;
    IdList categoryShapeIDs_;
    ChartBarParams params_;
    ChartBarParams previousParams_;
    double barWidthFactor_ = 1.0;
    double barDepthFactor_ = 0.1;
    double gapFactor_ = 0.1;
    // The chart's shapes exist: it was read with its element lists, or
    // built.
    bool built_ = false;
};

// The parameters of a bar chart at one moment, with the records and label
// lists that name its shapes, for undo.
class ChartBarMemento : public Memento {
public:
    explicit ChartBarMemento(const ChartBarParams& params) : params(params) {}
    ChartBarParams params;
    std::vector<ChartBar::BarRecord> records;
    IdList seriesShapeIDs;
    IdList categoryShapeIDs;
};

} // namespace DmData
