// Pictures made from descriptions through the process's context, as the
// command line's --render does.
#include "Server/render/DescriptionPicture.h"

#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/model/Context.h"
#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le32(const std::string& d, size_t at) {
    return static_cast<std::uint8_t>(d[at]) | static_cast<std::uint8_t>(d[at + 1]) << 8 |
           static_cast<std::uint8_t>(d[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24;
}

class DescriptionPicture : public GlTest::GlFixture {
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

TEST_F(DescriptionPicture, SampleShapesBecomeAStillPicture) {
    DmRenderer::DescriptionPictureJob job;
    job.description = ReadFile(std::filesystem::path(DM_SOURCE_DIR) / "samples" / "process-shapes.xml");
    job.outputFile = scratch.Folder() + "shapes.bmp";
    job.width = 200;
    job.height = 150;
    job.best = false;
    job.antialiasLevel = 0;
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;

    const std::string bmp = ReadFile(job.outputFile);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ("BM", bmp.substr(0, 2));
    EXPECT_EQ(200u, Le32(bmp, 18));
    EXPECT_EQ(150u, Le32(bmp, 22));
    // The shapes cover part of the white background.
    const size_t offset = Le32(bmp, 10);
    size_t coloured = 0;
    for (size_t i = offset; i + 2 < bmp.size(); i += 3)
        if (static_cast<std::uint8_t>(bmp[i]) < 200 || static_cast<std::uint8_t>(bmp[i + 1]) < 200 ||
            static_cast<std::uint8_t>(bmp[i + 2]) < 200)
            ++coloured;
    EXPECT_GT(coloured, 200u * 150u / 100u);
}

TEST_F(DescriptionPicture, UnreadableDescriptionWritesNothing) {
    DmRenderer::DescriptionPictureJob job;
    job.description = "<Dioramix majorVersion='1'><Scene";
    job.outputFile = scratch.Folder() + "none.bmp";
    std::string error;
    EXPECT_FALSE(DmRenderer::RenderDescriptionPicture(job, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(job.outputFile));
}

} // namespace
