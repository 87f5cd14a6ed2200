#pragma once
#include "Server/model/base/XmlDocument.h"

#include <optional>
#include <string>
#include <string_view>

// The XML image description: names, version and the helpers that read a
// description without building a scene.
namespace DmData {

// What the writer puts before the document.
inline constexpr std::string_view DescriptionPrefix = "<?xml version='1.0' encoding='utf-8'?>\n";
inline constexpr std::string_view RootElementName = "Dioramix";
inline constexpr std::string_view SceneElementName = "Scene";
inline constexpr std::string_view MajorVersionAttr = "majorVersion";
inline constexpr std::string_view MinorVersionAttr = "minorVersion";
inline constexpr int DescriptionMajorVersion = 1;
inline constexpr int DescriptionMinorVersion = 500;

// Message numbers of the loaders.
inline constexpr unsigned MsgLaterMajorVersion = 2020;
inline constexpr unsigned MsgEarlierMajorVersion = 2021;
inline constexpr unsigned MsgLaterMinorVersion = 2022;
inline constexpr unsigned MsgLoadError = 2023;
// Items that came without an id, or with one already taken, got new ids.
inline constexpr unsigned MsgItemsRenumbered = 2027;
// Elements of the scene that this version cannot read were kept as they are.
inline constexpr unsigned MsgElementsKept = 2028;
// Connector ends named items the description does not hold.
inline constexpr unsigned MsgUnresolvedConnectorEnds = 2070;
// Connectors or freeform paths were incomplete or unusable; kept as read.
inline constexpr unsigned MsgDamagedPaths = 2071;
// The description is beyond what may be loaded (DescriptionLimits.h).
inline constexpr unsigned MsgDescriptionTooLarge = 2080;
// The major version is no number.
inline constexpr unsigned MsgVersionNotANumber = 2081;

// The picture's frame on its slide, in points; has is false when there is
// none.
struct TargetFrame {
    bool has = false;
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The description of a new, empty image (without the prefix).
std::string MakeEmptyDocumentXml();
// The node's name is "Scene", ignoring case.
bool IsSceneElement(const XmlElement& element);
// The first child of the root that is a Scene element; null when the text
// is empty, no XML, or its root is not "Dioramix" (ignoring case).
XmlElement FindSceneElement(std::string_view text);
// "autosize" of that Scene element; false without one.
bool GetAutosizeFromXml(std::string_view text);

// Shows a loader message (2020 to 2023) in an OK box.
void ShowDescriptionMessage(unsigned id);
// The root's major version: -1 when it is missing; the largest int when it
// is a whole number too large for one (a later version); nothing when it is
// no number at all (message 2081 is shown).
std::optional<int> ReadMajorVersion(const XmlElement& root);

} // namespace DmData
