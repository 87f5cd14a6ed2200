#pragma once
#include "Platform/richtext/Document.h"

#include <functional>
#include <memory>
#include <vector>

namespace RichText {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// One laid-out line. Lines never cross a paragraph mark.
struct LineInfo {
    int first = 0;       // position of the line's first character
    int length = 0;      // characters on the line, without its break character
    int breakLength = 0; // 1 when a paragraph mark or line break ends the line, else 0
    int top = 0;         // pixels from the top of the formatting rectangle
    int height = 0;      // pixels
};

// Breaks a document into lines and places its characters, in pixels at a
// resolution. The control asks its layout for every line and position query;
// a layout is rebuilt (Layout) whenever the text, its formats or the
// formatting width change.
//
// Contract for every implementation:
// - an empty document has one line, of length 0;
// - lines cover the text in order: line i + 1 begins at
//   first + length + breakLength of line i; the last line has breakLength 0;
// - a paragraph mark or line break always ends a line; a wrapping layout may
//   end lines elsewhere too (breakLength 0 there);
// - PosFromChar(pos) for 0 <= pos <= document length is the top-left corner
//   of the character's cell (pos == length: just after the last character);
//   positions past the end answer as the end;
// - the extent is the widest line's width and the sum of the line heights.
class TextLayout {
public:
    virtual ~TextLayout() = default;

    // Lays the document out in a formatting rectangle `width` pixels wide
    // (0 or less: no wrapping) at `dpi` pixels per inch.
    virtual void Layout(const Document& doc, int width, int dpi) = 0;

    virtual const std::vector<LineInfo>& Lines() const = 0;
    virtual Point PosFromChar(int pos) const = 0;
    virtual Size Extent() const = 0;
};

using TextLayoutFactory = std::function<std::unique_ptr<TextLayout>()>;

// The layout new controls get: the installed factory's, or else the
// FontLayout.
std::unique_ptr<TextLayout> CreateDefaultLayout();
// Installs the factory of the default layout for the whole process (at start-up,
// before controls exist); an empty factory restores the FontLayout.
void SetDefaultLayoutFactory(TextLayoutFactory factory);

} // namespace RichText
