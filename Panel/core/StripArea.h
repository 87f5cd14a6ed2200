#pragma once
#include "Panel/core/DockingGeometry.h"

namespace DioramixPanel {

// The area below the single task group of a pane that shows a thumbnail
// strip, and how a library pane divides it.
namespace StripArea {

// Which strip a pane shows below its group, with the group and the control
// of its body that tells whether the group is expanded.
enum class Strip { None, Local, Cache, Type, Style, Chart };
struct PaneStrip {
    Strip strip = Strip::None;
    int group = 0;
    int control = 0;
};
PaneStrip ForPane(int pane);

// Below the group's body when its control shows (the group is expanded),
// else from the body's top (right under the caption); 10 pixels in on
// every side.
PanelRect Area(const PanelRect& client, const PanelRect& body, bool controlVisible);

// A library pane: the label "Category:" at the top, the category box 2
// pixels below it, the gallery 30 pixels below the box's top. Without a
// category box the gallery takes the whole area.
struct LibraryLayout {
    PanelRect label, box, gallery;
};
LibraryLayout Library(const PanelRect& area, bool categoryBox, int labelHeight);

} // namespace StripArea

// How a text label draws its text, from its style bits.
namespace StaticText {

constexpr unsigned Left = 0x0, Center = 0x1, Right = 0x2;
constexpr unsigned CenterImage = 0x200, NoPrefix = 0x80;
constexpr unsigned EndEllipsis = 0x4000, PathEllipsis = 0x8000, WordEllipsis = 0xC000;

struct Flags {
    enum Align { AlignLeft, AlignCenter, AlignRight } align = AlignLeft;
    bool singleLineVCentre = false, noPrefix = false, wordEllipsis = false, endEllipsis = false,
         pathEllipsis = false, wordBreak = false;
    bool operator==(const Flags&) const = default;
};
Flags ForStyle(unsigned style);

} // namespace StaticText

} // namespace DioramixPanel
