/*
 * Samples superquadric surfaces on a grid of quads and sends them to GL in immediate mode. The
 * point functions raise sines and cosines to signed powers, Grid evaluates one of them over the u
 * and v ranges, and Emit draws the corners, inside a display list if asked. The sphere, square and
 * torus shortcuts fill the parameters from Whole and draw at once. No state is kept between calls;
 * only the drawing functions need a current GL context.
 */
#include "Server/render/drawing/Superquadric.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace DmRenderer {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Returns no corners for a segment count below 1, which also guards the divisions. A quad's far
// edge is the same sum u + du that becomes the next quad's near edge, so neighbours meet without
// gaps. 2 by 3 segments give 6 quads, 24 corners.
template <typename PointFn> std::vector<SqCorner> Grid(const SqParameters& p, PointFn point) {
    std::vector<SqCorner> corners;
    if (p.uSegments < 1 || p.vSegments < 1)
        return corners;
    corners.reserve(static_cast<std::size_t>(p.uSegments) * static_cast<std::size_t>(p.vSegments) * 4);
    const float du = (p.uEnd - p.uStart) / static_cast<float>(p.uSegments);
    const float dv = (p.vEnd - p.vStart) / static_cast<float>(p.vSegments);
    const float ds = (p.sEnd - p.sStart) / static_cast<float>(p.uSegments);
    const float dt = (p.tEnd - p.tStart) / static_cast<float>(p.vSegments);
    float u = p.uStart, s = p.sStart;
    for (int i = 0; i < p.uSegments; ++i, u += du, s += ds) {
        float v = p.vStart, t = p.tStart;
        for (int j = 0; j < p.vSegments; ++j, v += dv, t += dt) {
            corners.push_back({point(u, v), s, t});
            corners.push_back({point(u + du, v), s + ds, t});
            corners.push_back({point(u + du, v + dv), s + ds, t + dt});
            corners.push_back({point(u, v + dv), s, t + dt});
        }
    }
    return corners;
}

// Normal and texture coordinate must precede the vertex, since glVertex takes the current ones. An
// empty grid still compiles an empty list, replacing the old contents.
void Emit(const std::vector<SqCorner>& corners, const SqParameters& p, bool compile, bool textured) {
    if (compile)
        glNewList(p.listId, GL_COMPILE);
    glBegin(GL_QUADS);
    for (const SqCorner& c : corners) {
        glNormal3f(c.p.nx, c.p.ny, c.p.nz);
        if (textured)
            glTexCoord2f(c.s, c.t);
        glVertex3f(c.p.x, c.p.y, c.p.z);
    }
    glEnd();
    if (compile)
        glEndList();
}

// Leaves the u range at 0 to 0; the caller must set it or every quad has no area.
SqParameters Whole(int uSegments, int vSegments) {
    SqParameters p;
    p.uSegments = uSegments;
    p.vSegments = vSegments;
    p.vStart = -kPi;
    p.vEnd = kPi;
    return p;
}

} // namespace

float SqSign(float x) {
    return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f;
}

float SqAbs(float x) {
    return x < 0.0f ? -x : x;
}

// The power is taken of the absolute value, as pow of a negative base with a fractional exponent
// is NaN; the sign is put back after. A cosine of -0.25 with m = 0.5 gives -0.5.
float SqC(float w, float m) {
    const float c = std::cos(w);
    return SqSign(c) * std::pow(SqAbs(c), m);
}

float SqCT(float w, float m, float alpha) {
    return SqC(w, m) + alpha;
}

float SqS(float w, float m) {
    const float s = std::sin(w);
    return SqSign(s) * std::pow(SqAbs(s), m);
}

// The normal uses the exponents 2 - n and 2 - e and divides by the radii, which must not be zero.
// With n = e = 1 it is (x / a1^2, y / a2^2, z / a3^2), the plain ellipsoid's.
SqPoint SqEllipsoidPoint(float a1, float a2, float a3, float u, float v, float n, float e) {
    SqPoint p;
    p.x = a1 * SqC(u, n) * SqC(v, e);
    p.y = a2 * SqC(u, n) * SqS(v, e);
    p.z = a3 * SqS(u, n);
    p.nx = SqC(u, 2.0f - n) * SqC(v, 2.0f - e) / a1;
    p.ny = SqC(u, 2.0f - n) * SqS(v, 2.0f - e) / a2;
    p.nz = SqS(u, 2.0f - n) / a3;
    return p;
}

// Here e shapes the tube and n the ring, and the scale is the inverse of radius plus alpha. With
// a1 = 1 and alpha = 3 the scale is 0.25: the ring reaches from 0.5 to 1 along x.
SqPoint SqToroidPoint(float a1, float a2, float a3, float u, float v, float n, float e, float alpha) {
    const float A1 = 1.0f / (a1 + alpha);
    const float A2 = 1.0f / (a2 + alpha);
    const float A3 = 1.0f / (a3 + alpha);
    SqPoint p;
    p.x = A1 * SqCT(u, e, alpha) * SqC(v, n);
    p.y = A2 * SqCT(u, e, alpha) * SqS(v, n);
    p.z = A3 * SqS(u, e);
    p.nx = SqC(u, 2.0f - e) * SqC(v, 2.0f - n) / A1;
    p.ny = SqC(u, 2.0f - e) * SqS(v, 2.0f - n) / A2;
    p.nz = SqS(u, 2.0f - e) / A3;
    return p;
}

std::vector<SqCorner> SqEllipsoidGrid(const SqParameters& p) {
    return Grid(p, [&](float u, float v) { return SqEllipsoidPoint(p.a1, p.a2, p.a3, u, v, p.n, p.e); });
}

std::vector<SqCorner> SqToroidGrid(const SqParameters& p) {
    return Grid(p,
                [&](float u, float v) { return SqToroidPoint(p.a1, p.a2, p.a3, u, v, p.n, p.e, p.alpha); });
}

void SqSolidEllipsoid(const SqParameters& p, bool compile, bool textured) {
    Emit(SqEllipsoidGrid(p), p, compile, textured);
}

void SqSolidToroid(const SqParameters& p, bool compile, bool textured) {
    Emit(SqToroidGrid(p), p, compile, textured);
}

// u is a latitude from pole to pole; a full turn would cover the sphere twice.
void SqEllipsoid(float radius, int uSegments, int vSegments, bool textured) {
    SqParameters p = Whole(uSegments, vSegments);
    p.a1 = p.a2 = p.a3 = radius;
    p.uStart = -kPi / 2.0f;
    p.uEnd = kPi / 2.0f;
    SqSolidEllipsoid(p, false, textured);
}

// With e = 0 only the signs of cos v and sin v count: v = 0.3 and v = 1.2 land on the same corner
// of the square.
void SqSquareEllipsoid(float radius, int uSegments, int vSegments, bool textured) {
    SqParameters p = Whole(uSegments, vSegments);
    p.a1 = p.a2 = p.a3 = radius;
    p.uStart = -kPi / 2.0f;
    p.uEnd = kPi / 2.0f;
    p.e = 0.0f;
    SqSolidEllipsoid(p, false, textured);
}

// u goes all round the tube. r = 1 and alpha = 3 give radii of 2 and a scale of 0.2, so a hole of
// radius 0.4 and an outer radius of 0.8.
void SqToroid(float r, float alpha, int uSegments, int vSegments, bool textured) {
    SqParameters p = Whole(uSegments, vSegments);
    p.a1 = p.a2 = p.a3 = (r + alpha) / 2.0f;
    p.alpha = alpha;
    p.uStart = -kPi;
    p.uEnd = kPi;
    SqSolidToroid(p, false, textured);
}

} // namespace DmRenderer
