#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <string>

namespace PPHelper {

// Tags that the system writes on shapes.
inline constexpr const char* TagData = "Dioramix-Data";
inline constexpr const char* TagQualityLevel = "Dioramix-QualityLevel";
inline constexpr const char* TagType = "Dioramix-Type";
inline constexpr const char* TagPicture = "Dioramix-Picture";
inline constexpr const char* TagTemporaryShape = "Dioramix-TemporaryShape";
inline constexpr const char* TagListShapeIndex = "Dioramix-ListShapeIndex";
// On a picture being placed, until the picture it replaces is deleted: the
// Id of that picture. A job that ended between the two leaves it; the next
// batch job deletes such a picture while the old one is still there.
inline constexpr const char* TagPending = "Dioramix-Pending";
inline constexpr const char* TagInsertedLibraryImageTracker = "Dioramix-InsertedLibraryImageTracker";

// Largest piece of a long tag value, in bytes.
inline constexpr std::size_t TagChunkSize = 200000;

// The name of piece `index` (0-based) of a long tag: the name itself, then
// "<name>_2", "<name>_3"...
std::string MakeTagChunkName(const std::string& name, int index);

// Writes a long value over as many tags as it needs, never cutting a UTF-8
// character in two, and removes the pieces left of a longer earlier value.
// Nothing happens when the shape has no tags object.
void SetLongTag(const PptShape& shape, const std::string& name, const std::string& value);

// Whether the long value is not empty, without fetching it: its first
// piece is looked at, one byte of it.
bool HasLongTag(const PptShape& shape, const std::string& name);

// Reads a long value; reading stops at the first empty or missing piece.
std::string GetLongTag(const PptShape& shape, const std::string& name);

} // namespace PPHelper
