/*
 * Checks how a list is read, saved, laid out and resized. Each test loads a small generated
 * document into the fixture's scene and takes the list from there, so reading the description is
 * part of the path under test. Layout tests note centres or sizes first, call LayoutItems, and
 * compare the items with what they noted. Lengths in the description are in points while the
 * checks on items use units, with 44 points to a unit.
 */
#include "Server/model/List.h"
#include "Server/model/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace DmData;

namespace {

// Three shapes 44 points (one unit) tall with placeholder text in a list,
// as read from a description; the list's attributes come from the caller.
std::string ListDescription(const std::string& listAttributes) {
    // The parentGroup and lastGroup values of the shapes have to match the list's id 9, which is
    // what ties them to it. The centres start 60 points apart, so a layout with other spacing
    // visibly moves them.
    std::string text = "<Dioramix majorVersion='1' minorVersion='500'><Scene>";
    for (int i = 0; i < 3; ++i)
        text += "<Shape id='" + std::to_string(i + 1) + "' seq='" + std::to_string(i) +
                "' parentGroup='9' lastGroup='9' type='Rectangle'><Position position='0," +
                std::to_string(-60 * i) +
                ",0' size='88,44,10'/><Text>{\\rtf1\\ansi ._Item\\par}</Text></Shape>";
    return text + "<List id='9' primaryItem='1' isCurrentlyGrouped='1' " + listAttributes +
           "/></Scene></Dioramix>";
}

// The test framework builds a new fixture for each test, so no scene state carries over from one
// to the next.
struct ListFixture : ::testing::Test {
    Scene scene{false};
    // A failed load is recorded but does not stop the test, as EXPECT checks do not abort. The
    // caller therefore has to assert that the pointer is not null before using it.
    List* Load(const std::string& attributes) {
        EXPECT_TRUE(scene.LoadDocumentXml(ListDescription(attributes), 0, 0));
        List* list = scene.GetList();
        EXPECT_NE(nullptr, list);
        return list;
    }
    // Compares by the length of the difference, so one tolerance covers all three coordinates
    // together.
    static void ExpectNear(const Vertex& a, const Vertex& b) {
        EXPECT_NEAR(0.0, (a - b).Length(), 1e-5)
            << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
    }
    // There is no range check: k has to be below the number of children.
    Vertex Centre(List& list, int k) { return list.GetChildren()[static_cast<std::size_t>(k)]->GetCenter(); }
};

} // namespace

TEST_F(ListFixture, ReadAndWrittenBackUnchanged) {
    List* list = Load("isVertical='1' gap='0.000000,10.000000,0.000000' sizeIncreaseType='2'"
                      " sizeIncrease='0.000000,44.000000,0.000000' itemRotation='0.000000,0.000000,0.100000'"
                      " fixedItem='2' usesAutomaticColors='0'");
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(3, list->GetChildCount());
    EXPECT_TRUE(list->GetIsVertical());
    EXPECT_EQ(2, list->GetSizeIncreaseType());
    EXPECT_DOUBLE_EQ(10.0, list->GetGap().y);
    EXPECT_DOUBLE_EQ(0.1, list->GetItemRotation().z);
    EXPECT_EQ(2, list->GetFixedItem());
    EXPECT_FALSE(list->GetUsesAutomaticColors());

    // The first save is compared with a second one made after reloading, not with the source text.
    // Differences in number format or added default attributes therefore do not matter, but
    // anything lost or altered on reading its own output does.
    const std::string saved = scene.SaveDocumentXml({});
    EXPECT_NE(std::string::npos, saved.find("<List ")) << saved;
    Scene again(false);
    ASSERT_TRUE(again.LoadDocumentXml(saved, 0, 0));
    ASSERT_NE(nullptr, again.GetList());
    EXPECT_EQ(saved, again.SaveDocumentXml({}));
}

TEST_F(ListFixture, MissingAttributesReadAsDefaults) {
    // The fixed item defaults to 1, the middle one of three, and neither direction flag is set.
    // Later tests rely on such defaults when they leave attributes out.
    List* list = Load("");
    ASSERT_NE(nullptr, list);
    EXPECT_FALSE(list->GetIsVertical());
    EXPECT_FALSE(list->GetIsHorizontal());
    EXPECT_EQ(1, list->GetFixedItem());
    EXPECT_TRUE(list->GetUsesAutomaticColors());
}

TEST_F(ListFixture, GrowthFactorsFollowTheirCurves) {
    List list(&scene);
    // With t = i / (count - 1), type 1 is sin(Pi t), type 2 is sin(Pi t / 2) and type 3 is 1 -
    // cos(Pi t / 2), while type 0 is the plain index. For i = 1 of 5, t is 1/4 and type 2 gives
    // sin(Pi / 8). The unknown type 7 gives no growth.
    const struct {
        int type;
        double factors[5];
    } cases[] = {
        {0, {0, 1, 2, 3, 4}},
        {1, {0, std::sqrt(0.5), 1, std::sqrt(0.5), 0}}, // the middle item is the largest
        {2, {0, std::sin(M_PI / 8), std::sqrt(0.5), std::sin(3 * M_PI / 8), 1}},
        {3, {0, 1 - std::cos(M_PI / 8), 1 - std::sqrt(0.5), 1 - std::cos(3 * M_PI / 8), 1}},
        {7, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        list.SetSizeIncreaseType(c.type);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(c.factors[i], list.GetSizeIncreaseFactor(i, 5), 1e-9) << c.type << " " << i;
        // A single item would make t zero divided by zero, so its factor has to be 0 for every
        // type.
        EXPECT_EQ(0.0, list.GetSizeIncreaseFactor(0, 1));
    }
}

TEST_F(ListFixture, AVerticalListStacksItemsByHeightAndGapAroundItsFixedItem) {
    List* list = Load("isVertical='1' gap='0,10,0'");
    ASSERT_NE(nullptr, list);
    // This has to be read before the layout, which moves the items.
    const Vertex first = Centre(*list, 0);
    list->LayoutItems();
    // The up axis spans half the height, so twice its length is the full height. The gap of 10
    // points adds 10 / 44, or about 0.227 units.
    const double step = 2 * list->GetFirstChild()->GetUpAxis().Length() + 10.0 / 44;
    // Down the items' own up axis (tilted towards the viewer here).
    const Vertex down = -list->GetFirstChild()->GetUpAxis().WithLength(step);
    ExpectNear(Centre(*list, 0) + down, Centre(*list, 1));
    ExpectNear(Centre(*list, 1) + down, Centre(*list, 2));
    // The middle item takes the place of the first one.
    ExpectNear(first, Centre(*list, 1));

    // Anchored and laid out again, nothing moves.
    const Vertex last = Centre(*list, 2);
    // Anchoring first ties the fixed item to the place it has now, so the second layout must
    // reproduce the first.
    list->AnchorFixedItem(false);
    list->LayoutItems();
    ExpectNear(last, Centre(*list, 2));
    ExpectNear(first, Centre(*list, 1));
}

TEST_F(ListFixture, LinearGrowthEnlargesEachItemAndKeepsTheGaps) {
    // No growth type is given, and the growth is linear: each item is 44 points, or one unit,
    // taller than the one before. Fixing item 0 keeps the first centre in place.
    List* list = Load("isVertical='1' fixedItem='0' sizeIncrease='0,44,0'");
    ASSERT_NE(nullptr, list);
    const Vertex first = Centre(*list, 0);
    double w0 = 0, h0 = 0, d0 = 0;
    list->GetFirstChild()->GetSize(w0, h0, d0);
    list->LayoutItems();
    for (int k = 0; k < 3; ++k) {
        double w = 0, h = 0, d = 0;
        list->GetChildren()[static_cast<std::size_t>(k)]->GetSize(w, h, d);
        EXPECT_NEAR(h0 + k, h, 1e-5) << k;
        EXPECT_NEAR(w0, w, 1e-5) << k;
    }
    ExpectNear(first, Centre(*list, 0));
    // Each centre lies half its predecessor's height plus half its own below it.
    for (std::size_t k = 1; k < 3; ++k) {
        // For heights of 1, 2 and 3 units the centres would lie 1.5 and then 2.5 apart; no gap is
        // set, so nothing is added.
        const double halves =
            list->GetChildren()[k - 1]->GetUpAxis().Length() + list->GetChildren()[k]->GetUpAxis().Length();
        EXPECT_NEAR(halves, (Centre(*list, int(k) - 1) - Centre(*list, int(k))).Length(), 1e-5) << k;
    }
}

TEST_F(ListFixture, TextsSetTheNumberOfItemsKeepingTheLastOne) {
    List* list = Load("isVertical='1'");
    ASSERT_NE(nullptr, list);
    DisplayItem* last = list->GetLastChild();
    list->SetItemTexts({"a", "b", "c", "d", "e"}, 20);
    EXPECT_EQ(5, list->GetChildCount());
    // The same object must still be last after growing from three to five, so added items have to
    // go in ahead of it.
    EXPECT_EQ(last, list->GetLastChild());
    list->SetItemTexts({"only"}, 20);
    EXPECT_EQ(1, list->GetChildCount());
}
