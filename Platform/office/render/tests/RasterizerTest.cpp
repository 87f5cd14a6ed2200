#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/render/PictureFileExporter.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

using namespace Office;
namespace fs = std::filesystem;

namespace {

// The decks made by other tools, shared with the host's tests.
const fs::path Decks = fs::path(DM_SOURCE_DIR) / "Platform/office/host/tests/testdata";

QGuiApplication& Gui() {
    static int argc = 1;
    static char name[] = "rasterizer-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

struct Rasterizer : ::testing::Test {
    fs::path work =
        fs::temp_directory_path() /
        ("raster-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        Gui();
        fs::remove_all(work);
        fs::create_directories(work);
    }
    void TearDown() override {
        if (!HasFailure() && !std::getenv("DM_KEEP_PICTURES"))
            fs::remove_all(work);
    }
};

std::shared_ptr<Shape> Named(SlideBase& slide, const std::string& name) {
    for (const auto& s : slide.Shapes())
        if (s->Name() == name)
            return s;
    return nullptr;
}

// Distance of two colours: the largest channel difference.
int Distance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

TEST_F(Rasterizer, ShapesLandWhereTheDeckPlacesThemInTheirColours) {
    auto deck = Presentation::Open((Decks / "generated-deck.pptx").string());
    SlideBase& slide = *deck->SlideAt(2);
    // 10 x 5.625 inch slide at 96 pixels per inch.
    const QImage image = SlideRasterizer::DrawSlide(slide, 960, 540);
    auto at = [&](double xInch, double yInch) { return image.pixel(int(xInch * 96), int(yInch * 96)); };
    struct Probe {
        const char* what;
        double x, y;
        QRgb color;
    } probes[] = {
        {"rectangle centre", 1.5, 1.1, 0x4472C4},         {"oval centre", 4.0, 1.1, 0xED7D31},
        {"oval's box corner", 3.05, 0.55, 0xFFFFFF},      {"rounded rectangle", 6.5, 1.1, 0xA5A5A5},
        {"rounded corner cut off", 5.52, 0.52, 0xFFFFFF}, {"triangle apex region", 1.5, 2.6, 0x70AD47},
        {"beside the apex", 0.6, 2.4, 0xFFFFFF},          {"diamond centre", 4.0, 3.05, 0xFFC000},
        {"diamond's box corner", 3.05, 2.35, 0xFFFFFF},   {"label fill", 1.0, 4.6, 0xDDEBF7},
    };
    for (const Probe& p : probes)
        EXPECT_LE(Distance(at(p.x, p.y), p.color), 8) << p.what << ": " << std::hex << at(p.x, p.y);
    // The arrow's head lies at its end, the red line in between.
    EXPECT_LE(Distance(at(7.0, 3.0), 0xC00000), 40);
}

TEST_F(Rasterizer, BackgroundTextAndHiddenSlide) {
    auto deck = Presentation::Open((Decks / "generated-deck.pptx").string());
    const QImage first = SlideRasterizer::DrawSlide(*deck->SlideAt(1), 960, 540);
    EXPECT_LE(Distance(first.pixel(5, 5), 0xF1F1F1), 2) << "slide background";
    // Title text: dark blue pixels inside the title's box, none far outside it.
    int titleInk = 0;
    for (int y = 30; y < 125; ++y)
        for (int x = 48; x < 912; ++x)
            titleInk += Distance(first.pixel(x, y), 0x1F4E79) < 40;
    EXPECT_GT(titleInk, 500);
    // Centred: as much ink left of the middle as right of it.
    int left = 0, right = 0;
    for (int y = 30; y < 125; ++y)
        for (int x = 48; x < 912; ++x)
            if (Distance(first.pixel(x, y), 0x1F4E79) < 40)
                (x < 480 ? left : right)++;
    EXPECT_NEAR(1.0, double(left) / std::max(right, 1), 0.25);
    // The third bullet is red.
    int red = 0;
    for (int y = 144; y < 384; ++y)
        for (int x = 67; x < 840; ++x)
            red += Distance(first.pixel(x, y), 0xC00000) < 40;
    EXPECT_GT(red, 100);

    ASSERT_TRUE(deck->IsHidden(*deck->SlideAt(4)));
    const QImage hidden = SlideRasterizer::DrawSlide(*deck->SlideAt(4), 480, 270);
    int purple = 0;
    for (int y = 0; y < 270; ++y)
        for (int x = 0; x < 480; ++x)
            purple += Distance(hidden.pixel(x, y), 0x7030A0) < 40;
    EXPECT_GT(purple, 50) << "a hidden slide is drawn too";
}

TEST_F(Rasterizer, ChartsShowTheirKeptValues) {
    // A column chart of 120, 95 and 60 in C00000, 5 x 4 inches at (4.5, 0.5).
    auto deck = Presentation::Open((Decks / "media-deck.pptx").string());
    const QImage image = SlideRasterizer::DrawSlide(*deck->SlideAt(1), 960, 540);
    std::vector<int> heights; // the tallest red column of each run of red columns
    bool inRun = false;
    for (int x = 432; x < 912; ++x) {
        int red = 0;
        for (int y = 48; y < 432; ++y)
            red += Distance(image.pixel(x, y), 0xC00000) < 40;
        if (red > 0 && !inRun)
            heights.push_back(0);
        if (red > 0)
            heights.back() = std::max(heights.back(), red);
        inRun = red > 0;
    }
    ASSERT_EQ(heights.size(), 3u);
    // Bars rise from one baseline, so their heights keep the values' ratios.
    EXPECT_NEAR(double(heights[1]) / heights[0], 95.0 / 120, 0.02);
    EXPECT_NEAR(double(heights[2]) / heights[0], 60.0 / 120, 0.02);
    EXPECT_GT(heights[0], 384 / 2) << "the tallest bar fills most of the frame's height";
}

TEST_F(Rasterizer, PicturesAndTables) {
    auto deck = Presentation::Open((Decks / "generated-deck.pptx").string());
    const QImage image = SlideRasterizer::DrawSlide(*deck->SlideAt(3), 960, 540);
    // The deck's picture is Platform/office/tests/testdata/red-120x60.png.
    const QImage source(
        QString::fromStdString(DM_SOURCE_DIR "/Platform/office/tests/testdata/red-120x60.png"));
    ASSERT_FALSE(source.isNull());
    EXPECT_LE(Distance(image.pixel(int(2.0 * 96), int(1.5 * 96)), source.pixel(60, 30)), 4) << "the picture";
    EXPECT_LE(Distance(image.pixel(int(4.6 * 96), int(0.6 * 96)), 0xBDD7EE), 8) << "the header cell's fill";
    // A grey line one point wide: antialiased across two pixel columns.
    int border = 0;
    for (int y = 40; y < 200; ++y)
        border +=
            qGray(image.pixel(int(4.5 * 96) - 1, y)) < 0xB0 || qGray(image.pixel(int(4.5 * 96), y)) < 0xB0;
    EXPECT_GT(border, 40) << "the table's left border";
}

TEST_F(Rasterizer, ShapePicturesTakeTheSlidesScaleAndSeeThroughCorners) {
    auto deck = Presentation::Open((Decks / "generated-deck.pptx").string());
    auto oval = Named(*deck->SlideAt(2), "Oval");
    ASSERT_TRUE(oval);
    PictureFileExporter exporter;
    const fs::path file = work / "oval.png";
    // Twice the slide's size in pixels: two pixels per point.
    exporter.ExportShape(*oval, file.string(), 2, int(2 * deck->SlideWidth()), int(2 * deck->SlideHeight()),
                         1);
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(2 * 144, picture.width()); // 2 inches = 144 points
    EXPECT_NEAR(2 * 86.4, picture.height(), 1);
    EXPECT_EQ(0, qAlpha(picture.pixel(1, 1))) << "outside the ellipse";
    EXPECT_LE(Distance(picture.pixel(picture.width() / 2, picture.height() / 2), 0xED7D31), 8);
}

TEST_F(Rasterizer, SlideFilesInEveryFilterAndFailuresLeaveNoFile) {
    auto deck = Presentation::Open((Decks / "generated-deck.pptx").string());
    PictureFileExporter exporter;
    for (const char* filter : {"BMP", "png", "JPG"}) {
        const fs::path file = work / (std::string("slide.") + filter);
        exporter.ExportSlide(*deck->SlideAt(2), file.string(), filter, 320, 180);
        QImage back(QString::fromStdString(file.string()));
        ASSERT_FALSE(back.isNull()) << filter;
        EXPECT_EQ(QSize(320, 180), back.size()) << filter;
    }
    // A BMP is 24-bit: header field biBitCount at offset 28.
    std::ifstream bmp(work / "slide.BMP", std::ios::binary);
    std::array<unsigned char, 30> head{};
    bmp.read(reinterpret_cast<char*>(head.data()), head.size());
    EXPECT_EQ(24, head[28]);
    // It holds the drawn pixels; see-through ones keep their colour, not their alpha.
    auto oval = Named(*deck->SlideAt(2), "Oval");
    ASSERT_TRUE(oval);
    exporter.ExportShape(*oval, (work / "oval.bmp").string(), 3, 0, 0, 0);
    const std::pair<fs::path, QImage> drawn[] = {
        {work / "slide.BMP", SlideRasterizer::DrawSlide(*deck->SlideAt(2), 320, 180)},
        {work / "oval.bmp", SlideRasterizer::DrawShape(*oval, 96.0 / 72, 96.0 / 72)}};
    for (const auto& [file, image] : drawn) {
        ASSERT_EQ(QImage::Format_ARGB32_Premultiplied, image.format());
        const QImage back(QString::fromStdString(file.string()));
        ASSERT_EQ(image.size(), back.size()) << file;
        int differ = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differ += (qUnpremultiply(image.pixel(x, y)) | 0xFF000000) != back.pixel(x, y);
        EXPECT_EQ(0, differ) << file;
    }
    const fs::path kept = work / "kept.bmp";
    std::ofstream(kept) << "earlier picture";
    EXPECT_THROW(exporter.ExportSlide(*deck->SlideAt(1), kept.string(), "GIF", 320, 180), Error);
    EXPECT_THROW(exporter.ExportSlide(*deck->SlideAt(1), kept.string(), "BMP", 0, -5), Error);
    EXPECT_THROW(exporter.ExportSlide(*deck->SlideAt(1), kept.string(), "BMP", 100000, 100), Error);
    EXPECT_THROW(
        exporter.ExportSlide(*deck->SlideAt(1), (work / "no/such/folder.bmp").string(), "BMP", 32, 18),
        Error);
    std::ifstream in(kept);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "earlier picture");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(work))
        names.insert(e.path().filename().string());
    EXPECT_EQ((std::set<std::string>{"kept.bmp", "oval.bmp", "slide.BMP", "slide.JPG", "slide.png"}), names)
        << "no temporary file is left behind";
}

TEST_F(Rasterizer, PicturesHonourTheirColourChange) {
    auto deck = Presentation::Open((Decks / "generated-deck.pptx").string());
    auto photo = Named(*deck->SlideAt(3), "Photo");
    ASSERT_TRUE(photo);
    pugi::xml_node blip = photo->Node().child("p:blipFill").child("a:blip");
    ASSERT_TRUE(blip);
    // The picture is one red all over (red-120x60.png).
    const QImage source(
        QString::fromStdString(DM_SOURCE_DIR "/Platform/office/tests/testdata/red-120x60.png"));
    ASSERT_FALSE(source.isNull());
    const QRgb red = source.pixel(60, 30) & 0xFFFFFF;
    const std::string redHex = QString::asprintf("%06X", red).toStdString();
    struct Case {
        const char* from; // the colour made see-through; null for no change
        int alpha;        // left at the picture's middle
    } cases[] = {{nullptr, 255}, {"FFFFFF", 255}, {redHex.c_str(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from ? c.from : "no change");
        blip.remove_child("a:clrChange");
        if (c.from) {
            pugi::xml_node change = blip.prepend_child("a:clrChange");
            change.append_child("a:clrFrom").append_child("a:srgbClr").append_attribute("val") = c.from;
            pugi::xml_node to = change.append_child("a:clrTo").append_child("a:srgbClr");
            to.append_attribute("val") = c.from;
            to.append_child("a:alpha").append_attribute("val") = 0;
        }
        const QImage image = SlideRasterizer::DrawShape(*photo, 1, 1);
        EXPECT_EQ(c.alpha, qAlpha(image.pixel(image.width() / 2, image.height() / 2)));
        // On the slide the background shows through what was made see-through.
        const QImage slide = SlideRasterizer::DrawSlide(*deck->SlideAt(3), 960, 540);
        EXPECT_LE(Distance(slide.pixel(int(2.0 * 96), int(1.5 * 96)), c.alpha ? red : 0xFFFFFF), 8);
    }
}

TEST_F(Rasterizer, ShadowsFallBesideTheirShapesAndTriangleTextSitsLow) {
    auto deck = Presentation::Open((Decks / "chart-deck.pptx").string());
    // Slide 7: a 3 x 1.5 inch box at (0.5, 0.5) casting a shadow 6 points
    // down and right; a 4 x 3 inch triangle at (4.5, 0.5) with white text.
    const QImage image = SlideRasterizer::DrawSlide(*deck->SlideAt(7), 960, 540);
    auto at = [&](double xInch, double yInch) { return image.pixel(int(xInch * 96), int(yInch * 96)); };
    EXPECT_LT(qGray(at(3.55, 1.2)), 235) << "shadow right of the box";
    EXPECT_LT(qGray(at(2.0, 2.05)), 235) << "shadow under the box";
    EXPECT_LE(Distance(at(0.45, 1.2), 0xFFFFFF), 2) << "nothing left of the box";
    EXPECT_LE(Distance(at(2.0, 0.45), 0xFFFFFF), 2) << "nothing above the box";
    EXPECT_LE(Distance(at(2.0, 1.2), 0x4472C4), 8) << "the box itself";
    // The triangle's text goes in its lower middle, not the middle of its box.
    double sumY = 0;
    int ink = 0;
    for (int y = int(0.5 * 96); y < int(3.5 * 96); ++y)
        for (int x = int(4.5 * 96); x < int(8.5 * 96); ++x)
            // White inside the triangle (a few pixels in from its sides).
            if (std::abs(x - 6.5 * 96) < (y - 0.5 * 96) * 2.0 / 3 - 4 &&
                Distance(image.pixel(x, y), 0xFFFFFF) < 60) {
                sumY += y;
                ++ink;
            }
    ASSERT_GT(ink, 100);
    EXPECT_GT(sumY / ink / 96, 2.5) << "the text's middle, in inches from the top";
}

// Slides drawn here against an office suite's pictures of the same decks.
TEST_F(Rasterizer, LooksLikeAnOfficeSuitesPictures) {
    if (Shell("command -v soffice") != 0 || Shell("command -v pdftoppm") != 0) {
        if (std::getenv("CI"))
            FAIL() << "soffice and pdftoppm are needed (scripts/install-deps installs them)";
        GTEST_SKIP() << "soffice or pdftoppm missing";
    }
    // Mean block difference limits: 2 for ordinary slides (measured: about 0.4
    // to 1); 6 for charts (measured 2.4 to 5.1: the two renderers space the
    // axes' labels and gridlines a few pixels apart, and every bar edge and
    // gridline moved shows in its block).
    for (const auto& [name, meanLimit] :
         {std::pair<const char*, double>{"generated-deck", 2.0}, {"suite-deck", 2.0}, {"chart-deck", 6.0}}) {
        const fs::path deckPath = Decks / (std::string(name) + ".pptx");
        const fs::path out = work / name;
        fs::create_directories(out);
        ASSERT_EQ(0, Shell("cd " + Quote(out.string()) + " && HOME=" + Quote(out.string()) +
                           " timeout 180 soffice --headless --convert-to pdf --outdir . " +
                           Quote(deckPath.string())));
        ASSERT_EQ(0,
                  Shell("cd " + Quote(out.string()) + " && pdftoppm -png -scale-to-x 480 -scale-to-y 270 " +
                        Quote(name + std::string(".pdf")) + " page"));
        auto deck = Presentation::Open(deckPath.string());
        // The office suite leaves hidden slides out of its PDF.
        int page = 0;
        for (int i = 1; i <= deck->SlideCount(); ++i) {
            if (deck->IsHidden(*deck->SlideAt(i)))
                continue;
            ++page;
            QImage theirs;
            for (const char* pattern : {"page-%d.png", "page-%02d.png"}) {
                char file[32];
                std::snprintf(file, sizeof file, pattern, page);
                if (theirs.load(QString::fromStdString((out / file).string())))
                    break;
            }
            ASSERT_FALSE(theirs.isNull()) << name << " page " << page;
            theirs = theirs.convertToFormat(QImage::Format_RGB32);
            const QImage ours =
                SlideRasterizer::DrawSlide(*deck->SlideAt(i), 480, 270).convertToFormat(QImage::Format_RGB32);
            ours.save(QString::fromStdString((out / ("ours-" + std::to_string(i) + ".png")).string()));
            // Compared over blocks of 12 x 12 pixels: text and edges are
            // antialiased and hinted differently by the two renderers, and
            // line breaks may fall a word apart, so single pixels differ a lot;
            // what a viewer recognises is the colour of each region.
            constexpr int Block = 12;
            double sum = 0, worst = 0;
            int blocks = 0;
            for (int by = 0; by + Block <= 270; by += Block)
                for (int bx = 0; bx + Block <= 480; bx += Block) {
                    double d = 0;
                    for (int c = 0; c < 3; ++c) {
                        double a = 0, b = 0;
                        for (int y = by; y < by + Block; ++y)
                            for (int x = bx; x < bx + Block; ++x) {
                                const QRgb pa = ours.pixel(x, y), pb = theirs.pixel(x, y);
                                a += c == 0 ? qRed(pa) : c == 1 ? qGreen(pa) : qBlue(pa);
                                b += c == 0 ? qRed(pb) : c == 1 ? qGreen(pb) : qBlue(pb);
                            }
                        d = std::max(d, std::fabs(a - b) / (Block * Block));
                    }
                    sum += d;
                    worst = std::max(worst, d);
                    ++blocks;
                }
            // The mean block difference under the deck's limit: the slide as a
            // whole matches. No block off by 40 or more (measured: up to 19
            // where glyphs fall a pixel apart, 35 for charts): a missing,
            // misplaced or wrongly coloured shape, chart or marker, or a missing
            // line of text (a chart's title, labels or legend), moves a block
            // by well over 50.
            EXPECT_LT(sum / blocks, meanLimit) << name << " slide " << i;
            EXPECT_LT(worst, 40.0) << name << " slide " << i;
        }
    }
}
