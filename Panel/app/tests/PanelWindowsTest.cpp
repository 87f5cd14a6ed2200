/*
 * Drives the panel's widgets inside one process: a thumbnail strip, a rich tooltip, the main frame
 * and a transparent label. Input goes in as synthetic Qt events or direct calls, and the outcome
 * is read back from geometry, signals and grabbed pixels. App() has to run before a widget is
 * made. Settle() lets the event loop deliver show and layout events before positions are checked.
 * The strip tests share a fixture that writes two pictures to a folder of its own and removes it
 * afterwards.
 */
#include "Addin/signals/ProgramSignals.h"
#include "Panel/app/CRichToolTipCtrl.h"
#include "Panel/app/CThumbNailControl.h"
#include "Panel/app/CTransparentStatic.h"
#include "Panel/app/MainFrame.h"
#include "Panel/app/tests/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>

using namespace DioramixPanel;
using DioramixPanel::Testing::App;
namespace fs = std::filesystem;

namespace {

// Runs for the whole time given, not just until the queue is empty, so that events and timers set
// off by earlier events get their turn as well.
void Settle(int ms = 50) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sends a press with no release, so the widget must act on the press itself; sendEvent delivers at
// once, and the checks can follow with no Settle().
void Click(QWidget* w, Qt::MouseButton button) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A green picture of 200 x 150 and a file of another kind.
class StripTest : public testing::Test {
protected:
    fs::path dir_ = fs::path(testing::TempDir()) / ("panel-strip-" + std::to_string(getpid()));
    QString png_, bmp_;
    void SetUp() override {
        App();
        fs::create_directories(dir_);
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(QColor(0, 160, 0));
        // The capitals check that the kind of file is told regardless of case: this one must still
        // count as a PNG.
        png_ = QString::fromStdString((dir_ / "green.PNG").string());
        bmp_ = QString::fromStdString((dir_ / "green.bmp").string());
        ASSERT_TRUE(image.save(png_, "PNG"));
        ASSERT_TRUE(image.save(bmp_, "BMP"));
    }
    void TearDown() override { fs::remove_all(dir_); }
};

} // namespace

TEST_F(StripTest, ButtonsLieInRowsAndReportTheirClicks) {
    CThumbNailControl strip;
    strip.resize(200, 300);
    strip.InitLayout(84, 63, 0.1f);
    for (int i = 0; i < 3; ++i)
        strip.AddButton(i == 2 ? bmp_ : png_, "{\\rtf {\\b Tip}}", QString("item%1").arg(i), "Caption");
    strip.show();
    Settle();
    // Each button is 84 wide and 81 high, 18 more than the 63 given; with gaps of 4 the next
    // column starts at 88 and the next row at 85.
    EXPECT_EQ(strip.Button(0)->geometry(), QRect(0, 0, 84, 81));
    EXPECT_EQ(strip.Button(1)->pos(), QPoint(88, 0));
    EXPECT_EQ(strip.Button(2)->pos(), QPoint(0, 85)); // 200 - 176 < 84: a new row
    EXPECT_TRUE(strip.Button(0)->HasPicture());
    EXPECT_FALSE(strip.Button(2)->HasPicture()); // only JPEG and PNG are shown

    // The picture at (4, 3), 75 x 56, in a grey frame; white around it.
    QImage shot = strip.Button(0)->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(150, 150, 150));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
    // A margin of 0.1 leaves 75 of 84 and 56 of 63, cut to whole pixels; from (4, 3) the picture
    // ends at (78, 58), so (79, 59) is white again.
    EXPECT_EQ(shot.pixelColor(4, 3), QColor(0, 160, 0));
    EXPECT_EQ(shot.pixelColor(78, 58), QColor(0, 160, 0));
    EXPECT_EQ(shot.pixelColor(79, 59), QColor(Qt::white));

    std::vector<CThumbnailButton*> left, right;
    QObject::connect(&strip, &CThumbNailControl::LeftClicked,
                     [&](CThumbnailButton* b) { left.push_back(b); });
    QObject::connect(&strip, &CThumbNailControl::RightClicked,
                     [&](CThumbnailButton* b) { right.push_back(b); });
    Click(strip.Button(1), Qt::LeftButton);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], strip.Button(1));
    EXPECT_TRUE(strip.Button(1)->IsSelected());
    EXPECT_EQ(strip.Model().FocusedIndex(), 1);
    shot = strip.Button(1)->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(242, 109, 44)); // selected: no frame
    Click(strip.Button(1), Qt::RightButton);
    EXPECT_EQ(right, std::vector<CThumbnailButton*>{strip.Button(1)});
    EXPECT_TRUE(strip.Button(1)->IsSelected()); // a right click keeps the selection
    EXPECT_EQ(strip.GetSelectedNameTexts(), std::vector<std::string>{"item1"});
    strip.ClearSelection();
    EXPECT_TRUE(strip.GetSelectedNameTexts().empty());
}

TEST_F(StripTest, ManyRowsScrollByRowWithTheBarAndTheWheel) {
    CThumbNailControl strip;
    strip.resize(200, 200);
    strip.InitLayout(84, 63, 0.0f);
    for (int i = 0; i < 12; ++i)
        strip.AddButton(png_, "", QString::number(i), "");
    strip.show();
    Settle();
    // Twelve buttons at two a row make six rows of 85, about 510 high against 200, so the bar must
    // show.
    ASSERT_TRUE(strip.VerticalBar().isVisible());
    EXPECT_EQ(strip.Button(0)->pos().y(), 0);
    // Qt counts 120 for a wheel notch, so -240 is two notches towards the user, one row for each.
    QWheelEvent down(QPointF(10, 10), strip.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -240),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &down);
    EXPECT_EQ(strip.Button(0)->pos().y(), -2 * 85); // two rows down
    EXPECT_EQ(strip.VerticalBar().value(), 2);
    strip.VerticalBar().setValue(0); // the thumb dragged back up
    EXPECT_EQ(strip.Button(0)->pos().y(), 0);
    strip.RemoveAllButtons();
    EXPECT_EQ(strip.ButtonCount(), 0);
    EXPECT_FALSE(strip.VerticalBar().isVisible());
}

TEST(RichToolTip, ShowsRichOrPlainTextAndStaysOnTheScreen) {
    App();
    QWidget owner;
    CRichToolTipCtrl tip(&owner);
    const QString item = "{\\rtf {\\colortbl;\\red0\\green0\\blue255;}{\\cf1\\b Bar chart}{\\par Category: "
                         "Charts}{\\par Type: "
                         "Image} }";
    tip.ShowTip(item, QPoint(10, 10));
    // In the tip's text \cf1 takes the first colour of the table, 0, 0, 255, hence #0000ff below;
    // each \par starts a line.
    EXPECT_EQ(tip.ShownText().trimmed().toStdString(), "Bar chart\nCategory: Charts\nType: Image");
    EXPECT_TRUE(CRichToolTipCtrl::ToHtml(item).contains("<b>"));
    EXPECT_TRUE(CRichToolTipCtrl::ToHtml(item).contains("#0000ff"));
    EXPECT_EQ(tip.pos(), QPoint(10, 26)); // 16 pixels below the cursor

    tip.ShowTip("Show the Home panel", QPoint(10, 10));
    EXPECT_EQ(tip.ShownText().toStdString(), "Show the Home panel");
    // In the corner: moved left and above the cursor.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The cursor is 2 pixels from the corner, so a tip placed right of and below it would leave
    // the screen.
    tip.ShowTip(item, QPoint(screen.right() - 2, screen.bottom() - 2));
    EXPECT_LE(tip.geometry().right(), screen.right());
    EXPECT_LE(tip.geometry().bottom(), screen.bottom() - 16); // opens above the cursor
    tip.HideTip();
    EXPECT_FALSE(tip.isVisible());
}

TEST(PanelFrameWindows, ChartStepsShowTheirStripBelowTheGroupAndTheToolbarCarriesThePaneBox) {
    App();
    const fs::path dir = fs::path(testing::TempDir()) / ("panel-windows-" + std::to_string(getpid()));
    fs::create_directories(dir);
    Registry::Store store(dir / "registry.json");
    MainFrame frame(store, StartState{});
    frame.resize(220, 700);
    // Qt then treats the frame as visible and lays it out without putting it on the display;
    // isVisible() of its children depends on that. The qualified call passes by any setVisible of
    // MainFrame's own.
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.QWidget::setVisible(true);
    Settle();

    EXPECT_EQ(frame.ToolBar().windowTitle(), "Dioramix Panel Toolbar");
    EXPECT_TRUE(frame.ToolBar().findChild<QComboBox*>("paneBox"));
    EXPECT_TRUE(frame.EditingBar().isHidden());
    EXPECT_EQ(frame.EditingBar().Groups(), (std::vector<int>{146, 148, 147}));

    frame.ShowPane(118);
    Settle();
    ASSERT_TRUE(frame.Strip(StripArea::Strip::Style));
    EXPECT_FALSE(frame.Strip(StripArea::Strip::Local)); // the library panes keep their own
    // The reference is used again after the next pane is shown, so the strip must be hidden then,
    // not destroyed.
    CThumbNailControl& styles = *frame.Strip(StripArea::Strip::Style);
    ASSERT_TRUE(styles.isVisible());
    TaskGroupWidget* styleGroup = frame.Bar().Pane(161);
    ASSERT_TRUE(styleGroup);
    const int expandedTop = styles.y();
    // BodyBottom() is in the group's own coordinates, so mapTo brings it into the frame's before
    // the gap of 10 is added.
    EXPECT_EQ(expandedTop, styleGroup->mapTo(&frame, QPoint(0, styleGroup->BodyBottom())).y() + 10);
    styleGroup->SetExpanded(false);
    Settle();
    EXPECT_EQ(styles.y(),
              styleGroup->mapTo(&frame, QPoint(0, styleGroup->BodyTop())).y() + 10); // under the caption
    EXPECT_LT(styles.y(), expandedTop);

    frame.ShowPane(101);
    Settle();
    EXPECT_FALSE(styles.isVisible());
    fs::remove_all(dir);
}

TEST(TransparentStatic, DrawsItsTextOverWhatLiesBehindIt) {
    App();
    QWidget parent;
    parent.resize(200, 40);
    parent.setStyleSheet("background: rgb(200, 0, 0);");
    parent.setAutoFillBackground(true);
    CTransparentStatic label("Category:", StaticText::Center, &parent);
    label.setGeometry(0, 0, 200, 40);
    const QImage shot = parent.grab().toImage();
    bool text = false;
    // The ground has a red of 200, so a pixel below 100 can only be text; one is enough, as the
    // glyphs' places depend on the font.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            text = text || shot.pixelColor(x, y).red() < 100;
    EXPECT_EQ(shot.pixelColor(2, 38), QColor(200, 0, 0)); // no background of its own
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(200, 0, 0));
    EXPECT_TRUE(text);
}
