/*
 * Checks the steps that put a tagged placeholder on a slide and hand it to the editor, including
 * converting a bullet list. A shared host process provides the presentation program, while a
 * recording frame stands in for the panel's window and notes messages, panes and editor starts.
 * Converting takes two calls: ConvertBulletList remembers the list and shows a pane, and a later
 * InsertPlaceholder takes its place and stores its index. Pane changes clear the remembered list,
 * so the order inside both steps matters. The placement arithmetic is tested on its own, without a
 * host.
 */
#include "Panel/core/PlaceholderSteps.h"

#include "Platform/office/host/tests/HostProcess.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using Automation::Dispatch;
using Automation::Variant;

namespace {

// The frame as the steps see it: what they show, ask and start.
class RecordingHost : public PanelTaskHost {
public:
    std::vector<std::string> messages;
    std::vector<int> panes;
    std::vector<std::string> editorStarts;
    // The defaults describe a user who answers No and an editor that starts; tests switch them to
    // reach the other branches.
    bool answer = false, editorStarts_ok = true, filterEmptied = false;
    // Set by the fixture after construction, because the steps need the frame first and the frame
    // needs the steps for its pane change.
    PlaceholderSteps* steps = nullptr;

    void Message(const std::string& text, Icon) override { messages.push_back(text); }
    // Questions go into the same list as plain messages, so a test sees both in the order they
    // appeared.
    bool AskYesNo(const std::string& text) override {
        messages.push_back(text);
        return answer;
    }
    void ShowPane(int pane) override {
        panes.push_back(pane);
        if (steps)
            steps->ClearConversionTarget(); // as the frame does on every pane change
    }
    void EmptyLibraryFilter() override { filterEmptied = true; }
    bool StartEditor(const std::string& editorSwitch) override {
        editorStarts.push_back(editorSwitch);
        return editorStarts_ok;
    }
};

Dispatch Child(const Dispatch& d, const char* member) {
    return d.Wrap(d.Get(member));
}

// Reads a tag as text; the tests compare with "" to tell that a tag was not set.
std::string Tag(const Dispatch& shape, const char* name) {
    return Child(shape, "Tags").Call("Item", {Variant::Text(name)}).ToText();
}

// One presentation host for the suite; every test opens the list deck
// anew (slide 1: a title, a body placeholder with a list, the text boxes
// "Note" and "Lines" of one and two paragraphs; slide 2: only "Note").
class PlaceholderStepsTest : public testing::Test {
protected:
    // Shared by the suite so the host starts once; TearDownTestSuite resets it explicitly rather
    // than leaving it to the end of the program.
    static inline std::unique_ptr<HostTest::HostProcess> host_;
    static void SetUpTestSuite() { host_ = std::make_unique<HostTest::HostProcess>(); }
    static void TearDownTestSuite() { host_.reset(); }

    RecordingHost frame_;
    // Declared after frame_ because it is built from it.
    PlaceholderSteps steps_{frame_};
    Dispatch app_, presentation_;

    void SetUp() override {
        frame_.steps = &steps_;
        app_ = PanelAutomation::GetPowerPointApp();
        ASSERT_FALSE(app_.IsEmpty());
        const std::string deck = std::string(DM_SOURCE_DIR) + "/Panel/core/tests/testdata/list-deck.pptx";
        // The three -1 values are the program's "true" for read-only, untitled and with a window.
        // The deck file on disk is thus left alone, and there is an ActiveWindow for Goto to work
        // with.
        presentation_ = app_.Wrap(Child(app_, "Presentations")
                                      .Call("Open", {Variant::Text(deck), Variant::Long(-1),
                                                     Variant::Long(-1), Variant::Long(-1)}));
        Goto(1);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at its assertion, and then there is no
        // presentation to close.
        if (!presentation_.IsEmpty())
            presentation_.Call("Close");
    }
    // Shows a slide and clears the selection, so that a test starts from "nothing selected"
    // whatever the view did on the change.
    void Goto(long slide) const {
        Child(Child(app_, "ActiveWindow"), "View").Call("GotoSlide", {Variant::Long(slide)});
        Child(Child(app_, "ActiveWindow"), "Selection").Call("Unselect");
    }
    Dispatch Shapes(long slide) const {
        const Dispatch slides = Child(presentation_, "Slides");
        return Child(slides.Wrap(slides.Call("Item", {Variant::Long(slide)})), "Shapes");
    }
    // Item takes a name as well as a number; here shapes are fetched by the names they have in the
    // deck or were given by the steps.
    Dispatch Shape(long slide, const std::string& name) const {
        const Dispatch shapes = Shapes(slide);
        return shapes.Wrap(shapes.Call("Item", {Variant::Text(name)}));
    }
    // Returns the first shape that counts as a list placeholder, or an empty object when there is
    // none, which callers check or know cannot happen on slide 1.
    Dispatch BodyPlaceholder() const {
        const Dispatch shapes = Shapes(1);
        for (long i = 1; i <= shapes.Get("Count").ToLong(); ++i) {
            Dispatch s = shapes.Wrap(shapes.Call("Item", {Variant::Long(i)}));
            if (PanelAutomation::IsListPlaceholder(s))
                return s;
        }
        return {};
    }
    Dispatch Selected() const { return PanelAutomation::GetSingleSelectedShape(app_); }
    // The order is left, top, width, height, unlike the edge-based PanelRect.
    static PointRect Bounds(const Dispatch& s) {
        return {s.Get("Left").ToDouble(), s.Get("Top").ToDouble(), s.Get("Width").ToDouble(),
                s.Get("Height").ToDouble()};
    }
};

} // namespace

TEST(PlaceholderPlacement, FollowsTheShapeItReplacesAndStaysOnTheSlide) {
    const PanelAutomation::SlideSize slide; // 720 x 540
    // Without a requested size the placeholder takes three quarters of the slide: 540 x 405 on 720
    // x 540, with (720 - 540) / 2 = 90 at the left and (540 - 405) / 2 = 67.5 at the top. One
    // missing dimension is enough for this default, as the next line shows.
    EXPECT_EQ(PlaceholderSteps::CentredOnSlide(0, 0, slide), (PointRect{90, 67.5, 540, 405}));
    EXPECT_EQ(PlaceholderSteps::CentredOnSlide(200, 0, slide), (PointRect{90, 67.5, 540, 405}));
    struct Case {
        const char* what;
        PointRect target;
        bool list;
        // For a list, only the ratio of these counts. At 400 : 100 a list 600 wide needs a height
        // of 150; if it is only 100 high, the width shrinks to 400 instead and is centred: 60 +
        // (600 - 400) / 2 = 160.
        double width, height;
        // For other shapes the size is kept and the centre is taken over, then the result is
        // pushed onto the slide. Target {600, 480, 100, 50} has its centre at 650, 505, which
        // gives 450, 455; the limits 720 - 400 and 540 - 100 bring that to 320, 440. For a shape
        // larger than the slide those limits turn negative, and 0 must win.
        PointRect expected;
    } cases[] = {
        {"list placeholder: its width, the requested ratio, its top",
         {60, 120, 600, 300},
         true,
         400,
         100,
         {60, 120, 600, 150}},
        {"list placeholder too low for the ratio: its height",
         {60, 120, 600, 100},
         true,
         400,
         100,
         {160, 120, 400, 100}},
        {"other shape: requested size centred on it",
         {60, 120, 600, 300},
         false,
         400,
         100,
         {160, 220, 400, 100}},
        {"sticking out right and below: pushed back",
         {600, 480, 100, 50},
         false,
         400,
         100,
         {320, 440, 400, 100}},
        {"sticking out left and above: pushed back", {-50, -40, 100, 50}, false, 200, 100, {0, 0, 200, 100}},
        {"larger than the slide: at 0", {100, 100, 100, 100}, false, 800, 600, {0, 0, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceholderSteps::PlaceOverTarget(c.target, c.list, c.width, c.height, slide), c.expected)
            << c.what;
}

TEST_F(PlaceholderStepsTest, ChartPlaceholderIsCentredTaggedNamedAndHandedToTheEditor) {
    const std::string xml = PlaceholderSteps::WrapImageXml("<Chart/>");
    EXPECT_EQ(xml, "<Dioramix majorVersion='1' minorVersion='300'><Chart/></Dioramix>");
    const long before = Shapes(1).Get("Count").ToLong();
    ASSERT_TRUE(
        steps_.InsertPlaceholder(PlaceholderSteps::ChartText, PlaceholderSteps::ChartName, xml, 0, 0));
    // The same call again: the second placeholder needs a name of its own, for which a number is
    // added to the taken one.
    ASSERT_TRUE(
        steps_.InsertPlaceholder(PlaceholderSteps::ChartText, PlaceholderSteps::ChartName, xml, 0, 0));
    EXPECT_EQ(Shapes(1).Get("Count").ToLong(), before + 2);

    // The step puts "Dioramix " before the name it is given, so a name that already starts with it
    // shows the word twice.
    const Dispatch first = Shape(1, "Dioramix Dioramix Chart");
    const Dispatch second = Shape(1, "Dioramix Dioramix Chart 2");
    for (const Dispatch& s : {first, second}) {
        EXPECT_EQ(Tag(s, "Dioramix-Data"), xml);
        EXPECT_EQ(Tag(s, "Dioramix-TemporaryShape"), "1");
        // No list was being converted, so no list index may be stored.
        EXPECT_EQ(Tag(s, "Dioramix-ListShapeIndex"), "");
        EXPECT_EQ(Bounds(s), (PointRect{90, 67.5, 540, 405}));
        EXPECT_EQ(Child(Child(s, "TextFrame"), "TextRange").Get("Text").ToText(), "Dioramix chart");
        EXPECT_EQ(Child(Child(s, "Fill"), "ForeColor").Get("RGB").ToLong(), 0xFFFFFF);
        EXPECT_FALSE(Child(s, "Line").Get("Visible").ToBool());
    }
    // The editor opens the selected placeholder: the second is selected alone.
    ASSERT_FALSE(Selected().IsEmpty());
    EXPECT_EQ(Selected().Get("Name").ToText(), "Dioramix Dioramix Chart 2");
    // An empty switch for each insertion: the editor finds its target through the selection, not
    // through an argument.
    EXPECT_EQ(frame_.editorStarts, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(frame_.panes, (std::vector<int>{101, 101}));
    EXPECT_TRUE(frame_.messages.empty());
}

TEST_F(PlaceholderStepsTest, ListIsReplacedWhereItStandsEvenWhenAnotherShapeIsSelectedSince) {
    // Nothing is selected yet, so this picks the body placeholder, and selects it to show the user
    // which list is meant.
    ASSERT_TRUE(steps_.ConvertBulletList());
    const Dispatch body = BodyPlaceholder();
    ASSERT_FALSE(body.IsEmpty());
    EXPECT_EQ(frame_.panes, std::vector<int>{107});
    EXPECT_TRUE(frame_.filterEmptied);
    EXPECT_EQ(Selected().Get("Name").ToText(), body.Get("Name").ToText());
    // The target is still there although showing pane 107 cleared it through the frame. The step
    // must therefore remember the list after the pane change; the other way round it would be lost
    // at once.
    ASSERT_FALSE(steps_.ConversionTarget().IsEmpty());

    // The user clicks another shape while choosing the list style.
    Shape(1, "Note").Call("Select", {Variant::Long(-1)});
    // Taken before the insertion, so the placeholder is measured against the list as it stood.
    const PointRect list = Bounds(body);
    ASSERT_TRUE(steps_.InsertPlaceholder(PlaceholderSteps::ImageText, "Bullets", "<Dioramix/>", 400, 100));

    const Dispatch placeholder = Shape(1, "Dioramix Bullets");
    const std::string index = Tag(placeholder, "Dioramix-ListShapeIndex");
    // Stops here when the tag is missing, since stol throws on an empty text.
    ASSERT_FALSE(index.empty());
    // The index names the list, not the note, on the slide as the editor finds it.
    const Dispatch named = Shapes(1).Wrap(Shapes(1).Call("Item", {Variant::Long(std::stol(index))}));
    EXPECT_EQ(named.Get("Name").ToText(), body.Get("Name").ToText());
    const PointRect placed = Bounds(placeholder);
    EXPECT_DOUBLE_EQ(placed.width, list.width);
    // 400 x 100 asks for a quarter of the width as height, and the list is high enough to allow
    // it.
    EXPECT_DOUBLE_EQ(placed.height, list.width / 4);
    EXPECT_DOUBLE_EQ(placed.top, list.top);
    EXPECT_DOUBLE_EQ(placed.left, list.left);
    // Showing the Home pane let go of the list: the next insertion is plain.
    EXPECT_TRUE(steps_.ConversionTarget().IsEmpty());
    ASSERT_TRUE(steps_.InsertPlaceholder(PlaceholderSteps::ImageText, "Bullets", "<Dioramix/>", 400, 100));
    EXPECT_EQ(Tag(Shape(1, "Dioramix Bullets 2"), "Dioramix-ListShapeIndex"), "");
}

TEST_F(PlaceholderStepsTest, ListToConvertIsFoundInTheSelectionElseOnTheSlide) {
    // A selection takes precedence: with "Note" selected the list elsewhere on the slide is not
    // used as a fallback, and the message speaks of the selection rather than the slide.
    struct Case {
        const char* what;
        long slide;
        std::vector<std::string> select;
        std::string found; // "" for the body placeholder; "-" for none
        std::string message;
    } cases[] = {
        {"nothing selected: the body placeholder with text", 1, {}, "", ""},
        {"two paragraphs selected", 1, {"Lines"}, "Lines", ""},
        {"one paragraph selected, a list elsewhere",
         1,
         {"Note"},
         "-",
         "No list placeholders or text lists are selected."},
        {"no list on the slide", 2, {}, "-", "There are no list placeholders or text lists on this slide."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame_.messages.clear();
        frame_.panes.clear();
        // The cases share one steps object, so a list remembered by the previous case has to go
        // before the next is judged.
        steps_.ClearConversionTarget();
        Goto(c.slide);
        // Select with 0 adds to the selection instead of replacing it, so a case may name several
        // shapes; Goto has just emptied it.
        for (const std::string& name : c.select)
            Shape(c.slide, name).Call("Select", {Variant::Long(0)});
        const bool found = steps_.ConvertBulletList();
        EXPECT_EQ(found, c.found != "-");
        EXPECT_EQ(frame_.messages,
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (!found) {
            EXPECT_TRUE(steps_.ConversionTarget().IsEmpty());
            // A refused conversion must leave the user in the pane they were in.
            EXPECT_TRUE(frame_.panes.empty());
            continue;
        }
        const std::string expected = c.found.empty() ? BodyPlaceholder().Get("Name").ToText() : c.found;
        EXPECT_EQ(steps_.ConversionTarget().Get("Name").ToText(), expected);
    }
}

TEST_F(PlaceholderStepsTest, NewImageOnANewSlideAddsABlankSlideAfterTheCurrentOne) {
    const long slides = Child(presentation_, "Slides").Get("Count").ToLong();
    steps_.NewImageOnNewSlide();
    EXPECT_EQ(Child(presentation_, "Slides").Get("Count").ToLong(), slides + 1);
    // The deck was on slide 1, so the new slide becomes number 2 and is the one shown.
    EXPECT_EQ(PanelAutomation::GetCurrentSlideIndex(app_), 2);
    EXPECT_EQ(Shapes(2).Get("Count").ToLong(), 0);
    EXPECT_EQ(Shape(3, "Note").Get("Name").ToText(), "Note"); // the old slide 2 moved on
    EXPECT_EQ(frame_.editorStarts, std::vector<std::string>{""});

    // In a master view it refuses.
    Child(app_, "ActiveWindow").Put("ViewType", Variant::Long(2));
    steps_.NewImageOnNewSlide();
    EXPECT_EQ(frame_.messages, std::vector<std::string>{"This command will only work in a slide view."});
    // Still one more than at the start: the refusal comes before any slide is added or editor
    // started.
    EXPECT_EQ(Child(presentation_, "Slides").Get("Count").ToLong(), slides + 1);
    EXPECT_EQ(frame_.editorStarts.size(), 1u);
}

TEST_F(PlaceholderStepsTest, NewImageAndConvertShapesStartTheEditorOnTheSelection) {
    // Something has to be selected first, or the check after NewImage would prove nothing. Left
    // selected, the note would be taken by the editor as the shape to work on.
    Shape(1, "Note").Call("Select", {Variant::Long(-1)});
    steps_.NewImage();
    EXPECT_TRUE(Selected().IsEmpty()); // a new picture: nothing stays selected
    EXPECT_EQ(frame_.editorStarts, std::vector<std::string>{""});

    frame_.editorStarts.clear();
    // NewImage has just emptied the selection, so this is the case with no shapes.
    steps_.ConvertShapes();
    EXPECT_EQ(frame_.messages, std::vector<std::string>{"No shapes are selected."});
    EXPECT_TRUE(frame_.editorStarts.empty());

    // A tagged picture selected: asked first; No leaves it, Yes edits it.
    ASSERT_TRUE(steps_.InsertPlaceholder(PlaceholderSteps::ImageText, "Picture", "<Dioramix/>", 100, 100));
    // The insertion starts the editor itself; its entry is dropped so that only starts by
    // ConvertShapes are counted.
    frame_.editorStarts.clear();
    frame_.messages.clear();
    steps_.ConvertShapes();
    EXPECT_EQ(frame_.messages,
              std::vector<std::string>{
                  "The selected shape is already a Dioramix image. Would you like to edit it?"});
    EXPECT_TRUE(frame_.editorStarts.empty());
    frame_.answer = true;
    steps_.ConvertShapes();
    EXPECT_EQ(frame_.editorStarts, std::vector<std::string>{""});

    // An editor that does not start is reported by the task.
    frame_.editorStarts_ok = false;
    frame_.messages.clear();
    steps_.NewImage();
    // The failed start is turned into a message by the step, as the frame only returns false.
    EXPECT_EQ(frame_.messages, std::vector<std::string>{"Failed to insert a Dioramix image."});
}
