/*
 * Turns vertex lists and display properties into immediate-mode OpenGL calls, with GLU for concave
 * polygons and spheres and GLE for tubes. The body methods loop over ApplyDisplayProperties and
 * send the same geometry once per pass, while outlines go through DrawTube in the line colour.
 * Slabs and round bodies first compute their points, then hand them to the polygon, strip and tube
 * methods. The tessellator and the quadric are made at first use, shared by later calls and freed
 * by ReleaseTessellator. GetPassType steers colours and subdivision, so the pass type must be
 * settled before drawing starts.
 */
#include "Server/render/drawing/DrawingOperations.h"

#include "Server/model/base/AngleMath.h"
#include "Server/render/drawing/ApplyDisplayProperties.h"
#include "Server/render/drawing/Superquadric.h"
#include "Server/render/drawing/TubeCapture.h"

#include <GL/gl.h>
#include <GL/gle.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace DmRenderer {

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// An empty list returns the untouched start value instead of dividing by zero.
DmData::Vertex Mean(const VertexList& points) {
    DmData::Vertex sum;
    for (const DmData::Vertex& p : points)
        sum += p;
    return points.empty() ? sum : sum / static_cast<double>(points.size());
}

// Widens to double before multiplying, because IsConvex compares the products with very small
// tolerances.
double Dot(const DmData::Vertex& a, const DmData::Vertex& b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

DmData::Vertex Cross(const DmData::Vertex& a, const DmData::Vertex& b) {
    return DmData::Vertex(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y,
                          static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z,
                          static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x);
}

// GLU tessellator callbacks.
void TessBegin(GLenum type) {
    glBegin(type);
}
void TessEnd() {
    glEnd();
}
// Errors are swallowed: a polygon GLU cannot handle stays partly or wholly undrawn, and the caller
// is not told.
void TessError(GLenum) {}

} // namespace

DrawingOperations::~DrawingOperations() {
    ReleaseTessellator();
}

// Frees the quadric as well as the tessellator. Clearing both pointers makes a second call do
// nothing and lets Tessellate and Sphere create new objects later.
void DrawingOperations::ReleaseTessellator() {
    if (tess_)
        gluDeleteTess(tess_);
    tess_ = nullptr;
    if (quadric_)
        gluDeleteQuadric(quadric_);
    quadric_ = nullptr;
}

// --- Colour and transformation ------------------------------------------------------------------

void DrawingOperations::SetColor(DmData::COLORREF rgb, double alpha) {
    GLfloat c[4];
    // Passes 2 and 3 ignore the colour and draw black, so anything that sets its colour here joins
    // in those passes without knowing about them.
    switch (GetPassType()) {
    case 2:
        c[0] = c[1] = c[2] = 0.0f;
        // Squeezes alpha into 0.8 to 1: an alpha of 0 gives 0.8, 0.5 gives 0.9 and 1 stays 1.
        c[3] = static_cast<GLfloat>(0.2 * alpha + 0.8);
        break;
    case 3:
        c[0] = c[1] = c[2] = 0.0f;
        c[3] = 1.0f;
        break;
    default:
        // A COLORREF holds red in its lowest byte, then green, then blue.
        c[0] = (rgb & 0xFF) / 255.0f;
        c[1] = ((rgb >> 8) & 0xFF) / 255.0f;
        c[2] = ((rgb >> 16) & 0xFF) / 255.0f;
        c[3] = IsTransparencyOn() ? static_cast<GLfloat>(alpha) : 1.0f;
        break;
    }
    // With lighting the front material's ambient and diffuse colours track
    // the current colour (colour material): material calls recorded in
    // display lists are not reliably ordered with the geometry around them.
    glColor4fv(c);
}

// The result tells the caller whether to draw at all. DrawTube and DrawTubesToPoint pass the line
// as a fill, so for them false means there is no line.
bool DrawingOperations::ApplyFillColor(const DmData::DisplayProperties& properties) {
    if (!properties.HasFill())
        return false;
    SetColor(properties.GetFillColor().GetRgb(), properties.GetTransparency());
    return true;
}

void DrawingOperations::Translate(const DmData::Vertex& v) {
    glTranslatef(v.x, v.y, v.z);
}

void DrawingOperations::Rotate(double degrees, const DmData::Vertex& axis) {
    glRotatef(static_cast<GLfloat>(degrees), axis.x, axis.y, axis.z);
}

// Turns the reference by the direction's own angles, first about y and then about x. What is left
// of it in the xy plane gives the roll. RotateToDirection and RingPoints undo these turns in the
// opposite order, so a change of order or sign here must be made in both.
void DrawingOperations::DirectionAngles(const DmData::Vertex& direction, const DmData::Vertex& reference,
                                        double& angleY, double& angleX, double& roll) {
    direction.GetDirectionAngles(angleY, angleX);
    DmData::Vertex r = reference;
    r.RotateY(angleY);
    r.RotateX(angleX);
    roll = DmData::AngleOf(r.x, r.y);
}

void DrawingOperations::RotateToDirection(const DmData::Vertex& direction, const DmData::Vertex& reference) {
    double angleY, angleX, roll;
    DirectionAngles(direction, reference, angleY, angleX, roll);
    // GL applies the last rotation to the vertices first: the roll about z, then x, then y. That
    // is the order in which RingPoints turns its points, so spheres and cylinders with the same
    // direction and reference line up.
    glRotatef(static_cast<GLfloat>(-angleY * kRadToDeg), 0.0f, 1.0f, 0.0f);
    glRotatef(static_cast<GLfloat>(-angleX * kRadToDeg), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<GLfloat>(roll * kRadToDeg), 0.0f, 0.0f, 1.0f);
}

// --- Vertices and simple primitives -------------------------------------------------------------

void DrawingOperations::Normal(const DmData::Vertex& n) {
    glNormal3f(n.x, n.y, n.z);
}

// The normal is GL state and stays in force until replaced, so one call ahead of a primitive
// covers all its vertices. The order of the points decides which way it faces.
void DrawingOperations::NormalOfTriangle(const DmData::Vertex& a, const DmData::Vertex& b,
                                         const DmData::Vertex& c) {
    Normal(DmData::PlaneNormal(a, b, c));
}

void DrawingOperations::Vertex(const DmData::Vertex& v) {
    glVertex3f(v.x, v.y, v.z);
}

// Only emits vertices, so it has to run between glBegin and glEnd.
void DrawingOperations::Vertices(const VertexList& list) {
    for (const DmData::Vertex& v : list)
        Vertex(v);
}

void DrawingOperations::TexVertex(double s, double t, const DmData::Vertex& v) {
    // glVertex takes over the coordinate current at that moment, so the coordinate has to be set
    // first.
    glTexCoord2f(static_cast<GLfloat>(s), static_cast<GLfloat>(t));
    Vertex(v);
}

void DrawingOperations::LineLoop(const VertexList& list) {
    if (list.empty())
        return;
    glBegin(GL_LINE_LOOP);
    Vertices(list);
    glEnd();
}

void DrawingOperations::Triangle(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c) {
    glBegin(GL_TRIANGLES);
    Vertex(a);
    Vertex(b);
    Vertex(c);
    glEnd();
}

void DrawingOperations::TriangleWithNormal(const DmData::Vertex& a, const DmData::Vertex& b,
                                           const DmData::Vertex& c) {
    NormalOfTriangle(a, b, c);
    Triangle(a, b, c);
}

// Takes four vertices for each quad; GL ignores an incomplete group at the end.
void DrawingOperations::Quads(const VertexList& list) {
    glBegin(GL_QUADS);
    Vertices(list);
    glEnd();
}

void DrawingOperations::Quad(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c,
                             const DmData::Vertex& d, bool textured) {
    glBegin(GL_QUADS);
    if (textured) {
        TexVertex(0, 0, a);
        TexVertex(1, 0, b);
        TexVertex(1, 1, c);
        TexVertex(0, 1, d);
    } else {
        Vertex(a);
        Vertex(b);
        Vertex(c);
        Vertex(d);
    }
    glEnd();
}

// The normal comes from the first three corners alone, so the fourth should lie in their plane for
// the shading to fit.
void DrawingOperations::QuadWithNormal(const DmData::Vertex& a, const DmData::Vertex& b,
                                       const DmData::Vertex& c, const DmData::Vertex& d, bool textured) {
    NormalOfTriangle(a, b, c);
    Quad(a, b, c, d, textured);
}

void DrawingOperations::TexTriangle(const TexPoint& a, const TexPoint& b, const TexPoint& c) {
    glBegin(GL_TRIANGLES);
    TexVertex(a.s, a.t, a.v);
    TexVertex(b.s, b.t, b.v);
    TexVertex(c.s, c.t, c.v);
    glEnd();
}

void DrawingOperations::TexTriangleWithNormal(const TexPoint& a, const TexPoint& b, const TexPoint& c) {
    NormalOfTriangle(a.v, b.v, c.v);
    TexTriangle(a, b, c);
}

// The corners run around the texture rectangle: a gets (s0, t0) and c, opposite to it, gets (s1,
// t1). Swapping s0 and s1 mirrors the image.
void DrawingOperations::TexQuad(const DmData::Vertex& a, const DmData::Vertex& b, const DmData::Vertex& c,
                                const DmData::Vertex& d, double s0, double t0, double s1, double t1) {
    glBegin(GL_QUADS);
    TexVertex(s0, t0, a);
    TexVertex(s1, t0, b);
    TexVertex(s1, t1, c);
    TexVertex(s0, t1, d);
    glEnd();
}

// --- Strips -------------------------------------------------------------------------------------

std::pair<TexCoord, TexCoord> DrawingOperations::SideStripTexCoords(bool along, bool flip, double t0,
                                                                    double t1, int i, int m) {
    // Share of the way along the strip, from 0 at the first point to 1 at the last: point 1 of 5
    // gives I = 0.25 and J = 0.75. A single point gives 0 instead of a division by zero.
    const double I = m > 1 ? static_cast<double>(i) / (m - 1) : 0.0;
    const double J = 1.0 - I;
    // The first coordinate of the pair belongs to the second outline, the other to the first
    // outline. With t0 = 0, t1 = 1 and I = 0.25 this case returns (0.25, 1) and (0.25, 0), and
    // along without flip returns (0.75, 0) and (0.75, 1): the image turned by half a turn.
    if (along && flip)
        return {{I, t1}, {I, t0}};
    if (along)
        return {{J, t0}, {J, t1}};
    if (flip)
        return {{t1, J}, {t0, J}};
    return {{t0, I}, {t1, I}};
}

VertexList DrawingOperations::SideStripNormals(const VertexList& first, const VertexList& second) {
    const std::size_t m = std::min(first.size(), second.size());
    // One point spans no face; SideStrip takes the empty result as nothing to draw.
    if (m < 2)
        return {};
    VertexList faces;
    faces.reserve(m + 1);
    // Each face uses two points of the first outline and one of the second. A cone, whose second
    // ring shrinks to a point, therefore still gets proper normals, while the first outline needs
    // real extent.
    for (std::size_t i = 0; i + 1 < m; ++i)
        faces.push_back(DmData::PlaneNormal(second[i], first[i], first[i + 1]));
    VertexList extended;
    // Wraps the face list around so that a closed ring has no visible seam. Five points make faces
    // f0 to f3, extended to f3, f0, f1, f2, f3, f0. Points 0 and 4, which coincide in a closed
    // ring, then both average f3 and f0.
    extended.push_back(faces.back());
    extended.insert(extended.end(), faces.begin(), faces.end());
    extended.push_back(faces.front());
    VertexList normals;
    for (std::size_t i = 0; i < m; ++i)
        normals.push_back((extended[i] + extended[i + 1]) * 0.5);
    return normals;
}

void DrawingOperations::SideStrip(const VertexList& first, const VertexList& second, bool textured,
                                  bool along, bool flip, double t0, double t1) {
    const VertexList normals = SideStripNormals(first, second);
    if (normals.empty())
        return;
    const int m = static_cast<int>(normals.size());
    glBegin(GL_QUAD_STRIP);
    // Sends the second outline's point before the first's, which gives the quads the same winding
    // as the triangles the normals were computed from. Swapping the two would turn the faces
    // against their normals.
    for (int i = 0; i < m; ++i) {
        Normal(normals[static_cast<std::size_t>(i)]);
        const auto [ts, tf] = SideStripTexCoords(along, flip, t0, t1, i, m);
        if (textured)
            glTexCoord2d(ts.s, ts.t);
        Vertex(second[static_cast<std::size_t>(i)]);
        if (textured)
            glTexCoord2d(tf.s, tf.t);
        Vertex(first[static_cast<std::size_t>(i)]);
    }
    glEnd();
}

void DrawingOperations::SideStripToPoint(const VertexList& list, const DmData::Vertex& apex, bool textured,
                                         bool along, bool flip, double t0, double t1) {
    // Repeating the apex for each point collapses the quads to triangles, yet each copy keeps its
    // own normal and texture coordinate.
    SideStrip(list, VertexList(list.size(), apex), textured, along, flip, t0, t1);
}

// --- Polygons -----------------------------------------------------------------------------------

VertexList DrawingOperations::PolygonNormals(const VertexList& points, double bulge) {
    // Three distinct points are needed to fix the plane. With fewer the result is empty, and
    // Polygon then draws nothing.
    const VertexList distinct = DmData::FirstDistinctVertices(points, 3);
    if (distinct.size() < 3)
        return {};
    const DmData::Vertex n = DmData::PlaneNormal(distinct[0], distinct[1], distinct[2]);
    if (bulge == 0.0)
        return VertexList(points.size(), n);
    // The normals of a dome whose centre lies behind the face.
    const DmData::Vertex c = Mean(points);
    VertexList normals;
    normals.reserve(points.size());
    for (const DmData::Vertex& p : points) {
        // The dome's centre lies behind the mean point by bulge times the distance of p from that
        // mean. With a bulge of 1 the normal at each corner leans outwards by 45 degrees, with 2
        // by about 27. Larger values therefore look flatter, and 0 is handled apart as a plain
        // face.
        DmData::Vertex d = p - (c - n * ((p - c).Length() * bulge));
        d.Normalize();
        normals.push_back(d);
    }
    return normals;
}

bool DrawingOperations::IsConvex(const VertexList& points, const DmData::Vertex& normal) {
    // Consecutive duplicates do not turn.
    VertexList p;
    for (const DmData::Vertex& v : points)
        if (p.empty() || !(p.back() == v))
            p.push_back(v);
    // Closes the ring too: a last point equal to the first would add an edge of zero length.
    while (p.size() > 1 && p.front() == p.back())
        p.pop_back();
    const std::size_t n = p.size();
    // A triangle, or anything less, cannot be concave.
    if (n < 4)
        return true;
    int sign = 0;
    double turning = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const DmData::Vertex a = p[(i + 1) % n] - p[i];
        const DmData::Vertex b = p[(i + 2) % n] - p[(i + 1) % n];
        // Positive for a turn one way about the normal and negative for the other; two real turns
        // of opposite sign prove a concave corner.
        const double cross = Dot(Cross(a, b), normal);
        const double scale = a.Length() * b.Length();
        // The tolerance grows with both edge lengths, so points in a straight row count as no turn
        // at any size of outline.
        if (std::abs(cross) > 1e-9 * scale) {
            const int s = cross > 0.0 ? 1 : -1;
            if (sign != 0 && s != sign)
                return false;
            sign = s;
        }
        // Sums the signed turning angles. A convex outline reaches 2 pi, about 6.28, while a
        // five-pointed star turns by 144 degrees five times, 4 pi, with each turn the same way and
        // so unnoticed by the sign test.
        turning += std::atan2(cross, Dot(a, b));
    }
    // A star turns more than once around.
    return std::abs(turning) < 2.0 * 3.14159265358979323846 + 0.1;
}

void DrawingOperations::Polygon(const VertexList& points, double bulge, bool textured,
                                const TexCoordList& texCoords) {
    const VertexList normals = PolygonNormals(points, bulge);
    if (normals.empty())
        return;
    // Too few coordinates for the points means none are used, so the index below cannot run past
    // the list.
    const bool withCoords = textured && texCoords.size() >= points.size();
    // Non-empty normals already prove that three distinct points exist, so indexes 0 to 2 are
    // valid.
    const VertexList distinct = DmData::FirstDistinctVertices(points, 3);
    if (IsConvex(points, DmData::PlaneNormal(distinct[0], distinct[1], distinct[2]))) {
        glBegin(GL_POLYGON);
        for (std::size_t i = 0; i < points.size(); ++i) {
            Normal(normals[i]);
            if (withCoords)
                glTexCoord2d(texCoords[i].s, texCoords[i].t);
            Vertex(points[i]);
        }
        glEnd();
        return;
    }
    // A fan of a concave outline fills outside it: tessellate instead.
    std::deque<TessVertex> vertices;
    for (std::size_t i = 0; i < points.size(); ++i) {
        TessVertex v{{points[i].x, points[i].y, points[i].z},
                     withCoords ? texCoords[i].s : 0.0,
                     withCoords ? texCoords[i].t : 0.0,
                     {normals[i].x, normals[i].y, normals[i].z}};
        vertices.push_back(v);
    }
    TessState state;
    state.textured = withCoords;
    // The bulge may give each point its own normal, unlike in TessPolygon, where one normal serves
    // the whole face.
    state.perVertexNormals = true;
    Tessellate(vertices, {points.size()}, state);
}

void DrawingOperations::TessPolygon(const std::vector<VertexList>& contours, const DmData::Vertex& normal,
                                    bool textured, const std::vector<TexCoordList>& texCoords) {
    // A contour without area fills nothing; fed to the tessellator while a
    // display list is compiled it corrupts the list (Mesa).
    auto hasArea = [](const VertexList& contour) {
        // Takes the line through the first two distinct points and looks for a point off it. Since
        // a cross product is the two lengths times the sine of the angle, the test asks for a sine
        // above 1e-9, whatever the size of the contour.
        const VertexList d = DmData::FirstDistinctVertices(contour, 2);
        if (d.size() < 2)
            return false;
        const DmData::Vertex along = d[1] - d[0];
        const double tolerance = 1e-9 * along.Length();
        for (const DmData::Vertex& p : contour)
            if (Cross(along, p - d[0]).Length() > tolerance * (p - d[0]).Length())
                return true;
        return false;
    };
    // Without an outer contour nothing is drawn, even if the holes have area.
    if (contours.empty() || !hasArea(contours[0]))
        return;
    std::deque<TessVertex> vertices;
    std::vector<std::size_t> sizes;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const VertexList& contour = contours[c];
        // Skips a flat hole but keeps counting c, so texCoords[c] still belongs to contours[c].
        if (!hasArea(contour))
            continue;
        const bool withCoords = textured && c < texCoords.size() && texCoords[c].size() >= contour.size();
        for (std::size_t i = 0; i < contour.size(); ++i) {
            TessVertex v{{contour[i].x, contour[i].y, contour[i].z},
                         withCoords ? texCoords[c][i].s : 0.0,
                         withCoords ? texCoords[c][i].t : 0.0,
                         {normal.x, normal.y, normal.z}};
            vertices.push_back(v);
        }
        sizes.push_back(contour.size());
    }
    // Set once before the tessellator's glBegin, where it stays in force for all the triangles
    // produced.
    Normal(normal);
    TessState state;
    state.textured = textured;
    Tessellate(vertices, sizes, state);
}

void DrawingOperations::Tessellate(std::deque<TessVertex>& vertices, const std::vector<std::size_t>& sizes,
                                   TessState& state) {
    // Made on first use and kept, with its callbacks, for later polygons. If GLU cannot create
    // one, the polygon is skipped and the next call tries again.
    if (!tess_) {
        tess_ = gluNewTess();
        if (!tess_)
            return;
        using Fn = _GLUfuncptr;
        gluTessCallback(tess_, GLU_TESS_BEGIN, reinterpret_cast<Fn>(&TessBegin));
        gluTessCallback(tess_, GLU_TESS_END, reinterpret_cast<Fn>(&TessEnd));
        gluTessCallback(tess_, GLU_TESS_ERROR, reinterpret_cast<Fn>(&TessError));
        // The DATA variants also receive the pointer given to gluTessBeginPolygon, here the state.
        // That is how static callbacks learn about texturing and normals and where to store new
        // vertices.
        gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<Fn>(&TessVertexCallback));
        gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<Fn>(&TessCombineCallback));
    }
    // No winding rule is set here, so GLU's default odd rule applies: a contour inside another
    // becomes a hole whichever way it runs.
    gluTessBeginPolygon(tess_, &state);
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        gluTessBeginContour(tess_);
        // The index at runs on through all contours: sizes 4 and 3 take vertices 0 to 3 and then 4
        // to 6. GLU keeps the addresses handed over here, so the deque must stay unchanged until
        // the polygon has ended.
        for (std::size_t i = 0; i < size; ++i, ++at)
            gluTessVertex(tess_, vertices[at].xyz, &vertices[at]);
        gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    // The output callbacks read the combined vertices up to gluTessEndPolygon, so they may be
    // dropped only after it.
    state.combined.clear();
}

void DrawingOperations::TessVertexCallback(void* vertex, void* polygon) {
    const TessVertex& v = *static_cast<const TessVertex*>(vertex);
    const TessState& state = *static_cast<const TessState*>(polygon);
    // Normal and texture coordinate go first because glVertex completes the vertex with whatever
    // is current.
    if (state.perVertexNormals)
        glNormal3fv(v.normal);
    if (state.textured)
        glTexCoord2d(v.s, v.t);
    glVertex3dv(v.xyz);
}

void DrawingOperations::TessCombineCallback(double coords[3], void* data[4], float weight[4], void** out,
                                            void* polygon) {
    TessState& state = *static_cast<TessState*>(polygon);
    // GLU calls this where edges cross or vertices merge, and cannot go on at a crossing without a
    // new vertex. Coordinates and normal are the weighted mix of up to four neighbours: weights of
    // 0.25 on s values 0, 1, 0 and 1 give s = 0.5.
    TessVertex r{{coords[0], coords[1], coords[2]}, 0.0, 0.0, {0.0f, 0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        const TessVertex* d = static_cast<const TessVertex*>(data[i]);
        if (!d)
            continue;
        r.s += weight[i] * d->s;
        r.t += weight[i] * d->t;
        for (int k = 0; k < 3; ++k)
            r.normal[k] += weight[i] * d->normal[k];
    }
    // GLU uses this address later, after more vertices may have been added. The container must
    // therefore keep its elements in place as it grows.
    state.combined.push_back(r);
    *out = &state.combined.back();
}

// --- Slabs --------------------------------------------------------------------------------------

DmData::DisplayProperties DrawingOperations::EffectiveSideProps(const DmData::DisplayProperties& properties,
                                                                bool useLineColour) {
    // Falls back to the ordinary fill when there is no line whose colour could be used.
    if (!useLineColour || !properties.HasLine())
        return properties;
    DmData::DisplayProperties side = properties.LineAsFill();
    // Mixes the line colour half and half with light grey, so the sides stand out from the
    // outline: black becomes about 110 in each channel.
    side.SetFillColor(
        DmData::Color(DmData::BlendRgb(side.GetFillColor().GetRgb(), DmData::MakeRgb(220, 220, 220), 0.5)));
    return side;
}

TexCoordList DrawingOperations::SideTexCoords(bool textured, const TexCoordList& coords, int i, int j) {
    // Rejects missing coordinates as well as negative or too large indexes; the empty result makes
    // the side be drawn without coordinates.
    if (!textured || i < 0 || j < 0 || static_cast<std::size_t>(std::max(i, j)) >= coords.size())
        return {};
    const double si = coords[static_cast<std::size_t>(i)].s, ti = coords[static_cast<std::size_t>(i)].t;
    const double sj = coords[static_cast<std::size_t>(j)].s, tj = coords[static_cast<std::size_t>(j)].t;
    // The four results belong to front i, back i, back j and front j. The image runs along the
    // edge in t if t changes at all, otherwise in s, and the other coordinate spans the depth. An
    // edge from (0, 0) to (1, 0) gives (0, 1), (0, 0), (1, 0), (1, 1). Equal end coordinates give
    // nothing to run along.
    if (ti < tj)
        return {{0, ti}, {1, ti}, {1, tj}, {0, tj}};
    if (ti > tj)
        return {{1, ti}, {0, ti}, {0, tj}, {1, tj}};
    if (si < sj)
        return {{si, 1}, {si, 0}, {sj, 0}, {sj, 1}};
    if (si > sj)
        return {{si, 0}, {si, 1}, {sj, 1}, {sj, 0}};
    return {};
}

// Faces, sides and outline of a slab; with a normal the faces are
// tessellated with holes (contours after the first), else the one contour is
// a polygon with the bulge.
void DrawingOperations::SlabFaces(const DmData::Vertex& centre, const DmData::Vertex& halfDepth,
                                  const DmData::Vertex* normal, const std::vector<VertexList>& contours,
                                  double bulge, const DmData::DisplayProperties& properties,
                                  const SlabStyle& style, const std::vector<TexCoordList>& texCoords) {
    std::vector<VertexList> fronts, backs, backsReversed;
    std::vector<TexCoordList> backCoords;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        VertexList front, back;
        for (const DmData::Vertex& p : contours[c]) {
            // The front lies on the minus side of halfDepth and the back on the plus side, so the
            // sign of halfDepth decides which face gets the front texture.
            front.push_back(p + centre - halfDepth);
            back.push_back(p + centre + halfDepth);
        }
        // Running the outline backwards makes the back face look the opposite way from the front.
        // The unreversed copy stays in backs, because the sides and struts pair its points with
        // the front by index.
        backsReversed.emplace_back(back.rbegin(), back.rend());
        TexCoordList coords;
        // Reversed along with the points, and mirrored in s so that the image reads the right way
        // round from behind: (0.25, 0.5) becomes (0.75, 0.5). A contour without coordinates still
        // gets an empty entry, which keeps backCoords in step with the contours.
        if (c < texCoords.size())
            for (auto it = texCoords[c].rbegin(); it != texCoords[c].rend(); ++it)
                coords.push_back({1.0 - it->s, it->t});
        backCoords.push_back(coords);
        fronts.push_back(std::move(front));
        backs.push_back(std::move(back));
    }
    // Outlives the lambda's calls, which return a reference to it for contours that have no
    // coordinates.
    static const TexCoordList kNoCoords;
    auto coordsOf = [&](std::size_t c) -> const TexCoordList& {
        return c < texCoords.size() ? texCoords[c] : kNoCoords;
    };

    if (properties.HasFill() && !contours.empty()) {
        // The front finishes all its passes before the back starts, since the two may have
        // different textures and so different numbers of passes.
        for (ApplyDisplayProperties a(*this, properties, style.frontTexture); a.NextPass();) {
            if (normal)
                TessPolygon(fronts, *normal, a.IsTexturedPass(), texCoords);
            else
                Polygon(fronts[0], bulge, a.IsTexturedPass(), coordsOf(0));
        }
        for (ApplyDisplayProperties a(*this, properties, style.backTexture); a.NextPass();) {
            if (normal)
                TessPolygon(backsReversed, -*normal, a.IsTexturedPass(), backCoords);
            else
                Polygon(backsReversed[0], bulge, a.IsTexturedPass(), backCoords[0]);
        }
    }
    if (style.sides) {
        const DmData::DisplayProperties sideProps = EffectiveSideProps(properties, style.useLineColour);
        if (sideProps.HasFill()) {
            for (ApplyDisplayProperties a(*this, sideProps, style.sideTexture); a.NextPass();) {
                for (std::size_t c = 0; c < contours.size(); ++c) {
                    const VertexList& front = fronts[c];
                    const VertexList& back = backs[c];
                    const std::size_t n = front.size();
                    for (std::size_t i = 0; i < n; ++i) {
                        // The last point joins up with the first, so an outline should not repeat
                        // its first point at the end.
                        const std::size_t j = (i + 1) % n;
                        VertexList quad = {front[i], back[i], back[j], front[j]};
                        TexCoordList coords = SideTexCoords(a.IsTexturedPass(), coordsOf(c),
                                                            static_cast<int>(i), static_cast<int>(j));
                        // The sides of holes face into the hole.
                        if (c > 0) {
                            // This only works if holes run the same way round as the outer
                            // contour. The coordinates are reversed with the corners so that each
                            // keeps its own.
                            std::reverse(quad.begin(), quad.end());
                            std::reverse(coords.begin(), coords.end());
                        }
                        // A bulge rounds the shading of the sides too; slabs with holes keep
                        // theirs flat.
                        Polygon(quad, normal ? 0.0 : bulge, !coords.empty(), coords);
                    }
                }
            }
        }
    }
    // Independent of the fill, so a slab without fill still shows its edges.
    if (style.outline && properties.HasLine()) {
        for (std::size_t c = 0; c < contours.size(); ++c) {
            DrawTube(fronts[c], true, false, properties, style.roundJoins);
            DrawTube(backs[c], true, false, properties, style.roundJoins);
            if (style.struts)
                DrawStruts(fronts[c], backs[c], properties, false);
        }
    }
}

void DrawingOperations::Slab(const DmData::Vertex& centre, const DmData::Vertex& halfDepth,
                             const VertexList& outline, double bulge,
                             const DmData::DisplayProperties& properties, const SlabStyle& style,
                             const TexCoordList& texCoords) {
    // The null normal selects the polygon route, where the plane is worked out from the outline
    // itself.
    SlabFaces(centre, halfDepth, nullptr, {outline}, bulge, properties, style, {texCoords});
}

void DrawingOperations::SlabWithHoles(const DmData::Vertex& centre, const DmData::Vertex& halfDepth,
                                      const DmData::Vertex& normal, const std::vector<VertexList>& contours,
                                      const DmData::DisplayProperties& properties, const SlabStyle& style,
                                      const std::vector<TexCoordList>& texCoords) {
    SlabFaces(centre, halfDepth, &normal, contours, 0.0, properties, style, texCoords);
}

// --- Round bodies -------------------------------------------------------------------------------

void DrawingOperations::RingPoints(bool apexMode, bool partial, const DmData::Vertex& base,
                                   const DmData::Vertex& top, const DmData::Vertex& reference, double start,
                                   double end, double r1, double r2, int segments, VertexList& ring1,
                                   VertexList& ring2) {
    ring1.clear();
    ring2.clear();
    // Keeps the divisions by segments below defined for zero or negative values.
    segments = std::max(segments, 1);
    double angleY, angleX, roll;
    DirectionAngles(top - base, reference, angleY, angleX, roll);
    int n = segments;
    double step = DmData::TwoPi / segments;
    if (partial) {
        // Moves the first point to the start angle, counted from the reference direction.
        roll += start;
        const double sweep = DmData::AngleDifference(start, end);
        // Keeps the angular step close to that of a full circle, but uses at least three steps.
        // With 36 segments a sweep of 95 degrees gives 9.5, cut to 9 steps of about 10.6 degrees,
        // so the last point falls on the end angle. With 8 segments the same sweep would give 2
        // and is raised to 3.
        n = static_cast<int>(std::max(sweep / (DmData::TwoPi / segments), 3.0));
        step = sweep / n;
    }
    // Runs to n inclusive and so makes n + 1 points. On a full circle the last repeats the first,
    // which closes the strip and which SideStripNormals counts on.
    for (int i = 0; i <= n; ++i) {
        DmData::Vertex u(1.0, 0.0, 0.0);
        u.RotateZ(i * step + roll);
        u.RotateX(-angleX);
        u.RotateY(-angleY);
        ring1.push_back(base + u * r1);
        // For a disc or sector the second ring is just the centre repeated, so the side strip
        // between the rings becomes the flat face itself.
        ring2.push_back(apexMode ? base : top + u * r2);
    }
}

void DrawingOperations::RingBody(bool apexMode, bool partial, const DmData::Vertex& base,
                                 const DmData::Vertex& top, const DmData::Vertex& reference, double start,
                                 double end, double r1, double r2, int segments,
                                 const DmData::DisplayProperties& properties, unsigned sideTexture,
                                 unsigned faceTexture, const StripTexturing& strip) {
    VertexList ring1, ring2;
    RingPoints(apexMode, partial, base, top, reference, start, end, r1, r2, segments, ring1, ring2);
    // Index of the last ring point, taken before the outline code appends a centre or removes a
    // point.
    const std::size_t n = ring1.size() - 1;
    // Only a sector with height has flat faces where it is cut; a flat sector has just edges
    // there.
    const bool cutFaces = partial && !apexMode;
    if (properties.HasFill()) {
        if (cutFaces) {
            for (ApplyDisplayProperties a(*this, properties, faceTexture); a.NextPass();) {
                // One face at the start angle and one at the end. The second lists its axis
                // corners between the ring corners, so that the two faces look away from the body
                // on opposite sides.
                QuadWithNormal(base, ring1[0], ring2[0], top, a.IsTexturedPass());
                QuadWithNormal(ring1[n], base, top, ring2[n], a.IsTexturedPass());
            }
        }
        for (ApplyDisplayProperties a(*this, properties, sideTexture); a.NextPass();)
            SideStrip(ring1, ring2, a.IsTexturedPass(), strip.along, strip.flip, strip.t0, strip.t1);
    }
    if (!properties.HasLine())
        return;
    if (partial) {
        // The outline of a pie: the arc and its centre.
        ring1.push_back(base);
        if (!apexMode)
            ring2.push_back(top);
    } else if (apexMode) {
        // Rings of full cylinders keep their repeated point; DrawTube removes it through
        // WithoutRepeats.
        ring1.pop_back(); // repeats the first point
    }
    // A ring of radius zero, such as the tip of a cone, has no outline to draw.
    if (r1 > 0.0)
        DrawTube(ring1, true, true, properties, partial);
    if (!apexMode && r2 > 0.0)
        DrawTube(ring2, true, true, properties, partial);
    // Three edges join the ends: the axis and the two cut edges. Centres were appended behind the
    // ring points, so indexes 0 and n still mean the start and the end.
    if (cutFaces)
        DrawStruts({top, ring2[0], ring2[n]}, {base, ring1[0], ring1[n]}, properties, true);
}

void DrawingOperations::DrawDisc(const DmData::Vertex& centre, const DmData::Vertex& normal, double radius,
                                 int segments, const DmData::DisplayProperties& properties,
                                 unsigned texture) {
    // The top only supplies the direction of the normal, and an empty reference will do because a
    // full disc looks the same at any roll.
    RingBody(true, false, centre, centre + normal, DmData::Vertex(), 0.0, 0.0, radius, 0.0, segments,
             properties, texture, 0, StripTexturing{});
}

void DrawingOperations::DrawSector(const DmData::Vertex& centre, const DmData::Vertex& normal,
                                   const DmData::Vertex& reference, double start, double end, double radius,
                                   int segments, const DmData::DisplayProperties& properties,
                                   unsigned texture) {
    RingBody(true, true, centre, centre + normal, reference, start, end, radius, 0.0, segments, properties,
             texture, 0, StripTexturing{});
}

void DrawingOperations::DrawCylinder(const DmData::Vertex& base, const DmData::Vertex& top,
                                     const DmData::Vertex& reference, double baseRadius, double topRadius,
                                     int segments, const DmData::DisplayProperties& properties,
                                     unsigned sideTexture, const StripTexturing& strip) {
    RingBody(false, false, base, top, reference, 0.0, 0.0, baseRadius, topRadius, segments, properties,
             sideTexture, 0, strip);
}

void DrawingOperations::DrawCylinderSector(const DmData::Vertex& base, const DmData::Vertex& top,
                                           const DmData::Vertex& reference, double start, double end,
                                           double baseRadius, double topRadius, int segments,
                                           const DmData::DisplayProperties& properties, unsigned sideTexture,
                                           unsigned faceTexture) {
    RingBody(false, true, base, top, reference, start, end, baseRadius, topRadius, segments, properties,
             sideTexture, faceTexture, StripTexturing{});
}

void DrawingOperations::Sphere(const DmData::Vertex& centre, const DmData::Vertex& direction,
                               const DmData::Vertex& reference, double radius, int slices,
                               const DmData::DisplayProperties& properties, unsigned texture) {
    if (!properties.HasFill())
        return;
    // One quadric serves all spheres. If GLU cannot create it, the method returns before the
    // matrix is pushed, so the stack stays balanced.
    if (!quadric_) {
        quadric_ = gluNewQuadric();
        if (!quadric_)
            return;
    }
    glPushMatrix();
    Translate(centre);
    RotateToDirection(direction, reference);
    for (ApplyDisplayProperties a(*this, properties, texture); a.NextPass();) {
        // Coordinates are generated only for textured passes and switched off again, as the
        // quadric is shared with later calls.
        gluQuadricTexture(quadric_, a.IsTexturedPass() ? GL_TRUE : GL_FALSE);
        gluSphere(quadric_, radius, slices, slices);
        gluQuadricTexture(quadric_, GL_FALSE);
    }
    glPopMatrix();
}

int DrawingOperations::EllipsoidSegments(int passType) {
    // The count is used in both directions, so 64 instead of 16 means sixteen times as many
    // patches.
    return passType == 1 || passType == 2 ? 64 : 16;
}

int DrawingOperations::SquareEllipsoidSegments(int passType) {
    return passType == 1 || passType == 2 ? 32 : 16;
}

int DrawingOperations::ToroidSegments(int passType) {
    return passType == 1 || passType == 2 ? 64 : 32;
}

double DrawingOperations::ToroidScale(double ratio) {
    // A ratio of 1 gives 1, 0.5 gives 2 and 0.25 gives 4. The lower bound holds the result at 200
    // when the ratio comes near zero.
    return 2.0 / std::max(2.0 * ratio, 0.01);
}

void DrawingOperations::Ellipsoid(const DmData::Vertex& centre, const DmData::Vertex& a,
                                  const DmData::Vertex& d, const DmData::Vertex& b,
                                  const DmData::DisplayProperties& properties, unsigned texture) {
    if (!properties.HasFill())
        return;
    glPushMatrix();
    Translate(centre);
    RotateToDirection(d, b);
    // The mirroring scale turns the grid's quads to face outwards.
    glScalef(static_cast<GLfloat>(-b.Length()), static_cast<GLfloat>(a.Length()),
             static_cast<GLfloat>(d.Length()));
    // The scale changes the length of the normals, which would falsify the lighting. Switched on
    // before the passes, so that the attribute pop after a textured pass brings it back switched
    // on.
    glEnable(GL_NORMALIZE);
    const int segments = EllipsoidSegments(GetPassType());
    for (ApplyDisplayProperties p(*this, properties, texture); p.NextPass();)
        SqEllipsoid(1.0f, segments, segments, p.IsTexturedPass());
    glDisable(GL_NORMALIZE);
    glPopMatrix();
}

void DrawingOperations::Toroid(const DmData::Vertex& centre, const DmData::Vertex& a, const DmData::Vertex& b,
                               const DmData::Vertex& d, double ratio,
                               const DmData::DisplayProperties& properties, unsigned texture) {
    if (!properties.HasFill())
        return;
    const double m = ToroidScale(ratio);
    glPushMatrix();
    Translate(centre);
    RotateToDirection(d, b);
    // One negative factor mirrors the grid as in Ellipsoid, here along the depth. The depth also
    // grows by m to make up for the proportions given to SqToroid.
    glScalef(static_cast<GLfloat>(b.Length()), static_cast<GLfloat>(a.Length()),
             static_cast<GLfloat>(-d.Length() * m));
    glEnable(GL_NORMALIZE);
    const int segments = ToroidSegments(GetPassType());
    // The two sizes always add up to 2: a ratio of 0.8 gives m = 1.25 and sizes 1.75 and 0.25, and
    // a ratio of 1 gives 2 and 0.
    for (ApplyDisplayProperties p(*this, properties, texture); p.NextPass();)
        SqToroid(static_cast<float>(3.0 - m), static_cast<float>(m - 1.0), segments, segments,
                 p.IsTexturedPass());
    glDisable(GL_NORMALIZE);
    glPopMatrix();
}

void DrawingOperations::SquareEllipsoid(const DmData::Vertex& centre, const DmData::Vertex& a,
                                        const DmData::Vertex& b, const DmData::Vertex& d,
                                        const DmData::DisplayProperties& properties, unsigned texture) {
    if (!properties.HasFill())
        return;
    glPushMatrix();
    Translate(centre);
    RotateToDirection(d, b);
    glScalef(static_cast<GLfloat>(b.Length()), static_cast<GLfloat>(a.Length()),
             static_cast<GLfloat>(-d.Length()));
    glEnable(GL_NORMALIZE);
    const int segments = SquareEllipsoidSegments(GetPassType());
    for (ApplyDisplayProperties p(*this, properties, texture); p.NextPass();)
        SqSquareEllipsoid(1.0f, segments, segments, p.IsTexturedPass());
    glDisable(GL_NORMALIZE);
    glPopMatrix();
}

// --- Tubes --------------------------------------------------------------------------------------

double DrawingOperations::TubeRadius(double lineWidth) {
    // A line of width 3 becomes a tube of radius 0.03.
    return lineWidth * 0.01;
}

int DrawingOperations::TubeSides(int passType, double lineWidth) {
    if (passType >= 5 && passType <= 8)
        return 4;
    // Wider lines get more sides, with fractions cut off: width 6.7 gives 6, and anything below 4
    // gives 4.
    return static_cast<int>(std::max(lineWidth, 4.0));
}

int DrawingOperations::TubeJoinStyle(bool closed, bool smooth, bool roundJoins) {
    // Open paths are simply cut off at their ends, while closed ones need mitred corners. Round
    // joins, when asked for, win over both.
    const int join = roundJoins ? TUBE_JN_ROUND : closed ? TUBE_JN_ANGLE : TUBE_JN_RAW;
    // Smooth closed paths, such as the rings of round bodies, blend their normals along the path;
    // others keep each segment's own normals, so corners stay sharp.
    return join | (closed && smooth ? TUBE_NORM_PATH_EDGE : TUBE_NORM_EDGE);
}

VertexList DrawingOperations::TubeControlPoints(const VertexList& p, bool closed) {
    const std::size_t n = p.size();
    if (n == 0)
        return {};
    VertexList c;
    if (closed) {
        // GLE uses the first and last points for direction only. A triangle A, B, C becomes C, A,
        // B, C, A, B, C, which draws A-B, B-C, C-A and A-B once more, so the closing corner is
        // joined like the others. The modulo keeps paths of two points in range.
        c.push_back(p[n - 1]);
        c.insert(c.end(), p.begin(), p.end());
        for (std::size_t i = 0; i < 3; ++i)
            c.push_back(p[i % n]);
    } else {
        // The ends' direction points continue the first and the last
        // segment, so that no segment of the path has zero length (GLE warns
        // about a zero first segment).
        c.push_back(n > 1 ? p[0] + (p[0] - p[1]) : p[0]);
        c.insert(c.end(), p.begin(), p.end());
        c.push_back(n > 1 ? p[n - 1] + (p[n - 1] - p[n - 2]) : p[n - 1]);
    }
    return c;
}

double DrawingOperations::SetupTube(const DmData::DisplayProperties& properties, bool closed, bool smooth,
                                    bool roundJoins) {
    // Sides and join style are global settings of GLE and hold for every later tube, so this has
    // to run before the tubes it is meant for.
    gleSetNumSides(TubeSides(GetPassType(), properties.GetLineWidth()));
    gleSetJoinStyle(TubeJoinStyle(closed, smooth, roundJoins));
    return TubeRadius(properties.GetLineWidth());
}

namespace {

// GLE cannot join a tube through (nearly) coincident points: drops points
// closer than a thousandth of the radius to the previous one (a closed path
// also drops a last point at its first).
VertexList WithoutRepeats(const VertexList& points, bool closed, double radius) {
    const double tolerance = radius * 1e-3;
    auto same = [&](const DmData::Vertex& a, const DmData::Vertex& b) {
        return (a - b).Length() <= tolerance;
    };
    VertexList kept;
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved far enough in total.
    for (const DmData::Vertex& p : points)
        if (kept.empty() || !same(kept.back(), p))
            kept.push_back(p);
    if (closed)
        while (kept.size() > 1 && same(kept.front(), kept.back()))
            kept.pop_back();
    return kept;
}

// The tube through the control points, drawn in one batch (see TubeCapture).
void PolyCylinder(const VertexList& control, double radius) {
    // Has to exist before GLE starts drawing; Draw then sends the batch at the end.
    TubeCapture capture;
    std::vector<gleDouble> xyz;
    xyz.reserve(control.size() * 3);
    for (const DmData::Vertex& v : control) {
        xyz.push_back(v.x);
        xyz.push_back(v.y);
        xyz.push_back(v.z);
    }
    // Reads the flat list as triples, hence exactly three numbers per point. Without a colour
    // array the current colour applies, which is why the callers set it first.
    glePolyCylinder(static_cast<int>(control.size()), reinterpret_cast<gleDouble(*)[3]>(xyz.data()), nullptr,
                    radius);
    capture.Draw();
}

struct D3 {
    double x, y, z;
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double k) const { return {x * k, y * k, z * k}; }
    double Dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
    D3 Cross(const D3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
    D3 Unit() const {
        const double l = Length();
        // A vector of length zero is returned as it is instead of being divided by zero.
        return l > 0.0 ? *this * (1.0 / l) : *this;
    }
};

// A closed path lying in a plane as one tube of mitred joins, the way the
// tubing library draws it (TUBE_JN_ANGLE), in a single batch of quads: the
// cross-section is a circle of `sides` points turned with the plane, so the
// mitre planes of neighbouring segments meet exactly. Normals point out of
// the axis, per segment (TUBE_NORM_EDGE). False, drawing nothing, when the
// path is not plane or turns back on itself.
bool PlaneClosedTube(const VertexList& points, double radius, int sides) {
    const std::size_t m = points.size();
    if (m < 3 || sides < 3)
        return false;
    std::vector<D3> p(m);
    for (std::size_t i = 0; i < m; ++i)
        p[i] = {points[i].x, points[i].y, points[i].z};
    // The plane's normal (Newell's method); every point must lie in it.
    D3 normal{0, 0, 0};
    double extent = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        const D3& a = p[i];
        const D3& b = p[(i + 1) % m];
        // Adds up one term per edge; the length of the sum is twice the enclosed area, 2 for a
        // unit square. It needs no particular corner, so straight stretches do no harm.
        normal = normal + D3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
        extent = std::max(extent, (a - p[0]).Length());
    }
    // Paths that enclose no net area, such as a line or an evenly balanced figure of eight, have
    // no usable normal.
    if (normal.Length() <= extent * extent * 1e-9)
        return false;
    normal = normal.Unit();
    // Allows a deviation from the plane of one hundredth of the tube's radius.
    for (const D3& q : p)
        if (std::abs((q - p[0]).Dot(normal)) > radius * 1e-2)
            return false;
    std::vector<D3> along(m), side(m), mitre(m);
    for (std::size_t i = 0; i < m; ++i) {
        along[i] = (p[(i + 1) % m] - p[i]).Unit();
        // Lies in the plane and points out of the path: for a square run counter-clockwise the
        // bottom edge gets a side pointing down.
        side[i] = along[i].Cross(normal).Unit();
    }
    for (std::size_t i = 0; i < m; ++i) {
        const D3& before = along[(i + m - 1) % m];
        // The mean of the incoming and outgoing directions is the normal of the mitre plane. The
        // limit below refuses turns beyond about 174 degrees, which also keeps the divisor in
        // corner at 0.05 or more.
        mitre[i] = (before + along[i]).Unit();
        // A joint this sharp would reach far out of the path.
        if ((before + along[i]).Length() < 0.1)
            return false;
    }
    // One entry more than there are sides, so k + 1 in the quad loop stays in range and the last
    // quad closes the circle.
    std::vector<double> cosines(static_cast<std::size_t>(sides) + 1), sines(cosines.size());
    for (int k = 0; k <= sides; ++k) {
        const double a = 2.0 * M_PI * k / sides;
        cosines[static_cast<std::size_t>(k)] = std::cos(a);
        sines[static_cast<std::size_t>(k)] = std::sin(a);
    }
    // The point of the circle k of segment i on the mitre plane of its start
    // (end false) or its end, and its normal.
    auto corner = [&](std::size_t i, std::size_t k, bool end, D3& at, D3& n) {
        const std::size_t j = end ? (i + 1) % m : i;
        const D3 out = normal * cosines[k] + side[i] * sines[k];
        const D3 offset = out * radius;
        // Slides the circle's point along the segment until it lies in the mitre plane. At a
        // right-angled corner the outermost point moves by one radius beyond the joint, where it
        // meets the point of the neighbouring segment.
        const double t = -offset.Dot(mitre[j]) / along[i].Dot(mitre[j]);
        at = p[j] + offset + along[i] * t;
        n = out;
    };
    glBegin(GL_QUADS);
    D3 at, n;
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(sides); ++k) {
            // Counter-clockwise seen from outside the tube.
            const std::pair<std::size_t, bool> order[4] = {
                {k, false}, {k + 1, false}, {k + 1, true}, {k, true}};
            for (const auto& [c, end] : order) {
                corner(i, c, end, at, n);
                glNormal3d(n.x, n.y, n.z);
                glVertex3d(at.x, at.y, at.z);
            }
        }
    }
    glEnd();
    return true;
}

} // namespace

void DrawingOperations::DrawTube(const VertexList& points, bool closed, bool smooth,
                                 const DmData::DisplayProperties& properties, bool roundJoins) {
    // Tubes are surfaces, so the line is turned into a fill to set its colour; without a line
    // nothing is drawn.
    if (!ApplyFillColor(properties.LineAsFill()))
        return;
    // Joins and the count tests below depend on the cleaned list. A closed path given as just two
    // points draws nothing, whereas a longer one that shrinks to two becomes an open tube.
    const VertexList kept = WithoutRepeats(points, closed, TubeRadius(properties.GetLineWidth()));
    if (kept.size() < 2)
        return;
    // A closed path that only goes there and back is one straight tube.
    if (closed && kept.size() == 2 && points.size() >= 3)
        closed = false;
    else if (closed && kept.size() == 2)
        return;
    // Comes after closed has its final value, because the join style depends on it.
    const double radius = SetupTube(properties, closed, smooth, roundJoins);
    // The direct route handles mitred corners with normals per segment only. If it declines, it
    // has drawn nothing, and GLE takes over below.
    if (closed && !smooth && !roundJoins &&
        PlaneClosedTube(kept, radius, TubeSides(GetPassType(), properties.GetLineWidth())))
        return;
    PolyCylinder(TubeControlPoints(kept, closed), radius);
}

void DrawingOperations::DrawStruts(const VertexList& first, const VertexList& second,
                                   const DmData::DisplayProperties& properties, bool roundJoins) {
    // Surplus points of the longer list are left without a strut.
    const std::size_t n = std::min(first.size(), second.size());
    // Gathers all struts in one batch. PolyCylinder opens a capture of its own inside each
    // DrawTube, so captures have to work when nested.
    TubeCapture capture;
    for (std::size_t i = 0; i < n; ++i)
        DrawTube({first[i], second[i]}, false, false, properties, roundJoins);
    capture.Draw();
}

void DrawingOperations::DrawTubesToPoint(const VertexList& points, const DmData::Vertex& apex,
                                         const DmData::DisplayProperties& properties, bool roundJoins) {
    if (points.empty() || !ApplyFillColor(properties.LineAsFill()))
        return;
    const double radius = SetupTube(properties, false, false, roundJoins);
    TubeCapture capture;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The following point, wrapping round at the end, gives only the direction in which the
        // tube is cut at the apex.
        const DmData::Vertex& next = points[(i + 1) % points.size()];
        // Either point lying on the apex would leave a direction of zero length.
        if (points[i] == apex || next == apex)
            continue;
        // The first point extends the tube backwards for direction only: a point at (1, 0) with
        // the apex at the origin gets (2, 0). The visible part runs from the point to the apex.
        PolyCylinder({points[i] + (points[i] - apex), points[i], apex, apex, next}, radius);
    }
    capture.Draw();
}

void DrawingOperations::EvalCurve(const std::vector<OutlinePoint>& control, int count,
                                  std::vector<OutlinePoint>& out) {
    EvalBezier(control, count, out);
}

} // namespace DmRenderer
