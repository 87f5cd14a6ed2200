#pragma once
// What a user sees of the chart task on an X display, for the session test
// and the benchmark: the panel's task links and thumbnails, the editor's
// picture, and the placeholder the panel puts on the slide.
#include "Addin/signals/ProgramSignals.h"
#include "Platform/automation/Dispatch.h"
#include "Platform/testing/VirtualDisplay.h"
#include "Platform/windows/WindowFunctions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ChartScreen {

// The sample's third series is red: the galleries' thumbnails show it.
inline bool Red(unsigned r, unsigned g, unsigned b) {
    return r > 170 && g < 90 && b < 90;
}

// On the test decks the first series is blue (their colour scheme's first
// accent): neither the editor's splash, its frame, the walls and labels nor
// the white placeholder have it.
inline bool Blue(unsigned r, unsigned g, unsigned b) {
    return b > r + 60 && b > g + 20;
}

inline bool Shown(const char* title) {
    const Windows::Handle h = Windows::FindWindow(std::nullopt, std::string(title));
    return h && Windows::IsWindowVisible(h);
}

// The editor's picture area, while it is shown.
inline std::optional<Desktop::Rect> EditorArea() {
    Desktop::Rect r;
    const Windows::Handle h = Windows::FindWindow(std::nullopt, std::string(ProgramSignals::EditorTitle));
    if (!h || !Windows::IsWindowVisible(h) || !Windows::GetWindowRect(h, r))
        return std::nullopt;
    return r;
}

// The editor shows the chart: its first series' bars cover a part of the
// picture.
inline bool EditorShowsAChart(Testing::VirtualDisplay& x) {
    const std::optional<Desktop::Rect> a = EditorArea();
    return a && a->Width() > 100 &&
           x.CountColour(a->left, a->top, a->Width(), a->Height(), Blue) > a->Width() * a->Height() / 100;
}

// The panel's window: left, top, right, bottom.
inline std::optional<std::vector<int>> PanelArea(Testing::VirtualDisplay& x) {
    const Testing::XWindowId panel = x.Named(ProgramSignals::PanelTitle);
    return panel ? x.Geometry(panel) : std::nullopt;
}

// The panel's pixels, row by row; empty when it is not shown.
inline std::vector<std::uint32_t> PanelPixels(Testing::VirtualDisplay& x, int* width = nullptr,
                                              int* left = nullptr, int* top = nullptr) {
    const auto g = PanelArea(x);
    if (!g)
        return {};
    const int w = (*g)[2] - (*g)[0], h = (*g)[3] - (*g)[1];
    std::vector<std::uint32_t> p = x.Grab((*g)[0], (*g)[1], w, h);
    if (p.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return {};
    if (width)
        *width = w;
    if (left)
        *left = (*g)[0];
    if (top)
        *top = (*g)[1];
    return p;
}

// The panel's task links, top to bottom, found by their underlines (a row
// with 20 link-coloured pixels side by side): a point on each.
inline std::vector<std::pair<int, int>> TaskLinks(Testing::VirtualDisplay& x) {
    constexpr std::uint32_t LinkColour = 0x0000ff;
    int w = 0, left = 0, top = 0;
    const std::vector<std::uint32_t> p = PanelPixels(x, &w, &left, &top);
    std::vector<std::pair<int, int>> lines;
    for (size_t y = 0; w > 0 && y < p.size() / static_cast<size_t>(w); ++y) {
        int run = 0;
        for (int i = 0; i < w && run < 20; ++i)
            run = p[y * static_cast<size_t>(w) + static_cast<size_t>(i)] == LinkColour ? run + 1 : 0;
        const int at = top + static_cast<int>(y);
        if (run >= 20 && (lines.empty() || lines.back().second < at - 8))
            lines.emplace_back(left + 40, at - 4);
    }
    return lines;
}

// The top thumbnail of the chart pane shown: its first red pixel.
inline std::optional<std::pair<int, int>> TopThumbnail(Testing::VirtualDisplay& x) {
    int w = 0, left = 0, top = 0;
    const std::vector<std::uint32_t> p = PanelPixels(x, &w, &left, &top);
    for (size_t i = 0; i < p.size(); ++i)
        if (Red((p[i] >> 16) & 0xff, (p[i] >> 8) & 0xff, p[i] & 0xff))
            return std::pair<int, int>(left + static_cast<int>(i % static_cast<size_t>(w)),
                                       top + static_cast<int>(i / static_cast<size_t>(w)));
    return std::nullopt;
}

// The chart placeholder while it lies on the slide: the one selected shape,
// marked temporary. The editor deletes it once it has read it.
inline Automation::Dispatch SelectedPlaceholder(const Automation::Dispatch& app) {
    using Automation::Variant;
    try {
        const Automation::Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        const Automation::Dispatch selection = window.Wrap(window.Get("Selection"));
        const Automation::Dispatch range = selection.Wrap(selection.Get("ShapeRange"));
        if (range.IsEmpty() || range.Get("Count").ToLong() != 1)
            return {};
        const Automation::Dispatch shape = range.Wrap(range.Get("Item", {Variant::Long(1)}));
        const Automation::Dispatch tags = shape.Wrap(shape.Get("Tags"));
        return tags.Call("Item", {Variant::Text("Dioramix-TemporaryShape")}).ToText() == "1"
                   ? shape
                   : Automation::Dispatch();
    } catch (const std::exception&) {
        return {}; // nothing selected
    }
}

} // namespace ChartScreen
