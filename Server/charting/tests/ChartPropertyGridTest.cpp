#include "Server/charting/ChartPropertyGrid.h"
#include "Server/charting/ChartBar.h"
#include "Server/charting/ChartPie.h"
#include "Server/charting/tests/support/ChartTables.h"
#include "Server/model/Scene.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

using namespace DmData;
using DmTest::ChartTableXml;

namespace {

// The grid as the chart fills and refreshes it.
class RecordingGrid : public ChartPropertyGrid {
public:
    void Fill(const Ui::PropertyGridContents& filled) override { contents = filled; }
    void Refresh() override { ++refreshes; }
    void ChartGone() override { gone = true; }

    const Ui::PropertyItem* Find(int id) const {
        for (const auto& category : contents)
            for (const auto& item : category.items)
                if (item.id == id)
                    return &item;
        return nullptr;
    }
    std::vector<std::string> Categories() const {
        std::vector<std::string> captions;
        for (const auto& category : contents)
            captions.push_back(category.caption);
        return captions;
    }

    Ui::PropertyGridContents contents;
    int refreshes = 0;
    bool gone = false;
};

template <class T> std::unique_ptr<T> Make(const char* type, const std::string& inner) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml(std::string("<Chart type='") + type + "'>" + inner + "</Chart>"));
    std::unique_ptr<Chart> chart = Chart::CreateFromXml(document.DocumentElement(), 400, 300);
    return std::unique_ptr<T>(dynamic_cast<T*>(chart.release()));
}

// A chart built into a scene with a grid attached and filled, as the
// format dialog has it.
template <class T> class GridFixture : public ::testing::Test {
protected:
    T& Build(const char* type, const std::string& inner) {
        chart.reset();
        scene_ = std::make_unique<Scene>(false);
        chart = Make<T>(type, inner);
        chart->Generate(*scene_);
        chart->AttachPropertyGrid(&grid);
        chart->FillPropertyGrid();
        return *chart;
    }
    // Writes through the item's binding, as the grid does, then reports.
    bool Change(int id, double value) {
        const Ui::PropertyItem* item = grid.Find(id);
        EXPECT_NE(nullptr, item) << id;
        if (!item)
            return false;
        if (item->doubleField)
            *item->doubleField = value;
        else
            *item->intField = static_cast<int>(value);
        return chart->OnPropertyChanged(id);
    }
    std::size_t ShapeCount() const { return scene_->GetActiveItems().size(); }
    const Scene& GetScene() const { return *scene_; }

    RecordingGrid grid;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<T> chart;
};

using ChartBarGrid = GridFixture<ChartBar>;
using ChartPieGrid = GridFixture<ChartPie>;

TEST_F(ChartBarGrid, ItemsFollowTheSeriesCount) {
    struct Case {
        std::string table;
        int series;
        bool seriesItems;  // series gap, legend, series labels
        bool frontAndBack; // two transparencies instead of one
    } cases[] = {{ChartTableXml({{1, 2, 3}}), 1, false, false},
                 {"", 0, false, true},
                 {ChartTableXml({{1, 2}, {3, 4}, {5, 6}}), 3, true, true}};
    for (const Case& c : cases) {
        Build("bar", c.table);
        const int rows = c.series;
        ASSERT_EQ(c.series, chart->GetData().GetSeriesCount());
        EXPECT_EQ(c.seriesItems, grid.Find(5104) != nullptr) << rows;
        EXPECT_EQ(c.seriesItems, grid.Find(5503) != nullptr) << rows;
        EXPECT_EQ(c.seriesItems, grid.Find(5028) != nullptr) << rows;
        EXPECT_EQ(!c.frontAndBack, grid.Find(5631) != nullptr) << rows;
        EXPECT_EQ(c.frontAndBack, grid.Find(5632) != nullptr && grid.Find(5633) != nullptr) << rows;
    }
    EXPECT_EQ(
        grid.Categories(),
        (std::vector<std::string>{"Chart Data", "Chart Type", "View", "Sizes", "Value Axis", "Series Axis",
                                  "Gridlines", "Legend", "Category Labels", "Series Labels", "Data Labels"}));
    const Ui::PropertyItem* shape = grid.Find(5204);
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ("Shape Type", shape->caption);
    EXPECT_EQ("Type of shape to use for each bar.", shape->description);
    ASSERT_EQ(10u, shape->choices.size());
    EXPECT_EQ("Cone", shape->choices[2].text);
    EXPECT_EQ(54, shape->choices[2].value);
    const Ui::PropertyItem* walls = grid.Find(5306);
    ASSERT_NE(nullptr, walls);
    EXPECT_EQ("Back", walls->choices[0].text);
    EXPECT_EQ("Baseline", walls->choices[5].text);
    EXPECT_EQ("%0.0f%%", grid.Find(5632)->format);
    EXPECT_EQ("", grid.Find(5661)->format);
    // Items are bound to the parameters themselves.
    EXPECT_EQ(&chart->GetParams().fullBarHeight, grid.Find(5105)->doubleField);
    EXPECT_EQ(&chart->GetParams().backingPosition, walls->intField);
}

TEST_F(ChartBarGrid, EnabledItemsFollowTheParameters) {
    Build("bar", ChartTableXml({{1, 2}, {3, 4}}));
    auto enabled = chart->UpdatePropertyGridItems();
    for (int id : {5028, 5031, 5002, 5102, 5304, 5302, 5303, 5305, 5310, 5633})
        EXPECT_TRUE(enabled.at(id)) << id;
    ChartBarParams& p = chart->GetParams();
    p.showSeriesLabels = 0;
    EXPECT_FALSE(chart->UpdatePropertyGridItems().at(5021));
    p.chartType = 3; // clustered bar
    p.shapeType = 54;
    p.showGridlineValues = 0;
    enabled = chart->UpdatePropertyGridItems();
    for (int id : {5028, 5633, 5102, 5031, 5002, 5303, 5305})
        EXPECT_FALSE(enabled.at(id)) << id;
    EXPECT_TRUE(enabled.at(5304));
    p.showGridlines = 0;
    enabled = chart->UpdatePropertyGridItems();
    for (int id : {5304, 5302, 5310})
        EXPECT_FALSE(enabled.at(id)) << id;
}

TEST_F(ChartBarGrid, EqualBoundsAreRefusedAndTakenBack) {
    Build("bar", ChartTableXml({{1, 8}}));
    const ChartBarParams& p = chart->GetParams();
    const double upper = p.maxValue;
    const int refreshes = grid.refreshes;
    EXPECT_FALSE(Change(5661, upper));
    EXPECT_EQ(0.0, p.minValue);
    EXPECT_GT(grid.refreshes, refreshes);
    EXPECT_FALSE(Change(5662, -3));
    EXPECT_EQ(upper, p.maxValue);
    EXPECT_EQ(p, chart->GetPreviousParams());
    // Unknown items are not handled and leave the parameters committed.
    chart->GetParams().tilt = 12;
    EXPECT_FALSE(chart->OnPropertyChanged(4242));
    EXPECT_EQ(p, chart->GetPreviousParams());
}

TEST_F(ChartBarGrid, RaisingTheUpperValueAddsGridlinesAtTheSameInterval) {
    Build("bar", ChartTableXml({{1, 8}}));
    const ChartBarParams& p = chart->GetParams();
    const double interval = p.gridlineInterval;
    const std::size_t values = p.gridlineValueShapeIDs.size();
    ASSERT_TRUE(Change(5662, p.maxValue + 4 * interval));
    EXPECT_EQ(interval, p.gridlineInterval);
    EXPECT_EQ(values + 4, p.gridlineValueShapeIDs.size());
}

TEST_F(ChartBarGrid, ClusteringDividesTheWidthAndRestoresLabels) {
    Build("bar", ChartTableXml({{1, 2}, {3, 4}, {5, 6}}));
    ChartBarParams& p = chart->GetParams();
    ASSERT_TRUE(Change(5028, 1));
    const double width = p.barWidth;
    ASSERT_TRUE(Change(5220, 1));
    EXPECT_DOUBLE_EQ(width / 3, p.barWidth);
    EXPECT_EQ(0, p.showSeriesLabels);
    EXPECT_EQ(0, p.showValueLabels);
    EXPECT_EQ(0.0, p.seriesGap);
    EXPECT_TRUE(chart->GetSeriesShapeIds().empty());
    ASSERT_TRUE(Change(5220, 0));
    EXPECT_DOUBLE_EQ(width, p.barWidth);
    EXPECT_EQ(1, p.showSeriesLabels);
    EXPECT_EQ(1, p.showValueLabels);
    EXPECT_EQ(p.categoryGap, p.seriesGap);
    EXPECT_EQ(3u, chart->GetSeriesShapeIds().size());
}

TEST_F(ChartBarGrid, ShapeTypeSetsValuePositionAndDepth) {
    Build("bar", ChartTableXml({{1, 2}}));
    ChartBarParams& p = chart->GetParams();
    struct Case {
        int kind, position;
        bool depthIsWidth;
    } cases[] = {{54, 0, true}, {18, 1, false}, {49, 4, false}, {6, 3, false}, {91, 0, true}};
    for (const Case& c : cases) {
        p.barDepth = 5;
        ASSERT_TRUE(Change(5204, c.kind)) << c.kind;
        EXPECT_EQ(c.position, p.valuePosition) << c.kind;
        EXPECT_EQ(c.depthIsWidth, p.barDepth == p.barWidth) << c.kind;
        EXPECT_EQ(c.kind, chart->FindShape(chart->GetRecords()[0].barId)->GetShapeType()) << c.kind;
    }
}

TEST_F(ChartBarGrid, DataFormatRebuildsEveryShape) {
    Build("bar", ChartTableXml({{1, 2, 3}, {4, 5, 6}}));
    std::set<int> oldIds;
    for (const auto& entry : GetScene().GetActiveItems())
        oldIds.insert(entry.first);
    ASSERT_TRUE(Change(5710, 0));
    EXPECT_EQ(3, chart->GetData().GetSeriesCount());
    EXPECT_EQ(6u, chart->GetRecords().size());
    for (const auto& entry : GetScene().GetActiveItems())
        EXPECT_EQ(0u, oldIds.count(entry.first));
}

// Each change, undone and redone through the chart's mementos, leaves the
// scene with exactly the chart's shapes of that state and no stray one.
TEST_F(ChartBarGrid, MementosBringTheShapesBack) {
    struct Case {
        int id;
        double value;
    } cases[] = {{5503, 1}, {5301, 0}, {5310, 7}, {5306, 63}, {5662, 40},  {5038, 0},
                 {5028, 1}, {5009, 0}, {5220, 1}, {5710, 0},  {5304, 0.5}, {5002, 0}};
    for (const Case& c : cases) {
        Build("bar", ChartTableXml({{1, 2, 3}, {4, 5, 6}}));
        const auto count = [this] {
            const IdList ids = chart->CollectGeneratedIds();
            std::size_t live = 0;
            for (int id : ids)
                live += chart->FindShape(id) != nullptr;
            return live;
        };
        const std::size_t shapesBefore = ShapeCount();
        const ChartBarParams paramsBefore = chart->GetParams();
        const auto before = chart->CreateMemento();
        ASSERT_TRUE(Change(c.id, c.value)) << c.id;
        const auto after = chart->CreateMemento();
        const std::size_t shapesAfter = ShapeCount();
        const ChartBarParams paramsAfter = chart->GetParams();
        for (int round = 0; round < 2; ++round) {
            chart->RestoreMemento(*before);
            EXPECT_EQ(shapesBefore, ShapeCount()) << c.id;
            EXPECT_EQ(ShapeCount(), count()) << c.id;
            EXPECT_EQ(paramsBefore.showLegend, chart->GetParams().showLegend);
            EXPECT_EQ(paramsBefore.seriesInRows != 0, chart->GetData().AreSeriesInRows()) << c.id;
            chart->RestoreMemento(*after);
            EXPECT_EQ(shapesAfter, ShapeCount()) << c.id;
            EXPECT_EQ(ShapeCount(), count()) << c.id;
            EXPECT_EQ(paramsAfter.maxValue, chart->GetParams().maxValue);
        }
    }
}

TEST_F(ChartPieGrid, ItemsAndTheirReactions) {
    Build("pie", ChartTableXml({{10, 20, 30}}));
    EXPECT_EQ(grid.Categories(), (std::vector<std::string>{"Chart Data", "View", "Sizes", "Rotation",
                                                           "Legend", "Category Labels", "Data Labels"}));
    EXPECT_EQ("Slice Radius", grid.Find(5106)->caption);
    EXPECT_EQ("%0.2f pt", grid.Find(5106)->format);
    EXPECT_TRUE(chart->UpdatePropertyGridItems().empty());

    ShapeObjBase* slice = chart->FindShape(chart->GetSlices()[0].sliceShapeId);
    ShapeObjBase* label = chart->FindShape(chart->GetSlices()[0].labelShapeId);
    double w0 = 0, h0 = 0, d0 = 0;
    slice->GetSize(w0, h0, d0);
    ASSERT_TRUE(Change(5106, chart->GetParams().radius * 2));
    double w1 = 0, h1 = 0, d1 = 0;
    slice->GetSize(w1, h1, d1);
    EXPECT_NEAR(2 * w0, w1, 1e-4);
    ASSERT_TRUE(Change(5408, 1));
    EXPECT_EQ("C0\r10\r17%", label->GetPlainText());
    EXPECT_FALSE(chart->OnPropertyChanged(5105)); // a bar chart's item
}

TEST_F(ChartPieGrid, LegendUndoneAndShownAgainIsOneLegend) {
    Build("pie", ChartTableXml({{10, 20, 30}}));
    const std::size_t shown = ShapeCount();
    const auto before = chart->CreateMemento();
    ASSERT_TRUE(Change(5503, 0));
    EXPECT_TRUE(chart->GetParams().legendShapeIds.empty());
    EXPECT_EQ(shown - 6, ShapeCount());
    chart->RestoreMemento(*before);
    EXPECT_EQ(shown, ShapeCount());
    EXPECT_EQ(6u, chart->GetParams().legendShapeIds.size());
    ASSERT_TRUE(Change(5503, 1));
    EXPECT_EQ(shown, ShapeCount());
}

TEST_F(ChartPieGrid, DataFormatRebuildsEverySliceAndUndoTurnsItBack) {
    Build("pie", ChartTableXml({{10, 20, 30}, {1, 1, 1}}));
    ASSERT_EQ(3u, chart->GetSlices().size());
    const auto before = chart->CreateMemento();
    const std::size_t shapes = ShapeCount();
    const int firstSlice = chart->GetSlices()[0].sliceShapeId;
    ASSERT_TRUE(Change(5710, 0));
    EXPECT_EQ(2u, chart->GetSlices().size());
    EXPECT_EQ(nullptr, chart->FindShape(firstSlice));
    chart->RestoreMemento(*before);
    EXPECT_EQ(3u, chart->GetSlices().size());
    EXPECT_EQ(shapes, ShapeCount());
    EXPECT_TRUE(chart->GetData().AreSeriesInRows());
}

TEST(ChartGridLink, ADestroyedChartLetsGoOfItsGrid) {
    RecordingGrid grid;
    {
        auto chart = Make<ChartPie>("pie", "");
        chart->AttachPropertyGrid(&grid);
    }
    EXPECT_TRUE(grid.gone);
    RecordingGrid detached;
    {
        auto chart = Make<ChartPie>("pie", "");
        chart->AttachPropertyGrid(&detached);
        chart->DetachPropertyGrid();
    }
    EXPECT_FALSE(detached.gone);
}

} // namespace
