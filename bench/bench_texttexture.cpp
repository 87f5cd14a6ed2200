// Prints what drawing a typical text box into a text bitmap costs, and the
// share of it spent rasterising the glyphs.
#include "Platform/richtext/RichTextRasterizer.h"
#include "Platform/richtext/RtfReader.h"
#include "Server/model/services/TextTexture.h"
#include "Server/render/text/TextBitmap.h"
#include "bench/BenchTiming.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Three paragraphs, 200 characters, two faces, bold, italic and a colour.
std::string SampleRtf() {
    // The braces limit bold, italic, colour and the second face to the words inside them; after
    // each closing brace the text returns to plain \f0.
    const std::string body =
        "The quick brown fox jumps over the lazy dogs, and runs far away.\\par "
        "{\\b Bold words} sit in the middle of a second paragraph of text.\\par "
        "{\\cf1\\f1\\i A third paragraph} closes the block with a few more words, and then it ends.";
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red200\\green0\\blue0;}"
           "\\pard\\qc\\f0\\fs24 " +
           body + "}";
}

} // namespace

int main() {
    DmRenderer::TextBitmapRequest request;
    request.rtf = SampleRtf();
    request.colour = 0x78DCFA;
    request.width = 4.0; // 268 x 201 pixels at 96 dpi
    request.height = 3.0;
    // At the 67 pixels a unit that turn 4.0 into 268, this is 247.9 pixels, the 248 given to the
    // rasteriser at the end.
    request.textWidth = 3.7;
    request.verticalAlignment = 1;

    auto start = std::chrono::steady_clock::now();
    auto bitmap = DmRenderer::MakeTextBitmap(request);
    std::printf("first text bitmap (fonts found):            %9.1f us\n", Bench::SecondsSince(start) * 1e6);
    // The bitmap pointer can be empty, and then the size prints as 0 x 0 instead of being read
    // through null.
    std::printf("bitmap: %d x %d pixels\n", bitmap ? bitmap->Width() : 0, bitmap ? bitmap->Height() : 0);

    const double screen =
        Bench::MedianMicroseconds(9, 20, [&] { bitmap = DmRenderer::MakeTextBitmap(request); });
    std::printf("MakeTextBitmap, editor window:              %9.1f us\n", screen);

    // The request is changed in place, so the editor window timing has to come before this.
    request.picturePass = true;
    request.pictureScale = 2.0;
    const double picture =
        Bench::MedianMicroseconds(9, 10, [&] { bitmap = DmRenderer::MakeTextBitmap(request); });
    // The size is that of the last picture pass, since each timed call replaces the bitmap.
    std::printf("MakeTextBitmap, picture (x2, %d x %d):     %9.1f us\n", bitmap ? bitmap->Width() : 0,
                bitmap ? bitmap->Height() : 0, picture);

    const RichText::Document doc = RichText::ReadRtf(request.rtf);
    const double raster = Bench::MedianMicroseconds(9, 20, [&] {
        // A new white image for each pass keeps glyphs from piling up on earlier ones, but its
        // allocation and filling count in the time. The text area of 402 rows is twice the image
        // height.
        RichText::RgbaImage image(268, 201, 0xFFFFFF, 255);
        RichText::RichTextRasterizer::Draw(doc, 96, {0, 0, 248, 402}, image);
    });
    std::printf("RichTextRasterizer::Draw alone (268 x 201): %9.1f us\n", raster);
    return 0;
}
