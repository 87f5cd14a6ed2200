/*
 * Turns font characters into OpenGL display lists, as line loops or as extruded solids. For each
 * character BuildGlyphMesh has FreeType walk the unscaled outline into a Flattener, which replaces
 * curves by chords in em units. Line format copies these contours; otherwise GLU tessellates them
 * into front and back faces, and each contour edge gives one wall quad. DrawGlyphMesh then sends
 * the mesh to OpenGL, and UseFontOutlines wraps that in a list ending with the advance. Only the
 * drawing steps need a current context; building a mesh makes no GL calls.
 */
#include "Platform/gl/FontOutlines.h"

#include "Platform/richtext/FontFace.h"

#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <deque>

namespace Gl {

namespace {

using Point2 = std::array<double, 2>;
using Contour = std::vector<Point2>;

// Collects the flattened contours of an outline, in em units.
struct Flattener {
    double scale = 1.0;     // em per design unit
    double tolerance = 1.0; // em
    std::vector<Contour> contours;
    Point2 pen{0, 0};

    Point2 ToEm(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }

    // Number of chords that keeps a curve within tolerance, from 1 to 256. For bend 0.5 and
    // tolerance 0.03, 0.5 / 0.12 is about 4.17, its root about 2.04, so 3 chords: the error is at
    // most 0.5 / 36 = 0.014, while 2 chords would allow 0.031. The negated tests also send NaN to
    // the single chord.
    static int Segments(double bend, double tolerance) {
        // Uniform steps keep a chord within bend / (4 n^2) of the curve.
        if (!(bend > 0) || !(tolerance > 0))
            return 1;
        const double n = std::ceil(std::sqrt(bend / (4.0 * tolerance)));
        return static_cast<int>(std::clamp(n, 1.0, 256.0));
    }

    // Skips a point equal to the one before it, so no contour gets zero-length edges in its
    // middle. The pen already stands at that point, so it needs no update.
    void Add(const Point2& p) {
        if (contours.empty())
            contours.emplace_back();
        Contour& c = contours.back();
        if (!c.empty() && c.back() == p)
            return;
        c.push_back(p);
        pen = p;
    }

    void MoveTo(const Point2& p) {
        contours.emplace_back();
        contours.back().push_back(p);
        pen = p;
    }

    // Evaluates the quadratic at even steps from the pen. The start is already in the contour, so
    // i begins at 1. At i = n, u is exactly 0 and the point is exactly the end point, which lets
    // Finish recognise a closed contour by plain equality.
    void Conic(const Point2& c, const Point2& to) {
        const Point2 p0 = pen;
        const double bx = p0[0] - 2 * c[0] + to[0], by = p0[1] - 2 * c[1] + to[1];
        const int n = Segments(std::hypot(bx, by), tolerance);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            Add({u * u * p0[0] + 2 * u * t * c[0] + t * t * to[0],
                 u * u * p0[1] + 2 * u * t * c[1] + t * t * to[1]});
        }
    }

    void Cubic(const Point2& c1, const Point2& c2, const Point2& to) {
        const Point2 p0 = pen;
        // How far the control points are from evenly spaced, at each end of the curve. Both are 0
        // for a straight line in even steps, which then gets one chord.
        const double b1 = std::hypot(p0[0] - 2 * c1[0] + c2[0], p0[1] - 2 * c1[1] + c2[1]);
        const double b2 = std::hypot(c1[0] - 2 * c2[0] + to[0], c1[1] - 2 * c2[1] + to[1]);
        // The second derivative of a cubic is at most 6 max(b1, b2); the
        // quadratic bound takes 2 x the bend, hence the factor 3.
        const int n = Segments(3.0 * std::max(b1, b2), tolerance);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
            Add({a * p0[0] + b * c1[0] + cc * c2[0] + d * to[0],
                 a * p0[1] + b * c1[1] + cc * c2[1] + d * to[1]});
        }
    }

    // Drops the closing point and contours that enclose nothing.
    void Finish() {
        for (Contour& c : contours)
            if (c.size() > 1 && c.front() == c.back())
                c.pop_back();
        std::erase_if(contours, [](const Contour& c) { return c.size() < 3; });
    }
};

// The four callbacks convert design units to em units and pass the points on. Returning 0 tells
// FreeType to continue; another value would stop the decomposition.
int MoveToCb(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->MoveTo(f->ToEm(to));
    return 0;
}
int LineToCb(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->Add(f->ToEm(to));
    return 0;
}
int ConicToCb(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->Conic(f->ToEm(control), f->ToEm(to));
    return 0;
}
int CubicToCb(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->Cubic(f->ToEm(c1), f->ToEm(c2), f->ToEm(to));
    return 0;
}

// Per-call tessellation state: the GLU callbacks reach it through the
// polygon data pointer, never through globals.
struct Tessellation {
    // GLU keeps pointers to the vertices until the polygon ends. A deque doesn't move its elements
    // when it grows at the end; a vector would.
    std::deque<std::array<double, 3>> vertices; // stable addresses for GLU
    std::vector<std::array<double, 2>> triangles;
    bool failed = false;
};

// The primitive type can be ignored, since with an edge flag callback GLU sends only separate
// triangles.
void GLAPIENTRY TessBegin(GLenum, void*) {}
void GLAPIENTRY TessEdgeFlag(GLboolean, void*) {} // its presence makes GLU emit plain triangles
void GLAPIENTRY TessVertex(void* vertex, void* data) {
    const auto* v = static_cast<const double*>(vertex);
    static_cast<Tessellation*>(data)->triangles.push_back({v[0], v[1]});
}
// GLU calls this where contours cross or points merge and a new vertex is needed. The vertex joins
// the same deque so that it lives as long as the others; the blend weights aren't needed, as a
// vertex is only a position.
void GLAPIENTRY TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    t->vertices.push_back({coords[0], coords[1], coords[2]});
    *out = t->vertices.back().data();
}
void GLAPIENTRY TessEnd(void*) {}
void GLAPIENTRY TessError(GLenum, void* data) {
    static_cast<Tessellation*>(data)->failed = true;
}

template <typename F> _GLUfuncptr Callback(F* f) {
    return reinterpret_cast<_GLUfuncptr>(f);
}

// Returns a flat list with three points per triangle, or an empty list on any failure. The
// triangles' winding isn't relied on; BuildGlyphMesh sorts that out.
std::vector<std::array<double, 2>> Tessellate(const std::vector<Contour>& contours) {
    Tessellation t;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return {};
    // Under the nonzero rule overlapping strokes of the same direction stay filled, while an inner
    // contour running the other way cancels to 0 and becomes a hole.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, Callback(&TessBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, Callback(&TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, Callback(&TessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, Callback(&TessCombine));
    gluTessCallback(tess, GLU_TESS_END_DATA, Callback(&TessEnd));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, Callback(&TessError));
    gluTessBeginPolygon(tess, &t);
    for (const Contour& c : contours) {
        gluTessBeginContour(tess);
        for (const Point2& p : c) {
            t.vertices.push_back({p[0], p[1], 0.0});
            // The first pointer gives GLU the coordinates, the second is what TessVertex gets
            // back; both are the same stored vertex.
            gluTessVertex(tess, t.vertices.back().data(), t.vertices.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (t.failed || t.triangles.size() % 3 != 0)
        return {};
    // A member of a local isn't moved implicitly on return, so the move is spelled out to avoid a
    // copy.
    return std::move(t.triangles);
}

// Index 0 means that the font has no glyph. For a symbol font 'A' (0x41) is then looked up again
// as 0xF041.
FT_UInt GlyphIndex(FT_Face face, char32_t c) {
    FT_UInt index = FT_Get_Char_Index(face, c);
    // Symbol fonts map their characters into the private use area.
    if (index == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL && c < 0x100)
        index = FT_Get_Char_Index(face, 0xF000 + c);
    return index;
}

} // namespace

std::size_t GlyphMesh::VertexCount() const {
    std::size_t n = frontTriangles.size() + backTriangles.size() + sideQuads.size();
    for (const auto& c : contours)
        n += c.size();
    return n;
}

// Builds the mesh in em units, with the front at z = 0 and the back at -|extrusion|. Control
// characters and missing glyphs give an empty mesh with default metrics. Once the metrics are
// read, later failures return an empty mesh that still carries them, so the advance is kept.
GlyphMesh BuildGlyphMesh(const RichText::FontFace& face, char32_t character, float deviation, float extrusion,
                         FontFormat format) {
    GlyphMesh mesh;
    if (character < 32)
        return mesh;

    Flattener flat;
    bool trueTypeOrientation = true;
    {
        // The glyph slot belongs to the shared face and is overwritten by the next load, so
        // everything needed from it is copied out before the lock ends.
        RichText::FontFace::Lock lock(face);
        FT_Face ft = lock.Get();
        const FT_UInt index = GlyphIndex(ft, character);
        if (index == 0)
            return mesh;
        if (FT_Load_Glyph(ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
            return mesh;
        FT_GlyphSlot slot = ft->glyph;
        const double em = ft->units_per_EM > 0 ? ft->units_per_EM : 1000.0;
        flat.scale = 1.0 / em;
        // A deviation of 0 or less means one design unit, the finest step of the font's own grid.
        flat.tolerance = deviation > 0 ? deviation : 1.0 / em;
        mesh.metrics.blackBoxX = float(slot->metrics.width / em);
        mesh.metrics.blackBoxY = float(slot->metrics.height / em);
        mesh.metrics.originX = float(slot->metrics.horiBearingX / em);
        mesh.metrics.originY = float(slot->metrics.horiBearingY / em);
        mesh.metrics.cellIncX = float(slot->metrics.horiAdvance / em);
        mesh.metrics.cellIncY = 0;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return mesh;
        FT_Outline_Funcs funcs{};
        funcs.move_to = &MoveToCb;
        funcs.line_to = &LineToCb;
        funcs.conic_to = &ConicToCb;
        funcs.cubic_to = &CubicToCb;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &flat) != 0)
            return mesh;
        // An outline of unknown orientation is treated as TrueType.
        trueTypeOrientation = FT_Outline_Get_Orientation(&slot->outline) != FT_ORIENTATION_POSTSCRIPT;
    }
    flat.Finish();
    if (flat.contours.empty())
        return mesh; // a blank such as the space: advance only

    if (format == FontFormat::Lines) {
        for (const Contour& c : flat.contours) {
            auto& out = mesh.contours.emplace_back();
            for (const Point2& p : c)
                out.push_back({float(p[0]), float(p[1]), 0.f});
        }
        return mesh;
    }

    const float z = -std::fabs(extrusion);
    const auto triangles = Tessellate(flat.contours);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto& a = triangles[i];
        auto b = triangles[i + 1];
        auto c = triangles[i + 2];
        // Twice the signed area, positive for counter-clockwise. For a (0,0), b (0,1), c (1,0) it
        // is 0 * 0 - 1 * 1 = -1, so b and c are swapped. The back face uses the reverse order, to
        // be counter-clockwise when seen from behind.
        const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (area == 0)
            continue;
        if (area < 0)
            std::swap(b, c); // counter-clockwise seen from +z
        const std::array<double, 2>* front[] = {&a, &b, &c};
        const std::array<double, 2>* back[] = {&a, &c, &b};
        for (const auto* p : front)
            mesh.frontTriangles.push_back({float((*p)[0]), float((*p)[1]), 0.f});
        for (const auto* p : back)
            mesh.backTriangles.push_back({float((*p)[0]), float((*p)[1]), z});
    }

    if (z != 0) {
        // Filled on the right of travel (TrueType) or on the left (PostScript);
        // the wall faces away from the filled side.
        for (const Contour& c : flat.contours) {
            for (std::size_t i = 0; i < c.size(); ++i) {
                const Point2& p = c[i];
                // The modulo supplies the closing edge from the last point to the first, which
                // Finish removed as a repeated point.
                const Point2& q = c[(i + 1) % c.size()];
                const double dx = q[0] - p[0], dy = q[1] - p[1];
                const double len = std::hypot(dx, dy);
                if (len == 0)
                    continue;
                // The edge turned by 90 degrees, away from the fill. A TrueType edge going along
                // +x has its fill below, and dx = 1, dy = 0 gives the normal (0, 1), pointing up.
                const float nx = float((trueTypeOrientation ? -dy : dy) / len);
                const float ny = float((trueTypeOrientation ? dx : -dx) / len);
                const GlyphMesh::Point p0{float(p[0]), float(p[1]), 0.f}, p1{float(q[0]), float(q[1]), 0.f};
                const GlyphMesh::Point p2{p1[0], p1[1], z}, p3{p0[0], p0[1], z};
                // (p1 - p0) x (p2 - p1) = z (dy, -dx, 0).
                const bool alongOutward = z * (dy * nx - dx * ny) > 0;
                // Picks the corner order that is counter-clockwise seen from outside, in line with
                // the normal. For the edge (1, 0) with normal (0, 1) and z = -0.5 the value is
                // -0.5 * (0 - 1) = 0.5, so the order p0, p1, p2, p3 stands.
                if (alongOutward)
                    mesh.sideQuads.insert(mesh.sideQuads.end(), {p0, p1, p2, p3});
                else
                    mesh.sideQuads.insert(mesh.sideQuads.end(), {p1, p0, p3, p2});
                // One normal per quad: entry q belongs to sideQuads 4q to 4q + 3, and
                // DrawGlyphMesh relies on the two staying in step.
                mesh.sideNormals.push_back({nx, ny, 0.f});
            }
        }
    }
    return mesh;
}

// Uses immediate mode, so the calls are recorded if a list is being compiled and drawn at once if
// not. The format must be the one the mesh was built with, as it decides which of the arrays are
// read.
void DrawGlyphMesh(const GlyphMesh& mesh, FontFormat format) {
    if (format == FontFormat::Lines) {
        for (const auto& c : mesh.contours) {
            glBegin(GL_LINE_LOOP);
            for (const auto& p : c)
                glVertex3fv(p.data());
            glEnd();
        }
        return;
    }
    if (!mesh.frontTriangles.empty()) {
        glBegin(GL_TRIANGLES);
        glNormal3f(0, 0, 1);
        for (const auto& p : mesh.frontTriangles)
            glVertex3fv(p.data());
        glNormal3f(0, 0, -1);
        for (const auto& p : mesh.backTriangles)
            glVertex3fv(p.data());
        glEnd();
    }
    if (!mesh.sideQuads.empty()) {
        glBegin(GL_QUADS);
        for (std::size_t q = 0; q < mesh.sideNormals.size(); ++q) {
            glNormal3fv(mesh.sideNormals[q].data());
            for (std::size_t k = 0; k < 4; ++k)
                glVertex3fv(mesh.sideQuads[4 * q + k].data());
        }
        glEnd();
    }
}

// Makes lists listBase to listBase + count - 1 for consecutive characters. A non-null metrics must
// have room for count entries. At the first GL error it returns false, leaving the lists made so
// far in place.
bool UseFontOutlines(const RichText::FontFace& face, char32_t first, unsigned count, GLuint listBase,
                     float deviation, float extrusion, FontFormat format, GlyphMetricsFloat* metrics) {
    // Clears errors left by earlier calls, so that the check in the loop sees only its own. The
    // limit of 16 ends the loop even if glGetError keeps reporting an error.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    for (unsigned i = 0; i < count; ++i) {
        const GlyphMesh mesh = BuildGlyphMesh(face, first + i, deviation, extrusion, format);
        if (metrics)
            metrics[i] = mesh.metrics;
        glNewList(listBase + i, GL_COMPILE);
        // A space has no mesh but does have an advance, so its list still moves on. A missing
        // glyph has neither and gets an empty list, which can be called without effect.
        if (!mesh.Empty() || mesh.metrics.cellIncX != 0) {
            DrawGlyphMesh(mesh, format);
            // Moves the current matrix by the advance, so that lists called one after another
            // place their characters side by side.
            glTranslatef(mesh.metrics.cellIncX, mesh.metrics.cellIncY, 0);
        }
        glEndList();
        if (glGetError() != GL_NO_ERROR)
            return false;
    }
    return true;
}

} // namespace Gl
