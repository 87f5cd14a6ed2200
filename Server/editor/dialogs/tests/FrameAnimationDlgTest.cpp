/*
 * Checks the frame animation settings from their texts up to the scene. FrameAnimationFields turns
 * an effect's numbers into list entries or written text and back; the dialog shows the scene's
 * effect through these fields and writes it back on OK. ShowAnimationDialog puts a question before
 * the dialog while the scene sizes itself, and ApplyAnimationEffect also makes the slides draw
 * again. The dialog tests work on the scene of the global Context, which the fixture sets up
 * before each of them.
 */
#include "Server/editor/dialogs/FrameAnimationDlg.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/model/AnimationEffect.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/Slide.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/tests/support/ContextDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace DmView;

namespace {

TEST(FrameAnimationFields, ListedValuesSelectTheirItemsOthersAreWritten) {
    struct Case {
        int degrees;
        double seconds;
        const char* amount;
        const char* speed;
    };
    // A listed value gets its item's full text, so 5 is "5 seconds (Very Slow)", while 4 is not
    // listed and is written with one decimal as "4.0 seconds". 12.25 lies exactly halfway between
    // two such decimals and goes to the even digit, 12.2.
    const Case cases[] = {
        {90, 5, "90\u00B0 (Quarter Spin)", "5 seconds (Very Slow)"},
        {360, 0.5, "360\u00B0 (Full Spin)", "0.5 seconds (Very Fast)"},
        {270, 4, "270\u00B0", "4.0 seconds"},
        {45, 12.25, "45\u00B0", "12.2 seconds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameAnimationFields::AmountText(c.degrees), c.amount);
        EXPECT_EQ(FrameAnimationFields::SpeedText(c.seconds), c.speed);
    }
    // Other durations are written with the editor's string 2035, no other message's.
    EXPECT_EQ(DmControl::LoadResourceString(2035), "%2.1f seconds");
}

TEST(FrameAnimationFields, EffectListOrderAndItsInverse) {
    const int types[6] = {DmData::SpinRight, DmData::SpinLeft,      DmData::SpinDown,
                          DmData::SpinUp,    DmData::SpinClockwise, DmData::SpinCounterClockwise};
    // Both directions are checked against the same table, so the list order and its inverse cannot
    // drift apart.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(FrameAnimationFields::IndexOfType(types[i]), i);
        EXPECT_EQ(FrameAnimationFields::TypeOfIndex(i), types[i]);
    }
    // A type that is not in the list falls back to the first entry instead of giving an invalid
    // index.
    EXPECT_EQ(FrameAnimationFields::IndexOfType(17), 0);
}

TEST(FrameAnimationFields, TextsReadBackToTheirLeadingNumbers) {
    FrameAnimationFields f;
    f.animate = true;
    f.effectIndex = 3;
    // The text goes on after the number, but only the number at its start is read: "0.5 seconds
    // (Very Fast)" gives 0.5.
    f.amountText = FrameAnimationFields::AmountText(180);
    f.speedText = FrameAnimationFields::SpeedText(0.5);
    DmData::AnimationEffect effect;
    f.ToEffect(effect);
    EXPECT_TRUE(effect.IsEnabled());
    EXPECT_EQ(effect.GetType(), DmData::SpinUp);
    EXPECT_EQ(effect.GetAmount(), 180);
    EXPECT_DOUBLE_EQ(effect.GetDuration(), 0.5);
    f.animate = false;
    // A fresh effect, so that nothing written by the first ToEffect can influence the second
    // check.
    DmData::AnimationEffect off;
    f.ToEffect(off);
    EXPECT_FALSE(off.IsEnabled());
}

struct AnimationDialog : QtAppTest {
    void SetUp() override {
        QtAppTest::SetUp();
        // A skip in the base's SetUp only leaves that function, so this one has to stop by itself
        // before it touches the scene.
        if (IsSkipped())
            return;
        scene = DmControl::Context::Instance().GetScene();
        ASSERT_NE(scene, nullptr);
        // Off, so that tests begin without the manual positioning question; the test about that
        // question turns it on again.
        scene->SetAutosize(false);
    }
    // True only when every listed control is in the given state. AllEnabled(dlg, false) therefore
    // means that all are disabled, not merely that some are.
    bool AllEnabled(FrameAnimationDlg& dlg, bool enabled) {
        for (int id : {1113, 1118, 1120, 1116, 1117, 1115, 1121})
            if (dlg.Control(id)->isEnabled() != enabled)
                return false;
        return true;
    }
    DmTest::ContextFixture context;
    DmData::Scene* scene = nullptr;
};

TEST_F(AnimationDialog, AnimateEnablesTheSettingsAndOkStoresThem) {
    FrameAnimationDlg dlg;
    auto* animate = static_cast<QCheckBox*>(dlg.Control(FrameAnimationDlg::IdAnimate));
    EXPECT_FALSE(animate->isChecked());
    EXPECT_TRUE(AllEnabled(dlg, false));
    // click() acts as the user does and sends the signals that enable the other controls.
    animate->click();
    EXPECT_TRUE(AllEnabled(dlg, true));

    // Index 4 is the fifth entry of the list order tested above, SpinClockwise.
    static_cast<QComboBox*>(dlg.Control(FrameAnimationDlg::IdEffect))->setCurrentIndex(4);
    // Typed without the degree sign and not a listed value; the bare number is enough.
    static_cast<QComboBox*>(dlg.Control(FrameAnimationDlg::IdAmount))->setCurrentText("270");
    static_cast<QComboBox*>(dlg.Control(FrameAnimationDlg::IdSpeed))->setCurrentIndex(3);
    static_cast<QLineEdit*>(dlg.Control(FrameAnimationDlg::IdStartPosition))->setText("45");
    static_cast<QCheckBox*>(dlg.Control(FrameAnimationDlg::IdAutoReverse))->click();
    dlg.accept();

    const DmData::AnimationEffect& effect = scene->GetAnimationEffect();
    EXPECT_TRUE(effect.IsActive());
    EXPECT_EQ(effect.GetType(), DmData::SpinClockwise);
    EXPECT_EQ(effect.GetAmount(), 270);
    EXPECT_DOUBLE_EQ(effect.GetDuration(), 1);
    EXPECT_EQ(effect.GetStartPosition(), 45);
    EXPECT_TRUE(effect.GetAutoReverse());
}

TEST_F(AnimationDialog, ShowsTheEffectAndUncheckingTurnsItOff) {
    // A reference to the scene's own effect, so the checks after each OK see what the dialog
    // wrote.
    DmData::AnimationEffect& effect = scene->GetAnimationEffect();
    effect.SetType(DmData::SpinLeft);
    effect.SetAmount(270);
    effect.SetDuration(4);
    FrameAnimationDlg dlg;
    auto* animate = static_cast<QCheckBox*>(dlg.Control(FrameAnimationDlg::IdAnimate));
    EXPECT_TRUE(animate->isChecked());
    EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(FrameAnimationDlg::IdEffect))->currentIndex(), 1);
    // 270 degrees and 4 seconds are not listed, so the boxes show written text instead of an item.
    EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(FrameAnimationDlg::IdAmount))->currentText(), "270\u00B0");
    EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(FrameAnimationDlg::IdSpeed))->currentText(), "4.0 seconds");
    // Unchanged: the same effect.
    dlg.accept();
    EXPECT_EQ(effect.GetAmount(), 270);
    EXPECT_TRUE(effect.IsActive());

    FrameAnimationDlg off;
    static_cast<QCheckBox*>(off.Control(FrameAnimationDlg::IdAnimate))->click();
    EXPECT_TRUE(AllEnabled(off, false));
    off.accept();
    EXPECT_FALSE(effect.IsActive());
}

// Answers every question with one button and keeps the texts.
struct AnsweringBoxes : DmControl::MessageBoxService {
    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        return answer;
    }
    int answer = DmControl::IdNo;
    std::vector<std::string> shown;
};

TEST_F(AnimationDialog, SizedByTheEditorAsksForManualPositioningFirst) {
    AnsweringBoxes boxes;
    // The service is kept as a plain pointer to a local object and must be taken out again before
    // boxes goes away.
    DmControl::SetMessageBoxService(&boxes);
    scene->SetAutosize(true);
    bool opened = false;
    // The dialog, when it opens, is closed at once.
    auto closeDialog = [&] {
        // The timer only fires when an event loop runs. If the dialog opens, its own loop fires
        // it; if not, it stays pending.
        QTimer::singleShot(0, [&] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                dlg->reject();
            }
        });
    };
    closeDialog();
    ShowAnimationDialog(nullptr);
    // After No there is just the question, the scene still sizes itself and no dialog was opened.
    EXPECT_EQ(boxes.shown, std::vector<std::string>{DmControl::LoadResourceString(2044)});
    EXPECT_TRUE(scene->GetAutosize());
    EXPECT_FALSE(opened);
    // Lets the timer left over from the refused call run now, while no dialog is open, so that it
    // does not mix with the second call.
    QApplication::processEvents();

    boxes.answer = DmControl::IdYes;
    closeDialog();
    ShowAnimationDialog(nullptr);
    DmControl::SetMessageBoxService(nullptr);
    // Yes switches the scene to manual positioning, and this stays so although the dialog itself
    // was then cancelled.
    EXPECT_FALSE(scene->GetAutosize());
    EXPECT_EQ(boxes.shown.size(), 3u); // the question twice, then the note
    EXPECT_TRUE(opened);
}

// Turning the animation on or off draws every slide again, also the slides
// inside groups.
TEST_F(AnimationDialog, TurningAnimationOnRedrawsSlidesInsideGroupsToo) {
    // Slide 1 stands alone and slide 2 belongs to group 4, so a redraw that visits only the top
    // level would miss the second one.
    ASSERT_TRUE(scene->LoadDocumentXml("<Dioramix majorVersion='1' minorVersion='500'><Scene>"
                                       "<Slide id='1' width='720' height='540' pictureID='top'>"
                                       "<Position position='0,0,0' size='100,75,0'/></Slide>"
                                       "<Slide id='2' seq='0' parentGroup='4' lastGroup='4' width='720' "
                                       "height='540' pictureID='grouped'>"
                                       "<Position position='0,100,0' size='100,75,0'/></Slide>"
                                       "<Shape id='3' seq='1' parentGroup='4' lastGroup='4' type='Rectangle'>"
                                       "<Position position='0,-100,0' size='50,50,10'/></Shape>"
                                       "<Group id='4' primaryItem='2' isCurrentlyGrouped='1'/>"
                                       "</Scene></Dioramix>",
                                       0, 0));
    std::vector<DmData::Slide*> slides;
    for (const int id : {1, 2}) {
        auto* slide = dynamic_cast<DmData::Slide*>(scene->FindItem(id));
        ASSERT_NE(slide, nullptr) << id;
        slide->LinkToSlide(256 + id);
        // Set after linking, so that each slide surely starts with a picture id. The redraw shows
        // itself by emptying it.
        slide->SetPictureId("linked picture");
        slides.push_back(slide);
    }
    DmData::AnimationEffect on;
    // Setting a type is enough to make the effect active, as the check after applying it confirms.
    on.SetType(DmData::SpinLeft);
    ApplyAnimationEffect(*scene, on);
    ASSERT_TRUE(scene->GetAnimationEffect().IsActive());
    for (DmData::Slide* slide : slides)
        EXPECT_EQ(slide->GetPictureId(), "") << slide->GetId();
}

} // namespace
