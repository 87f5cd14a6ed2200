#pragma once
#include "Panel/core/ChartDataSource.h"
#include "Panel/core/ChartTemplate.h"

#include <optional>
#include <string>
#include <vector>

namespace DioramixPanel {

// What a chart gallery shows: one level of the template tree (the families
// for a table, the styles of a family, the charts of a style) and the
// buttons made from it. The templates are kept by value, so a template a
// caller took from a click stays good when the gallery is filled again.
class ChartGalleryItems {
public:
    // One thumbnail button: the link is the decimal index of its template.
    struct Button {
        std::string nameText;
        std::string caption;
        std::string toolTip; // rich text
        std::string picturePath;
    };

    void ShowFamilies(const ChartDataSource& data);
    void ShowStyles(const ChartTemplate& family);
    void ShowCharts(const ChartTemplate& style);
    void ShowTemplate(const ChartTemplate& chart);
    void ClearItems() { items_.clear(); }

    // The buttons for the items, their pictures in `folder` (ending in "/").
    std::vector<Button> Populate(const std::string& folder) const;
    // The template a button stands for: its name text read as a decimal
    // index (as atoi reads it) within the items; nothing otherwise.
    std::optional<ChartTemplate> GetTemplateForButton(const std::string& nameText) const;

    const std::vector<ChartTemplate>& Items() const { return items_; }

    // The tooltip of a template's button: its name in bold blue.
    static std::string ToolTip(const std::string& name);
    // The caption: the name, with the number of charts below it when more
    // than one.
    static std::string Caption(const ChartTemplate& item);

private:
    std::vector<ChartTemplate> items_;
};

} // namespace DioramixPanel
