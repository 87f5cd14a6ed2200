/*
 * Holds the vector arithmetic of the model and converts vertices to and from XML, text, the point
 * frame and the user frame. Sums and products run in double, and the three-argument constructor
 * rounds the results back to float. The header's operators forward to the named functions here, so
 * an expression such as p1 - p2 ends in SubtractVertices. Each frame conversion has an inverse
 * that undoes its steps in the opposite order, and the two must be changed together.
 */
#include "Server/model/base/Vertex.h"

#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/base/MatrixMath.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/base/XmlHelpers.h"

#include <algorithm>
#include <cmath>

namespace DmData {

namespace {

constexpr float PointsPerUnit = 44.0f;
// In points, not units: it is added after scaling up and taken off before dividing.
constexpr float PointFrameOriginZ = 1000.0f;

// v times the upper-left 3x3 of a rotation, as a row vector.
Vertex Rotated(const Vertex& v, const Matrix3x3& r) {
    const double x = v.x, y = v.y, z = v.z;
    return Vertex(x * r.m[0][0] + y * r.m[1][0] + z * r.m[2][0],
                  x * r.m[0][1] + y * r.m[1][1] + z * r.m[2][1],
                  x * r.m[0][2] + y * r.m[1][2] + z * r.m[2][2]);
}

} // namespace

Vertex::Vertex(const XmlElement& element) {
    const std::string text = GetAttributeString(element, "vertex", "");
    if (!text.empty()) {
        // The result can be ignored: on failure the members keep their default zeros, and "x", "y"
        // and "z" are not consulted.
        FromString(text);
        return;
    }
    *this = Vertex(GetAttributeDouble(element, "x", 0.0), GetAttributeDouble(element, "y", 0.0),
                   GetAttributeDouble(element, "z", 0.0));
}

XmlElement Vertex::WriteXml(XmlDocument& document, std::string_view name, bool compact) const {
    XmlElement element = document.CreateElement(name.empty() ? "Vertex" : name);
    if (compact) {
        // The default goes through the same ToString, so both texts share one format.
        SetAttributeStringIfNot(element, "vertex", ToString(), Vertex().ToString());
    } else {
        SetAttributeFloatIfNot(element, "x", x, 0.0f);
        SetAttributeFloatIfNot(element, "y", y, 0.0f);
        SetAttributeFloatIfNot(element, "z", z, 0.0f);
    }
    return element;
}

std::string Vertex::ToString() const {
    return FormatTriple(x, y, z);
}

bool Vertex::FromString(std::string_view text) {
    // ParseTriple needs double references while the members are float, so the values land in
    // locals first and are rounded only on success.
    double a = 0.0, b = 0.0, c = 0.0;
    if (!ParseTriple(text, a, b, c))
        return false;
    *this = Vertex(a, b, c);
    return true;
}

// Undoes ToPoints: flip, then shift, then divide. With both flags, z = -1440 becomes 1440, then
// 440, then 10 units.
Vertex Vertex::FromPoints(bool reverseZ, bool shiftZ) const {
    Vertex r = *this;
    if (reverseZ)
        r.z = -r.z;
    if (shiftZ)
        r.z -= PointFrameOriginZ;
    return r / PointsPerUnit;
}

// The shift must come before the flip, or the origin would land on the other side: with both
// flags, 10 units become 440, then 1440, then -1440.
Vertex Vertex::ToPoints(bool reverseZ, bool shiftZ) const {
    Vertex r = *this * PointsPerUnit;
    if (shiftZ)
        r.z += PointFrameOriginZ;
    if (reverseZ)
        r.z = -r.z;
    return r;
}

Vertex Vertex::ToUserPoints(bool shiftZ) const {
    Vertex r = ToPoints(true, shiftZ);
    r.RotateX(UserFrameTilt);
    return r;
}

Vertex Vertex::FromUserPoints(bool shiftZ) const {
    Vertex r = *this;
    // The tilt was applied last, so it comes off first; it mixes y and z, and the z flip and shift
    // are only valid on untilted values.
    r.RotateX(-UserFrameTilt);
    return r.FromPoints(true, shiftZ);
}

void Vertex::Normalize() {
    const double len = Length();
    // Prevents a division by zero; a NaN length also fails the test and leaves the vertex as it
    // was.
    if (len > 0.0) {
        const double f = 1.0 / len;
        *this = Vertex(x * f, y * f, z * f);
    }
}

void Vertex::RotateX(double angle) {
    Matrix3x3 r;
    r.SetRotationX(angle);
    *this = Rotated(*this, r);
}

void Vertex::RotateY(double angle) {
    Matrix3x3 r;
    r.SetRotationY(angle);
    *this = Rotated(*this, r);
}

void Vertex::RotateZ(double angle) {
    Matrix3x3 r;
    r.SetRotationZ(angle);
    *this = Rotated(*this, r);
}

// The axis matrix turns about the origin, so the vertex is taken relative to the line's point,
// turned, and moved back.
void Vertex::RotateAbout(const Line& line, double angle) {
    Matrix4x4 r;
    r.SetRotationAxis(line.direction.x, line.direction.y, line.direction.z, angle);
    const Vertex d = *this - line.point;
    const double dx = d.x, dy = d.y, dz = d.z;
    const Vertex turned(dx * r.m[0][0] + dy * r.m[1][0] + dz * r.m[2][0],
                        dx * r.m[0][1] + dy * r.m[1][1] + dz * r.m[2][1],
                        dx * r.m[0][2] + dy * r.m[1][2] + dz * r.m[2][2]);
    *this = turned + line.point;
}

void Vertex::Transform(const Matrix& matrix) {
    // The 16 values are laid out for row vectors, with the translation in m[12] to m[14]. The last
    // column (m[3], m[7], m[11], m[15]) is not read, so no perspective division takes place.
    const float* m = matrix.GetValues();
    const double vx = x, vy = y, vz = z;
    *this = Vertex(vx * m[0] + vy * m[4] + vz * m[8] + m[12], vx * m[1] + vy * m[5] + vz * m[9] + m[13],
                   vx * m[2] + vy * m[6] + vz * m[10] + m[14]);
}

void Vertex::GetDirectionAngles(double& angleY, double& angleX) const {
    // The quotient x / z is the same for opposite directions, so a negative z adds half a turn:
    // (1, 0, 1) gives -Pi/4 and (-1, 0, -1) gives 3 Pi/4.
    if (z != 0.0f) {
        angleY = -std::atan(static_cast<double>(x) / z);
        if (z < 0.0f)
            angleY += Pi;
    } else {
        // No quotient exists for z = 0. A vertex on the Y axis, or a zero one, also gets -Pi/2
        // here, and the second step still works on it.
        angleY = x < 0.0f ? Pi / 2.0 : -Pi / 2.0;
    }
    // The second angle depends on the first: once the Y turn has brought x to about 0, y / z of
    // this copy gives the remaining tilt about X.
    Vertex turned = *this;
    turned.RotateY(angleY);
    if (turned.z != 0.0f) {
        angleX = std::atan(static_cast<double>(turned.y) / turned.z);
        if (turned.z < 0.0f)
            angleX -= Pi;
    } else {
        angleX = turned.y < 0.0f ? -Pi / 2.0 : Pi / 2.0;
    }
}

void Vertex::GetComponents(double& outX, double& outY, double& outZ) const {
    outX = x;
    outY = y;
    outZ = z;
}

double Vertex::Length() const {
    const double dx = x, dy = y, dz = z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A negative length reverses the direction: (1, 0, 0) with -2 becomes (-2, 0, 0).
void Vertex::SetLength(double length) {
    const double current = Length();
    if (current != 0.0) {
        const double f = length / current;
        *this = Vertex(x * f, y * f, z * f);
    } else {
        *this = Vertex(length, 0.0, 0.0);
    }
}

Vertex Vertex::WithLength(double length) const {
    Vertex r = *this;
    r.SetLength(length);
    return r;
}

double Vertex::ComponentSum() const {
    // Casting the first term makes the whole left-to-right sum run in double.
    return static_cast<double>(x) + y + z;
}

Vertex AddVertices(const Vertex& a, const Vertex& b) {
    return Vertex(static_cast<double>(a.x) + b.x, static_cast<double>(a.y) + b.y,
                  static_cast<double>(a.z) + b.z);
}

Vertex SubtractVertices(const Vertex& a, const Vertex& b) {
    return Vertex(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y,
                  static_cast<double>(a.z) - b.z);
}

Vertex NegateVertex(const Vertex& v) {
    Vertex r;
    r.x = -v.x;
    r.y = -v.y;
    r.z = -v.z;
    return r;
}

// The sum is complete before a is assigned, so a and b may be the same vertex.
Vertex AddToVertex(Vertex& a, const Vertex& b) {
    a = AddVertices(a, b);
    return a;
}

Vertex ScaleVertex(const Vertex& v, double s) {
    // The factor is rounded to float, then widened again, so 0.1 multiplies as 0.1f. Normalize and
    // SetLength apply their factors unrounded, so rewriting them with this function could change
    // the last digits.
    const double f = static_cast<float>(s);
    return Vertex(v.x * f, v.y * f, v.z * f);
}

Vertex ScaleVertexLeft(double s, const Vertex& v) {
    return ScaleVertex(v, s);
}

Vertex DivideVertex(const Vertex& v, double s) {
    // Rounded as in ScaleVertex; the divisor must not become 0 as a float.
    const double d = static_cast<float>(s);
    return Vertex(v.x / d, v.y / d, v.z / d);
}

Vertex MultiplyComponents(const Vertex& a, const Vertex& b) {
    return Vertex(static_cast<double>(a.x) * b.x, static_cast<double>(a.y) * b.y,
                  static_cast<double>(a.z) * b.z);
}

double DotProduct(const Vertex& a, const Vertex& b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

// Right-handed: X cross Y gives +Z. Swapping the arguments flips the sign.
Vertex CrossProduct(const Vertex& a, const Vertex& b) {
    const double ax = a.x, ay = a.y, az = a.z;
    const double bx = b.x, by = b.y, bz = b.z;
    return Vertex(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

Vertex PlaneNormal(const Vertex& p1, const Vertex& p2, const Vertex& p3) {
    // The normal points to the side from which p1, p2, p3 run counter-clockwise: (0,0,0), (1,0,0),
    // (0,1,0) give (0, 0, 1). If two points coincide the product is zero, and Normalize leaves it
    // so.
    Vertex n = CrossProduct(p1 - p2, p2 - p3);
    n.Normalize();
    return n;
}

// 0 equals -0, and a vertex with a NaN component is not even equal to itself.
bool VerticesEqual(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

double VertexDistance(const Vertex& a, const Vertex& b) {
    return (a - b).Length();
}

// For A, A, B, C, an n of 2 gives A, B; 4 gives an empty list, as only three are distinct; 0 gives
// A, B, C. Each vertex is compared with all those kept so far, so time grows with the square of
// the distinct count.
std::vector<Vertex> FirstDistinctVertices(const std::vector<Vertex>& vertices, int n) {
    std::vector<Vertex> kept;
    for (const Vertex& v : vertices) {
        if (n > 0 && static_cast<int>(kept.size()) == n)
            break;
        if (std::find(kept.begin(), kept.end(), v) == kept.end())
            kept.push_back(v);
    }
    if (n > 0 && static_cast<int>(kept.size()) < n)
        kept.clear();
    return kept;
}

} // namespace DmData
