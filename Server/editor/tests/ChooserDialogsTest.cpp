// The picture and slide choosers over a deck made by another tool, served
// by a presentation host running as its own process.
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/powerpoint/tests/HostDeck.h"

#include "Platform/registry/RegistryStore.h"
#include "Server/editor/dialogs/SelectFrameDlg.h"
#include "Server/editor/dialogs/SelectSlideDlg.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/powerpoint/PPHelperApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

using namespace DmData;

namespace {

// Gives each test its own opened deck in a host that is started once for the whole suite. Messages
// go to the recording boxes, so a test can read what the user would have been told and no real
// message box has to be answered.
struct Choosers : QtAppTest {
    static void SetUpTestSuite() { HostTest::SharedHost::Start(); }
    static void TearDownTestSuite() { HostTest::SharedHost::Stop(); }

    void SetUp() override {
        QtAppTest::SetUp();
        // The base set-up may skip the test; the deck and the message service are then left alone.
        if (IsSkipped())
            return;
        DmControl::SetMessageBoxService(&boxes);
        app = PPHelper::GetApplication();
        ASSERT_FALSE(app.IsEmpty());
        deck = HostTest::OpenImportDeck(app);
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there is no deck to close.
        if (!deck.IsEmpty())
            deck.Close();
        // The service points at a member of this fixture, so it is taken back before that member
        // is destroyed.
        DmControl::SetMessageBoxService(nullptr);
        QtAppTest::TearDown();
    }

    // The current slide's pictures by position: Box (1) named "Zebra", Photo
    // (8) named "Apple".
    std::map<int, std::string> Pictures() {
        const PptShapes shapes = deck.GetSlides().GetItem(1L).GetShapes();
        // The names are written to the deck as well as returned, so the dialog and the
        // presentation agree. Their alphabetical order is the reverse of their positions, which
        // tells sorting by name from sorting by position.
        shapes.GetItem(1L).SetName("Zebra");
        shapes.GetItem(8L).SetName("Apple");
        return {{1, "Zebra"}, {8, "Apple"}};
    }

    // The share of the preview's pixels near the colour (0xRRGGBB).
    static double Share(const QLabel* preview, unsigned rgb) {
        const QImage image = preview->pixmap().toImage();
        // Without a picture the share is 0, which also keeps the division below away from a zero
        // size.
        if (image.isNull())
            return 0;
        int near = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Each channel may be off by at most 23, which allows for scaling and smoothing.
                // For 0x4472C4 the red part is 68, so values from 45 to 91 count.
                near += std::abs(qRed(p) - int(rgb >> 16 & 255)) < 24 &&
                        std::abs(qGreen(p) - int(rgb >> 8 & 255)) < 24 &&
                        std::abs(qBlue(p) - int(rgb & 255)) < 24;
            }
        return double(near) / (image.width() * image.height());
    }

    DmTest::RecordingMessageBoxes boxes;
    PptApplication app;
    PptPresentation deck;
    ScratchFolder folder;
    Registry::Store store{folder.Path() / "registry.json"};
};

TEST_F(Choosers, PicturesAreListedByNameAndChosenByTheirPosition) {
    SelectFrameDlg dialog(Pictures(), nullptr);
    ASSERT_EQ(2, dialog.List()->count());
    EXPECT_EQ("Apple", dialog.List()->item(0)->text().toStdString());
    // The first row is selected from the start, and the index is the shape's position in the
    // slide, 8, not the row.
    EXPECT_EQ(8, dialog.GetSelectedIndex());
    EXPECT_EQ("Apple", dialog.NameEdit()->text().toStdString());
    emit dialog.List()->itemDoubleClicked(dialog.List()->item(1));
    dialog.List()->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    // Row 1 holds Zebra, whose shape position is also 1.
    EXPECT_EQ(1, dialog.GetChosenIndex());
}

TEST_F(Choosers, APictureIsRenamedInThePresentationAndARefusedNameIsReported) {
    SelectFrameDlg dialog(Pictures(), nullptr);
    dialog.NameEdit()->setText("Photo of the quarter");
    dialog.OnRename();
    // The name is read back through the deck, which shows that the rename reached the host and not
    // just the list.
    EXPECT_EQ("Photo of the quarter", deck.GetSlides().GetItem(1L).GetShapes().GetItem(8L).GetName());
    EXPECT_EQ(8, dialog.GetSelectedIndex());
    EXPECT_TRUE(boxes.shown.empty());
    dialog.NameEdit()->setText("Oval"); // another shape's name
    dialog.OnRename();
    // The host may accept a name that is already taken, so the message is checked only if the
    // shape did not become "Oval". In that case the list must still show the earlier name.
    if (deck.GetSlides().GetItem(1L).GetShapes().GetItem(8L).GetName() != "Oval") {
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(SelectFrameDlg::NameUsedText, boxes.shown[0]);
        EXPECT_EQ("Photo of the quarter", dialog.List()->currentItem()->text().toStdString());
    }
}

TEST_F(Choosers, ThePicturePreviewIsTheHostsPictureOfTheShape) {
    {
        // The preview is off by default, and no scratch presentation is made until one is asked
        // for.
        SelectFrameDlg quiet(Pictures(), nullptr);
        EXPECT_FALSE(quiet.PreviewCheck()->isChecked());
        EXPECT_FALSE(quiet.HasScratchPresentation());
    }
    SelectFrameDlg dialog(Pictures(), nullptr);
    // The dialog is never shown, so it gets its size here and the preview handler is called
    // directly below.
    dialog.resize(600, 400);
    dialog.PreviewCheck()->setChecked(true);
    dialog.List()->setCurrentRow(1); // Zebra, the blue box
    dialog.OnShowPreview();
    EXPECT_TRUE(dialog.HasScratchPresentation());
    // The box fills the preview apart from the margin its proportions leave.
    EXPECT_GT(Share(dialog.Preview(), 0x4472C4), 0.3);
}

TEST_F(Choosers, SlidesAreListedWithNumberAndTitle) {
    SelectSlideDlg dialog(nullptr, false, -1, {});
    ASSERT_EQ(3, dialog.List()->count());
    EXPECT_EQ("1\tFirst point", dialog.List()->item(0)->text().toStdString());
    // The second slide has no title, so a fixed text takes its place after the number and the tab.
    EXPECT_EQ("2\t(No title)", dialog.List()->item(1)->text().toStdString());
    EXPECT_EQ(0, dialog.GetCurrentRow());
}

TEST_F(Choosers, ASlideItemInAListCannotTakeShapes) {
    DmControl::UserOptionsSetup setup;
    setup.root = &store;
    DmControl::UserOptions options(setup);
    // Stores a choice that a list item does not allow. Building the dialog with true as its second
    // argument must hide that choice, fall back to the picture and write 0 back to the options.
    options.SetInsertSlideAs(2);
    SelectSlideDlg dialog(&options, true, -1, {});
    EXPECT_TRUE(dialog.AsShapes()->isHidden());
    EXPECT_EQ(0, options.GetInsertSlideAs());
    EXPECT_TRUE(dialog.AsImage()->isChecked());
}

TEST_F(Choosers, ThePlacementDecidesCroppingAndFitting) {
    struct Case {
        int placement;
        bool background;
        bool cropped;
        int anchor;
    };
    // Placement 0 leaves the slide uncropped and 1 crops it without an anchor. Placements 3 and 11
    // crop with anchors 1 and 9, two less than the placement. The last case repeats placement 3
    // with the background included, which overrides it: no cropping and anchor -1.
    for (const Case& c : {Case{0, false, false, -1}, Case{1, false, true, -1}, Case{3, false, true, 1},
                          Case{11, false, true, 9}, Case{3, true, false, -1}}) {
        SCOPED_TRACE(c.placement);
        std::vector<SelectSlideDlg::Choice> performed;
        SelectSlideDlg dialog(nullptr, false, -1,
                              [&](const SelectSlideDlg::Choice& x) { performed.push_back(x); });
        // Row 0 is the slide being edited and would raise a question on accept, so the second
        // slide is used.
        dialog.List()->setCurrentRow(1);
        dialog.Placement()->setCurrentIndex(c.placement);
        dialog.IncludeBackground()->setChecked(c.background);
        // Called outright, so the test does not depend on which signal of the check box leads
        // here.
        dialog.OnIncludeBackground();
        EXPECT_EQ(!c.background, dialog.Placement()->isEnabled());
        dialog.AsShapes()->setChecked(true);
        dialog.accept();
        ASSERT_EQ(1u, performed.size());
        // The choice carries the slide's ID, not its row or number.
        EXPECT_EQ(deck.GetSlides().GetItem(2L).GetSlideID(), performed[0].slideId);
        EXPECT_FALSE(performed[0].asPicture);
        EXPECT_EQ(c.cropped, performed[0].cropped);
        EXPECT_EQ(c.anchor, performed[0].fitAnchor);
    }
}

TEST_F(Choosers, ChoosingTheSlideBeingEditedAsksFirst) {
    int performed = 0;
    SelectSlideDlg dialog(nullptr, false, -1, [&](const SelectSlideDlg::Choice&) { ++performed; });
    // Shown first, because a dialog that was never shown would be invisible at the end whether or
    // not accept had closed it.
    dialog.show();
    dialog.accept(); // row 0 is the slide the window shows; the answer is OK, not Yes
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(SelectSlideDlg::EditingSlideText, boxes.shown[0]);
    EXPECT_EQ(0, performed);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Choosers, TheSlidePreviewIsTheHostsPictureOfTheSlide) {
    SelectSlideDlg dialog(nullptr, false, -1, {});
    dialog.resize(700, 450);
    dialog.List()->setCurrentRow(1); // two rectangles, red and blue, on white
    dialog.UpdatePreview();
    // The colours are counted separately, so a blank preview or one showing a single rectangle
    // fails.
    EXPECT_GT(Share(dialog.Preview(), 0xFF0000), 0.05);
    EXPECT_GT(Share(dialog.Preview(), 0x0000FF), 0.05);
}

} // namespace
