/*
 * Exercises the property grid of bar and pie charts, and undo of the changes made through it, with
 * RecordingGrid in place of a real grid control. The items a chart fills in point at its own
 * parameter fields; a change writes through that pointer and then tells the chart the item's id,
 * so the chart can accept it, adjust its shapes or take it back. Attaching and filling must come
 * before a change, since Find searches what the last Fill delivered. GridFixture tests talk to the
 * chart directly, while ChartHistory tests go through ApplyPropertyChange and compare the saved
 * scene before and after undo and redo.
 */
#include "Server/charting/ChartPropertyGrid.h"
#include "Server/charting/ChartBar.h"
#include "Server/charting/ChartFormatActions.h"
#include "Server/charting/ChartPie.h"
#include "Server/charting/tests/support/ChartTables.h"
#include "Server/editor/commands/InsertRemoveCommands.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/tests/support/ContextDoubles.h"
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
    // The contents are replaced as a whole, so an item pointer obtained from Find must not be used
    // after a later Fill.
    void Fill(const Ui::PropertyGridContents& filled) override { contents = filled; }
    void Refresh() override { ++refreshes; }
    void ChartGone() override { gone = true; }

    // Null means that the chart left the item out, which the tests use to check which items a
    // chart offers. Ids are searched across all categories and the first match is returned.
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

// The type string decides which class the factory builds and T has to match it; otherwise the cast
// yields null.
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
        // On a repeated Build the old chart goes first, while the scene it was generated into
        // still exists. Its destruction also sets gone on the attached grid, and nothing resets
        // that flag.
        chart.reset();
        scene_ = std::make_unique<Scene>(false);
        chart = Make<T>(type, inner);
        chart->Generate(*scene_);
        chart->AttachPropertyGrid(&grid);
        // Filling comes last: the grid must be attached to receive the items, and Generate has by
        // then built the shapes that later changes act on.
        chart->FillPropertyGrid();
        return *chart;
    }
    // Writes through the item's binding, as the grid does, then reports.
    bool Change(int id, double value) {
        const Ui::PropertyItem* item = grid.Find(id);
        EXPECT_NE(nullptr, item) << id;
        if (!item)
            return false;
        // The integer pointer is used when there is no double one, and the value is then cut to a
        // whole number: 7.9 would be stored as 7.
        if (item->doubleField)
            *item->doubleField = value;
        else
            *item->intField = static_cast<int>(value);
        // The new value is already in the parameters at this point. False means that the chart
        // refused it or does not handle the item.
        return chart->OnPropertyChanged(id);
    }
    std::size_t ShapeCount() const { return scene_->GetActiveItems().size(); }
    const Scene& GetScene() const { return *scene_; }

    // Members are destroyed in reverse order: the chart first, then its scene, and last the grid,
    // which the chart still notifies as it goes.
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
        // A single series gets the one item 5631. No series at all gets the pair 5632 and 5633
        // just as three series do, although it lacks the series items, so the two conditions
        // cannot be merged into one.
        EXPECT_EQ(!c.frontAndBack, grid.Find(5631) != nullptr) << rows;
        EXPECT_EQ(c.frontAndBack, grid.Find(5632) != nullptr && grid.Find(5633) != nullptr) << rows;
    }
    // The grid still holds the last case, three series, which is why the series categories are in
    // the list. The comparison also fixes their order.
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
    // Reading with at() makes a missing id fail the test too, instead of passing for a disabled
    // item.
    auto enabled = chart->UpdatePropertyGridItems();
    for (int id : {5028, 5031, 5002, 5102, 5304, 5302, 5303, 5305, 5310, 5633})
        EXPECT_TRUE(enabled.at(id)) << id;
    // This is a reference to the live parameters. Writing to it bypasses OnPropertyChanged, so the
    // enabled states have to be asked for again after each group of changes.
    ChartBarParams& p = chart->GetParams();
    p.showSeriesLabels = 0;
    EXPECT_FALSE(chart->UpdatePropertyGridItems().at(5021));
    // Three parameters change before one update, so the list below mixes items that depend on
    // different ones. A failure names the item, not the parameter behind it.
    p.chartType = 3; // clustered bar
    p.shapeType = 54;
    p.showGridlineValues = 0;
    enabled = chart->UpdatePropertyGridItems();
    for (int id : {5028, 5633, 5102, 5031, 5002, 5303, 5305})
        EXPECT_FALSE(enabled.at(id)) << id;
    // Hiding the gridline values does not touch the gridlines themselves, so this item stays
    // enabled until showGridlines is cleared as well.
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
    // Raising the lower bound to the upper one would leave a value axis of zero length. The chart
    // puts the old 0 back.
    EXPECT_FALSE(Change(5661, upper));
    EXPECT_EQ(0.0, p.minValue);
    // The refused number was typed into the grid, so a refresh is needed to show the restored one.
    EXPECT_GT(grid.refreshes, refreshes);
    // An upper value of -3 lies below the lower bound of 0 and is refused in the same way as an
    // equal one.
    EXPECT_FALSE(Change(5662, -3));
    EXPECT_EQ(upper, p.maxValue);
    EXPECT_EQ(p, chart->GetPreviousParams());
    // Unknown items are not handled and leave the parameters committed.
    chart->GetParams().tilt = 12;
    // A false result does not imply a rollback. The tilt of 12 written just before stays, and the
    // comparison below shows that it has reached the previous parameters as well.
    EXPECT_FALSE(chart->OnPropertyChanged(4242));
    EXPECT_EQ(p, chart->GetPreviousParams());
}

TEST_F(ChartBarGrid, RaisingTheUpperValueAddsGridlinesAtTheSameInterval) {
    Build("bar", ChartTableXml({{1, 8}}));
    const ChartBarParams& p = chart->GetParams();
    // Copied by value before the change, because p refers to the live parameters and would show
    // the new figures afterwards.
    const double interval = p.gridlineInterval;
    const std::size_t values = p.gridlineValueShapeIDs.size();
    // Four intervals more at the top should give exactly four more value labels, with the interval
    // kept instead of being chosen anew for the longer axis.
    ASSERT_TRUE(Change(5662, p.maxValue + 4 * interval));
    EXPECT_EQ(interval, p.gridlineInterval);
    EXPECT_EQ(values + 4, p.gridlineValueShapeIDs.size());
}

TEST_F(ChartBarGrid, ClusteringDividesTheWidthAndRestoresLabels) {
    Build("bar", ChartTableXml({{1, 2}, {3, 4}, {5, 6}}));
    ChartBarParams& p = chart->GetParams();
    // The series labels are switched on first, so that there is a setting for clustering to clear
    // and for its end to bring back.
    ASSERT_TRUE(Change(5028, 1));
    const double width = p.barWidth;
    ASSERT_TRUE(Change(5220, 1));
    // Three series share the room one bar had, so each gets a third of it. Leaving the clustered
    // layout multiplies the width back, as checked below.
    EXPECT_DOUBLE_EQ(width / 3, p.barWidth);
    EXPECT_EQ(0, p.showSeriesLabels);
    EXPECT_EQ(0, p.showValueLabels);
    EXPECT_EQ(0.0, p.seriesGap);
    EXPECT_TRUE(chart->GetSeriesShapeIds().empty());
    ASSERT_TRUE(Change(5220, 0));
    EXPECT_DOUBLE_EQ(width, p.barWidth);
    EXPECT_EQ(1, p.showSeriesLabels);
    EXPECT_EQ(1, p.showValueLabels);
    // The gap was set to 0 by clustering; on the way back it takes the category gap.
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
        // The depth is set to 5 before each case, so a depth equal to the width must come from
        // this change and not from the case before.
        p.barDepth = 5;
        ASSERT_TRUE(Change(5204, c.kind)) << c.kind;
        EXPECT_EQ(c.position, p.valuePosition) << c.kind;
        EXPECT_EQ(c.depthIsWidth, p.barDepth == p.barWidth) << c.kind;
        EXPECT_EQ(c.kind, chart->FindShape(chart->GetRecords()[0].barId)->GetShapeType()) << c.kind;
    }
}

TEST_F(ChartBarGrid, DataFormatRebuildsEveryShape) {
    Build("bar", ChartTableXml({{1, 2, 3}, {4, 5, 6}}));
    // The ids are collected before the change, since the active items afterwards are those of the
    // rebuilt chart.
    std::set<int> oldIds;
    for (const auto& entry : GetScene().GetActiveItems())
        oldIds.insert(entry.first);
    ASSERT_TRUE(Change(5710, 0));
    // Two rows of three values now count as three series of two. The number of bars stays 6, so
    // the count alone would not reveal a rebuild; the ids do.
    EXPECT_EQ(3, chart->GetData().GetSeriesCount());
    EXPECT_EQ(6u, chart->GetRecords().size());
    for (const auto& entry : GetScene().GetActiveItems())
        EXPECT_EQ(0u, oldIds.count(entry.first));
}

TEST_F(ChartPieGrid, ItemsAndTheirReactions) {
    Build("pie", ChartTableXml({{10, 20, 30}}));
    EXPECT_EQ(grid.Categories(), (std::vector<std::string>{"Chart Data", "View", "Sizes", "Rotation",
                                                           "Legend", "Category Labels", "Data Labels"}));
    EXPECT_EQ("Slice Radius", grid.Find(5106)->caption);
    EXPECT_EQ("%0.2f pt", grid.Find(5106)->format);
    // A pie reports no enabled states, so the map is empty and must not be read with at() as for a
    // bar chart.
    EXPECT_TRUE(chart->UpdatePropertyGridItems().empty());

    // Both pointers are kept across the changes below. This relies on a new radius or label
    // setting altering the existing shapes; a change that replaced them would leave the pointers
    // dangling.
    ShapeObjBase* slice = chart->FindShape(chart->GetSlices()[0].sliceShapeId);
    ShapeObjBase* label = chart->FindShape(chart->GetSlices()[0].labelShapeId);
    double w0 = 0, h0 = 0, d0 = 0;
    slice->GetSize(w0, h0, d0);
    ASSERT_TRUE(Change(5106, chart->GetParams().radius * 2));
    double w1 = 0, h1 = 0, d1 = 0;
    slice->GetSize(w1, h1, d1);
    EXPECT_NEAR(2 * w0, w1, 1e-4);
    ASSERT_TRUE(Change(5408, 1));
    // The value joins the label between the category and the share. 10 of 60 is 16.67 percent,
    // shown as 17.
    EXPECT_EQ("C0\r10\r17%", label->GetPlainText());
    EXPECT_FALSE(chart->OnPropertyChanged(5105)); // a bar chart's item
}

// A chart in the context's scene, changed through the format dialog's steps
// with the context's history, as the editor changes it.
class ChartHistory : public ::testing::Test {
protected:
    // The chart belongs to the context's scene, unlike in GridFixture. The reference must not be
    // used after another Load, which puts a new chart in its place.
    Chart& Load(const char* type, const std::string& inner) {
        Scene& scene = *DmControl::Context::Instance().GetScene();
        EXPECT_TRUE(
            scene.LoadDocumentXml(std::string("<Dioramix majorVersion='1' minorVersion='500'><Chart type='") +
                                      type + "'>" + inner + "</Chart><Scene/></Dioramix>",
                                  400, 300));
        Chart* chart = Chart::Of(scene);
        EXPECT_NE(nullptr, chart);
        chart->AttachPropertyGrid(&grid);
        chart->FillPropertyGrid();
        return *chart;
    }
    bool Change(Chart& chart, int id, double value) {
        const Ui::PropertyItem* item = grid.Find(id);
        EXPECT_NE(nullptr, item) << id;
        if (!item)
            return false;
        if (item->doubleField)
            *item->doubleField = value;
        else
            *item->intField = static_cast<int>(value);
        // The field already holds the new value when this runs, so the old one for undo cannot be
        // read from it any more.
        return DmView::ChartFormatActions::ApplyPropertyChange(chart, id, &History(), {});
    }
    // The scene as saved: every shape with its place and format, and the
    // chart's lists of them.
    static std::string Saved() { return DmControl::Context::Instance().GetScene()->SaveDocumentXml({}); }
    static DmView::CommandHistory& History() { return *DmControl::Context::Instance().GetHistory(); }
    // The user formats generated shapes: every shape red, bold text.
    static void FormatEveryShape(Chart& chart) {
        // Shapes are formatted directly, not through the history, so undo does not take this back;
        // callers save their starting state after it. Ids without a shape are skipped.
        for (int id : chart.GetGeneratedIds())
            if (ShapeObjBase* shape = chart.FindShape(id)) {
                shape->SetFillColor(Color(MakeRgb(200, 0, 0)));
                RichText::CharFormat bold;
                // The mask says which attributes the format sets and the effects give their
                // values, so everything but bold is left as it was.
                bold.dwMask = RichText::CFM_BOLD;
                bold.dwEffects = RichText::CFE_BOLD;
                shape->SetCharFormat(bold);
            }
    }
    // Undo gives back the state before, redo the state after, twice over.
    void ExpectUndoAndRedo(const std::string& before, const std::string& after, int steps = 1) {
        // The second round starts from a redone state, which shows that undo and redo can be
        // repeated without drift. The helper ends with the changes redone. A failed ASSERT leaves
        // this helper, not the calling test.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < steps; ++i)
                ASSERT_NE(nullptr, History().Undo());
            EXPECT_EQ(before, Saved());
            for (int i = 0; i < steps; ++i)
                ASSERT_NE(nullptr, History().Redo());
            EXPECT_EQ(after, Saved());
        }
    }

    // The grid outlives the context: the scene's chart tells it when it goes.
    RecordingGrid grid;
    DmTest::ContextFixture fixture;
};

// Undo brings back the very shapes a change replaced or moved, with the
// format the user gave them, and no stray shape; redo the shapes after it.
TEST_F(ChartHistory, UndoBringsBackTheChartsShapesWithTheUsersFormat) {
    struct Case {
        const char* type;
        int id;
        double value;
    } cases[] = {{"bar", 5503, 0},  {"bar", 5301, 0},  {"bar", 5310, 7},   {"bar", 5306, 63},
                 {"bar", 5662, 40}, {"bar", 5038, 0},  {"bar", 5028, 0},   {"bar", 5009, 0},
                 {"bar", 5220, 1},  {"bar", 5710, 0},  {"bar", 5304, 0.5}, {"bar", 5002, 0},
                 {"bar", 5204, 44}, {"bar", 5101, 20}, {"pie", 5503, 0},   {"pie", 5710, 0},
                 {"pie", 5106, 50}, {"pie", 5408, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        Chart& chart = Load(c.type, ChartTableXml({{1, 2, 3}, {4, 5, 6}}));
        FormatEveryShape(chart);
        // Taken after the formatting, so a shape that undo recreated with default looks instead of
        // bringing back would make the texts differ.
        const std::string before = Saved();
        ASSERT_TRUE(Change(chart, c.id, c.value));
        const std::string after = Saved();
        // Guards the cases themselves: a value equal to the current one would change nothing, and
        // the undo check would then pass without proving anything.
        EXPECT_NE(before, after);
        ExpectUndoAndRedo(before, after);
        // Drops this case's step, so that the next chart starts with an empty history.
        History().Clear();
    }
}

// A bar deleted by the user, then the data format changed: undoing both
// leaves the chart as it was, without an orphan bar.
TEST_F(ChartHistory, ADeletedBarAndADataFormatChangeUndoToTheChartAsItWas) {
    Chart& chart = Load("bar", ChartTableXml({{1, 2, 3}, {4, 5, 6}}));
    const std::string original = Saved();
    const int bar = dynamic_cast<ChartBar&>(chart).GetRecords()[0].barId;
    DmData::SelectionHolder& selection = *DmControl::Context::Instance().GetSelection();
    selection.Select(chart.FindShape(bar), false);
    // The command takes its shapes from the selection, so the bar has to be selected before this,
    // and the selection is emptied afterwards because the bar has left the scene.
    History().ExecuteAndRecord(std::make_unique<DmView::DeleteCmd>(selection), 0);
    selection.Clear();
    ASSERT_EQ(nullptr, chart.FindShape(bar));
    ASSERT_TRUE(Change(chart, 5710, 0));
    const std::string after = Saved();
    // Two steps lie between the states, the deletion and the format change, and both are undone
    // before comparing.
    ExpectUndoAndRedo(original, after, 2);
    // The check above ends with both steps redone, so they are undone once more to look at the
    // original chart.
    ASSERT_NE(nullptr, History().Undo());
    ASSERT_NE(nullptr, History().Undo());
    // Every active shape is one the chart knows.
    const IdList known = chart.GetGeneratedIds();
    // An orphan would be active in the scene but absent from the chart's ids. The comparison runs
    // in that direction; an id without an active shape is not looked for.
    for (const auto& [id, item] : DmControl::Context::Instance().GetScene()->GetActiveItems())
        EXPECT_NE(known.end(), std::find(known.begin(), known.end(), id)) << id;
}

// A refused change leaves no undo step.
TEST_F(ChartHistory, ARefusedChangeLeavesNoUndoStep) {
    Chart& chart = Load("bar", ChartTableXml({{1, 2, 3}}));
    const int steps = History().GetCount();
    // The lower bound is set equal to the upper one, which the chart refuses, so the history must
    // keep the count taken before.
    EXPECT_FALSE(Change(chart, 5661, dynamic_cast<ChartBar&>(chart).GetParams().maxValue));
    EXPECT_EQ(steps, History().GetCount());
}

TEST(ChartGridLink, ADestroyedChartLetsGoOfItsGrid) {
    RecordingGrid grid;
    {
        auto chart = Make<ChartPie>("pie", "");
        chart->AttachPropertyGrid(&grid);
    }
    // The chart ended with the inner block while still attached, and its destructor has told the
    // grid, which would otherwise keep pointers into freed parameters.
    EXPECT_TRUE(grid.gone);
    // A second grid is needed because gone stays set once it has been set.
    RecordingGrid detached;
    {
        auto chart = Make<ChartPie>("pie", "");
        chart->AttachPropertyGrid(&detached);
        // After detaching, the chart has no grid to notify, so its end leaves the flag unset.
        chart->DetachPropertyGrid();
    }
    EXPECT_FALSE(detached.gone);
}

} // namespace
