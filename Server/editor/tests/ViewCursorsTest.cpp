// The cursors the view shows for the program's cursor resources.
#include "Server/editor/view/ViewCursors.h"
#include "Platform/ui/tests/QtTestApp.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

using ViewCursors = QtAppTest;

// Every cursor resource the items and states ask for.
constexpr int kResources[] = {165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177,  178,
                              179, 180, 188, 270, 273, 274, 275, 286, 287, 288, 289, 290, 32513};

TEST_F(ViewCursors, EveryResourceHasAShapeOtherThanTheArrow) {
    for (int id : kResources) {
        const QCursor cursor = DmView::ViewCursor(id);
        EXPECT_NE(Qt::ArrowCursor, cursor.shape()) << id;
        if (cursor.shape() != Qt::BitmapCursor)
            continue;
        // Our own pictures: black on a white rim, the hot spot on the picture.
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int black = 0, white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                black += c.alpha() == 255 && c.lightness() < 80;
                white += c.alpha() == 255 && c.lightness() > 215;
            }
        EXPECT_GT(black, 20) << id;
        EXPECT_GT(white, 20) << id;
        EXPECT_TRUE(image.rect().contains(cursor.hotSpot())) << id;
    }
    EXPECT_EQ(Qt::ArrowCursor, DmView::ViewCursor(12345).shape());
}

// Cursors that mean different things look different; the four of moving
// relative to the item share one picture.
TEST_F(ViewCursors, OwnPicturesDifferByMeaning) {
    std::map<int, QImage> pictures;
    for (int id : kResources)
        if (const QCursor cursor = DmView::ViewCursor(id); cursor.shape() == Qt::BitmapCursor)
            pictures[id] = cursor.pixmap().toImage();
    ASSERT_EQ(15u, pictures.size());
    const std::set<int> relative = {273, 274, 287, 289};
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b)
            EXPECT_EQ(relative.count(a->first) && relative.count(b->first), a->second == b->second)
                << a->first << " " << b->first;

    // A sheet of them on grey, to be looked at.
    if (const char* folder = std::getenv("DM_LOOK_FOLDER")) {
        // Three times the size, one beside the other.
        QImage sheet(100 * static_cast<int>(pictures.size()), 100, QImage::Format_RGB32);
        sheet.fill(QColor(128, 128, 128));
        QPainter painter(&sheet);
        int x = 4;
        for (const auto& [id, image] : pictures) {
            painter.drawImage(QRect(x, 2, 96, 96), image);
            x += 100;
        }
        painter.end();
        sheet.save(QString::fromUtf8(folder) + "/cursors.png");
    }
}

} // namespace
