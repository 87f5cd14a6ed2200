#pragma once
#include <vector>

namespace DmRenderer {

// Rounded bodies as superquadric surfaces in the signed-power form, sampled
// on a grid of quads with normals and texture coordinates. u runs over the
// first angle (s follows it), v over the second (t follows it). All values
// are single precision and accumulated step by step.
struct SqParameters {
    float a1 = 1.0f, a2 = 1.0f, a3 = 1.0f; // radii
    float alpha = 0.0f;                    // the toroid's hole parameter
    float n = 1.0f, e = 1.0f;              // north-south and east-west exponents
    float uStart = 0.0f, uEnd = 0.0f;
    float vStart = 0.0f, vEnd = 0.0f;
    int uSegments = 1, vSegments = 1;
    float sStart = 0.0f, tStart = 0.0f, sEnd = 1.0f, tEnd = 1.0f;
    // The display list compiled into when compiling.
    unsigned listId = 0;
};

// A surface point and its (unnormalised) normal.
struct SqPoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
};

// One quad corner of a grid.
struct SqCorner {
    SqPoint p;
    float s = 0.0f, t = 0.0f;
};

// 1 for x > 0, 0 for 0, -1 for x < 0.
float SqSign(float x);
float SqAbs(float x);
// sign(cos w) |cos w|^m; 0^0 is 1.
float SqC(float w, float m);
float SqCT(float w, float m, float alpha);
// sign(sin w) |sin w|^m.
float SqS(float w, float m);

SqPoint SqEllipsoidPoint(float a1, float a2, float a3, float u, float v, float n, float e);
SqPoint SqToroidPoint(float a1, float a2, float a3, float u, float v, float n, float e, float alpha);

// The grid's quads, four corners each, in drawing order: (u, v), (u + du, v),
// (u + du, v + dv), (u, v + dv).
std::vector<SqCorner> SqEllipsoidGrid(const SqParameters& p);
std::vector<SqCorner> SqToroidGrid(const SqParameters& p);

// Draws the grid as one GL_QUADS (into the parameters' list when compiling);
// textured sends the texture coordinates.
void SqSolidEllipsoid(const SqParameters& p, bool compile, bool textured);
void SqSolidToroid(const SqParameters& p, bool compile, bool textured);

// A sphere of the radius over the whole u and v range.
void SqEllipsoid(float radius, int uSegments, int vSegments, bool textured);
// The same with square cross-sections about its axis (e = 0).
void SqSquareEllipsoid(float radius, int uSegments, int vSegments, bool textured);
// A torus with radii (r + alpha) / 2 and that alpha.
void SqToroid(float r, float alpha, int uSegments, int vSegments, bool textured);

} // namespace DmRenderer
