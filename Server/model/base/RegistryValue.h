#pragma once
#include "Platform/registry/RegistryStore.h"
#include "Server/model/base/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace DmData {

// One named value of a registry store, read and written only when asked; it
// keeps no copy of the data. The full path is split at its last backslash into
// the key path and the value name.
class registry_value {
public:
    registry_value(std::string_view fullPath, Registry::Store& root);
    virtual ~registry_value();

    void SplitPath(std::string_view fullPath);

    Registry::Store& GetRoot() const { return *root_; }
    const std::string& GetKeyPath() const { return keyPath_; }
    const std::string& GetValueName() const { return valueName_; }

    // The value's type and size, without its data; nullopt when it is missing.
    std::optional<Registry::ValueInfo> Query() const;
    // Whether the value exists, whatever its type.
    bool Exists() const { return Query().has_value(); }
    bool Delete() const;

protected:
    // Creates the key when missing; true on success.
    bool Write(const Registry::Value& value) const;
    std::optional<Registry::Value> Read() const;

private:
    Registry::Store* root_;
    std::string valueName_;
    std::string keyPath_;
};

// A DWORD value: a signed (int) or unsigned (std::uint32_t, for COLORREF)
// 32-bit number. A value of any other type reads as 0, as a missing one does.
template <class T> class registry_int : public registry_value {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, std::uint32_t>);

public:
    using registry_value::registry_value;
    ~registry_int() override = default;

    T Get() const;
    bool Set(T number) const;
    // Whether the value exists as a DWORD.
    bool IsPresent() const;
};

// A text value (std::string) or a rectangle stored as the text
// "left top right bottom". A value of another type reads as missing.
template <class T> class registry_string : public registry_value {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, Rect>);

public:
    using registry_value::registry_value;
    ~registry_string() override = default;

    // The text's first line (up to its first zero byte or line feed); empty
    // when the value is missing.
    std::string GetText() const;
    bool SetText(std::string_view text) const;
    // Four whole numbers from the first line; the empty rectangle when fewer
    // can be read.
    Rect GetRect() const;
    bool SetRect(const Rect& rect) const;

    T Get() const;
    bool Set(const T& value) const;
    // Whether the value exists as a text.
    bool IsPresent() const;
};

extern template class registry_int<int>;
extern template class registry_int<std::uint32_t>;
extern template class registry_string<std::string>;
extern template class registry_string<Rect>;

} // namespace DmData
