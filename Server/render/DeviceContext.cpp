/*
 * Holds a drawing target's size and its latest picture. One mutex guards both, so one thread can
 * present while others read.
 */
#include "Server/render/DeviceContext.h"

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

// Returns a copy made under the lock, so a later Present does not change it.
DeviceContext::Picture DeviceContext::GetPicture() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return picture_;
}

long DeviceContext::PresentCount() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return picture_.serial;
}

void DeviceContext::Present(int width, int height, std::vector<std::uint8_t> bgr) {
    std::lock_guard<std::mutex> hold(mutex_);
    picture_.width = width;
    picture_.height = height;
    picture_.bgr = std::move(bgr);
    // The serial grows with each picture, so a reader can notice a new one even if its pixels are
    // the same.
    ++picture_.serial;
}

} // namespace DmRenderer
