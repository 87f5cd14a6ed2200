/*
 * Keeps a picture's pixels as blue, green, red and optional alpha bytes and merges masks into
 * them. A frame made from a bitmap with an owner points into that bitmap's bottom-up rows;
 * otherwise the rows are copied into a buffer of the frame's own. Own and AddAlpha swap shared
 * rows for such a buffer, so the masks can write without touching the bitmap. Pure white marks the
 * background: the masks move item white to grey 254, and MakeWhiteTransparent gives what is still
 * 255 alpha 0. Large buffers are recycled through one mutex-guarded list.
 */
#include "Server/render/picture/PictureFrame.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace DmRenderer {

namespace {

// An exact match of the three colour bytes; a fourth, alpha, byte is not looked at.
bool IsGrey(const std::uint8_t* p, std::uint8_t level) {
    return p[0] == level && p[1] == level && p[2] == level;
}

void SetGrey(std::uint8_t* p, std::uint8_t level) {
    p[0] = p[1] = p[2] = level;
}

// Brightness 0..1 of a blue, green, red pixel (Rec. 709 weights).
double Brightness(const std::uint8_t* p) {
    // The weights add up to 1, so a grey pixel of level v gives v / 255.
    return (0.072186 * p[0] + 0.715158 * p[1] + 0.212656 * p[2]) / 255.0;
}

// Only pure white passes: the threshold is 0.999 of full brightness.
constexpr double kWhiteThreshold = 0.999;

// Row y (top-down) of the area of a bottom-up bitmap.
const std::uint8_t* BitmapRow(const BgrPixels& bitmap, const Desktop::Rect& area, int y) {
    // Counts from the last stored row: with height 100 and area.top 10, y = 0 is stored row 89 and
    // y = 1 is row 88, so going down the picture goes back in memory.
    const int sourceRow = bitmap.height - 1 - (area.top + y);
    return bitmap.bits + static_cast<std::size_t>(sourceRow) * bitmap.stride +
           static_cast<std::size_t>(area.left) * 3;
}

} // namespace

namespace {

constexpr std::size_t kLargeBlock = std::size_t{4} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Freed blocks kept for the next frame of the same size: a fresh block
// costs a page fault and a cleared page for every page it touches.
struct SpareBlocks {
    // The limit is for blocks of all sizes together, so idle memory stays bounded.
    static constexpr std::size_t kKept = 4;
    std::mutex mutex;
    std::vector<std::pair<std::size_t, void*>> blocks;
    ~SpareBlocks() {
        for (const auto& b : blocks)
            std::free(b.second);
    }
};

SpareBlocks& Spares() {
    static SpareBlocks spares;
    return spares;
}

// Rounds up to whole 2 MiB units: 4.5 and 5.5 MiB both become 6 MiB, and such blocks can replace
// each other in the spare list.
std::size_t LargeSize(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

// Null means the request is under 4 MiB and the caller must get its memory elsewhere. A reused
// block still holds its old bytes, so nobody may count on zeros here.
void* PictureFrame::AllocateLarge(std::size_t bytes) {
    if (bytes < kLargeBlock)
        return nullptr;
    const std::size_t size = LargeSize(bytes);
    {
        SpareBlocks& spares = Spares();
        std::lock_guard<std::mutex> hold(spares.mutex);
        for (auto b = spares.blocks.begin(); b != spares.blocks.end(); ++b) {
            if (b->first == size) {
                void* p = b->second;
                spares.blocks.erase(b);
                return p;
            }
        }
    }
    // aligned_alloc wants a size that is a multiple of the alignment, which LargeSize provides.
    // The lock is already released, so a slow allocation does not hold up other threads.
    void* p = std::aligned_alloc(kHugePage, size);
    if (!p)
        throw std::bad_alloc();
    ::madvise(p, size, MADV_HUGEPAGE); // only a hint
    return p;
}

// The byte count must be the one given to AllocateLarge: it decides whether the block is a large
// one and under which size it is kept. False leaves the block to the caller.
bool PictureFrame::FreeLarge(void* p, std::size_t bytes) {
    if (bytes < kLargeBlock)
        return false;
    SpareBlocks& spares = Spares();
    std::lock_guard<std::mutex> hold(spares.mutex);
    if (spares.blocks.size() < SpareBlocks::kKept)
        spares.blocks.emplace_back(LargeSize(bytes), p);
    else
        std::free(p);
    return true;
}

// Clears the pixels, which the Blank constructor leaves to its caller; FromBitmap and Own skip
// this because they overwrite each row in full.
PictureFrame::PictureFrame(int width, int height, bool alpha) : PictureFrame(width, height, alpha, Blank{}) {
    std::fill(data_.begin(), data_.end(), std::uint8_t{0});
}

PictureFrame::PictureFrame(int width, int height, bool alpha, Blank)
    : width_(width), height_(height), channels_(alpha ? 4 : 3),
      data_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (alpha ? 4u : 3u)) {}

// Clips the crop to the bitmap: left -5 becomes 0, and right 900 becomes 800 in a bitmap 800 wide.
// Callers must check the result, since no overlap or unusable pixels give an empty area.
Desktop::Rect PictureFrame::BitmapArea(const BgrPixels& bitmap, const Desktop::Rect* crop) {
    Desktop::Rect area{0, 0, bitmap.width, bitmap.height};
    if (crop) {
        area.left = std::max(crop->left, 0);
        area.top = std::max(crop->top, 0);
        area.right = std::min(crop->right, bitmap.width);
        area.bottom = std::min(crop->bottom, bitmap.height);
    }
    // With a stride below three bytes per pixel, copying a row would run into the next one.
    if (!bitmap.bits || area.Width() <= 0 || area.Height() <= 0 ||
        bitmap.stride < static_cast<std::size_t>(bitmap.width) * 3)
        return {};
    return area;
}

std::string PictureFrame::NoPixelsReason(const Desktop::Rect* crop) {
    return crop ? "the crop rectangle does not meet the picture" : "the picture is empty";
}

std::optional<PictureFrame> PictureFrame::FromBitmap(const BgrPixels& bitmap, const Desktop::Rect* crop,
                                                     std::string& error) {
    const Desktop::Rect area = BitmapArea(bitmap, crop);
    if (area.Width() <= 0 || area.Height() <= 0) {
        error = NoPixelsReason(crop);
        return std::nullopt;
    }
    if (bitmap.owner) {
        PictureFrame frame;
        frame.width_ = area.Width();
        frame.height_ = area.Height();
        frame.shared_ = bitmap.owner;
        frame.sharedTop_ = BitmapRow(bitmap, area, 0);
        // Negative because the next row down the picture lies one stride earlier in memory.
        frame.sharedStep_ = -static_cast<std::ptrdiff_t>(bitmap.stride);
        return frame;
    }
    PictureFrame frame(area.Width(), area.Height(), false, Blank{});
    const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * 3;
    for (int y = 0; y < area.Height(); ++y)
        std::memcpy(frame.Pixel(0, y), BitmapRow(bitmap, area, y), rowBytes);
    return frame;
}

// Does nothing for a frame that already has its own buffer. Otherwise the rows are copied top-down
// and closely packed, without the bitmap's stride padding.
void PictureFrame::Own() {
    if (!shared_)
        return;
    PictureFrame own(width_, height_, channels_ == 4, Blank{});
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(channels_);
    for (int y = 0; y < height_; ++y)
        std::memcpy(own.data_.data() + own.Offset(0, y), Row(y), rowBytes);
    *this = std::move(own);
}

void PictureFrame::AddAlpha(bool whiteTransparent) {
    if (channels_ == 4)
        return;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    Bytes out(count * 4);
    std::uint8_t* to = out.data();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* from = Row(y);
        for (int x = 0; x < width_; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = whiteTransparent && IsGrey(from, 255) ? 0 : 255;
        }
    }
    // The shared bitmap is let go only now, since Row read from it throughout the loop.
    data_.swap(out);
    channels_ = 4;
    shared_.reset();
    sharedTop_ = nullptr;
}

// A mask of another size returns false before anything is changed. Otherwise the frame gains alpha
// if it had none, and alpha it already had is overwritten.
bool PictureFrame::ApplyStillMask(const PictureFrame& mask) {
    if (mask.width_ != width_ || mask.height_ != height_)
        return false;
    AddAlpha();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint8_t m[3];
            std::memcpy(m, mask.Pixel(x, y), 3);
            // Mask grey 254 counts as full white. Left alone, its brightness of 0.996 would miss
            // the threshold and give alpha 1 instead of 0.
            if (IsGrey(m, 254))
                SetGrey(m, 255);
            std::uint8_t* p = Pixel(x, y);
            // The two tests must exclude each other: run one after the other in the opposite
            // order, 255 would drop to 254 and then to 253.
            if (IsGrey(p, 254))
                SetGrey(p, 253);
            // Pure white marks the background alone: white of the items
            // becomes grey 254, so that a picture shown with white as its
            // transparent colour keeps them.
            else if (IsGrey(p, 255))
                SetGrey(p, 254);
            const double brightness = Brightness(m);
            // Has to follow the lowering of item white above, or the background would end up as
            // 254 too.
            if (brightness > kWhiteThreshold)
                SetGrey(p, 255);
            // The mask's brightness is the picture's transparency.
            p[3] = static_cast<std::uint8_t>(255 - static_cast<int>(brightness * 255.0 + 0.5));
        }
    }
    return true;
}

// Unlike the still mask, this one changes colours and leaves alpha as it is. The mask area must
// match the frame's size, or nothing is changed.
bool PictureFrame::ApplyAnimationMask(const BgrPixels& mask, const Desktop::Rect* crop) {
    const Desktop::Rect area = BitmapArea(mask, crop);
    if (area.Width() != width_ || area.Height() != height_)
        return false;
    Own();
    const std::size_t ps = static_cast<std::size_t>(channels_);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* m = BitmapRow(mask, area, y);
        std::uint8_t* p = Pixel(0, y);
        for (int x = 0; x < width_; ++x, m += 3, p += ps) {
            // Black in the mask keeps the picture's pixel, with its white moved off the background
            // mark.
            if (IsGrey(m, 0)) {
                if (IsGrey(p, 255))
                    SetGrey(p, 254);
            } else if (IsGrey(m, 254)) {
                SetGrey(p, 255);
            } else {
                // Any other mask colour replaces the picture's, so mask white 255 also ends up as
                // background.
                p[0] = m[0];
                p[1] = m[1];
                p[2] = m[2];
            }
        }
    }
    return true;
}

void PictureFrame::MakeWhiteTransparent() {
    // Alpha is set in place here, and pixels that are not pure white keep the alpha they had.
    if (channels_ == 4) {
        const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        std::uint8_t* p = data_.data();
        for (std::size_t i = 0; i < count; ++i, p += 4)
            if (IsGrey(p, 255))
                p[3] = 0;
        return;
    }
    // Alpha added and set in one go.
    AddAlpha(true);
}

// Afterwards no pixel is pure white, so a later MakeWhiteTransparent finds nothing to clear. The
// change from 255 to 254 is hardly visible, and alpha stays as it was.
void PictureFrame::KeepWhiteOpaque() {
    Own();
    const std::size_t ps = static_cast<std::size_t>(channels_);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* p = Pixel(0, y);
        for (int x = 0; x < width_; ++x, p += ps)
            if (IsGrey(p, 255))
                SetGrey(p, 254);
    }
}

} // namespace DmRenderer
