/*
 * Holds fixed layout rules as plain functions. They tell which strip goes with a pane number, how
 * the space below a group is divided, and which drawing flags a label's style bits give. Nothing
 * is stored between calls.
 */
#include "Panel/core/StripArea.h"

namespace DioramixPanel {

namespace StripArea {

PaneStrip ForPane(int pane) {
    switch (pane) {
    case 104:
        return {Strip::Local, 133, 1008};
    case 105:
        return {Strip::Cache, 134, 1011};
    case 107:
        return {Strip::Local, 169, 32777};
    case 109:
        return {Strip::Local, 171, 32777};
    case 117:
        return {Strip::Type, 160, 1051};
    case 118:
        return {Strip::Style, 161, 1055};
    case 119:
        return {Strip::Chart, 163, 1059};
    default:
        return {};
    }
}

PanelRect Area(const PanelRect& client, const PanelRect& body, bool controlVisible) {
    PanelRect r = client;
    r.top = controlVisible ? body.bottom : body.top;
    return {r.left + 10, r.top + 10, r.right - 10, r.bottom - 10};
}

LibraryLayout Library(const PanelRect& area, bool categoryBox, int labelHeight) {
    LibraryLayout l;
    PanelRect rest = area;
    if (categoryBox) {
        l.label = {rest.left, rest.top, rest.right, rest.top + labelHeight};
        rest.top += labelHeight + 2;
        l.box = {rest.left, rest.top, rest.right, rest.bottom};
        // The box keeps the area's bottom, so its rectangle overlaps the gallery. With top 10 and
        // label height 13, the box starts at 25 and the gallery at 55.
        rest.top += 30;
    }
    l.gallery = rest;
    return l;
}

} // namespace StripArea

namespace StaticText {

Flags ForStyle(unsigned style) {
    Flags f;
    switch (style & 0x3) {
    case Center:
        f.align = Flags::AlignCenter;
        break;
    case Right:
        f.align = Flags::AlignRight;
        break;
    // The value 3 also comes here and stays left-aligned.
    default:
        break;
    }
    f.singleLineVCentre = (style & CenterImage) != 0;
    f.noPrefix = (style & NoPrefix) != 0;
    f.wordEllipsis = (style & WordEllipsis) != 0;
    f.endEllipsis = (style & 0x4000) != 0;
    f.pathEllipsis = (style & 0x8000) != 0;
    // One set bit of the mask is enough to stop wrapping: CenterImage, either ellipsis bit or a
    // bit of 0xC.
    f.wordBreak = (style & 0xC20C) == 0;
    return f;
}

} // namespace StaticText

} // namespace DioramixPanel
