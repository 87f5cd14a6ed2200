// Builds the outline of every shape kind and prints the time per outline.
// With --sheet FILE it also draws the outlines into a contact sheet: faces
// filled by their shade, flat fills yellow, holes cut out, bands blue, open
// contours red. --preview draws the placement preview's outlines, --kinds
// FIRST LAST only those kinds.
#include "Server/model/base/MagickRuntime.h"
#include "Server/render/outlines/OutlineBuilder.h"

#include <Magick++.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <stdexcept>
#include <string>

using namespace DmRenderer;

namespace {

// Kinds are numbered from 0 to 158. Both timing loops run over that range and --kinds is clamped
// to it, so this count must match the range BuildShapeOutline is meant to be called with.
constexpr int kKinds = 159;

// Builds each kind once per round and times the whole run with one clock reading at each end, so
// the clock's own cost does not weigh on single outlines. With 200 rounds that is 31800 outlines,
// and a run of 0.0318 s prints as 1.00 us. rounds must be above zero, since it divides both
// results.
double TimeOutlines(int segments, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t points = 0;
    for (int round = 0; round < rounds; ++round)
        for (int kind = 0; kind < kKinds; ++kind)
            for (const ShapeContour& c : BuildShapeOutline(nullptr, kind, false, 1, 1, segments))
                points += c.points.size();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %3d segments: %.2f us per outline (%zu points per round)\n", segments,
                seconds * 1e6 / (static_cast<double>(rounds) * kKinds),
                points / static_cast<std::size_t>(rounds));
    return seconds;
}

// Times each kind in a block of its own, which the total from TimeOutlines cannot show. The strict
// comparison keeps the lowest kind number on a tie.
void PrintSlowestKind(int segments, int rounds) {
    double worst = 0.0;
    int worstKind = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < rounds; ++round)
            BuildShapeOutline(nullptr, kind, false, 1, 1, segments);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
            rounds;
        if (us > worst) {
            worst = us;
            worstKind = kind;
        }
    }
    std::printf("  slowest kind at %d segments: %d, %.2f us\n", segments, worstKind, worst);
}

// Shade 0 gives level 60, 0.5 gives 210, and from 0.65 upward the level stays at 255. Blue is
// raised by a third of the distance to 255, so 210 becomes #d2d2e1 and no channel can pass two hex
// digits.
std::string Grey(double shade) {
    // 0.5 is the fill colour (mid grey); darker below, lighter above.
    const int level = static_cast<int>(std::clamp(60.0 + 300.0 * shade, 0.0, 255.0));
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", level, level, level + (255 - level) / 3);
    return text;
}

void DrawSheet(const std::string& path, bool preview, int first, int last) {
    // ImageMagick has to be set up before the first Magick++ object below is made.
    InitializeMagickOnce();
    const int columns = 12, cell = 150, margin = 25, scale = cell - 2 * margin;
    const int count = last - first + 1;
    // Rounds up so that a part-filled last row still gets its space: 159 kinds need 14 rows, 5
    // kinds need one.
    const int rows = (count + columns - 1) / columns;
    Magick::Image sheet(Magick::Geometry(columns * cell, rows * cell), Magick::Color("white"));
    std::list<Magick::Drawable> draw;
    draw.push_back(Magick::DrawableStrokeAntialias(true));
    for (int i = 0; i < count; ++i) {
        const int kind = first + i;
        const double ox = (i % columns) * cell + margin;
        const double oy = (i / columns) * cell + margin;
        // Maps outline coordinates, where 0 to 1 spans the framed square and y points up, to sheet
        // pixels, where y points down. For i = 13 the square starts at (175, 175), so (0, 0) lands
        // on (175, 275) and (1, 1) on (275, 175).
        auto at = [&](const OutlinePoint& p) {
            return Magick::Coordinate(ox + p.x * scale, oy + (1.0 - p.y) * scale);
        };
        draw.push_back(Magick::DrawableStrokeColor("#dddddd"));
        draw.push_back(Magick::DrawableFillColor(Magick::Color("none")));
        draw.push_back(Magick::DrawableStrokeWidth(1));
        draw.push_back(Magick::DrawableRectangle(ox, oy, ox + scale, oy + scale));

        const ShapeOutline outline = BuildShapeOutline(nullptr, kind, preview, 1, 1, preview ? 100 : 64);
        // Faces: a group with its holes as one even-odd path.
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const ShapeContour& c = outline[i];
            // Holes are added by the group they follow, bands are only stroked further down, and
            // fewer than three points enclose no area.
            if (c.isHole || c.sidesInLineColor || c.points.size() < 3)
                continue;
            Magick::VPathList path;
            std::size_t j = i;
            // The first turn adds the contour itself, later turns the holes right behind it. With
            // a group at 2 and holes at 3 and 4, the path gets three subpaths; the outer loop then
            // passes over 3 and 4 by their isHole flag. This relies on holes directly following
            // their group.
            do {
                const ShapeContour& part = outline[j];
                path.push_back(Magick::PathMovetoAbs(at(part.points[0])));
                Magick::CoordinateList line;
                for (std::size_t k = 1; k < part.points.size(); ++k)
                    line.push_back(at(part.points[k]));
                path.push_back(Magick::PathLinetoAbs(line));
                path.push_back(Magick::PathClosePath());
                ++j;
            } while (c.startsGroup && j < outline.size() && outline[j].isHole);
            // Even-odd leaves the holes empty whichever way their points run. Settings in the draw
            // list stay in force until replaced, so fill and stroke are set anew for each face.
            draw.push_back(Magick::DrawableFillRule(Magick::EvenOddRule));
            draw.push_back(Magick::DrawableFillColor(c.hasSides || c.hasOutline ? Grey(c.shade) : "#f4e8a0"));
            draw.push_back(Magick::DrawableStrokeColor(Magick::Color("none")));
            draw.push_back(Magick::DrawablePath(path));
        }
        // Edges: closed loops black, open strips red, bands blue.
        for (const ShapeContour& c : outline) {
            // Edges come in a second pass over the outline, so that no face of the same shape
            // covers them.
            if (c.points.empty() || (!c.hasOutline && !c.sidesInLineColor))
                continue;
            Magick::CoordinateList line;
            for (const OutlinePoint& p : c.points)
                line.push_back(at(p));
            // A lone point is doubled, because a polyline needs two.
            if (line.size() == 1)
                line.push_back(line.front());
            draw.push_back(Magick::DrawableFillColor(Magick::Color("none")));
            draw.push_back(Magick::DrawableStrokeWidth(c.sidesInLineColor ? 2.5 : 1.2));
            draw.push_back(Magick::DrawableStrokeColor(c.sidesInLineColor ? "#2050e0"
                                                       : c.closed         ? "black"
                                                                          : "#d02020"));
            // A polygon joins its last point to the first by itself; a closed contour of one or
            // two points is too short for that and goes out as a polyline.
            if (c.closed && line.size() > 2)
                draw.push_back(Magick::DrawablePolygon(line));
            else
                draw.push_back(Magick::DrawablePolyline(line));
        }
    }
    sheet.draw(draw);
    sheet.font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    sheet.fontPointsize(11);
    sheet.fillColor("black");
    // Labels show the kind number, not the position on the sheet, and sit in the 25 pixel margin
    // above the frame.
    for (int i = 0; i < count; ++i)
        sheet.annotate(std::to_string(first + i),
                       Magick::Geometry(40, 14, (i % columns) * cell + 3, (i / columns) * cell + 2),
                       Magick::NorthWestGravity);
    sheet.write(path);
    std::printf("contact sheet written to %s\n", path.c_str());
}

} // namespace

// Options that are unknown or lack their values are passed over without a message. The kind range
// and --preview affect only the sheet; the timings cover every kind.
int main(int argc, char** argv) {
    std::string sheet;
    bool preview = false;
    int first = 0, last = kKinds - 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc)
            sheet = argv[++i];
        else if (std::strcmp(argv[i], "--preview") == 0)
            preview = true;
        else if (std::strcmp(argv[i], "--kinds") == 0 && i + 2 < argc) {
            first = std::clamp(std::atoi(argv[i + 1]), 0, kKinds - 1);
            // The lower bound is the first kind, so "--kinds 10 5" draws kind 10 alone and the
            // count never falls below one.
            last = std::clamp(std::atoi(argv[i + 2]), first, kKinds - 1);
            i += 2;
        }
    }
    std::printf("Outlines of all %d kinds (default adjustments):\n", kKinds);
    TimeOutlines(64, 200);
    TimeOutlines(16, 200);
    PrintSlowestKind(64, 200);
    if (!sheet.empty()) {
        try {
            DrawSheet(sheet, preview, first, last);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_outlines: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
