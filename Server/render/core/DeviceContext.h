#pragma once
#include "Platform/desktop/Geometry.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace DmRenderer {

// What the renderer draws into: the client area of a view's window or a
// memory bitmap. The rendering thread draws into an offscreen target of the
// same kind and hands every picture it shows over here, where any thread
// can read it: for a window each time the back buffer is swapped to the
// front, for a bitmap each time a picture pass returns its accumulated
// image.
class DeviceContext {
public:
    enum class Kind { Window, Bitmap };

    // The last picture shown: 24-bit blue-green-red pixels, rows bottom-up,
    // each row padded to 4 bytes.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bgr;
        long serial = 0; // pictures shown before and with this one; 0 for none

        std::size_t Stride() const { return (3 * static_cast<std::size_t>(width) + 3) / 4 * 4; }
    };

    DeviceContext(Kind kind, int width, int height);
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind GetKind() const { return kind_; }
    bool IsBitmap() const { return kind_ == Kind::Bitmap; }
    // The size a target made for this context starts with.
    Desktop::Size GetSize() const;
    void SetSize(int width, int height);

    Picture GetPicture() const;
    // The last picture's pixels without a copy: they stay as they are while
    // held (a new picture gets a buffer of its own). Null before the first.
    std::shared_ptr<const Picture> SharePicture() const;
    // Pictures shown so far.
    long PresentCount() const;

    // Rendering thread: a new picture is shown.
    void Present(int width, int height, std::vector<std::uint8_t> bgr);
    // Rendering thread: a buffer to read the next picture into, reusing one
    // no longer shown or held when there is one (contents undefined).
    std::vector<std::uint8_t> SpareBuffer();

private:
    const Kind kind_;
    mutable std::mutex mutex_;
    Desktop::Size size_;
    std::shared_ptr<Picture> picture_;
    long serial_ = 0;
    std::vector<std::uint8_t> spare_;
};

} // namespace DmRenderer
