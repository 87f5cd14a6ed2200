#pragma once
#include "Platform/registry/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace Registry {

// Key and value names compare without regard to ASCII letter case; the
// spelling given when a name was first stored is kept.
bool NamesEqual(std::string_view a, std::string_view b);

// The names of a key path such as "Software\Dioramix\ControlOptions". Empty
// parts (doubled or outer backslashes) are skipped; an empty path is the root.
std::vector<std::string_view> SplitKeyPath(std::string_view path);

// One key of the store with its values and subkeys, both in the order they
// were first stored.
struct KeyNode {
    std::string name;
    std::vector<NamedValue> values;
    std::vector<KeyNode> keys;

    KeyNode* FindKey(std::string_view path);
    const KeyNode* FindKey(std::string_view path) const;
    // The key at path, made with every missing parent.
    KeyNode& CreateKey(std::string_view path);
    // Removes the direct subkey of that name with everything below it.
    bool RemoveSubkey(std::string_view name);

    const Value* FindValue(std::string_view valueName) const;
    // Sets a value; false when it already held exactly that value.
    bool SetValue(std::string_view valueName, const Value& value);
    bool RemoveValue(std::string_view valueName);
};

} // namespace Registry
