// Prints what laying out shape text costs once its fonts are cached.
#include "Platform/richtext/FontLayout.h"
#include "Platform/richtext/RichEdit.h"
#include "Platform/richtext/ScaledFont.h"
#include "Server/shapes/TextBlock.h"
#include "bench/BenchTiming.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Three paragraphs, 200 characters, two fonts and a colour.
std::string SampleRtf() {
    // The paragraphs hold 64, 59 and 75 characters, 198 in all, and the two \par marks bring the
    // count to 200. The space after a control word only ends it and is not text.
    const std::string body =
        "The quick brown fox jumps over the lazy dogs, and runs far away.\\par "
        "{\\b Bold words} sit in the middle of a second paragraph of text.\\par "
        "{\\cf1 A third paragraph} closes the block with a few more words, and then it ends.";
    // The colour table opens with an empty entry, the automatic colour, so \cf1 picks the red
    // after it. \fs24 counts half points and so means 12 points.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\pard\\f0\\fs24 " +
           body + "}";
}

} // namespace

int main() {
    const std::string rtf = SampleRtf();

    // This has to stay the first text work of the run: a layout before it would already have found
    // the fonts. The time includes constructing the block.
    auto start = std::chrono::steady_clock::now();
    DmData::TextBlock block;
    block.Layout(rtf, 3.0);
    std::printf("first layout (fonts found and measured): %9.1f us\n", Bench::SecondsSince(start) * 1e6);
    int characters = 0;
    for (const auto& line : block.lines)
        characters += static_cast<int>(line.characters.size());
    std::printf("text block: %d lines, %d characters (without breaks)\n",
                static_cast<int>(block.lines.size()), characters);

    // The same block is laid out again, so its construction is not in this figure.
    const double layout = Bench::MedianMicroseconds(15, 200, [&] { block.Layout(rtf, 3.0); });
    std::printf("TextBlock::Layout, fonts cached:          %9.1f us\n", layout);

    RichText::RichEdit edit;
    edit.SetFormatWidth(150);
    edit.StreamIn(RichText::SF_RTF, rtf);
    // A new control for each pass, so the figure covers constructing it as well as parsing.
    const double read = Bench::MedianMicroseconds(15, 200, [&] {
        RichText::RichEdit e;
        e.StreamIn(RichText::SF_RTF, rtf);
    });
    std::printf("characters with paragraph marks: %d\n", edit.GetTextLength());
    std::printf("  of which reading the RTF into a control: %8.1f us\n", read);
    // The document was read once above, so only the wrapping is timed here, without the parsing.
    const double wrap = Bench::MedianMicroseconds(15, 200, [&] {
        RichText::FontLayout l;
        l.Layout(edit.GetDocument(), 150, 96);
    });
    std::printf("  of which line layout at 150 pixels:      %8.1f us\n", wrap);

    // Opened outside the timed call, which leaves just the measuring in the result.
    const RichText::ScaledFont font = RichText::ScaledFont::Open({"Arial", 400, false}, 12, 96);
    const std::string text(200, 'x');
    const double extent =
        Bench::MedianMicroseconds(15, 2000, [&] { (void)font.GetTextExtent(std::string_view(text)); });
    std::printf("text extent of 200 characters:            %9.2f us\n", extent);
    return 0;
}
