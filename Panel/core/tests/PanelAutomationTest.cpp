/*
 * Drives the panel's automation helpers against an in-process presentation program whose model the
 * tests can change directly. The fixture starts the server on that model, fetches the application
 * object and adds one deck; the tests then add slides or add-in entries and look at what the
 * helpers find. The final test passes an empty application object instead, which the helpers must
 * tolerate.
 */
#include "Panel/core/PanelAutomation.h"

#include "Platform/office/AutomationServer.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using Automation::Dispatch;
using Automation::Variant;

namespace {

// Keeps message texts for comparison and answers No to any question, so no test waits for a user.
class RecordingPrompts : public PanelPrompts {
public:
    std::vector<std::string> messages;
    void Message(const std::string& text, Icon) override { messages.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
};

// A running presentation program in this process with one open deck.
class PanelAutomationTest : public testing::Test {
protected:
    // The order of these members matters: the model must exist before the server starts on it, and
    // the server must run before the application object is fetched. Destruction runs in reverse,
    // releasing app_ before the server.
    std::shared_ptr<Office::Application> model_ = std::make_shared<Office::Application>();
    Office::AutomationServer::Running running_ = Office::AutomationServer::Start(model_);
    Dispatch app_ = PanelAutomation::GetPowerPointApp();
    RecordingPrompts prompts_;

    void SetUp() override {
        ASSERT_FALSE(app_.IsEmpty());
        const Dispatch presentations = app_.Wrap(app_.Get("Presentations"));
        presentations.Call("Add", {Variant::Bool(true)});
    }
    Dispatch Slides() const {
        const Dispatch p = app_.Wrap(app_.Get("ActivePresentation"));
        return p.Wrap(p.Get("Slides"));
    }
    // Appends a slide at the end, as slide numbers start at 1 and Count + 1 is the next free one,
    // then writes its title through Shapes, Title, TextFrame and TextRange.
    Dispatch AddSlide(const std::string& title) {
        const Dispatch slides = Slides();
        const long index = slides.Get("Count").ToLong() + 1;
        Dispatch slide =
            slides.Wrap(slides.Call("Add", {Variant::Long(index), Variant::Long(11)})); // title only
        const Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
        const Dispatch t = shapes.Wrap(shapes.Get("Title"));
        const Dispatch frame = t.Wrap(t.Get("TextFrame"));
        frame.Wrap(frame.Get("TextRange")).Put("Text", Variant::Text(title));
        return slide;
    }
};

} // namespace

TEST_F(PanelAutomationTest, SlideViewCheckNeedsSlidesAndASlideView) {
    // The three results are told apart here: 0 with a message when the deck has no slides, 1 in a
    // slide view, and 2 without a message in another view.
    EXPECT_EQ(PanelAutomation::CheckSlideView(app_, false, prompts_), 0);
    EXPECT_EQ(prompts_.messages, std::vector<std::string>{"There are no slides."});
    AddSlide("One");
    EXPECT_EQ(PanelAutomation::CheckSlideView(app_, false, prompts_), 1);
    const Dispatch window = app_.Wrap(app_.Get("ActiveWindow"));
    window.Put("ViewType", Variant::Long(2)); // the slide master
    prompts_.messages.clear();
    EXPECT_EQ(PanelAutomation::CheckSlideView(app_, false, prompts_), 2);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(PanelAutomationTest, DataSlideIsDeletedOnlyByItsName) {
    AddSlide("Dioramix data of the sales team"); // the user's own slide
    AddSlide("Agenda");
    // With false only the slide's Name counts, so a title that merely reads like the data slide's
    // is not enough; with true the title matches as well. Deleting on a title match would cost
    // users their own slide.
    EXPECT_TRUE(PanelAutomation::FindDataSlide(app_, false).IsEmpty());
    const Dispatch byTitle = PanelAutomation::FindDataSlide(app_, true);
    ASSERT_FALSE(byTitle.IsEmpty());
    EXPECT_EQ(byTitle.Get("SlideIndex").ToLong(), 1);

    Dispatch data = AddSlide("Pictures");
    // The title stays "Pictures": the Name alone makes slide 3 the data slide.
    data.Put("Name", Variant::Text(PanelAutomation::DataSlideName));
    const Dispatch found = PanelAutomation::FindDataSlide(app_, false);
    ASSERT_FALSE(found.IsEmpty());
    EXPECT_EQ(found.Get("SlideIndex").ToLong(), 3);
    EXPECT_TRUE(PanelAutomation::HasDataSlide(app_));
}

TEST_F(PanelAutomationTest, AddInIsFoundByItsExactProgramIdentifier) {
    EXPECT_TRUE(PanelAutomation::FindAddIn(app_).IsEmpty());
    // Marked as connected, so only the spelling of the identifier can keep it from being found.
    model_->addIns.push_back({"dioramixaddin.pp10addindesigner", "wrong case", true});
    EXPECT_TRUE(PanelAutomation::FindAddIn(app_).IsEmpty());
    model_->addIns.push_back({PanelAutomation::AddInProgId, "Dioramix", false});
    const Dispatch addIn = PanelAutomation::FindAddIn(app_);
    ASSERT_FALSE(addIn.IsEmpty());
    EXPECT_FALSE(PanelAutomation::IsAddInConnected(addIn));
    model_->addIns.back().connected = true;
    // The same addIn object is asked again without a new search, so the connected state must be
    // read afresh from the program each time.
    EXPECT_TRUE(PanelAutomation::IsAddInConnected(addIn));
}

TEST(PanelAutomationNoHost, EveryStepDoesNothingWithoutTheProgram) {
    RecordingPrompts prompts;
    const Dispatch none;
    EXPECT_EQ(PanelAutomation::CheckSlideView(none, false, prompts), 0);
    // Unlike a deck without slides, a missing program also gives 0 but shows no message.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(PanelAutomation::FindAddIn(none).IsEmpty());
    EXPECT_TRUE(PanelAutomation::FindDataSlide(none, true).IsEmpty());
}
