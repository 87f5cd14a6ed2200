// Chart templates on the sample table, drawn by the editor's program:
// the panel's description must be one the editor loads and draws.
#include "Panel/core/ChartTemplate.h"
#include "Panel/core/ExcelRangeSource.h"
#include "Platform/sheet/tests/SheetProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace DioramixPanel;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The pixels of a 24 or 32 bit BMP as 0xRRGGBB, row by row; none when it is
// no such picture.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

Picture ReadBmp(const std::string& bmp) {
    Picture picture;
    if (bmp.size() < 54 || bmp.substr(0, 2) != "BM")
        return picture;
    const std::uint32_t offset = Le(bmp, 10, 4);
    const int width = static_cast<int>(Le(bmp, 18, 4));
    const int height = std::abs(static_cast<std::int32_t>(Le(bmp, 22, 4)));
    const int bytes = static_cast<int>(Le(bmp, 28, 2)) / 8;
    const std::size_t stride = (static_cast<std::size_t>(width) * bytes + 3) / 4 * 4;
    if (bytes < 3 || width <= 0 || height <= 0 || bmp.size() < offset + stride * height)
        return picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(Le(bmp, offset + y * stride + x * bytes, 3));
    return picture;
}

// The share of pixels that differ from the top left one (the background),
// and the number of distinct colours.
std::pair<double, std::size_t> Coverage(const std::string& bmp) {
    const Picture picture = ReadBmp(bmp);
    if (picture.pixels.empty())
        return {0.0, 0};
    const std::set<std::uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    const auto drawn = std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                     [&](std::uint32_t p) { return p != picture.pixels.front(); });
    return {static_cast<double>(drawn) / static_cast<double>(picture.pixels.size()), colours.size()};
}

// The coloured pixels (a series' colour, not the greys of walls, grid and
// labels) of the left and of the right half.
std::pair<long, long> ColouredHalves(const std::string& bmp) {
    const Picture picture = ReadBmp(bmp);
    std::pair<long, long> halves;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        const int c[] = {static_cast<int>(p & 0xff), static_cast<int>((p >> 8) & 0xff),
                         static_cast<int>((p >> 16) & 0xff)};
        if (*std::max_element(c, c + 3) - *std::min_element(c, c + 3) > 30)
            ++(static_cast<int>(i % static_cast<std::size_t>(picture.width)) < picture.width / 2
                   ? halves.first
                   : halves.second);
    }
    return halves;
}

// One series over two categories, "Left" and "Right".
class TwoBars : public ChartDataSource {
public:
    TwoBars(double left, double right) : values_{left, right} {}
    bool IsBuiltIn() const override { return false; }
    int GetSourceRowCount() const override { return 3; }
    int GetSourceColumnCount() const override { return 2; }
    std::string GetSourceCellText(int row, int column) const override {
        if (row == 1)
            return column == 1 ? "" : "Sales";
        return column == 1 ? (row == 2 ? "Left" : "Right") : std::to_string(values_[row - 2]);
    }
    double GetSourceCellValue(int row, int column) const override {
        return row > 1 && column == 2 ? values_[row - 2] : 0.0;
    }

private:
    double values_[2];
};

} // namespace

TEST(PanelChartRenderGL, TheEditorDrawsEachBarAsHighAsItsValue) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("panel-bars-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::pair<long, long>> drawn;
    for (const auto& [left, right] : {std::pair{10.0, 60.0}, std::pair{60.0, 10.0}}) {
        TwoBars table(left, right);
        ASSERT_TRUE(table.ReadTable());
        std::vector<ChartTemplate> families, styles, charts;
        BuildBarChartFamilies(families, table);
        families.front().AppendStyles(styles); // Column Chart
        styles.front().AppendCharts(charts);   // its Basic style
        const std::filesystem::path xml = folder / "bars.xml", bmp = folder / "bars.bmp";
        std::ofstream(xml) << "<Dioramix majorVersion='1' minorVersion='300'>" << charts.front().ToXml(table)
                           << "</Dioramix>";
        const std::string command = std::string("'") + DM_DIORAMIX1 + "' --render '" + xml.string() + "' '" +
                                    bmp.string() + "' --size 320x240 --draft 2>/dev/null";
        ASSERT_EQ(0, std::system(command.c_str()));
        drawn.push_back(ColouredHalves(ReadFile(bmp)));
    }
    // The taller bar puts far more of the series' colour on its side of the
    // picture, whichever side its category is on.
    EXPECT_GT(drawn[0].second, 2 * drawn[0].first) << drawn[0].first << " " << drawn[0].second;
    EXPECT_GT(drawn[1].first, 2 * drawn[1].second) << drawn[1].first << " " << drawn[1].second;
    std::filesystem::remove_all(folder);
}

TEST(PanelChartRenderGL, EachStyleOnTheSampleIsDrawnByTheEditor) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("panel-charts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SampleChartData sample;
    std::vector<ChartTemplate> families;
    BuildBarChartFamilies(families, sample);
    BuildPieChartFamily(families, sample);
    for (const ChartTemplate& family : families) {
        std::vector<ChartTemplate> styles;
        family.AppendStyles(styles);
        for (const ChartTemplate& style : styles) {
            std::vector<ChartTemplate> charts;
            style.AppendCharts(charts);
            // The first chart of each style: every family, style and lighting
            // kind once (a render is a second's start of the program).
            for (const ChartTemplate& chart : {charts.front()}) {
                SCOPED_TRACE(chart.GetThumbnail());
                const std::filesystem::path xml = folder / (chart.GetThumbnail() + ".xml");
                const std::filesystem::path bmp = folder / (chart.GetThumbnail() + ".bmp");
                std::ofstream(xml) << "<Dioramix majorVersion='1' minorVersion='300'>" << chart.ToXml(sample)
                                   << "</Dioramix>";
                const std::string command = std::string("'") + DM_DIORAMIX1 + "' --render '" + xml.string() +
                                            "' '" + bmp.string() + "' --size 160x120 --draft 2>/dev/null";
                ASSERT_EQ(0, std::system(command.c_str()));
                const auto [drawn, colours] = Coverage(ReadFile(bmp));
                // A chart of 12 bars or 4 slices with its labels covers far
                // more than 5% of the picture (a third and more when looked
                // at); its series or slices, outlines and labels give five
                // colours and more even in a draft, a blank picture one.
                EXPECT_GT(drawn, 0.05);
                EXPECT_GE(colours, 5u);
            }
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(PanelChartRenderGL, ACellRangeReadFromTheSpreadsheetIsDrawnByTheEditor) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("panel-sheet-chart-" + std::to_string(::getpid()));
    ASSERT_EQ("", SheetTest::MakeWorkbooks(folder));
    SheetTest::SheetProcess sheet({(folder / "regions.xlsx").string()});
    std::string out;
    ASSERT_EQ(0, SheetTest::SheetProcess::Control({"select", "A1:C5,E1:E5"}, &out)) << out;
    ExcelRangeSource cells;
    ASSERT_TRUE(cells.Read(SheetTest::SheetProcess::Attach())) << cells.GetErrorText();
    std::vector<ChartTemplate> families;
    BuildBarChartFamilies(families, cells);
    std::vector<ChartTemplate> styles, charts;
    families.front().AppendStyles(styles);
    styles.front().AppendCharts(charts);
    const std::filesystem::path xml = folder / "chart.xml", bmp = folder / "chart.bmp";
    std::ofstream(xml) << "<Dioramix majorVersion='1' minorVersion='300'>" << charts.front().ToXml(cells)
                       << "</Dioramix>";
    const std::string command = std::string("'") + DM_DIORAMIX1 + "' --render '" + xml.string() + "' '" +
                                bmp.string() + "' --size 160x120 --draft 2>/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    const auto [drawn, colours] = Coverage(ReadFile(bmp));
    // Nine bars of three series with labels and walls: as for the sample
    // table, far more than 5% of the picture and five colours and more.
    EXPECT_GT(drawn, 0.05);
    EXPECT_GE(colours, 5u);
    std::filesystem::remove_all(folder);
}
