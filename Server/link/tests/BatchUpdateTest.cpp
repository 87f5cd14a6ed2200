// Batch jobs of the editor program run as a separate process against a real
// presentation host, on a deck made by another tool and tagged here.
#include "Server/link/tests/LinkHostSupport.h"

#include "Server/powerpoint/PPHelperGeometry.h"

#include <cmath>
#include <map>

using HostTest::HostProcess;
using LinkTest::HostDeckFixture;
using LinkTest::RunEditor;
namespace fs = std::filesystem;

namespace {

struct Place {
    float left, top, width, height, rotation;
    long z;
};

Place PlaceOf(const PptShape& shape) {
    return {shape.GetLeft(),   shape.GetTop(),      shape.GetWidth(),
            shape.GetHeight(), shape.GetRotation(), shape.GetZOrderPosition()};
}

void ExpectSamePlace(const Place& a, const Place& b, const std::string& what) {
    EXPECT_NEAR(a.left, b.left, 0.01) << what;
    EXPECT_NEAR(a.top, b.top, 0.01) << what;
    EXPECT_NEAR(a.width, b.width, 0.01) << what;
    EXPECT_NEAR(a.height, b.height, 0.01) << what;
    EXPECT_NEAR(a.rotation, b.rotation, 0.01) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

// What a renewed picture must have kept, checked on whichever host runs.
void ExpectRenewedDeck(const std::map<std::string, Place>& before, const std::string& damaged) {
    const PptShape cubes = HostDeckFixture::Shape(1, "Cubes");
    ExpectSamePlace(before.at("Cubes"), PlaceOf(cubes), "Cubes");
    EXPECT_EQ(13, cubes.GetType());
    EXPECT_EQ("3", cubes.GetTags().GetItem(PPHelper::TagQualityLevel));
    EXPECT_EQ("BMP", cubes.GetTags().GetItem(PPHelper::TagType));
    EXPECT_EQ("kept", cubes.GetTags().GetItem("OTHER-TAG"));
    const std::string data = PPHelper::GetLongTag(cubes, PPHelper::TagData);
    EXPECT_NE(std::string::npos, data.find("<Dioramix")) << data.substr(0, 200);
    const PptActionSetting click = cubes.GetActionSettings().GetItem(1);
    EXPECT_EQ(7, click.GetAction());
    EXPECT_EQ("https://example.com/cubes", click.GetHyperlink().GetAddress());
    const PptSequence sequence =
        HostDeckFixture::Deck().GetSlides().GetItem(1).GetTimeLine().GetMainSequence();
    EXPECT_EQ(1, sequence.GetCount());
    EXPECT_FALSE(sequence.FindFirstAnimationFor(cubes).IsEmpty());

    const PptShape turned = HostDeckFixture::Shape(2, "Turned");
    ExpectSamePlace(before.at("Turned"), PlaceOf(turned), "Turned");
    EXPECT_EQ("BMP", turned.GetTags().GetItem(PPHelper::TagType));

    const PptShape broken = HostDeckFixture::Shape(2, "Damaged");
    ExpectSamePlace(before.at("Damaged"), PlaceOf(broken), "Damaged");
    EXPECT_EQ(damaged, PPHelper::GetLongTag(broken, PPHelper::TagData));
    EXPECT_EQ("", broken.GetTags().GetItem(PPHelper::TagType));
}

} // namespace

TEST_F(HostDeckFixture, UpdateAllRenewsEveryPictureInPlaceAndReportsTheDamagedOne) {
    HostProcess host({deck.string()});
    ASSERT_FALSE(App().IsEmpty());
    const std::string damaged = "<Dioramix majorVersion='1' minorVersion='500'><Scene";
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    Shape(1, "Cubes").GetTags().Add("OTHER-TAG", "kept");
    Tag(2, "Turned", LinkTest::Sample("process-shapes.xml"), "2");
    Tag(2, "Damaged", damaged);
    std::map<std::string, Place> before{{"Cubes", PlaceOf(Shape(1, "Cubes"))},
                                        {"Turned", PlaceOf(Shape(2, "Turned"))},
                                        {"Damaged", PlaceOf(Shape(2, "Damaged"))}};
    ASSERT_EQ(2, before.at("Cubes").z) << "Cubes stands between Behind and Front";
    ASSERT_NEAR(30.0f, before.at("Turned").rotation, 0.01);

    std::string out;
    // A picture was left as it was, so the job did not do all it was asked.
    EXPECT_EQ(1, RunEditor({"/UpdateAll"}, &out)) << out;
    EXPECT_NE(std::string::npos, out.find("Updated 2 Dioramix images")) << out;
    EXPECT_NE(std::string::npos, out.find("\"Damaged\" on slide 2")) << out;
    EXPECT_EQ(std::string::npos, out.find("\"Cubes\" on slide")) << out;

    ExpectRenewedDeck(before, damaged);
    // The level-2 picture was renewed as a draft and stays a draft.
    EXPECT_EQ("2", Shape(2, "Turned").GetTags().GetItem(PPHelper::TagQualityLevel));

    // Saved and opened again by a new host process.
    const fs::path saved = work / "renewed.pptx";
    ASSERT_EQ(0, HostProcess::Control({"saveas", saved.string()}, &out)) << out;
    host.Stop();
    HostProcess reopened({saved.string()});
    ASSERT_FALSE(App().IsEmpty());
    ExpectRenewedDeck(before, damaged);
}

TEST_F(HostDeckFixture, SwitchesWithoutWorkReportNothingDoneAndSucceed) {
    HostProcess host({deck.string()});
    struct Case {
        std::vector<std::string> args;
        const char* message;
        int code;
    } cases[] = {
        {{"/UpdateAll"}, "No Dioramix images were updated", 0},
        {{"-ImproveQualityAll"}, "No Dioramix images were improved", 0},
        {{"/CompressData"}, "Deleted 0 unused pictures from the Dioramix Data slide", 0},
        // Not a switch in this case: an interactive start, which this build
        // cannot make without a display.
        {{"/updateall"}, "not available", 1},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(c.code, RunEditor(c.args, &out)) << c.args[0] << "\n" << out;
        EXPECT_NE(std::string::npos, out.find(c.message)) << c.args[0] << "\n" << out;
    }
}

TEST_F(HostDeckFixture, ImproveRenewsOnlyDraftPictures) {
    HostProcess host({deck.string()});
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"), "3");
    Tag(2, "Turned", LinkTest::Sample("solids.xml"), "2");
    const std::string cubesBefore = PPHelper::GetLongTag(Shape(1, "Cubes"), PPHelper::TagData);
    std::string out;
    EXPECT_EQ(0, RunEditor({"/ImproveQualityAll"}, &out)) << out;
    EXPECT_NE(std::string::npos, out.find("Improved image quality of 1 Dioramix image")) << out;
    EXPECT_EQ("3", Shape(2, "Turned").GetTags().GetItem(PPHelper::TagQualityLevel));
    // The best-quality picture was not touched: still the deck's own picture.
    EXPECT_EQ("", Shape(1, "Cubes").GetTags().GetItem(PPHelper::TagType));
    EXPECT_EQ(cubesBefore, PPHelper::GetLongTag(Shape(1, "Cubes"), PPHelper::TagData));
}

TEST(BatchStart, NoHostMeansTheMessageAndFailure) {
    HostProcess none({}, false);
    std::string out;
    EXPECT_EQ(1, RunEditor({"/UpdateAll"}, &out));
    EXPECT_NE(std::string::npos, out.find("PowerPoint does not appear to be open. Unable to continue."))
        << out;
}
