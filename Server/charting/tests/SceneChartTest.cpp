// The scene and the image description with real charts: what they read,
// apply and write.
#include "Server/charting/Chart.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/ItemReaderRegistry.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/tests/support/DescriptionFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace DmData;
using DmTest::XmlTestItem;

namespace {

using DescriptionTest = DmTest::DescriptionFixture;
using ImageDescriptionTest = DmTest::ImageDescriptionFixture;

} // namespace

TEST(SceneChart, ChartKeepsWhatItDoesNotKnow) {
    XmlDocument doc;
    // The element name is matched without regard to case and written back under the name given to
    // WriteXml. The title, Series and Axis are not the chart's own, yet they are carried through,
    // with the children placed after ChartData.
    const std::string xml =
        "<chart type=\"bar\" title=\"Sales\"><Series name=\"a\">1 2 3</Series><Axis/></chart>";
    ASSERT_TRUE(doc.LoadXml(xml));
    EXPECT_TRUE(Chart::IsChartElement(doc.DocumentElement()));
    std::unique_ptr<Chart> chart = Chart::CreateFromXml(doc.DocumentElement(), 100, 50);
    ASSERT_NE(nullptr, chart);
    XmlDocument out;
    const std::string written = chart->WriteXml(out, "Chart").ToXml();
    // A position of 0 means the text begins with this, so nothing is written before the element.
    EXPECT_EQ(0u, written.find("<Chart type=\"bar\" title=\"Sales\"><ChartData")) << written;
    EXPECT_NE(std::string::npos, written.find("<Series name=\"a\">1 2 3</Series><Axis/></Chart>")) << written;

    // The right element name is not enough: a type of "line", or none at all, gives no chart.
    for (const char* other : {"<Chart type=\"line\"/>", "<Chart/>"}) {
        ASSERT_TRUE(doc.LoadXml(other));
        EXPECT_EQ(nullptr, Chart::CreateFromXml(doc.DocumentElement(), 1, 1)) << other;
    }
    ASSERT_TRUE(doc.LoadXml("<Charts/>"));
    EXPECT_FALSE(Chart::IsChartElement(doc.DocumentElement()));
}

TEST_F(DescriptionTest, WriterKeepsTheOrderOfAttributesAndChildren) {
    Scene scene(false);
    scene.SetAutosize(true);
    scene.SetBackgroundColor(true, MakeRgb(1, 2, 3));
    scene.SetTransparentBackground(false);
    // Only a scale other than 1 is expected in the output: scaleX is written as 2, and the last
    // check makes sure scaleY is left out.
    scene.SetScale(2.0, 1.0);
    scene.SetLightDirection(0, 0.5, -0.4, 1.0);
    scene.GetAnimationEffect().SetType(1);
    scene.SetDefaultShapeFill(DisplayProperties(0));
    // Called for its effect, since the result is dropped; the element is among those expected
    // below.
    scene.GetDefaultConnectorProperties();
    XmlDocument chartSource;
    chartSource.LoadXml("<Chart type='bar'><Data/></Chart>");
    scene.SetChart(Chart::CreateFromXml(chartSource.DocumentElement(), 300, 200));
    // The item is read from an element that is itself named Scene, so the last expected piece is
    // this item inside the scene and not a second scene.
    auto* item = new XmlTestItem(&scene, FindSceneElement("<Dioramix><Scene id='2'/></Dioramix>"));
    scene.AddItem(item);
    scene.AddTopLevel(item);

    const std::string text = scene.SaveDocumentXml(TargetFrame{true, 10, 20, 300, 200});
    std::vector<std::string> inOrder = {
        "<Dioramix majorVersion=\"1\" minorVersion=\"500\">",
        "<Chart type=\"bar\"><ChartData",
        "<Data/></Chart>",
        "<Scene autosize=\"1\"",
        "backgroundColor=\"#010203\"",
        "hasTransparentBackground=\"0\"",
        "frameLeft=\"10\" frameTop=\"20\" scaleX=\"2\" frameWidth=\"300\"",
        "frameHeight=\"200\" frameOrientationIsPortrait=\"0\"",
        "light1Strength=\"0.3\" light1Direction=\"0.500000,-0.400000,1.000000\"",
        "light4Strength=\"0\" lightDirectionX=\"0.5\"",
        "<Camera",
        "<BaseCamera",
        "<AnimationEffect",
        "<DefaultTextFormat>{\\rtf1",
        "<DefaultShapeProperties",
        "<DefaultConnectorProperties",
        "<Scene id=\"2\""};
    // Each search starts where the piece before it ended, so a piece that is present but too early
    // fails like a missing one.
    std::size_t at = 0;
    for (const std::string& piece : inOrder) {
        const std::size_t found = text.find(piece, at);
        ASSERT_NE(std::string::npos, found) << piece << "\n" << text;
        at = found + piece.size();
    }
    EXPECT_EQ(std::string::npos, text.find("scaleY"));
}

TEST_F(DescriptionTest, ChartElementIsReadAfterTheScene) {
    Scene scene(false);
    scene.LoadDocumentXml("<Dioramix majorVersion='1' minorVersion='500'><Chart type='pie'><Row/></Chart>"
                          "<Scene/></Dioramix>",
                          300, 200);
    ASSERT_TRUE(scene.HasChart());
    EXPECT_EQ("pie", scene.GetChart()->GetTypeName());
    // A child the chart does not know is written back after its own.
    const std::string saved = scene.SaveDocumentXml({});
    // find gives the largest possible value for text that is absent, so a missing chart or Row
    // fails one of these two comparisons.
    EXPECT_LT(saved.find("<Chart type=\"pie\"><ChartData"), saved.find("<Row/></Chart>"));
    EXPECT_LT(saved.find("<Row/></Chart>"), saved.find("<Scene"));

    // The scene already holds a pie chart. Loading a type that is not supported must remove it,
    // without a message.
    scene.LoadDocumentXml(
        "<Dioramix majorVersion='1' minorVersion='500'><Chart type='line'/><Scene/></Dioramix>", 0, 0);
    EXPECT_FALSE(scene.HasChart());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ImageDescriptionTest, VariationsAndTheLastDefaultOne) {
    Dioramix& d = Description();
    // The lower-case "scene" counts as a variation too, which makes three. Two of them are marked
    // as default and the later one, index 2, wins.
    ASSERT_TRUE(
        d.LoadXmlText("<Dioramix majorVersion='1' minorVersion='500'><Scene title='Plain'/>"
                      "<Scene title='Blue' isDefault='1'/><scene title='Red' isDefault='1'><Item id='4'/>"
                      "</scene><Chart type='pie'/></Dioramix>",
                      0));
    ASSERT_EQ(3u, d.GetVariations().size());
    EXPECT_EQ("Blue", d.GetVariations()[1]->GetTitle());
    EXPECT_EQ(2, d.GetDefaultVariationIndex());
    EXPECT_EQ(1u, d.GetCharts().size());

    // An index of -1 stands for the default variation, here the one with item 4.
    d.Apply(-1);
    EXPECT_NE(nullptr, TheScene().FindItem(4));
    EXPECT_TRUE(TheScene().HasChart());
    // Applying another variation replaces the scene's content, so the item is gone.
    d.Apply(0);
    EXPECT_EQ(nullptr, TheScene().FindItem(4));
    EXPECT_TRUE(boxes.shown.empty());

    // With no variation marked, the first is the default.
    ASSERT_TRUE(
        d.LoadXmlText("<Dioramix majorVersion='1' minorVersion='500'><Scene/><Scene/></Dioramix>", 0));
    EXPECT_EQ(0, d.GetDefaultVariationIndex());
}

TEST_F(ImageDescriptionTest, ChartWithoutSceneAppliesNothingAndReports) {
    Dioramix& d = Description();
    ASSERT_TRUE(d.LoadXmlText("<Dioramix majorVersion='1' minorVersion='500'><Scene><Item id='1'/></Scene>"
                              "</Dioramix>",
                              0));
    // Gives the scene an item, so that the failed attempts below have something they could wrongly
    // remove.
    d.Apply(-1);
    ASSERT_NE(nullptr, TheScene().FindItem(1));

    ASSERT_TRUE(
        d.LoadXmlText("<Dioramix majorVersion='1' minorVersion='500'><Chart type='pie'/></Dioramix>", 0));
    // Drops whatever loading may have reported, so that only the message from Apply is compared.
    boxes.shown.clear();
    d.Apply(-1);
    EXPECT_EQ(Texts({2023}), boxes.shown);
    EXPECT_NE(nullptr, TheScene().FindItem(1)); // the scene is left as it was
    EXPECT_FALSE(TheScene().HasChart());
    boxes.shown.clear();
    // An index past the end is reported in the same way as a missing default.
    d.Apply(5);
    EXPECT_EQ(Texts({2023}), boxes.shown);
}
