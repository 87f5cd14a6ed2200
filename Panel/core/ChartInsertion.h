#pragma once
#include "Panel/core/ChartDataSource.h"
#include "Panel/core/ChartGalleryItems.h"
#include "Panel/core/ChartTemplate.h"
#include "Panel/core/PanelAutomation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace DioramixPanel {

// The frame's chart task: the table the chart's values come from, and the
// type, style and chart the user chose in the three galleries, each kept as
// a value (a gallery filled again never takes them away). Knows the panes
// of the steps and what each click leads to.
class ChartInsertion {
public:
    static constexpr int DataSourcePane = 106;
    static constexpr int TypePane = 117;
    static constexpr int StylePane = 118;
    static constexpr int ChartPane = 119;

    // Adds the placeholder with the chart's description and starts the
    // editor on it: (chart content) -> the editor was started.
    using Inserter = std::function<bool(const std::string& chartXml)>;

    explicit ChartInsertion(PanelPrompts& prompts) : prompts_(prompts) {}

    // A table read from a source becomes the chart data (the former goes).
    void TakeChartData(std::unique_ptr<ChartDataSource> data);
    // A new sample table; typed values mark it as one the user types in
    // the editor.
    void UseSampleValues();
    void UseTypedValues();
    const ChartDataSource* ChartData() const { return data_.get(); }

    // Fills a gallery for its pane, when the step's input exists; false
    // when it does not (the gallery is left empty).
    bool Fill(int pane, ChartGalleryItems& gallery) const;

    // A click in the type or style gallery: the pane to show next, or 0
    // after "Unable to identify chart type" / "... style".
    int OnTypeClicked(const ChartGalleryItems& gallery, const std::string& nameText);
    int OnStyleClicked(const ChartGalleryItems& gallery, const std::string& nameText);
    // A click in the chart gallery: builds the chart and hands it to the
    // inserter. True when the editor was started. A table without a data
    // row or column never reaches the editor: the data format message.
    bool OnChartClicked(const ChartGalleryItems& gallery, const std::string& nameText,
                        const Inserter& insert);
    // "Go back": the pane before, or 0 where there is none.
    static int GoBack(int pane);

    const std::optional<ChartTemplate>& ChosenType() const { return type_; }
    const std::optional<ChartTemplate>& ChosenStyle() const { return style_; }
    const std::optional<ChartTemplate>& ChosenChart() const { return chart_; }

private:
    PanelPrompts& prompts_;
    std::unique_ptr<ChartDataSource> data_;
    std::optional<ChartTemplate> type_, style_, chart_;
};

} // namespace DioramixPanel
