// The chart panes of the frame: the galleries of the three steps, their
// buttons and thumbnails, and the links that move between the steps.
#include "Panel/app/ChartGallery.h"
#include "Panel/app/MainFrame.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace DioramixPanel;

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "panel_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

class ChartPanesTest : public testing::Test {
protected:
    std::filesystem::path dir_ =
        std::filesystem::path(testing::TempDir()) / ("panel-charts-" + std::to_string(getpid()));
    std::unique_ptr<Registry::Store> store_;
    std::unique_ptr<MainFrame> frame_;

    void SetUp() override {
        EnsureApp();
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<Registry::Store>(dir_ / "registry.json");
        frame_ = std::make_unique<MainFrame>(*store_, StartState{});
        frame_->resize(320, 700);
        frame_->show();
    }
    void TearDown() override {
        frame_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> Captions(int pane) {
        std::vector<std::string> out;
        ChartGallery* g = frame_->Charts().Gallery(pane);
        for (int i = 0; g->ButtonAt(i); ++i)
            out.push_back(g->ButtonAt(i)->text().toStdString());
        return out;
    }
};

} // namespace

TEST_F(ChartPanesTest, SampleValuesLeadThroughTypeStyleAndChart) {
    frame_->ShowPane(106);
    frame_->OnLink(159, 1050); // "Use sample values"
    EXPECT_EQ(117, frame_->CurrentPane());
    EXPECT_TRUE(frame_->Charts().Gallery(117)->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Column Chart (17)", "Clustered Column Chart (7)", "Bar Chart (8)",
                                        "Clustered Bar Chart (6)", "Pie Chart (10)"}),
              Captions(117));
    frame_->Charts().Gallery(117)->ButtonAt(4)->click(); // Pie Chart
    EXPECT_EQ(118, frame_->CurrentPane());
    EXPECT_FALSE(frame_->Charts().Gallery(117)->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Upright (6)", "Tilted (4)"}), Captions(118));
    frame_->Charts().Gallery(118)->ButtonAt(1)->click();
    EXPECT_EQ(119, frame_->CurrentPane());
    EXPECT_EQ(4u, Captions(119).size());
    frame_->OnLink(163, 1056); // "Go back"
    EXPECT_EQ(118, frame_->CurrentPane());
    EXPECT_EQ((std::vector<std::string>{"Upright (6)", "Tilted (4)"}), Captions(118));
    frame_->OnLink(161, 1056);
    EXPECT_EQ(117, frame_->CurrentPane());
    frame_->ShowPane(101);
    EXPECT_FALSE(frame_->Charts().GalleryArea()->isVisible());
}

TEST(ChartGalleryWidget, ShowsTheThumbnailsDrawnAtBuildTimeWithRichTips) {
    EnsureApp();
    ChartGallery gallery;
    gallery.resize(400, 500);
    SampleChartData sample;
    gallery.Items().ShowFamilies(sample);
    std::vector<ChartTemplate> styles;
    gallery.Items().Items()[0].AppendStyles(styles);
    gallery.Items().ShowCharts(styles[0]);
    gallery.Populate(std::string(DM_CHARTS_FOLDER) + "/");
    gallery.show();
    ASSERT_TRUE(gallery.ButtonAt(4));
    for (int i = 0; gallery.ButtonAt(i); ++i) {
        const QPixmap picture =
            gallery.ButtonAt(i)->icon().pixmap(ChartGallery::CellWidth, ChartGallery::CellHeight);
        ASSERT_FALSE(picture.isNull()) << i;
        // A drawn chart, not a blank: many colours over the picture.
        const QImage image = picture.toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << i;
    }
    // Two to a row in a strip that wide.
    EXPECT_EQ(gallery.ButtonAt(0)->y(), gallery.ButtonAt(1)->y());
    EXPECT_GT(gallery.ButtonAt(1)->x(), gallery.ButtonAt(0)->x() + ChartGallery::CellWidth - 1);
    EXPECT_GT(gallery.ButtonAt(2)->y(), gallery.ButtonAt(0)->y() + ChartGallery::CellHeight);
    EXPECT_EQ(gallery.ButtonAt(0)->x(), gallery.ButtonAt(2)->x());
    EXPECT_EQ("<html><span style=\"color:#0000ff\"><b>Blocks</b></span></html>",
              gallery.ButtonAt(0)->toolTip().toStdString());
}
