/*
 * Checks the 4x4 matrix: its text forms, the order in which transforms combine, inversion and
 * element access. Points are treated as row vectors, so the translation sits in the last row and a
 * transform added later acts later. Results are mainly checked by applying the matrix to a point
 * or by comparing all sixteen values. Values are stored as float, which is why checks after
 * rotations need a tolerance.
 */
#include "Server/model/base/Matrix.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Vertex.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using DmData::Matrix;
using DmData::Pi;
using DmData::Vertex;

namespace {

// Values are given row by row, so value 4 * row + column lands in that row and column.
Matrix FromRows(std::array<double, 16> values) {
    Matrix m;
    m.SetElements(values);
    return m;
}

// Compares value by value and names the index that differs, which a plain equality check would not
// show.
void ExpectNear(const Matrix& expected, const Matrix& actual, double tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.GetValues()[i], actual.GetValues()[i], tolerance) << "value " << i;
}

const char* const identity16 = "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
                               "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000";
const char* const identity9 =
    "1.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,1.000000";

} // namespace

TEST(Matrix, TextForms) {
    Matrix m;
    EXPECT_EQ(identity16, m.ToString(16));
    EXPECT_EQ(identity9, m.ToString(9));
    // A count of 4 writes the first value alone, not four values.
    EXPECT_EQ("1.000000", m.ToString(4));

    const Matrix values = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // The nine-value form is the upper left 3x3 part, so 4, 8 and the whole last row are dropped.
    EXPECT_EQ("1.000000,2.000000,3.000000,5.000000,6.000000,7.000000,9.000000,10.000000,11.000000",
              values.ToString(9));
    Matrix back;
    ASSERT_TRUE(back.FromString(values.ToString(16), 16));
    EXPECT_EQ(values, back);
}

TEST(Matrix, FromStringCounts) {
    // Commas, spaces and line breaks all separate, and a comma followed by a space counts as one
    // separator.
    const std::string nine = "2, 0, 0\n0 3 0,0,0,4";
    // An expected count of -1 accepts either 9 or 16 values. Other counts fail even when the text
    // matches them, as with three values and an expected 3.
    struct Case {
        std::string text;
        int expected;
        bool ok;
    } cases[] = {
        {nine, 16, false},      {nine, 9, true},     {nine, -1, true},   {identity16, 9, false},
        {identity16, 16, true}, {"", 16, false},     {"", 9, false},     {"", -1, false},
        {"1,2,3", -1, false},   {"1,2,3", 3, false}, {",,,", -1, false}, {identity16, -1, true},
    };
    for (const auto& c : cases) {
        // The matrix is filled with nines so that a failed read that had already stored something
        // would show up: on failure the old values must stay.
        Matrix m = FromRows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        const Matrix before = m;
        EXPECT_EQ(c.ok, m.FromString(c.text, c.expected)) << c.text << " / " << c.expected;
        if (!c.ok) {
            EXPECT_EQ(before, m) << c.text;
        }
    }

    Matrix m = FromRows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    ASSERT_TRUE(m.FromString(nine, -1));
    // Nine values set the 3x3 part, and the rest is reset to identity instead of keeping the old
    // nines.
    EXPECT_EQ(FromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}), m);

    ASSERT_TRUE(m.FromString("1,x,3,4,5,6,7,8,9", 9)); // a piece that is no number reads as 0
    EXPECT_EQ(0.0f, m.At(0, 1));
}

TEST(Matrix, TransformsAppendInOrder) {
    Matrix m;
    // The point (1, 2, 3) moves to (11, 2, 3) and then turns to (-2, 11, 3). In the opposite order
    // it would end at (8, 1, 3).
    m.Translate(10, 0, 0);
    m.RotateZ(Pi / 2);
    Vertex v(1, 2, 3);
    v.Transform(m);
    EXPECT_NEAR(-2, v.x, 1e-5);
    EXPECT_NEAR(11, v.y, 1e-5);
    EXPECT_NEAR(3, v.z, 1e-5);

    // Multiply appends as well: this x other applies this first.
    Matrix t;
    t.Translate(0, 0, 5);
    Matrix r;
    r.RotateX(Pi / 2);
    // The origin moves to (0, 0, 5) and then turns to (0, -5, 0). If the rotation came first, it
    // would stay at (0, 0, 5).
    t.Multiply(r);
    Vertex w(0, 0, 0);
    w.Transform(t);
    EXPECT_NEAR(0, w.x, 1e-5);
    EXPECT_NEAR(-5, w.y, 1e-5);
    EXPECT_NEAR(0, w.z, 1e-5);

    // The translation lies in row 3, values 12 to 14 of the OpenGL array.
    Matrix only;
    only.TranslateVertex(Vertex(7, 8, 9));
    EXPECT_EQ(7.0f, only.At(3, 0));
    EXPECT_EQ(8.0f, only.At(3, 1));
    EXPECT_EQ(9.0f, only.At(3, 2));
    EXPECT_EQ(8.0f, only.GetValues()[13]);
}

TEST(Matrix, RotateAboutLineKeepsTheLine) {
    const DmData::Line line(Vertex(1, 2, 0), Vertex(1, 2, 1));
    Matrix m;
    m.RotateAbout(line, Pi / 2);
    Vertex onLine(1, 2, 7);
    onLine.Transform(m);
    EXPECT_NEAR(1, onLine.x, 1e-5);
    EXPECT_NEAR(2, onLine.y, 1e-5);
    EXPECT_NEAR(7, onLine.z, 1e-5);

    // The point is one unit from the line in x, and a quarter turn makes that one unit in y,
    // giving (1, 3, 0). Vertex::RotateAbout must turn the same way as the matrix.
    Vertex off(2, 2, 0);
    off.Transform(m);
    Vertex same(2, 2, 0);
    same.RotateAbout(line, Pi / 2);
    EXPECT_NEAR(same.x, off.x, 1e-5);
    EXPECT_NEAR(same.y, off.y, 1e-5);
    EXPECT_NEAR(1, off.x, 1e-5);
    EXPECT_NEAR(3, off.y, 1e-5);

    // An axis rotation agrees with the rotation about the matching axis.
    Matrix axis;
    // The axis has length 3, so it has to be scaled to length 1 for the result to be a pure
    // rotation.
    axis.RotateAboutAxis(Vertex(0, 0, 3), 0.7);
    Matrix z;
    z.RotateZ(0.7);
    ExpectNear(z, axis, 1e-7);
}

TEST(Matrix, Invert) {
    // The diagonal starts with zeros, so elimination without exchanging rows would divide by zero.
    // The inverse of a permutation is its transpose.
    Matrix permutation = FromRows({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1});
    permutation.Invert();
    EXPECT_EQ(FromRows({0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}), permutation);

    // The row of zeros makes the determinant 0. The result is then the identity, not the unchanged
    // input.
    Matrix singular = FromRows({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3});
    singular.Invert();
    EXPECT_EQ(Matrix(), singular);

    Matrix general;
    general.RotateX(0.4);
    general.Translate(3, -2, 5);
    general.RotateAboutAxis(Vertex(1, 1, 0), 1.1);
    general.Translate(0.5, 7, -1);
    Matrix inverse = general;
    inverse.Invert();
    Matrix product = general;
    product.Multiply(inverse);
    ExpectNear(Matrix(), product, 1e-5);

    // Exact comparison: inverting twice need not give the start back, and
    // one unit in the last place is a difference.
    Matrix twice = inverse;
    twice.Invert();
    ExpectNear(general, twice, 1e-4);
    Matrix nudged = general;
    // std::nextafter gives the neighbouring float, the smallest change the stored value can show.
    nudged.SetElement(2, 1, std::nextafter(general.At(2, 1), 10.0f));
    EXPECT_FALSE(DmData::MatricesEqual(general, nudged));
}

TEST(Matrix, ElementsAndArithmeticTypes) {
    Matrix m;
    m.SetElement(1, 2, 0.5);
    // As flat indexes these would be 16 and -1, both outside the array.
    m.SetElement(4, 0, 9); // out of range: ignored
    m.SetElement(0, -1, 9);
    std::array<double, 16> values{};
    m.GetElements(values);
    // Row 1, column 2 is value 4 * 1 + 2 = 6.
    EXPECT_EQ(0.5, values[6]);
    EXPECT_EQ(1.0, values[15]);
    EXPECT_EQ(1.0, values[0]);

    DmData::Vector4f row = m.Values4x4().Row(1);
    EXPECT_EQ(0.5f, row.At(2));
    EXPECT_EQ(0.0f, row.At(3));
    row.At(7) = 4.0f; // any index beyond 2 is the fourth value
    EXPECT_EQ(4.0f, row.v[3]);
    EXPECT_EQ(5.0, (DmData::Vector3f{{3, 4, 0}}.Length()));

    // Matrix4x4::Multiply puts the other matrix first.
    DmData::Matrix4x4 a, b;
    a.m[3][0] = 1; // translate x
    b.SetRotationZ(Pi / 2);
    DmData::Matrix4x4 ab = a;
    ab.Multiply(b); // b x a: rotate, then translate
    // The translation stays (1, 0) because it is applied after the rotation. In the order used by
    // Matrix::Multiply it would be turned to (0, 1).
    EXPECT_NEAR(1.0f, ab.m[3][0], 1e-6);
    EXPECT_NEAR(0.0f, ab.m[3][1], 1e-6);
    // Assigning a matrix to itself must leave it intact.
    ab.Assign(ab);
    EXPECT_NEAR(1.0f, ab.m[3][0], 1e-6);
}
