#pragma once
#include "Platform/office/model/Text.h"

#include <string>

namespace Desktop {
class Clipboard;
}

namespace Office {

// A text range as the clipboard carries it: RTF with each paragraph's
// alignment and the font, size, style and colour of its first run, and plain
// text with "\n" ending paragraphs and lines.
std::string TextRangeRtf(const TextRange& range);
std::string TextRangePlainText(const TextRange& range);

// Puts the range on the clipboard in both forms, replacing what it held;
// raises Office::Error when the clipboard does not take it.
void CopyTextRange(const TextRange& range, Desktop::Clipboard& clipboard);
// Replaces the range's text by the clipboard's plain text ("\n" and "\r\n"
// end paragraphs); the pasted text's range. Raises Office::Error when the
// clipboard holds no text.
TextRange PasteTextRange(const TextRange& range, const Desktop::Clipboard& clipboard);

} // namespace Office
