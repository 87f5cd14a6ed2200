#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace DioramixPanel {

// Item names come from index files that a plain-HTTP server may hand out, and
// become file names in the library folders and object names on the library
// host. A name is usable only when it cannot leave its folder or change a
// request: not empty, at most MaxNameLength bytes, no path separator, no "..",
// no leading "." (hidden and temporary files), no control character.
class ItemNames {
public:
    static constexpr std::size_t MaxNameLength = 200;

    static bool IsSafeName(std::string_view name);
    // folder (with or without its trailing "/") + fileName when fileName is a
    // plain name that stays inside the folder; nullopt otherwise.
    static std::optional<std::string> PathInFolder(std::string_view folder, std::string_view fileName);
    // Percent-encodes every byte but A-Z a-z 0-9 - . _ ~ (one path segment).
    static std::string EncodeSegment(std::string_view segment);
    // A title or category for an index line: control characters (TAB, line
    // breaks) become blanks, so one item stays one line of five fields.
    static std::string IndexField(std::string_view text);
};

} // namespace DioramixPanel
