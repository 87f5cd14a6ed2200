/*
 * Compares a rendered picture with a stored PNG, channel by channel, and turns the result into a
 * test assertion. The picture is first repacked into tight top-down BGR rows, the layout in which
 * the PNG is also read, so both buffers can be walked with one index. A missing golden, a
 * different size or too large a difference saves the actual picture and fails; update mode
 * overwrites the golden and compares nothing.
 */
#include "Server/render/tests/ShapeRenderSupport.h"

#include "Server/model/base/MagickRuntime.h"

#include <Magick++.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace DmTest {

namespace {

// Top-down BGR rows without padding.
std::vector<std::uint8_t> TopDown(const DmRenderer::DeviceContext::Picture& p) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        // The picture's rows run bottom-up, so with a height of 96 output row 0 comes from source
        // row 95. The source advances by Stride(), the output by 3 * width, which drops row
        // padding.
        const std::uint8_t* src = p.bgr.data() + static_cast<std::size_t>(p.height - 1 - y) * p.Stride();
        std::copy(src, src + 3 * p.width, rows.begin() + static_cast<std::ptrdiff_t>(y) * p.width * 3);
    }
    return rows;
}

void WritePng(const std::vector<std::uint8_t>& rows, int w, int h, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    Magick::Image image = DmRenderer::MakeMagickImage(rows.data(), w, h, 3);
    image.magick("PNG");
    image.write(path.string());
}

} // namespace

::testing::AssertionResult MatchesGolden(const DmRenderer::DeviceContext::Picture& picture,
                                         const std::string& name, int maxDifference, double meanDifference) {
    // Has to come before the first Magick::Image, including the one made inside WritePng.
    DmRenderer::InitializeMagickOnce();
    const std::vector<std::uint8_t> actual = TopDown(picture);
    const std::filesystem::path golden = std::filesystem::path(DM_TESTDATA) / (name + ".png");
    const std::filesystem::path failed = std::filesystem::current_path() / "golden-actual" / (name + ".png");
    const char* update = std::getenv("DM_UPDATE_GOLDENS");
    // Any value other than exactly "1" leaves the comparison on.
    if (update && std::string(update) == "1") {
        WritePng(actual, picture.width, picture.height, golden);
        return ::testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(golden)) {
        WritePng(actual, picture.width, picture.height, failed);
        return ::testing::AssertionFailure() << "no golden " << golden << "; actual written to " << failed;
    }
    Magick::Image image(golden.string());
    const int w = static_cast<int>(image.columns()), h = static_cast<int>(image.rows());
    // The loop below indexes actual by the size of expected, so unequal sizes must be turned away
    // first.
    if (w != picture.width || h != picture.height) {
        WritePng(actual, picture.width, picture.height, failed);
        return ::testing::AssertionFailure()
               << "golden is " << w << "x" << h << ", picture " << picture.width << "x" << picture.height;
    }
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(w) * h * 3);
    image.write(0, 0, static_cast<std::size_t>(w), static_cast<std::size_t>(h), "BGR", Magick::CharPixel,
                expected.data());
    int worst = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int d = std::abs(int(expected[i]) - int(actual[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    // The mean is taken over channel bytes, not pixels: a 96 x 96 picture has 27648 of them, so a
    // limit of 1.5 allows a summed difference of 41472.
    const double mean = sum / static_cast<double>(expected.size());
    if (worst <= maxDifference && mean <= meanDifference)
        return ::testing::AssertionSuccess();
    WritePng(actual, picture.width, picture.height, failed);
    return ::testing::AssertionFailure()
           << name << ": max difference " << worst << ", mean " << mean << "; actual written to " << failed;
}

} // namespace DmTest
