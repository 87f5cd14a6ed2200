#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Office {

namespace Ns {
inline constexpr const char* P = "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr const char* A = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
} // namespace Ns

namespace RelType {
inline constexpr const char* OfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* Slide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr const char* SlideLayout =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr const char* SlideMaster =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr const char* Theme =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
inline constexpr const char* Image =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* Tags =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/tags";
inline constexpr const char* NotesSlide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";
inline constexpr const char* ExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr const char* CoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
} // namespace RelType

namespace ContentTypeName {
inline constexpr const char* Slide = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
inline constexpr const char* Tags = "application/vnd.openxmlformats-officedocument.presentationml.tags+xml";
} // namespace ContentTypeName

constexpr double EmuPerPoint = 12700.0;

// Numbers in the C locale, whatever the user's locale.
std::string FormatInt(long long v);
bool ParseInt(std::string_view text, long long& out);
long long AttrInt(pugi::xml_node node, const char* name, long long fallback);
void SetAttr(pugi::xml_node node, const char* name, std::string_view value);
void SetAttrInt(pugi::xml_node node, const char* name, long long value);
void RemoveAttr(pugi::xml_node node, const char* name);

long long PointsToEmu(double points);
inline double EmuToPoints(long long emu) {
    return static_cast<double>(emu) / EmuPerPoint;
}

// The child `name` of `parent`, created when missing at its place in the
// schema's child order `order` (names before it stay before it).
pugi::xml_node EnsureChild(pugi::xml_node parent, const char* name, std::initializer_list<const char*> order);
// Removes a node with everything below it. The XML library frees a subtree
// recursively; this removes the deepest nodes first, so however deep it
// nests no removal goes deeper than one level.
void RemoveNode(pugi::xml_node node);
// Removes every child of the given names.
void RemoveChildren(pugi::xml_node parent, std::initializer_list<const char*> names);
// The first child of any of the given names.
pugi::xml_node FirstOf(pugi::xml_node parent, std::initializer_list<const char*> names);
// Element neighbours, passing over text between elements (the indentation of
// pretty-printed parts).
pugi::xml_node FirstElement(pugi::xml_node parent);
pugi::xml_node LastElement(pugi::xml_node parent);
pugi::xml_node NextElement(pugi::xml_node node);

// Schema orders used when elements are added.
namespace Order {
extern const std::initializer_list<const char*> SpPr;
extern const std::initializer_list<const char*> Ln;
extern const std::initializer_list<const char*> NvPr;
extern const std::initializer_list<const char*> RPr;
extern const std::initializer_list<const char*> PPr;
extern const std::initializer_list<const char*> Fills;
} // namespace Order

// ASCII case folding, as tag names compare.
std::string UpperAscii(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);
// Whether text is valid UTF-8 without characters XML cannot hold.
bool IsXmlSafeUtf8(std::string_view text);

} // namespace Office
