#pragma once
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/XYZ.h"
#include "Server/model/base/XmlDocument.h"

#include <optional>
#include <string>
#include <string_view>

// Typed attribute access with defaults. Readers take a possibly null
// element and never throw: a missing or unreadable attribute gives the
// default. Writers throw XmlError on a null element.
//
// Attribute text, read in the C locale whatever the user's locale:
// - numbers: optional blanks, an optional sign, decimal digits with an
//   optional fraction and exponent, optional blanks (" 12", "2.5", "-1e3",
//   ".5"). Hexadecimal, "inf", "nan", a decimal comma and trailing garbage
//   are unreadable, and so is a value outside the double range.
// - integers: such a number rounded to the nearest integer, halves to even
//   ("2.5" reads 2, "3.5" reads 4, "1e3" reads 1000); unreadable outside
//   the int range.
// - booleans: "true" or "false" in any case, or a number that is true when
//   not zero ("0" false, "1", "12" and "2.5" true); anything else is
//   unreadable and gives the default.
// - doubles are written as the shortest text that reads back to the same
//   value ("0.1", "1", "1e+300"), floats as the shortest text that reads
//   back to the same single-precision value.
namespace DmData {

std::optional<double> XmlTextToDouble(std::string_view text);
std::optional<int> XmlTextToInt(std::string_view text);
std::optional<bool> XmlTextToBool(std::string_view text);

int GetAttributeInt(const XmlElement& element, std::string_view name, int defaultValue);
double GetAttributeDouble(const XmlElement& element, std::string_view name, double defaultValue);
bool GetAttributeBool(const XmlElement& element, std::string_view name, bool defaultValue);
std::string GetAttributeString(const XmlElement& element, std::string_view name,
                               std::string_view defaultValue);
// The output is set to the default first; true when the attribute is
// present and not empty, with the output ParseColor of its text.
bool GetAttributeColor(const XmlElement& element, std::string_view name, COLORREF& color,
                       COLORREF defaultColor);
// Three numbers (ParseTriple); otherwise x, y and z keep their values.
void GetAttributeTriple(const XmlElement& element, std::string_view name, double& x, double& y, double& z);
XYZ GetAttributeXyz(const XmlElement& element, std::string_view name);

void SetAttributeInt(XmlElement& element, std::string_view name, int value);
// "1" or "0".
void SetAttributeBool(XmlElement& element, std::string_view name, bool value);
void SetAttributeDouble(XmlElement& element, std::string_view name, double value);
void SetAttributeFloat(XmlElement& element, std::string_view name, float value);
void SetAttributeString(XmlElement& element, std::string_view name, std::string_view value);
// "#rrggbb".
void SetAttributeColor(XmlElement& element, std::string_view name, COLORREF color);
// "%f,%f,%f".
void SetAttributeTriple(XmlElement& element, std::string_view name, double x, double y, double z);
void SetAttributeXyz(XmlElement& element, std::string_view name, const XYZ& value);

// Write only when the value differs from its default. Doubles are written
// when value < default or value > default, so a NaN never is; texts are
// compared byte for byte.
void SetAttributeIntIfNot(XmlElement& element, std::string_view name, int value, int defaultValue);
void SetAttributeBoolIfNot(XmlElement& element, std::string_view name, bool value, bool defaultValue);
void SetAttributeDoubleIfNot(XmlElement& element, std::string_view name, double value, double defaultValue);
void SetAttributeFloatIfNot(XmlElement& element, std::string_view name, float value, float defaultValue);
void SetAttributeStringIfNot(XmlElement& element, std::string_view name, std::string_view value,
                             std::string_view defaultValue);

// "#%02x%02x%02x" of red, green and blue, lower case.
std::string FormatColor(COLORREF color);
// "#rrggbb" (exactly seven characters), or three decimal numbers separated
// by commas, blanks or line feeds (low byte of each); anything else is
// black.
COLORREF ParseColor(std::string_view text);

// Loads text into the document. The text is UTF-8; bytes that are not
// valid UTF-8 (descriptions written by older versions) are read as
// Windows-1252. An XML declaration is accepted, whatever encoding it names.
// False, with the document empty, when the text is not one well-formed
// document; error (when given) then says why.
bool LoadXmlIntoDocument(XmlDocument& document, std::string_view text, std::string* error = nullptr);

// The text with invalid UTF-8 bytes replaced by the UTF-8 form of their
// Windows-1252 characters; valid UTF-8 is returned unchanged.
std::string Utf8FromLegacyText(std::string_view text);

} // namespace DmData
