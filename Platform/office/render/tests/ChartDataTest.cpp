/*
 * Checks against worked tables how a value and its format code become text, and how an axis's
 * bounds and step follow from the range of its values. The axis elements are built in memory, so
 * no deck is opened.
 */
#include "Platform/office/render/ChartData.h"

#include <gtest/gtest.h>

using namespace Office;

TEST(ChartData, NumbersShowAsTheirFormatCodes) {
    // Ties round away from zero, so 1234.5 gives 1,235 and -3.25 gives -3.3; a value that rounds
    // to zero loses its minus sign.
    struct Case {
        double value;
        const char* code;
        const char* shown;
    } cases[] = {{140, "General", "140"},
                 {2.5, "", "2.5"},
                 {1234.5, "#,##0", "1,235"},
                 {1234567, "#,##0", "1,234,567"},
                 {0.337, "0%", "34%"},
                 {0.125, "0.0%", "12.5%"},
                 {1234.5, "\"$\"#,##0.00", "$1,234.50"},
                 {-3.25, "0.0", "-3.3"},
                 {-0.01, "0", "0"},
                 {7, "0.00;[Red]-0.00", "7.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, ChartGroup::FormatNumber(c.value, c.code)) << c.code << " " << c.value;
}

TEST(ChartData, ScalesStepInOnesTwosAndFivesAndLeaveRoomAbove) {
    // Still empty while the table runs, so it acts as an axis that sets no bounds or step.
    pugi::xml_document doc;
    struct Case {
        double low, high;
        int ticks;
        double from, to, step;
    } cases[] = {
        {0, 140, 8, 0, 160, 20},   // room above the highest value
        {60, 140, 8, 0, 160, 20},  // from zero: the values lie near enough to it
        {95, 100, 5, 94, 102, 2},  // far from zero: around the values
        {-30, 45, 6, -40, 60, 20}, // both sides of zero
    };
    for (const Case& c : cases) {
        const ChartScale s = ChartScale::Choose(c.low, c.high, c.ticks, doc);
        EXPECT_DOUBLE_EQ(c.from, s.low) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(c.to, s.high) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(c.step, s.step) << c.low << ".." << c.high;
    }
    // An axis's own bounds and step win.
    pugi::xml_node axis = doc.append_child("c:valAx");
    // There is no c:min, so the low bound still comes from the values; without these elements the
    // same call gives 0 to 160 by 20, as in the first case.
    pugi::xml_node scaling = axis.append_child("c:scaling");
    scaling.append_child("c:max").append_attribute("val") = 500;
    axis.append_child("c:majorUnit").append_attribute("val") = 250;
    const ChartScale s = ChartScale::Choose(0, 140, 8, axis);
    EXPECT_DOUBLE_EQ(0, s.low);
    EXPECT_DOUBLE_EQ(500, s.high);
    EXPECT_DOUBLE_EQ(250, s.step);
}
