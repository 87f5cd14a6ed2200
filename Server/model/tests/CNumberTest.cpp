/*
 * Checks the text helpers for numbers: fixed six-decimal output is compared with printf, except
 * for the sign of values that round to zero, and parsing and printf-style formatting are checked
 * against literals. The last two tests repeat this under a locale with a decimal comma, together
 * with the vertex and matrix text. The locale is process-wide state, so the fixture saves it,
 * switches it before such a test and restores it afterwards.
 */
#include "Server/model/base/CNumber.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/base/Vertex.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Follows the current C locale, which lets CommaLocale prove that its switch took effect. The
// buffer holds even the largest double, with its 309 digits, a point and six decimals.
std::string PrintfFixed(double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// Runs the test under a locale whose decimal separator is the comma.
class CommaLocale : public testing::Test {
protected:
    void SetUp() override {
        // Copied at once, because a later setlocale call may overwrite the returned buffer. It
        // must also come before the skip, since TearDown runs even for a skipped test.
        previous_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
        ASSERT_EQ("1,500000", PrintfFixed(1.5)) << "the locale should use the decimal comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

} // namespace

TEST(CNumber, FormatFixedMatchesPrintf) {
    const double values[] = {0.0,
                             1.5,
                             -2.25,
                             0.0078125, // a tie at the sixth decimal
                             0.0000005,
                             0.0000015,
                             123456789.123456789,
                             1e20,
                             -7e-7, // rounds away from zero
                             1.0 / 3.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             static_cast<double>(3.4028234663852886e38f)};
    for (const double v : values)
        EXPECT_EQ(PrintfFixed(v), DmData::FormatFixed(v)) << v;
    EXPECT_EQ(PrintfFixed(std::nan("")), DmData::FormatFixed(std::nan("")));
}

// A text written, read and written again stays the same: zero has no sign.
TEST(CNumber, FormatFixedWritesNoNegativeZero) {
    // Magnitudes below 0.0000005 round to zero, where printf would write "-0.000000", so these
    // values cannot join the comparison with printf above.
    for (const double v : {-0.0, -1e-7, -4.9e-7, -std::numeric_limits<double>::denorm_min()}) {
        EXPECT_EQ("0.000000", DmData::FormatFixed(v)) << v;
        EXPECT_EQ("0.000000", DmData::FormatFixed(DmData::StrToDouble(DmData::FormatFixed(v)))) << v;
    }
    EXPECT_EQ("-0.000001", DmData::FormatFixed(-1e-6));
}

TEST(CNumber, Parse) {
    size_t used = 99;
    EXPECT_EQ(1.5, DmData::StrToDouble(" 1.5abc", &used));
    // The count includes the leading blank: one blank plus "1.5" makes 4. A count of 0 tells text
    // without a number from a real zero.
    EXPECT_EQ(4u, used);
    EXPECT_EQ(0.0, DmData::StrToDouble("x", &used));
    EXPECT_EQ(0u, used);
    EXPECT_EQ(-250.0, DmData::StrToDouble(std::string(100, ' ') + "-2.5e2"));
    EXPECT_EQ(42, DmData::StrToInt(" 42x"));
    EXPECT_EQ(-3, DmData::StrToInt("-3.9"));
    EXPECT_EQ(0, DmData::StrToInt("abc"));
    EXPECT_EQ("#0a0b0c 1.25", DmData::FormatC("#%02x%02x%02x %.2f", 10, 11, 12, 1.25));
    EXPECT_EQ(std::string(300, 'x'), DmData::FormatC("%s", std::string(300, 'x').c_str()));
}

TEST_F(CommaLocale, FormattingUsesThePoint) {
    EXPECT_EQ("1.500000,-2.000000,3.250000", DmData::FormatTriple(1.5, -2, 3.25));
    EXPECT_EQ("0.500000,1.000000,2.000000", DmData::Vertex(0.5, 1, 2).ToString());
    DmData::Matrix m;
    // A default matrix is the identity, so the other two diagonal entries still read 1.
    m.SetElement(0, 0, 0.5);
    EXPECT_EQ("0.500000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,1.000000",
              m.ToString(9));
    EXPECT_EQ("2.50", DmData::FormatC("%.2f", 2.5));
}

// A strtod that follows this locale would stop at the point and read "1.5" as 1.
TEST_F(CommaLocale, ParsingReadsThePoint) {
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(DmData::ParseTriple("1.5, -2.25, 3e-1", x, y, z));
    EXPECT_EQ(1.5, x);
    EXPECT_EQ(-2.25, y);
    EXPECT_EQ(0.3, z);
    DmData::Vertex v;
    ASSERT_TRUE(v.FromString("0.25,0.5,0.75"));
    EXPECT_EQ(DmData::Vertex(0.25, 0.5, 0.75), v);
    DmData::Matrix m;
    ASSERT_TRUE(m.FromString("0.5,0,0,0,1,0,0,0,1", 9));
    EXPECT_EQ(0.5f, m.At(0, 0));
}
