#include "Server/render/picture/PictureFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using DmRenderer::BgrPixels;
using DmRenderer::PictureFrame;

namespace {

constexpr int kWidth = 7, kHeight = 5;
constexpr std::size_t kStride = 24; // 21 bytes of pixels, padded

// A rendered bitmap, rows bottom-up: greys and whites, a colour per pixel.
std::shared_ptr<std::vector<std::uint8_t>> Bitmap() {
    auto bits = std::make_shared<std::vector<std::uint8_t>>(kStride * kHeight, 0xEE);
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = bits->data() + static_cast<std::size_t>(row) * kStride + x * 3;
            const bool white = (x + row) % 3 == 0;
            p[0] = white ? 255 : static_cast<std::uint8_t>(10 * x);
            p[1] = white ? 255 : static_cast<std::uint8_t>(20 * row);
            p[2] = white ? 255 : 254;
        }
    return bits;
}

std::vector<std::uint8_t> Pixels(const PictureFrame& f) {
    std::vector<std::uint8_t> all;
    for (int y = 0; y < f.Height(); ++y)
        all.insert(all.end(), f.Row(y), f.Row(y) + f.Width() * f.Channels());
    return all;
}

} // namespace

TEST(PictureFrameTest, HeldBitmapIsReadInPlaceAsACopyWouldHoldIt) {
    const Desktop::Rect inner{1, 2, 6, 4};
    for (const Desktop::Rect* crop : {static_cast<const Desktop::Rect*>(nullptr), &inner}) {
        auto bits = Bitmap();
        std::string error;
        const auto copy = PictureFrame::FromBitmap({bits->data(), kWidth, kHeight, kStride}, crop, error);
        auto shared = PictureFrame::FromBitmap({bits->data(), kWidth, kHeight, kStride, bits}, crop, error);
        ASSERT_TRUE(copy && shared);
        EXPECT_FALSE(copy->SharesBitmap());
        EXPECT_TRUE(shared->SharesBitmap());
        bits.reset(); // the frame holds the pixels now
        ASSERT_EQ(shared->Width(), copy->Width());
        ASSERT_EQ(shared->Height(), copy->Height());
        EXPECT_EQ(Pixels(*shared), Pixels(*copy));
        EXPECT_EQ(std::as_const(*shared).Pixel(2, 1)[1], copy->Pixel(2, 1)[1]);

        // A change is made to a copy of its own; the bitmap stays as it was.
        PictureFrame other = *shared;
        other.Pixel(0, 0)[0] = 1;
        EXPECT_FALSE(other.SharesBitmap());
        EXPECT_TRUE(shared->SharesBitmap());
        EXPECT_EQ(Pixels(*shared), Pixels(*copy));
        EXPECT_EQ(other.Pixel(0, 0)[0], 1);
        EXPECT_EQ(other.Pixel(1, 0)[0], copy->Pixel(1, 0)[0]);
    }
}

TEST(PictureFrameTest, MasksAndTransparencyGiveTheSameResultOnHeldBitmaps) {
    auto bits = Bitmap(), maskBits = Bitmap();
    // The mask: black items on white.
    for (std::size_t i = 0; i < maskBits->size(); ++i)
        (*maskBits)[i] = (*maskBits)[i] == 255 ? 255 : 0;
    const std::vector<std::uint8_t> unchanged = *bits, maskUnchanged = *maskBits;
    std::string error;
    auto frames = [&](bool held) {
        const BgrPixels image{bits->data(), kWidth, kHeight, kStride, held ? bits : nullptr};
        const BgrPixels mask{maskBits->data(), kWidth, kHeight, kStride, held ? maskBits : nullptr};
        std::vector<PictureFrame> out;
        PictureFrame still = *PictureFrame::FromBitmap(image, nullptr, error);
        EXPECT_TRUE(still.ApplyStillMask(*PictureFrame::FromBitmap(mask, nullptr, error)));
        out.push_back(std::move(still));
        PictureFrame animated = *PictureFrame::FromBitmap(image, nullptr, error);
        EXPECT_TRUE(animated.ApplyAnimationMask(mask, nullptr));
        out.push_back(std::move(animated));
        PictureFrame clear = *PictureFrame::FromBitmap(image, nullptr, error);
        clear.MakeWhiteTransparent();
        out.push_back(std::move(clear));
        return out;
    };
    const auto copied = frames(false), held = frames(true);
    for (std::size_t i = 0; i < copied.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(held[i].SharesBitmap());
        EXPECT_EQ(held[i].Channels(), copied[i].Channels());
        EXPECT_EQ(Pixels(held[i]), Pixels(copied[i]));
    }
    EXPECT_EQ(*bits, unchanged);
    EXPECT_EQ(*maskBits, maskUnchanged);
}

// A still picture is shown with white as its transparent colour: after its
// mask, pure white marks exactly the background, as in an animation frame,
// so white items (white text, white faces) stay opaque.
TEST(PictureFrameTest, PureWhiteMarksOnlyTheBackgroundOfAStill) {
    auto bits = Bitmap(), maskBits = Bitmap();
    // The mask: items black on a white background; the items hold white
    // pixels of their own where the picture is white off the background.
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* m = maskBits->data() + static_cast<std::size_t>(row) * kStride + x * 3;
            const bool background = x < 2;
            m[0] = m[1] = m[2] = background ? 255 : 0;
        }
    std::string error;
    PictureFrame still = *PictureFrame::FromBitmap({bits->data(), kWidth, kHeight, kStride}, nullptr, error);
    const PictureFrame mask =
        *PictureFrame::FromBitmap({maskBits->data(), kWidth, kHeight, kStride}, nullptr, error);
    ASSERT_TRUE(still.ApplyStillMask(mask));
    int whiteItems = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = std::as_const(still).Pixel(x, y);
            const std::uint8_t* before =
                bits->data() + static_cast<std::size_t>(kHeight - 1 - y) * kStride + x * 3;
            const bool background = x < 2;
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(background, white);
            EXPECT_EQ(background ? 0 : 255, p[3]);
            if (!background && before[0] == 255 && before[1] == 255 && before[2] == 255) {
                ++whiteItems;
                EXPECT_EQ(254, p[0]); // as near white as can be
            }
        }
    EXPECT_GT(whiteItems, 0) << "the fixture has white item pixels";
}
