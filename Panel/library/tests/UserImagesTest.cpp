/*
 * Checks that the description of a selected Dioramix picture is found through the automation
 * interface. An application model is served from this process, the test builds a slide with two
 * shapes over the same interface, and the selection is then changed step by step.
 */
#include "Panel/library/UserImages.h"
#include "Panel/core/PanelAutomation.h"
#include "Platform/office/AutomationServer.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using Automation::Dispatch;
using Automation::Variant;

// A presentation program in this process with a slide holding a plain shape
// and a Dioramix picture whose description goes on in a second tag.
TEST(UserImagesSelection, TheSelectedPicturesWholeDescriptionIsRead) {
    auto model = std::make_shared<Office::Application>();
    // Kept in a variable so that the server lives until the test ends.
    const auto running = Office::AutomationServer::Start(model);
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    ASSERT_FALSE(app.IsEmpty());
    EXPECT_TRUE(UserImages::SelectedPictureDescription(app).empty());
    const Dispatch presentations = app.Wrap(app.Get("Presentations"));
    const Dispatch presentation = presentations.Wrap(presentations.Call("Add", {Variant::Bool(true)}));
    const Dispatch slides = presentation.Wrap(presentation.Get("Slides"));
    const Dispatch slide = slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)}));
    const Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
    const auto add = [&] {
        return shapes.Wrap(
            shapes.Call("AddShape", {Variant::Long(1), Variant::Double(10), Variant::Double(10),
                                     Variant::Double(100), Variant::Double(80)}));
    };
    const Dispatch plain = add();
    const Dispatch picture = add();
    const Dispatch tags = picture.Wrap(picture.Get("Tags"));
    tags.Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text("<Dioramix><Sce")});
    // The text is cut inside the word "Scene", so the two tags must be joined in order with
    // nothing between them.
    tags.Call("Add", {Variant::Text("Dioramix-Data_2"), Variant::Text("ne/></Dioramix>")});
    plain.Call("Select");
    EXPECT_TRUE(UserImages::SelectedPictureDescription(app).empty());
    // False adds to the selection instead of replacing it. The plain shape stays selected, and the
    // picture has to be found beside it.
    picture.Call("Select", {Variant::Bool(false)});
    EXPECT_EQ(UserImages::SelectedPictureDescription(app), "<Dioramix><Scene/></Dioramix>");
}
