// Batch jobs of the editor program run as a separate process against a real
// presentation host, on a deck made by another tool and tagged here.
#include "Server/link/tests/LinkHostSupport.h"

#include "Server/model/base/MagickRuntime.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"

#include <Magick++.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

using HostTest::HostProcess;
using LinkTest::HostDeckFixture;
using LinkTest::RunEditor;
namespace fs = std::filesystem;

namespace {

// A snapshot by value, taken before a job runs, so it stays usable after the job has replaced the
// shape it was read from.
struct Place {
    float left, top, width, height, rotation;
    long z;
};

// The values must stand in the order the fields are declared: the first five are all floats, so
// two swapped getters would still compile and would compare the wrong sides.
Place PlaceOf(const PptShape& shape) {
    return {shape.GetLeft(),   shape.GetTop(),      shape.GetWidth(),
            shape.GetHeight(), shape.GetRotation(), shape.GetZOrderPosition()};
}

// Positions, sizes and rotation get a tolerance of 0.01, because they pass through the host and,
// after a save, through the file. The z-order is a whole number and must match exactly.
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
    // Shapes are fetched again by name, so this also holds the job to keeping the name, and it
    // works against a second host that never saw the handles of the first.
    const PptShape cubes = HostDeckFixture::Shape(1, "Cubes");
    ExpectSamePlace(before.at("Cubes"), PlaceOf(cubes), "Cubes");
    EXPECT_EQ(13, cubes.GetType());
    EXPECT_EQ("3", cubes.GetTags().GetItem(PPHelper::TagQualityLevel));
    // The type tag is how these tests tell a renewed picture from the deck's own: a job writes
    // "BMP" there, and a picture that was left alone has an empty value, as the damaged one below.
    EXPECT_EQ("BMP", cubes.GetTags().GetItem(PPHelper::TagType));
    EXPECT_EQ("kept", cubes.GetTags().GetItem("OTHER-TAG"));
    EXPECT_EQ("Cubes in a row", cubes.GetAlternativeText());
    EXPECT_EQ("Cubes", cubes.GetTitle());
    const std::string data = PPHelper::GetLongTag(cubes, PPHelper::TagData);
    EXPECT_NE(std::string::npos, data.find("<Dioramix")) << data.substr(0, 200);
    // The test body sets neither the click action and its link nor the animation checked below, so
    // unlike the extra tag, the alternative text and the title, they have to be there from the
    // deck's preparation.
    const PptActionSetting click = cubes.GetActionSettings().GetItem(1);
    EXPECT_EQ(7, click.GetAction());
    EXPECT_EQ("https://example.com/cubes", click.GetHyperlink().GetAddress());
    const PptSequence sequence =
        HostDeckFixture::Deck().GetSlides().GetItem(1).GetTimeLine().GetMainSequence();
    // Both checks are needed: a count of one alone would pass if the effect belonged to some other
    // shape, and finding an effect for the shape alone would miss a doubled one.
    EXPECT_EQ(1, sequence.GetCount());
    EXPECT_FALSE(sequence.FindFirstAnimationFor(cubes).IsEmpty());

    const PptShape turned = HostDeckFixture::Shape(2, "Turned");
    ExpectSamePlace(before.at("Turned"), PlaceOf(turned), "Turned");
    EXPECT_EQ("BMP", turned.GetTags().GetItem(PPHelper::TagType));

    const PptShape broken = HostDeckFixture::Shape(2, "Damaged");
    ExpectSamePlace(before.at("Damaged"), PlaceOf(broken), "Damaged");
    // The damaged description must come back character for character, so that nothing of it is
    // lost to a job that could not read it.
    EXPECT_EQ(damaged, PPHelper::GetLongTag(broken, PPHelper::TagData));
    EXPECT_EQ("", broken.GetTags().GetItem(PPHelper::TagType));
}

} // namespace

// The places are recorded after tagging and before the job, and the same expectations are then
// checked twice: on the live deck and on the saved file in a new host. Anything that holds only in
// the first host's memory fails the second time.
TEST_F(HostDeckFixture, UpdateAllRenewsEveryPictureInPlaceAndReportsTheDamagedOne) {
    HostProcess host({deck.string()});
    ASSERT_FALSE(App().IsEmpty());
    // The text breaks off inside the Scene tag, so it cannot be parsed as XML. With two readable
    // descriptions beside it, the job should count 2 updated, name this one and exit with 1.
    const std::string damaged = "<Dioramix majorVersion='1' minorVersion='500'><Scene";
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    Shape(1, "Cubes").GetTags().Add("OTHER-TAG", "kept");
    Shape(1, "Cubes").SetAlternativeText("Cubes in a row");
    Shape(1, "Cubes").SetTitle("Cubes");
    Tag(2, "Turned", LinkTest::Sample("process-shapes.xml"), "2");
    Tag(2, "Damaged", damaged);
    std::map<std::string, Place> before{{"Cubes", PlaceOf(Shape(1, "Cubes"))},
                                        {"Turned", PlaceOf(Shape(2, "Turned"))},
                                        {"Damaged", PlaceOf(Shape(2, "Damaged"))}};
    // These guard the test itself: at z-order 2, between two neighbours, a new picture simply
    // added on top would be noticed, and with a rotation of 30 a lost rotation would be too. If
    // the deck had neither, the comparisons would prove little.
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
    // The first host has to be gone before the second starts, so that the lookups in the second
    // check are answered from the saved file and not from the deck still open in memory.
    host.Stop();
    HostProcess reopened({saved.string()});
    ASSERT_FALSE(App().IsEmpty());
    ExpectRenewedDeck(before, damaged);

    // Another program reads the saved deck too.
    const std::string profile = "-env:UserInstallation=file://" + (work / "lo-profile").string();
    EXPECT_EQ(0, HostTest::Run({"/usr/bin/soffice", profile, "--headless", "--convert-to", "pdf", "--outdir",
                                work.string(), saved.string()},
                               &out))
        << out;
    EXPECT_TRUE(fs::exists(work / "renewed.pdf")) << out;
}

// No shape is tagged here, so each valid switch finds nothing to do, which counts as success (0),
// unlike a picture that had to be left (1). Both "/" and "-" introduce a switch, while the letter
// case matters.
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

// Both pictures carry the same description and differ only in the level tag, so the level alone
// decides. The one at "2" is renewed and ends at "3"; the one already at "3" is passed over,
// though /UpdateAll would renew either.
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

namespace {

// Dioramix1 with the arguments, as a child whose output is read as it
// comes: `onLine` is called with each line and the child's pid.
template <class F>
int RunEditorWatching(const std::vector<std::string>& args, std::string& output, F onLine) {
    // A pipe that cannot be made gives -1, which differs from the exit codes the callers expect,
    // so their tests fail instead of passing on empty output.
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and error text go into one pipe, so the watcher sees both in the order they were
    // written. The child also closes the reading end, or it would itself count as a reader of its
    // own output.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> argv{DM_DIORAMIX1};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers are taken only once the argument list is complete, since adding a string later
    // could move the others and leave these dangling. The list must end in a null pointer for
    // posix_spawn.
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing end before it reads: while that stays open, read never
    // reports the end of the output and the loop below would wait forever after the child has
    // exited.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    std::string line;
    // A read may stop anywhere in a line, so the unfinished part is kept in `line` across reads:
    // "Picture 1" followed by " of 3\n" gives one call with "Picture 1 of 3". Text after the last
    // newline reaches `output` but not `onLine`.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        for (ssize_t i = 0; i < n; ++i) {
            output.push_back(buf[i]);
            if (buf[i] != '\n') {
                line.push_back(buf[i]);
                continue;
            }
            // The callback runs while the child may still be working, which is what lets a test
            // send a signal at a chosen picture. By then `output` already holds the whole line
            // with its newline.
            onLine(line, pid);
            line.clear();
        }
    close(fds[0]);
    // The exit is waited for only after the output has ended. The other way round, a child blocked
    // on a full pipe could not finish and the wait would run to its limit.
    return HostTest::WaitExit(pid, 120000);
}

// Every tagged picture of the deck is either the deck's own (untouched) or
// a complete new one; no picture is lost or doubled.
void ExpectEveryPictureOldOrNew(const std::vector<std::pair<long, std::string>>& pictures,
                                long shapesOnSlide1) {
    // The count shows a lost or left-over shape on slide 1; for slide 2 there is only the lookup
    // by name below.
    EXPECT_EQ(shapesOnSlide1, HostDeckFixture::Deck().GetSlides().GetItem(1).GetShapes().GetCount());
    for (const auto& [slide, name] : pictures) {
        const PptShape shape = HostDeckFixture::Shape(slide, name);
        const std::string type = shape.GetTags().GetItem(PPHelper::TagType);
        EXPECT_TRUE(type.empty() || type == "BMP") << name;
        // -1 is true in the Office object model. A new picture that was never put fully in place
        // would still be hidden, with 0, like the one the pending-picture test below sets up.
        EXPECT_EQ(-1, shape.GetVisible()) << name;
        EXPECT_FALSE(PPHelper::GetLongTag(shape, PPHelper::TagData).empty()) << name;
    }
}

} // namespace

// The interrupt is sent at the progress line of the first of three pictures. The job is expected
// to finish that one, leave the rest and exit with 1, although no picture failed, because it did
// not do all it was asked.
TEST_F(HostDeckFixture, CtrlCStopsAfterThePictureBeingMade) {
    HostProcess host({deck.string()});
    const std::vector<std::pair<long, std::string>> pictures{{1, "Cubes"}, {2, "Turned"}, {2, "Damaged"}};
    for (const auto& [slide, name] : pictures)
        Tag(slide, name, LinkTest::Sample("solids.xml"));
    // Counted before the job, so that both a new picture left beside the old one and an old one
    // deleted without a replacement change the number.
    const long shapes = Deck().GetSlides().GetItem(1).GetShapes().GetCount();
    std::string out;
    bool sent = false;
    const int code = RunEditorWatching({"/UpdateAll"}, out, [&](const std::string& line, pid_t pid) {
        if (!sent && line.find("Picture 1 of 3") != std::string::npos) {
            kill(pid, SIGINT);
            sent = true;
        }
    });
    // Without this, a changed wording of the progress line would mean that no signal was sent, and
    // the failures below would point at the wrong cause.
    ASSERT_TRUE(sent) << out;
    EXPECT_EQ(1, code) << out;
    EXPECT_NE(std::string::npos, out.find("stopped")) << out;
    EXPECT_NE(std::string::npos, out.find("Updated 1 Dioramix image")) << out;
    ExpectEveryPictureOldOrNew(pictures, shapes);
    EXPECT_EQ("BMP", Shape(1, "Cubes").GetTags().GetItem(PPHelper::TagType));
}

TEST_F(HostDeckFixture, AHostThatDiesMidJobLeavesTheDeckOnDiskAsItWas) {
    HostProcess host({deck.string()});
    for (const auto& [slide, name] :
         {std::pair<long, const char*>{1, "Cubes"}, {2, "Turned"}, {2, "Damaged"}})
        Tag(slide, name, LinkTest::Sample("solids.xml"));
    // The tags exist only in the host until this save. The bytes are read after it, so they are
    // what the file must still hold when the host dies.
    Deck().Save();
    const std::string saved = LinkTest::ReadText(deck);
    std::string out;
    bool killed = false;
    const int code = RunEditorWatching({"/UpdateAll"}, out, [&](const std::string& line, pid_t) {
        // Waiting for the second picture's line lets the job get under way before the host is
        // killed. The callback ignores the pid it is given, since that is the editor's and it is
        // the host that has to die here.
        if (!killed && line.find("Picture 2 of 3") != std::string::npos) {
            kill(host.Pid(), SIGKILL);
            killed = true;
        }
    });
    ASSERT_TRUE(killed) << out;
    EXPECT_EQ(1, code) << out;
    EXPECT_NE(std::string::npos, out.find("the job ended here")) << out;
    EXPECT_EQ(saved, LinkTest::ReadText(deck));
}

TEST_F(HostDeckFixture, APictureWhoseStoredPictureIsMissingIsKept) {
    HostProcess host({deck.string()});
    std::string description = LinkTest::Sample("solids.xml");
    const std::size_t shape = description.find("<Shape ");
    ASSERT_NE(std::string::npos, shape);
    // "<Shape " is 7 characters long, so the attribute lands right after its space and brings its
    // own trailing one: "<Shape id=" becomes "<Shape pictureID='Logo 1' id=". The assertion before
    // it keeps a failed search from being used as a position.
    description.insert(shape + 7, "pictureID='Logo 1' ");
    Tag(1, "Cubes", description);
    std::string out;
    EXPECT_EQ(1, RunEditor({"/UpdateAll"}, &out)) << out;
    EXPECT_NE(std::string::npos, out.find("No Dioramix images were updated")) << out;
    EXPECT_NE(std::string::npos, out.find("\"Cubes\" on slide 1: the stored picture \"Logo 1\"")) << out;
    EXPECT_EQ("", Shape(1, "Cubes").GetTags().GetItem(PPHelper::TagType));
}

// The two cases differ only in one unreadable description. What that one refers to cannot be
// known, so even the picture no readable description mentions has to stay. The exit code is 0 in
// both, unlike /UpdateAll with a damaged picture.
TEST_F(HostDeckFixture, CompressKeepsPicturesAnyVariationUsesAndDeletesNothingWhenADescriptionIsUnreadable) {
    struct Case {
        const char* what;
        bool damagedPictureOnSlide2;
        const char* message;
        std::vector<std::string> left;
    } cases[] = {
        {"all readable", false, "Deleted 1 unused picture from the Dioramix Data slide", {"Used"}},
        {"one damaged", true, "Deleted 0 unused pictures from the Dioramix Data slide", {"Used", "Unused"}},
    };
    for (const Case& c : cases) {
        // Each case opens the deck file afresh. The test does not save the deck, so the data slide
        // and tags added in one host are not there for the next case.
        HostProcess host({deck.string()});
        const PptSlides slides = Deck().GetSlides();
        // Added behind the last slide, so that slides 1 and 2 keep the numbers the tagging below
        // uses.
        const PptSlide data = slides.Add(slides.GetCount() + 1, 12);
        data.SetName("DioramixDataSlide");
        const std::string png = std::string(DM_SOURCE_DIR) + "/Platform/office/tests/testdata/red-120x60.png";
        // Both stored pictures come from the same file and differ only in their tag, so it is the
        // tag and not the image that decides which one goes.
        for (const char* name : {"Used", "Unused"})
            data.GetShapes().AddPicture(png, 0, -1, 0, 0, 60, 30).GetTags().Add(PPHelper::TagPicture, name);
        // A description of two variations; one of its shapes shows the stored picture.
        std::string description = LinkTest::Sample("grouped-variations.xml");
        description.insert(description.find("<Shape ") + 7, "pictureID='Used' ");
        Tag(1, "Cubes", description);
        if (c.damagedPictureOnSlide2)
            Tag(2, "Damaged", "<Dioramix majorVersion='1'><Scene");
        std::string out;
        EXPECT_EQ(0, RunEditor({"/CompressData"}, &out)) << c.what << "\n" << out;
        EXPECT_NE(std::string::npos, out.find(c.message)) << c.what << "\n" << out;
        std::vector<std::string> left;
        // Shapes count from 1. Comparing the whole list also catches an unexpected extra shape on
        // the slide, which would appear as an empty entry.
        for (long i = 1; i <= data.GetShapes().GetCount(); ++i)
            left.push_back(data.GetShapes().GetItem(i).GetTags().GetItem(PPHelper::TagPicture));
        EXPECT_EQ(c.left, left) << c.what;
    }
}

TEST_F(HostDeckFixture, UpdateOneRenewsOnlyTheSelectedPicturesAndShowsNoBox) {
    HostProcess host({deck.string()});
    // Both shapes get the same readable description, the one named "Damaged" too, so the selection
    // is the only reason for one to be renewed and the other not.
    Tag(2, "Turned", LinkTest::Sample("solids.xml"));
    Tag(2, "Damaged", LinkTest::Sample("solids.xml"));
    std::string out;
    ASSERT_EQ(0, HostProcess::Control({"goto", "2"}, &out)) << out;
    ASSERT_EQ(0, HostProcess::Control({"select", "Turned"}, &out)) << out;
    EXPECT_EQ(0, RunEditor({"-UpdateOne"}, &out)) << out;
    EXPECT_EQ(std::string::npos, out.find("Updated")) << out;
    EXPECT_EQ("BMP", Shape(2, "Turned").GetTags().GetItem(PPHelper::TagType));
    EXPECT_EQ("", Shape(2, "Damaged").GetTags().GetItem(PPHelper::TagType));
}

TEST_F(HostDeckFixture, ADescriptionOfSeveralVariationsIsKeptWhole) {
    HostProcess host({deck.string()});
    const std::string description = LinkTest::Sample("grouped-variations.xml");
    Tag(1, "Cubes", description);
    std::string out;
    EXPECT_EQ(0, RunEditor({"/UpdateAll"}, &out)) << out;
    // This shows that the picture really was renewed; otherwise the equality below would also hold
    // for a job that had skipped it. The full comparison then catches a job that writes back only
    // the variation it drew.
    EXPECT_EQ("BMP", Shape(1, "Cubes").GetTags().GetItem(PPHelper::TagType));
    EXPECT_EQ(description, PPHelper::GetLongTag(Shape(1, "Cubes"), PPHelper::TagData));
}

namespace {

// The entries of a saved deck's package that hold pictures and tags, by
// name, with their bytes.
std::map<std::string, std::string> PicturesAndTags(const fs::path& deck) {
    // Single entries are compared and not the whole file, because a zip package also carries times
    // that differ between two saves. -Z1 lists one name per line, and -p writes an entry's bare
    // bytes to the output.
    std::string listing;
    EXPECT_EQ(0, HostTest::Run({"/usr/bin/unzip", "-Z1", deck.string()}, &listing));
    std::map<std::string, std::string> parts;
    std::istringstream lines(listing);
    for (std::string name; std::getline(lines, name);)
        if (name.rfind("ppt/media/", 0) == 0 || name.rfind("ppt/tags/", 0) == 0) {
            std::string bytes;
            HostTest::Run({"/usr/bin/unzip", "-p", deck.string(), name}, &bytes);
            parts[name] = bytes;
        }
    return parts;
}

// A job's output without its estimates of the time left.
std::string WithoutTimes(std::string text) {
    // Cuts from the comma through " left", whose 5 characters are added to the length. In "2 of 3,
    // about 10 s left" the comma is at 6 and " left" at 18, so 18 + 5 - 6 = 17 characters go and
    // "2 of 3" remains.
    for (std::size_t at; (at = text.find(", about ")) != std::string::npos;)
        text.erase(at, text.find(" left", at) + 5 - at);
    return text;
}

// A description whose scene has no colour of its own: its picture is made
// on the slide's.
std::string WithoutOwnBackground(std::string description) {
    // The searched text is 17 characters long, so the closing quote is looked for from there; the
    // 2 takes that quote and the space after it, which must therefore follow the attribute. For
    // "backgroundColor='#203040' " that is 24 + 2 = 26 characters. A description without the
    // attribute is returned unchanged.
    const std::size_t at = description.find("backgroundColor='");
    if (at != std::string::npos)
        description.erase(at, description.find('\'', at + 17) + 2 - at);
    return description;
}

// The colour (0xBBGGRR) of a 24-bit BMP's pixel at x, y (from the top).
std::uint32_t BmpPixel(const std::string& bmp, int x, int y) {
    // Puts a little-endian number together from its highest byte down. The cast to unsigned char
    // keeps bytes above 127 from being sign-extended, and at() throws on a file that is too short.
    const auto u32 = [&bmp](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(bmp.at(at + static_cast<std::size_t>(i)));
        return v;
    };
    // In a BMP the start of the pixels is stored at byte 10, the width at 18 and the height at 22.
    const std::uint32_t offset = u32(10), width = u32(18);
    const auto height = static_cast<std::int32_t>(u32(22));
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in (15 +
    // 3) / 4 * 4 = 16.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    // A positive height means the rows are stored from the bottom up, so y = 0 of a picture 100
    // high is row 99; a negative one means they run from the top. This is why the height is read
    // as signed.
    const int row = height > 0 ? height - 1 - y : y;
    const std::size_t at = offset + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x) * 3;
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp.at(i)));
    };
    // The file stores blue, green, red. With blue in the highest byte the result has the form the
    // slide colours use: the bytes 50 30 18 give 0x503018.
    return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
}

// Runs Dioramix1 with DIORAMIX_PICTURE_PROCESSES set for it.
int RunWithProcesses(const char* processes, std::vector<std::string> args, std::string& out) {
    // The variable is set in the test's own environment for the editor to inherit, and removed
    // afterwards so that later tests get the default number of processes.
    setenv("DIORAMIX_PICTURE_PROCESSES", processes, 1);
    const int code = RunEditor(std::move(args), &out);
    unsetenv("DIORAMIX_PICTURE_PROCESSES");
    return code;
}

} // namespace

// Five pictures are prepared, one of which cannot be made. The same starting deck is then renewed
// once in the job's own process and once with three picture processes, and the two runs must agree
// in exit code, messages and stored bytes.
TEST_F(HostDeckFixture, PicturesMadeSideBySideAreByteForByteThoseMadeOneAtATime) {
    {
        HostProcess host({deck.string()});
        Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
        Tag(2, "Turned", LinkTest::Sample("process-shapes.xml"), "2");
        // Without a colour of its own this scene depends on the slide's, set on the next line, so
        // the comparison also covers whether that colour reaches a picture process.
        Tag(2, "Damaged", WithoutOwnBackground(LinkTest::Sample("text-textures.xml")));
        PPHelper::SetSlideBackgroundColor(Deck().GetSlides().GetItem(2), 0x402010);
        const PptShapes shapes = Deck().GetSlides().GetItem(1).GetShapes();
        PPHelper::SetLongTag(shapes.AddShape(1, 400, 300, 200, 120), PPHelper::TagData,
                             LinkTest::Sample("connectors.xml"));
        // Its picture file is not beside the deck: left as it was, with a message.
        PPHelper::SetLongTag(shapes.AddShape(1, 20, 300, 200, 150), PPHelper::TagData,
                             LinkTest::Sample("slide-in-space.xml"));
        Deck().Save();
    }
    const fs::path base = work / "base.pptx";
    fs::copy_file(deck, base);
    struct Run {
        const char* processes;
        std::string out = {};
        int code = 0;
        std::map<std::string, std::string> parts = {};
    } runs[] = {{"0", {}, 0, {}}, {"3", {}, 0, {}}};
    for (Run& run : runs) {
        // Each run gets the untouched deck back under the same path, so neither starts from the
        // other's result and any path in the messages is the same.
        fs::copy_file(base, deck, fs::copy_options::overwrite_existing);
        HostProcess host({deck.string()});
        run.code = RunWithProcesses(run.processes, {"/UpdateAll"}, run.out);
        const fs::path saved = work / (std::string("renewed-") + run.processes + ".pptx");
        std::string out;
        ASSERT_EQ(0, HostProcess::Control({"saveas", saved.string()}, &out)) << out;
        run.parts = PicturesAndTags(saved);
    }
    // Only the run without picture processes is checked against fixed expectations: 4 of the 5
    // updated, and exit code 1 for the one left. The other run is then held to equal it.
    EXPECT_EQ(1, runs[0].code) << runs[0].out;
    EXPECT_NE(std::string::npos, runs[0].out.find("Updated 4 Dioramix images")) << runs[0].out;
    EXPECT_NE(std::string::npos, runs[0].out.find("quadrants.png")) << runs[0].out;
    EXPECT_EQ(runs[0].code, runs[1].code);
    EXPECT_EQ(WithoutTimes(runs[0].out), WithoutTimes(runs[1].out));
    // Equal sizes together with each name of the first being found in the second mean that both
    // have the same entries. The bytes are compared inside EXPECT_TRUE so that a difference does
    // not print whole pictures.
    ASSERT_EQ(runs[0].parts.size(), runs[1].parts.size());
    for (const auto& [name, bytes] : runs[0].parts) {
        ASSERT_TRUE(runs[1].parts.count(name)) << name;
        EXPECT_TRUE(bytes == runs[1].parts.at(name)) << name << " differs";
    }
}

TEST_F(HostDeckFixture, BatchPicturesAreMadeOnTheirSlidesBackgroundInEitherProcess) {
    // Slide 1 dark, slide 2 as the master; the scenes have no colour of their own.
    constexpr std::uint32_t Dark = 0x503018;
    {
        HostProcess host({deck.string()});
        Tag(1, "Cubes", WithoutOwnBackground(LinkTest::Sample("solids.xml")));
        Tag(2, "Turned", WithoutOwnBackground(LinkTest::Sample("solids.xml")));
        PPHelper::SetSlideBackgroundColor(Deck().GetSlides().GetItem(1), Dark);
        Deck().Save();
    }
    const fs::path base = work / "base.pptx";
    fs::copy_file(deck, base);
    for (const char* processes : {"0", "2"}) {
        fs::copy_file(base, deck, fs::copy_options::overwrite_existing);
        HostProcess host({deck.string()});
        // The colour slide 2 takes from its master is asked of the host and not written into the
        // test, which then does not depend on the deck's design.
        const std::uint32_t masterColour = PPHelper::GetSlideBackgroundColor(Deck().GetSlides().GetItem(2));
        std::string out;
        ASSERT_EQ(0, RunWithProcesses(processes, {"/UpdateAll"}, out)) << processes << "\n" << out;
        const fs::path saved = work / (std::string("renewed-") + processes + ".pptx");
        ASSERT_EQ(0, HostProcess::Control({"saveas", saved.string()}, &out)) << out;
        // The renewed pictures are the package's only BMPs; the top left
        // corner of each is background (the items lie in the frame's middle).
        std::vector<std::uint32_t> corners;
        for (const auto& [name, bytes] : PicturesAndTags(saved))
            if (name.size() > 4 && name.substr(name.size() - 4) == ".bmp")
                corners.push_back(BmpPixel(bytes, 0, 0));
        ASSERT_EQ(2u, corners.size()) << processes;
        // Names in the package do not tell which slide a picture belongs to, so both lists are
        // sorted and compared as sets. Pictures drawn on one common background would give the same
        // colour twice and fail.
        std::sort(corners.begin(), corners.end());
        std::vector<std::uint32_t> wanted{Dark, masterColour};
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(wanted, corners) << processes << " processes";
    }
}

TEST_F(HostDeckFixture, APictureLeftPendingByAJobThatEndedIsResolvedByTheNext) {
    struct Case {
        const char* what;
        bool oldPictureThere;
        const char* message;
    } cases[] = {
        // Ended before the old picture was deleted: the new one goes.
        {"old picture there", true, "Updated 1 Dioramix image"},
        // Ended after: the pending one is the renewed picture and stays.
        {"old picture gone", false, "Updated 2 Dioramix images"},
    };
    for (const Case& c : cases) {
        // The deck file is put back for each case, so that both begin with the same shapes and
        // ids.
        fs::copy_file(fs::path(DM_SOURCE_DIR) / "Server/link/tests/testdata/deck.pptx", deck,
                      fs::copy_options::overwrite_existing);
        HostProcess host({deck.string()});
        Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
        const PptShapes shapes = Deck().GetSlides().GetItem(1).GetShapes();
        const long before = shapes.GetCount();
        // Builds what an interrupted job leaves behind: a hidden new picture with its description
        // and a pending tag holding the id of the picture it was to replace. The count was taken
        // before it was added.
        const PptShape left = shapes.AddShape(1, 10, 10, 100, 80);
        PPHelper::SetLongTag(left, PPHelper::TagData, LinkTest::Sample("solids.xml"));
        left.SetVisible(0);
        // In the second case the tag names an id that no shape of the deck is expected to have,
        // which stands for an old picture already deleted.
        const long oldId = c.oldPictureThere ? Shape(1, "Cubes").GetId() : 987654;
        left.GetTags().Add(PPHelper::TagPending, std::to_string(oldId));
        std::string out;
        EXPECT_EQ(0, RunEditor({"/UpdateAll"}, &out)) << c.what << "\n" << out;
        EXPECT_NE(std::string::npos, out.find(c.message)) << c.what << "\n" << out;
        // With the old picture there, the left-over is removed and only "Cubes" is renewed: the
        // count is as before, with 1 update. With it gone, the left-over stays and is renewed too:
        // one shape more, with 2 updates.
        EXPECT_EQ(before + (c.oldPictureThere ? 0 : 1), shapes.GetCount()) << c.what;
        for (long i = 1; i <= shapes.GetCount(); ++i)
            EXPECT_EQ("", shapes.GetItem(i).GetTags().GetItem(PPHelper::TagPending)) << c.what;
    }
}

TEST_F(HostDeckFixture, APictureTooLargeToFetchIsSkippedAndTheJobGoesOn) {
    {
        HostProcess host({deck.string()});
        Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
        // A short placeholder that the script below finds in the saved package and swaps for the
        // long text, so the host never has to take the long text through a tagging call.
        Tag(2, "Turned", "HUGE-DESCRIPTION");
        Tag(2, "Damaged", LinkTest::Sample("solids.xml"));
        Deck().Save();
    }
    // One plain tag of 65 MB, as another program may write it: more than one
    // answer of the host may carry.
    std::string out;
    ASSERT_EQ(0,
              HostTest::Run(
                  {"/usr/bin/python3", "-c",
                   "import sys, zipfile\n"
                   "src, dst = sys.argv[1], sys.argv[2]\n"
                   "with zipfile.ZipFile(src) as a, zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as b:\n"
                   "    for i in a.infolist():\n"
                   "        d = a.read(i.filename)\n"
                   "        d = d.replace(b'HUGE-DESCRIPTION', b'<Dioramix ' + b'x' * (65 << 20))\n"
                   "        b.writestr(i, d)\n",
                   deck.string(), (work / "huge.pptx").string()},
                  &out))
        << out;
    // Read ahead for picture processes, or as it comes in the job's own.
    for (const char* processes : {"2", "0"}) {
        SCOPED_TRACE(std::string(processes) + " picture processes");
        HostProcess host({(work / "huge.pptx").string()});
        ASSERT_FALSE(App().IsEmpty());
        EXPECT_EQ(1, RunWithProcesses(processes, {"/UpdateAll"}, out)) << out.substr(0, 2000);
        // The counts show that the job went on past the picture it could not fetch: the readable
        // ones on both slides are renewed. The output is cut to 2000 characters in failure
        // messages in case it carries the long text.
        EXPECT_NE(std::string::npos, out.find("Updated 2 Dioramix images")) << out.substr(0, 2000);
        EXPECT_NE(std::string::npos, out.find("\"Turned\" on slide 2")) << out.substr(0, 2000);
        EXPECT_EQ(std::string::npos, out.find("the job ended here")) << out.substr(0, 2000);
        EXPECT_EQ("BMP", Shape(1, "Cubes").GetTags().GetItem(PPHelper::TagType));
        EXPECT_EQ("BMP", Shape(2, "Damaged").GetTags().GetItem(PPHelper::TagType));
        EXPECT_EQ("", Shape(2, "Turned").GetTags().GetItem(PPHelper::TagType));
    }
}

// Renewed pictures are shown with white as their transparent colour: white
// items (faces, text) must cover the slide, whatever the scene's background.
TEST_F(HostDeckFixture, WhiteItemsOfARenewedPictureCoverTheSlide) {
    // ImageMagick has to be set up in the test's own process before it reads the exported slide
    // below.
    DmRenderer::InitializeMagickOnce();
    const std::string box = "<Shape id='1' type='Rectangle'><Position position='0,0,0' size='150,100,0'/>"
                            "<DisplayProperties><Fill color='#FFFFFF'/><Line color='#FFFFFF'/>"
                            "</DisplayProperties></Shape>";
    struct Case {
        const char* what;
        const char* scene;
    } cases[] = {
        {"opaque dark background", " backgroundColor='#203040' hasTransparentBackground='0'"},
        {"see-through background", " backgroundColor='#203040'"},
    };
    int turn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(fs::path(DM_SOURCE_DIR) / "Server/link/tests/testdata/deck.pptx", deck,
                      fs::copy_options::overwrite_existing);
        HostProcess host({deck.string()});
        const PptSlide slide = Deck().GetSlides().GetItem(1);
        // The red slide makes a gap easy to tell: where it shows through, red is about 0.75 (C0 is
        // 192 of 255) and green and blue are 0, so all three checks at the centre fail.
        PPHelper::SetSlideBackgroundColor(slide, 0x0000C0); // dark red (0xBBGGRR)
        Tag(1, "Cubes",
            std::string("<Dioramix majorVersion='1' minorVersion='500'><Scene") + c.scene + ">" + box +
                "</Scene></Dioramix>");
        std::string out;
        ASSERT_EQ(0, RunEditor({"/UpdateAll"}, &out)) << out;
        const PptShape cubes = Shape(1, "Cubes");
        ASSERT_EQ("BMP", cubes.GetTags().GetItem(PPHelper::TagType)) << out;
        const fs::path folder = work / ("slides-" + std::to_string(++turn));
        ASSERT_EQ(0, HostProcess::Control({"export", folder.string()}, &out)) << out;
        Magick::Image slidePicture((folder / "slide-1.png").string());
        // The export is 960 pixels wide; the slide's width in points.
        float slideWidth = 0, slideHeight = 0;
        PPHelper::GetSlideSize(App(), slideWidth, slideHeight);
        // Pixels per point, used for both axes since the export keeps the slide's proportions. On
        // a slide 720 points wide it would be 960 / 720 = 1.33, and a picture centred at 180
        // points would be looked up at pixel 240.
        const double scale = slidePicture.columns() / slideWidth;
        const int x = static_cast<int>((cubes.GetLeft() + cubes.GetWidth() / 2) * scale);
        const int y = static_cast<int>((cubes.GetTop() + cubes.GetHeight() / 2) * scale);
        const Magick::ColorRGB centre = slidePicture.pixelColor(x, y);
        // The limit is 0.95 and not full white, so a shade just off white passes as well, while
        // the slide or the scene's dark background does not.
        EXPECT_GT(centre.red(), 0.95) << "the white box at the picture's centre";
        EXPECT_GT(centre.green(), 0.95) << "the white box at the picture's centre";
        EXPECT_GT(centre.blue(), 0.95) << "the white box at the picture's centre";
    }
}
