/*
 * Counts three commas in the version text, which makes four parts.
 */
#include "Server/model/FileVersion.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(FileVersion, HasFourCommaSeparatedParts) {
    const std::string v = DmData::GetFileVersionText();
    EXPECT_EQ(3, std::count(v.begin(), v.end(), ','));
}
