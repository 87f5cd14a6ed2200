#pragma once
#include "Platform/richtext/Document.h"

#include <string_view>

namespace RichText {

// What a read met besides the document.
struct RtfReadReport {
    bool rtf = true;         // false: the text did not begin with "{\rtf" and was read as plain text
    bool truncated = false;  // the input ended inside a group
    bool unbalanced = false; // a closing brace had no opening one
    bool limited = false;    // groups nested too deeply, or \bin ran past the end
};

// Reads RTF as rich-edit controls write it: font and colour tables, \'hh in
// Windows-1252 (identity for symbol fonts), \uN with its \ucN fallback,
// \par, \line, \tab, character and paragraph controls, \pn numbering.
// Destinations it does not know, and every \* destination but \pn, are
// skipped. Damaged input is read as far as it goes; the reader never recurses
// and takes time linear in the input.
//
// A whole document's trailing \par is the end mark ("a\par" holds "a"); a
// fragment (fragment = true, for replacing a selection) keeps it.
//
// Text that does not begin with "{\rtf" (after white space) is taken as plain
// UTF-8 text in the default format.
Document ReadRtf(std::string_view rtf, RtfReadReport* report = nullptr, bool fragment = false);

} // namespace RichText
