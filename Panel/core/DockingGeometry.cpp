/*
 * Computes where the panel and the frame belong and what a posted message asks for, without moving
 * a window or keeping state. Callers pass rectangles in and apply the ones they get back.
 */
#include "Panel/core/DockingGeometry.h"

#include "Addin/signals/ProgramSignals.h"
#include "Panel/core/PanelCommandLineInfo.h"

#include <algorithm>

namespace DioramixPanel {

namespace DockingGeometry {

PanelRect PlaceAtWorkAreaEdge(const PanelRect& workArea) {
    // The right edge is fixed and the left is derived: a work area from 100 to 1124 gives 904. One
    // narrower than PanelWidth gives the panel all its width.
    const int left = std::max(workArea.right - PanelWidth, workArea.left);
    return {left, workArea.top, workArea.right, workArea.bottom};
}

PanelRect FrameBesidePanel(const PanelRect& workArea, const std::optional<PanelRect>& panel) {
    return {workArea.left, workArea.top, panel ? panel->left : workArea.right, workArea.bottom};
}

Follow FollowFrame(const PanelRect& panel, const PanelRect& frameNormal) {
    Follow f;
    // Just one of the two results is set. With the panel's right at 1024, a frame ending at 700
    // stretches the panel to 700..1024; one ending at 900 would leave 124, so it is cut back to
    // 874.
    if (panel.right - frameNormal.right >= MinimumFollowWidth) {
        PanelRect p = panel;
        p.left = frameNormal.right;
        f.panel = p;
    } else {
        PanelRect r = frameNormal;
        r.right = panel.right - MinimumFollowWidth;
        f.frame = r;
    }
    return f;
}

PanelRect FrameWidenedToPanel(const PanelRect& frame, const PanelRect& panel) {
    return {frame.left, frame.top, panel.right, frame.bottom};
}

} // namespace DockingGeometry

PanelMessageReaction ReactionTo(std::uint32_t message) {
    using namespace ProgramSignals;
    using K = PanelMessageReaction::Kind;
    switch (message) {
    case FrameChanged:
        return {K::FollowFrame};
    case ShowPanelHome:
        return {K::ShowPane, HomePane};
    case ShowLibrary:
        return {K::ShowPane, LibraryPane, FilterAllExceptLayouts, true};
    case FrameFocused:
        return {K::FrameFocused};
    case EditingStarted:
        return {K::EditingStarted};
    case EditingFinished:
        return {K::EditingFinished};
    case ShowCharts:
        // The 0 and false only fill the places before markChartTask; the 0 leaves the library
        // filter unchanged.
        return {K::ShowPane, ChartsPane, 0, false, true};
    case ShowLayouts:
        return {K::ShowPane, LibraryPane, FilterLayouts, true};
    case PanelCommandAgain:
        return {K::PanelButton};
    case ShowConvertList:
        return {K::ShowPane, ConvertListPane, 0, true};
    case ShowInsertList:
        return {K::ShowPane, InsertListPane, 0, true};
    default:
        return {};
    }
}

} // namespace DioramixPanel
