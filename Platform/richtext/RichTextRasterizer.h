#pragma once
#include "Platform/richtext/Document.h"
#include "Platform/richtext/TextLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace RichText {

// A picture of red, green, blue, alpha pixels (straight alpha), rows
// top-down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    // width x height pixels of one colour (0x00BBGGRR) at an opacity.
    RgbaImage(int width, int height, COLORREF colour = 0, std::uint8_t alpha = 0);

    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Draws laid-out rich text into a picture, as the control prints a range of
// its text into a device: the document is laid out with the font layout at
// the rectangle's width, and every character is drawn antialiased in its own
// face, size, effects and colour (automatic colour is black), with
// underlines and strike-outs. Ink outside the rectangle and the picture is
// cut. Faces that are not installed are served by the font lookup's stand-in
// (bold and italic are synthesised when the face lacks them); when no font
// can be opened at all the characters are left out.
class RichTextRasterizer {
public:
    // Draws the document with its top-left corner at the rectangle's and
    // returns the height of the laid-out text in pixels.
    static int Draw(const Document& doc, int dpi, const Rect& area, RgbaImage& image);

    // A new picture of the document wrapped at `width` pixels (0 or less: no
    // wrapping) over a background colour, or transparent without one.
    static RgbaImage Rasterize(const Document& doc, int width, int height, int dpi,
                               std::optional<COLORREF> background);
};

} // namespace RichText
