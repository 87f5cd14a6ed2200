#include "Panel/core/RichTip.h"
#include "Panel/core/Tokenizer.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;

TEST(PanelTokenizer, NextTokenSkipsOrKeepsEmptyPieces) {
    std::string rest = ",,a,b";
    EXPECT_EQ(Tokenizer::NextToken(rest, ",", false), "a");
    EXPECT_EQ(rest, "b");
    rest = ",,a,b";
    EXPECT_EQ(Tokenizer::NextToken(rest, ",", true), "");
    EXPECT_EQ(rest, ",a,b");
    rest = "a\tb";
    EXPECT_EQ(Tokenizer::NextToken(rest, "", false), "a\tb"); // empty separator is ","
    EXPECT_EQ(rest, "");
    rest = "x--y";
    EXPECT_EQ(Tokenizer::NextToken(rest, "--", false), "x");
    EXPECT_EQ(rest, "y");
}

TEST(PanelTokenizer, SplitAppendsEveryPiece) {
    std::vector<std::string> out{"kept"};
    Tokenizer::Split("a,,b,", ",", out, false);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "b"}));
    out.clear();
    Tokenizer::Split("a,,b,", "", out, true);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(PanelRichTip, TextToRtfEscapesAndMarksLineBreaks) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},          {"{a}\\b", "\\{a\\}\\\\b"},  {"a\nb", "a{\\par}\nb"},
        {"a\r\nb", "a{\\par}\r\nb"}, {"a\n\rb", "a{\\par}\n\rb"}, {"a\n\nb", "a{\\par}\n{\\par}\nb"},
        {"a\rb", "a{\\par}\rb"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TextToRtf(in), out) << in;
}

TEST(PanelRichTip, SizeHasRoomForRightAndCentredParagraphs) {
    int w = 0, h = 0;
    TipSizeForText("{\\rtf plain}", 100, 20, w, h);
    EXPECT_EQ(w, 105);
    EXPECT_EQ(h, 25);
    TipSizeForText("{\\rtf \\qc centred}", 100, 20, w, h);
    EXPECT_EQ(w, 110);
    TipSizeForText("{\\rtf \\ql left \\qr right}", 100, 20, w, h); // only the first is looked at
    EXPECT_EQ(w, 105);
}

TEST(PanelRichTip, TipStaysOnTheCursorsMonitor) {
    const std::vector<TipRect> monitors{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    struct Case {
        int x, y, w, h;
        TipRect expected;
    };
    const Case cases[] = {
        {100, 100, 200, 50, {100, 116, 300, 166}},     // below and right of the cursor
        {1800, 100, 200, 50, {1720, 116, 1920, 166}},  // ends at the right edge
        {100, 1050, 200, 50, {100, 984, 300, 1034}},   // opens above the cursor
        {3100, 1000, 200, 50, {3000, 934, 3200, 984}}, // second monitor's own edges
        {100, 100, 3000, 50, {0, 116, 3000, 166}},     // wider than the screen: the left edge
        {100, 20, 200, 1100, {100, 0, 300, 1100}},     // taller: not above the top
    };
    for (const Case& c : cases) {
        const TipRect r = PlaceTip(c.x, c.y, c.w, c.h, monitors);
        EXPECT_EQ(r.left, c.expected.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.expected.top) << c.x << "," << c.y;
        EXPECT_EQ(r.right - r.left, c.w);
        EXPECT_EQ(r.bottom - r.top, c.h);
    }
}

TEST(PanelRichTip, WindowPositionKeptOnScreen) {
    struct Case {
        int x, y, w, h, ex, ey;
    };
    const Case cases[] = {
        {-10, 50, 100, 100, 0, 50},
        {1900, 1000, 100, 100, 1820, 980},
        {50, 50, 2000, 100, 0, 50},
        {300, 200, 100, 100, 300, 200},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        KeepPositionOnScreen(x, y, c.w, c.h, 1920, 1080);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
}
