#pragma once
#include "Server/charting/Chart.h"
#include "Server/model/Memento.h"

#include <string>
#include <vector>

namespace DmData {

// A pie of the first series: one slice and one label per category with a
// value that is not negative, and a legend of the categories. Lengths in
// points, angles in degrees.
class ChartPie : public Chart {
public:
    struct Slice {
        int category = 0;
        double value = 0.0;
        std::string valueText;
        int sliceShapeId = -1;
        int labelShapeId = -1;
    };

    struct Params {
        int seriesInRows = 1;
        int showLegend = 1;
        int showCategoryLabels = 1;
        int showPercentages = 1;
        int showValues = 0;
        int showLabelsOutside = 0;
        int clockwise = 1;
        double initialAngularPosition = 0.0;
        double depth = 0.0;
        double gap = 0.0;
        double radius = 0.0;
        double swivel = 0.0;
        double tilt = 0.0;
        double xPosition = 0.0;
        double yPosition = 0.0;
        double sliceLineWidth = 0.0;
        std::vector<int> legendShapeIds;

        bool operator==(const Params&) const = default;
    };

    static constexpr int SliceKind = 46;
    // 78 degrees: stands the flat-built pie up to face the viewer.
    static constexpr double StandUpAngle = 1.3613568165555772;

    ChartPie(const XmlElement& element, double frameWidth, double frameHeight);
    ~ChartPie() override;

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
    bool OnPropertyChanged(int itemId) override;
    std::string GetTypeName() const override { return "pie"; }
    bool UsesSeriesColors() const override { return false; }

    virtual void CreateSlices(Scene& scene);
    void CollectShapeIds(IdList& sliceIds, IdList& labelIds) const;
    // The sum of the first series, negative values left out.
    double GetTotal() const;
    ShapeObjBase* FindSliceShape(const Slice& slice, bool label) const;
    virtual void ApplyViewTransform(DisplayItem& item) const;
    static double FractionalPart(double x);
    // x as a fraction of a turn in [0, 1).
    static double TurnFraction(double x);
    static std::string JoinLabelLines(const std::string& first, const std::string& second);
    // 0 inside; outside 1 and 5 top, 2 right, 3 bottom, 4 left.
    int GetLabelZone(double t) const;
    // The turn fraction each label is turned to, in slice order.
    std::vector<double> GetLabelTurns() const;
    virtual void ShapeSlices();
    virtual void UpdatePieLegend();
    virtual void Relayout();
    virtual void LayoutSlices();
    virtual void LayoutLabels();
    virtual void UpdateLabelTexts();

    Params& GetParams() { return params_; }
    const Params& GetParams() const { return params_; }
    const std::vector<Slice>& GetSlices() const { return slices_; }
    IdList GetGeneratedIds() const override;

private:
    // What a change of the item does to the shapes (OnPropertyChanged
    // records it).
    bool ApplyPropertyChange(int itemId);
    void RebuildShapes();
    // The share of the slice in the total; 0 when the total is 0.
    double Share(const Slice& slice) const;

    std::vector<Slice> slices_;
    Params params_;
    Params committedParams_;
    bool built_ = false;
};

// The parameters of a pie chart at one moment, with the slices that name
// its shapes, for undo.
class ChartPieMemento : public Memento {
public:
    explicit ChartPieMemento(const ChartPie::Params& params) : params(params) {}
    ChartPie::Params params;
    std::vector<ChartPie::Slice> slices;
};

} // namespace DmData
