/*
 * Pins down how values become XML attribute text and back, and how XmlDocument loads, builds and
 * writes a tree. The scalar readers take a default and return it for missing or unusable text and
 * for a null element, while writers throw when they have to write to a null element. XmlElement is
 * a handle into its document: changes made through it show up in ToXml once it is appended, and it
 * keeps the document alive. Several tests write, load again and compare, so the two directions
 * have to change together.
 */
#include "Server/model/base/XmlHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace DmData;

namespace {

// An element with the given attribute text, in a document of its own.
XmlElement WithAttribute(const std::string& value) {
    XmlDocument doc;
    XmlElement e = doc.AppendChild(doc.CreateElement("E"));
    e.SetAttribute("a", value);
    // doc goes out of scope with this return; the element keeps it alive.
    return e;
}

} // namespace

TEST(XmlHelpers, AttributeTextConversions) {
    const std::optional<int> noInt;
    const std::optional<double> noDouble;
    const std::optional<bool> noBool;
    struct Case {
        const char* text;
        // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, .5 gives 0. A number
        // outside the int range, such as 3000000000, converts to a double but not to an int.
        std::optional<int> i;
        // Whitespace around the number is allowed, but the rest must be a decimal number to its
        // last character; hex, inf, nan, a decimal comma and an overflow such as 1e999 are
        // refused.
        std::optional<double> d;
        // A nonzero number is true, judged before rounding: .5 is true although its int is 0.
        // Otherwise the words true and false are accepted in upper or lower case.
        std::optional<bool> b;
    } cases[] = {
        {"12", 12, 12.0, true},
        {" 12 ", 12, 12.0, true},
        {"\t-7\n", -7, -7.0, true},
        {"+3", 3, 3.0, true},
        {"0", 0, 0.0, false},
        {"1", 1, 1.0, true},
        {"2.5", 2, 2.5, true},
        {"3.5", 4, 3.5, true},
        {"-2.5", -2, -2.5, true},
        {"0.75", 1, 0.75, true},
        {".5", 0, 0.5, true},
        {"5.", 5, 5.0, true},
        {"1e3", 1000, 1000.0, true},
        {"1E-2", 0, 0.01, true},
        {"0.0", 0, 0.0, false},
        {"true", noInt, noDouble, true},
        {"FALSE", noInt, noDouble, false},
        {" True ", noInt, noDouble, true},
        {"", noInt, noDouble, noBool},
        {"   ", noInt, noDouble, noBool},
        {"abc", noInt, noDouble, noBool},
        {"12abc", noInt, noDouble, noBool},
        {"1 2", noInt, noDouble, noBool},
        {"0,75", noInt, noDouble, noBool},
        {"0x10", noInt, noDouble, noBool},
        {"inf", noInt, noDouble, noBool},
        {"nan", noInt, noDouble, noBool},
        {"1e", noInt, noDouble, noBool},
        {".", noInt, noDouble, noBool},
        {"-", noInt, noDouble, noBool},
        {"1e999", noInt, noDouble, noBool},
        {"3000000000", noInt, 3e9, true},
        {"2147483647", 2147483647, 2147483647.0, true},
        {"-2147483648", -2147483647 - 1, -2147483648.0, true},
        {"yes", noInt, noDouble, noBool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(c.i, XmlTextToInt(c.text));
        EXPECT_EQ(c.d, XmlTextToDouble(c.text));
        EXPECT_EQ(c.b, XmlTextToBool(c.text));
    }
}

TEST(XmlHelpers, ReadersFallBackToTheirDefaults) {
    XmlElement garbage = WithAttribute("garbage");
    EXPECT_EQ(42, GetAttributeInt(garbage, "a", 42));
    EXPECT_EQ(2.5, GetAttributeDouble(garbage, "a", 2.5));
    // An unconvertible boolean reads the default and does not throw.
    EXPECT_TRUE(GetAttributeBool(garbage, "a", true));
    EXPECT_FALSE(GetAttributeBool(garbage, "a", false));
    EXPECT_EQ("garbage", GetAttributeString(garbage, "a", "d"));

    // Missing attribute and null element.
    const XmlElement null;
    // garbage has an attribute a but none called missing, so both elements have to end at the
    // default.
    for (const XmlElement& e : {garbage, null}) {
        EXPECT_EQ(42, GetAttributeInt(e, "missing", 42));
        EXPECT_EQ(-1.5, GetAttributeDouble(e, "missing", -1.5));
        EXPECT_TRUE(GetAttributeBool(e, "missing", true));
        EXPECT_EQ("d", GetAttributeString(e, "missing", "d"));
        // Starts at 1 to show that the default is stored even though the call returns false.
        COLORREF c = 1;
        EXPECT_FALSE(GetAttributeColor(e, "missing", c, 0x123456));
        EXPECT_EQ(0x123456u, c);
    }
    EXPECT_EQ(12, GetAttributeInt(WithAttribute("12"), "a", 0));
    EXPECT_EQ("", GetAttributeString(WithAttribute(""), "a", "d")) << "present but empty is not missing";
}

TEST(XmlHelpers, WritersThrowOnANullElement) {
    XmlElement null;
    EXPECT_THROW(SetAttributeInt(null, "a", 1), XmlError);
    EXPECT_THROW(SetAttributeString(null, "a", "x"), XmlError);
    EXPECT_THROW(SetAttributeColor(null, "a", 0), XmlError);
    EXPECT_THROW(SetAttributeTriple(null, "a", 1, 2, 3), XmlError);
    // Nothing to write, nothing to complain about.
    EXPECT_NO_THROW(SetAttributeIntIfNot(null, "a", 1, 1));
}

TEST(XmlHelpers, IfNotWritersLeaveDefaultsOut) {
    XmlDocument doc;
    XmlElement e = doc.AppendChild(doc.CreateElement("E"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SetAttributeDoubleIfNot(e, "same", 1.0, 1.0);
    // The comparison is exact, with no tolerance, so this tiny difference is written.
    SetAttributeDoubleIfNot(e, "near", 1.0000001, 1.0);
    // NaN on either side writes nothing. A plain != would be true for NaN and would write it.
    SetAttributeDoubleIfNot(e, "nan1", nan, 1.0);
    SetAttributeDoubleIfNot(e, "nan2", nan, nan);
    SetAttributeDoubleIfNot(e, "nan3", 1.0, nan);
    SetAttributeBoolIfNot(e, "t", true, true);
    SetAttributeBoolIfNot(e, "f", false, true);
    SetAttributeIntIfNot(e, "i0", 5, 5);
    SetAttributeIntIfNot(e, "i1", -5, 5);
    SetAttributeStringIfNot(e, "s0", "Arial", "Arial");
    SetAttributeStringIfNot(e, "s1", "arial", "Arial");
    SetAttributeFloatIfNot(e, "f0", 0.0f, 0.0f);
    // Written as the shortest text for a float, 0.1; widened to double first it would be
    // 0.10000000149011612.
    SetAttributeFloatIfNot(e, "f1", 0.1f, 0.0f);
    EXPECT_EQ(R"(<E near="1.0000001" f="0" i1="-5" s1="arial" f1="0.1"/>)", doc.ToXml());
}

TEST(XmlHelpers, DoublesRoundTripExactly) {
    const double values[] = {
        0.0,  -0.0, 0.1, 1.0 / 3.0, 1e-300, 1e300, -123456.789, 4.9e-324, 1.7976931348623157e308,
        0.75, 12.0, -2.5};
    XmlDocument doc;
    XmlElement e = doc.AppendChild(doc.CreateElement("E"));
    for (double v : values) {
        SetAttributeDouble(e, "d", v);
        // 99 is not among the values, so a failed read cannot pass for a good one.
        const double back = GetAttributeDouble(e, "d", 99.0);
        EXPECT_EQ(v, back) << *e.GetAttribute("d");
        // -0.0 == 0.0 holds, so the sign needs its own check.
        EXPECT_EQ(std::signbit(v), std::signbit(back));
    }
    SetAttributeDouble(e, "d", 0.1);
    EXPECT_EQ("0.1", *e.GetAttribute("d")) << "shortest form";
    const float floats[] = {0.1f, 1.0f / 3.0f, -22.727272f, 3.4e38f, 1e-45f};
    for (float v : floats) {
        SetAttributeFloat(e, "f", v);
        // The text is the shortest for a float, so the double read back may differ from v until it
        // is narrowed.
        EXPECT_EQ(v, static_cast<float>(GetAttributeDouble(e, "f", 99.0))) << *e.GetAttribute("f");
    }
    SetAttributeFloat(e, "f", 0.1f);
    EXPECT_EQ("0.1", *e.GetAttribute("f"));
}

TEST(XmlHelpers, BooleansAndIntsRoundTrip) {
    XmlDocument doc;
    XmlElement e = doc.AppendChild(doc.CreateElement("E"));
    for (bool b : {false, true}) {
        SetAttributeBool(e, "b", b);
        EXPECT_EQ(b ? "1" : "0", *e.GetAttribute("b"));
        // The default is the opposite value, so a reader that falls back fails here.
        EXPECT_EQ(b, GetAttributeBool(e, "b", !b));
    }
    for (int i : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        SetAttributeInt(e, "i", i);
        EXPECT_EQ(i, GetAttributeInt(e, "i", 7));
    }
}

TEST(XmlHelpers, Colours) {
    EXPECT_EQ("#ff0000", FormatColor(MakeRgb(255, 0, 0)));
    EXPECT_EQ("#0a0b0c", FormatColor(MakeRgb(10, 11, 12)));
    const COLORREF orange = MakeRgb(255, 128, 0);
    struct Case {
        // Text starting with # needs exactly six characters after it; otherwise three integers,
        // split at commas or whitespace, are required. A wrong shape yields 0, which is also
        // black, but a bad hex pair zeroes just its own channel: #zz8000 keeps green 128. Decimals
        // keep their low 8 bits: 256 gives 0, while -1 and 511 give 255.
        const char* text;
        COLORREF color;
    } cases[] = {
        {"#ff8000", orange},
        {"#FF8000", orange},
        {"255, 128, 0", orange},
        {"255,128,0", orange},
        {"255\n128 0", orange},
        {"#ff800", 0},
        {"#ff80000", 0},
        {"255, 128", 0},
        {"1,2,3,4", 0},
        {"", 0},
        {"#zz8000", MakeRgb(0, 128, 0)},
        {"#f 8000", MakeRgb(15, 128, 0)},
        {"256, -1, 511", MakeRgb(0, 255, 255)},
        {"red", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color, ParseColor(c.text)) << "'" << c.text << "'";

    XmlDocument doc;
    XmlElement e = doc.AppendChild(doc.CreateElement("E"));
    for (COLORREF c : {0u, 0xFFFFFFu, MakeRgb(1, 2, 3), MakeRgb(200, 100, 50)}) {
        SetAttributeColor(e, "c", c);
        COLORREF back = 0;
        EXPECT_TRUE(GetAttributeColor(e, "c", back, 0x777777));
        EXPECT_EQ(c, back);
    }
    e.SetAttribute("c", "");
    COLORREF back = 0;
    // Empty color text counts as missing, unlike an empty string attribute.
    EXPECT_FALSE(GetAttributeColor(e, "c", back, 0x777777));
    EXPECT_EQ(0x777777u, back);
}

TEST(XmlHelpers, Triples) {
    struct Case {
        const char* text;
        bool changes;
        double x, y, z;
    } cases[] = {
        {"1, 2, 3", true, 1, 2, 3}, {"1,2,3", true, 1, 2, 3},    {"-1.5\n2e1 0", true, -1.5, 20, 0},
        {"1,2", false, 0, 0, 0},    {"1,2,3,4", false, 0, 0, 0}, {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A text without exactly three parts leaves the three outputs as they were.
        double x = 7, y = 8, z = 9;
        GetAttributeTriple(WithAttribute(c.text), "a", x, y, z);
        if (c.changes)
            EXPECT_EQ((std::array{c.x, c.y, c.z}), (std::array{x, y, z})) << c.text;
        else
            EXPECT_EQ((std::array{7.0, 8.0, 9.0}), (std::array{x, y, z})) << c.text;
    }
    double x = 7, y = 8, z = 9;
    GetAttributeTriple(XmlElement(), "a", x, y, z);
    EXPECT_EQ(7.0, x);

    XmlDocument doc;
    XmlElement e = doc.AppendChild(doc.CreateElement("E"));
    SetAttributeXyz(e, "v", XYZ(1, -2.5, 0.125));
    // Six decimals hold these values exactly; a triple with finer digits would lose them, unlike
    // SetAttributeDouble.
    EXPECT_EQ("1.000000,-2.500000,0.125000", *e.GetAttribute("v"));
    const XYZ back = GetAttributeXyz(e, "v");
    EXPECT_EQ(-2.5, back.y);
    const XYZ none = GetAttributeXyz(e, "missing");
    EXPECT_EQ(0.0, none.x + none.y + none.z);
}

// A decimal comma in the user's locale changes nothing.
TEST(XmlHelpers, NumbersIgnoreTheUserLocale) {
    // With nullptr setlocale just asks; the name is copied because a later call may overwrite its
    // buffer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so skipping needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // Under this locale C functions such as strtod stop at the point and read 0, and printf writes
    // 1,5, which would also break the comma-separated triple.
    XmlElement e = WithAttribute("0.75");
    const double read = GetAttributeDouble(e, "a", 0.0);
    SetAttributeDouble(e, "b", 1.5);
    SetAttributeTriple(e, "t", 0.5, 1, 2);
    const std::string b(*e.GetAttribute("b")), t(*e.GetAttribute("t"));
    // Restored before the checks, so that later tests run in the old locale whatever they find.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(0.75, read);
    EXPECT_EQ("1.5", b);
    EXPECT_EQ("0.500000,1.000000,2.000000", t);
}

TEST(XmlDocument, LoadRejectsMalformedText) {
    const char* bad[] = {
        "",
        "   ",
        "<Dioramix majorVersion='1'><Scene>",
        "<Dioramix majorVersion='1'><Scene></Dioramix>",
        "<Dioramix majorVersion='1",
        "<A/><B/>",
        "<A/>trailing text",
        "just text",
        "<A b='1' c=2/>",
        "<?xml version='1.0'?>",
    };
    for (const char* text : bad) {
        XmlDocument doc;
        std::string error;
        EXPECT_FALSE(LoadXmlIntoDocument(doc, text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // A failed load leaves an empty document, not the part read before the error.
        EXPECT_FALSE(doc.DocumentElement()) << text;
        EXPECT_EQ("", doc.ToXml());
    }
    // The reason names the place.
    XmlDocument doc;
    std::string error;
    EXPECT_FALSE(doc.LoadXml("<A>\n<B>\n</A>", &error));
    EXPECT_NE(std::string::npos, error.find("line 3")) << error;

    // A good load after a bad one works.
    EXPECT_TRUE(LoadXmlIntoDocument(doc, "<A x='1'/>", &error));
    // Success clears the reason left by the failed load.
    EXPECT_EQ("", error);
    EXPECT_EQ("A", doc.DocumentElement().Name());
}

TEST(XmlDocument, LoadAcceptsTheDeclarationAndLegacyBytes) {
    XmlDocument doc;
    ASSERT_TRUE(LoadXmlIntoDocument(doc, "<?xml version='1.0' encoding='utf-8'?>\n<Dioramix majorVersion='1' "
                                         "minorVersion='500'><Scene/></Dioramix>"));
    EXPECT_EQ(1, GetAttributeInt(doc.DocumentElement(), "majorVersion", 0));
    EXPECT_TRUE(doc.DocumentElement().FirstChild("Scene"));

    // UTF-8 stays as it is; bytes that are not UTF-8 are Windows-1252.
    ASSERT_TRUE(LoadXmlIntoDocument(doc, "<A t='Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC'/>"));
    // The e is spelled \x65 because a hex escape takes in all following hex digits, and e is one.
    EXPECT_EQ("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC", GetAttributeString(doc.DocumentElement(), "t", ""));
    // The bytes FC, DF and 80 are not valid UTF-8 here, so the text is converted in spite of its
    // utf-8 declaration.
    ASSERT_TRUE(
        LoadXmlIntoDocument(doc, "<?xml version='1.0' encoding='utf-8'?>\n<A t='Gr\xFC\xDF\x65 \x80'/>"));
    EXPECT_EQ("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC", GetAttributeString(doc.DocumentElement(), "t", ""));
    // A byte-order mark is fine too.
    EXPECT_TRUE(LoadXmlIntoDocument(doc, "\xEF\xBB\xBF<A/>"));
}

TEST(XmlDocument, TextRoundTripsByteForByte) {
    // An XML parser turns \r\n into \n and raw line breaks in attributes into spaces, so the
    // writer has to escape them. RTF text, with its braces, backslashes and line ends, would come
    // back altered otherwise.
    const std::string texts[] = {
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\f0\\fs24 Hello \\{world\\}\\par\r\n}",
        "line1\nline2\r\nline3\r",
        "<tag> & \"quotes\" 'apos' ]]>",
        "\n",
        " leading and trailing ",
        "\xE2\x82\xAC \\u8364? \t tab",
    };
    for (const std::string& text : texts) {
        XmlDocument doc;
        XmlElement root = doc.AppendChild(doc.CreateElement("Root"));
        XmlElement t = root.AppendChild(doc.CreateElement("Text"));
        t.SetText(text);
        root.SetAttribute("attr", text);
        EXPECT_EQ(text, t.Text());

        XmlDocument back;
        ASSERT_TRUE(LoadXmlIntoDocument(back, doc.ToXml())) << doc.ToXml();
        EXPECT_EQ(text, back.DocumentElement().FirstChild("Text").Text()) << doc.ToXml();
        EXPECT_EQ(text, GetAttributeString(back.DocumentElement(), "attr", "")) << doc.ToXml();
    }
}

TEST(XmlDocument, ElementsKeepTheirDocumentAlive) {
    XmlElement scene;
    {
        XmlDocument doc;
        ASSERT_TRUE(LoadXmlIntoDocument(doc, "<Dioramix><Scene name='s1'><Item/></Scene></Dioramix>"));
        scene = doc.DocumentElement().FirstChild("Scene");
    }
    // doc is gone by now, and scene holds the tree, including the parent above it.
    ASSERT_TRUE(scene);
    EXPECT_EQ("s1", GetAttributeString(scene, "name", ""));
    EXPECT_EQ(1u, scene.ChildElements().size());
    EXPECT_EQ("Dioramix", scene.Document().DocumentElement().Name());
}

TEST(XmlDocument, BuildingATree) {
    XmlDocument doc;
    EXPECT_FALSE(doc.DocumentElement());
    XmlElement root = doc.CreateElement("Root");
    XmlElement a = doc.CreateElement("A");
    XmlElement b = doc.CreateElement("b");
    // Created but not appended: not part of the document yet.
    EXPECT_EQ("", doc.ToXml());
    doc.AppendChild(root);
    root.AppendChild(a);
    root.AppendChild(b);
    a.SetAttribute("x", "1");
    a.SetAttribute("x", "2");
    EXPECT_EQ(R"(<Root><A x="2"/><b/></Root>)", doc.ToXml());
    // Handles compare equal when they refer to the same element.
    EXPECT_EQ(a, root.FirstChild("A"));
    EXPECT_FALSE(root.FirstChild("a")) << "exact names";
    EXPECT_TRUE(root.FirstChild("b").NameIsNoCase("B"));
    EXPECT_TRUE(XmlNameEqualsNoCase("Scene", "sCENE"));
    EXPECT_FALSE(XmlNameEqualsNoCase("Scene", "Scenes"));

    // Moving an element keeps it once; moving it into itself fails.
    root.AppendChild(a);
    EXPECT_EQ(R"(<Root><b/><A x="2"/></Root>)", doc.ToXml());
    // root contains a, so this would close a loop.
    EXPECT_THROW(a.AppendChild(root), XmlError);
    EXPECT_THROW(doc.AppendChild(doc.CreateElement("Second")), XmlError);
    XmlDocument other;
    // An element belongs to the document that created it and cannot be appended to another.
    EXPECT_THROW(root.AppendChild(other.CreateElement("Foreign")), XmlError);
    EXPECT_THROW(doc.CreateElement(""), XmlError);
}
