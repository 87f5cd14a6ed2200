// Charts drawn through the command line's picture path.
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/app/ProductServices.h"
#include "Server/model/Context.h"
#include "Server/model/base/MagickRuntime.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/render/picture/DescriptionPicture.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ChartPicture : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        scratch.SetEnv("DIORAMIX_REGISTRY", scratch.Folder() + "registry.json");
        scratch.SetEnv("XDG_DATA_HOME", scratch.Folder() + "data");
        DmControl::Context::DestroyInstance();
        DmControl::InstallProductServices();
        DmControl::Context::SetServicesMaker(nullptr);
    }
    void TearDown() override { DmControl::Context::DestroyInstance(); }

    // Draws the description into a quick picture in the scratch folder;
    // returns its file, empty on failure.
    std::string Draw(const std::filesystem::path& description, const std::string& name, int width,
                     int height) {
        DmRenderer::DescriptionPictureJob job;
        job.description = ReadFile(description);
        job.outputFile = scratch.Folder() + name;
        job.width = width;
        job.height = height;
        job.best = false;
        job.antialiasLevel = 0;
        std::string error;
        EXPECT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
        return error.empty() ? job.outputFile : std::string();
    }

    ScratchFolder scratch;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // rows bottom-up, three bytes a pixel
};

std::uint32_t Le32(const std::string& d, std::size_t at) {
    return static_cast<std::uint8_t>(d[at]) | static_cast<std::uint8_t>(d[at + 1]) << 8 |
           static_cast<std::uint8_t>(d[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24;
}

// A 24-bit BMP as written by the picture path.
Bitmap ReadBmp(const std::string& bytes) {
    Bitmap bitmap;
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM")
        return bitmap;
    bitmap.width = static_cast<int>(Le32(bytes, 18));
    bitmap.height = static_cast<int>(Le32(bytes, 22));
    const std::size_t offset = Le32(bytes, 10);
    const std::size_t stride = (static_cast<std::size_t>(bitmap.width) * 3 + 3) & ~std::size_t{3};
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width * 3; ++x) {
            const std::size_t at =
                offset + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
            bitmap.rgb.push_back(at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0);
        }
    return bitmap;
}

// Pixels of a frame that are strongly blue: the second series' bars (scheme
// accent colour) and nothing else of the chart.
std::size_t BluePixels(const Magick::Image& frame) {
    std::size_t count = 0;
    for (std::size_t y = 0; y < frame.rows(); ++y)
        for (std::size_t x = 0; x < frame.columns(); ++x) {
            const Magick::ColorRGB c = frame.pixelColor(static_cast<ssize_t>(x), static_cast<ssize_t>(y));
            if (c.blue() > 0.7 && c.red() < 0.3)
                ++count;
        }
    return count;
}

} // namespace

// A chart drawn now against the picture kept in the test data (written
// anew with DM_WRITE_GOLDEN set).
class ChartGolden : public ChartPicture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChartGolden, PictureMatchesTheKeptOne) {
    const std::filesystem::path data(DM_TESTDATA);
    const std::string file = Draw(data / (std::string(GetParam()) + ".xml"), "chart.bmp", 200, 150);
    ASSERT_FALSE(file.empty());
    const std::string drawn = ReadFile(file);
    const std::filesystem::path golden = data / (std::string(GetParam()) + ".golden.bmp");
    if (std::getenv("DM_WRITE_GOLDEN"))
        std::filesystem::copy_file(file, golden, std::filesystem::copy_options::overwrite_existing);

    const Bitmap now = ReadBmp(drawn);
    const Bitmap kept = ReadBmp(ReadFile(golden));
    ASSERT_EQ(kept.width, now.width);
    ASSERT_EQ(kept.height, now.height);
    ASSERT_FALSE(now.rgb.empty());
    std::size_t far = 0;
    double sum = 0;
    for (std::size_t i = 0; i < now.rgb.size(); ++i) {
        const int d = std::abs(int(now.rgb[i]) - int(kept.rgb[i]));
        sum += d;
        far += d > 64 ? 1 : 0;
    }
    // Rasterisers differ in edge pixels and lighting rounding by a few
    // levels; a shape moved, missing or recoloured changes whole areas. A
    // mean of 3 levels and 2% of samples off by more than a quarter of the
    // range allow the first and catch the second (one missing bar or slice
    // is over 5% of these pictures).
    EXPECT_LT(sum / static_cast<double>(now.rgb.size()), 3.0);
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(now.rgb.size()), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartGolden, ::testing::Values("bar-chart", "pie-chart"));

TEST_F(ChartPicture, TeamChartSampleSpinsWithItsBarsInEveryFrame) {
    const std::string file =
        Draw(std::filesystem::path(DM_SOURCE_DIR) / "samples" / "team-chart.xml", "team.gif", 160, 120);
    ASSERT_FALSE(file.empty());

    DmRenderer::InitializeMagickOnce();
    std::list<Magick::Image> frames;
    Magick::readImages(&frames, file);
    ASSERT_GT(frames.size(), 4u);
    std::size_t fewest = SIZE_MAX;
    std::size_t most = 0;
    for (Magick::Image& frame : frames) {
        frame.type(Magick::TrueColorType);
        const std::size_t blue = BluePixels(frame);
        fewest = std::min(fewest, blue);
        most = std::max(most, blue);
    }
    // Every frame shows the bars. Seen from behind, the opaque back wall
    // hides all but what stands above it, about a hundred pixels here; a
    // frame without bars has none, so a 1/250 share of the 160 x 120
    // picture (76 pixels) tells them apart with room for antialiasing.
    EXPECT_GT(fewest, 160u * 120u / 250u);
    // Seen from the front they cover more than a twentieth of it.
    EXPECT_GT(most, 160u * 120u / 20u);
    // The chart turns: what the bars cover changes from frame to frame.
    EXPECT_GT(most, fewest);
}
