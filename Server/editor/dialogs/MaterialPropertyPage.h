#pragma once
#include "Server/editor/dialogs/FormatSheet.h"
#include "Server/model/base/DisplayProperties.h"

#include <cstdint>
#include <optional>

class QLabel;

namespace Ui {
class ColourPicker;
}

namespace DmView {

// The shine as the surface page shows it.
struct SurfaceValues {
    bool applies = false;
    int shininess = 0;
    std::int32_t shineRgb = -1; // the picker's value; -1: none

    static SurfaceValues Read(const DmData::DisplayProperties& properties);
    // "Matte", "Eggshell", "Semi-gloss", "Full-gloss" at 0, 30, 60, 90;
    // empty otherwise.
    static const char* Description(int shininess);
    // The shine-only properties OK applies; nothing when they look like the
    // selection's.
    std::optional<DmData::DisplayProperties> Change(const DmData::DisplayProperties& selection) const;
};

// "Surface": the shininess of the items and the colour of their shine.
class MaterialPropertyPage : public FormatPage {
public:
    static constexpr int IdShineColor = 1035;
    static constexpr int IdShininess = 1025;
    static constexpr int IdShininessNumber = 1029;
    static constexpr int IdDescription = 1053;

    explicit MaterialPropertyPage(FormatSheet& sheet);
    void OnInitDialog() override;
    void OnOK() override;
    QWidget* Control(int id) const;

private:
    void ValuesToControls();

    DmData::DisplayProperties selectionProperties_{0};
    SurfaceValues values_;
    PercentBar shininess_;
    QLabel* description_;
    Ui::ColourPicker* colour_;
};

} // namespace DmView
