#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace DioramixAddIn {

// The add-in's texts by number, English, with an optional per-locale
// override: a file in the add-in's folder named after the library, the
// user's locale id in upper-case hexadecimal and ".clsResources"
// ("DioramixAddIn407.clsResources" for German), one "number<TAB>text" a
// line. Numbers the override lacks keep their English text.
class StringTable {
public:
    // The English text; empty for a number the table does not hold.
    static std::string English(int id);

    // Drops any override, then loads the one for `localeId` from `folder`
    // when it exists; a missing or unreadable file is the normal case.
    void InitResources(const std::filesystem::path& folder, std::uint32_t localeId);
    // The text of a number, overridden when the override has it.
    std::string Get(int id) const;
    bool HasOverride() const { return loaded_; }

    // "#137 &Reset Values" -> text 137; a caption without "#" or naming no
    // text stays as it is.
    std::string LocalizeCaption(const std::string& caption) const;

    // "DioramixAddIn" + hex id + ".clsResources".
    static std::string SatelliteName(std::uint32_t localeId);
    // The user's locale id from LC_ALL, LC_MESSAGES or LANG (en_US -> 0x0409);
    // 0x0409 when none is set or the language is not known.
    static std::uint32_t UserDefaultLocaleId();
    static std::uint32_t LocaleIdOf(const std::string& localeName);

private:
    std::map<int, std::string> override_;
    bool loaded_ = false;
};

// The add-in's title, shown on its message boxes.
constexpr const char* AddInTitle = "Dioramix";

// The error box: text and title. The text names the operation that failed,
// then the error's description and number.
struct ErrorBox {
    std::string text, title;
};
ErrorBox MakeErrorBox(const std::string& operation, const std::string& description, std::int32_t number);

// A caption without its access-key marks and trailing dots ("Up&date All..."
// -> "Update All").
std::string PlainCaption(const std::string& caption);

} // namespace DioramixAddIn
