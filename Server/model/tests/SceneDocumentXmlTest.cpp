/*
 * Feeds scene descriptions, written as XML strings, to Scene objects and checks what comes out:
 * items, lights, scales, default formats, message boxes and reports. Several tests save the scene
 * again and compare the texts, so a change to the reader often needs a matching one in the writer.
 * A text that cannot be used as a whole ends in a message box, while a bad element inside a usable
 * text is kept or reported and the load goes on. Tests that look at reports take scene and
 * reporter from the shared Context, after declaring a ContextFixture; the others build their own
 * scene.
 */
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/Context.h"
#include "Server/model/Group.h"
#include "Server/model/ItemReaderRegistry.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/tests/support/DescriptionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace DmData;
using DmTest::XmlTestItem;

namespace {

// Turns the message boxes recorded by the base fixture back into string numbers, so that the tests
// compare numbers and do not depend on the wording. The two static helpers cover the ways from a
// scene to its text and back.
class DescriptionTest : public DmTest::DescriptionFixture {
protected:
    // The numbers of the messages shown, by their texts.
    std::vector<unsigned> Shown() const {
        // A text that matches none of the numbers listed below is left out of the result, so a
        // newly tested message needs its number added there. Tests that expect silence look at
        // boxes.shown directly instead.
        std::vector<unsigned> ids;
        for (const std::string& text : boxes.shown)
            for (unsigned id : {2020u, 2021u, 2022u, 2023u, 2081u}) {
                std::string expected = DmControl::LoadResourceString(id);
                // Where a resource string has a placeholder, the shown text has the offending
                // value in its place. The case that expects 2081 uses majorVersion='one', hence
                // the fixed word; a different bad value in a test would no longer match.
                if (const size_t at = expected.find("%s"); at != std::string::npos)
                    expected.replace(at, 2, "one");
                if (text == expected)
                    ids.push_back(id);
            }
        return ids;
    }

    // The scene argument continues an open "<Scene" tag, so it must bring its own attributes, the
    // closing bracket and the end tag. For example, "><Item id='1'/></Scene>" adds an item, and "
    // autosize='1'/>" gives an empty scene with one attribute.
    static std::string Describe(const std::string& root, const std::string& scene) {
        return "<?xml version='1.0' encoding='utf-8'?>\n<Dioramix majorVersion='1' minorVersion='500'" +
               root + "><Scene" + scene + "</Dioramix>";
    }

    // The Scene element of a saved description.
    static XmlElement SavedScene(Scene& scene, const TargetFrame& target = {}) {
        // The prefix must stand at position 0, not just somewhere in the text. A failed check does
        // not stop the helper, and text that cannot be parsed gives an empty element, so callers
        // assert on the element before using it.
        const std::string text = scene.SaveDocumentXml(target);
        EXPECT_EQ(0u, text.find(DescriptionPrefix));
        return FindSceneElement(text);
    }
};

// The ids come in the order of the active item map, which is ascending and not the order of the
// text. The expected lists in the tests are therefore sorted by id.
std::vector<int> ActiveIds(const Scene& scene) {
    std::vector<int> ids;
    for (const auto& [id, item] : scene.GetActiveItems())
        ids.push_back(id);
    return ids;
}

} // namespace

// Autosize and the ambient light are changed before the load, because a fresh scene already has
// the defaults and would pass even if the load reset nothing. The next id being 0 shows that the
// numbering starts over too.
TEST_F(DescriptionTest, EmptyDescriptionLoadsQuietlyIntoTheDefaults) {
    EXPECT_EQ("<Dioramix majorVersion='1' minorVersion='500'><Scene /></Dioramix>", MakeEmptyDocumentXml());
    Scene scene(false);
    scene.SetAutosize(true);
    scene.SetAmbientLightStrength(0.1);
    EXPECT_TRUE(scene.LoadDocumentXml(MakeEmptyDocumentXml(), 0, 0));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(scene.GetActiveItems().empty());
    EXPECT_FALSE(scene.GetAutosize());
    EXPECT_EQ(0.75, scene.GetAmbientLightStrength());
    EXPECT_EQ(0.3, scene.GetLightStrength(0));
    EXPECT_TRUE(scene.GetTransparentBackground());
    EXPECT_EQ(0, scene.NewItemId());
}

TEST_F(DescriptionTest, VersionRulesAndUnreadableTextsGiveTheirMessages) {
    // One text, the message numbers it must show in order, and whether LoadDocumentXml accepts it.
    // A newer minor version is the case that does both: it shows 2022 and still loads.
    struct Case {
        std::string text;
        std::vector<unsigned> messages;
        bool loads;
    };
    // Closes the Scene element as well, so the cases only add the root's end tag. Its id 4 serves
    // as the mark of a successful load in the last check of the loop.
    const std::string item = "<Item id='4'/></Scene>";
    // The root name is compared without regard to case, and the major version decides before the
    // minor one: 0 with minor 900 gives only 2021, although 900 is above 500. A missing major
    // version counts as too old, but one that is not a number has its own message. Wrong roots,
    // empty text and broken XML share 2023.
    const Case cases[] = {
        {"<dioramix majorVersion='1' minorVersion='500'><Scene>" + item + "</dioramix>", {}, true},
        {"<Dioramix majorVersion='1' minorVersion='501'><Scene>" + item + "</Dioramix>", {2022}, true},
        {"<Dioramix majorVersion='2' minorVersion='0'><Scene>" + item + "</Dioramix>", {2020}, false},
        {"<Dioramix minorVersion='500'><Scene>" + item + "</Dioramix>", {2021}, false},
        {"<Dioramix majorVersion='0' minorVersion='900'><Scene/></Dioramix>", {2021}, false},
        {"<Dioramix majorVersion='one' minorVersion='500'><Scene/></Dioramix>", {2081}, false},
        {"<Picture majorVersion='1' minorVersion='500'><Scene/></Picture>", {2023}, false},
        {"", {2023}, false},
        {"not a description", {2023}, false},
        {"<Dioramix majorVersion='1' minorVersion='500'><Scene><Item id='4'/>", {2023}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorded boxes belong to the fixture and outlive the scene of each case, so without
        // this the messages of earlier cases would pile up in the comparison.
        boxes.shown.clear();
        Scene scene(false);
        EXPECT_EQ(c.loads, scene.LoadDocumentXml(c.text, 0, 0));
        EXPECT_EQ(c.messages, Shown());
        // A refused description must leave no items behind, even where its text holds a
        // well-formed Item, as in the case with major version 2.
        EXPECT_EQ(c.loads ? std::vector<int>{4} : std::vector<int>{}, ActiveIds(scene));
    }
}

TEST_F(DescriptionTest, OldDescriptionsReadTheCombinedViewportFlagByVersion) {
    struct Case {
        int minor;
        std::string attribute;
        bool expected;
    };
    // Without the attribute the minor version decides: up to 31 the flag is on, from 32 it is off.
    // An attribute that is present wins over the version in both directions, which the last two
    // cases show with values opposite to the version's default.
    const Case cases[] = {{31, "", true},
                          {32, "", false},
                          {31, " _preDataVersion_1_32_combinedViewport='0'", false},
                          {500, " _preDataVersion_1_32_combinedViewport='1'", true}};
    for (const Case& c : cases) {
        Scene scene(false);
        scene.LoadDocumentXml("<Dioramix majorVersion='1' minorVersion='" + std::to_string(c.minor) +
                                  "'><Scene" + c.attribute + "/></Dioramix>",
                              0, 0);
        EXPECT_EQ(c.expected, scene.GetPreDataVersion132CombinedViewport()) << c.minor << c.attribute;
    }
}

// Strengths are written for all four lights, even when they are 0, but a direction appears only
// for the first light, the one with a strength other than 0 here. The long list holds attributes
// that must stay out of the text of a default scene saved without a target.
TEST_F(DescriptionTest, DefaultLightsAndNoTargetWriteOnlyTheLightStrengths) {
    Scene scene(false);
    const XmlElement element = SavedScene(scene);
    ASSERT_TRUE(element);
    EXPECT_EQ("0.3", GetAttributeString(element, "light1Strength", "-"));
    EXPECT_TRUE(element.HasAttribute("light1Direction"));
    for (const char* name : {"light2Strength", "light3Strength", "light4Strength"})
        EXPECT_EQ("0", GetAttributeString(element, name, "-")) << name;
    for (const char* name : {"light2Direction",
                             "light3Direction",
                             "light4Direction",
                             "lightDirectionX",
                             "lightDirectionY",
                             "lightDirectionZ",
                             "ambientLightStrength",
                             "frameLeft",
                             "frameTop",
                             "frameWidth",
                             "frameHeight",
                             "scaleX",
                             "scaleY",
                             "frameOrientationIsPortrait",
                             "autosize",
                             "backgroundColor",
                             "hasTransparentBackground",
                             "_preDataVersion_1_32_combinedViewport",
                             "containsList",
                             "containsPicture",
                             "containsSlideReference"})
        EXPECT_FALSE(element.HasAttribute(name)) << name;
}

TEST_F(DescriptionTest, TargetFrameGivesTheOffsetAndRescalesAResizedPicture) {
    // The attributes as saved, the frame the picture has now, and the expected result. The offset
    // is the target position minus the saved one, and the scale is the saved scale times the
    // target size divided by the saved size.
    struct Case {
        std::string attributes;
        TargetFrame target;
        double scaleX, scaleY, offsetX, offsetY;
    };
    const std::string frame = " frameLeft='20' frameTop='30' frameWidth='200' frameHeight='100' scaleX='1.5'";
    // In the first case the width gives 1.5 * 400 / 200 = 3.0, the height 1.0 * 100 / 100 = 1.0,
    // and the offset is 50 - 20 = 30 across and 30 - 30 = 0 down. Where the saved orientation
    // differs from the target's, the sizes are not compared, so the halved height of the third
    // case leaves scaleY at 1.0.
    const Case cases[] = {
        // width doubled on the slide, same orientation (landscape)
        {frame + " frameOrientationIsPortrait='0'", {true, 50, 30, 400, 100}, 3.0, 1.0, 30, 0},
        // autosized pictures keep their scale
        {frame + " autosize='1'", {true, 20, 30, 400, 100}, 1.5, 1.0, 0, 0},
        // the slides turned to portrait since
        {frame + " frameOrientationIsPortrait='1'", {true, 20, 30, 400, 50}, 1.5, 1.0, 0, 0},
        // a frame size of 0 becomes the target's
        {" frameWidth='0' frameHeight='0' scaleX='2'", {true, 5, 6, 400, 50}, 2.0, 1.0, 0, 0},
        // no target width: no scale is read
        {frame, {true, 0, 0, 0, 100}, 1.0, 1.0, -20, -30},
        // no target at all: nothing of the frame is read
        {frame, {}, 1.0, 1.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const XmlElement element = FindSceneElement("<Dioramix><Scene" + c.attributes + "/></Dioramix>");
        Scene scene(false);
        // Starts as true, so that the check at the end of the loop proves that ReadXml wrote false
        // into it.
        bool scheme = true;
        // ReadXml is called directly because it takes a target frame, which the LoadDocumentXml
        // calls of these tests do not pass. The caller then has to supply the version, here 1 and
        // 500.
        scene.ReadXml(element, 1, 500, scheme, c.target, 0, 0);
        EXPECT_DOUBLE_EQ(c.scaleX, scene.GetScaleX());
        EXPECT_DOUBLE_EQ(c.scaleY, scene.GetScaleY());
        double x = 0, y = 0;
        scene.GetTargetOffset(x, y);
        EXPECT_DOUBLE_EQ(c.offsetX, x);
        EXPECT_DOUBLE_EQ(c.offsetY, y);
        EXPECT_FALSE(scheme);
    }
}

TEST_F(DescriptionTest, LightsReadFromTripletsAndSingleComponents) {
    Scene scene(false);
    // The first light gets X and Y as single components and no Z, so its Z stays at the default 1.
    // The second one's triplet mixes commas, spaces and a line break as separators. The third has
    // just two numbers, and a triplet is taken whole or not at all.
    scene.LoadDocumentXml(Describe("",
                                   " ambientLightStrength='0.5' lightDirectionX='0.25' lightDirectionY='2'"
                                   " light2Strength='0.7' light2Direction=' 1, 2\n3 '"
                                   " light3Strength='0.2' light3Direction='1,2'/>"),
                          0, 0);
    double x, y, z;
    scene.GetLightDirection(0, x, y, z);
    EXPECT_EQ(0.25, x);
    EXPECT_EQ(2.0, y);
    EXPECT_EQ(1.0, z);
    scene.GetLightDirection(1, x, y, z);
    EXPECT_EQ(1.0, x);
    EXPECT_EQ(2.0, y);
    EXPECT_EQ(3.0, z);
    scene.GetLightDirection(2, x, y, z); // two numbers: unchanged
    EXPECT_EQ(-0.4, y);
    EXPECT_EQ(0.5, scene.GetAmbientLightStrength());
    EXPECT_EQ(0.7, scene.GetLightStrength(1));

    // light1Direction wins over the single components
    scene.LoadDocumentXml(Describe("", " lightDirectionX='9' light1Direction='1,1,1'/>"), 0, 0);
    scene.GetLightDirection(0, x, y, z);
    EXPECT_EQ(1.0, x);
}

TEST_F(DescriptionTest, ItemsAreDispatchedByNameAndTheNextIdFollowsTheLargest) {
    Scene scene(false);
    // Element names match without regard to case, so both ITEM and item are read. The next id is
    // one above the largest of 3, 7 and 20, because the unknown element is kept and will be saved
    // again with its id.
    scene.LoadDocumentXml(Describe("", "><ITEM id='3'/><Camera/><Unknown id='20'/><!-- note --><item id='7'>"
                                       "<Item id='12'/></item>text</Scene>"),
                          0, 0);
    EXPECT_EQ((std::vector<int>{3, 7}), ActiveIds(scene)); // the nested one is not a scene child
    EXPECT_EQ(21, scene.NewItemId());                      // above the kept element's id
    // An element of an unknown kind is no reason for a message box; the description still counts
    // as readable.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DescriptionTest, ItemsWithoutOrWithRepeatedIdsAreKeptUnderNewIds) {
    DmTest::ContextFixture fixture;
    Scene& scene = *DmControl::Context::Instance().GetScene();
    DmControl::Reporter& reporter = *DmControl::Context::Instance().GetReporter();

    // The first item with id 5 and the one with id 2 keep their numbers. The other four have a
    // missing, repeated, negative or unreadable id and get new ones, starting above the largest
    // valid id: 5 + 1 = 6, up to 9.
    scene.LoadDocumentXml(
        Describe("", "><Item id='5' tag='a'/><Item tag='b'/><Item id='5' tag='c'/>"
                     "<Item id='-1' tag='d'/><Item id='x' tag='e'/><Item id='2' tag='f'/></Scene>"),
        0, 0);
    EXPECT_EQ((std::vector<int>{2, 5, 6, 7, 8, 9}), ActiveIds(scene));
    // Four items were renumbered, but the user gets a single message for the whole load.
    ASSERT_EQ(1u, reporter.GetMessages().size());
    EXPECT_EQ(DmControl::LoadResourceString(MsgItemsRenumbered), reporter.GetMessages()[0]);
    EXPECT_EQ(10, scene.NewItemId());

    // Saved and read again, nothing is lost and nothing is renumbered.
    const std::string saved = scene.SaveDocumentXml({});
    // Without clearing, the message of the first load would still be there and hide whether the
    // second load renumbered anything.
    reporter.Clear();
    scene.LoadDocumentXml(saved, 0, 0);
    EXPECT_EQ((std::vector<int>{2, 5, 6, 7, 8, 9}), ActiveIds(scene));
    EXPECT_TRUE(reporter.GetMessages().empty());
    const std::string again = scene.SaveDocumentXml({});
    for (const char* tag : {"a", "b", "c", "d", "e", "f"})
        EXPECT_NE(std::string::npos, again.find(std::string("tag=\"") + tag + "\"")) << tag;
}

TEST_F(DescriptionTest, ElementsNoReaderTakesAreReportedAndSavedBackUnchanged) {
    DmTest::ContextFixture fixture;
    Scene& scene = *DmControl::Context::Instance().GetScene();
    DmControl::Reporter& reporter = *DmControl::Context::Instance().GetReporter();
    // One reader throws and the next returns a null pointer. Both must end the same way as having
    // no reader at all: the element is kept and the load carries on.
    ScopedItemReader failing("Broken", [](Scene&, const XmlElement&) -> std::unique_ptr<DisplayItem> {
        throw std::runtime_error("cannot read");
    });
    ScopedItemReader declining("Declined",
                               [](Scene&, const XmlElement&) { return std::unique_ptr<DisplayItem>(); });
    // Kinds without a reader (one with content of its own), one whose
    // reader fails, one whose reader makes nothing, and a second camera.
    const std::vector<std::string> unread = {
        "<Hologram id=\"4\" mode=\"spin\"><Area kind=\"2\"><Vertex vertex=\"1,2,3\"/></Area>note</Hologram>",
        "<Broken id=\"9\"/>", "<Declined id=\"2\" x=\"1\"/>", "<Camera roll=\"5\"/>",
        "<hologram id=\"30\"/>"};
    // Starts with the bracket that closes the Scene tag left open by Describe. The first Camera is
    // read into the scene, which makes the one in the unread list the second and therefore a kept
    // one.
    std::string content = "><Camera/><Item id='1'/>";
    for (const std::string& e : unread)
        content += e;
    ASSERT_TRUE(scene.LoadDocumentXml(Describe("", content + "<Item id='3'/></Scene>"), 0, 0));

    EXPECT_EQ((std::vector<int>{1, 3}), ActiveIds(scene));
    ASSERT_EQ(unread.size(), scene.GetUnreadElements().size());
    ASSERT_FALSE(reporter.GetMessages().empty());
    // Only the last message is searched, so all the names must stand together in one report.
    // Hologram and hologram are looked up separately, since the report keeps the spelling of the
    // text.
    const std::string report = reporter.GetMessages().back();
    for (const char* name : {"Hologram", "Broken", "Declined", "Camera", "hologram"})
        EXPECT_NE(std::string::npos, report.find(name)) << report;
    EXPECT_EQ(31, scene.NewItemId()); // new items never take a kept element's id

    // Saved, each comes back unchanged, in its order, after the items; a
    // second round gives the same text.
    const std::string saved = scene.SaveDocumentXml({});
    const XmlElement savedScene = FindSceneElement(saved);
    std::vector<std::string> written;
    for (const XmlElement& child : savedScene.ChildElements())
        written.push_back(child.ToXml());
    // Must stop the test when it fails: with fewer children than unread elements, the subtraction
    // in the next check would point before the start of the vector.
    ASSERT_GE(written.size(), unread.size());
    EXPECT_EQ(unread, std::vector<std::string>(written.end() - unread.size(), written.end()));
    scene.LoadDocumentXml(saved, 0, 0);
    EXPECT_EQ(saved, scene.SaveDocumentXml({}));

    // Clearing the scene lets them go.
    scene.Reset();
    EXPECT_TRUE(scene.GetUnreadElements().empty());
    EXPECT_EQ(std::string::npos, scene.SaveDocumentXml({}).find("Hologram"));
}

TEST_F(DescriptionTest, MalformedContentLoadsWhatItCan) {
    DmTest::ContextFixture fixture;
    Scene& scene = *DmControl::Context::Instance().GetScene();
    ScopedItemReader failing("Broken", [](Scene&, const XmlElement&) -> std::unique_ptr<DisplayItem> {
        throw std::runtime_error("cannot read");
    });
    // Bad values read as defaults; groups inside themselves or each other
    // end up on the top level.
    EXPECT_TRUE(scene.LoadDocumentXml(
        Describe("", " autosize='maybe' ambientLightStrength='bright' backgroundColor='#12'>"
                     "<Broken id='1'/><Item id='2' parentGroup='3' seq='x'/>"
                     "<Group id='3' primaryItem='2' isCurrentlyGrouped='1' parentGroup='4'/>"
                     "<Group id='4' isCurrentlyGrouped='1' parentGroup='3' lastGroup='4'/>"
                     "<Group id='5' isCurrentlyGrouped='1' parentGroup='5'/><Wheel/></Scene>"),
        0, 0));
    // Values that cannot be read fall back to the defaults, false and 0.75, instead of failing the
    // load.
    EXPECT_FALSE(scene.GetAutosize());
    EXPECT_EQ(0.75, scene.GetAmbientLightStrength());
    COLORREF background = 1;
    EXPECT_TRUE(scene.GetBackgroundColor(background)); // present, parsed as black
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), ActiveIds(scene));
    // Groups 3 and 4 name each other as parent and group 5 names itself. If such a loop stayed in
    // the links, collecting the members would go round without end, so the mere return of this
    // call is part of the test.
    for (int id : {2, 3, 4, 5}) {
        ItemSet set;
        scene.FindItem(id)->AddToSet(set); // no endless recursion
    }
    EXPECT_EQ(2u, scene.GetTopLevelItems().size()); // the outermost of the 3-4 chain and group 5
    const std::vector<std::string> reported = DmControl::Context::Instance().GetReporter()->GetMessages();
    EXPECT_NE(reported.end(),
              std::find(reported.begin(), reported.end(), DmControl::LoadResourceString(MsgLoadError)));
    EXPECT_EQ(2u, scene.GetUnreadElements().size()); // "Broken" and "Wheel" are kept
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DescriptionTest, GroupsAreLinkedAfterReadingAndUngroupedOnesKeepTheirMembers) {
    Scene scene(false);
    // Both items stand before the group they name, so the links can be made only once all elements
    // are read. Item 0 has seq 1 and item 1 has none, which sorts it first, against the order of
    // the ids and of the text.
    scene.LoadDocumentXml(
        Describe(
            "", "><Item id='0' parentGroup='2' seq='1'/><Item id='1' parentGroup='2'/>"
                "<Group id='2' primaryItem='0' isCurrentlyGrouped='1'/>"
                "<Item id='3' lastGroup='4'/><Group id='4' primaryItem='3' isCurrentlyGrouped='0'/></Scene>"),
        0, 0);
    auto* grouped = dynamic_cast<Group*>(scene.FindItem(2));
    ASSERT_NE(nullptr, grouped);
    ASSERT_EQ(2, grouped->GetChildCount());
    EXPECT_EQ(1, grouped->GetFirstChild()->GetId()); // by seq
    EXPECT_EQ(0, grouped->GetLastChild()->GetId());

    auto* ungrouped = dynamic_cast<Group*>(scene.FindItem(4));
    ASSERT_NE(nullptr, ungrouped);
    EXPECT_FALSE(ungrouped->IsCurrentlyGrouped());
    EXPECT_TRUE(ungrouped->HasChildren());
    EXPECT_EQ(1u, ungrouped->GetMembers().count(scene.FindItem(3)));
    // Item 3 stays on the top level beside group 4, because that group is not grouped at the
    // moment and merely remembers it. Items 0 and 1 are missing since they sit inside group 2.
    EXPECT_EQ((std::vector<int>{2, 3, 4}), [&] {
        std::vector<int> ids;
        for (const auto& [id, item] : scene.GetTopLevelItems())
            ids.push_back(id);
        return ids;
    }());

    // Members travel as direct children of Scene with their links.
    const std::string saved = scene.SaveDocumentXml({});
    // The text read had no lastGroup for this item; being linked into group 2 set it. The search
    // string also fixes the order of the attributes.
    EXPECT_NE(std::string::npos, saved.find("<Item id=\"0\" seq=\"1\" parentGroup=\"2\" lastGroup=\"2\""));
    EXPECT_NE(std::string::npos,
              saved.find("<Item id=\"3\" lastGroup=\"4\"/><Group id=\"4\" primaryItem=\"3\" "
                         "isCurrentlyGrouped=\"0\"/>"));
}

TEST_F(DescriptionTest, DefaultFormatsSurviveLoadingAndSaving) {
    Scene scene(false);
    CHARFORMAT format;
    // Filled from the scene first, so that the fields not changed below hold valid values. Setting
    // a format takes over just the attributes named in its mask, so the mask has to cover the face
    // and the height. Heights count in twentieths of a point: 480 is 24 points.
    scene.GetDefaultCharFormat(format);
    format.dwMask = 0xF800000F;
    std::strcpy(format.szFaceName, "Times New Roman");
    format.yHeight = 480;
    scene.SetDefaultCharFormat(format);
    DisplayProperties shapeDefaults(1);
    shapeDefaults.SetFillColor(Color(MakeRgb(10, 20, 30)));
    scene.SetDefaultShapeFill(shapeDefaults);
    // The getter hands out a reference, so this changes the scene's own connector defaults, and
    // they are written on saving.
    scene.GetDefaultConnectorProperties().SetLineWidth(4.0);
    const std::string first = scene.SaveDocumentXml({});

    Scene loaded(false);
    loaded.LoadDocumentXml(first, 0, 0);
    EXPECT_TRUE(loaded.GetDefaultShapePropertiesChanged());
    EXPECT_TRUE(loaded.GetDefaultConnectorPropertiesReady());
    // Saved again before the format was ever asked for: it is kept.
    EXPECT_EQ(first, loaded.SaveDocumentXml({}));
    // Asking for the format comes after the second save on purpose: the comparison above must
    // cover a scene that has merely stored what it read.
    CHARFORMAT read;
    loaded.GetDefaultCharFormat(read);
    EXPECT_STREQ("Times New Roman", read.szFaceName);
    EXPECT_EQ(480, read.yHeight);
    EXPECT_EQ(MakeRgb(10, 20, 30), loaded.GetDefaultShapeProperties().GetFillColor().GetRgbValue());
    EXPECT_EQ(4.0, loaded.GetDefaultConnectorProperties().GetLineWidth());

    // A fresh scene writes neither default record.
    Scene fresh(false);
    const std::string plain = fresh.SaveDocumentXml({});
    EXPECT_EQ(std::string::npos, plain.find("DefaultShapeProperties"));
    EXPECT_EQ(std::string::npos, plain.find("DefaultConnectorProperties"));
}

TEST_F(DescriptionTest, SceneElementHelpers) {
    // Root and scene names match in any case, other children are skipped, and the first scene
    // element counts: the second one here has no autosize and would give false. Any other root, a
    // missing scene or broken XML gives an empty element and false, without an exception.
    EXPECT_TRUE(GetAutosizeFromXml("<DIORAMIX><Chart/><scene autosize='1'/><Scene/></DIORAMIX>"));
    EXPECT_FALSE(GetAutosizeFromXml("<Dioramix><Scene/></Dioramix>"));
    EXPECT_FALSE(GetAutosizeFromXml("<Other><Scene autosize='1'/></Other>"));
    EXPECT_FALSE(GetAutosizeFromXml(""));
    EXPECT_FALSE(FindSceneElement("<Dioramix><Chart/></Dioramix>"));
    EXPECT_FALSE(FindSceneElement("<Dioramix><Scene>"));
}
