#pragma once
#include "Server/model/base/MatrixMath.h"

#include <span>
#include <string>
#include <string_view>

namespace DmData {

class Line;
class Vertex;

// A 4x4 transformation for row vectors: a point is transformed as
// (x, y, z, 1) x M and the translation lies in row 3. Every operation from
// Multiply on appends its transform after the one the matrix holds. The 16
// values row by row are the array OpenGL's matrix calls take. A new matrix
// is the identity.
class Matrix {
public:
    Matrix() = default;

    // The first value, then the others row by row: all 16 with count 16,
    // the upper-left 3x3 with count 9, the first value alone otherwise.
    std::string ToString(int count) const;
    // 16 values row by row, or 9 for the upper-left 3x3 of an otherwise
    // zero matrix with m[3][3] = 1. expected is 16, 9 or -1 for either; on
    // a mismatch the matrix is unchanged and the result false.
    bool FromString(std::string_view text, int expected);

    void SetIdentity();
    // Rows and columns 0 to 3; anything else is ignored.
    void SetElement(int row, int column, double value);
    void GetElements(std::span<double, 16> out) const;
    void SetElements(std::span<const double, 16> in);
    // The 16 values row by row.
    const float* GetValues() const { return &m_.m[0][0]; }
    float At(int row, int column) const { return m_.m[row][column]; }

    // A singular matrix becomes the identity.
    void Invert();
    // this = this x other.
    void Multiply(const Matrix& other);
    void Translate(double x, double y, double z);
    void TranslateVertex(const Vertex& v);
    void RotateAbout(const Line& line, double angle);
    void RotateAboutAxis(const Vertex& axis, double angle);
    void RotateX(double angle);
    void RotateY(double angle);
    void RotateZ(double angle);

    const Matrix4x4& Values4x4() const { return m_; }

private:
    void Append(const Matrix4x4& t);

    Matrix4x4 m_;
};

// Exact comparison of all 16 values.
bool MatricesEqual(const Matrix& a, const Matrix& b);

inline bool operator==(const Matrix& a, const Matrix& b) {
    return MatricesEqual(a, b);
}

} // namespace DmData
