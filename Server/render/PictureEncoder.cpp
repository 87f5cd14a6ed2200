/*
 * Encodes frames as a BMP or an animated GIF in memory with ImageMagick. For a GIF, one palette is
 * chosen from a sample of the opaque pixels of all frames, and each pixel is then mapped to a near
 * entry of it. If some pixel is transparent, one more entry after the colours stands for
 * transparency. Frame pixels are read as blue, green, red and, if present, alpha.
 */
#include "Server/render/PictureEncoder.h"

#include "Server/render/MagickRuntime.h"

#include <Magick++.h>
#include <algorithm>
#include <array>
#include <limits>
#include <list>

namespace DmRenderer {

namespace {

static_assert(MAGICKCORE_QUANTUM_DEPTH == 16, "ImageMagick with 16-bit samples is assumed");

// Spreads a byte over the 16-bit range: 255 * 257 = 65535. Dividing by 257 gives the byte back.
MagickCore::Quantum FromByte(std::uint8_t v) {
    return static_cast<MagickCore::Quantum>(v * 257);
}

std::vector<std::uint8_t> ToBytes(const Magick::Blob& blob) {
    const auto* data = static_cast<const std::uint8_t*>(blob.data());
    return std::vector<std::uint8_t>(data, data + blob.length());
}

// Pixels with alpha 0 are transparent; all others count as opaque.
bool IsTransparent(const PictureFrame& frame, int x, int y) {
    return frame.HasAlpha() && frame.Pixel(x, y)[3] == 0;
}

struct Rgb {
    std::uint8_t b, g, r;
};

// At most `limit` colours that stand for the opaque pixels of all frames,
// chosen by ImageMagick's colour reduction from an even sample of them.
std::vector<Rgb> ChoosePalette(const std::vector<PictureFrame>& frames, int limit) {
    constexpr std::size_t kMaxSample = 1u << 18;
    std::size_t total = 0;
    for (const auto& f : frames)
        total += static_cast<std::size_t>(f.Width()) * static_cast<std::size_t>(f.Height());
    // Rounded up, so that the sample never exceeds 262144 pixels. A total of 1000000 gives step 4
    // and at most 250000 samples; a total up to the limit gives step 1.
    const std::size_t step = std::max<std::size_t>(1, (total + kMaxSample - 1) / kMaxSample);

    std::vector<std::uint8_t> sample;
    sample.reserve((total / step + 1) * 3);
    std::size_t index = 0;
    for (const auto& f : frames) {
        for (int y = 0; y < f.Height(); ++y) {
            for (int x = 0; x < f.Width(); ++x, ++index) {
                // The index runs on through rows and frames and counts transparent pixels too,
                // which keeps the sample even over the whole animation.
                if (index % step != 0 || IsTransparent(f, x, y))
                    continue;
                const std::uint8_t* p = f.Pixel(x, y);
                sample.insert(sample.end(), p, p + 3);
            }
        }
    }
    // An empty palette is a valid result: the caller's transparent entry is then the only one.
    if (sample.empty())
        return {};

    const std::size_t count = sample.size() / 3;
    const std::size_t width = std::min<std::size_t>(count, 1024);
    // Rounded up to whole rows: 2500 samples make 3 rows of 1024, with 572 places left to fill.
    const std::size_t height = (count + width - 1) / width;
    // Fill the last row with copies of the last pixel.
    while (sample.size() < width * height * 3)
        sample.insert(sample.end(), sample.end() - 3, sample.end());

    Magick::Image image =
        MakeMagickImage(sample.data(), static_cast<int>(width), static_cast<int>(height), 3);
    image.quantizeColors(static_cast<std::size_t>(limit));
    // Only the colour table of the result is read, so the pixels need no dithering.
    image.quantizeDither(false);
    image.quantize(false);

    const MagickCore::Image* core = image.constImage();
    std::vector<Rgb> palette;
    if (core->storage_class == MagickCore::PseudoClass && core->colormap) {
        for (std::size_t i = 0; i < core->colors && palette.size() < static_cast<std::size_t>(limit); ++i) {
            const auto& c = core->colormap[i];
            palette.push_back({static_cast<std::uint8_t>(c.blue / 257),
                               static_cast<std::uint8_t>(c.green / 257),
                               static_cast<std::uint8_t>(c.red / 257)});
        }
    }
    // Without a colour table the first sampled colour stands in, so a sample that is not empty
    // never gives an empty palette.
    if (palette.empty())
        palette.push_back({sample[0], sample[1], sample[2]});
    return palette;
}

// Nearest palette entry of a colour, looked up through a cube of 64 levels
// per channel that is filled as colours are met.
class PaletteMap {
public:
    // Keeps a reference to the palette, which must outlive the map and stay unchanged, as found
    // entries are remembered.
    explicit PaletteMap(const std::vector<Rgb>& palette)
        : palette_(palette), cells_(std::size_t{1} << 18, kUnknown) {}

    std::uint16_t Index(const std::uint8_t* bgr) {
        // The top six bits of each channel form the cell number. Red 255, green 200, blue 10 give
        // 63, 50 and 2, so cell 63 * 4096 + 50 * 64 + 2 = 261250.
        const std::size_t cell = (static_cast<std::size_t>(bgr[2] >> 2) << 12) |
                                 (static_cast<std::size_t>(bgr[1] >> 2) << 6) |
                                 static_cast<std::size_t>(bgr[0] >> 2);
        std::uint16_t& entry = cells_[cell];
        // The search uses a colour in the middle of the cell, such as 202 for a green of 200, so
        // the answer does not depend on which colour of the cell came first.
        if (entry == kUnknown)
            entry = Nearest((bgr[2] & 0xFC) | 2, (bgr[1] & 0xFC) | 2, (bgr[0] & 0xFC) | 2);
        return entry;
    }

private:
    // Cannot clash with a real index, since the palette has at most 256 entries.
    static constexpr std::uint16_t kUnknown = std::numeric_limits<std::uint16_t>::max();

    std::uint16_t Nearest(int r, int g, int b) const {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const int dr = r - palette_[i].r, dg = g - palette_[i].g, db = b - palette_[i].b;
            const int d = dr * dr + dg * dg + db * db;
            // Of equally near entries the first wins.
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return static_cast<std::uint16_t>(best);
    }

    const std::vector<Rgb>& palette_;
    std::vector<std::uint16_t> cells_;
};

} // namespace

std::vector<std::uint8_t> EncodeBmp(const PictureFrame& frame) {
    InitializeMagickOnce();
    Magick::Image image = MakeMagickImage(frame.Data(), frame.Width(), frame.Height(), frame.Channels());
    image.magick("BMP");
    Magick::Blob blob;
    image.write(&blob);
    return ToBytes(blob);
}

std::vector<std::uint8_t> EncodeAnimatedGif(const std::vector<PictureFrame>& frames, int colours, int delay,
                                            int disposal) {
    InitializeMagickOnce();
    // A GIF colour table has at most 256 entries.
    colours = std::clamp(colours, 2, 256);
    bool anyTransparent = false;
    for (const auto& f : frames) {
        for (int y = 0; y < f.Height() && !anyTransparent; ++y)
            for (int x = 0; x < f.Width() && !anyTransparent; ++x)
                anyTransparent = IsTransparent(f, x, y);
    }
    // One entry is kept back for transparency: a limit of 256 leaves 255 colours.
    const std::vector<Rgb> palette = ChoosePalette(frames, anyTransparent ? colours - 1 : colours);
    PaletteMap map(palette);
    const std::size_t transparentIndex = palette.size();
    const std::size_t entries = palette.size() + (anyTransparent ? 1 : 0);

    std::list<Magick::Image> images;
    for (const auto& f : frames) {
        Magick::Image image(
            Magick::Geometry(static_cast<std::size_t>(f.Width()), static_cast<std::size_t>(f.Height())),
            Magick::Color(0, 0, 0));
        // Gives the image sole hold of its data before it is changed through the raw pointer.
        image.modifyImage();
        MagickCore::Image* core = image.image();
        if (!MagickCore::AcquireImageColormap(core, entries))
            throw Magick::ErrorResourceLimit("no memory for the palette");
        for (std::size_t i = 0; i < palette.size(); ++i) {
            core->colormap[i].red = FromByte(palette[i].r);
            core->colormap[i].green = FromByte(palette[i].g);
            core->colormap[i].blue = FromByte(palette[i].b);
            // Opacity is the reverse of alpha here: 0 is opaque and the maximum is fully
            // transparent.
            core->colormap[i].opacity = 0;
        }
        if (anyTransparent) {
            auto& t = core->colormap[transparentIndex];
            t.red = t.green = t.blue = FromByte(255);
            t.opacity = FromByte(255);
            core->matte = MagickCore::MagickTrue;
        }
        {
            // The inner block ends the pixel view before the image is moved into the list.
            Magick::Pixels view(image);
            Magick::PixelPacket* pixels =
                view.get(0, 0, static_cast<std::size_t>(f.Width()), static_cast<std::size_t>(f.Height()));
            Magick::IndexPacket* indexes = view.indexes();
            std::size_t i = 0;
            for (int y = 0; y < f.Height(); ++y) {
                for (int x = 0; x < f.Width(); ++x, ++i) {
                    const std::size_t index =
                        IsTransparent(f, x, y) ? transparentIndex : map.Index(f.Pixel(x, y));
                    // The index and the pixel's colour are both written, so that they agree.
                    indexes[i] = static_cast<Magick::IndexPacket>(index);
                    pixels[i] = core->colormap[index];
                }
            }
            view.sync();
        }
        image.magick("GIF");
        image.adjoin(true);
        image.animationDelay(static_cast<std::size_t>(delay));
        image.gifDisposeMethod(static_cast<std::size_t>(disposal));
        images.push_back(std::move(image));
    }
    Magick::Blob blob;
    // Joining the images puts all frames into one blob.
    Magick::writeImages(images.begin(), images.end(), &blob, true);
    return ToBytes(blob);
}

} // namespace DmRenderer
