/*
 * Exercises the image helpers through real files in a temporary folder: loading, finding an
 * encoder by MIME type, saving, and turning a picture into a drawing bitmap. One small sample with
 * opaque, half-transparent and fully transparent pixels feeds the saving tests. The round trip
 * saves it as PNG, loads it again and converts the loaded copy, so a fault in an early step also
 * shows in the later checks.
 */
#include "Server/model/base/GdiplusHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace DmRenderer;

namespace {

class GdiplusHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("dm-gdiplus-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const char* name) const { return (folder / name).string(); }

    fs::path folder;
};

// 3 x 2: red, green, half-transparent blue / white, black, transparent.
std::vector<std::uint8_t> SamplePixels() {
    // Four bytes a pixel in the order blue, green, red, alpha, top row first. The last pixel has
    // colour 9 under alpha 0, so that laying it over black gives a visibly different result.
    return {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 128, 255, 255, 255, 255, 0, 0, 0, 255, 9, 9, 9, 0};
}

TEST_F(GdiplusHelpersTest, NothingLoadsFromMissingOrUnreadableFiles) {
    EXPECT_EQ(LoadGdiplusBitmap(Path("missing.png")), nullptr);
    std::ofstream(Path("text.png")) << "not a picture";
    EXPECT_EQ(LoadGdiplusBitmap(Path("text.png")), nullptr);
    EXPECT_EQ(CreateCBitmapFromGdiplus(nullptr), nullptr);
    EXPECT_FALSE(SaveGdiplusImage(nullptr, Path("x.png"), "image/png"));
}

TEST_F(GdiplusHelpersTest, EncodersAreFoundByExactMimeType) {
    ImageEncoder encoder;
    for (const char* mime : {"image/png", "image/gif", "image/jpeg", "image/bmp", "image/tiff"}) {
        EXPECT_GE(GetEncoderClsid(mime, encoder), 0) << mime;
        EXPECT_EQ(encoder.mimeType, mime);
    }
    EXPECT_EQ(GetEncoderClsid("image/PNG", encoder), -1);
    EXPECT_EQ(GetEncoderClsid("image/webp", encoder), -1);

    const auto pixels = SamplePixels();
    auto bitmap = GdiplusBitmap::FromPixels(3, 2, pixels.data());
    std::ofstream(Path("keep.png")) << "old";
    // The type differs only in case, so no encoder is found, and the failed save must leave the
    // existing file untouched.
    EXPECT_FALSE(SaveGdiplusImage(bitmap.get(), Path("keep.png"), "Image/png"));
    std::ifstream in(Path("keep.png"));
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "old");
}

TEST_F(GdiplusHelpersTest, PngRoundTripKeepsPixelsAndDrawingBitmapLiesOverBlack) {
    const auto pixels = SamplePixels();
    auto bitmap = GdiplusBitmap::FromPixels(3, 2, pixels.data());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(SaveGdiplusImage(bitmap.get(), Path("p.png"), "image/png"));

    auto loaded = LoadGdiplusBitmap(Path("p.png"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    const auto back = loaded->Pixels();
    // The index i - i % 4 + 3 is the alpha byte of the same pixel: for i = 21 it is 23, which
    // holds 0, so that colour byte is skipped. Alpha itself is compared for each pixel.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The colour of a fully transparent pixel is free.
        if (i % 4 == 3 || pixels[i - i % 4 + 3] != 0) {
            EXPECT_NEAR(back[i], pixels[i], 1) << i;
        }
    }

    auto gdi = CreateCBitmapFromGdiplus(loaded.get());
    ASSERT_NE(gdi, nullptr);
    ASSERT_EQ(gdi->bits.size(), 3u * 2u * 4u);
    // Bottom-up: the first row is the picture's second.
    const std::uint8_t* white = &gdi->bits[0];
    EXPECT_EQ(white[0], 255);
    const std::uint8_t* transparent = &gdi->bits[2 * 4];
    EXPECT_EQ(transparent[0], 0);
    EXPECT_EQ(transparent[3], 255);
    // Second stored row, third pixel. Blue 255 at alpha 128 over black gives 255 * 128 / 255 =
    // 128.
    const std::uint8_t* halfBlue = &gdi->bits[(3 + 2) * 4];
    EXPECT_NEAR(halfBlue[0], 128, 1);
}

} // namespace
