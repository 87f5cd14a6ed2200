#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Registry {
class Store;
}

namespace DioramixAddIn {

// The shared settings store: text values under
// Software\VB and VBA Program Settings\<application>\<section>. A missing
// value, or one that is not text, reads as empty text.
class SettingsStore {
public:
    explicit SettingsStore(Registry::Store& store) : store_(store) {}

    std::string GetSetting(const std::string& application, const std::string& section,
                           const std::string& key) const;
    // False when the store could not be written.
    bool SaveSetting(const std::string& application, const std::string& section, const std::string& key,
                     const std::string& text);
    // Deletes the section's key with all its values.
    void DeleteSection(const std::string& application, const std::string& section);

    static std::string KeyOf(const std::string& application, const std::string& section);

private:
    Registry::Store& store_;
};

// Where the add-in keeps its values.
namespace Setting {
constexpr const char* App = "Dioramix";
constexpr const char* Public = "Public";
constexpr const char* AddInSettings = "AddInSettings";
constexpr const char* FullFilename = "FullFilename";
constexpr const char* DraftResolution = "DraftQualityResolution1000";
constexpr const char* BestResolution = "BestQualityResolution1000";
constexpr const char* AnimationResolution = "BestAnimationQualityResolution1000";
constexpr const char* UseMetric = "UseMetricForQualityResolution";
constexpr const char* PanelIsVisible = "PanelIsVisible";
// Under the host's application name.
constexpr const char* ToolbarSection = "Dioramix";
} // namespace Setting

// Texts as the store holds them: "True"/"False", plain decimal integers.
const char* BoolText(bool value);
// "True"/"False" in any letter case, or a decimal number (not 0 = true);
// nothing for any other text.
std::optional<bool> ParseBool(const std::string& text);
// A decimal integer (blanks around it allowed) that fits 16 bits; nothing otherwise.
std::optional<std::int16_t> ParseInt16(const std::string& text);
// A decimal integer that fits 32 bits; nothing otherwise.
std::optional<std::int32_t> ParseInt32(const std::string& text);

} // namespace DioramixAddIn
