/*
 * Tests the wrapper classes and the long tag helpers against an automation server that runs in the
 * test process. The fixture starts the server, finds the application in the running object table
 * and makes a presentation with one slide and one text box, which the tests then use. Calls that
 * find nothing must throw, calls on empty wrappers must do nothing, and long tag values must be
 * split and joined without loss, also through a saved file.
 */
#include "Server/powerpoint/PptWrappers.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/office/AutomationServer.h"
#include "Server/powerpoint/PPHelperTags.h"

#include <gtest/gtest.h>

using Automation::DispatchException;

namespace {

// Members are initialised in the order of declaration, so the server must stay above app, whose
// initialiser looks up the running program. Destruction goes the other way: the wrappers go before
// the server ends.
struct Wrappers : ::testing::Test {
    Office::AutomationServer::Running running =
        Office::AutomationServer::Start(std::make_shared<Office::Application>());
    PptApplication app{Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application")};
    PptShape shape;
    void SetUp() override {
        ASSERT_FALSE(app.IsEmpty());
        PptPresentation pres = app.GetPresentations().Add(-1);
        PptSlide slide = pres.GetSlides().Add(1, 12);
        shape = slide.GetShapes().AddTextbox(1, 10, 10, 100, 50);
    }
};

std::string Repeat(const std::string& unit, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

} // namespace

TEST_F(Wrappers, MembersCallThroughTheDispatchLayer) {
    EXPECT_EQ("16.0", app.GetVersion());
    EXPECT_EQ(1, app.GetPresentations().GetCount());
    PptSlides slides = app.GetActivePresentation().GetSlides();
    EXPECT_EQ(1, slides.GetCount());
    const long id = slides.GetItem(1L).GetSlideID();
    EXPECT_EQ(1, slides.FindBySlideID(id).GetSlideIndex());
    shape.SetName("Frame");
    shape.SetLeft(40);
    EXPECT_FLOAT_EQ(40, shape.GetLeft());
    EXPECT_EQ(17, shape.GetType());
    EXPECT_EQ("Frame", slides.GetItem(1L).GetShapes().GetItem(std::string("Frame")).GetName());
    PptTextRange text = shape.GetTextFrame().GetTextRange();
    text.SetText("one\rtwo");
    EXPECT_EQ(2, text.GetParagraphs(-1, -1).GetCount());
    // The carriage return separates the two paragraphs and counts as a character: 3 + 1 + 3 = 7.
    EXPECT_EQ(7, text.GetLength());
    shape.GetTextFrame().SetVerticalAnchor(3);
    EXPECT_EQ(3, shape.GetTextFrame().GetVerticalAnchor());
    EXPECT_EQ(1, app.GetActivePresentation().GetDesigns().GetCount());
    EXPECT_FALSE(app.GetActivePresentation().GetTitleMaster()); // an empty property gives an empty wrapper
    // There is only one slide. A failed lookup, by position or by name, throws instead of giving
    // an empty wrapper.
    EXPECT_THROW(slides.GetItem(5L), DispatchException);
    EXPECT_THROW(slides.GetItem(1L).GetShapes().GetItem(std::string("Nothing")), DispatchException);
}

TEST_F(Wrappers, EmptyWrappersMakeNoCall) {
    PptShape empty;
    EXPECT_EQ(0, empty.GetType());
    EXPECT_EQ("", empty.GetName());
    EXPECT_TRUE(empty.GetTags().IsEmpty());
    EXPECT_NO_THROW(empty.Delete());
    EXPECT_EQ("", PPHelper::GetLongTag(empty, PPHelper::TagData));
    EXPECT_NO_THROW(PPHelper::SetLongTag(empty, PPHelper::TagData, "x"));
    PptShape copy = shape;
    // Releasing a copy empties that copy only; the wrapper it was made from stays attached.
    copy.Release();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(shape.IsEmpty());
}

TEST_F(Wrappers, LongTagPieces) {
    struct Case {
        std::string value;
        std::vector<size_t> pieces; // byte sizes of the pieces
    };
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    // A piece holds at most 200000 bytes and never splits a UTF-8 character. In the fifth case the
    // euro sign would end at byte 200002, so it moves whole to the second piece: 3 + 1 = 4 bytes.
    // In the last, 66666 signs fill 199998 bytes, and the other 3334 take 10002.
    const Case cases[] = {
        {"", {0}},
        {std::string(200000, 'a'), {200000}},
        {std::string(200001, 'a'), {200000, 1}},
        {std::string(450000, 'b'), {200000, 200000, 50000}},
        // 199999 ASCII bytes and a three-byte character across the boundary.
        {std::string(199999, 'c') + euro + "d", {199999, 4}},
        {Repeat(euro, 70000), {199998, 10002}},
    };
    // The cases share one shape, so their order matters: the fifth has two pieces and follows one
    // with three, which also checks that the old third piece is removed.
    for (const Case& c : cases) {
        PPHelper::SetLongTag(shape, PPHelper::TagData, c.value);
        PptTags tags = shape.GetTags();
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(c.pieces[i],
                      tags.GetItem(PPHelper::MakeTagChunkName(PPHelper::TagData, static_cast<int>(i))).size())
                << c.value.size() << " piece " << i;
        // The name after the last piece must read as empty, because that is where reading stops.
        EXPECT_EQ("", tags.GetItem(
                          PPHelper::MakeTagChunkName(PPHelper::TagData, static_cast<int>(c.pieces.size()))));
        EXPECT_EQ(c.value, PPHelper::GetLongTag(shape, PPHelper::TagData));
    }
}

TEST_F(Wrappers, LongTagsSurviveSaveAndStopAtTheFirstEmptyPiece) {
    EXPECT_EQ("Dioramix-Data", PPHelper::MakeTagChunkName("Dioramix-Data", 0));
    // The suffix counts from one while the index counts from zero, and the first piece has no
    // suffix.
    EXPECT_EQ("Dioramix-Data_2", PPHelper::MakeTagChunkName("Dioramix-Data", 1));
    // The value has 150000 + 2 + 150000 = 300002 bytes, so it needs two pieces.
    const std::string value = std::string(150000, 'x') + "\xC3\xA9" + std::string(150000, 'y');
    PPHelper::SetLongTag(shape, PPHelper::TagData, value);
    const std::string path = ::testing::TempDir() + "/longtags.pptx";
    PptPresentation pres = app.GetActivePresentation();
    pres.SaveAs(path);
    // Closing and opening again makes the value come from the file, not from the live shape.
    pres.Close();
    PptPresentation again = app.GetPresentations().Open(path, 0, 0, -1);
    PptShape reread = again.GetSlides().GetItem(1L).GetShapes().GetItem(1L);
    EXPECT_EQ(value, PPHelper::GetLongTag(reread, PPHelper::TagData));
    // An empty first piece hides the rest.
    reread.GetTags().Add(PPHelper::TagData, "");
    EXPECT_EQ("", PPHelper::GetLongTag(reread, PPHelper::TagData));
    // A short value removes the old pieces.
    PPHelper::SetLongTag(reread, PPHelper::TagData, "short");
    EXPECT_EQ("", reread.GetTags().GetItem("Dioramix-Data_2"));
    EXPECT_EQ("short", PPHelper::GetLongTag(reread, PPHelper::TagData));
}
