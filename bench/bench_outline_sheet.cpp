// Prints how long the outline builder takes per shape kind at the two body
// qualities, and with a file name draws every kind's outline into a contact
// sheet (ten kinds to a row) to look at.
//
//   bench_outline_sheet [sheet.png [--preview] [--kinds=FIRST-LAST] [--cell=PIXELS]]
#include "Server/render/MagickRuntime.h"
#include "Server/render/OutlineBuilder.h"

#include <Magick++.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

using namespace DmRenderer;

namespace {

// Times BuildShapeOutline for kinds 0 to 158 and, when a file name is given, first draws a range
// of them into one image. DrawSheet gives each kind a cell and maps the outline's unit square into
// it; BuildMicroseconds only builds and counts points. The timing covers all the kinds whatever
// range was drawn. Errors thrown on the way, bad arguments among them, end in main's handler with
// exit code 1.
constexpr int kKinds = 159;

// Mean time of one build over the runs. Counting the points keeps the result in use and shows up
// kinds that give none.
double BuildMicroseconds(int kind, int segments, int runs) {
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t points = 0;
    for (int i = 0; i < runs; ++i)
        for (const ShapeContour& c : BuildShapeOutline(nullptr, kind, false, 1, 1, segments))
            points += c.points.size();
    const auto t1 = std::chrono::steady_clock::now();
    if (points == 0 && kind != 4) // a freeform without a path has none
        std::printf("kind %d gave no points\n", kind);
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / runs;
}

void DrawSheet(const std::string& path, bool preview, int first, int last, int cell) {
    // A range shorter than ten gets a narrower sheet: 3 kinds make 3 columns.
    const int columns = std::min(10, last - first + 1);
    const int count = last - first + 1;
    // Rounds up: 159 kinds in 10 columns give 168 / 10 = 16 rows, the last one with 9 kinds.
    const int rows = (count + columns - 1) / columns;
    Magick::Image sheet(Magick::Geometry(cell * columns, cell * rows), Magick::Color("white"));
    sheet.strokeAntiAlias(true);
    // Kind numbers only where a font is at hand.
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const bool labelled = std::filesystem::exists(font);
    for (int kind = first; kind <= last; ++kind) {
        // Cells count from the first kind drawn: with first 20 and cell 150, kind 35 is the 15th
        // after it, so column 5 and row 1, at left 750 and top 150.
        const double left = ((kind - first) % columns) * cell, top = ((kind - first) / columns) * cell;
        // The unit square fills the middle 60 % of the cell, leaving room for
        // points outside it.
        const double size = cell * 0.6, x0 = left + cell * 0.2, y0 = top + cell * 0.2;
        // The outline's y grows upwards and the image's downwards, so y is flipped: y = 1 lands on
        // the top edge of the square, y0.
        auto at = [&](const OutlinePoint& p) {
            return Magick::Coordinate(x0 + p.x * size, y0 + (1 - p.y) * size);
        };
        // The drawables apply in order and each setting holds until the next of its sort, so
        // colours and opacity must come before the shapes they are for.
        std::list<Magick::Drawable> draw;
        draw.push_back(Magick::DrawableStrokeColor("#dddddd"));
        draw.push_back(Magick::DrawableFillColor("none"));
        draw.push_back(Magick::DrawableRectangle(x0, y0, x0 + size, y0 + size));
        const ShapeOutline outline = BuildShapeOutline(nullptr, kind, preview, 1, 1, preview ? 100 : 64);
        for (const ShapeContour& c : outline) {
            Magick::CoordinateList points;
            for (const OutlinePoint& p : c.points)
                points.push_back(at(p));
            if (points.empty())
                continue;
            // Faces are tinted by their shade; open strips are drawn as lines.
            const int grey = std::clamp(static_cast<int>(255 * (0.35 + c.shade)), 0, 255);
            // The clamp keeps grey to two hex digits, so the text always fits. Shade 0 gives 89
            // and so #5959ff; from 0.65 up it is white.
            char fill[16];
            std::snprintf(fill, sizeof fill, "#%02x%02xff", grey, grey);
            // Closed outlines are blue, open ones red, and contours without an outline grey.
            draw.push_back(
                Magick::DrawableStrokeColor(c.hasOutline ? (c.closed ? "#203080" : "#c02020") : "#a0a0a0"));
            draw.push_back(Magick::DrawableStrokeWidth(1.2));
            draw.push_back(Magick::DrawableFillOpacity(c.closed ? 0.45 : 0.0));
            draw.push_back(Magick::DrawableFillColor(c.closed ? fill : "none"));
            if (c.closed)
                draw.push_back(Magick::DrawablePolygon(points));
            else
                draw.push_back(Magick::DrawablePolyline(points));
            // Back to full opacity, or the dot would take on the contour's. The dot marks the
            // contour's first point; its second pair of coordinates lies on the rim, which makes
            // the radius 1.8.
            draw.push_back(Magick::DrawableFillOpacity(1.0));
            draw.push_back(Magick::DrawableFillColor("#000000"));
            draw.push_back(Magick::DrawableStrokeColor("none"));
            draw.push_back(Magick::DrawableCircle(points.front().x(), points.front().y(),
                                                  points.front().x() + 1.8, points.front().y()));
        }
        // Set again for the label, as a kind without contours still has the fill of none from its
        // square.
        draw.push_back(Magick::DrawableFillColor("black"));
        draw.push_back(Magick::DrawableStrokeColor("none"));
        if (labelled) {
            draw.push_back(Magick::DrawableFont(font));
            draw.push_back(Magick::DrawablePointSize(12));
            draw.push_back(Magick::DrawableText(left + 4, top + 14, std::to_string(kind)));
        }
        sheet.draw(draw);
    }
    sheet.write(path);
}

} // namespace

int main(int argc, char** argv) {
    try {
        InitializeMagickOnce();
        if (argc > 1) {
            bool preview = false;
            int first = 0, last = kKinds - 1, cell = 150;
            for (int i = 2; i < argc; ++i) {
                // The assignment gives true, so --preview counts as known; the others are known
                // only if sscanf filled all their numbers.
                const bool known = std::strcmp(argv[i], "--preview") == 0
                                       ? (preview = true)
                                       : std::sscanf(argv[i], "--kinds=%d-%d", &first, &last) == 2 ||
                                             std::sscanf(argv[i], "--cell=%d", &cell) == 1;
                // Checked after each argument, with the defaults standing in for what has not been
                // given. Both ends of the range are included, so last may be at most 158.
                if (!known || first < 0 || last < first || last >= kKinds || cell < 40)
                    throw std::runtime_error(std::string("bad argument ") + argv[i]);
            }
            DrawSheet(argv[1], preview, first, last, cell);
            std::printf("sheet written to %s\n", argv[1]);
        }
        double total64 = 0, total16 = 0, worst = 0;
        int worstKind = 0;
        for (int kind = 0; kind < kKinds; ++kind) {
            const double t64 = BuildMicroseconds(kind, 64, 200);
            total64 += t64;
            total16 += BuildMicroseconds(kind, 16, 200);
            // The slowest kind is judged at 64 segments only.
            if (t64 > worst) {
                worst = t64;
                worstKind = kind;
            }
        }
        std::printf("outline build, mean over %d kinds: %.2f us at 64 segments, %.2f us at 16\n", kKinds,
                    total64 / kKinds, total16 / kKinds);
        std::printf("slowest kind at 64 segments: %d, %.2f us\n", worstKind, worst);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_outline_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
