/*
 * Forwards an item's line, width and transparency settings to its display properties. Each setter
 * changes the properties first and then sends Notify(0), so observers that read back see the new
 * value; setting an equal value notifies as well.
 */
#include "Server/model/StyledItem.h"

namespace DmData {

void StyledItem::ApplyDisplayProperties(const DisplayProperties& properties, bool all) {
    displayProperties_.ApplyFrom(properties, all);
    Notify(0);
}

Color StyledItem::GetLineColor() {
    return displayProperties_.GetLineColor();
}

void StyledItem::SetLineColor(const Color& color) {
    displayProperties_.SetLineColor(color);
    Notify(0);
}

double StyledItem::GetTransparency() {
    return displayProperties_.GetTransparency();
}

void StyledItem::SetTransparency(double opacity) {
    displayProperties_.SetTransparency(opacity);
    Notify(0);
}

void StyledItem::SetLineWidth(double width) {
    displayProperties_.SetLineWidth(width);
    Notify(0);
}

double StyledItem::GetLineWidth() {
    return displayProperties_.GetLineWidth();
}

} // namespace DmData
