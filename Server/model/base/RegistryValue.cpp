/*
 * Gives typed access to single registry values: the base class splits the path and passes each
 * call on to the store, and the two templates add conversion to numbers, text and rectangles. A
 * rectangle travels as text, so GetRect and SetRect build on GetText and SetText. Nothing is
 * cached, so each read sees what the store holds at that moment. The store is held by pointer and
 * has to outlive the object.
 */
#include "Server/model/base/RegistryValue.h"

#include <climits>
#include <cstdio>

namespace DmData {

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%d" of scanf in the C locale: blanks, an optional sign, at least one
// digit. Out-of-range numbers are clamped.
bool ScanInt(std::string_view text, size_t& pos, int& out) {
    while (pos < text.size() && IsCSpace(text[pos]))
        ++pos;
    // A separate cursor is used from here, so a failed read leaves pos at the sign or character
    // that stopped it.
    bool negative = false;
    size_t p = pos;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    if (p >= text.size() || text[p] < '0' || text[p] > '9')
        return false;
    long long n = 0;
    // Once the number exceeds INT_MAX, further digits are consumed but no longer added, so the
    // 64-bit sum cannot overflow and the next scan starts after the whole number.
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        if (n <= INT_MAX)
            n = n * 10 + (text[p] - '0');
    n = negative ? -n : n;
    out = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    pos = p;
    return true;
}

} // namespace

registry_value::registry_value(std::string_view fullPath, Registry::Store& root) : root_(&root) {
    SplitPath(fullPath);
}

registry_value::~registry_value() = default;

void registry_value::SplitPath(std::string_view fullPath) {
    // "A\B\Size" gives key path "A\B" and name "Size"; without a backslash the key path is empty
    // and the whole text is the name.
    size_t slash = fullPath.rfind('\\');
    if (slash == std::string_view::npos) {
        keyPath_.clear();
        valueName_ = std::string(fullPath);
    } else {
        keyPath_ = std::string(fullPath.substr(0, slash));
        valueName_ = std::string(fullPath.substr(slash + 1));
    }
}

std::optional<Registry::ValueInfo> registry_value::Query() const {
    return root_->QueryValue(keyPath_, valueName_);
}

bool registry_value::Delete() const {
    return root_->DeleteValue(keyPath_, valueName_) == Registry::Status::Ok;
}

bool registry_value::Write(const Registry::Value& value) const {
    return root_->SetValue(keyPath_, valueName_, value) == Registry::Status::Ok;
}

std::optional<Registry::Value> registry_value::Read() const {
    return root_->GetValue(keyPath_, valueName_);
}

template <class T> T registry_int<T>::Get() const {
    auto v = Read();
    // A stored 0 looks the same as a missing value here; IsPresent tells them apart.
    if (!v || v->type != Registry::ValueType::Dword)
        return 0;
    return static_cast<T>(v->dword);
}

template <class T> bool registry_int<T>::Set(T number) const {
    // Negative numbers keep their bit pattern: -1 is stored as 0xFFFFFFFF and Get casts it back to
    // -1.
    return Write(Registry::Value::Dword(static_cast<std::uint32_t>(number)));
}

template <class T> bool registry_int<T>::IsPresent() const {
    auto info = Query();
    return info && info->type == Registry::ValueType::Dword;
}

template <class T> std::string registry_string<T>::GetText() const {
    auto v = Read();
    if (!v || v->type != Registry::ValueType::Sz)
        return {};
    std::string_view text = v->text;
    // When find meets no terminator it returns npos, and substr then keeps the whole text.
    text = text.substr(0, text.find('\0'));
    return std::string(text.substr(0, text.find('\n')));
}

template <class T> bool registry_string<T>::SetText(std::string_view text) const {
    return Write(Registry::Value::Sz(std::string(text)));
}

template <class T> Rect registry_string<T>::GetRect() const {
    std::string text = GetText();
    int n[4];
    size_t pos = 0;
    // "10 20 300" fails at the fourth number and gives all zeros, not a partly filled rectangle;
    // text after a fourth number is ignored.
    for (int& v : n)
        if (!ScanInt(text, pos, v))
            return Rect{};
    return Rect{n[0], n[1], n[2], n[3]};
}

template <class T> bool registry_string<T>::SetRect(const Rect& rect) const {
    // Four numbers of at most 11 characters, three blanks and the final zero need 48 bytes, so the
    // text is not cut.
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
    return SetText(text);
}

template <class T> T registry_string<T>::Get() const {
    if constexpr (std::is_same_v<T, Rect>)
        return GetRect();
    else
        return GetText();
}

template <class T> bool registry_string<T>::Set(const T& value) const {
    if constexpr (std::is_same_v<T, Rect>)
        return SetRect(value);
    else
        return SetText(value);
}

template <class T> bool registry_string<T>::IsPresent() const {
    auto info = Query();
    return info && info->type == Registry::ValueType::Sz;
}

// The template bodies are visible only in this source file, so a further type needs an
// instantiation here as well as its declaration in the header.
template class registry_int<int>;
template class registry_int<std::uint32_t>;
template class registry_string<std::string>;
template class registry_string<Rect>;

} // namespace DmData
