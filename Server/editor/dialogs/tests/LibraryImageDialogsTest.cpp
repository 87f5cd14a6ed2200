// The two questions of a library image's edit: which colours, which variation.
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/editor/dialogs/EditStartDialogs.h"
#include "Server/editor/dialogs/ImageColorsDlg.h"
#include "Server/editor/dialogs/SceneVariationsDlg.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/tests/support/ContextDoubles.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using namespace DmView;

namespace {

// Keeps each message text and answers at once, so no modal box blocks the test. The answer starts
// as No, and a test changes it between steps.
struct AnsweringBoxes : DmControl::MessageBoxService {
    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        return answer;
    }
    int answer = DmControl::IdNo;
    std::vector<std::string> shown;
};

// The flag is a plain field, so a test can make the picture count as edited without editing
// anything.
struct ModifiedDocument : DmView::EditorDocument {
    void SetModifiedFlag(bool m) override { modified = m; }
    bool IsModified() const override { return modified; }
    void UpdateAllViews() override {}
    bool modified = false;
};

struct LibraryImage : QtAppTest {
    void SetUp() override {
        QtAppTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before anything else is set up.
        if (IsSkipped())
            return;
        DmControl::SetMessageBoxService(&boxes);
        options = DmControl::Context::Instance().GetUserOptions();
    }
    void TearDown() override {
        // The service was given a pointer to a member of this fixture, so it is taken away before
        // the member is destroyed.
        DmControl::SetMessageBoxService(nullptr);
        QtAppTest::TearDown();
    }
    // Counts the log entries equal to the whole text. Tests compare the count before and after a
    // step to see whether the step did something.
    int Logged(const std::string& what) const {
        return int(std::count(context.log.begin(), context.log.end(), what));
    }

    DmTest::ContextFixture context;
    AnsweringBoxes boxes;
    DmControl::UserOptions* options = nullptr;
};

// The two flags of the constructor select the wording: true and false give question 2063, false
// and true give 2066. The texts are compared with the string table, so rewording a resource does
// not break the test.
TEST_F(LibraryImage, ColoursQuestionFollowsTheKindOfImage) {
    ImageColorsDlg library(nullptr, true, false);
    EXPECT_EQ(library.Question().toStdString(), DmControl::LoadResourceString(2063));
    EXPECT_EQ(
        static_cast<QPushButton*>(library.Control(ImageColorsDlg::IdOriginalColors))->text().toStdString(),
        DmControl::LoadResourceString(2065));
    ImageColorsDlg changed(nullptr, false, true);
    EXPECT_EQ(changed.Question().toStdString(), DmControl::LoadResourceString(2066));
    EXPECT_EQ(
        static_cast<QPushButton*>(changed.Control(ImageColorsDlg::IdCurrentColors))->text().toStdString(),
        DmControl::LoadResourceString(2067));
}

// The first argument of the option setters and getters is the kind of image, the second of a
// setter is the value. Both options start off for kind true, so a stored choice shows up as a
// change.
TEST_F(LibraryImage, ColourChoiceIsRememberedOnlyWhenAlwaysIsTicked) {
    options->SetUseSchemeColors(true, false);
    options->SetUseStoredColors(true, false);
    ImageColorsDlg once(nullptr, true, false);
    once.show();
    // Without the tick a press only closes the dialog: nothing is stored and no message appears.
    static_cast<QPushButton*>(once.Control(ImageColorsDlg::IdCurrentColors))->click();
    EXPECT_FALSE(once.isVisible());
    EXPECT_FALSE(options->GetUseSchemeColors(true));
    EXPECT_TRUE(boxes.shown.empty());

    ImageColorsDlg always(nullptr, true, false);
    // The tick goes first, because the press on a colour button ends the dialog.
    static_cast<QCheckBox*>(always.Control(ImageColorsDlg::IdAlwaysUse))->click();
    static_cast<QPushButton*>(always.Control(ImageColorsDlg::IdOriginalColors))->click();
    EXPECT_TRUE(options->GetUseStoredColors(true));
    EXPECT_FALSE(options->GetUseSchemeColors(true));
    EXPECT_FALSE(options->GetUseStoredColors(false)); // the other kind of image keeps its own
    // Comparing the whole list also proves that the message came exactly once.
    EXPECT_EQ(boxes.shown, std::vector<std::string>{DmControl::LoadResourceString(2069)});
}

// Adds a document and a description with three scenes, of which the second is the default. The
// tests rely on this order: row 1 is selected at first and row 2 is Dusk.
struct Variations : LibraryImage {
    void SetUp() override {
        LibraryImage::SetUp();
        if (IsSkipped())
            return;
        DmControl::Context& c = DmControl::Context::Instance();
        c.SetDocument(&document);
        ASSERT_TRUE(c.GetImageDescription()->LoadXmlText(
            "<Dioramix majorVersion='1' minorVersion='500'><Scene title='Day'/><Scene title='Night' "
            "isDefault='1'/><Scene title='Dusk'/></Dioramix>",
            0));
    }
    void TearDown() override {
        // The context holds a pointer to the document member, so it is cleared while the fixture
        // still exists.
        DmControl::Context::Instance().SetDocument(nullptr);
        LibraryImage::TearDown();
    }
    ModifiedDocument document;
};

TEST_F(Variations, ListsTheVariationsAndAppliesTheChosenOne) {
    // The dialog deletes itself after closing, so it lives on the heap, and the QPointer turns
    // null when that happens.
    QPointer<SceneVariationsDlg> dlg = new SceneVariationsDlg(nullptr, {});
    ASSERT_EQ(dlg->List()->count(), 3);
    EXPECT_EQ(dlg->List()->item(2)->text(), "Dusk");
    EXPECT_EQ(dlg->List()->currentRow(), 1);
    dlg->List()->setCurrentRow(2);
    EXPECT_TRUE(boxes.shown.empty()); // unchanged picture: no question
    EXPECT_EQ(dlg->GetSelectedIndex(), 2);
    // The count after the first choice is the baseline: an equal count later means that no
    // variation was applied, a higher one that it was.
    const int cleared = Logged("selection clear");
    EXPECT_GT(cleared, 0);

    // Changed: asked first; No keeps the picture and the list's choice.
    document.modified = true;
    // The answer is still No, so row 0 is refused and the list goes back to row 2. One message in
    // all shows that putting the row back does not ask a second time.
    dlg->List()->setCurrentRow(0);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{DmControl::LoadResourceString(2041)});
    EXPECT_EQ(dlg->List()->currentRow(), 2);
    EXPECT_EQ(Logged("selection clear"), cleared);
    boxes.answer = DmControl::IdYes;
    // Row 0 is a change again only because the refusal restored row 2; setting the row that is
    // already current would signal nothing.
    dlg->List()->setCurrentRow(0);
    EXPECT_EQ(dlg->GetSelectedIndex(), 0);
    EXPECT_GT(Logged("selection clear"), cleared);

    // OK closes and deletes it.
    dlg->show();
    dlg->close();
    // A deferred delete waits for its event, and no event loop runs here to deliver it, so it is
    // sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull());
}

// Three scenes make the variations list necessary. The colour question is then tried with each
// stored answer alone and finally with none.
TEST_F(Variations, AnEditStartsWithTheQuestionsItNeedsAndItsEndClosesThem) {
    EditStartDialogs start;
    start.Show(nullptr, {});
    ASSERT_NE(start.Variations(), nullptr);
    EXPECT_TRUE(start.Variations()->isVisible());
    // The description's colours did not change: no colour question.
    EXPECT_EQ(start.ImageColors(), nullptr);

    // The options can answer the question for good.
    options->SetUseSchemeColors(true, true);
    // The result is true whether the question was shown or an option had answered it, so the
    // pointer from ImageColors tells the two apart.
    EXPECT_TRUE(start.ShowImageColorsDialog(nullptr, true, false));
    EXPECT_EQ(start.ImageColors(), nullptr);
    // The first stored answer is switched off before the second is tried, otherwise it could hide
    // a failure of the second.
    options->SetUseSchemeColors(true, false);
    options->SetUseStoredColors(true, true);
    EXPECT_TRUE(start.ShowImageColorsDialog(nullptr, true, false));
    EXPECT_EQ(start.ImageColors(), nullptr);
    options->SetUseStoredColors(true, false);
    EXPECT_TRUE(start.ShowImageColorsDialog(nullptr, true, false));
    ASSERT_NE(start.ImageColors(), nullptr);
    EXPECT_TRUE(start.ImageColors()->isVisible());

    start.Close();
    EXPECT_EQ(start.Variations(), nullptr);
    EXPECT_EQ(start.ImageColors(), nullptr);
}

// Built on LibraryImage and not on Variations, whose setup would load three scenes.
TEST_F(LibraryImage, OneVariationNeedsNoList) {
    ASSERT_TRUE(DmControl::Context::Instance().GetImageDescription()->LoadXmlText(
        "<Dioramix majorVersion='1' minorVersion='500'><Scene title='Only'/></Dioramix>", 0));
    EditStartDialogs start;
    EXPECT_FALSE(start.ShowSceneVariationsDialog(nullptr, {}));
    EXPECT_EQ(start.Variations(), nullptr);
}

TEST(SceneVariationsPlacement, FollowsTheEditorWhenItIsSizedOverThePicture) {
    const Desktop::Rect inner{300, 200, 900, 700};
    struct Case {
        bool autoSize;
        DmData::Rect stored, stored2, want;
    };
    // With auto size the corner is the inner rectangle's plus 15 and 10: 300 + 15 = 315 and 200 +
    // 10 = 210. The second stored rectangle gives only its size, 300 x 400, hence 615 and 610. An
    // empty one gives 210 x 250, hence 525 and 460. Without auto size the first rectangle is used
    // as it stands, or the same default size at 5, 5.
    const Case cases[] = {
        {true, {}, {1000, 1000, 1300, 1400}, {315, 210, 615, 610}}, // stored size, at the editor's corner
        {true, {}, {}, {315, 210, 525, 460}},
        {false, {40, 50, 400, 500}, {1000, 1000, 1300, 1400}, {40, 50, 400, 500}},
        {false, {}, {}, {5, 5, 215, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneVariationsDlg::PlacementRect(c.autoSize, c.stored, c.stored2, inner), c.want);
}

TEST_F(Variations, MovingStoresTheRectangleOfItsCase) {
    // Without auto size the dialog reads and writes the first rectangle, which is empty here, so
    // it opens at the default place.
    options->SetDefaultAutoSize(false);
    SceneVariationsDlg* dlg = new SceneVariationsDlg(nullptr, {});
    EXPECT_EQ(dlg->geometry(), QRect(5, 5, 210, 250));
    dlg->show();
    dlg->setGeometry(60, 70, 220, 260);
    QCoreApplication::processEvents();
    const QRect frame = dlg->frameGeometry();
    // The frame is stored, not the inner geometry. Right and bottom are built from width and
    // height because QRect::right() is one less than left plus width.
    EXPECT_EQ(options->GetSceneVariationsDlgRect(),
              (DmData::Rect{frame.left(), frame.top(), frame.left() + frame.width(),
                            frame.top() + frame.height()}));
    EXPECT_TRUE(options->GetSceneVariationsDlgRect2().IsNull());
    dlg->close();
}

} // namespace
