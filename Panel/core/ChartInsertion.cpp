/*
 * Carries the user's choices from data to type, style and finished chart. Each accepted click
 * stores a template copy that Fill needs for the next pane, so the panes work in that order; the
 * last click combines the chosen chart with the table and passes the XML to the inserter.
 */
#include "Panel/core/ChartInsertion.h"

namespace DioramixPanel {

void ChartInsertion::TakeChartData(std::unique_ptr<ChartDataSource> data) {
    data_ = std::move(data);
}

void ChartInsertion::UseSampleValues() {
    data_ = std::make_unique<SampleChartData>();
}

void ChartInsertion::UseTypedValues() {
    auto sample = std::make_unique<SampleChartData>();
    // The values are still the sample's; only the mark differs, which ToXml writes as isTemporary.
    sample->SetTemporary(true);
    data_ = std::move(sample);
}

bool ChartInsertion::Fill(int pane, ChartGalleryItems& gallery) const {
    gallery.ClearItems();
    if (pane == TypePane && data_)
        gallery.ShowFamilies(*data_);
    else if (pane == StylePane && type_)
        gallery.ShowStyles(*type_);
    else if (pane == ChartPane && style_)
        gallery.ShowCharts(*style_);
    else
        return false;
    return true;
}

int ChartInsertion::OnTypeClicked(const ChartGalleryItems& gallery, const std::string& nameText) {
    // An unknown button also clears the former choice, so Fill then returns false for the style
    // pane.
    type_ = gallery.GetTemplateForButton(nameText);
    if (!type_) {
        prompts_.Message("Unable to identify chart type", PanelPrompts::Icon::Plain);
        return 0;
    }
    return StylePane;
}

int ChartInsertion::OnStyleClicked(const ChartGalleryItems& gallery, const std::string& nameText) {
    style_ = gallery.GetTemplateForButton(nameText);
    if (!style_) {
        prompts_.Message("Unable to identify chart style", PanelPrompts::Icon::Plain);
        return 0;
    }
    return ChartPane;
}

bool ChartInsertion::OnChartClicked(const ChartGalleryItems& gallery, const std::string& nameText,
                                    const Inserter& insert) {
    chart_ = gallery.GetTemplateForButton(nameText);
    // An index alone would also match a family or style, so the level is checked before the chart
    // is built.
    if (!chart_ || chart_->GetLevel() != ChartTemplate::Level::Chart) {
        chart_.reset();
        prompts_.Message("Unable to identify chart", PanelPrompts::Icon::Plain);
        return false;
    }
    // This catches one-column sources, which ReadTable accepts with zero columns. The chosen chart
    // stays stored.
    if (!data_ || data_->GetRows() < 1 || data_->GetColumns() < 1) {
        prompts_.Message(ChartDataMessage(ChartDataSource::NotRecognizedId), PanelPrompts::Icon::Warning);
        return false;
    }
    return insert(chart_->ToXml(*data_));
}

int ChartInsertion::GoBack(int pane) {
    return pane == StylePane ? TypePane : pane == ChartPane ? StylePane : 0;
}

} // namespace DioramixPanel
