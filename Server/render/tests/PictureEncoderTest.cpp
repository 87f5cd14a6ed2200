/*
 * Holds the BMP and GIF encoders to what ImageMagick itself produces, largely byte for byte.
 * Frames from Pattern or set by hand go through the encoder; a BMP is compared with ImageMagick's
 * file of the same pixels, while a GIF is read back and rewritten by ImageMagick. The rewriting
 * covers how the file is coded but not which palette was chosen, so other checks decode the GIF
 * and look at colours and transparency. An AnimatedGifWriter takes its frames through Add before
 * Finish gives the bytes.
 */
#include "Server/render/picture/PictureEncoder.h"
#include "Server/model/base/MagickRuntime.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

using DmRenderer::PictureFrame;

namespace {

// Copies the bytes, so the vector stays valid after the blob is gone. The two pointers in braces
// select the range constructor; an empty blob gives an empty vector.
std::vector<std::uint8_t> Bytes(const Magick::Blob& blob) {
    const auto* data = static_cast<const std::uint8_t*>(blob.data());
    return {data, data + blob.length()};
}

// Pixels that vary in every channel, with see-through pixels in a corner
// when the frame has alpha.
PictureFrame Pattern(int width, int height, bool alpha, int seed, int levels) {
    PictureFrame f(width, height, alpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = f.Pixel(x, y);
            // Each channel takes one of `levels` steps stretched over 0 to 255: with 4 levels, v
            // becomes 0, 85, 170 or 255; with 256 it is stored as it is. The seed makes the frames
            // of one animation differ, and max avoids a division by zero at one level.
            const int v = (x * 7 + y * 13 + seed * 29) % levels;
            p[0] = static_cast<std::uint8_t>(v * 255 / std::max(1, levels - 1));
            p[1] = static_cast<std::uint8_t>((x * 3 + seed) % levels * 255 / std::max(1, levels - 1));
            p[2] = static_cast<std::uint8_t>((y + seed) % levels * 255 / std::max(1, levels - 1));
            // The thirds are cut to whole pixels: 20 by 10 has a clear corner of 6 by 3, while
            // widths 1 and 2 have none. Elsewhere alpha is 255, 215 or 175, which the GIF test
            // expects to come back opaque.
            if (alpha)
                p[3] = x < width / 3 && y < height / 3 ? 0 : static_cast<std::uint8_t>(255 - (x % 3) * 40);
        }
    return f;
}

// What ImageMagick writes for the same indexed frames: the GIF read back
// and written again with ImageMagick's own coder.
std::vector<std::uint8_t> RewrittenByMagick(const std::vector<std::uint8_t>& gif) {
    std::list<Magick::Image> images;
    Magick::readImages(&images, Magick::Blob(gif.data(), gif.size()));
    for (auto& image : images) {
        image.magick("GIF");
        image.adjoin(true);
    }
    Magick::Blob blob;
    Magick::writeImages(images.begin(), images.end(), &blob, true);
    return Bytes(blob);
}

} // namespace

TEST(PictureEncoderTest, BmpIsByteForByteWhatImageMagickWrites) {
    DmRenderer::InitializeMagickOnce();
    // Widths 1 to 4 give every row padding.
    for (bool alpha : {false, true}) {
        for (int width : {1, 2, 3, 4, 37}) {
            const PictureFrame frame = Pattern(width, 5, alpha, width, 256);
            Magick::Image image =
                DmRenderer::MakeMagickImage(frame.Data(), frame.Width(), frame.Height(), frame.Channels());
            image.magick("BMP");
            Magick::Blob blob;
            image.write(&blob);
            EXPECT_EQ(Bytes(blob), DmRenderer::EncodeBmp(frame)) << "alpha " << alpha << ", width " << width;
            if (alpha)
                continue;
            // The same frame read where a rendered bitmap holds it: rows
            // bottom-up, padded to 4 bytes with bytes that are not written.
            const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
            // The filler 0xAB would show as a difference if the encoder copied row padding out of
            // the bitmap.
            auto bits = std::make_shared<std::vector<std::uint8_t>>(stride * 5, 0xAB);
            for (int y = 0; y < 5; ++y)
                std::memcpy(bits->data() + (4 - y) * stride, frame.Row(y),
                            static_cast<std::size_t>(width) * 3);
            std::string error;
            // The last member gives the frame an owner to hold, so it can read the bitmap in
            // place; SharesBitmap then proves that this path is tested and not a copy.
            const auto shared =
                PictureFrame::FromBitmap({bits->data(), width, 5, stride, bits}, nullptr, error);
            ASSERT_TRUE(shared && shared->SharesBitmap());
            EXPECT_EQ(Bytes(blob), DmRenderer::EncodeBmp(*shared)) << "shared, width " << width;
        }
    }
}

TEST(PictureEncoderTest, GifIsWrittenAsImageMagickWritesIt) {
    DmRenderer::InitializeMagickOnce();
    struct Case {
        const char* what;
        int width, height, frames, colours, levels;
        bool alpha;
    };
    // Four levels give at most 64 colours, which fit their palettes. Two levels give four colours
    // a frame in this pattern, so a palette of two forces colours to be merged.
    const Case cases[] = {
        {"few colours", 20, 10, 3, 256, 4, false},
        {"see-through", 20, 10, 3, 128, 4, true},
        {"two colours", 9, 7, 2, 2, 2, false},
        // Enough codes to fill the string table several times.
        {"many colours", 300, 200, 2, 256, 256, true},
    };
    for (const Case& k : cases) {
        std::vector<PictureFrame> frames;
        for (int i = 0; i < k.frames; ++i)
            frames.push_back(Pattern(k.width, k.height, k.alpha, i, k.levels));
        const std::vector<std::uint8_t> gif = DmRenderer::EncodeAnimatedGif(frames, k.colours, 10, 3);
        EXPECT_EQ(RewrittenByMagick(gif), gif) << k.what;

        std::list<Magick::Image> images;
        Magick::readImages(&images, Magick::Blob(gif.data(), gif.size()));
        ASSERT_EQ(static_cast<std::size_t>(k.frames), images.size()) << k.what;
        EXPECT_LE(images.front().colorMapSize(), static_cast<std::size_t>(k.colours)) << k.what;
        int index = 0;
        for (auto& image : images) {
            image.type(Magick::TrueColorMatteType);
            EXPECT_EQ(10u, image.animationDelay()) << k.what;
            EXPECT_EQ(3u, image.gifDisposeMethod()) << k.what;
            const PictureFrame& source = frames[static_cast<std::size_t>(index++)];
            // Samples the frame and checks transparency only: reducing the palette may change a
            // colour, but must not change which pixels are clear.
            for (int y = 0; y < k.height; y += 3) {
                for (int x = 0; x < k.width; x += 2) {
                    const Magick::ColorRGB c =
                        image.pixelColor(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
                    const std::uint8_t* p = source.Pixel(x, y);
                    // HasAlpha comes first because an opaque frame has three bytes a pixel, so
                    // p[3] would belong to the next pixel or lie past the end.
                    const bool clear = source.HasAlpha() && p[3] == 0;
                    // ImageMagick 6 counts alpha from opaque 0 to see-through 1.
                    EXPECT_EQ(clear, c.alpha() > 0.5) << k.what << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(PictureEncoderTest, EachGifFrameKeepsTheColoursOfItsOwn) {
    DmRenderer::InitializeMagickOnce();
    // Two frames of 200 colours each, in hues the other frame lacks: 400
    // colours in all, more than one palette holds.
    std::vector<PictureFrame> frames;
    for (int hue = 0; hue < 2; ++hue) {
        PictureFrame f(20, 10, false);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                std::uint8_t* p = f.Pixel(x, y);
                // v runs from 40 to 239 without repeats (the last pixel is 40 + 180 + 19) and
                // never equals 10, the value of the fixed channel. Blue varies in the first frame
                // and red in the second, so no colour occurs in both.
                const int v = 40 + y * 20 + x; // 200 levels
                p[0] = static_cast<std::uint8_t>(hue ? 10 : v);
                p[1] = static_cast<std::uint8_t>(255 - v);
                p[2] = static_cast<std::uint8_t>(hue ? v : 10);
            }
        frames.push_back(std::move(f));
    }
    DmRenderer::AnimatedGifWriter writer(256, 10, 3);
    for (const PictureFrame& f : frames)
        writer.Add(f);
    EXPECT_EQ(writer.FrameCount(), 2);
    const std::vector<std::uint8_t> gif = writer.Finish();
    EXPECT_EQ(RewrittenByMagick(gif), gif);

    std::list<Magick::Image> images;
    Magick::readImages(&images, Magick::Blob(gif.data(), gif.size()));
    ASSERT_EQ(images.size(), 2u);
    auto image = images.begin();
    for (const PictureFrame& source : frames) {
        std::vector<std::uint8_t> bgr(20 * 10 * 3);
        // Exported in the frame's own byte order to compare it whole. The match can be exact
        // because 200 colours fit a palette of 256 without merging.
        image->write(0, 0, 20, 10, "BGR", Magick::CharPixel, bgr.data());
        EXPECT_EQ(0, std::memcmp(bgr.data(), source.Data(), bgr.size()))
            << "every colour of the frame is kept";
        ++image;
    }
}

TEST(PictureEncoderTest, GifFramesOfAnotherSizeAreRefused) {
    DmRenderer::AnimatedGifWriter writer(256, 10, 3);
    // Both frames have 48 pixels, so comparing pixel counts alone would not tell them apart.
    writer.Add(Pattern(8, 6, false, 0, 4));
    EXPECT_THROW(writer.Add(Pattern(6, 8, false, 1, 4)), Magick::Exception);
}

TEST(PictureEncoderTest, WhiteSeeThroughFramesAreWrittenAsFramesMadeTransparent) {
    DmRenderer::InitializeMagickOnce();
    // White in a corner of the first frame only: the second has no
    // see-through entry at all.
    std::vector<PictureFrame> frames = {Pattern(30, 20, false, 0, 4), Pattern(30, 20, false, 1, 4)};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x)
            std::fill_n(frames[0].Pixel(x, y), 3, std::uint8_t{255});
    // Red is set to 0 where blue and green are both full, which leaves no pure white in the second
    // frame.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            if (frames[1].Pixel(x, y)[0] == 255 && frames[1].Pixel(x, y)[1] == 255)
                frames[1].Pixel(x, y)[2] = 0;

    // The last argument makes the writer itself treat white as see-through, so it gets the opaque
    // frames, while the copies are made transparent beforehand. Equal bytes mean that both routes
    // agree on palette and indices.
    DmRenderer::AnimatedGifWriter white(128, 10, 3, true);
    std::vector<PictureFrame> transparent;
    for (const PictureFrame& f : frames) {
        white.Add(f);
        transparent.push_back(f);
        transparent.back().MakeWhiteTransparent();
    }
    EXPECT_EQ(white.Finish(), DmRenderer::EncodeAnimatedGif(transparent, 128, 10, 3));
}

TEST(PictureEncoderTest, OpaqueWhiteBesideSeeThroughPixelsKeepsItsColour) {
    DmRenderer::InitializeMagickOnce();
    // Blue, green, red, alpha; the frame starts with opaque white and its
    // runs change between opaque and see-through pixels of one colour.
    const std::uint8_t pixels[2][4][4] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 0}, {0, 0, 200, 255}},
        {{200, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 0}, {255, 255, 255, 255}},
    };
    PictureFrame frame(4, 2, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(frame.Pixel(x, y), pixels[y][x], 4);
    // A frame with its own alpha has to give the same result with the white option off and on.
    for (bool white : {false, true}) {
        DmRenderer::AnimatedGifWriter writer(256, 10, 3, white);
        writer.Add(frame);
        const std::vector<std::uint8_t> gif = writer.Finish();
        Magick::Image image(Magick::Blob(gif.data(), gif.size()));
        image.type(Magick::TrueColorMatteType);
        std::uint8_t bgra[2][4][4] = {};
        // In this export 255 is opaque and 0 see-through, as in the frame, and the reverse of
        // ColorRGB::alpha in the GIF test above.
        image.write(0, 0, 4, 2, "BGRA", Magick::CharPixel, bgra);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // Alpha says what is see-through, even with white as see-through.
                EXPECT_EQ(pixels[y][x][3], bgra[y][x][3]) << x << ", " << y;
                if (pixels[y][x][3] != 0) {
                    EXPECT_EQ(0, std::memcmp(pixels[y][x], bgra[y][x], 3)) << x << ", " << y;
                }
            }
    }
}
