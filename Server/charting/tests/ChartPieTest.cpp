/*
 * Builds pie charts from short XML strings and checks what comes out: parameters read and written,
 * which table values become slices, how wide the wedges are and where labels sit. MakePie parses a
 * chart without a scene, which is enough for the parameter tests. Where shapes or label turns are
 * checked, Generate must run with a scene first; the ids in GetSlices then lead through FindShape
 * to the slice and label shapes. WedgeDegrees measures a slice from its shape's own adjustments,
 * so the angles are checked on the result and not on the chart's intermediate figures.
 */
#include "Server/charting/ChartPie.h"
#include "Server/model/Scene.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <sstream>

using namespace DmData;

namespace {

std::string RowXml(const std::vector<double>& values) {
    std::string xml = "<ChartData seriesInRows='1'><ChartValues><ChartValues label='Share'>";
    for (std::size_t c = 0; c < values.size(); ++c) {
        // A stream writes 10 as "10", where std::to_string would give "10.000000" for a double.
        // The same text serves as the value and as its displayed form.
        std::ostringstream value;
        value << values[c];
        xml += "<ChartValue label='P" + std::to_string(c) + "' value='" + value.str() + "' valueText='" +
               value.str() + "'/>";
    }
    return xml + "</ChartValues></ChartValues></ChartData>";
}

// The inner XML goes straight inside the Chart element, so callers can join parameters, data and
// stored ids into one string.
std::unique_ptr<ChartPie> MakePie(const std::string& inner, double width = 400, double height = 300) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml("<Chart type='pie'>" + inner + "</Chart>"));
    std::unique_ptr<Chart> chart = Chart::CreateFromXml(document.DocumentElement(), width, height);
    return std::unique_ptr<ChartPie>(dynamic_cast<ChartPie*>(chart.release()));
}

// The turn (in degrees) the wedge of a slice spans, from its two arc ends.
double WedgeDegrees(ShapeObjBase& slice) {
    double h0 = 0, v0 = 0, d0 = 0, h1 = 0, v1 = 0, d1 = 0;
    slice.GetAdjustment(0, h0, v0, d0);
    slice.GetAdjustment(1, h1, v1, d1);
    // Ends on the circle of diameter 1 round (0.5, 0.5), symmetric about the
    // direction towards depth 0.
    const double half = std::atan2((h1 - h0) / 2.0, 0.5 - d0);
    // A quarter slice has arc ends 0.7071 apart and d0 = 0.1464, so both arguments are 0.3536,
    // half is 45 degrees and the result 90. Past half a turn 0.5 - d0 is negative; atan2 then
    // gives a half angle above 90 degrees, which a plain arctangent of the quotient would lose.
    return 2.0 * half * 180.0 / std::numbers::pi;
}

} // namespace

TEST(ChartPieParams, FactorsGiveTheDefaultsAndAreNotWritten) {
    const auto pie = MakePie("<ChartParams radiusFactor='0.5'/>");
    EXPECT_EQ(200.0, pie->GetParams().radius);
    EXPECT_EQ(40.0, pie->GetParams().depth);
    EXPECT_EQ(1, pie->GetParams().showLegend);
    XmlDocument document;
    // The text is compared whole, so a new, renamed or reordered attribute fails here. The factor
    // given as input appears as the resolved radius of 200.
    const std::string params = pie->WriteParams(document, "ChartParams").ToXml();
    EXPECT_EQ("<ChartParams showLegend=\"1\" showCategoryLabels=\"1\" showPercentages=\"1\" showValues=\"0\" "
              "showLabelsOutside=\"0\" clockwise=\"1\" initialAngularPosition=\"0\" depth=\"40\" gap=\"0\" "
              "radius=\"200\" swivel=\"0\" tilt=\"0\" xPosition=\"0\" yPosition=\"0\" sliceLineWidth=\"0\"/>",
              params);
}

TEST(ChartPieParams, StoredIdsPairWithTheSlicesThatHaveThem) {
    const auto pie =
        MakePie(RowXml({5, -2, 3}) +
                "<ChartElements sliceShapeIDs='7, 9' labelShapeIDs='8, 10' legendShapeIDs='1, 2'/>");
    // The value -2 gets no slice, so the second stored id belongs to category 2 and not to
    // category 1. Pairing ids by category number would shift them.
    const auto& slices = pie->GetSlices();
    ASSERT_EQ(2u, slices.size());
    EXPECT_EQ(0, slices[0].category);
    EXPECT_EQ(7, slices[0].sliceShapeId);
    EXPECT_EQ(2, slices[1].category);
    EXPECT_EQ(9, slices[1].sliceShapeId);
    EXPECT_EQ(10, slices[1].labelShapeId);
    EXPECT_EQ((IdList{1, 2}), pie->GetParams().legendShapeIds);
    XmlDocument document;
    EXPECT_EQ("<ChartElements sliceShapeIDs=\"7, 9\" labelShapeIDs=\"8, 10\" legendShapeIDs=\"1, 2\"/>",
              pie->WriteElements(document, "ChartElements").ToXml());
}

TEST(ChartPieParams, TheLongerSideOfTheTableHoldsTheSlices) {
    struct Case {
        int rows, columns;
        bool seriesInRows;
    };
    // The square table is the tie: it keeps its series in columns. One row of five needs series in
    // rows to get five slices, five rows of one the opposite.
    for (const Case& c : {Case{3, 3, false}, Case{1, 5, true}, Case{5, 1, false}}) {
        const auto pie = MakePie("");
        std::vector<std::string> rowLabels(c.rows, "r"), columnLabels(c.columns, "c");
        pie->GetData().SetTable(
            columnLabels, rowLabels,
            std::vector<std::vector<std::string>>(c.rows, std::vector<std::string>(c.columns, "1")));
        // This has to follow SetTable, because the choice depends on the table's row and column
        // counts.
        pie->ChooseSeriesOrientation();
        EXPECT_EQ(c.seriesInRows, pie->GetData().GetSeriesInRows()) << c.rows << "x" << c.columns;
        EXPECT_EQ(std::max(c.rows, c.columns), pie->GetData().GetCategoryCount());
    }
}

TEST(ChartPieParams, MementoRestoresTheCommittedParameters) {
    const auto pie = MakePie("<ChartParams tilt='10'/>");
    pie->GetParams().tilt = 45;
    // The 45 was written straight into the parameters without being committed, so the memento
    // taken now still holds the 10 read from the XML.
    const auto before = pie->CreateMemento();
    pie->RestoreMemento(*before);
    EXPECT_EQ(10.0, pie->GetParams().tilt);
}

class ChartPieScene : public ::testing::Test {
protected:
    ChartPie& Build(const std::string& inner) {
        pie = MakePie(inner);
        pie->Generate(scene);
        return *pie;
    }
    // Declared before the pie and therefore destroyed after it, so the scene is still there while
    // the pie goes.
    Scene scene{false};
    std::unique_ptr<ChartPie> pie;
};

TEST_F(ChartPieScene, SlicesSpanTheirSharesOfAFullTurn) {
    // The -5 gets no slice and does not count in the total of 100, but it keeps its legend entry.
    // Of the 18 items expected below, 4 slices and 4 labels leave 10 for the legend.
    ChartPie& chart = Build(RowXml({10, 20, 30, 40, -5}));
    ASSERT_EQ(4u, chart.GetSlices().size());
    double total = 0;
    std::vector<double> degrees;
    for (const auto& slice : chart.GetSlices()) {
        ShapeObjBase* shape = chart.FindShape(slice.sliceShapeId);
        ASSERT_NE(nullptr, shape);
        degrees.push_back(WedgeDegrees(*shape));
        total += degrees.back();
    }
    // 10 of 100 is a tenth of 360 degrees, and 40 of 100 is 144.
    EXPECT_NEAR(36.0, degrees[0], 1e-6);
    EXPECT_NEAR(144.0, degrees[3], 1e-6);
    EXPECT_NEAR(360.0, total, 1e-6);
    // Labels: the category and the share, one under the other.
    EXPECT_EQ("P3\r40%", chart.FindShape(chart.GetSlices()[3].labelShapeId)->GetPlainText());
    // Four slices and their labels; the legend names all five categories.
    EXPECT_EQ(18u, scene.GetActiveItems().size());
}

TEST_F(ChartPieScene, OneCategoryKeepsItsArcEndsApartAndZeroMakesAnEmptyWedge) {
    ChartPie& chart = Build(RowXml({7, 0}));
    ASSERT_EQ(2u, chart.GetSlices().size());
    const double whole = WedgeDegrees(*chart.FindShape(chart.GetSlices()[0].sliceShapeId));
    // At exactly 360 degrees both arc ends would fall on one point and look the same as an empty
    // wedge, so the whole pie stops just short of a full turn.
    EXPECT_GT(whole, 359.0);
    EXPECT_LT(whole, 360.0);
    EXPECT_NEAR(0.0, WedgeDegrees(*chart.FindShape(chart.GetSlices()[1].sliceShapeId)), 1e-9);
    EXPECT_EQ("P1\r0%", chart.FindShape(chart.GetSlices()[1].labelShapeId)->GetPlainText());
}

TEST_F(ChartPieScene, AllZeroValuesStayFinite) {
    ChartPie& chart = Build(RowXml({0, 0, 0}));
    EXPECT_EQ(3u, chart.GetSlices().size());
    const std::string saved = scene.SaveDocumentXml({});
    // A share of a zero total would be 0 / 0. The search covers the whole saved document, so a bad
    // number in any shape's place or size shows up.
    EXPECT_EQ(std::string::npos, saved.find("nan"));
}

TEST(ChartPieLayout, LabelTurnsInsideAndOutside) {
    Scene scene(false);
    auto pie = MakePie(RowXml({25, 75}));
    pie->Generate(scene);
    std::vector<double> turns = pie->GetLabelTurns();
    ASSERT_EQ(2u, turns.size());
    // Turns are the middles of the slices as fractions of a circle: 0.25 / 2 = 0.125, and 0.25 +
    // 0.75 / 2 = 0.625.
    EXPECT_DOUBLE_EQ(0.125, turns[0]);
    EXPECT_DOUBLE_EQ(0.625, turns[1]);

    // Outside, a label is pulled halfway to the nearest quarter.
    pie = MakePie("<ChartParams showLabelsOutside='1' initialAngularPosition='306'/>" + RowXml({10, 90}));
    Scene other(false);
    pie->Generate(other);
    turns = pie->GetLabelTurns();
    ASSERT_EQ(2u, turns.size());
    // Middle of the first slice at 0.85 + 0.05 = 0.9: zone 5, towards 1.0.
    EXPECT_NEAR(0.95, turns[0], 1e-12);
    EXPECT_EQ(5, pie->GetLabelZone(0.95));
    EXPECT_EQ(2, pie->GetLabelZone(0.3));
    // A negative running fraction wraps round.
    EXPECT_EQ(pie->GetLabelZone(0.95), pie->GetLabelZone(-0.05));
    // The two helpers treat negatives differently: TurnFraction wraps -0.05 up to 0.95, while
    // FractionalPart keeps the sign and turns -1.25 into -0.25.
    EXPECT_NEAR(0.95, ChartPie::TurnFraction(-0.05), 1e-12);
    EXPECT_NEAR(-0.25, ChartPie::FractionalPart(-1.25), 1e-12);
}
