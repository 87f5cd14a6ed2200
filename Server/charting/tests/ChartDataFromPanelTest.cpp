#include "Server/charting/ChartData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace DmData;

// The side panel's exact text for a table whose labels hold backslashes and
// an ampersand: the labels come back as the user typed them.
TEST(ChartData, ReadsThePanelsTableTextWithLabelsAsTyped) {
    std::ifstream in(DM_SOURCE_DIR "/Panel/core/tests/testdata/backslash-labels.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    XmlDocument document;
    ASSERT_TRUE(document.LoadXml(text.str()));
    ChartData data;
    data.ReadXml(document.DocumentElement());
    ASSERT_EQ(2, data.GetRowCount());
    ASSERT_EQ(2, data.GetColumnCount());
    EXPECT_FALSE(data.GetSeriesInRows());
    EXPECT_EQ("C:\\data", data.GetLabel(0, 0));
    EXPECT_EQ("end\\", data.GetLabel(0, 1));
    EXPECT_EQ("Q\\1", data.GetLabel(1, 0));
    EXPECT_EQ("R&D", data.GetLabel(1, 1));
    EXPECT_EQ(4.5, data.GetValue(1, 1));
    EXPECT_EQ("4.5", data.GetValueText(1, 1));
}
