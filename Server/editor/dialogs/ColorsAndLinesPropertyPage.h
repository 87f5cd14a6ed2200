#pragma once
#include "Server/editor/dialogs/FormatSheet.h"
#include "Server/model/base/Color.h"

#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QScrollBar;

namespace Ui {
class ColourPicker;
}

namespace DmView {

// What the colours and lines page shows, read from the selection.
struct ColorsAndLinesValues {
    static constexpr const char* StyleItems[4] = {"No Arrow", "Arrow", "Sphere", "Area"};

    bool canFill = false;
    bool canTransparency = false;
    bool canLine = false;
    bool canArrowheads = false;
    int transparency = 0; // percent
    // Picker values (0x00BBGGRR, -1 for the default entry) and the colours
    // the pickers show for their default entries.
    std::int32_t fillRgb = -1, lineRgb = -1;
    std::int32_t defaultFillRgb = -1, defaultLineRgb = -1;
    std::string lighterText, darkerText, weightText;
    // Combo indexes (arrowhead style - 1); -1 when mixed.
    int beginStyle = -1, endStyle = -1;
    // The colours and numbers as read, before the page rounded them.
    DmData::Color fill, line;
    double lighter = 0, darker = 0, width = 0;

    static ColorsAndLinesValues Read(DmData::SelectionHolder& selection);
    bool Applies() const { return canFill || canTransparency || canLine || canArrowheads; }
    // After a style is chosen the fill button serves an area end only.
    static bool FillEnabledForStyles(int beginIndex, int endIndex) {
        return beginIndex == 3 || endIndex == 3;
    }
};

// What OK changes; members left empty change nothing.
struct ColorsAndLinesChanges {
    std::optional<double> transparency; // fraction of 1
    std::optional<DmData::Color> fill;
    std::optional<DmData::Color> line;
    std::optional<double> width; // points
    // Arrowhead styles; 0 leaves that end.
    int beginStyle = 0, endStyle = 0;

    static ColorsAndLinesChanges Between(const ColorsAndLinesValues& initial,
                                         const ColorsAndLinesValues& shown);
};

// "Colors and Lines": fill colour with its transparency and shades, line
// colour and weight, arrowheads.
class ColorsAndLinesPropertyPage : public FormatPage {
public:
    static constexpr int IdFillColor = 1031;
    static constexpr int IdLineColor = 1032;
    static constexpr int IdWeight = 1033;
    static constexpr int IdTransparency = 1024;
    static constexpr int IdLighter = 1035;
    static constexpr int IdDarker = 1038;
    static constexpr int IdBeginStyle = 1036;
    static constexpr int IdEndStyle = 1037;

    explicit ColorsAndLinesPropertyPage(FormatSheet& sheet);
    void OnInitDialog() override;
    void OnOK() override;
    QWidget* Control(int id) const;

    // Set by OK; the sheet's owner spreads the colours along lists.
    bool fillChanged = false;
    bool lineChanged = false;

private:
    void ValuesToControls();
    void ControlsToValues();
    void EnableControls();

    ColorsAndLinesValues initial_, values_;
    Ui::ColourPicker* fill_;
    Ui::ColourPicker* line_;
    PercentBar transparency_;
    QLineEdit* lighter_;
    QLineEdit* darker_;
    SpinEdit weight_;
    QComboBox* begin_;
    QComboBox* end_;
};

} // namespace DmView
