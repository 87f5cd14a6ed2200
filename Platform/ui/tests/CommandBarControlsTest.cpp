/*
 * Checks bar entries, a painter button and a window theme by what they draw, store and trigger.
 * Entries are painted into images whose pixels are counted or compared, and saved into one byte
 * vector that is read back in the same order through a shared offset. Mouse input is made by hand
 * and sent straight to the widgets. The first two tests work on plain values; the others run on
 * QtAppTest because they make widgets.
 */
#include "Platform/ui/CommandBarControls.h"
#include "Platform/ui/ColourPicker.h"
#include "QtTestApp.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>

namespace {

using Ui::ArrowStyleEntry;
using Ui::CustomTheme;
using Ui::LineWidthEntry;

TEST(CommandBarTheme, ColoursMadeFromTheOrange) {
    struct Case {
        std::uint32_t made;
        int r, g, b;
    } cases[] = {{CustomTheme::GradientStart, 243, 153, 93},
                 {CustomTheme::GradientEnd, 251, 223, 205},
                 {CustomTheme::LightYellow, 255, 255, 229},
                 {CustomTheme::Highlight, 248, 192, 155},
                 {CustomTheme::HighlightShadow, 210, 163, 131}};
    // On a mismatch the message names the colour that was made.
    for (const Case& c : cases)
        EXPECT_EQ(Ui::ToQColor(c.made), QColor(c.r, c.g, c.b)) << Ui::ToQColor(c.made).name().toStdString();
}

TEST(CommandBarEntries, LineWidthTextAndThickness) {
    // Thin lines keep at least one pixel: 0.25 and 0.75 both give 1. The thickness is not the
    // width rounded, since 6 gives 7.
    const std::tuple<double, const char*, int> cases[] = {{0.25, "0.25 pt", 1}, {0.75, "0.75 pt", 1},
                                                          {1.5, "1.50 pt", 2},  {2.25, "2.25 pt", 3},
                                                          {4.5, "4.50 pt", 5},  {6, "6.00 pt", 7}};
    for (auto [width, text, thickness] : cases) {
        EXPECT_EQ(LineWidthEntry::WidthText(width), text);
        EXPECT_EQ(LineWidthEntry::BarThickness(width), thickness) << width;
    }
}

using CommandBarControls = QtAppTest;

// The entry drawn on white.
QImage Picture(const Ui::BarEntry& entry, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The rectangle starts at the origin, so pixel positions in the tests are positions within the
    // entry.
    entry.Draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

// Counts the dark pixels in column x, which for a horizontal bar is its thickness. Grey values
// from 128 up, such as the white ground, do not count.
int DarkRows(const QImage& image, int x) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += qGray(image.pixel(x, y)) < 128;
    return rows;
}

TEST_F(CommandBarControls, LineAndArrowEntriesDrawWhatTheyHold) {
    LineWidthEntry line(4.5);
    EXPECT_EQ(line.sizeHint().width(), 160);
    // Column 150 is near the right edge, where the bar runs but the caption does not reach. The 5
    // agrees with BarThickness(4.5).
    EXPECT_EQ(DarkRows(Picture(line, {160, 20}), 150), 5);
    EXPECT_EQ(DarkRows(Picture(LineWidthEntry(0.25), {160, 20}), 150), 1);
    // "No Line" shows its caption and no bar.
    EXPECT_EQ(DarkRows(Picture(LineWidthEntry(QString("No Line")), {160, 20}), 150), 0);

    // Area ends at both sides: a wide block filled half way to white.
    const QImage block = Picture(ArrowStyleEntry(4, 4), {120, 18});
    // Half way between 0 and 255 is 127 in whole numbers, as green and blue show. Red is higher,
    // so the colour mixed with white is not pure black.
    EXPECT_EQ(QColor(block.pixel(60, 9)), QColor(136, 127, 127));
    // No heads: a one-pixel line through the middle.
    const QImage plain = Picture(ArrowStyleEntry(1, 1), {120, 18});
    EXPECT_EQ(DarkRows(plain, 60), 1);
    // Near the edge the count is the same as in the middle, so no head is drawn there.
    EXPECT_EQ(DarkRows(plain, 5), 1);
    // An open head at the begin, a sphere at the end.
    const QImage heads = Picture(ArrowStyleEntry(2, 3), {120, 18});
    EXPECT_EQ(DarkRows(heads, 60), 1);
    EXPECT_GE(DarkRows(heads, 9), 3);       // the open head's two strokes and the shaft
    EXPECT_EQ(DarkRows(heads, 120 - 8), 9); // the sphere's block, yT to yB
}

TEST_F(CommandBarControls, ClonesAndStoredLayoutsKeepTheValues) {
    ArrowStyleEntry arrow(2, 3);
    auto clone = arrow.Clone();
    // Proves that the clone has the entry's own class and not just its base. The assertion has to
    // stop the test, as copied is used next.
    auto* copied = dynamic_cast<ArrowStyleEntry*>(clone.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Picture(*copied, {120, 18}), Picture(arrow, {120, 18}));

    std::vector<std::uint8_t> stored;
    // Save appends, so the three entries lie one after another and must be loaded in this order.
    copied->Save(stored);
    LineWidthEntry(QString("No Line")).Save(stored);
    LineWidthEntry(2.25).Save(stored);
    // The arrow takes 8 bytes. The two line entries take 16 and 9, differing by the 7 characters
    // of "No Line", which makes 33 in all.
    EXPECT_EQ(stored.size(), 8u + (8 + 1 + 7) + (8 + 1));
    std::size_t at = 0;
    // The targets start with other values, so the matches below can come only from Load, which
    // moves at to 8, 24 and 33.
    ArrowStyleEntry restored(0, 0);
    LineWidthEntry noLine(0.0), width(0.0);
    ASSERT_TRUE(restored.Load(stored, at));
    ASSERT_TRUE(noLine.Load(stored, at));
    ASSERT_TRUE(width.Load(stored, at));
    EXPECT_EQ(at, stored.size());
    EXPECT_EQ(restored.BeginStyle(), 2);
    EXPECT_EQ(restored.EndStyle(), 3);
    EXPECT_EQ(noLine.Caption(), "No Line");
    EXPECT_EQ(width.Width(), 2.25);
    // Cut short: refused, the entry unchanged.
    std::vector<std::uint8_t> shortBytes(stored.begin(), stored.begin() + 5);
    at = 0;
    EXPECT_FALSE(restored.Load(shortBytes, at));
    EXPECT_EQ(restored.BeginStyle(), 2);
}

TEST_F(CommandBarControls, EntriesAreFoundByTheirOwnClass) {
    QWidget bar;
    new QWidget(&bar); // a plain widget first: it must match none of the entry classes
    // The entries are children of bar, which deletes them.
    auto* width = new LineWidthEntry(1.5, &bar);
    auto* colour = new Ui::ColorButtonEntry("Automatic", &bar);
    auto* arrow = new ArrowStyleEntry(1, 2, &bar);
    // findChild goes by the Qt meta-object. An entry class without its own would pass for its
    // base, and this search would return the line width entry, which comes first.
    EXPECT_EQ(bar.findChild<Ui::ColorButtonEntry*>(), colour);
    EXPECT_EQ(bar.findChild<LineWidthEntry*>(), width);
    EXPECT_EQ(bar.findChild<ArrowStyleEntry*>(), arrow);
    // Children are listed in the order they were added, so the expected list follows the creation
    // order.
    EXPECT_EQ(bar.findChildren<Ui::BarEntry*>(), (QList<Ui::BarEntry*>{width, colour, arrow}));
    EXPECT_EQ(qobject_cast<LineWidthEntry*>(colour), nullptr);
}

TEST_F(CommandBarControls, ColourEntryAndFormatPainterButton) {
    Ui::ColorButtonEntry automatic("Automatic");
    automatic.SetColor(0x0000FF);
    EXPECT_EQ(automatic.sizeHint().width(), 148);
    EXPECT_GE(automatic.sizeHint().height(), 22);
    const QImage swatch = Picture(automatic, {148, 22});
    // Red is the lowest byte of the entry's colour: 0x0000FF is drawn as pure red.
    EXPECT_EQ(QColor(swatch.pixel(11, 11)), QColor(255, 0, 0));
    QAction chosen;
    int triggered = 0;
    QObject::connect(&chosen, &QAction::triggered, [&] { ++triggered; });
    automatic.SetAction(&chosen);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // sendEvent handles the event before it returns, so the count can be checked at once. A
    // release alone is enough to trigger the action.
    QCoreApplication::sendEvent(&automatic, &release);
    EXPECT_EQ(triggered, 1);

    // A click is the command; a double-click the lasting painter.
    Ui::FormatPainterButton painter;
    QAction once;
    int clicks = 0, lasting = 0;
    QObject::connect(&once, &QAction::triggered, [&] { ++clicks; });
    painter.setDefaultAction(&once);
    painter.onDoubleClick = [&] { ++lasting; };
    painter.click();
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A real double-click also brings a press and release before it; only the double-click event
    // is sent here, so clicks stays at 1.
    QCoreApplication::sendEvent(&painter, &twice);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lasting, 1);
}

TEST_F(CommandBarControls, OneGradientRunsAcrossTheFrame) {
    QMainWindow frame;
    frame.resize(400, 300);
    auto* top = frame.addToolBar("top");
    top->addAction("A");
    auto* left = new QToolBar("left");
    left->addAction("B");
    frame.addToolBar(Qt::LeftToolBarArea, left);
    frame.setCentralWidget(new QWidget);
    CustomTheme theme(&frame);
    // Added after the theme was made, to show that later bars are painted too.
    auto* late = new QToolBar("bottom");
    late->addAction("C");
    frame.addToolBar(Qt::BottomToolBarArea, late);
    frame.show();
    // The bars have their final places only after the window is shown and laid out, and the
    // positions below depend on them.
    QCoreApplication::processEvents();

    // The colour at a frame column is the same in every docked bar.
    auto at = [&](QToolBar* bar, int frameX) {
        const QImage image = bar->grab().toImage();
        const QPoint p = bar->mapFrom(&frame, QPoint(frameX, 0));
        // A grabbed image can have more pixels than the bar has units. At a scale of 2, column 10
        // of a bar 200 wide is pixel 20 of 400.
        return QColor(image.pixel(p.x() * image.width() / bar->width(), image.height() - 2));
    };
    // Two pixels inside the left bar, a column that the top and bottom bars cover as well.
    const int x = left->geometry().left() + 2;
    EXPECT_EQ(at(top, x), at(left, x));
    EXPECT_EQ(at(late, x), at(left, x));
    EXPECT_EQ(at(top, 350), at(late, 350));
    // Rules out a single flat colour, which would pass the comparisons above.
    EXPECT_NE(at(top, x), at(top, 350));
    EXPECT_LT(at(top, x).green(), at(top, 350).green()); // darker orange at the left
}

} // namespace
