/*
 * Exercises the shape object from creation to saving: defaults of each kind, text and fill rules,
 * notifications, XML, geometry, copies, mementos and editing by mouse. Most tests need only a bare
 * scene and build shapes on the stack; the editor tests set up a whole context with a test
 * renderer and a fake keyboard, and hand their shapes to its scene. A typical test sets
 * properties, passes the shape through a write, clone or restore, and compares the resulting XML
 * or single values. Positions are usually compared apart from the rest, because they are read back
 * in single precision. Small helpers convert between shapes, XML text and plain text.
 */
#include "Server/shapes/ShapeObj.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/model/services/TextTexture.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/shapes/ShapeTypes.h"
#include "Server/shapes/TextBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace DmData;

namespace {

// Records the hints in the order they arrive, so a test can check how many notifications a call
// sends as well as their kind.
class HintLog : public Observer {
public:
    void Update(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// An owner that keeps what it receives.
class KeepingOwner : public ItemOwner {
public:
    // Takes over the raw pointer and deletes it when the owner goes out of scope. A copy made by
    // Clone must therefore be used while its owner is still alive, and must not be deleted by the
    // test.
    void AddItem(DisplayItem* item) override { items.emplace_back(item); }
    std::vector<std::unique_ptr<DisplayItem>> items;
};

// Takes full lengths and halves them, because a position holds offsets from the centre to the
// faces: a width of 4 becomes a right offset of 2.
Position MakePosition(Vertex center, double w, double h, double d) {
    Position p;
    p.SetCenter(center);
    p.SetRightOffset(Vertex(w / 2, 0, 0));
    p.SetTopOffset(Vertex(0, h / 2, 0));
    p.SetFarOffset(Vertex(0, 0, -d / 2)); // away from the viewer, as the position keeps it
    return p;
}

// Callers use the element after the local document is gone, so this relies on the element keeping
// its tree alive. The check is an EXPECT because googletest's ASSERT macros cannot be used in a
// function that returns a value.
XmlElement ParseElement(const std::string& xml) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml(xml)) << xml;
    return document.DocumentElement();
}

std::string WriteShape(ShapeObj& shape) {
    XmlDocument document;
    return shape.WriteXml(document).ToXml();
}

// The element without its "Position" child, whose numbers a degenerate
// position does not keep exactly through a reading.
std::string WithoutPosition(const std::string& xml) {
    // Works on a freshly parsed tree, so the caller's text stays complete and can still be
    // compared or read again.
    XmlElement element = ParseElement(xml);
    element.Raw().remove_child("Position");
    return element.ToXml();
}

// Lets a text box interpret the RTF, so tests compare what a reader would see and not the markup.
// The range 0 to -1 means the whole text. Callers compare only the beginning, since a paragraph
// end may follow.
std::string PlainText(const std::string& rtf) {
    auto box = TextBox::GetHiddenInstanceWithRtf(rtf);
    return box->GetRangeText(0, -1);
}

// googletest builds a new fixture for each test, so ids and defaults changed in one test do not
// reach the next. Shapes made on the stack of a test body are gone before the scene is destroyed.
struct Shapes : ::testing::Test {
    Scene scene{false};
};

// ---- kinds and their defaults ----

TEST_F(Shapes, NewShapesTakeTheKindDefaults) {
    ShapeObj box(&scene, 2);
    EXPECT_TRUE(box.GetFillColor().IsNone());
    EXPECT_EQ(0, box.GetDisplayProperties()->GetMask());
    EXPECT_EQ(0.25, box.GetDefaultDepth(true));
    // Kind 3 is flat with the flag set, whereas for kind 25 the flag decides: 0.01 without it and
    // 1.0 with it.
    EXPECT_EQ(0.01, ShapeObj(&scene, 3).GetDefaultDepth(true));
    EXPECT_EQ(0.01, ShapeObj(&scene, 25).GetDefaultDepth(false));
    EXPECT_EQ(1.0, ShapeObj(&scene, 25).GetDefaultDepth(true));

    ShapeObj rectangle(&scene, 5);
    EXPECT_EQ(1, rectangle.GetDisplayProperties()->GetMask());
    EXPECT_TRUE(rectangle.GetFillColor().IsSet()); // the scene's default fill
    EXPECT_NE(box.GetId(), rectangle.GetId());

    ShapeObj bracket(&scene, 40);
    EXPECT_TRUE(bracket.GetFillColor().IsNone());
    EXPECT_EQ(2, bracket.GetLineColor().GetSchemeIndex());
    EXPECT_FALSE(bracket.UsesFill());

    // Starts at a value that is no valid alignment, so a getter that leaves its argument untouched
    // fails the test. The valid ones are 0 for top, 1 for middle and 2 for bottom.
    int alignment = -1;
    ShapeObj(&scene, 141).GetVerticalAlignment(alignment);
    EXPECT_EQ(0, alignment); // top
}

TEST_F(Shapes, CapabilitiesByKind) {
    // Being able to have a fill and using it are separate questions: kinds 2 and 36 accept a fill,
    // yet UsesFill is false for them. The fill column also stands for transparency and the text
    // column for the font.
    struct Case {
        int kind;
        bool fill, line, text, texture, usesFill, changeType;
    };
    const Case cases[] = {
        {0, false, false, false, false, false, false}, {1, false, true, false, false, false, false},
        {2, true, true, true, true, false, true},      {5, true, true, true, true, true, true},
        {45, true, false, true, true, true, true},     {50, true, true, true, false, true, true},
        {58, true, false, true, false, true, true},    {36, true, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        ShapeObj s(&scene, c.kind);
        EXPECT_EQ(c.fill, s.CanHaveFill()) << c.kind;
        EXPECT_EQ(c.fill, s.CanHaveTransparency()) << c.kind;
        EXPECT_EQ(c.line, s.CanHaveLine()) << c.kind;
        EXPECT_EQ(c.text, s.CanHaveText()) << c.kind;
        EXPECT_EQ(c.text, s.CanHaveFont()) << c.kind;
        EXPECT_EQ(c.texture, s.CanUseTextTexture()) << c.kind;
        EXPECT_EQ(c.usesFill, s.UsesFill()) << c.kind;
        EXPECT_EQ(c.changeType, s.CanChangeShapeType()) << c.kind;
        // Holds even for kind 0, which can have neither fill nor line nor text.
        EXPECT_TRUE(s.CanHavePictureFill());
    }
}

TEST_F(Shapes, ChangingTheKindResetsAdjustmentsAndKeepsTheRest) {
    ShapeObj shape(&scene, 5);
    // The size 4 x 2 x 1 breaks the proportions of kind 45, which needs three equal lengths.
    // Changing the kind must therefore resize the shape as well, and the width leads: 4 x 4 x 4.
    shape.SetPosition(MakePosition(Vertex(), 4, 2, 1));
    shape.SetSimpleText("Hello", "Arial", 12, 1);
    shape.SetFillColor(Color(0x0000FF));
    shape.SetShapeType(45);
    EXPECT_EQ(ShapeAdjustments::GetAdjustmentCount(45), shape.GetAdjustments().GetCount());
    double w, h, d;
    shape.GetSize(w, h, d);
    EXPECT_NEAR(4.0, w, 1e-6);
    EXPECT_NEAR(4.0, h, 1e-6);
    EXPECT_NEAR(4.0, d, 1e-6);
    EXPECT_EQ("Hello", PlainText(shape.GetRtf()).substr(0, 5));
    EXPECT_EQ(COLORREF{0x0000FF}, shape.GetFillColor().GetRgb());
}

TEST_F(Shapes, FillAndTextureRules) {
    ShapeObj shape(&scene, 5);
    // The order of the calls matters. While the text serves as a texture, a request for no fill is
    // dropped; once the texture is off the same request works; switching the texture on again then
    // has to supply a fill, the scheme colour with index 1.
    shape.SetUseTextTexture(true);
    const Color before = shape.GetFillColor();
    shape.SetFillColor(Color()); // none: ignored while the text is a texture
    EXPECT_EQ(before.GetKind(), shape.GetFillColor().GetKind());
    shape.SetUseTextTexture(false);
    shape.SetFillColor(Color());
    EXPECT_TRUE(shape.GetFillColor().IsNone());
    shape.SetUseTextTexture(true); // a texture needs a fill
    EXPECT_EQ(1, shape.GetFillColor().GetSchemeIndex());

    ShapeObj wedge(&scene, 50);
    // Kind 50 cannot use a text texture, as the capability table above shows, so the request is
    // dropped without an error.
    wedge.SetUseTextTexture(true);
    EXPECT_FALSE(wedge.GetUseTextTexture());
}

TEST_F(Shapes, PictureFillGivesAFillOnlyWhenThereIsNone) {
    ShapeObj filled(&scene, 5);
    filled.SetFillColor(Color(0x123456));
    filled.SetPictureId("photo");
    EXPECT_EQ(COLORREF{0x123456}, filled.GetFillColor().GetRgb());

    ShapeObj empty(&scene, 2);
    // An empty id means no picture and must not bring a fill with it. The first real id does, and
    // the fill it brings is black.
    empty.SetPictureId("");
    EXPECT_TRUE(empty.GetFillColor().IsNone());
    empty.SetPictureId("photo");
    EXPECT_TRUE(empty.GetFillColor().IsSet());
    EXPECT_EQ(COLORREF{0}, empty.GetFillColor().GetRgb());
    EXPECT_EQ("photo", empty.GetPictureId());
}

// ---- text ----

TEST_F(Shapes, TextPresenceAndFormats) {
    ShapeObj shape(&scene, 5);
    EXPECT_FALSE(shape.HasText());
    // Setting an empty string counts as having no text, just like a shape that has not been given
    // any.
    shape.SetRtf("");
    EXPECT_FALSE(shape.HasText());
    shape.SetRtf("{\\rtf1 x\\par}");
    EXPECT_TRUE(shape.HasText());

    shape.SetFontColor(Color(0x00FF00));
    RichText::CharFormat format;
    // The return value is a mask of the attributes that hold for the text, so the colour bit is
    // tested before the colour itself is read.
    EXPECT_TRUE(shape.GetCharFormat(format) & RichText::CFM_COLOR);
    EXPECT_EQ(RichText::COLORREF{0x00FF00}, format.crTextColor);

    RichText::ParaFormat para;
    // Only fields named in the mask are applied; without this bit the alignment set on the
    // following line would be ignored.
    para.dwMask = RichText::PFM_ALIGNMENT;
    para.wAlignment = RichText::PFA_RIGHT;
    shape.SetParaFormat(para);
    RichText::ParaFormat read;
    EXPECT_TRUE(shape.GetParaFormat(read) & RichText::PFM_ALIGNMENT);
    EXPECT_EQ(RichText::PFA_RIGHT, read.wAlignment);
}

TEST_F(Shapes, SimpleTextIsEscapedAndAligned) {
    ShapeObj shape(&scene, 5);
    // Braces and backslashes are control characters in RTF. They have to be escaped in the text
    // and in the font name alike, otherwise "\par" would break the line and the brace in the name
    // would upset the nesting of groups. The prefix of 15 characters is the complete input.
    shape.SetSimpleText("a {\\b b} \\par c", "Ti{mes", 10, 7);
    EXPECT_EQ("a {\\b b} \\par c", PlainText(shape.GetRtf()).substr(0, 15));

    const XmlElement element =
        ParseElement("<Shape type='Rectangle' id='4'><Text>{\\rtf1 ignored\\par}</Text>"
                     "<SimpleText text='Hi' fontname='Courier' fontsize='20' justification='middle' "
                     "verticalAlignment='bottom'/>"
                     "</Shape>");
    ShapeObj read(&scene, element);
    EXPECT_EQ("Hi", PlainText(read.GetRtf()).substr(0, 2)); // the simple text wins
    EXPECT_NE(std::string::npos, read.GetRtf().find("\\qc"));
    int alignment = -1;
    read.GetVerticalAlignment(alignment);
    EXPECT_EQ(2, alignment);

    // Without font, size or justification: the presentation's body text
    // (Arial 18 when there is none), centred.
    ShapeObj plain(&scene, ParseElement("<Shape type='Rectangle' id='5'><SimpleText text='x'/></Shape>"));
    EXPECT_NE(std::string::npos, plain.GetRtf().find("Arial"));
    // RTF counts font sizes in half points, so 18 points are written as 36.
    EXPECT_NE(std::string::npos, plain.GetRtf().find("\\fs36"));
    EXPECT_NE(std::string::npos, plain.GetRtf().find("\\qc"));
    ShapeObj left(
        &scene,
        ParseElement("<Shape type='Rectangle' id='5'><SimpleText text='x' justification='left'/></Shape>"));
    EXPECT_NE(std::string::npos, left.GetRtf().find("\\ql"));
}

// ---- notifications and components ----

TEST_F(Shapes, PlacementChangesNotifyWithHintOneAndOthersWithZero) {
    ShapeObj shape(&scene, 5);
    // Placed before the log is attached, so this first placement does not show up among the hints.
    shape.SetPosition(MakePosition(Vertex(), 2, 2, 2));
    HintLog log;
    shape.Attach(&log);
    shape.MoveBy(Vertex(1, 0, 0));
    shape.RotateAbout(Line(Vertex(), Vertex(0, 0, 1)), 0.5);
    EXPECT_EQ((std::vector<int>{1, 1}), log.hints);

    log.hints.clear();
    // Flipping, resizing and scaling alter the geometry but still send 0; the hint 1 is kept for
    // moving, turning and placing. Each of the nine calls must notify exactly once, which is why
    // the expected list has nine zeros.
    shape.Flip(true);
    shape.SetSize(1, 2, 3);
    shape.Scale(1, 2.0, 0, 1.0, 0, 1.0);
    shape.SetRtf("{\\rtf1 x\\par}");
    shape.SetFillColor(Color(1));
    shape.SetAdjustment(0, 0.1, 0.1, 0, false);
    shape.SetVerticalAlignment(0);
    shape.SetShapeType(6);
    shape.SetTextOffset(1, 1);
    EXPECT_EQ(std::vector<int>(9, 0), log.hints);

    log.hints.clear();
    shape.SetTextFactor(2.0); // no notification
    // While muted, even a move, which otherwise sends the hint 1, stays silent.
    shape.SetMuted(true);
    shape.MoveBy(Vertex(1, 0, 0));
    EXPECT_TRUE(log.hints.empty());
    shape.SetMuted(false);
    // The log is declared after the shape and so is destroyed before it. Detaching keeps the shape
    // from holding a pointer to an observer that no longer exists.
    shape.Detach(&log);
}

// Counts deletions in a variable of the test, which has to outlive each texture that refers to it.
class CountedTexture : public DmRenderer::TextTexture {
public:
    explicit CountedTexture(int& deleted) : deleted_(deleted) {}
    ~CountedTexture() override { ++deleted_; }

private:
    int& deleted_;
};

TEST_F(Shapes, TheShapeOwnsItsTextTexture) {
    // The counter lives outside the inner block so that it can be read after the shape is gone.
    // Setting the same pointer twice must not delete it, as the shape would go on using freed
    // memory. Replacing it deletes the first texture, and the shape's destructor deletes the
    // second, which makes two.
    int deleted = 0;
    {
        ShapeObj shape(&scene, 5);
        auto* first = new CountedTexture(deleted);
        shape.SetTextTexture(first);
        shape.SetTextTexture(first); // the same one stays
        EXPECT_EQ(0, deleted);
        shape.SetTextTexture(new CountedTexture(deleted));
        EXPECT_EQ(1, deleted);
    }
    EXPECT_EQ(2, deleted);
}

// ---- XML ----

TEST_F(Shapes, XmlRoundTripKeepsEverything) {
    ShapeObj shape(&scene, 139);
    shape.SetPosition(MakePosition(Vertex(1, 2, 3), 4, 2, 1));
    shape.SetRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Caf\\'e9 {braces}\\par}");
    shape.SetVerticalAlignment(2);
    shape.SetAdjustment(0, 0.2, 1.3, 0, true);
    shape.Flip(true);
    shape.SetTextFactor(1.5);
    shape.SetPictureId("pic");
    shape.SetPictureWrap(true);
    shape.SetTextOffset(0.25, -0.5);
    // Uses the opposite of the kind's default, because a value equal to the default could be lost
    // in writing or reading without any difference showing.
    shape.SetUseTextTexture(!ShapeTypes::GetInstance().GetDefaultUseTextTexture(139));
    shape.SetSeq(3);
    shape.SetParentGroup(7);
    shape.SetLastGroup(7);

    // The position's user form is stored in single precision: compare it
    // apart from the rest.
    const auto withoutPosition = [](ShapeObj& s) {
        XmlDocument document;
        XmlElement element = s.WriteXml(document);
        element.Raw().remove_child("Position");
        return element.ToXml();
    };
    const std::string first = WriteShape(shape);
    ShapeObj read(&scene, ParseElement(first));
    // Equal XML alone would not reveal a property that the writer leaves out both times. The
    // single checks below therefore ask the object that was read for its values.
    EXPECT_EQ(withoutPosition(shape), withoutPosition(read));
    EXPECT_NEAR(0.0, (shape.GetCenter() - read.GetCenter()).Length(), 1e-4);
    EXPECT_NEAR(0.0, (shape.GetRightAxis() - read.GetRightAxis()).Length(), 1e-4);
    EXPECT_EQ(shape.GetId(), read.GetId());
    EXPECT_EQ(shape.GetRtf(), read.GetRtf());
    double h, v, d;
    read.GetAdjustment(0, h, v, d);
    EXPECT_DOUBLE_EQ(0.2, h);
    EXPECT_DOUBLE_EQ(1.3, v);
    EXPECT_TRUE(read.GetHorizontalFlip());
    EXPECT_EQ(1.5, read.GetTextFactor());
    EXPECT_NE(std::string::npos, first.find("verticalAlignment=\"bottom\""));
    EXPECT_NE(std::string::npos, first.find("<Detail"));
}

// A description loaded and saved without an edit saves the same text, cycle
// after cycle: placements read in single precision do not drift.
TEST_F(Shapes, DescriptionsLoadedAndSavedAgainKeepTheirText) {
    std::vector<std::string> descriptions;
    for (const char* sample :
         {"process-shapes.xml", "solids.xml", "text-textures.xml", "grouped-variations.xml"}) {
        // The sample is opened in binary mode so that its bytes arrive without any translation of
        // line ends.
        std::ifstream in(std::filesystem::path(DM_SOURCE_DIR) / "samples" / sample, std::ios::binary);
        descriptions.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that cannot be opened yields an empty string. The ASSERT stops the test here,
        // before the loop would compare empty scenes and pass.
        ASSERT_FALSE(descriptions.back().empty()) << sample;
    }
    descriptions.push_back(
        "<Dioramix majorVersion='1' minorVersion='500'><Scene>"
        "<Shape id='0' type='Rectangle'><Position position='0,0,0' rotation='0,0,0'/></Shape>"
        "<Shape id='1' type='Cube'><Position position='12.5,-40.25,7' size='120,80,30'"
        " rotation='30,-20,10'/></Shape>"
        "<Shape id='2' type='Cylinder'><Position position='-250.123456,99.999999,300'"
        " size='75.5,20,5' rotation='1.5707963,0,0' rotationUnits='radians'/></Shape>"
        "</Scene></Dioramix>");
    for (const std::string& description : descriptions) {
        scene.LoadDocumentXml(description, 0, 0);
        // The reference is the first saved text and not the description itself, since a
        // description may use other units, number formats or attribute order than the writer.
        const std::string first = scene.SaveDocumentXml({});
        std::string text = first;
        // Each cycle loads what the previous one saved, so a small rounding error would add up and
        // show by the third.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE(cycle);
            scene.LoadDocumentXml(text, 0, 0);
            text = scene.SaveDocumentXml({});
            EXPECT_EQ(first, text);
        }
    }
    // Placements the description gave keep its numbers; a moved one is
    // written from where it is.
    scene.LoadDocumentXml(descriptions.back(), 0, 0);
    EXPECT_NE(std::string::npos,
              scene.SaveDocumentXml({}).find("position=\"12.500000,-40.250000,7.000000\""));
    // The item comes back as a general one, and the cast gives null if it is missing or of another
    // type. The ASSERT has to come before the first use of the pointer.
    auto* moved = dynamic_cast<ShapeObj*>(scene.FindItem(1));
    ASSERT_NE(nullptr, moved);
    const Vertex before = moved->GetCenter();
    Position position;
    moved->GetPosition(position);
    // One unit is 44 points, so x goes from 12.5 to 56.5, the number looked for below. The numbers
    // kept from the description must give way once the position has been set.
    position.MoveBy(Vertex(1.0, 0.0, 0.0)); // 44 points to the right
    moved->SetPosition(position);
    const std::string saved = scene.SaveDocumentXml({});
    EXPECT_EQ(std::string::npos, saved.find("position=\"12.500000,-40.250000,7.000000\""));
    EXPECT_NE(std::string::npos, saved.find("position=\"56.5"));
    EXPECT_NE(before, moved->GetCenter());
}

TEST_F(Shapes, DefaultsWriteOnlyIdAndType) {
    ShapeObj shape(&scene, 5);
    XmlDocument document;
    const XmlElement element = shape.WriteXml(document);
    std::vector<std::string> names;
    for (const auto& attribute : element.Raw().attributes())
        names.push_back(attribute.name());
    // The vectors are compared as a whole, so the test fixes the order of the attributes too, and
    // any additional one makes it fail.
    EXPECT_EQ((std::vector<std::string>{"id", "type"}), names);
    EXPECT_EQ("Rectangle", GetAttributeString(element, "type", ""));
    // The text child carries no alignment when it is the middle.
    EXPECT_FALSE(element.FirstChild("Text").HasAttribute("verticalAlignment"));

    ShapeObj read(&scene, element);
    EXPECT_EQ(0, read.GetSeq());
    // A missing group reads as -1 and not as 0, because 0 is a valid id.
    EXPECT_EQ(-1, read.GetParentGroup());
    EXPECT_EQ(-1, read.GetLastGroup());
    EXPECT_EQ(1.0, read.GetTextFactor());
    EXPECT_EQ("", read.GetPictureId());
    EXPECT_FALSE(read.GetHorizontalFlip() || read.GetVerticalFlip());

    // A shape that cannot have text writes no "Text".
    ShapeObj picture(&scene, 1);
    XmlDocument other;
    EXPECT_FALSE(picture.WriteXml(other).FirstChild("Text"));
}

TEST_F(Shapes, FlatTextBoxSurvivesSaveAndLoad) {
    ShapeObj flat(&scene, 3);
    const std::string xml = WriteShape(flat);
    // Kind 3 is saved with this attribute and kind 2 without it. Each has to come back as the kind
    // it was, or a flat box would gain depth on loading.
    EXPECT_NE(std::string::npos, xml.find("flatTextBox=\"1\""));
    EXPECT_EQ(3, ShapeObj(&scene, ParseElement(xml)).GetShapeType());

    ShapeObj deep(&scene, 2);
    const std::string deepXml = WriteShape(deep);
    EXPECT_EQ(std::string::npos, deepXml.find("flatTextBox"));
    EXPECT_EQ(2, ShapeObj(&scene, ParseElement(deepXml)).GetShapeType());
}

TEST_F(Shapes, KindDefaultsComeBeforeTheStoredValues) {
    // No "DisplayProperties": the scene's defaults, and the smiley's line.
    ShapeObj smiley(&scene, ParseElement("<Shape type='SmileyFace' id='1'/>"));
    EXPECT_EQ(28, smiley.GetShapeType());
    EXPECT_EQ(2, smiley.GetLineColor().GetSchemeIndex());
    EXPECT_EQ(scene.GetDefaultShapeProperties().GetFillColor().GetSchemeIndex(),
              smiley.GetFillColor().GetSchemeIndex());
    // With one, the stored colours.
    ShapeObj stored(&scene, ParseElement("<Shape type='SmileyFace' id='1'><DisplayProperties>"
                                         "<Fill color='#010203'/></DisplayProperties></Shape>"));
    // The stored element names only a fill. The line is then none, although the smiley would have
    // one by default: the kind's defaults are not mixed into stored properties.
    EXPECT_TRUE(stored.GetLineColor().IsNone());
    EXPECT_EQ(MakeRgb(1, 2, 3), stored.GetFillColor().GetRgb());

    int alignment = -1;
    ShapeObj(&scene, ParseElement("<Shape type='RectangularCallout' id='2'/>"))
        .GetVerticalAlignment(alignment);
    EXPECT_EQ(0, alignment);
    // A stored text without an alignment means the middle, because the writer leaves that value
    // out. It therefore has to override the callout's own default, which is the top, or a centred
    // callout would change on loading.
    ShapeObj(&scene,
             ParseElement("<Shape type='RectangularCallout' id='2'><Text>{\\rtf1 a\\par}</Text></Shape>"))
        .GetVerticalAlignment(alignment);
    EXPECT_EQ(1, alignment);
    ShapeObj(&scene, ParseElement("<Shape type='Rectangle' id='2'><Text verticalAlignment='Top'/></Shape>"))
        .GetVerticalAlignment(alignment);
    EXPECT_EQ(1, alignment); // names compare exactly
}

TEST_F(Shapes, UnknownTypeReadsAsKindZero) {
    ShapeObj shape(&scene, ParseElement("<shape type='NoSuchKind' id='9'/>"));
    // The element name is compared without regard to case but as a whole, so a longer name that
    // begins the same way is refused.
    EXPECT_TRUE(ShapeObj::IsShapeElement(ParseElement("<sHaPe/>")));
    EXPECT_FALSE(ShapeObj::IsShapeElement(ParseElement("<Shapes/>")));
    EXPECT_EQ(0, shape.GetShapeType());
    EXPECT_FALSE(shape.CanHaveText() || shape.CanHaveFill() || shape.CanHaveLine());
    EXPECT_EQ(9, ShapeObj::CreateFromXml(&scene, ParseElement("<Shape type='Oval' id='9'/>"))->GetId());
}

TEST_F(Shapes, WhatTheReaderDoesNotKnowIsWrittenBackAsRead) {
    // Lists what must survive a reading and a writing: attributes with their values, and the names
    // of children whose complete XML is compared with the source.
    struct Case {
        const char* xml;
        std::vector<std::pair<const char*, const char*>> attributes;
        std::vector<const char*> children;
    };
    const Case cases[] = {
        // An unknown kind cannot have text or adjustments: they stay as read.
        {"<Shape type='HexagonalPrism' flatTextBox='1' facets='6' id='9'>"
         "<Text verticalAlignment='top'>{\\rtf1 kept &amp; whole}</Text><SimpleText text='x' fontsize='7'/>"
         "<Detail id='0' h='0.25'/><Detail id='1' v='1e-3'/><Bevel depth='2'><Edge/></Bevel></Shape>",
         {{"type", "HexagonalPrism"}, {"flatTextBox", "1"}, {"facets", "6"}},
         {"Text", "SimpleText", "Detail", "Bevel"}},
        {"<Shape type='' id='9'/>", {{"type", "unknown"}}, {}},
        {"<Shape type='Rectangle' glow='soft' id='3'><Bevel depth='2'/></Shape>",
         {{"type", "Rectangle"}, {"glow", "soft"}},
         {"Bevel"}},
    };
    // Collects the children of one name as text and in document order, so content, order and
    // number are compared together.
    auto childrenNamed = [](const XmlElement& e, const std::string& name) {
        std::vector<std::string> found;
        for (const XmlElement& child : e.ChildElements())
            if (child.Name() == name)
                found.push_back(child.ToXml());
        return found;
    };
    for (const Case& c : cases) {
        const XmlElement source = ParseElement(c.xml);
        ShapeObj shape(&scene, source);
        const std::string written = WriteShape(shape);
        const XmlElement element = ParseElement(written);
        for (const auto& [name, value] : c.attributes)
            EXPECT_EQ(value, element.GetAttribute(name).value_or("(none)")) << c.xml << " " << name;
        for (const std::string name : c.children)
            EXPECT_EQ(childrenNamed(source, name), childrenNamed(element, name)) << c.xml << " " << name;
        // A second reading must end in the same kind and the same text, which shows that the kept
        // parts neither double nor vanish from one cycle to the next.
        ShapeObj reread(&scene, element);
        EXPECT_EQ(shape.GetShapeType(), reread.GetShapeType()) << c.xml;
        EXPECT_EQ(WithoutPosition(written), WithoutPosition(WriteShape(reread))) << c.xml;
        // A copy keeps them too; only its id differs.
        KeepingOwner owner;
        XmlElement copy = ParseElement(WriteShape(*static_cast<ShapeObj*>(shape.Clone(&scene, &owner))));
        // The copy takes the original's id before the comparison, so that the one intended
        // difference does not hide others.
        copy.SetAttribute("id", *element.GetAttribute("id"));
        EXPECT_EQ(element.ToXml(), copy.ToXml()) << c.xml;
    }
}

TEST_F(Shapes, ATextFactorThatIsNotPositiveReadsAsOne) {
    // The value 1e-400 is smaller than any positive double and becomes 0 when read, so it has to
    // be treated like a plain zero. The wrap width is divided by the factor, and a zero would make
    // it infinite.
    for (const char* factor : {"0", "-2", "1e-400", "abc"}) {
        ShapeObj shape(&scene,
                       ParseElement(std::string("<Shape type='Rectangle' id='1' textFactor='") + factor +
                                    "'><Position center='0,0,0' rightOffset='1,0,0' topOffset='0,1,0' "
                                    "farOffset='0,0,1'/></Shape>"));
        EXPECT_EQ(1.0, shape.GetTextFactor()) << factor;
        EXPECT_TRUE(std::isfinite(shape.GetTextWrapWidth())) << factor;
    }
    // Set directly, the division is still guarded.
    ShapeObj shape(&scene, 5);
    shape.SetPosition(MakePosition(Vertex(), 2, 2, 2));
    shape.SetTextFactor(0.0);
    // With the factor 0 the width of 2 stays undivided; with the factor 2 it becomes 2 / 2 = 1.
    EXPECT_DOUBLE_EQ(2.0, shape.GetTextWrapWidth());
    shape.SetTextFactor(2.0);
    EXPECT_DOUBLE_EQ(1.0, shape.GetTextWrapWidth());
}

// ---- geometry through the shape ----

TEST_F(Shapes, SitesAndTextCentreFollowPositionAndFlips) {
    ShapeObj shape(&scene, 14);
    shape.SetPosition(MakePosition(Vertex(10, 0, 0), 2, 2, 2));
    shape.SetAdjustment(0, 0.25, 0, 0, true);
    // Site positions are relative to the shape's centre: the centre at x = 10 does not appear in
    // the result. The text centre further down is in world coordinates and does include it.
    const Vertex site0 = shape.GetSitePosition(0);
    EXPECT_NEAR(0.25, site0.x, 1e-6); // 2 x 0.625 - 1
    shape.Flip(true);
    EXPECT_NEAR(-0.25, shape.GetSitePosition(0).x, 1e-6);
    // Valid indices run from 0 to the count minus one. An index on either side of that range gives
    // the zero vector instead of reading past the table.
    EXPECT_EQ(Vertex(), shape.GetSitePosition(-1));
    EXPECT_EQ(Vertex(), shape.GetSitePosition(shape.GetSiteCount()));

    ShapeObj triangle(&scene, 19);
    triangle.SetPosition(MakePosition(Vertex(10, 0, 0), 2, 2, 2));
    // The offset -0.3 of kind 19 from the text centre table is scaled by the half-width of 1 and
    // added to the centre, 10 - 0.3 = 9.7. The flip changes its sign.
    EXPECT_NEAR(9.7, triangle.GetTextCenter().x, 1e-6);
    triangle.Flip(true);
    EXPECT_NEAR(10.3, triangle.GetTextCenter().x, 1e-6);
    // The far offset points to -z, so a depth offset of -1 lands at z = +1, on the side of the
    // viewer.
    EXPECT_NEAR(1.0, triangle.GetTextCenter().z, 1e-6); // the front face

    // The face sites' outlines, in the world.
    const int face = ShapeTypes::GetInstance().GetSiteCount(5);
    std::vector<Vertex> outline;
    ShapeObj rectangle(&scene, 5);
    rectangle.SetPosition(MakePosition(Vertex(10, 0, 0), 2, 2, 2));
    rectangle.GetSiteOutline(face, outline);
    // Without this check an empty outline would pass, as the loop after it would have nothing to
    // test.
    ASSERT_FALSE(outline.empty());
    for (const Vertex& v : outline)
        EXPECT_NEAR(1.0, std::abs(v.x - 10), 1e-6);
}

TEST_F(Shapes, ProportionsAndAdjustmentPlane) {
    ShapeObj sphere(&scene, 45);
    sphere.SetPosition(MakePosition(Vertex(), 4, 4, 4));
    // Each axis has a mode and a factor, and 0 leaves the axis alone. The depth becomes 4 x 0.5 =
    // 2, and because a sphere keeps its lengths equal, width and height shrink with it.
    sphere.Scale(0, 1.0, 0, 1.0, 3, 0.5); // depth only: all follow the depth
    double w, h, d;
    sphere.GetSize(w, h, d);
    EXPECT_NEAR(2.0, w, 1e-6);
    EXPECT_NEAR(2.0, h, 1e-6);
    EXPECT_NEAR(2.0, d, 1e-6);

    ShapeObj can(&scene, 44);
    can.SetPosition(MakePosition(Vertex(), 2, 4, 2));
    // Width and depth are already equal here, and the height of kind 44 is free, so nothing may
    // change. A rule that tied the height as well would turn 4 into 2 or 2 into 4.
    can.ConstrainProportions(1);
    can.GetSize(w, h, d);
    EXPECT_NEAR(2.0, w, 1e-6);
    EXPECT_NEAR(4.0, h, 1e-6);

    ShapeObj rectangle(&scene, 5);
    rectangle.SetPosition(MakePosition(Vertex(0, 0, 5), 2, 2, 2));
    const Plane front = rectangle.GetAdjustmentPlane();
    // The centre at z = 5 plus a half-depth of 1 puts the plane at z = 6. The point tested lies
    // outside the face itself, because the plane goes on beyond the shape's edges.
    EXPECT_NEAR(0.0, front.SignedDistance(Vertex(3, 3, 6)), 1e-6); // through the front face

    ShapeObj wedge(&scene, 50);
    wedge.SetPosition(MakePosition(Vertex(), 2, 2, 2));
    EXPECT_NEAR(0.0, wedge.GetAdjustmentPlane().SignedDistance(Vertex(5, 1, 7)), 1e-6); // the top face
    // The argument false asks for a vertical flip and true for a horizontal one. The vertical flip
    // moves the wedge's adjustment plane from y = 1 to y = -1.
    wedge.Flip(false);
    EXPECT_NEAR(0.0, wedge.GetAdjustmentPlane().SignedDistance(Vertex(5, -1, 7)), 1e-6);
}

// ---- copies and mementos ----

TEST_F(Shapes, CloneGivesANewIdAndTheSameProperties) {
    ShapeObj shape(&scene, 139);
    shape.SetPosition(MakePosition(Vertex(1, 2, 3), 4, 2, 1));
    shape.SetSimpleText("Copy me", "Arial", 14, 0);
    shape.SetAdjustment(0, 0.3, 1.1, 0, true);
    shape.SetTextOffset(0.5, 0.5);
    // Being edited is a passing state of the original and not a property of the shape, so the copy
    // must start without it.
    shape.SetTextEditing(true);
    KeepingOwner owner;
    auto* copy = static_cast<ShapeObj*>(shape.Clone(&scene, &owner));
    ASSERT_EQ(1u, owner.items.size());
    EXPECT_EQ(copy, owner.items[0].get());
    EXPECT_NE(shape.GetId(), copy->GetId());
    EXPECT_FALSE(copy->IsTextEditing());

    XmlDocument a, b;
    XmlElement ea = shape.WriteXml(a), eb = copy->WriteXml(b);
    // Both elements get the same id, so the remaining text has to match exactly.
    ea.SetAttribute("id", "0");
    eb.SetAttribute("id", "0");
    EXPECT_EQ(ea.ToXml(), eb.ToXml());
}

TEST_F(Shapes, MementosRestoreWhatTheyHold) {
    ShapeObj shape(&scene, 5);
    shape.SetPosition(MakePosition(Vertex(1, 1, 1), 2, 2, 2));
    shape.SetTextFactor(2.0);
    shape.SetRtf("{\\rtf1 before\\par}");
    shape.SetVerticalAlignment(2);
    shape.SetPictureId("p");
    // All four mementos are taken before anything changes, and each holds its own part. The text
    // factor belongs to the position, the alignment to the text, the picture id to the display
    // properties, and the adjustments and text offset to the shape properties.
    const auto position = shape.CreatePositionMemento();
    const auto text = shape.CreateTextMemento();
    const auto properties = shape.CreateDisplayPropertiesMemento();
    const auto kind = shape.CreateShapePropertiesMemento();

    shape.SetShapeType(45);
    shape.SetTextOffset(3, 3);
    shape.MoveBy(Vertex(5, 0, 0));
    shape.SetTextFactor(4.0);
    shape.SetRtf("{\\rtf1 after\\par}");
    shape.SetVerticalAlignment(0);
    shape.SetPictureId("");
    shape.SetFillColor(Color());

    HintLog log;
    shape.Attach(&log);
    // The flag belongs to the position memento and not to the common base, hence the cast. With it
    // set, restoring sends a single hint 1, the same as a move.
    static_cast<PositionMemento*>(position.get())->SetNotifyHint(true);
    shape.RestorePositionMemento(position.get());
    EXPECT_EQ(std::vector<int>{1}, log.hints);
    EXPECT_EQ(Vertex(1, 1, 1), shape.GetCenter());
    EXPECT_EQ(2.0, shape.GetTextFactor());
    shape.Detach(&log);

    shape.RestoreTextMemento(text.get());
    EXPECT_EQ("{\\rtf1 before\\par}", shape.GetRtf());
    int alignment = -1;
    shape.GetVerticalAlignment(alignment);
    EXPECT_EQ(2, alignment);

    shape.RestoreDisplayPropertiesMemento(properties.get());
    EXPECT_EQ("p", shape.GetPictureId());
    EXPECT_TRUE(shape.GetFillColor().IsSet());

    shape.RestoreShapePropertiesMemento(kind.get());
    EXPECT_EQ(5, shape.GetShapeType());
    EXPECT_EQ(ShapeAdjustments::GetAdjustmentCount(5), shape.GetAdjustments().GetCount());
    double x = -1, y = -1;
    shape.GetTextOffset(x, y);
    EXPECT_EQ(0.0, x);
    // The centre was restored earlier; bringing back the kind afterwards must not move the shape
    // again.
    EXPECT_EQ(Vertex(1, 1, 1), shape.GetCenter());
}

TEST_F(Shapes, PlacedOnADrawingSurface) {
    // The surface is given by its centre and the half-extents to the right and upwards, so it
    // spans -10 to 10 in x and -5 to 5 in y.
    const DrawingSurface surface(Vertex(0, 0, 0), Vertex(10, 0, 0), Vertex(0, 5, 0));
    ShapeObj shape(&scene, 5);
    // The fractions are left, right, top and bottom, with the vertical ones counted from the top.
    // In x, 0.5 to 1 covers 0 to 10, so the centre and the half-width are both 5; in y, 0 to 0.5
    // covers 5 down to 0, which gives 2.5 for both. Centre and depth axis share the same z, so the
    // front face lies in the surface itself.
    shape.PlaceOnSurface(true, surface, 0.5f, 1.0f, 0.0f, 0.5f); // the top-right quarter
    const Vertex far = surface.GetDepthOffset();
    EXPECT_NEAR(5.0, shape.GetCenter().x, 1e-5);
    EXPECT_NEAR(2.5, shape.GetCenter().y, 1e-5);
    EXPECT_NEAR(far.z, shape.GetCenter().z, 1e-5);
    EXPECT_NEAR(5.0, shape.GetRightAxis().x, 1e-5);
    EXPECT_NEAR(2.5, shape.GetUpAxis().y, 1e-5);
    EXPECT_NEAR(far.z, shape.GetDepthAxis().z, 1e-5);
}

// ---- the editor's scene: placement, drags and cursors ----

class FakeKeyboard : public Desktop::Keyboard {
public:
    bool IsControlDown() const override { return control; }
    bool IsShiftDown() const override { return shift; }
    bool control = false;
    bool shift = false;
};

// The order of the members matters: the store needs the folder, and the context needs both the log
// and the store. They are built from top to bottom and destroyed in reverse, so the context goes
// before anything it uses. The scene is only a reference into the context.
struct EditorShapes : ::testing::Test {
    ScratchFolder scratch;
    Registry::Store store{scratch.Path() / "registry.json"};
    DmTest::EventLog log;
    DmControl::Context context{std::make_unique<DmTest::LoggingServices>(log, store)};
    Scene& scene = *context.GetScene();
    FakeKeyboard keyboard;

    void SetUp() override { Desktop::SetSystemKeyboard(&keyboard); }
    // The system holds a plain pointer to the fixture's keyboard, so it is withdrawn before the
    // fixture is destroyed.
    void TearDown() override { Desktop::SetSystemKeyboard(nullptr); }

    // The shape is created with new and handed to the scene, so tests use the pointer but do not
    // delete it. It is added to the scene before it is selected.
    ShapeObj* AddSelectedShape(int kind) {
        auto* shape = new ShapeObj(&scene, kind);
        scene.AddItem(shape);
        scene.AddTopLevel(shape);
        shape->SetPosition(MakePosition(Vertex(), 2, 2, 2));
        scene.GetSelection().Select(shape, false);
        return shape;
    }
};

TEST_F(EditorShapes, PlacedFromAWindowRectangle) {
    ShapeObj* shape = AddSelectedShape(5);
    // The test renderer unprojects window (x, y) to (x, y, 0.955): window y
    // grows downwards, so up on the screen is -y.
    shape->PlaceFromWindowRect(true, {0, 0}, {10, 20});
    EXPECT_EQ(Vertex(5, 0, 0), shape->GetRightAxis());
    EXPECT_EQ(Vertex(0, -10, 0), shape->GetUpAxis());
    EXPECT_EQ(Vertex(0, 0, 1), shape->GetDepthAxis());
    // The half-depth of 1 is added to the unprojected depth, 0.955 + 1 = 1.955, which puts one
    // face exactly at the depth of the window points.
    EXPECT_NEAR(1.955, shape->GetCenter().z, 1e-6);
    // The other way round the shape is turned by half a turn in its plane.
    shape->PlaceFromWindowRect(true, {10, 20}, {0, 0});
    // Both axes change sign together, which is a rotation; a change of just one would mirror the
    // shape.
    EXPECT_EQ(Vertex(-5, 0, 0), shape->GetRightAxis());
    EXPECT_EQ(Vertex(0, 10, 0), shape->GetUpAxis());

    ShapeObj* flat = AddSelectedShape(3);
    flat->PlaceFromWindowRect(true, {0, 0}, {10, 20});
    // Kind 3 takes its own depth of 0.01 and not one derived from the size of the rectangle.
    EXPECT_NEAR(0.01, flat->GetDepthAxis().Length(), 1e-6);
}

TEST_F(EditorShapes, ShiftConstrainsADragToOneDirection) {
    ShapeObj* shape = AddSelectedShape(5);
    context.GetUserOptions()->SetScreenPlaneMovement(true);
    keyboard.shift = true;
    shape->BeginDrag({0, 0});
    // The larger component wins: 10 against 3 keeps the horizontal part and drops the vertical
    // one.
    shape->DragTo({0, 0}, {10, 3});
    EXPECT_EQ(Vertex(10, 0, 0), shape->GetCenter());
    shape->DragTo({0, 0}, {5, 5}); // a tie moves vertically
    // The x of the previous step is gone, since each step is measured from where the drag began
    // and not from the last position.
    EXPECT_EQ(Vertex(0, 5, 0), shape->GetCenter());
    shape->CancelDrag();
    // A cancelled drag must leave no entry behind, or the user could undo a move that did not take
    // place.
    EXPECT_EQ(0, context.GetHistory()->GetCount());
}

TEST_F(EditorShapes, CursorsFollowCtrlAndTheMovementOption) {
    ShapeObj* shape = AddSelectedShape(5);
    context.GetUserOptions()->SetScreenPlaneMovement(true);
    EXPECT_EQ(174, shape->GetCursor(0)->GetResourceId());
    EXPECT_EQ(175, shape->GetDragCursor(0)->GetResourceId());
    context.GetUserOptions()->SetScreenPlaneMovement(false);
    EXPECT_EQ(287, shape->GetCursor(0)->GetResourceId());
    EXPECT_EQ(273, shape->GetDragCursor(0)->GetResourceId());
    keyboard.control = true;
    // With Ctrl held down, hovering and dragging show the same cursor, while without it the two
    // differ.
    EXPECT_EQ(188, shape->GetCursor(0)->GetResourceId());
    EXPECT_EQ(188, shape->GetDragCursor(0)->GetResourceId());
}

TEST_F(EditorShapes, TheNearestSiteOnTheScreenWins) {
    ShapeObj* shape = AddSelectedShape(20); // an oval: sites around the ellipse
    shape->SetPosition(MakePosition(Vertex(50, 50, 0), 40, 40, 2));
    // The viewport has to be set first, as its height of 100 is what turns a window y into a scene
    // y.
    context.GetRenderer()->SetViewport(&scene, 100, 100, 100, 100);
    // The test renderer projects (x, y) to (x, y); window points count y
    // from the top, so the point is turned over the viewport's height.
    EXPECT_EQ(2, shape->FindNearestSite({31, 100 - 50})); // the leftmost site at (30, 50)
    // The circle has its centre at (50, 50) and a radius of 20, so its top site is at (50, 70).
    // Both points are one unit off their site, so the search must accept the nearest site and not
    // require an exact hit.
    EXPECT_EQ(0, shape->FindNearestSite({50, 100 - 69})); // the top at (50, 70)
    EXPECT_EQ(nullptr, shape->CreateConnectionArea({31, 50}, true));
}

TEST_F(EditorShapes, NudgeMovesByTheScenesNudgeVector) {
    ShapeObj* shape = AddSelectedShape(5);
    shape->Nudge(0, 0);
    EXPECT_EQ(Vertex(0, 0, 0), shape->GetCenter());
    // In this test scene a step is one unit, so 2 and -1 become the offset itself. Positive steps
    // go right and up, and zero steps above leave the shape in place.
    shape->Nudge(2, -1);
    EXPECT_EQ(Vertex(2, -1, 0), shape->GetCenter());
}

} // namespace
