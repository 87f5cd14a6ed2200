/*
 * Does the float matrix arithmetic for row vectors: products, inversion and rotations. The
 * rotation setters first reset the matrix to the identity and then fill in the rotation; the X, Y
 * and Z ones share templates between the 3x3 and 4x4 types. Sums and trigonometry run in double
 * and are rounded to float when stored.
 */
#include "Server/model/base/MatrixMath.h"

#include <cmath>
#include <utility>

namespace DmData {

namespace {

struct SinCos {
    float c;
    float s;
};

SinCos AngleSinCos(double angle) {
    // The angle is rounded to float first, so doubles that round to the same float give identical
    // matrices.
    const double a = static_cast<float>(angle);
    return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

// Fills the rotational part of a row-vector matrix of any size >= 3.
template <typename M> void RotationX(M& m, double angle) {
    const SinCos t = AngleSinCos(angle);
    // Row 1 is the image of the y axis: at pi / 2 it becomes the z axis.
    m[1][1] = t.c;
    m[1][2] = t.s;
    m[2][1] = -t.s;
    m[2][2] = t.c;
}

template <typename M> void RotationY(M& m, double angle) {
    const SinCos t = AngleSinCos(angle);
    m[0][0] = t.c;
    // The signs are opposite to those of X and Z because a positive turn about y takes z to x, and
    // x to -z.
    m[0][2] = -t.s;
    m[2][0] = t.s;
    m[2][2] = t.c;
}

template <typename M> void RotationZ(M& m, double angle) {
    const SinCos t = AngleSinCos(angle);
    m[0][0] = t.c;
    m[0][1] = t.s;
    m[1][0] = -t.s;
    m[1][1] = t.c;
}

} // namespace

double Vector3f::Length() const {
    // Squared in double, since a component of 1e30 would overflow a float.
    const double x = v[0], y = v[1], z = v[2];
    return std::sqrt(x * x + y * y + z * z);
}

void Matrix4x4::SetIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

// Computes other x this, with the argument on the left. The result is gathered separately because
// m is still being read, and other may be this same matrix.
void Matrix4x4::Multiply(const Matrix4x4& other) {
    float result[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(other.m[r][k]) * m[k][c];
            result[r][c] = static_cast<float>(sum);
        }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = result[r][c];
}

void Matrix4x4::Assign(const Matrix4x4& other) {
    if (&other == this)
        return;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = other.m[r][c];
}

bool Matrix4x4::Invert() {
    // Column operations on a copy and on the identity: when the copy has
    // become the identity, the other matrix is the inverse.
    float a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = m[r][c];
    Matrix4x4 b;
    for (int i = 0; i < 4; ++i) {
        // Picks the largest entry of row i among the columns not yet used as pivots, which limits
        // rounding errors.
        int pivotColumn = i;
        for (int j = i + 1; j < 4; ++j)
            if (std::fabs(a[i][j]) > std::fabs(a[i][pivotColumn]))
                pivotColumn = j;
        // No usable pivot is left, so the matrix is singular.
        if (a[i][pivotColumn] == 0.0f) {
            SetIdentity();
            return false;
        }
        if (pivotColumn != i)
            for (int r = 0; r < 4; ++r) {
                // Both matrices must get the same column operations, or b would not end as the
                // inverse.
                std::swap(a[r][i], a[r][pivotColumn]);
                std::swap(b.m[r][i], b.m[r][pivotColumn]);
            }
        // Saved first, because the loop changes a[i][i] itself to 1.
        const float pivot = a[i][i];
        for (int r = 0; r < 4; ++r) {
            a[r][i] /= pivot;
            b.m[r][i] /= pivot;
        }
        for (int j = 0; j < 4; ++j) {
            if (j == i)
                continue;
            // Read before the loop, which turns a[i][j] into 0 when r reaches i.
            const float f = a[i][j];
            for (int r = 0; r < 4; ++r) {
                a[r][j] -= a[r][i] * f;
                b.m[r][j] -= b.m[r][i] * f;
            }
        }
    }
    Assign(b);
    return true;
}

void Matrix4x4::SetRotationX(double angle) {
    // The helper writes only four elements; the rest must already be those of the identity.
    SetIdentity();
    RotationX(m, angle);
}

void Matrix4x4::SetRotationY(double angle) {
    SetIdentity();
    RotationY(m, angle);
}

void Matrix4x4::SetRotationZ(double angle) {
    SetIdentity();
    RotationZ(m, angle);
}

void Matrix4x4::SetRotationAxis(double x, double y, double z, double angle) {
    SetIdentity();
    // The formula below needs a unit axis, so (0, 0, 2) turns like (0, 0, 1). For that axis it
    // reduces to RotationZ: m[0][1] is s and m[2][2] is c + (1 - c) = 1.
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len > 0.0) {
        x /= len;
        y /= len;
        z /= len;
    }
    const SinCos t = AngleSinCos(angle);
    const double c = t.c, s = t.s, e = 1.0 - c;
    m[0][0] = static_cast<float>(c + x * x * e);
    m[0][1] = static_cast<float>(x * y * e + z * s);
    m[0][2] = static_cast<float>(x * z * e - y * s);
    m[1][0] = static_cast<float>(x * y * e - z * s);
    m[1][1] = static_cast<float>(c + y * y * e);
    m[1][2] = static_cast<float>(y * z * e + x * s);
    m[2][0] = static_cast<float>(x * z * e + y * s);
    m[2][1] = static_cast<float>(y * z * e - x * s);
    m[2][2] = static_cast<float>(c + z * z * e);
}

Vector4f Matrix4x4::Row(int r) const {
    Vector4f row;
    for (int c = 0; c < 4; ++c)
        row.v[c] = m[r][c];
    return row;
}

Matrix3x3::Matrix3x3() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

// Starting from a new Matrix3x3, the identity, drops any earlier rotation, so calls do not
// accumulate.
void Matrix3x3::SetRotationX(double angle) {
    *this = Matrix3x3();
    RotationX(m, angle);
}

void Matrix3x3::SetRotationY(double angle) {
    *this = Matrix3x3();
    RotationY(m, angle);
}

void Matrix3x3::SetRotationZ(double angle) {
    *this = Matrix3x3();
    RotationZ(m, angle);
}

} // namespace DmData
