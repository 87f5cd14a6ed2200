#pragma once
#include "Server/model/base/ColorHelpers.h"
#include "Server/powerpoint/PptWrappers.h"

#include <string>
#include <vector>

// Naming, text, deletion and effects of single shapes. Unless a function
// says otherwise, failures are ignored and give what was had so far.
namespace PPHelper {

// Names the shape baseName when no shape of the current slide bears that
// name, else the first free "<baseName> 2", "<baseName> 3"...
void NameNewShape(const PptApplication& app, const PptShape& shape, const std::string& baseName);
// The same among the given shapes (of the slide the shape is on).
void NameNewShapeAmong(const PptShapes& shapes, const PptShape& shape, const std::string& baseName);

// True when the shape has a text frame holding text.
bool HasShapeText(const PptShape& shape);

// The text of every paragraph, trimmed; empty ones only with keepEmpty.
std::vector<std::string> GetShapeParagraphTexts(const PptShape& shape, bool keepEmpty);

// The font size of the shape's whole text in points; 0 on failure.
double GetShapeFontSize(const PptShape& shape);

// The slide's title: the title placeholder's text when it has any, else
// the first line of the first shape holding text; trailing blanks removed.
std::string GetSlideTitle(const PptSlide& slide);

// Puts formatted text into a text box (automatic sizing off) and returns
// its text range; empty on failure. Alignment as the program numbers it
// (2 centred).
PptTextRange SetupTextFrame(const PptShape& shape, const std::string& text, const std::string& fontName,
                            float size, DmData::COLORREF rgb, long alignment);

// Deletes a shape of the collection. From version 12 on, a placeholder that
// the program replaces by an empty one on deletion takes that empty one with
// it. Failures go to the caller.
void DeleteShape(const PptShapes& shapes, const PptShape& shape);

// The 1-based position of the shape among the placeholders, matched by
// z-order position; 0 when none matches. Failures go to the caller.
long GetPlaceholderIndex(const PptPlaceholders& placeholders, const PptShape& shape);

// Writes the shape's picture to the file as PNG at twice the slide's width
// and height; false when the export fails.
bool ExportShapePicture(const PptShape& shape, const std::string& path);

void HideShadow(const PptShape& shape);
void HideThreeD(const PptShape& shape);

} // namespace PPHelper
