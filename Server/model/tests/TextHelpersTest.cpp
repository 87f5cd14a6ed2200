/*
 * Checks the text helpers by comparing inputs with exact expected results: splitting text, reading
 * and writing number lists and triples, building RTF, column labels and clipboard text. Most tests
 * are plain calls without shared state, many driven by a table of cases. The clipboard tests use a
 * fixture that installs an in-memory clipboard as the system one, so the helpers work on that for
 * the length of a test.
 */
#include "Server/model/base/TextHelpers.h"

#include "Platform/desktop/Clipboard.h"

#include <gtest/gtest.h>

using Tokens = std::vector<std::string>;

// Each character of the separators counts on its own, so "a, b" split at ", " has an empty token
// between comma and blank. A separator at the end adds no further token: "," gives one empty token
// and an empty text none.
TEST(TextHelpers, TokenizeString) {
    struct Case {
        std::string text, separators;
        bool keepEmpty;
        Tokens tokens;
    } cases[] = {
        {",a,,b,", ",", false, {"a", "b"}},
        {",a,,b,", ",", true, {"", "a", "", "b"}},
        {"a, b ,c", ", ", false, {"a", "b", "c"}},
        {"a, b", ", ", true, {"a", "", "b"}},
        {"", ",", true, {}},
        {",", ",", true, {""}},
        {"abc", ",", false, {"abc"}},
        {"1\n2 3", ", \n", false, {"1", "2", "3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, DmData::TokenizeString(c.text, c.separators, c.keepEmpty))
            << "'" << c.text << "' keepEmpty " << c.keepEmpty;
}

TEST(TextHelpers, NextTokenCutsTheText) {
    std::string text = "a,,b";
    EXPECT_EQ("a", DmData::NextToken(text, ",", true));
    // When empty tokens are kept, only one separator is cut off with the token, so the next call
    // would return an empty one. Otherwise the whole run of separators goes and "b" is left.
    EXPECT_EQ(",b", text);
    text = "a,,b";
    EXPECT_EQ("a", DmData::NextToken(text, ",", false));
    EXPECT_EQ("b", text);
    EXPECT_EQ("b", DmData::NextToken(text, ",", false));
    EXPECT_EQ("", text);
    text = "x,";
    EXPECT_EQ("x", DmData::NextToken(text, ",", false));
    EXPECT_EQ("", text);
}

TEST(TextHelpers, IntLists) {
    EXPECT_EQ("1, 2, 3", DmData::FormatIntList({1, 2, 3}));
    EXPECT_EQ("-7", DmData::FormatIntList({-7}));
    EXPECT_EQ("", DmData::FormatIntList({}));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), DmData::ParseIntList("1, 2, 3"));
    // Blanks separate as commas do and empty pieces are skipped, but a piece that is no number
    // still takes a place, as 0.
    EXPECT_EQ((std::vector<int>{4, 0, -5, 6}), DmData::ParseIntList(" 4,x -5,,6 "));
    // Numbers out of range are clamped to the limits of int. The lower limit is written as a
    // difference because 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ((std::vector<int>{2147483647, -2147483647 - 1}),
              DmData::ParseIntList("99999999999, -99999999999"));
    EXPECT_TRUE(DmData::ParseIntList("").empty());
}

TEST(TextHelpers, Triples) {
    EXPECT_EQ("1.000000,2.000000,3.000000", DmData::FormatTriple(1, 2, 3));
    // Six decimals, rounded: the last number lies just above half a millionth and so becomes
    // 0.000001.
    EXPECT_EQ("-0.500000,1234567.125000,0.000001", DmData::FormatTriple(-0.5, 1234567.125, 0.0000005000001));

    struct Case {
        const char* text;
        bool ok;
        double x, y, z;
    } cases[] = {
        {"1.5, -2,3", true, 1.5, -2, 3},
        {"1\n2\n3\n", true, 1, 2, 3},
        {"1e3,abc,2.5x", true, 1000, 0, 2.5}, // what strtod reads of each piece
        {"1,2", false, 0, 0, 0},
        {"1,2,3,4", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"1;2;3", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The 9s show whether the outputs were touched: unless there are exactly three pieces, all
        // three must keep their old values.
        double x = 9, y = 9, z = 9;
        EXPECT_EQ(c.ok, DmData::ParseTriple(c.text, x, y, z)) << c.text;
        EXPECT_EQ(c.ok ? c.x : 9, x) << c.text;
        EXPECT_EQ(c.ok ? c.y : 9, y) << c.text;
        EXPECT_EQ(c.ok ? c.z : 9, z) << c.text;
    }
}

TEST(TextHelpers, BuildRtf) {
    // RTF gives font sizes in half points, so 18 becomes \fs36.
    EXPECT_EQ("{\\rtf1 {\\fonttbl {\\f0\\fswiss\\fcharset0\\fprq2 Arial;}}\\pard\\plain \\qc \\fs36 Hello}",
              DmData::BuildRtf("Hello", "swiss", "Arial", 18));
}

TEST(TextHelpers, BuildRtfEscapesWhatItPastes) {
    // Text and face names cannot add control words or close groups.
    const std::string rtf = DmData::BuildRtf("a}{\\b bold\\par caf\xC3\xA9", "roman", "Evil;}}{\\f1", 10);
    EXPECT_EQ("{\\rtf1 {\\fonttbl {\\f0\\froman\\fcharset0\\fprq2 Evil\\'3b\\}\\}\\{\\\\f1;}}\\pard\\plain "
              "\\qc \\fs20 "
              "a\\}\\{\\\\b bold\\\\par caf\\u233?}",
              rtf);
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        // A backslash takes the next character with it, so escaped braces are not counted as
        // groups.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // The outer group must stay open up to the last character; only there may the depth reach
        // 0.
        ASSERT_GE(depth, i + 1 < rtf.size() ? 1 : 0) << "group closed early at " << i;
    }
    EXPECT_EQ(0, depth);
}

// The letters count from 1 to 26 without a zero, so Z is followed by AA, and 703 = 26 * 26 + 26 +
// 1 is AAA. Zero gives no label, and a negative number is written as it is.
TEST(TextHelpers, ColumnLabel) {
    struct Case {
        int n;
        const char* label;
    } cases[] = {{-5, "-5"}, {0, ""},    {1, "A"},    {26, "Z"},    {27, "AA"},
                 {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {2147483647, "FXSHRXW"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.label, DmData::ColumnLabel(c.n)) << c.n;
}

class ClipboardText : public testing::Test {
protected:
    void SetUp() override { Desktop::SetSystemClipboard(&clipboard_); }
    // Takes the pointer back before the fixture, which owns the clipboard, is destroyed.
    void TearDown() override { Desktop::SetSystemClipboard(nullptr); }

    Desktop::MemoryClipboard clipboard_;
};

TEST_F(ClipboardText, SetReplacesAndAddExtends) {
    ASSERT_TRUE(DmData::SetClipboardText("<Scene/>", "DioramixData"));
    ASSERT_TRUE(DmData::AddClipboardText("plain", Desktop::PlainTextFormat));
    EXPECT_EQ("<Scene/>", DmData::GetClipboardText("DioramixData"));
    EXPECT_EQ("plain", DmData::GetClipboardText(Desktop::PlainTextFormat));

    // Setting a text empties the clipboard first, so both formats stored above are gone
    // afterwards.
    ASSERT_TRUE(DmData::SetClipboardText("{\\rtf1 x}", Desktop::RichTextFormat));
    EXPECT_EQ("{\\rtf1 x}", DmData::GetClipboardRtf());
    EXPECT_EQ("", DmData::GetClipboardText("DioramixData"));
    EXPECT_EQ("", DmData::GetClipboardText(Desktop::PlainTextFormat));

    // The length is given because the string would otherwise end at the zero byte. Passing false
    // keeps the other formats, as the RTF check below shows.
    ASSERT_TRUE(DmData::PutClipboardText(std::string("ab\0cd", 5), "Other", false));
    EXPECT_EQ("ab", DmData::GetClipboardText("Other")); // read up to the zero
    EXPECT_EQ("{\\rtf1 x}", DmData::GetClipboardRtf());
}
