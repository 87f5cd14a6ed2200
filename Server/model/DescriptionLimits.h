#pragma once
#include "Server/model/base/XmlDocument.h"

#include <cstddef>
#include <string>
#include <string_view>

// What an image description and its picture may hold at most. A description
// beyond these is refused with the reason before any item is made: without
// limits one hostile description takes minutes and gigabytes.
namespace DmData {

inline constexpr std::size_t MaxDescriptionBytes = std::size_t(16) << 20;
inline constexpr std::size_t MaxDescriptionItems = 10000;
// Groups inside groups, counted from an item up to the outermost group.
inline constexpr int MaxGroupNesting = 100;
// The rich text of one item (its "Text" element): every character is drawn.
inline constexpr std::size_t MaxItemTextBytes = std::size_t(64) << 10;
inline constexpr int MaxPictureSide = 8192;
inline constexpr long long MaxPicturePixels = 32ll << 20;

// Why a description of that many bytes cannot be loaded; empty when it can.
std::string DescriptionSizeProblem(std::size_t bytes);
// Why a Scene element cannot be loaded (too many items, an item's text too
// long, groups nested too deep); empty when it can. Linear in its size.
std::string SceneLimitProblem(const XmlElement& scene);
// Why a picture of that size in pixels cannot be made; empty when it can.
std::string PictureSizeProblem(int width, int height);

// Shows a description's problem in the loader's message 2080.
void ShowDescriptionLimitMessage(std::string_view problem);

} // namespace DmData
