/*
 * Walks and edits the in-memory tree of keys and values, with linear searches that compare names
 * by NamesEqual. Key paths go through SplitKeyPath and then down one level per part, while
 * RemoveSubkey and the value methods act on a single node. Returned pointers and references lead
 * into the vectors of the nodes, so adding or removing an element there can leave them dangling.
 */
#include "Platform/registry/KeyNode.h"

#include <algorithm>

namespace Registry {

namespace {

char FoldAscii(char c) {
    // Bytes outside A to Z pass unchanged, so the bytes of a non-ASCII UTF-8 letter must match
    // exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

template <class Node> Node* FindChild(std::vector<Node>& keys, std::string_view name) {
    for (auto& k : keys)
        if (NamesEqual(k.name, name))
            return &k;
    return nullptr;
}

} // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

std::vector<std::string_view> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The parts are views into path, whose characters must outlive them. The limit includes
    // path.size(), where a last empty part is skipped: for A\\B, start goes 0, 2, 3, 5 and the
    // parts are A and B.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

KeyNode* KeyNode::FindKey(std::string_view path) {
    KeyNode* node = this;
    for (auto part : SplitKeyPath(path)) {
        node = FindChild(node->keys, part);
        if (!node)
            return nullptr;
    }
    return node;
}

const KeyNode* KeyNode::FindKey(std::string_view path) const {
    // The cast is sound because the non-const search changes nothing.
    return const_cast<KeyNode*>(this)->FindKey(path);
}

KeyNode& KeyNode::CreateKey(std::string_view path) {
    KeyNode* node = this;
    for (auto part : SplitKeyPath(path)) {
        KeyNode* child = FindChild(node->keys, part);
        if (!child) {
            // push_back may move the siblings, so child is taken from back() only afterwards.
            node->keys.push_back(KeyNode{std::string(part), {}, {}});
            child = &node->keys.back();
        }
        node = child;
    }
    return *node;
}

bool KeyNode::RemoveSubkey(std::string_view subkeyName) {
    auto it = std::find_if(keys.begin(), keys.end(),
                           [&](const KeyNode& k) { return NamesEqual(k.name, subkeyName); });
    if (it == keys.end())
        return false;
    keys.erase(it);
    return true;
}

const Value* KeyNode::FindValue(std::string_view valueName) const {
    for (const auto& v : values)
        if (NamesEqual(v.name, valueName))
            return &v.value;
    return nullptr;
}

bool KeyNode::SetValue(std::string_view valueName, const Value& value) {
    for (auto& v : values) {
        if (NamesEqual(v.name, valueName)) {
            if (v.value == value)
                return false;
            v.value = value;
            return true;
        }
    }
    values.push_back(NamedValue{std::string(valueName), value});
    return true;
}

bool KeyNode::RemoveValue(std::string_view valueName) {
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const NamedValue& v) { return NamesEqual(v.name, valueName); });
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

} // namespace Registry
