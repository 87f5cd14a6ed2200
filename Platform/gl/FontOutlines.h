#pragma once
#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <vector>

namespace RichText {
class FontFace;
}

namespace Gl {

// Placement of one glyph in em units (the em square is 1.0 high): its black
// box, the top-left corner of that box relative to the origin, and how far the
// origin moves to the next character.
struct GlyphMetricsFloat {
    float blackBoxX = 0;
    float blackBoxY = 0;
    float originX = 0;
    float originY = 0;
    float cellIncX = 0;
    float cellIncY = 0;
};

// What the glyph lists draw: filled and extruded glyphs, or their outlines
// as line loops in the z = 0 plane.
enum class FontFormat { Lines, Polygons };

// One glyph as geometry in em units: the front face at z = 0 (normal +z), the
// back face at z = -extrusion (normal -z), both as counter-clockwise
// triangles seen from outside, and the side walls as quads with flat outward
// normals. The Lines format fills only the contours.
struct GlyphMesh {
    using Point = std::array<float, 3>;
    std::vector<Point> frontTriangles; // three points a triangle, z = 0
    std::vector<Point> backTriangles;  // three points a triangle, z = -extrusion
    std::vector<Point> sideQuads;      // four points a quad
    std::vector<Point> sideNormals;    // one a quad
    std::vector<std::vector<Point>> contours;
    GlyphMetricsFloat metrics;

    // The vertices the mesh sends to GL when drawn.
    std::size_t VertexCount() const;
    bool Empty() const { return frontTriangles.empty() && sideQuads.empty() && contours.empty(); }
};

// Builds the geometry of one character of a face. Curves are flattened so
// that no chord strays more than `deviation` em from the curve; 0 or less
// means one design unit of the font. Faces are filled by the non-zero winding
// rule whatever the direction of the font's contours. Characters below 32 and
// characters the face has no glyph for give an empty mesh with zero metrics.
// Needs no GL context; safe from any thread (it takes the face's lock).
GlyphMesh BuildGlyphMesh(const RichText::FontFace& face, char32_t character, float deviation, float extrusion,
                         FontFormat format);

// Sends a mesh to GL in immediate mode (recorded into a display list when one
// is being compiled). Front faces are drawn with normal +z, back faces -z.
void DrawGlyphMesh(const GlyphMesh& mesh, FontFormat format);

// Compiles one display list per character `first` to `first + count - 1`
// (characters as Unicode code points) at listBase + (character - first). Each
// list draws its glyph and then moves the origin by the cell increment along
// x. Lists of characters below 32 and of characters the face lacks are empty.
// metrics, when given, receives count records. Returns false when GL
// reports an error (the caller deletes the lists). Needs a current context,
// not while another list is being compiled.
bool UseFontOutlines(const RichText::FontFace& face, char32_t first, unsigned count, GLuint listBase,
                     float deviation, float extrusion, FontFormat format, GlyphMetricsFloat* metrics);

} // namespace Gl
