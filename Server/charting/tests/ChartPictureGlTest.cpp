// Charts drawn through the command line's picture path.
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/model/Context.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/render/images/MagickRuntime.h"
#include "Server/render/picture/DescriptionPicture.h"

#include <Magick++.h>
#include <gtest/gtest.h>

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
        DmControl::Context::SetServicesMaker(nullptr);
    }
    void TearDown() override { DmControl::Context::DestroyInstance(); }

    ScratchFolder scratch;
};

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

TEST_F(ChartPicture, TeamChartSampleSpinsWithItsBarsInEveryFrame) {
    DmRenderer::DescriptionPictureJob job;
    job.description = ReadFile(std::filesystem::path(DM_SOURCE_DIR) / "samples" / "team-chart.xml");
    job.outputFile = scratch.Folder() + "team.gif";
    job.width = 160;
    job.height = 120;
    job.best = false;
    job.antialiasLevel = 0;
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;

    DmRenderer::InitializeMagickOnce();
    std::list<Magick::Image> frames;
    Magick::readImages(&frames, job.outputFile);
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
