/*
 * Keeps text settings in the registry store under a key made from application and section, and
 * turns such texts into bools and integers. Reading has no error of its own: a missing value comes
 * back as empty text, for which the parsers return nothing, so the caller chooses the default.
 */
#include "Addin/core/SettingsStore.h"

#include "Platform/registry/RegistryStore.h"

#include <cctype>
#include <charconv>

namespace DioramixAddIn {

std::string SettingsStore::KeyOf(const std::string& application, const std::string& section) {
    return "Software\\VB and VBA Program Settings\\" + application + "\\" + section;
}

std::string SettingsStore::GetSetting(const std::string& application, const std::string& section,
                                      const std::string& key) const {
    const auto v = store_.GetValue(KeyOf(application, section), key);
    if (!v || v->type != Registry::ValueType::Sz)
        return {};
    return v->text;
}

bool SettingsStore::SaveSetting(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& text) {
    return store_.SetString(KeyOf(application, section), key, text) == Registry::Status::Ok;
}

void SettingsStore::DeleteSection(const std::string& application, const std::string& section) {
    store_.DeleteKey(KeyOf(application, section));
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

namespace {

std::string Trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    // The cast matters: isspace is undefined for negative char values, which bytes outside ASCII
    // can be.
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return text.substr(b, e - b);
}

// The whole trimmed text must be the number: "12px" gives nothing because parsing stops before the
// end. A number that does not fit T gives nothing as well, such as "40000" for 16 bits.
template <class T> std::optional<T> ParseInt(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    T value{};
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<bool> ParseBool(const std::string& text) {
    std::string t = Trimmed(text);
    for (char& c : t)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    // Numbers count too, so "-1" reads as true and "0" as false.
    if (const auto n = ParseInt<long long>(t))
        return *n != 0;
    return std::nullopt;
}

std::optional<std::int16_t> ParseInt16(const std::string& text) {
    return ParseInt<std::int16_t>(text);
}

std::optional<std::int32_t> ParseInt32(const std::string& text) {
    return ParseInt<std::int32_t>(text);
}

} // namespace DioramixAddIn
