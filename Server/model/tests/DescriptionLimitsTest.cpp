/*
 * Checks that oversized or badly versioned descriptions are refused with one clear message. A
 * single table of texts at and just beyond each limit runs through both loaders, the scene and the
 * image description, so the two cannot drift apart. The last test covers the picture size check,
 * which returns its reason as text instead of showing a message.
 */
#include "Server/model/DescriptionLimits.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/tests/support/DescriptionFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace DmData;

namespace {

// Wraps items in a complete document. The default root has a version that loads without a message,
// so a message can only come from the items; the version test passes its own root instead.
std::string Describe(const std::string& items,
                     const std::string& root = "majorVersion='1' minorVersion='500'") {
    return "<Dioramix " + root + "><Scene>" + items + "</Scene></Dioramix>";
}

// `count` items side by side.
std::string Items(int count) {
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<Item id='" + std::to_string(i) + "'/>";
    return items;
}

// An item inside `depth` groups, each inside the next.
std::string Nested(int depth) {
    // Item 0 sits in group 1, and each group names the next as its parent until the last, which
    // has -1 for none. With depth 2 the parents are 0 in 1, 1 in 2, and 2 in none.
    std::string items = "<Item id='0' parentGroup='1'/>";
    for (int g = 1; g <= depth; ++g)
        items += "<Item id='" + std::to_string(g) + "' parentGroup='" +
                 std::to_string(g < depth ? g + 1 : -1) + "'/>";
    return items;
}

struct LimitCase {
    const char* what;
    std::string text;
    const char* reason; // in the message; null when it loads
};

// Sizes in the messages are rounded up: 64 KB and one byte reads as 65 KB. In the last case the
// attribute alone fills 16 MB and the markup around it goes beyond, which reads as 17 MB.
std::vector<LimitCase> LimitCases() {
    return {
        {"items at the limit", Describe(Items(10000)), nullptr},
        {"one item too many", Describe(Items(10001)), "it holds 10001 items, more than the 10000 allowed"},
        {"groups nested to the limit", Describe(Nested(100)), nullptr},
        {"groups nested one too deep", Describe(Nested(101)),
         "its groups are nested 101 deep, more than the 100 allowed"},
        {"a text at the limit",
         Describe("<Item id='0'><Text>" + std::string(64 << 10, 'x') + "</Text></Item>"), nullptr},
        {"a text too long",
         Describe("<Item id='0'><Text>" + std::string((64 << 10) + 1, 'x') + "</Text></Item>"),
         "the text of one item holds 65 KB, more than the 64 KB allowed"},
        {"a description too large", Describe("<Item id='0' note='" + std::string(16 << 20, 'x') + "'/>"),
         "its description holds 17 MB, more than the 16 MB allowed"},
    };
}

// Runs the cases through a loader: refused ones show the reason in one
// message and leave nothing loaded.
void CheckLimits(const std::function<bool(const std::string&)>& load, DmTest::RecordingMessageBoxes& boxes) {
    for (const LimitCase& c : LimitCases()) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by all cases, so messages of the previous case must go first.
        boxes.shown.clear();
        EXPECT_EQ(c.reason == nullptr, load(c.text));
        if (c.reason) {
            ASSERT_EQ(1u, boxes.shown.size());
            EXPECT_EQ("This Dioramix image cannot be loaded: " + std::string(c.reason) + ".", boxes.shown[0]);
        } else {
            // The streamed text is evaluated only when the check fails, and then there is an entry
            // 0 to read.
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0];
        }
    }
}

class SceneLimits : public DmTest::DescriptionFixture {};
class ImageDescriptionLimits : public DmTest::ImageDescriptionFixture {};

} // namespace

TEST_F(SceneLimits, DescriptionsBeyondTheLimitsAreRefusedWithTheReason) {
    CheckLimits(
        [](const std::string& text) {
            Scene scene(false);
            const bool loaded = scene.LoadDocumentXml(text, 0, 0);
            // The scene is new for each case, so active items can come only from this text. A
            // refused text must not leave part of its items behind.
            EXPECT_EQ(loaded, !scene.GetActiveItems().empty());
            return loaded;
        },
        boxes);
}

TEST_F(ImageDescriptionLimits, DescriptionsBeyondTheLimitsAreRefusedWithTheReason) {
    CheckLimits(
        [this](const std::string& text) {
            const bool loaded = Description().LoadXmlText(text, 0);
            // The same rule for the image description, whose variations show whether anything was
            // loaded.
            EXPECT_EQ(loaded, !Description().GetVariations().empty());
            return loaded;
        },
        boxes);
}

// A version that is no number is said to be so; one too large for a number
// is a later version, not an earlier one.
TEST_F(SceneLimits, AbsurdVersionsGetTheirOwnMessage) {
    // The first version exceeds even an unsigned 64-bit integer, so a plain integer conversion
    // would not do. It and 1e300 must still count as later versions.
    const struct {
        const char* version;
        unsigned message;
    } cases[] = {
        {"99999999999999999999", MsgLaterMajorVersion},
        {"1e300", MsgLaterMajorVersion},
        {"-7", MsgEarlierMajorVersion},
        {"one", MsgVersionNotANumber},
        {"", MsgVersionNotANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        boxes.shown.clear();
        Scene scene(false);
        EXPECT_FALSE(
            scene.LoadDocumentXml(Describe(Items(1), "majorVersion='" + std::string(c.version) + "'"), 0, 0));
        ASSERT_EQ(1u, boxes.shown.size());
        std::string expected = DmControl::LoadResourceString(c.message);
        // Some messages quote the version and others do not, so the placeholder is filled in only
        // where there is one.
        if (const size_t at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, c.version);
        EXPECT_EQ(expected, boxes.shown[0]);
    }
}

TEST(PictureLimits, PicturesBeyondTheStatedSizeAreRefused) {
    // Each side and the area are limited separately. 8192 x 4096 is 33554432 pixels, 32 times 1024
    // squared, and still passes. 8193 x 10 is small but too wide, and 8000 x 8000 has allowed
    // sides but 64000000 pixels.
    const struct {
        int width, height;
        bool made;
    } cases[] = {
        {8192, 4096, true}, {1600, 1200, true}, {8193, 10, false}, {10, 8193, false}, {8000, 8000, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.made, PictureSizeProblem(c.width, c.height).empty()) << c.width << "x" << c.height;
    // Both limits are broken here, and one text names the two together.
    EXPECT_EQ(
        "the picture size 16384x16384 is too large: at most 8192 pixels a side and 32 million pixels in all",
        PictureSizeProblem(16384, 16384));
}
