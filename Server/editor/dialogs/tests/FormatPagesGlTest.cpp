// The colours and lines, surface, picture and text box pages and the
// background dialog over real shapes, filled and confirmed as a user would,
// and undone.
#include "Platform/ui/ColourPicker.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/dialogs/ColorFontDialogs.h"
#include "Server/editor/dialogs/ColorsAndLinesPropertyPage.h"
#include "Server/editor/dialogs/FormatBackgroundDlg.h"
#include "Server/editor/dialogs/MaterialPropertyPage.h"
#include "Server/editor/dialogs/PictureFileDialogs.h"
#include "Server/editor/dialogs/PicturePropertyPage.h"
#include "Server/editor/dialogs/TextBoxPropertyPage.h"
#include "Server/editor/dialogs/tests/support/SheetFixture.h"
#include "Server/editor/states/DrawShapeState.h"
#include "Server/shapes/Connector.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace DmView;

namespace {

// Runs the next modal dialog's part once it shows (looking again until it
// does, for a few seconds).
void WhenShown(std::function<void(QWidget*)> act, int tries = 250) {
    // The 20 ms timer is tried again up to 250 times, about five seconds in all. It has to be
    // started before the call that opens the dialog: that call blocks in the dialog's own event
    // loop, and the timer fires inside it. When the tries run out, act is never called.
    QTimer::singleShot(20, [act, tries] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (tries > 0)
            WhenShown(act, tries - 1);
    });
}

// The tests share one pattern: note Description(), open a sheet on the selection, set controls,
// confirm, check the shape, then undo and compare the description with the noted one.
class FormatPages : public DmTest::SheetFixture {
protected:
    // Builds the sheet's pages and shows the named one.
    template <typename Page> Page* Open(FormatSheet& sheet, const char* caption) {
        // The pages are added on each call, so call Open once for a sheet.
        AddFormatPages(sheet);
        // The cast is unchecked, so Page must be the class that belongs to the caption. A caption
        // without a page gives null, which callers have to test for.
        auto* page = static_cast<Page*>(sheet.Page(caption));
        if (page)
            sheet.ShowPage(page);
        return page;
    }
    // Chooses a palette entry of a picker through its drop-down.
    static void Pick(QWidget* control, int entry) {
        // The first click opens the drop-down, the second chooses in it. Entries are found by
        // object name, "colour13" for entry 13, and the same number indexes PaletteColours(),
        // which is how the tests know the colour to expect.
        auto* picker = static_cast<Ui::ColourPicker*>(control);
        picker->click();
        picker->Popup()->findChild<QToolButton*>(QString("colour%1").arg(entry))->click();
    }
    // The colour is taken by value because Resolve changes it; the shape's own colour stays as it
    // was.
    static std::uint32_t Rgb(DmData::Color color) {
        color.Resolve();
        return color.GetRgb();
    }
};

TEST_F(FormatPages, MnemonicLabelsLeadToTheirControls) {
    FormatSheet sheet(Selection());
    AddFormatPages(sheet);
    // A label without a buddy shows its "&" as text.
    for (const char* caption : {"Colors and Lines", "Surface", "Text Box"}) {
        QWidget* page = sheet.Page(caption);
        ASSERT_NE(page, nullptr) << caption;
        // Counts the labels that were checked. Without it a page with no mnemonic labels at all
        // would pass.
        int labelled = 0;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text().contains('&')) {
                EXPECT_NE(label->buddy(), nullptr) << caption << ": " << label->text().toStdString();
                ++labelled;
            }
        EXPECT_GT(labelled, 0) << caption;
    }
}

// All of the sheet's tabs are in sight at once, without scroll arrows.
TEST_F(FormatPages, EveryTabIsInSight) {
    FormatSheet sheet(Selection());
    AddFormatPages(sheet);
    // With fewer tabs the bar could fit them by chance and the test would prove little.
    ASSERT_GE(sheet.PageCount(), 7);
    sheet.show();
    // The tab rectangles are only meaningful after the shown sheet has been laid out, which
    // happens while events are processed.
    QApplication::processEvents();
    QTabBar* bar = sheet.findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)))
            << bar->tabText(i).toStdString() << " " << bar->tabRect(i).right() << " of " << bar->width()
            << " sheet " << sheet.width() << " uses " << bar->usesScrollButtons();
    // The bar's scroll arrows are child tool buttons that may exist while hidden, so their
    // visibility is tested and not their absence.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
}

// Colour, transparency and weight are set on one page, and OK must turn them into a single undo
// step.
TEST_F(FormatPages, ColorsAndLinesInOneStep) {
    const std::string before = Description();
    FormatSheet sheet(Selection());
    auto* page = Open<ColorsAndLinesPropertyPage>(sheet, "Colors and Lines");
    ASSERT_NE(page, nullptr);
    Pick(page->Control(ColorsAndLinesPropertyPage::IdFillColor), 13);
    static_cast<QScrollBar*>(page->Control(ColorsAndLinesPropertyPage::IdTransparency))->setValue(100);
    static_cast<QLineEdit*>(page->Control(ColorsAndLinesPropertyPage::IdWeight))->setText("12 pt");
    Confirm(sheet);
    EXPECT_EQ(Rgb(shape->GetFillColor()), Ui::ColourPicker::PaletteColours()[13]);
    // The bar at 100 leaves the shape at 0.0, while TransparencyCmd below takes 0.3 for a bar at
    // 30. The shape's number and the command's run in opposite directions, so do not compare them
    // directly.
    EXPECT_EQ(shape->GetTransparency(), 0.0);
    EXPECT_DOUBLE_EQ(shape->GetLineWidth(), 12);
    // The page's flags follow what was really edited: a fill colour was picked, a line colour was
    // not.
    EXPECT_TRUE(page->fillChanged);
    EXPECT_FALSE(page->lineChanged);
    // Comparing the whole list, not just its first entry, proves that the three edits left exactly
    // one step.
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Format Object"});
    history->Undo();
    EXPECT_EQ(Description(), before);

    // A transparency set here reads back as the same percentage.
    history->ExecuteAndRecord(std::make_unique<TransparencyCmd>(Selection(), 0.3), 3012);
    // A second sheet is needed because the pages take their values from the shape when they are
    // built.
    FormatSheet again(Selection());
    auto* reopened = Open<ColorsAndLinesPropertyPage>(again, "Colors and Lines");
    // 0.3 has to come back as exactly 30; a conversion that cut 29.99 down to 29 would fail here.
    EXPECT_EQ(
        static_cast<QScrollBar*>(reopened->Control(ColorsAndLinesPropertyPage::IdTransparency))->value(), 30);
}

// A connector's fill is disabled until one end has a style that has an area to fill, as decided by
// FillEnabledForStyles.
TEST_F(FormatPages, ConnectorFillWaitsForAnAreaEnd) {
    const DmData::Area from(*renderer, {20, 220});
    const DmData::Area to(*renderer, {300, 220});
    auto* connector = new DmData::Connector(scene, 34101, {&from, &to});
    scene->AddItem(connector);
    scene->AddTopLevel(connector);
    // The sheet is built from the selection, so the connector must be selected before the sheet is
    // made.
    SelectOnly({connector});
    FormatSheet sheet(Selection());
    auto* page = Open<ColorsAndLinesPropertyPage>(sheet, "Colors and Lines");
    ASSERT_NE(page, nullptr);
    // A connector gets no Size page, and Page answers null for a caption that is not on the sheet.
    EXPECT_EQ(sheet.Page("Size"), nullptr);
    QWidget* fill = page->Control(ColorsAndLinesPropertyPage::IdFillColor);
    EXPECT_FALSE(fill->isEnabled());
    auto* end = static_cast<QComboBox*>(page->Control(ColorsAndLinesPropertyPage::IdEndStyle));
    end->setCurrentIndex(3);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user.
    // Without this line the page would not hear of the new style and the fill would stay disabled.
    emit end->activated(3);
    EXPECT_TRUE(fill->isEnabled());
    Confirm(sheet);
    // Index 3 in the list is style 4 on the connector, one higher.
    EXPECT_EQ(connector->GetEndArrowheadStyle(), 4);
}

TEST_F(FormatPages, SurfaceShineAndItsNames) {
    const std::string before = Description();
    FormatSheet sheet(Selection());
    auto* page = Open<MaterialPropertyPage>(sheet, "Surface");
    ASSERT_NE(page, nullptr);
    auto* bar = static_cast<QScrollBar*>(page->Control(MaterialPropertyPage::IdShininess));
    auto* description = static_cast<QLabel*>(page->Control(MaterialPropertyPage::IdDescription));
    // The description follows the bar at once, before OK. It is cleared at 31, so the name from 30
    // does not linger.
    bar->setValue(30);
    EXPECT_EQ(description->text(), "Eggshell");
    bar->setValue(31);
    EXPECT_EQ(description->text(), "");
    // Only the last position of the bar is stored; 30 and 31 leave no trace in the shape or in the
    // undo list.
    bar->setValue(60);
    Pick(page->Control(MaterialPropertyPage::IdShineColor), 16);
    Confirm(sheet);
    DmData::DisplayProperties* properties = shape->GetDisplayProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetShininess(), 60);
    DmData::COLORREF rgb = 0;
    // The return value tells whether there is a shine colour at all; the colour itself comes back
    // through the argument.
    EXPECT_TRUE(properties->GetShineColor(rgb));
    EXPECT_EQ(rgb, Ui::ColourPicker::PaletteColours()[16]);
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(FormatPages, TextBoxAnchorAndOffsets) {
    const std::string before = Description();
    FormatSheet sheet(Selection());
    auto* page = Open<TextBoxPropertyPage>(sheet, "Text Box");
    ASSERT_NE(page, nullptr);
    // Here the list index is the stored alignment, 2 for 2, without the shift by one that the
    // arrow styles have.
    static_cast<QComboBox*>(page->Control(TextBoxPropertyPage::IdAnchor))->setCurrentIndex(2);
    static_cast<QLineEdit*>(page->Control(TextBoxPropertyPage::IdHorizontal))->setText("7.5");
    // Offsets may be negative and need no unit.
    static_cast<QLineEdit*>(page->Control(TextBoxPropertyPage::IdVertical))->setText("-4");
    Confirm(sheet);
    // Starts at a value that is not expected, so a call that wrote nothing could not pass for
    // alignment 2.
    int alignment = -1;
    EXPECT_TRUE(shape->GetVerticalAlignment(alignment));
    EXPECT_EQ(alignment, 2);
    double x = 0, y = 0;
    shape->GetTextOffset(x, y);
    EXPECT_DOUBLE_EQ(x, 7.5);
    EXPECT_DOUBLE_EQ(y, -4);
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(FormatPages, PictureLinkTypedRemovedAndWrapped) {
    QTemporaryDir dir;
    // The pictures are 8 and 4 pixels wide so that the width of the preview alone tells which file
    // is shown.
    QImage red(8, 4, QImage::Format_RGB32), blue(4, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const std::string redPath = dir.filePath("red.png").toStdString();
    const std::string bluePath = dir.filePath("blue.png").toStdString();
    ASSERT_TRUE(red.save(QString::fromStdString(redPath)));
    ASSERT_TRUE(blue.save(QString::fromStdString(bluePath)));
    auto link = std::make_unique<SetPictureFillCmd>(Selection());
    ASSERT_TRUE(link->SetPicture(redPath, true));
    history->ExecuteAndRecord(std::move(link), 3009);
    // Noted after the link was set, so the undo checks below expect the red link back and not the
    // bare shape.
    const std::string linked = Description();

    {
        // The link's path in an enabled name edit, the store's picture as
        // preview; typing another path previews that file.
        FormatSheet sheet(Selection());
        auto* page = Open<PicturePropertyPage>(sheet, "Picture");
        ASSERT_NE(page, nullptr);
        auto* name = static_cast<QLineEdit*>(page->Control(PicturePropertyPage::IdName));
        EXPECT_EQ(name->text().toStdString(), redPath);
        EXPECT_TRUE(name->isEnabled());
        EXPECT_EQ(page->Preview().width(), 8);
        name->setText(QString::fromStdString(bluePath));
        // setText does not send textEdited, which stands for typing by the user, so it is sent by
        // hand to make the page load the new preview.
        emit name->textEdited(name->text());
        EXPECT_EQ(page->Preview().width(), 4);
        static_cast<QCheckBox*>(page->Control(PicturePropertyPage::IdWrap))->setChecked(true);
        Confirm(sheet);
        // The shape stores the link as the "_file " prefix followed by the path; the name edit
        // shows the path alone.
        EXPECT_EQ(shape->GetPictureId(), "_file " + bluePath);
        EXPECT_TRUE(shape->GetPictureWrap());
        // One undo takes back both the picture and the wrap setting.
        history->Undo();
        EXPECT_EQ(Description(), linked);
    }

    // Removing the picture empties the fill, and undo brings it back.
    FormatSheet sheet(Selection());
    auto* page = Open<PicturePropertyPage>(sheet, "Picture");
    // Called directly in place of a click on the button. It empties the name and disables Remove
    // at once, but the shape keeps its picture until the sheet is confirmed.
    page->OnRemove();
    EXPECT_FALSE(page->Control(PicturePropertyPage::IdRemove)->isEnabled());
    EXPECT_TRUE(static_cast<QLineEdit*>(page->Control(PicturePropertyPage::IdName))->text().isEmpty());
    Confirm(sheet);
    EXPECT_EQ(shape->GetPictureId(), "");
    history->Undo();
    EXPECT_EQ(Description(), linked);
}

TEST_F(FormatPages, BackgroundColourIsOneUndoableStep) {
    const std::string before = Description();
    {
        // OK in an untouched dialog must not leave an empty step in the undo list.
        FormatBackgroundDlg unchanged;
        unchanged.accept();
        EXPECT_TRUE(UndoNames().empty());
    }
    FormatBackgroundDlg dialog;
    Pick(dialog.Control(FormatBackgroundDlg::IdColor), 5);
    // Colour and transparency are changed together to show that both end up in one step.
    static_cast<QCheckBox*>(dialog.Control(FormatBackgroundDlg::IdTransparent))->setChecked(true);
    dialog.accept();
    DmData::COLORREF colour = 0;
    EXPECT_TRUE(scene->GetBackgroundColor(colour));
    EXPECT_EQ(colour, Ui::ColourPicker::PaletteColours()[5]);
    EXPECT_TRUE(scene->GetTransparentBackground());
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Set Background"});
    history->Undo();
    EXPECT_EQ(Description(), before);
}

// Each part arms WhenShown first and then runs the command, because the command does not return
// until its dialog is closed.
TEST_F(FormatPages, MoreColorsFontAndInsertPictureGoThroughTheirDialogs) {
    ControlState* state = context->GetState();
    ASSERT_NE(state, nullptr);
    WhenShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(255, 128, 0));
        dialog->accept();
    });
    RunMoreColorsCommand(*state, DmData::ColorKind::Line);
    // The red part is in the lowest byte: red 255, green 128 and blue 0 give 0x0080FF, not
    // 0xFF8000.
    EXPECT_EQ(Rgb(shape->GetLineColor()), 0x0080FFu);
    // The front of the list is the newest step, so the older ones need not be known.
    EXPECT_EQ(UndoNames().front(), "Line Color");

    WhenShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Starting from the current font makes italic the only difference that is applied.
        QFont font = dialog->currentFont();
        font.setItalic(true);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    state->OnFont();
    EXPECT_EQ(UndoNames().front(), "Font");

    // A cancelled picture changes nothing; a chosen one starts drawing it.
    WhenShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    RunInsertPictureCommand();
    // The cast gives null unless the current state is the drawing state, so this shows that
    // cancelling did not start a drawing.
    EXPECT_EQ(dynamic_cast<DrawShapeState*>(context->GetState()), nullptr);
    // The folder and the file in it are deleted with this object, so it has to outlive the command
    // that reads the picture.
    QTemporaryDir dir;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString file = dir.filePath("green.png");
    ASSERT_TRUE(picture.save(file));
    WhenShown([file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Typed as a user would; the folder's listing may still be loading.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file);
        // QFileDialog makes accept protected, but it is public in QDialog; the call through the
        // base still reaches the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
    RunInsertPictureCommand();
    EXPECT_NE(dynamic_cast<DrawShapeState*>(context->GetState()), nullptr);
}

} // namespace
