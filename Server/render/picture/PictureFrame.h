#pragma once
#include "Platform/desktop/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace DmRenderer {

// Pixels as a rendered bitmap holds them: rows bottom-up, each pixel blue,
// green, red (one byte each).
struct BgrPixels {
    BgrPixels() = default;
    BgrPixels(const std::uint8_t* bits, int width, int height, std::size_t stride,
              std::shared_ptr<const void> owner = {})
        : bits(bits), width(width), height(height), stride(stride), owner(std::move(owner)) {}

    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0; // bytes from the start of one row to the next
    // When set, holds the pixels, unchanged while held: a frame keeps this
    // instead of a copy.
    std::shared_ptr<const void> owner;
};

// One picture on its way to a file: rows top-down, pixels blue, green, red
// and, once a mask has made it see-through, alpha (255 opaque).
class PictureFrame {
public:
    PictureFrame() = default;
    // All pixels 0.
    PictureFrame(int width, int height, bool alpha);

    // The bitmap turned top-down and cut to the crop rectangle when one is
    // given (the part of it inside the bitmap). A bitmap with an owner is
    // not copied: the frame reads its rows where they are until it is
    // changed. Nullopt with the reason in error when nothing is left.
    static std::optional<PictureFrame> FromBitmap(const BgrPixels& bitmap, const Desktop::Rect* crop,
                                                  std::string& error);
    // The part of the bitmap FromBitmap takes; empty when nothing is left,
    // for the reason NoPixelsReason gives.
    static Desktop::Rect BitmapArea(const BgrPixels& bitmap, const Desktop::Rect* crop);
    static std::string NoPixelsReason(const Desktop::Rect* crop);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasAlpha() const { return channels_ == 4; }
    int Channels() const { return channels_; }
    // The pixels, rows top-down one after the other. A frame that reads a
    // bitmap's rows has none of its own (null) until Own.
    std::uint8_t* Data() {
        Own();
        return data_.data();
    }
    const std::uint8_t* Data() const { return shared_ ? nullptr : data_.data(); }
    // Row y (top-down), of Width() * Channels() bytes.
    const std::uint8_t* Row(int y) const {
        return shared_ ? sharedTop_ + static_cast<std::ptrdiff_t>(y) * sharedStep_
                       : data_.data() + Offset(0, y);
    }
    std::uint8_t* Pixel(int x, int y) {
        Own();
        return data_.data() + Offset(x, y);
    }
    const std::uint8_t* Pixel(int x, int y) const {
        return Row(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels_);
    }
    // Whether the frame reads a bitmap's rows where they are.
    bool SharesBitmap() const { return shared_ != nullptr; }
    // Copies the rows of the bitmap the frame reads into its own pixels.
    void Own();

    // Masks are drawn black on white. Both return false, changing nothing,
    // when the mask's size differs from the picture's.
    //
    // A still picture: pure white where the mask is pure white, alpha from
    // the mask's brightness (white background transparent, black items
    // opaque, edges in between); a picture pixel of grey 254 becomes 253 so
    // that it stays apart from the near-white mask edge, and pure white of
    // the items becomes 254, so that afterwards pure white marks exactly the
    // background.
    bool ApplyStillMask(const PictureFrame& mask);
    // A frame of an animation, its mask read straight from the rendered
    // bitmap (cut as FromBitmap cuts it): every mask pixel that is not pure
    // black is painted over the picture (grey 254 of the mask as white), and
    // pure white of the picture first becomes grey 254, so that afterwards
    // pure white marks exactly the background.
    bool ApplyAnimationMask(const BgrPixels& mask, const Desktop::Rect* crop);
    // Pure white becomes transparent.
    void MakeWhiteTransparent();
    // Pure white becomes grey 254: an opaque picture shown with white as its
    // transparent colour then shows all of itself (white text and faces).
    void KeepWhiteOpaque();

private:
    // Leaves new bytes uninitialised: every pixel is written right after.
    // Picture-sized blocks ask for huge pages: an animation keeps hundreds
    // of megabytes of frames, and mapping them page by page costs more than
    // drawing them on a software renderer.
    template <class T> struct Uninitialised : std::allocator<T> {
        template <class U> struct rebind { using other = Uninitialised<U>; };
        Uninitialised() = default;
        template <class U> Uninitialised(const Uninitialised<U>&) {}
        T* allocate(std::size_t n) {
            if (void* p = AllocateLarge(n * sizeof(T)))
                return static_cast<T*>(p);
            return std::allocator<T>::allocate(n);
        }
        void deallocate(T* p, std::size_t n) {
            if (!FreeLarge(p, n * sizeof(T)))
                std::allocator<T>::deallocate(p, n);
        }
        template <class U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
        template <class U, class... A> void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
    };
    using Bytes = std::vector<std::uint8_t, Uninitialised<std::uint8_t>>;

    // A block aligned to huge pages for a picture-sized request (bad_alloc
    // when none can be had); null for a smaller one.
    static void* AllocateLarge(std::size_t bytes);
    // Frees a block of AllocateLarge; false for one of another size.
    static bool FreeLarge(void* p, std::size_t bytes);

    struct Blank {};
    PictureFrame(int width, int height, bool alpha, Blank);

    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels_);
    }
    // Adds an opaque alpha channel; with whiteTransparent, pure white gets
    // alpha 0.
    void AddAlpha(bool whiteTransparent = false);

    int width_ = 0;
    int height_ = 0;
    int channels_ = 3;
    Bytes data_;
    // A bitmap's rows read where they are: what holds them, the top row and
    // the step to the next row down.
    std::shared_ptr<const void> shared_;
    const std::uint8_t* sharedTop_ = nullptr;
    std::ptrdiff_t sharedStep_ = 0;
};

} // namespace DmRenderer
