#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace DioramixAddIn {

class SettingsStore;

// The image resolution form without its window: three resolutions in
// pixels per 1000 points, shown as screen pixels per inch or per
// centimetre with two decimals, read back with the quotient rounded half to
// even. The window (a dialog of the add-in library) shows `texts` in its
// three text boxes and calls the handlers.
class frmResolution {
public:
    enum Index { Draft = 0, Best = 1, Animation = 2 };
    static constexpr std::array<std::int16_t, 3> Defaults{700, 2500, 1250};

    explicit frmResolution(std::string decimalSeparator = ".");

    std::int16_t DraftQualityResolution_PixelsPer1000Points = Defaults[Draft];
    std::int16_t BestQualityResolution_PixelsPer1000Points = Defaults[Best];
    std::int16_t BestAnimationQualityResolution_PixelsPer1000Points = Defaults[Animation];
    bool UseMetric = false;
    bool SaveValues = false;
    // What the text boxes show.
    std::array<std::string, 3> texts;

    void Reset();
    // Pixels per unit = pixels per 1000 points * factor.
    double GetUnitFactor() const;
    // The texts of the three values in the current unit ("0.00").
    void ShowValues();
    // Reads the texts back into the members; false at the first text that
    // is not a number, gives no integer of 16 bits, or gives no resolution
    // above 0 (members read before it keep their new values).
    bool ParseValues();

    // Unit list choice (0 inches, 1 centimetres): true when taken; false
    // when the texts are invalid (message 133; nothing else changes).
    bool OnUnitsChange(int index);
    void OnResetValues();
    // True when the dialog may close (SaveValues set); false: message 133.
    bool OnOK();

    // Loads the stored values (unreadable or damaged ones leave the
    // defaults) and the unit (the locale's measure when none is stored).
    void LoadFrom(const SettingsStore& store, bool metricLocale);
    // Writes the three values and the unit, in that order; false when the store failed.
    bool SaveTo(SettingsStore& store) const;

    // The formatting and reading, for one value.
    std::string FormatValue(std::int16_t pixelsPer1000Points) const;
    std::optional<std::int16_t> ParseValue(const std::string& text) const;

private:
    std::int16_t& Member(int i);
    std::string separator_;
};

// basSharedCode::IsMetricLocale: the measurement system of the user's
// locale (LC_MEASUREMENT) is metric; only the United States, Liberia and
// Myanmar measure in inches.
bool IsMetricLocale();

} // namespace DioramixAddIn
