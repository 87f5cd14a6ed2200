#pragma once
#include "Platform/richtext/Document.h"

#include <string>

namespace RichText {

// Writes a document as RTF that ReadRtf reads back to an equal document.
// Sizes and offsets are written in half points, so only values in multiples
// of 10 twips come back unchanged. Characters of Windows-1252 (or, in a
// symbol font, any byte) are written as \'hh, others as \uN? with one
// fallback character.
std::string WriteRtf(const Document& doc);

// Writes the characters [first, last) as a fragment for ReadRtf (fragment =
// true): a paragraph mark in the range is written as \par; the end mark is
// never written.
std::string WriteRtfRange(const Document& doc, int first, int last);

} // namespace RichText
