/*
 * Describes ready-made slide arrangements as scene text, each slide given by its centre and by the
 * offsets from there to its right and top edges. A table links menu commands to layout numbers,
 * menu texts and slide counts. For most layouts a list of centres and angles is computed and each
 * entry is turned into one element, while two layouts use fixed text instead. The elements follow
 * the order of the list, so reordering places changes which slide goes where. Nothing is random or
 * stored, so a layout gives the same text each time.
 */
#include "Server/editor/commands/SlideLayouts.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace DmView {

namespace {

// The slide count is written by hand and must agree with the places built for the same layout, as
// for layout 20, which lists 8 and builds 4 levels of 2.
struct Row {
    int command;
    const char* text;
    int layout;
    int slides;
};

// Command numbers have gaps, for instance from 38023 to 38030, so a layout is found by searching
// and not by subtraction. Layout numbers start at 1, which leaves 0 free to mean none.
constexpr Row Rows[] = {
    {38010, "Face-To-Face (2 Placeholders)", 1, 2},
    {38011, "Back-To-Back (2 Placeholders)", 2, 2},
    {38012, "Laptop (2 Placeholders)", 3, 2},
    {38013, "Side-By-Side - Downward (2 Placeholders)", 4, 2},
    {38014, "Side-By-Side - Upward (2 Placeholders)", 5, 2},
    {38015, "Triple Panel - Inward (3 Placeholders)", 6, 3},
    {38016, "Triple Panel - Outward (3 Placeholders)", 7, 3},
    {38017, "Folding Screen (4 Placeholders)", 8, 4},
    {38018, "Outside Box (3 Placeholders)", 9, 3},
    {38019, "Inside Box (3 Placeholders)", 10, 3},
    {38020, "Left-To-Right Strip (4 Placeholders)", 11, 4},
    {38021, "Right-To-Left Strip (4 Placeholders)", 12, 4},
    {38022, "Inward Strip (6 Placeholders)", 13, 6},
    {38023, "Outward Strip (8 Placeholders)", 14, 8},
    {38030, "Stack (2 Placeholders)", 15, 2},
    {38031, "Stack (3 Placeholders)", 16, 3},
    {38032, "Stack (4 Placeholders)", 17, 4},
    {38033, "Stack (5 Placeholders)", 18, 5},
    {38034, "3 Layers (5 Placeholders)", 19, 5},
    {38035, "4 Layers (8 Placeholders)", 20, 8},
    {38040, "Tiles (4 Placeholders)", 21, 4},
    {38041, "Tiles (9 Placeholders)", 22, 9},
    {38042, "Tiles (16 Placeholders)", 23, 16},
    {38043, "Tiles (25 Placeholders)", 24, 25},
    {38050, "Intersection (8 Placeholders)", 25, 8},
    {38051, "Path (10 Placeholders)", 26, 10},
    {38052, "Twisted Path (10 Placeholders)", 27, 10},
    {38053, "Weave (20 Placeholders)", 28, 20},
    {38054, "Free-Floating (11 Placeholders)", 29, 11},
    {38055, "Wall (Many Placeholders)", 30, 59},
    {38056, "Floor (Many Placeholders)", 31, 84},
};

// Two layouts are kept exactly as first designed.
constexpr const char* Laptop =
    "<Slide><Position center='0.000000,2.595995,-33.404114' rightOffset='7.769316,0.000000,0.000000' "
    "topOffset='0.000000,5.703266,1.212265'/></Slide><Slide><Position center='0.000000,-4.644329,-28.815153' "
    "rightOffset='7.769316,0.000000,0.000000' topOffset='0.000000,1.432364,-5.652006'/></Slide>";
// The slides run top left, bottom left, bottom right, top right, an order Grid would not give, as
// it starts each column at the top.
constexpr const char* Tiles4 =
    "<Slide><Position center='-7.921371,5.997833,-44.894165' rightOffset='7.774249,0.000000,0.000000' "
    "topOffset='0.000000,5.830686,0.000000'/></Slide><Slide><Position "
    "center='-7.921371,-5.949690,-44.894165' "
    "rightOffset='7.774249,0.000000,0.000000' "
    "topOffset='0.000000,5.830687,0.000000'/></Slide><Slide><Position "
    "center='7.954104,-5.949690,-44.894165' rightOffset='7.774249,0.000000,0.000000' "
    "topOffset='0.000000,5.830687,0.000000'/></Slide><Slide><Position center='7.954104,5.997833,-44.894165' "
    "rightOffset='7.774249,0.000000,0.000000' topOffset='0.000000,5.830687,0.000000'/></Slide>";

// Half the width and height of a 4:3 slide.
constexpr double HalfWidth = 7.774249;
// Halves, because the offsets in the text run from the centre to an edge.
constexpr double HalfHeight = 5.830687;

using V = std::array<double, 3>;

// A slide at the centre, turned by yaw about the vertical axis, then pitch
// about its own horizontal axis (positive tilts its top away from the
// viewer), then roll about its normal; angles in degrees.
struct Placed {
    // Depth is negative z. Angles left out of an initializer are 0, so a place with only a centre
    // faces the viewer squarely.
    V center;
    double yaw = 0, pitch = 0, roll = 0;
};

V Rotate(V v, double yaw, double pitch, double roll) {
    const double d = std::numbers::pi / 180.0;
    auto rz = [](V a, double t) {
        return V{a[0] * std::cos(t) - a[1] * std::sin(t), a[0] * std::sin(t) + a[1] * std::cos(t), a[2]};
    };
    auto rx = [](V a, double t) {
        return V{a[0], a[1] * std::cos(t) - a[2] * std::sin(t), a[1] * std::sin(t) + a[2] * std::cos(t)};
    };
    auto ry = [](V a, double t) {
        return V{a[0] * std::cos(t) + a[2] * std::sin(t), a[1], -a[0] * std::sin(t) + a[2] * std::cos(t)};
    };
    // The innermost turn acts first: roll, pitch, then yaw. Another order would turn the slide
    // about the wrong axes. The pitch is negated so that a positive one moves the top away: at 90
    // degrees the top offset (0, 5.830687, 0) becomes (0, 0, -5.830687).
    return ry(rx(rz(v, roll * d), -pitch * d), yaw * d);
}

std::string Element(const Placed& p) {
    const V r = Rotate({HalfWidth, 0, 0}, p.yaw, p.pitch, p.roll);
    const V t = Rotate({0, HalfHeight, 0}, p.yaw, p.pitch, p.roll);
    // The fixed text takes about 70 characters and the nine numbers at most 11 each for the places
    // used here, so an element fits; snprintf would cut off a longer one.
    char buffer[320];
    std::snprintf(buffer, sizeof buffer,
                  "<Slide><Position center='%f,%f,%f' rightOffset='%f,%f,%f' topOffset='%f,%f,%f'/></Slide>",
                  p.center[0], p.center[1], p.center[2], r[0], r[1], r[2], t[0], t[1], t[2]);
    return buffer;
}

// An n by n grid in one plane facing the viewer, at the depth.
std::vector<Placed> Grid(int n, double depth) {
    std::vector<Placed> out;
    // One slide size plus a gap of 0.2. With n = 3 the columns lie at -15.748498, 0 and 15.748498,
    // and each column is filled from the top down.
    const double stepX = 2 * HalfWidth + 0.2, stepY = 2 * HalfHeight + 0.2;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            out.push_back({{(i - (n - 1) / 2.0) * stepX, ((n - 1) / 2.0 - j) * stepY, -depth}});
    return out;
}

// Slides one above the other, each tilted back.
std::vector<Placed> Stack(int n) {
    // Runs from the bottom up and is centred on height 0: two slides lie at -3.25 and 3.25, at
    // depth -44. Each further slide moves the whole stack 2 units back.
    std::vector<Placed> out;
    for (int i = 0; i < n; ++i)
        out.push_back({{0, (i - (n - 1) / 2.0) * 6.5, -40.0 - 2.0 * n}, 0, 55});
    return out;
}

// Rows of upright slides turned sideways, running into the depth.
std::vector<Placed> Strip(int n, double yaw, double x0, double dx) {
    // Each slide lies 9 units deeper than the one before, while dx moves it sideways: a start of
    // -12 with a step of 6 gives x = -12, -6, 0, 6.
    std::vector<Placed> out;
    for (int i = 0; i < n; ++i)
        out.push_back({{x0 + i * dx, 0, -34.0 - 9.0 * i}, yaw});
    return out;
}

// Layouts 3 and 21 have no case because their text is fixed; they and unknown numbers give an
// empty list.
std::vector<Placed> Places(int layout) {
    switch (layout) {
    case 1:
        // A positive yaw turns the face to the right, so the left slide at 50 and the right one at
        // -50 look towards each other; swapping the signs gives layout 2.
        return {{{-8, 0, -38}, 50}, {{8, 0, -38}, -50}};
    case 2:
        return {{{-8, 0, -44}, -50}, {{8, 0, -44}, 50}};
    case 4:
        // A negative pitch brings the top forward, so the faces look down; layout 5 has the
        // opposite sign.
        return {{{-8.2, 0, -40}, 0, -35}, {{8.2, 0, -40}, 0, -35}};
    case 5:
        return {{{-8.2, 0, -40}, 0, 35}, {{8.2, 0, -40}, 0, 35}};
    case 6:
        return {{{-14.2, 0, -42}, 40}, {{0, 0, -46}}, {{14.2, 0, -42}, -40}};
    case 7:
        return {{{-14.2, 0, -50}, -40}, {{0, 0, -46}}, {{14.2, 0, -50}, 40}};
    case 8:
        return {{{-19, 0, -50}, 30}, {{-6.3, 0, -54}, -30}, {{6.3, 0, -54}, 30}, {{19, 0, -50}, -30}};
    case 9:
        // The third slide is the lid: rolled by 45 degrees to match the yawed sides, then laid
        // flat by the pitch of 90.
        return {{{-5.5, -2, -44}, 45}, {{5.5, -2, -44}, -45}, {{0, 5.8, -44}, 0, 90, 45}};
    case 10:
        // The side walls stand at x = -7.8 and 7.8, about half a slide width, so their far edges
        // meet the edges of the back wall.
        return {{{0, 0, -52}}, {{-7.8, 0, -44}, 90}, {{7.8, 0, -44}, -90}};
    case 11:
        return Strip(4, -50, -12, 6);
    case 12:
        return Strip(4, 50, 12, -6);
    case 13: {
        // The whole left side comes before the right side, so the first three slides go left and
        // the last three go right.
        auto left = Strip(3, 55, -14, 3), right = Strip(3, -55, 14, -3);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
    case 14: {
        auto left = Strip(4, -55, -10, -4), right = Strip(4, 55, 10, 4);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
    case 15:
    case 16:
    case 17:
    case 18:
        // Layouts 15 to 18 become stacks of 2 to 5 slides.
        return Stack(layout - 13);
    case 19:
        return {{{-8.2, 7, -48}, 0, 55},
                {{8.2, 7, -48}, 0, 55},
                {{0, 0, -44}, 0, 55},
                {{-8.2, -7, -40}, 0, 55},
                {{8.2, -7, -40}, 0, 55}};
    case 20: {
        // Levels run from the top and back, at height 10.5 and depth -52, to the bottom and front,
        // at -10.5 and -40, with the left slide first in each.
        std::vector<Placed> out;
        for (int level = 0; level < 4; ++level)
            for (int side = -1; side <= 1; side += 2)
                out.push_back({{side * 8.2, 10.5 - 7 * level, -52.0 + 4 * level}, 0, 55});
        return out;
    }
    case 22:
        return Grid(3, 67);
    case 23:
        return Grid(4, 91);
    case 24:
        return Grid(5, 113);
    case 25:
        return {{{0, 0, -40}}, {{0, 0, -56}},      {{-8, 0, -48}, 90}, {{8, 0, -48}, 90},
                {{0, 0, -72}}, {{-8, 0, -64}, 90}, {{8, 0, -64}, 90},  {{0, 0, -88}}};
    case 26:
    case 27: {
        // Both paths sway from side to side into the depth; the twisted one adds 18 degrees of
        // roll per slide, reaching 162 at the last.
        std::vector<Placed> out;
        for (int i = 0; i < 10; ++i)
            out.push_back(
                {{std::sin(i * 0.6) * 6.0, -8, -30.0 - 12.0 * i}, 0, 80, layout == 27 ? i * 18.0 : 0.0});
        return out;
    }
    case 28: {
        // Four rows of five: i = 7 is row 1, column 2, so it lies at x = 0, height 2 and depth
        // -62. As a row has an odd length, the alternating yaw also flips from one row to the
        // next.
        std::vector<Placed> out;
        for (int i = 0; i < 20; ++i)
            out.push_back({{(i % 5 - 2) * 16.0, (i / 5 % 2 ? 2.0 : -2.0), -50.0 - 12.0 * (i / 5)},
                           (i % 2 ? 25.0 : -25.0),
                           (i / 5 % 2 ? 15.0 : -15.0)});
        return out;
    }
    case 29: {
        // Sines and cosines of the index scatter the slides on a widening spiral, with yaw, pitch
        // and roll kept within 30, 20 and 10 degrees.
        std::vector<Placed> out;
        for (int i = 0; i < 11; ++i)
            out.push_back(
                {{std::cos(i * 2.4) * (6 + 2.0 * i), std::sin(i * 2.4) * (4 + 1.2 * i), -40.0 - 6.0 * i},
                 std::sin(i * 1.7) * 30,
                 std::cos(i * 1.3) * 20,
                 std::sin(i * 0.9) * 10});
        return out;
    }
    case 30: {
        // Rows of 12 from the top down, each running to the right and into the depth; with 59
        // slides the fifth row has 11.
        std::vector<Placed> out;
        for (int i = 0; i < 59; ++i)
            out.push_back({{-40.0 + (i % 12) * 6.6, 14.0 - (i / 12) * 12.0, -60.0 - (i % 12) * 5.5}, -50});
        return out;
    }
    case 31: {
        // Twelve rows of seven, tilted nearly flat below the viewer, the last at depth -172.
        std::vector<Placed> out;
        for (int i = 0; i < 84; ++i)
            out.push_back({{(i % 7 - 3) * 16.0, -12, -40.0 - (i / 7) * 12.0}, 0, 85});
        return out;
    }
    default:
        return {};
    }
}

} // namespace

int SlideLayouts::GetLayoutFromCommand(int command) {
    for (const Row& row : Rows)
        if (row.command == command)
            return row.layout;
    return 0;
}

std::string SlideLayouts::GetMenuText(int command) {
    for (const Row& row : Rows)
        if (row.command == command)
            return row.text;
    return {};
}

int SlideLayouts::GetSlideCount(int layout) {
    for (const Row& row : Rows)
        if (row.layout == layout)
            return row.slides;
    return 0;
}

std::string SlideLayouts::GetSlideElements(int layout) {
    // The fixed texts are tested first, since Places has nothing for these two numbers.
    if (layout == 3)
        return Laptop;
    if (layout == 21)
        return Tiles4;
    std::string text;
    for (const Placed& p : Places(layout))
        text += Element(p);
    return text;
}

std::string SlideLayouts::GetDescription(int layout) {
    // An unknown layout still gives a complete document, with an empty scene.
    return "<Dioramix majorVersion='1' minorVersion='500'><Scene>" + GetSlideElements(layout) +
           "</Scene></Dioramix>";
}

} // namespace DmView
