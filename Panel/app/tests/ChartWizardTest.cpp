// The chart panes of the frame: the galleries of the three steps, their
// buttons and thumbnails, and the links that move between the steps.
#include "Panel/app/CRichToolTipCtrl.h"
#include "Panel/app/ChartGallery.h"
#include "Panel/app/MainFrame.h"
#include "Panel/app/tests/TestApplication.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace DioramixPanel;
using DioramixPanel::Testing::App;

namespace {

// A left click on a thumbnail as the mouse gives it, and what it leads to.
void Click(CThumbnailButton* button) {
    // A failed assertion leaves this helper only; the calling test goes on to its next check.
    ASSERT_TRUE(button);
    const QPointF at(10, 10);
    // No release follows, so the press alone has to bring up the next step.
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // Runs whatever the press has queued, so that the caller can check the current pane straight
    // away.
    QApplication::processEvents();
}

// Each test gets a shown frame of 320 x 700 on a registry file of its own, so no stored setting
// carries over.
class ChartPanesTest : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path dir_ =
        std::filesystem::path(testing::TempDir()) / ("panel-charts-" + std::to_string(getpid()));
    // Declared before the frame that is built on it: members are destroyed in reverse order, so
    // the store outlives the frame.
    std::unique_ptr<Registry::Store> store_;
    std::unique_ptr<MainFrame> frame_;

    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        App();
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<Registry::Store>(dir_ / "registry.json");
        frame_ = std::make_unique<MainFrame>(*store_, StartState{});
        frame_->resize(320, 700);
        frame_->show();
    }
    void TearDown() override {
        // The frame goes first, while its store and the folder with the registry file still exist.
        frame_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Reads the captions from the gallery's model in button order, so an index here is also the
    // index for Button().
    std::vector<std::string> Captions(int pane) {
        std::vector<std::string> out;
        for (const auto& b : frame_->Charts().Gallery(pane)->Model().Buttons())
            out.push_back(b.caption);
        return out;
    }
};

} // namespace

TEST_F(ChartPanesTest, SampleValuesLeadThroughTypeStyleAndChart) {
    frame_->ShowPane(106);
    frame_->OnLink(159, 1050);     // "Use sample values"
    QApplication::processEvents(); // laid out below the pane's group
    EXPECT_EQ(117, frame_->CurrentPane());
    EXPECT_TRUE(frame_->Charts().Gallery(117)->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Column Chart (17)", "Clustered Column Chart (7)", "Bar Chart (8)",
                                        "Clustered Bar Chart (6)", "Pie Chart (10)"}),
              Captions(117));
    // Saves a picture only when the variable is set; no check depends on it.
    if (const char* shots = std::getenv("DM_SCREENSHOT_DIR"))
        frame_->grab().save(QString(shots) + "/chart-types.png");
    Click(frame_->Charts().Gallery(117)->Button(4)); // Pie Chart
    EXPECT_EQ(118, frame_->CurrentPane());
    EXPECT_FALSE(frame_->Charts().Gallery(117)->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Upright (6)", "Tilted (4)"}), Captions(118));
    // The caption counts add up: Pie Chart (10) splits into Upright (6) and Tilted (4), and
    // choosing Tilted leaves four charts on pane 119.
    Click(frame_->Charts().Gallery(118)->Button(1));
    EXPECT_EQ(119, frame_->CurrentPane());
    EXPECT_EQ(4u, Captions(119).size());
    // Both steps back use link 1056; the group tells them apart: 163 leads from 119 to 118, and
    // 161 from 118 to 117.
    frame_->OnLink(163, 1056); // "Go back"
    EXPECT_EQ(118, frame_->CurrentPane());
    EXPECT_EQ((std::vector<std::string>{"Upright (6)", "Tilted (4)"}), Captions(118));
    frame_->OnLink(161, 1056);
    EXPECT_EQ(117, frame_->CurrentPane());
    frame_->ShowPane(101);
    QApplication::processEvents();
    for (const int pane : {117, 118, 119})
        EXPECT_FALSE(frame_->Charts().Gallery(pane)->isVisible()) << pane;
}

TEST(ChartGalleryWidget, ShowsTheThumbnailsDrawnAtBuildTimeWithRichTips) {
    App();
    ChartGallery gallery;
    gallery.resize(400, 500);
    SampleChartData sample;
    // Walks the three steps on the model itself: families, the styles of the first family, then
    // the charts of its first style. Populate comes after this, when the items to show are
    // settled.
    gallery.Items().ShowFamilies(sample);
    std::vector<ChartTemplate> styles;
    gallery.Items().Items()[0].AppendStyles(styles);
    gallery.Items().ShowCharts(styles[0]);
    gallery.Populate(std::string(DM_CHARTS_FOLDER) + "/");
    gallery.show();
    QApplication::processEvents();
    // Stops the test on a wrong count, since the checks below use buttons 0 to 2 directly.
    ASSERT_EQ(5, gallery.ButtonCount());
    for (int i = 0; i < gallery.ButtonCount(); ++i) {
        ASSERT_TRUE(gallery.Button(i)->HasPicture()) << i;
        // A drawn chart, not a blank: many colours over the picture.
        const QImage image = gallery.Button(i)->grab().toImage();
        std::set<QRgb> colours;
        // Every third pixel each way is enough to tell a drawing from a plain area.
        for (int y = 0; y < ChartGallery::CellHeight; y += 3)
            for (int x = 0; x < ChartGallery::CellWidth; x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << i;
    }
    // Two to a row in a strip that wide.
    EXPECT_EQ(gallery.Button(0)->y(), gallery.Button(1)->y());
    // At least a full cell width apart, so neighbours may touch but not overlap.
    EXPECT_GT(gallery.Button(1)->x(), gallery.Button(0)->x() + ChartGallery::CellWidth - 1);
    EXPECT_GT(gallery.Button(2)->y(), gallery.Button(0)->y() + ChartGallery::CellHeight);
    EXPECT_EQ(gallery.Button(0)->x(), gallery.Button(2)->x());
    EXPECT_EQ(gallery.Model().ButtonsPerRow(), 2);
    EXPECT_EQ("Blocks", gallery.Model().Buttons()[0].caption);
    // The colour table's first entry is empty and counts as colour 0, so \cf1 picks the blue that
    // follows it.
    EXPECT_EQ("{\\rtf {\\colortbl;\\red0\\green0\\blue255;}{\\cf1\\b Blocks} }",
              gallery.ToolTip().ToolText(gallery.Button(0)).toStdString());
}
