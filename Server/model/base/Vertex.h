#pragma once
#include "Server/model/base/XYZ.h"

#include <string>
#include <string_view>
#include <vector>

namespace DmData {

class Line;
class Matrix;
class XmlDocument;
class XmlElement;

// A point or direction in internal model units (one unit is 44 points).
// Components are stored in single precision; arithmetic runs in double and
// rounds the results. Scalars given as doubles are rounded to single
// precision before they are applied.
class Vertex {
public:
    constexpr Vertex() = default;
    constexpr Vertex(double x_, double y_, double z_)
        : x(static_cast<float>(x_)), y(static_cast<float>(y_)), z(static_cast<float>(z_)) {}
    // From the attribute "vertex" ("%f,%f,%f") when it is not empty, else
    // from the attributes "x", "y" and "z" (0 when missing). A "vertex" text
    // that does not hold three numbers gives (0, 0, 0). The values are taken
    // as they stand: the caller converts the frame.
    explicit Vertex(const XmlElement& element);

    // A new element of the name ("Vertex" when empty), not yet appended.
    // Compact: one attribute "vertex", left out for (0, 0, 0); otherwise
    // "x", "y" and "z", each left out when 0.
    XmlElement WriteXml(XmlDocument& document, std::string_view name, bool compact) const;

    // "%f,%f,%f".
    std::string ToString() const;
    // Three numbers separated by commas, blanks or newlines. On failure the
    // vertex is unchanged.
    bool FromString(std::string_view text);

    // Point frame: internal values times 44; reverseZ flips z, shiftZ moves
    // the origin to z = -1000 points. Both return converted copies.
    Vertex FromPoints(bool reverseZ, bool shiftZ) const;
    Vertex ToPoints(bool reverseZ, bool shiftZ) const;
    // User frame: the point frame with z reversed, tilted about X.
    Vertex ToUserPoints(bool shiftZ) const;
    Vertex FromUserPoints(bool shiftZ) const;

    // Scales to unit length; a zero vertex stays zero.
    void Normalize();
    // Right-handed rotations in radians, in place.
    void RotateX(double angle);
    void RotateY(double angle);
    void RotateZ(double angle);
    void RotateAbout(const Line& line, double angle);
    // (x, y, z, 1) times the matrix; w is dropped.
    void Transform(const Matrix& matrix);

    // The rotations, first about Y then about X, that turn this direction
    // onto +Z.
    void GetDirectionAngles(double& angleY, double& angleX) const;
    void GetComponents(double& outX, double& outY, double& outZ) const;
    double Length() const;
    // A zero vertex becomes (length, 0, 0).
    void SetLength(double length);
    Vertex WithLength(double length) const;
    double ComponentSum() const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

Vertex AddVertices(const Vertex& a, const Vertex& b);
Vertex SubtractVertices(const Vertex& a, const Vertex& b);
Vertex NegateVertex(const Vertex& v);
Vertex AddToVertex(Vertex& a, const Vertex& b);
Vertex ScaleVertex(const Vertex& v, double s);
Vertex ScaleVertexLeft(double s, const Vertex& v);
Vertex DivideVertex(const Vertex& v, double s);
Vertex MultiplyComponents(const Vertex& a, const Vertex& b);
double DotProduct(const Vertex& a, const Vertex& b);
Vertex CrossProduct(const Vertex& a, const Vertex& b);
// Unit normal of the plane through three points.
Vertex PlaneNormal(const Vertex& p1, const Vertex& p2, const Vertex& p3);
// Exact comparison.
bool VerticesEqual(const Vertex& a, const Vertex& b);
double VertexDistance(const Vertex& a, const Vertex& b);
// The first n distinct vertices in order; empty when there are fewer. With
// n <= 0, every distinct vertex.
std::vector<Vertex> FirstDistinctVertices(const std::vector<Vertex>& vertices, int n);

inline Vertex operator+(const Vertex& a, const Vertex& b) {
    return AddVertices(a, b);
}
inline Vertex operator-(const Vertex& a, const Vertex& b) {
    return SubtractVertices(a, b);
}
inline Vertex operator-(const Vertex& v) {
    return NegateVertex(v);
}
inline Vertex operator+=(Vertex& a, const Vertex& b) {
    return AddToVertex(a, b);
}
inline Vertex operator*(const Vertex& v, double s) {
    return ScaleVertex(v, s);
}
inline Vertex operator*(double s, const Vertex& v) {
    return ScaleVertexLeft(s, v);
}
inline Vertex operator/(const Vertex& v, double s) {
    return DivideVertex(v, s);
}
inline bool operator==(const Vertex& a, const Vertex& b) {
    return VerticesEqual(a, b);
}

} // namespace DmData
