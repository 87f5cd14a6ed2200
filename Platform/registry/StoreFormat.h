#pragma once
#include "Platform/registry/KeyNode.h"

#include <string>
#include <string_view>

namespace Registry {

// The store file is JSON, one object:
//
//   {
//     "format": "Dioramix registry",
//     "version": 1,
//     "root": { "values": [ ... ], "keys": [ ... ] }
//   }
//
// Each key is {"name": ..., "values": [...], "keys": [...]} (the root has no
// name); each value is {"name": ..., "type": "dword"|"sz"|"binary", "data": ...}
// where a dword's data is a number 0..4294967295, an sz's a string and a
// binary's a string of two lower-case hexadecimal digits per byte. Arrays keep
// the order in which keys and values were first stored. Strings are UTF-8;
// only '"', '\' and control characters are escaped.

std::string WriteStoreText(const KeyNode& root);

// Reads a store file's text into root. On failure returns false, leaves root
// empty and describes the fault (with its line) in error.
bool ParseStoreText(std::string_view text, KeyNode& root, std::string& error);

} // namespace Registry
