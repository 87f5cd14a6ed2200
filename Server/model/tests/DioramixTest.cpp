/*
 * Loads short descriptions into the image description and checks what it reports about library
 * images, versions and its place in the target frame. Loading parses the text and shows any
 * message through the recorded boxes; Apply then carries the frame and flags over to the scene and
 * the document. SetTarget comes before loading and Apply after it, as the last test shows.
 */
#include "Server/model/Dioramix.h"
#include "Server/model/Context.h"
#include "Server/model/ItemReaderRegistry.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/tests/support/DescriptionFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace DmData;

namespace {

using ImageDescriptionTest = DmTest::ImageDescriptionFixture;

} // namespace

TEST_F(ImageDescriptionTest, LibraryAttributes) {
    struct Case {
        std::string attributes;
        bool library, own, blue;
    };
    // An image is a library image as soon as it has a category. It counts as own only without a
    // company and outside 'User Images', and the blue scheme follows own unless the attribute
    // switches it off with '0'.
    const Case cases[] = {
        {" libraryCategory='Arrows'", true, true, true},
        {" libraryCategory='User Images'", true, false, false},
        {" libraryCategory='Arrows' libraryCompany='Other'", true, false, false},
        {" libraryCategory='Arrows' libraryCompany='kmb'", true, false, false},
        {" libraryCategory='Arrows' useBlueScheme='0'", true, true, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Dioramix& d = Description();
        d.LoadXmlText("<Dioramix majorVersion='1' minorVersion='500'" + c.attributes +
                          " libraryFrameWidth='320' libraryFrameHeight='240'><Scene/></Dioramix>",
                      0);
        EXPECT_EQ(c.library, d.IsLibraryImage());
        EXPECT_EQ(c.own, d.IsOwnLibraryImage());
        EXPECT_EQ(c.blue, d.UseBlueScheme());
        // The frame size is read in every case, including the last one, which is no library image.
        EXPECT_EQ(320.0, d.GetLibraryFrameWidth());
        EXPECT_EQ(240.0, d.GetLibraryFrameHeight());
    }
}

TEST_F(ImageDescriptionTest, VersionComparisonAndMessages) {
    Dioramix& d = Description();
    ASSERT_TRUE(d.LoadXmlText("<Dioramix majorVersion='1' minorVersion='500'><Scene/></Dioramix>", 0));
    // The major version decides first and the minor only on a tie. Version 1.500 is at least 0.900
    // although 500 is less than 900, and it is below 2.0 although 500 is more than 0.
    EXPECT_TRUE(d.IsVersionAtLeast(1, 500));
    EXPECT_FALSE(d.IsVersionAtLeast(1, 501));
    EXPECT_TRUE(d.IsVersionAtLeast(0, 900));
    EXPECT_FALSE(d.IsVersionAtLeast(2, 0));

    struct Case {
        std::string text;
        std::vector<unsigned> messages;
        bool result;
    };
    // A later minor version warns but still loads, while a later major version or a missing
    // version is refused. A document without a scene fails with no message at all, so callers must
    // look at the result and not wait for a box.
    const Case cases[] = {
        {"<Dioramix majorVersion='1' minorVersion='600'><Scene/></Dioramix>", {2022}, true},
        {"<Dioramix majorVersion='3' minorVersion='0'><Scene/></Dioramix>", {2020}, false},
        {"<Dioramix><Scene/></Dioramix>", {2021}, false},
        {"<Dioramix majorVersion='1' minorVersion='500'/>", {}, false},
        {"<Wrong/>", {2023}, false},
        {"<Dioramix majorVersion='1'", {2023}, false},
        {"", {2023}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, since the whole list is compared and an extra message must fail
        // too.
        boxes.shown.clear();
        std::vector<std::string> expected;
        for (unsigned id : c.messages)
            expected.push_back(DmControl::LoadResourceString(id));
        EXPECT_EQ(c.result, d.LoadXmlText(c.text, 3));
        EXPECT_EQ(expected, boxes.shown);
        EXPECT_EQ(3, d.GetListShapeIndex()); // kept also when loading failed
    }
}

TEST_F(ImageDescriptionTest, ApplyReadsTheTargetFrameAndTheFlags) {
    Dioramix& d = Description();
    d.SetTarget(100, 50, 400, 100, true, true, false);
    ASSERT_TRUE(
        d.LoadXmlText("<Dioramix majorVersion='1' minorVersion='500' libraryCategory='Shapes' "
                      "libraryFrameWidth='200' libraryFrameHeight='100'><Scene frameLeft='90'/></Dioramix>",
                      0));
    // Drops the flags set so far, so that the list below holds only what Apply sends.
    document.flags.clear();
    d.Apply(-1);
    Scene& scene = TheScene();
    EXPECT_DOUBLE_EQ(2.0, scene.GetScaleX()); // designed for 200 points, placed at 400
    EXPECT_DOUBLE_EQ(1.0, scene.GetScaleY());
    // The offset comes from the target's 100 less the frameLeft of 90, which gives 10. The text
    // gives no other frame position, and y stays 0 although 50 was passed to SetTarget.
    double x = 0, y = 0;
    scene.GetTargetOffset(x, y);
    EXPECT_DOUBLE_EQ(10.0, x);
    EXPECT_DOUBLE_EQ(0.0, y);
    EXPECT_TRUE(scene.IsFrameMarker());
    EXPECT_TRUE(scene.IsDraftQuality());
    // Apply sets the flag exactly once, to false: placing an image does not count as an edit by
    // the user.
    EXPECT_EQ(std::vector<bool>{false}, document.flags);
    // This counter was not cleared above, so it also shows that loading alone updates no views.
    EXPECT_EQ(1, document.updates);
    EXPECT_FALSE(d.HasSchemeColorChanges());
}
