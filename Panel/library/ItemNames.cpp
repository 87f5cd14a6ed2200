/*
 * Decides whether a string may serve as a plain file name, and turns strings into the forms that
 * paths, requests and index lines need. PathInFolder asks IsSafeName before it joins anything,
 * while the two rewriting functions take any bytes and have no failure result. Nothing here keeps
 * state or touches the disk.
 */
#include "Panel/library/ItemNames.h"

#include <filesystem>

namespace DioramixPanel {

namespace {
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}
} // namespace

bool ItemNames::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength || name.front() == '.')
        return false;
    if (name.find("..") != std::string_view::npos)
        return false;
    // The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 text, don't turn
    // negative and count as control characters.
    for (const unsigned char c : name)
        if (c == '/' || c == '\\' || IsControl(c))
            return false;
    return true;
}

std::optional<std::string> ItemNames::PathInFolder(std::string_view folder, std::string_view fileName) {
    // The file name carries its extension, so it may be checked as a name.
    if (folder.empty() || !IsSafeName(fileName))
        return std::nullopt;
    std::string base(folder);
    if (base.back() != '/')
        base += '/';
    std::string path = base + std::string(fileName);
    // The name has no separator, so its path's folder is the folder itself.
    const std::filesystem::path p(path);
    // Both sides lose their last component: "lib/" and "lib/a.xml" each give "lib".
    if (p.parent_path().lexically_normal() != std::filesystem::path(base).parent_path().lexically_normal())
        return std::nullopt;
    return path;
}

std::string ItemNames::EncodeSegment(std::string_view segment) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    for (const unsigned char c : segment) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a blank, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ItemNames::IndexField(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (IsControl(static_cast<unsigned char>(c)))
            c = ' ';
    return out;
}

} // namespace DioramixPanel
