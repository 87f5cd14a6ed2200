/*
 * Tests the helpers that name, read, format, delete and flatten single shapes. Shapes are made
 * through the wrappers; where these offer no direct way, the test edits the shape's XML through
 * ModelShape and then reads the result back through the wrappers. Deleting placeholders depends on
 * `model->version`, which therefore has to be set before the delete. Empty wrappers are passed in
 * along the way to pin down the result for a missing shape.
 */
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperExports.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/powerpoint/tests/PresentationFixture.h"

using Shapes = PresentationFixture;

// The bare base name is tried first, then the base with 2, 3 and so on, and the first free one
// wins. Gaps are filled: with Picture and Picture 3 present the new shape becomes Picture 2, and
// with only Picture 2 present it becomes plain Picture.
TEST_F(Shapes, NewShapesGetTheFirstFreeName) {
    const struct {
        std::vector<std::string> existing;
        std::string base, expected;
    } cases[] = {
        {{"Picture", "Picture 2"}, "Picture", "Picture 3"},
        {{"Picture 2"}, "Picture", "Picture"},
        {{}, "Picture", "Picture"},
        {{"Dioramix Image"}, "Dioramix Image", "Dioramix Image 2"},
        {{"Picture", "Picture 3"}, "Picture", "Picture 2"},
    };
    for (const auto& c : cases) {
        const PptSlide slide = Slide(NewDeck(), 1);
        for (const auto& name : c.existing)
            AddBox(slide, 0, 0, 10, 10, name);
        // The shape is already on the slide under another name when it is renamed, so its own name
        // does not get in the way.
        const PptShape shape = AddBox(slide, 0, 0, 10, 10, "New");
        PPHelper::NameNewShape(App(), shape, c.base);
        EXPECT_EQ(c.expected, shape.GetName()) << c.base << " over " << c.existing.size();
    }
    // Without an application there are no names to compare with, and the shape keeps its own.
    const PptShape shape = AddBox(Slide(NewDeck(), 1), 0, 0, 10, 10, "Kept");
    PPHelper::NameNewShape(PptApplication(), shape, "Picture");
    EXPECT_EQ("Kept", shape.GetName());
}

TEST_F(Shapes, ParagraphTextsFontSizeAndShapesWithoutText) {
    const PptSlide slide = Slide(NewDeck(), 1);
    const PptShape box = slide.GetShapes().AddTextbox(1, 0, 0, 200, 50);
    // A carriage return ends a paragraph, so this text has three, the middle one empty.
    box.GetTextFrame().GetTextRange().SetText("  one  \r\rthree");
    box.GetTextFrame().GetTextRange().GetFont().SetSize(20);
    EXPECT_TRUE(PPHelper::HasShapeText(box));
    // Paragraph texts are trimmed at both ends. The flag decides whether empty paragraphs are
    // kept, which matters to callers that match texts to paragraphs by position.
    EXPECT_EQ((std::vector<std::string>{"one", "three"}), PPHelper::GetShapeParagraphTexts(box, false));
    EXPECT_EQ((std::vector<std::string>{"one", "", "three"}), PPHelper::GetShapeParagraphTexts(box, true));
    EXPECT_EQ(20, PPHelper::GetShapeFontSize(box));

    const PptShape empty = slide.GetShapes().AddTextbox(1, 0, 0, 200, 50);
    EXPECT_FALSE(PPHelper::HasShapeText(empty));

    // A connector has no text frame.
    const auto line = ModelShape(1, AddBox(slide, 0, 0, 10, 10));
    // The box is turned into a connector by renaming its elements and removing its text body.
    line->Node().set_name("p:cxnSp");
    line->Node().child("p:nvSpPr").set_name("p:nvCxnSpPr");
    line->Node().remove_child("p:txBody");
    // The third shape, after the two text boxes.
    const PptShape connector = slide.GetShapes().GetItem(3L);
    ASSERT_EQ(0, connector.GetHasTextFrame());
    EXPECT_FALSE(PPHelper::HasShapeText(connector));
    EXPECT_TRUE(PPHelper::GetShapeParagraphTexts(connector, true).empty());
    // A font size of 0 stands for no text frame or no shape.
    EXPECT_EQ(0, PPHelper::GetShapeFontSize(connector));
    EXPECT_EQ(0, PPHelper::GetShapeFontSize(PptShape()));
}

TEST_F(Shapes, SlideTitles) {
    const PptPresentation deck = NewDeck(3, 1); // title and subtitle placeholders
    const PptShapes first = Slide(deck, 1).GetShapes();
    // The trailing blanks are there to show that the title is trimmed.
    first.GetTitle().GetTextFrame().GetTextRange().SetText("Quarterly results  ");
    first.GetItem(2L).GetTextFrame().GetTextRange().SetText("Subtitle");
    EXPECT_EQ("Quarterly results", PPHelper::GetSlideTitle(Slide(deck, 1)));

    // Empty title: the first line of the first shape holding text.
    Slide(deck, 2).GetShapes().GetItem(2L).GetTextFrame().GetTextRange().SetText(
        "Agenda \vsecond line\rmore");
    EXPECT_EQ("Agenda", PPHelper::GetSlideTitle(Slide(deck, 2)));

    // The third slide has placeholders but no text in them, so there is nothing to fall back on.
    EXPECT_EQ("", PPHelper::GetSlideTitle(Slide(deck, 3)));
    EXPECT_EQ("", PPHelper::GetSlideTitle(PptSlide()));
}

TEST_F(Shapes, FormattedTextBox) {
    const PptSlide slide = Slide(NewDeck(), 1);
    const PptShape box = slide.GetShapes().AddTextbox(1, 0, 0, 200, 50);
    // The last two arguments are the colour, red as a COLORREF, and the alignment, where 2 is
    // centred. The returned range is the formatted text itself, so the caller can go on working
    // with it.
    const PptTextRange range = PPHelper::SetupTextFrame(box, "Marker", "Arial", 16, 0x0000FF, 2);
    ASSERT_FALSE(range.IsEmpty());
    EXPECT_EQ("Marker", range.GetText());
    // Automatic sizing is switched off so that the text does not change the size of the box.
    EXPECT_EQ(0, box.GetTextFrame().GetDispatch().Get("AutoSize").ToLong());
    EXPECT_EQ(2, range.GetParagraphFormat().GetAlignment());
    EXPECT_EQ("Arial", range.GetFont().GetName());
    EXPECT_EQ(16, range.GetFont().GetSize());
    EXPECT_EQ(0x0000FF, range.GetFont().GetColor().GetRGB());
    EXPECT_TRUE(PPHelper::SetupTextFrame(PptShape(), "x", "Arial", 16, 0, 2).IsEmpty());
}

TEST_F(Shapes, PlaceholderPositionsAndDeletionByVersion) {
    const PptPresentation deck = NewDeck(1, 1);
    const PptShapes shapes = Slide(deck, 1).GetShapes();
    const PptShape box = AddBox(Slide(deck, 1), 0, 0, 10, 10, "Box");
    // Positions count from 1 within the placeholders, not within all shapes; 0 means that the
    // shape is no placeholder.
    EXPECT_EQ(2, PPHelper::GetPlaceholderIndex(shapes.GetPlaceholders(), shapes.GetItem(2L)));
    EXPECT_EQ(0, PPHelper::GetPlaceholderIndex(shapes.GetPlaceholders(), box));

    // Version 12 leaves an empty placeholder where a filled one is deleted.
    model->version = "12.0";
    shapes.GetItem(1L).GetTextFrame().GetTextRange().SetText("Title");
    // A plain delete, for comparison: the count stays at 3 because an empty placeholder takes the
    // place of the title.
    shapes.GetItem(1L).Delete();
    EXPECT_EQ(3, shapes.GetCount());
    EXPECT_FALSE(PPHelper::HasShapeText(shapes.GetItem(1L)));

    // The helper takes the empty one with it.
    shapes.GetItem(2L).GetTextFrame().GetTextRange().SetText("Subtitle");
    // Three shapes become two: the filled subtitle goes, and so does the empty placeholder it
    // would have left. The empty title placeholder from before must survive, so the helper may not
    // simply remove whichever empty one it finds.
    PPHelper::DeleteShape(shapes, shapes.GetItem(2L));
    EXPECT_EQ(2, shapes.GetCount());
    EXPECT_EQ(1, shapes.GetPlaceholders().GetCount());

    // An empty placeholder goes alone: the other placeholder stays.
    PPHelper::DeleteShape(shapes, shapes.GetItem(1L));
    EXPECT_EQ(1, shapes.GetCount());
    EXPECT_EQ("Box", shapes.GetItem(1L).GetName());

    // Up to version 11 a plain delete.
    model->version = "11.0";
    const PptShapes other = Slide(NewDeck(1, 1), 1).GetShapes();
    other.GetItem(1L).GetTextFrame().GetTextRange().SetText("Title");
    // The wrapper is kept so that the same shape can be deleted twice; the second attempt has to
    // throw.
    const PptShape title = other.GetItem(1L);
    PPHelper::DeleteShape(other, title);
    EXPECT_EQ(1, other.GetCount());
    // Failures reach the caller.
    EXPECT_THROW(PPHelper::DeleteShape(other, title), Automation::DispatchException);
}

TEST_F(Shapes, ShadowAndThreeDSwitchedOff) {
    const PptShape box = AddBox(Slide(NewDeck(), 1), 0, 0, 10, 10);
    const auto shape = ModelShape(1, box);
    pugi::xml_node props = shape->Props(true);
    // Shadow and 3-D settings are written straight into the shape's properties.
    props.append_child("a:effectLst").append_child("a:outerShdw");
    props.append_child("a:sp3d");
    // Without a visible shadow to begin with, the checks after HideShadow would prove nothing.
    ASSERT_EQ(-1, box.GetShadow().GetDispatch().Get("Visible").ToLong());
    PPHelper::HideShadow(box);
    PPHelper::HideThreeD(box);
    EXPECT_EQ(0, box.GetShadow().GetDispatch().Get("Visible").ToLong());
    EXPECT_EQ(0, box.GetThreeD().GetDispatch().Get("Visible").ToLong());
    EXPECT_NO_THROW(PPHelper::HideShadow(PptShape()));
}

// A freeform copy is reshaped to its box so that its fill covers the box;
// other shapes keep their outline. Place and size stay.
TEST_F(Shapes, AFreeformBecomesItsBoundingBoxAndOtherShapesStay) {
    // The freeform comes from a saved deck.
    const PptPresentation deck = App().GetPresentations().Open(
        DM_SOURCE_DIR "/Server/shapes/tests/testdata/freeform-and-line.pptx", 0, 0, -1);
    const PptShapes shapes = deck.GetSlides().GetItem(1).GetShapes();
    PptShape freeform;
    // Shape type 5 is a freeform; if there were several, the last would be used.
    for (long i = 1; i <= shapes.GetCount(); ++i)
        if (shapes.GetItem(i).GetType() == 5)
            freeform = shapes.GetItem(i);
    ASSERT_FALSE(freeform.IsEmpty());
    // Position and width are noted before the rebuild, which changes the shape in place.
    const float left = freeform.GetLeft(), top = freeform.GetTop(), width = freeform.GetWidth();
    PPHelper::RebuildFreeformNodes(freeform);
    // The same wrapper now reports type 1, an AutoShape, so references held by callers stay
    // usable.
    EXPECT_EQ(1, freeform.GetType());
    EXPECT_EQ(1, freeform.GetAutoShapeType()); // a rectangle
    EXPECT_FLOAT_EQ(left, freeform.GetLeft());
    EXPECT_FLOAT_EQ(top, freeform.GetTop());
    EXPECT_FLOAT_EQ(width, freeform.GetWidth());

    // AutoShape type 9 is an oval. It is not a freeform, so the helper must leave its outline
    // alone.
    const PptShape oval = Slide(NewDeck(), 1).GetShapes().AddShape(9, 10, 10, 80, 40);
    PPHelper::RebuildFreeformNodes(oval);
    EXPECT_EQ(9, oval.GetAutoShapeType());
}
