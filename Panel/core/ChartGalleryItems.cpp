/*
 * Holds one level of the template tree at a time and turns it into buttons. A Show method replaces
 * the items, Populate names each button by its item's index, and GetTemplateForButton maps that
 * name back to a copy of the item. Names are therefore only meaningful until the items are next
 * replaced.
 */
#include "Panel/core/ChartGalleryItems.h"

#include <cstdlib>

namespace DioramixPanel {

void ChartGalleryItems::ShowFamilies(const ChartDataSource& data) {
    items_.clear();
    BuildBarChartFamilies(items_, data);
    BuildPieChartFamily(items_, data);
}

// The family must not be an element of Items(), since clearing destroys those before the styles
// are appended.
void ChartGalleryItems::ShowStyles(const ChartTemplate& family) {
    items_.clear();
    family.AppendStyles(items_);
}

void ChartGalleryItems::ShowCharts(const ChartTemplate& style) {
    items_.clear();
    style.AppendCharts(items_);
}

void ChartGalleryItems::ShowTemplate(const ChartTemplate& chart) {
    items_.assign(1, chart);
}

std::string ChartGalleryItems::ToolTip(const std::string& name) {
    return "{\\rtf {\\colortbl;\\red0\\green0\\blue255;}{\\cf1\\b " + name + "} }";
}

std::string ChartGalleryItems::Caption(const ChartTemplate& item) {
    const int count = item.CountCharts();
    return count > 1 ? item.GetName() + " (" + std::to_string(count) + ")" : item.GetName();
}

std::vector<ChartGalleryItems::Button> ChartGalleryItems::Populate(const std::string& folder) const {
    std::vector<Button> out;
    for (size_t k = 0; k < items_.size(); ++k) {
        const ChartTemplate& t = items_[k];
        out.push_back(Button{std::to_string(k), Caption(t), ToolTip(t.GetName()), folder + t.GetThumbnail()});
    }
    return out;
}

std::optional<ChartTemplate> ChartGalleryItems::GetTemplateForButton(const std::string& nameText) const {
    // Text without a leading number reads as 0 and so picks the first item, if there is one.
    const long k = std::strtol(nameText.c_str(), nullptr, 10);
    if (k < 0 || k >= static_cast<long>(items_.size()))
        return std::nullopt;
    return items_[static_cast<size_t>(k)];
}

} // namespace DioramixPanel
