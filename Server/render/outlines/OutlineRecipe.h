#pragma once
#include "Server/render/outlines/ShapeOutline.h"
#include "Server/shapes/ShapeAdjustmentTables.h"

#include <initializer_list>
#include <vector>

namespace DmRenderer {

class ShapeSource;

// What an outline recipe works on: the working contour c (appended to the
// result after the recipe unless left empty), the contours pushed before
// it, the kind's adjustment values and the shape's size.
struct Recipe {
    ShapeContour& c;
    ShapeOutline& result;
    const std::vector<DmData::AdjustmentPoint>& adj;
    double width, height;
    int segments;
    bool preview = false;
    // Null for the placement preview.
    const ShapeSource* shape = nullptr;

    double H(std::size_t i) const { return i < adj.size() ? adj[i].h : 0.0; }
    double V(std::size_t i) const { return i < adj.size() ? adj[i].v : 0.0; }
    double D(std::size_t i) const { return i < adj.size() ? adj[i].d : 0.0; }
    OutlinePoint R(double fraction) const { return CornerRadii(width, height, fraction); }

    void Corners(RectangleCorner bl, RectangleCorner br, RectangleCorner tr, RectangleCorner tl) {
        const RectangleCorner corners[4] = {bl, br, tr, tl};
        const ShapeContour made = MakeCornerRectangleContour(corners, segments);
        c.points = made.points;
        c.hasDepthEdges = made.hasDepthEdges;
    }
    static RectangleCorner Corner(bool round, OutlinePoint r) { return {round, r.x, r.y}; }

    void Points(std::initializer_list<OutlinePoint> points) { c.points.assign(points); }
    // Appends a finished contour before the working one.
    void Push(const ShapeContour& contour) { result.push_back(contour); }
};

// The recipe families; each returns false for a kind it does not draw.
// Pseudo-3D faces (can, cube, bevel, folded corner) and the solid kinds.
bool BuildPseudo3DRecipe(int kind, Recipe& r);
// Symbols 28-43 and Donut3D.
bool BuildSymbolRecipe(int kind, Recipe& r);
// Block arrows 61-80 and their 3D twins 89-94.
bool BuildBlockArrowRecipe(int kind, Recipe& r);
// Arrow callouts 81-87 and the circular arrow 88.
bool BuildArrowCalloutRecipe(int kind, Recipe& r);
// Flowchart symbols 98-122.
bool BuildFlowchartRecipe(int kind, Recipe& r);
// Explosions, stars, ribbons, scrolls and waves 123-138.
bool BuildStarRecipe(int kind, Recipe& r);
// Speech, cloud and line callouts 139-158.
bool BuildCalloutRecipe(int kind, Recipe& r);

} // namespace DmRenderer
