/*
 * Holds a transformation that is built up step by step, and turns it into text and back.
 * Translations and rotations each make a temporary Matrix4x4 and pass it to Append, so the order
 * of calls is the order in which a point undergoes them. Values are stored as float, even where
 * the interface takes double.
 */
#include "Server/model/base/Matrix.h"

#include "Server/model/base/CNumber.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/base/Vertex.h"

namespace DmData {

std::string Matrix::ToString(int count) const {
    const float* v = GetValues();
    std::string text = FormatFixed(v[0]);
    auto add = [&](float value) {
        text += ',';
        text += FormatFixed(value);
    };
    if (count == 16) {
        for (int i = 1; i < 16; ++i)
            add(v[i]);
    } else if (count == 9) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (r != 0 || c != 0)
                    add(m_.m[r][c]);
    }
    return text;
}

bool Matrix::FromString(std::string_view text, int expected) {
    const std::vector<std::string> pieces = TokenizeString(text, ", \n", false);
    const int n = static_cast<int>(pieces.size());
    // Checked before anything is written, so a mismatch leaves the matrix as it was.
    if (expected != -1 && expected != n)
        return false;
    if (n == 16) {
        for (int i = 0; i < 16; ++i)
            m_.m[i / 4][i % 4] = static_cast<float>(StrToDouble(pieces[static_cast<size_t>(i)]));
        return true;
    }
    if (n == 9) {
        // Clears the old translation and last column, which nine values do not cover.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m_.m[r][c] = 0.0f;
        m_.m[3][3] = 1.0f;
        for (int i = 0; i < 9; ++i)
            m_.m[i / 3][i % 3] = static_cast<float>(StrToDouble(pieces[static_cast<size_t>(i)]));
        return true;
    }
    return false;
}

void Matrix::SetIdentity() {
    m_.SetIdentity();
}

void Matrix::SetElement(int row, int column, double value) {
    if (row < 0 || row > 3 || column < 0 || column > 3)
        return;
    m_.m[row][column] = static_cast<float>(value);
}

void Matrix::GetElements(std::span<double, 16> out) const {
    for (int i = 0; i < 16; ++i)
        out[static_cast<size_t>(i)] = m_.m[i / 4][i % 4];
}

void Matrix::SetElements(std::span<const double, 16> in) {
    for (int i = 0; i < 16; ++i)
        m_.m[i / 4][i % 4] = static_cast<float>(in[static_cast<size_t>(i)]);
}

void Matrix::Invert() {
    m_.Invert();
}

// Matrix4x4::Multiply puts its argument on the left, so multiplying a copy of t by m_ gives m_ x
// t. The copy also lets a matrix be multiplied by itself.
void Matrix::Append(const Matrix4x4& t) {
    Matrix4x4 product = t;
    product.Multiply(m_);
    m_.Assign(product);
}

void Matrix::Multiply(const Matrix& other) {
    Append(other.m_);
}

// A later rotation turns this offset too: Translate(1, 0, 0) and then RotateZ(pi / 2) takes the
// origin to about (0, 1, 0).
void Matrix::Translate(double x, double y, double z) {
    Matrix4x4 t;
    t.m[3][0] = static_cast<float>(x);
    t.m[3][1] = static_cast<float>(y);
    t.m[3][2] = static_cast<float>(z);
    Append(t);
}

void Matrix::TranslateVertex(const Vertex& v) {
    Translate(v.x, v.y, v.z);
}

void Matrix::RotateAbout(const Line& line, double angle) {
    // Moves the line's point to the origin, since RotateAboutAxis turns about an axis through the
    // origin, and moves it back afterwards.
    TranslateVertex(-line.point);
    RotateAboutAxis(line.direction, angle);
    TranslateVertex(line.point);
}

void Matrix::RotateAboutAxis(const Vertex& axis, double angle) {
    Matrix4x4 t;
    t.SetRotationAxis(axis.x, axis.y, axis.z, angle);
    Append(t);
}

void Matrix::RotateX(double angle) {
    Matrix4x4 t;
    t.SetRotationX(angle);
    Append(t);
}

void Matrix::RotateY(double angle) {
    Matrix4x4 t;
    t.SetRotationY(angle);
    Append(t);
}

void Matrix::RotateZ(double angle) {
    Matrix4x4 t;
    t.SetRotationZ(angle);
    Append(t);
}

// Compares as floats do: 0 equals -0, and a matrix holding NaN does not equal itself.
bool MatricesEqual(const Matrix& a, const Matrix& b) {
    const float* x = a.GetValues();
    const float* y = b.GetValues();
    for (int i = 0; i < 16; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

} // namespace DmData
