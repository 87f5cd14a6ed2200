/*
 * Hands finished pictures from the rendering thread to readers on other threads, with one mutex
 * guarding the size, picture, count and spare buffer. Present swaps in a new Picture instead of
 * overwriting the old one, which keeps shared pictures stable, and SpareBuffer recycles pixels
 * that nobody holds.
 */
#include "Server/render/core/DeviceContext.h"

#include <utility>

namespace DmRenderer {

DeviceContext::DeviceContext(Kind kind, int width, int height) : kind_(kind), size_{width, height} {}

Desktop::Size DeviceContext::GetSize() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return size_;
}

void DeviceContext::SetSize(int width, int height) {
    std::lock_guard<std::mutex> hold(mutex_);
    size_ = {width, height};
}

DeviceContext::Picture DeviceContext::GetPicture() const {
    std::lock_guard<std::mutex> hold(mutex_);
    // Copies all the pixels while holding the lock; before the first picture it returns an empty
    // one with serial 0.
    return picture_ ? *picture_ : Picture{};
}

std::shared_ptr<const DeviceContext::Picture> DeviceContext::SharePicture() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return picture_;
}

long DeviceContext::PresentCount() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return serial_;
}

void DeviceContext::Present(int width, int height, std::vector<std::uint8_t> bgr) {
    // Filled before locking, so readers wait only for the swap.
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->bgr = std::move(bgr);
    std::lock_guard<std::mutex> hold(mutex_);
    picture->serial = ++serial_;
    // Nobody else can take the old picture once it is replaced, so when
    // nobody holds it its buffer is free for the next.
    if (picture_ && picture_.use_count() == 1)
        spare_ = std::move(picture_->bgr);
    picture_ = std::move(picture);
}

std::vector<std::uint8_t> DeviceContext::SpareBuffer() {
    std::lock_guard<std::mutex> hold(mutex_);
    // Moving leaves spare_ empty, so one buffer is not handed out twice.
    return std::move(spare_);
}

} // namespace DmRenderer
