#include "Server/powerpoint/PPHelperProperties.h"
#include "Server/powerpoint/tests/PresentationFixture.h"

using Properties = PresentationFixture;

// A replacing shape takes the old one's animation on either path the
// program's version leads to: the old animation settings, or clones of the
// time line's effects.
TEST_F(Properties, AnimationIsCopiedOnTheSettingsAndTheTimeLinePaths) {
    for (const char* version : {"9.0", "16.0"}) {
        model->version = version;
        const PptSlide slide = Slide(NewDeck(), 1);
        const PptShape old = AddBox(slide, 0, 0, 10, 10, "Old");
        const PptShape other = AddBox(slide, 20, 0, 10, 10, "Other");
        const PptShape replacement = AddBox(slide, 0, 0, 10, 10, "New");
        const PptShape plain = AddBox(slide, 40, 0, 10, 10, "Plain");
        const PptShape plainCopy = AddBox(slide, 40, 0, 10, 10, "Plain copy");
        // Old fades in after two seconds on the second click; Other appears on the first.
        old.GetAnimationSettings().SetAnimate(-1);
        pugi::xml_node preset =
            model->ActivePresentation()->SlideAt(1)->Root().select_node(".//p:cTn[@presetID]").node();
        preset.attribute("presetID").set_value("10");
        old.GetAnimationSettings().SetAdvanceTime(2);
        other.GetAnimationSettings().SetAnimate(-1);
        other.GetAnimationSettings().SetAnimationOrder(1);

        ASSERT_TRUE(PPHelper::CopyAnimation(slide, PptMaster(), old, replacement)) << version;
        const PptAnimationSettings copied = replacement.GetAnimationSettings();
        EXPECT_EQ(-1, copied.GetAnimate()) << version;
        EXPECT_EQ(old.GetAnimationSettings().GetEntryEffect(), copied.GetEntryEffect()) << version;
        EXPECT_FLOAT_EQ(2, copied.GetAdvanceTime()) << version;
        // The copy plays just before the old shape; nothing else changed.
        const PptSequence sequence = slide.GetTimeLine().GetMainSequence();
        ASSERT_EQ(3, sequence.GetCount()) << version;
        EXPECT_EQ("Other", sequence.GetItem(1).GetShape().GetName()) << version;
        EXPECT_EQ("New", sequence.GetItem(2).GetShape().GetName()) << version;
        EXPECT_EQ("Old", sequence.GetItem(3).GetShape().GetName()) << version;

        ASSERT_TRUE(PPHelper::CopyAnimation(slide, PptMaster(), plain, plainCopy)) << version;
        EXPECT_EQ(0, plainCopy.GetAnimationSettings().GetAnimate()) << version;
    }
}
