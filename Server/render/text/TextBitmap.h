#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace DmRenderer {

class GdiplusBitmap;
class TextTexture;

// What a text bitmap is drawn from. Lengths are world units.
struct TextBitmapRequest {
    const GdiplusBitmap* picture = nullptr; // drawn over the whole bitmap; none: the colour fills it
    std::string rtf;                        // empty: no text
    std::uint32_t colour = 0;               // 0x00BBGGRR
    double textScale = 1.0;                 // the shape's text factor
    double width = 0.0;                     // the text area
    double height = 0.0;
    double textWidth = 0.0; // the width the text wraps to
    double marginLeft = 0.0;
    double marginTop = 0.0;
    int verticalAlignment = 0; // 0 top, 1 middle, 2 bottom
    bool picturePass = false;  // drawn for a generated picture: enlarged by pictureScale
    double pictureScale = 1.0;
};

// Pixel sizes of a text bitmap and the zoom of its font sizes.
struct TextBitmapGeometry {
    int width = 0;
    int height = 0;
    int textWidth = 0;
    double zoom = 1.0;
    bool valid = false; // false: no bitmap can be made of that size
};

// Where the text goes in the bitmap, in twips.
struct TextBitmapRange {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// a x b / c rounded half away from zero; -1 when c is 0 or the result does
// not fit in an int.
int MulDiv(int a, int b, int c);

// The bitmap's size: from the text area at 50.42 points per unit, or the
// picture's own size for a picture without text; enlarged for pictures.
TextBitmapGeometry ComputeTextBitmapGeometry(const TextBitmapRequest& request, int pictureWidth,
                                             int pictureHeight, int dpi);

// The rectangle the text is printed into: the text width centred in the
// bitmap, moved by the zoomed margins and placed vertically by the
// alignment for a text `textHeight` pixels high.
TextBitmapRange ComputeTextBitmapRange(const TextBitmapGeometry& geometry, int textHeight, double marginLeft,
                                       double marginTop, int verticalAlignment, int dpi);

// The picture (or the colour) with the RTF text printed over it, all
// opaque; null when no bitmap can be made (an empty or absurd size).
// Uses the rich-text control: user-interface thread.
std::unique_ptr<TextTexture> MakeTextBitmap(const TextBitmapRequest& request, int dpi = 96);

} // namespace DmRenderer
