/*
 * Spreads a long text over a chain of numbered shape tags and joins them again on reading. Writing
 * and reading both build tag names with MakeTagChunkName, so a change there orphans values already
 * stored. The first empty tag ends the chain for the reader and for the cleanup after a write.
 */
#include "Server/powerpoint/PPHelperTags.h"

#include <cstdio>

namespace PPHelper {

std::string MakeTagChunkName(const std::string& name, int index) {
    if (index == 0)
        return name;
    return name + "_" + std::to_string(index + 1);
}

void SetLongTag(const PptShape& shape, const std::string& name, const std::string& value) {
    const PptTags tags = shape.GetTags();
    if (tags.IsEmpty())
        return;
    std::size_t offset = 0;
    int piece = 0;
    while (offset == 0 || offset < value.size()) {
        // A value of 450000 ASCII bytes gives pieces of 200000, 200000 and 50000 bytes under name,
        // name_2 and name_3.
        std::size_t length = std::min(TagChunkSize, value.size() - offset);
        // Back off to the start of a character so that every piece is valid text.
        if (offset + length < value.size())
            while (length > 0 && (static_cast<unsigned char>(value[offset + length]) & 0xC0) == 0x80)
                --length;
        // Backing off reaches zero only when the whole piece is continuation bytes, which is not
        // valid UTF-8. It is then cut at full length, since a zero length would never advance the
        // loop.
        if (length == 0 && offset < value.size())
            length = std::min(TagChunkSize, value.size() - offset);
        tags.Add(MakeTagChunkName(name, piece), value.substr(offset, length));
        offset += length;
        ++piece;
        // An empty value leaves offset at 0, which alone would keep the loop running; one empty
        // tag is written.
        if (value.empty())
            break;
    }
    while (!tags.GetItem(MakeTagChunkName(name, piece)).empty()) {
        tags.Delete(MakeTagChunkName(name, piece));
        ++piece;
    }
}

bool HasLongTag(const PptShape& shape, const std::string& name) {
    const PptTags tags = shape.GetTags();
    return !tags.IsEmpty() && !tags.GetItemStart(name, 1).empty();
}

std::string GetLongTag(const PptShape& shape, const std::string& name) {
    const PptTags tags = shape.GetTags();
    if (tags.IsEmpty())
        return {};
    std::string result;
    for (int piece = 0;; ++piece) {
        const std::string part = tags.GetItem(MakeTagChunkName(name, piece));
        if (part.empty())
            break;
        result += part;
    }
    return result;
}

} // namespace PPHelper
