// The colour, font and picture-file dialogs, driven as a user would.
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/editor/dialogs/ColorFontDialogs.h"
#include "Server/editor/dialogs/PictureFileDialogs.h"
#include "Server/model/tests/ScratchFolder.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <functional>

using namespace DmView;

namespace {

TEST(PictureFiles, SaveTypeAndExtension) {
    struct Case {
        bool gifOnly;
        int filter;
        const char* name;
        const char* mime;
        const char* result;
    };
    const Case cases[] = {
        {false, 2, "/p/photo.jpeg", "image/jpeg", "/p/photo.jpeg"},
        {false, 2, "/p/photo.PNG", "image/jpeg", "/p/photo.PNG.jpg"},
        {false, 3, "/p/untitled", "image/png", "/p/untitled.png"},
        {false, 4, "/p/scan.TIFF", "image/tiff", "/p/scan.TIFF"},
        {false, 5, "/p/a.bmp", "image/bmp", "/p/a.bmp"},
        {false, 1, "/p/anim", "image/gif", "/p/anim.gif"},
        {true, 1, "/p/anim.png", "image/gif", "/p/anim.png.gif"},
    };
    for (const Case& c : cases) {
        const std::string mime = SavePictureMimeType(c.gifOnly, c.filter);
        EXPECT_EQ(mime, c.mime) << c.name;
        EXPECT_EQ(WithPictureExtension(c.name, mime), c.result);
    }
    EXPECT_EQ(SavePictureFilters(true).size(), 1u);
    ASSERT_EQ(SavePictureFilters(false).size(), 5u);
    EXPECT_EQ(SavePictureFilters(false)[2].second, "*.png");
    EXPECT_EQ(OpenPictureFilters()[1].first,
              "All Pictures (*.emf;*.wmf;*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff)");
}

TEST(PictureFiles, RelativeLinkFallsBackToAbsoluteWithoutARelativeForm) {
    int result = 2;
    std::string path = "/deck/pictures/a.png";
    ResolveLinkChoice(result, path, "/deck");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(path, "./pictures/a.png");
    // A relative folder gives no relative form: an absolute link.
    path = "/deck/pictures/a.png";
    ResolveLinkChoice(result, path, "deck");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(path, "/deck/pictures/a.png");
}

// Runs the next modal dialog's part once it shows (looking again until it
// does, for a few seconds: a busy machine may not show it within the first
// look, and the dialog would then wait for ever).
void WhenShown(std::function<void(QWidget*)> act, int tries = 250) {
    QTimer::singleShot(20, [act, tries] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (tries > 0)
            WhenShown(act, tries - 1);
    });
}

// Picks a file and accepts it. The dialog leaves alone a file name field
// that has the focus, which it may have by then: the focus goes first.
void AcceptFile(QFileDialog* dialog, const QString& file) {
    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
        name->clearFocus();
    dialog->selectFile(file);
    static_cast<QDialog*>(dialog)->accept();
}

using CommonDialogs = QtAppTest;

TEST_F(CommonDialogs, OpenPictureWithARelativeLink) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "pics");
    std::ofstream(folder.Path() / "pics" / "a.png") << "x";
    int choices = 0;
    WhenShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->selectedNameFilter().left(12), "All Pictures");
        auto* choice = dialog->findChild<QComboBox*>("openChoice");
        ASSERT_NE(choice, nullptr);
        choices = choice->count();
        choice->setCurrentIndex(2);
        AcceptFile(dialog, (folder.Path() / "pics" / "a.png").c_str());
    });
    std::string path;
    bool isLink = false;
    ASSERT_TRUE(ShowOpenPictureDialog(path, isLink, true, folder.Path().string()));
    EXPECT_EQ(choices, 3);
    EXPECT_TRUE(isLink);
    EXPECT_EQ(path, "./pics/a.png");

    // Without a folder: two choices; cancelling gives false.
    WhenShown([&](QWidget* modal) {
        choices = modal->findChild<QComboBox*>("openChoice")->count();
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(ShowOpenPictureDialog(path, isLink, true, ""));
    EXPECT_EQ(choices, 2);
}

TEST_F(CommonDialogs, SaveUntitledAsPng) {
    ScratchFolder folder;
    std::string path = (folder.Path() / "untitled").string();
    WhenShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->selectedNameFilter().startsWith("Portable Network Graphics"));
        static_cast<QDialog*>(dialog)->accept();
    });
    std::string mime;
    ASSERT_TRUE(ShowSavePictureDialog(false, path, mime));
    EXPECT_EQ(mime, "image/png");
    EXPECT_EQ(path, (folder.Path() / "untitled.png").string());
}

TEST_F(CommonDialogs, ColourAndFontComeBackOnOk) {
    WhenShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), QColor(0x11, 0x22, 0x33));
        dialog->setCurrentColor(QColor(255, 128, 0));
        static_cast<QDialog*>(dialog)->accept();
    });
    std::uint32_t colour = 0;
    ASSERT_TRUE(ShowColorDialog(0x332211, colour));
    EXPECT_EQ(colour, 0x0080FFu);

    // The font comes back as the dialog shows it; what the dialog does not
    // choose (character set) stays.
    DmData::LOGFONT initial;
    initial.lfHeight = -16;
    initial.lfWeight = 700;
    initial.lfItalic = 1;
    initial.lfCharSet = 2;
    std::strcpy(initial.lfFaceName, "Liberation Sans");
    QString shownStyle;
    WhenShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownStyle = dialog->currentFont().styleName();
        static_cast<QDialog*>(dialog)->accept();
    });
    DmData::LOGFONT chosen;
    ASSERT_TRUE(ShowFontDialog(initial, chosen));
    EXPECT_EQ(shownStyle, "Bold Italic");
    EXPECT_EQ(chosen.lfWeight, 700);
    EXPECT_EQ(chosen.lfItalic, 1);
    EXPECT_EQ(chosen.lfCharSet, 2);
    EXPECT_STREQ(chosen.lfFaceName, "Liberation Sans");
    EXPECT_EQ(chosen.lfHeight, -16);

    WhenShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(ShowColorDialog(0, colour));
}

// A face that is not installed shows as another family in the dialog: OK
// after only the size changed keeps the face; picking a family takes it.
TEST_F(CommonDialogs, FontOkKeepsAFaceThatIsNotInstalledUnlessAnotherIsPicked) {
    DmData::LOGFONT initial;
    initial.lfHeight = -16;
    std::strcpy(initial.lfFaceName, "No Such Face Here");
    struct Case {
        const char* picked; // null: the family shown is kept
        const char* face;
    } cases[] = {{nullptr, "No Such Face Here"}, {"DejaVu Sans", "DejaVu Sans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        WhenShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFontDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            QFont font = dialog->currentFont();
            if (c.picked)
                font.setFamily(c.picked);
            font.setPixelSize(32);
            dialog->setCurrentFont(font);
            static_cast<QDialog*>(dialog)->accept();
        });
        DmData::LOGFONT chosen;
        ASSERT_TRUE(ShowFontDialog(initial, chosen));
        EXPECT_STREQ(chosen.lfFaceName, c.face);
        EXPECT_EQ(chosen.lfHeight, -32);
    }
}

} // namespace
