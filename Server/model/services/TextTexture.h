#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace DmRenderer {

// The text bitmap the renderer makes for a shape whose text is drawn on the
// shape's surface: red, green, blue, alpha pixels with rows bottom-up (the
// first row is the bottom of the picture, as textures take them). The shape
// keeps it and deletes it when it is replaced or the shape goes; the
// rendering thread turns it into the texture it draws.
class TextTexture {
public:
    TextTexture() = default;
    TextTexture(int width, int height, std::vector<std::uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)) {}
    virtual ~TextTexture() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0 || pixels_.empty(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace DmRenderer
