/*
 * Checks sizes against fixed limits and words the refusal. Each check returns an empty string when
 * the size is acceptable, else a sentence fragment that ShowDescriptionLimitMessage puts into a
 * resource text. The checks themselves show nothing and change nothing, so the caller decides when
 * to stop loading.
 */
#include "Server/model/DescriptionLimits.h"

#include "Server/model/MessageBoxService.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/XmlHelpers.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace DmData {

namespace {

constexpr std::string_view IdAttr = "id";
constexpr std::string_view ParentGroupAttr = "parentGroup";
constexpr std::string_view TextElement = "Text";

// Rounds up, so a size just over a limit never reads as the limit itself: 16 MB plus one byte
// gives "17 MB".
std::string MegaBytes(std::size_t bytes) {
    return std::to_string((bytes + (std::size_t(1) << 20) - 1) >> 20) + " MB";
}

} // namespace

std::string DescriptionSizeProblem(std::size_t bytes) {
    if (bytes <= MaxDescriptionBytes)
        return {};
    return "its description holds " + MegaBytes(bytes) + ", more than the " + MegaBytes(MaxDescriptionBytes) +
           " allowed";
}

std::string SceneLimitProblem(const XmlElement& scene) {
    const std::vector<XmlElement> children = scene.ChildElements();
    if (children.size() > MaxDescriptionItems)
        return "it holds " + std::to_string(children.size()) + " items, more than the " +
               std::to_string(MaxDescriptionItems) + " allowed";
    // Each item's group, then the depth of every item with its chain of
    // groups worked out once: depth[id] is 1 + depth[parent].
    std::unordered_map<int, int> parentOf;
    parentOf.reserve(children.size());
    for (const XmlElement& child : children) {
        // The KB figure is rounded up as well: 65537 bytes read as 65 KB against the 64 KB
        // allowed.
        if (const XmlElement text = child.FirstChild(TextElement);
            text && text.Text().size() > MaxItemTextBytes)
            return "the text of one item holds " + std::to_string((text.Text().size() + 1023) / 1024) +
                   " KB, more than the " + std::to_string(MaxItemTextBytes / 1024) + " KB allowed";
        const int id = GetAttributeInt(child, IdAttr, -1);
        const int parent = GetAttributeInt(child, ParentGroupAttr, -1);
        // Only items that have both an id and a group are entered, so an id missing from the map
        // is the top of a chain. For a repeated id emplace keeps the first group.
        if (id != -1 && parent != -1)
            parentOf.emplace(id, parent);
    }
    // With 1 in group 2 and 2 in group 3, the walk from 1 collects 1 and 2 and stops at 3; going
    // back down, 2 gets depth 1 and 1 gets depth 2.
    std::unordered_map<int, int> depth; // -1: on the chain being walked
    depth.reserve(parentOf.size());
    std::vector<int> chain;
    for (const auto& entry : parentOf) {
        chain.clear();
        int id = entry.first;
        int known = 0;
        // Up the chain until an item of known depth, the top, or a circle
        // (the loader drops the link that closes it).
        for (;;) {
            if (const auto d = depth.find(id); d != depth.end()) {
                // A mark of -1 means the walk has met its own chain, so counting starts from 0
                // there instead of going round forever.
                known = std::max(d->second, 0);
                break;
            }
            const auto p = parentOf.find(id);
            if (p == parentOf.end())
                break;
            depth[id] = -1;
            chain.push_back(id);
            id = p->second;
        }
        // From the outermost item inwards, so known ends as the depth of the item the walk began
        // with.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            depth[*it] = ++known;
        if (known > MaxGroupNesting)
            return "its groups are nested " + std::to_string(known) + " deep, more than the " +
                   std::to_string(MaxGroupNesting) + " allowed";
    }
    return {};
}

std::string PictureSizeProblem(int width, int height) {
    // The product is taken in 64 bits so that it cannot overflow an int. Both limits matter:
    // 8192x4096 is exactly the pixel limit and passes, while 8192x8192 keeps to the side limit but
    // is refused.
    if (width <= MaxPictureSide && height <= MaxPictureSide &&
        static_cast<long long>(width) * height <= MaxPicturePixels)
        return {};
    return "the picture size " + std::to_string(width) + "x" + std::to_string(height) +
           " is too large: at most " + std::to_string(MaxPictureSide) + " pixels a side and " +
           std::to_string(MaxPicturePixels / (1 << 20)) + " million pixels in all";
}

void ShowDescriptionLimitMessage(std::string_view problem) {
    std::string text = DmControl::LoadResourceString(MsgDescriptionTooLarge);
    // A plain replacement, not printf formatting, so percent signs in the problem stay as they
    // are.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, problem);
    DmControl::GetMessageBoxService().ShowMessage(text, DmControl::MbOk);
}

} // namespace DmData
