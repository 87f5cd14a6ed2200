#pragma once

namespace DmData {

// Three single-precision values.
struct Vector3f {
    float v[3] = {0.0f, 0.0f, 0.0f};

    double Length() const;
};

// Four single-precision values; At treats any index other than 0, 1 or 2
// as 3.
struct Vector4f {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    float& At(int index) { return v[Clamp(index)]; }
    float At(int index) const { return v[Clamp(index)]; }

private:
    static int Clamp(int index) { return index >= 0 && index <= 2 ? index : 3; }
};

// A 4x4 matrix of single-precision values for row vectors: a point is
// transformed as (x, y, z, 1) x M, the translation lies in row 3. A new
// matrix is the identity. Angles are in radians and rounded to single
// precision before their sine and cosine are taken.
class Matrix4x4 {
public:
    Matrix4x4() { SetIdentity(); }

    void SetIdentity();
    // This becomes other x this.
    void Multiply(const Matrix4x4& other);
    void Assign(const Matrix4x4& other);
    // Gauss-Jordan elimination; a singular matrix becomes the identity and
    // the result is false.
    bool Invert();

    void SetRotationX(double angle);
    void SetRotationY(double angle);
    void SetRotationZ(double angle);
    // Rotation about an axis through the origin; the axis is normalised.
    void SetRotationAxis(double x, double y, double z, double angle);

    Vector4f Row(int r) const;

    float m[4][4];
};

// The rotational upper-left part of a Matrix4x4.
class Matrix3x3 {
public:
    Matrix3x3();

    void SetRotationX(double angle);
    void SetRotationY(double angle);
    void SetRotationZ(double angle);

    float m[3][3];
};

} // namespace DmData
