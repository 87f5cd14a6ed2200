// Pictures made from descriptions through the process's context, as the
// command line's --render does.
#include "Server/render/picture/DescriptionPicture.h"

#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/model/Context.h"
#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// A file that cannot be opened yields an empty string, which the callers' size checks then catch.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first, and needs at + 3 to lie inside the string. The casts matter
// where char is signed: byte 0xC8 would otherwise count as -56 and spoil the higher bits, instead
// of giving 200. The top byte is widened to 32 unsigned bits so that its shift stays out of an
// int's sign bit.
std::uint32_t Le32(const std::string& d, size_t at) {
    return static_cast<std::uint8_t>(d[at]) | static_cast<std::uint8_t>(d[at + 1]) << 8 |
           static_cast<std::uint8_t>(d[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24;
}

class DescriptionPicture : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // Settings and data are pointed at the scratch folder before the old context is destroyed,
        // so a context made later in the test starts under these paths and not the user's.
        scratch.SetEnv("DIORAMIX_REGISTRY", scratch.Folder() + "registry.json");
        scratch.SetEnv("XDG_DATA_HOME", scratch.Folder() + "data");
        DmControl::Context::DestroyInstance();
        DmControl::Context::SetServicesMaker(nullptr);
    }
    // This runs before the fixture's members are destroyed, so the context goes while the scratch
    // folder still exists.
    void TearDown() override { DmControl::Context::DestroyInstance(); }

    ScratchFolder scratch;
};

TEST_F(DescriptionPicture, SampleShapesBecomeAStillPicture) {
    DmRenderer::DescriptionPictureJob job;
    job.description = ReadFile(std::filesystem::path(DM_SOURCE_DIR) / "samples" / "process-shapes.xml");
    job.outputFile = scratch.Folder() + "shapes.bmp";
    job.width = 200;
    job.height = 150;
    job.best = false;
    job.antialiasLevel = 0;
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;

    const std::string bmp = ReadFile(job.outputFile);
    // A bitmap file has a 14-byte file header and a 40-byte information header, so the fields read
    // below exist once the size passes 54: pixel offset at 10, width at 18, height at 22.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ("BM", bmp.substr(0, 2));
    EXPECT_EQ(200u, Le32(bmp, 18));
    EXPECT_EQ(150u, Le32(bmp, 22));
    // The shapes cover part of the white background.
    const size_t offset = Le32(bmp, 10);
    size_t coloured = 0;
    // Stepping by three bytes works because a row of 200 pixels takes 600 bytes, a multiple of
    // four, and so has no padding.
    for (size_t i = offset; i + 2 < bmp.size(); i += 3)
        if (static_cast<std::uint8_t>(bmp[i]) < 200 || static_cast<std::uint8_t>(bmp[i + 1]) < 200 ||
            static_cast<std::uint8_t>(bmp[i + 2]) < 200)
            ++coloured;
    // The limit is one percent of the picture: 300 of 30000 pixels.
    EXPECT_GT(coloured, 200u * 150u / 100u);
}

// The picture shows the description's frame as the editor's window over it
// would: a shape at the frame's centre lands at the picture's centre, at the
// frame's scale (a 400 x 300 point frame in a 200 x 150 picture: half a pixel
// per point).
TEST_F(DescriptionPicture, FrameCentreIsThePictureCentre) {
    DmRenderer::DescriptionPictureJob job;
    job.description = "<Dioramix majorVersion='1' minorVersion='500'>"
                      "<Scene hasTransparentBackground='0' frameLeft='300' frameTop='200' frameWidth='400'"
                      " frameHeight='300' frameOrientationIsPortrait='0'>"
                      "<Shape id='0' type='Rectangle'><Position position='0,0,0' size='200,150,0'/>"
                      "<DisplayProperties><Fill color='#000000'/><Line color='#000000'/></DisplayProperties>"
                      "</Shape></Scene></Dioramix>";
    job.outputFile = scratch.Folder() + "centre.bmp";
    job.width = 200;
    job.height = 150;
    job.best = false;
    job.antialiasLevel = 0;
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;

    const std::string bmp = ReadFile(job.outputFile);
    ASSERT_GT(bmp.size(), 54u);
    const size_t offset = Le32(bmp, 10);
    const int width = static_cast<int>(Le32(bmp, 18));
    const int height = static_cast<int>(Le32(bmp, 22));
    // Bitmap rows are padded to a multiple of four bytes. Here 600 stays 600; a width of 201 would
    // turn 603 into 604.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // The bounds start inside out, so the first dark pixel sets all four. If there is none, right
    // stays below left and the check after the loop fails.
    int left = width, right = -1, bottom = height, top = -1; // rows count upward
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = offset + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            ASSERT_LT(at + 2, bmp.size());
            // One channel is enough to tell the black shape from the white background.
            if (static_cast<std::uint8_t>(bmp[at + 1]) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
    ASSERT_GE(right, left) << "the shape is not in the picture";
    // The bounds include their last pixel, hence the + 1: columns 50 to 149 have their centre at
    // 100, half of 200.
    EXPECT_NEAR(width / 2.0, (left + right + 1) / 2.0, 2.0);
    EXPECT_NEAR(height / 2.0, (bottom + top + 1) / 2.0, 2.0);
    // At half a pixel per point the 200 x 150 shape should cover 100 x 75 pixels, with some room
    // for its outline and edge rounding.
    EXPECT_NEAR(100.0, right + 1 - left, 6.0);
    EXPECT_NEAR(75.0, top + 1 - bottom, 6.0);
}

TEST_F(DescriptionPicture, UnreadableDescriptionWritesNothing) {
    DmRenderer::DescriptionPictureJob job;
    // The text breaks off inside a tag, so it cannot be parsed. The job must then give a message
    // and leave no file behind.
    job.description = "<Dioramix majorVersion='1'><Scene";
    job.outputFile = scratch.Folder() + "none.bmp";
    std::string error;
    EXPECT_FALSE(DmRenderer::RenderDescriptionPicture(job, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(job.outputFile));
}

} // namespace
