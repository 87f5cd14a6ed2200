/*
 * Checks that a picture shared out of a device context keeps its pixels and serial number while
 * later pictures are presented from recycled buffers.
 */
#include "Server/render/core/DeviceContext.h"

#include <gtest/gtest.h>

using DmRenderer::DeviceContext;

TEST(DeviceContextTest, AHeldPictureKeepsItsPixelsWhileLaterOnesAreShown) {
    DeviceContext dc(DeviceContext::Kind::Bitmap, 2, 1);
    EXPECT_EQ(nullptr, dc.SharePicture());
    EXPECT_EQ(0, dc.PresentCount());

    dc.Present(2, 1, std::vector<std::uint8_t>(8, 1));
    const auto held = dc.SharePicture();
    // Three more rounds give recycling a chance to overwrite the held picture. The last one
    // presents value 4 as serial 4.
    for (std::uint8_t value : {2, 3, 4}) {
        // Read-back buffers come from pictures nobody holds any more.
        std::vector<std::uint8_t> buffer = dc.SpareBuffer();
        buffer.assign(8, value);
        dc.Present(2, 1, std::move(buffer));
    }
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(std::vector<std::uint8_t>(8, 1), held->bgr);
    EXPECT_EQ(1, held->serial);
    EXPECT_EQ(std::vector<std::uint8_t>(8, 4), dc.GetPicture().bgr);
    EXPECT_EQ(4, dc.GetPicture().serial);
    EXPECT_EQ(4, dc.PresentCount());
}
