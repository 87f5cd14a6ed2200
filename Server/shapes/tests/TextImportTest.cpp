// Bullets, numbers and spacing of presentation text taken into RTF.
#include "Server/powerpoint/tests/PresentationFixture.h"
#include "Server/shapes/ShapeObjBase.h"
#include "Server/shapes/TextBox.h"

#include <gtest/gtest.h>

using namespace DmData;

namespace {

struct TextImport : PresentationFixture {
    // A text box whose one paragraph has the bullet element given.
    PptParagraphFormat Paragraph(const std::string& bulletXml) {
        const PptPresentation deck = NewDeck();
        const PptShape shape = Slide(deck, 1).GetShapes().AddTextbox(1, 10, 10, 200, 50);
        shape.GetTextFrame().GetTextRange().SetText("Item");
        pugi::xml_node p = ModelShape(1, shape)->TxBody(false).child("a:p");
        // Existing paragraph properties are reused. New ones go in front of the runs, because
        // DrawingML allows a:pPr only as the first child of a:p.
        pugi::xml_node pPr = p.child("a:pPr") ? p.child("a:pPr") : p.prepend_child("a:pPr");
        pugi::xml_document doc;
        // The wrapper gives the parser a single root and declares the prefix a, so callers can
        // pass a bare bullet element.
        doc.load_string(
            ("<x xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">" + bulletXml + "</x>")
                .c_str());
        // The nodes belong to doc, which is destroyed on return, so they are copied into the
        // paragraph.
        for (pugi::xml_node n : doc.first_child().children())
            pPr.append_copy(n);
        // The XML was edited directly, so the model is told before the format is read through the
        // shape.
        ModelShape(1, shape)->Changed();
        return shape.GetTextFrame().GetTextRange().GetParagraphs(1, 1).GetParagraphFormat();
    }
    // Returns what the import puts in front of "Item". The import answers with the number of
    // characters inserted, so 0 to n is the label with its tab, or empty when n is 0.
    std::string Label(const std::string& bulletXml) {
        const PptParagraphFormat format = Paragraph(bulletXml);
        TextBox::HiddenInstance box = TextBox::GetHiddenInstance();
        box->ReplaceAll("Item");
        const int n = ShapeObjBase::ImportParagraphFromPowerPoint(*box, 0, format);
        return box->GetRangeText(0, n);
    }
};

TEST_F(TextImport, NumbersAndBulletsBecomeTextFollowedByATab) {
    struct Case {
        const char* xml;
        const char* label;
    };
    // Letters double after Z: 28 - 26 = 2 is B, written twice. romanLcParenR comes out as the bare
    // number. The dash becomes a hyphen and the filled circle U+00A4, while the middle dot is
    // kept.
    for (const Case& c : {
             Case{"<a:buAutoNum type=\"alphaUcPeriod\" startAt=\"28\"/>", "BB.\t"},
             Case{"<a:buAutoNum type=\"romanLcPeriod\" startAt=\"4\"/>", "iv.\t"},
             Case{"<a:buAutoNum type=\"alphaLcParenR\" startAt=\"2\"/>", "b)\t"},
             Case{"<a:buAutoNum type=\"arabicPeriod\" startAt=\"3\"/>", "3.\t"},
             Case{"<a:buAutoNum type=\"romanLcParenR\" startAt=\"7\"/>", "7\t"},
             Case{"<a:buChar char=\"\u2014\"/>", "-\t"},
             Case{"<a:buChar char=\"\u25CF\"/>", "\u00A4\t"},
             Case{"<a:buChar char=\"\u00B7\"/>", "\u00B7\t"},
             Case{"<a:buNone/>", ""},
         }) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(c.label, Label(c.xml));
    }
}

TEST_F(TextImport, SpacingInLinesIsMeasuredOnTheParagraphsFirstCharacter) {
    TextBox::HiddenInstance box = TextBox::GetHiddenInstance();
    box->ReplaceAll("Big");
    box->SelectAll();
    box->SetSelectionFontSize(24);
    // Half a line at 24 points is 0.5 * 24 * 1.2 = 14.4 points, or 288 twips. With false the value
    // is already in points, 6 * 20 = 120, and the font size plays no part.
    EXPECT_EQ(288, ShapeObjBase::ConvertSpacing(*box, 0, 0.5f, true));
    EXPECT_EQ(120, ShapeObjBase::ConvertSpacing(*box, 0, 6.0f, false));
}

TEST_F(TextImport, TheWholeTextAndItsLineBreaksArriveWithoutTheClipboard) {
    const PptPresentation deck = NewDeck();
    const PptShape shape = Slide(deck, 1).GetShapes().AddTextbox(1, 10, 10, 200, 50);
    // \v breaks the line within a paragraph and \r ends the paragraph; both start a new line in
    // the box. The ellipsis arrives as three periods.
    shape.GetTextFrame().GetTextRange().SetText("One\vstill one\rTwo\u2026");
    TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(
        ShapeObjBase::GetPowerPointText(shape.GetTextFrame().GetTextRange()));
    EXPECT_EQ("One", box->GetLineText(0));
    EXPECT_EQ("still one", box->GetLineText(1));
    EXPECT_EQ("Two...", box->GetLineText(2));
}

} // namespace
