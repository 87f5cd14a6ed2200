/*
 * Recognises a picture by its leading bytes and reads its pixel size and resolution without
 * decoding it. ReadImageInfo resets the result, tries one reader per format until one accepts the
 * bytes, and then lets Sane judge the numbers. The readers check the length before they touch a
 * byte, because the Be and Le helpers index without a check. Where no usable resolution is found,
 * the default of 96 dpi stands.
 */
#include "Platform/office/model/ImageInfo.h"

#include <cstdint>
#include <cstdlib>

namespace Office {

namespace {

std::uint32_t Be32(std::string_view b, size_t i) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 2])) << 8) |
           static_cast<unsigned char>(b[i + 3]);
}
std::uint32_t Be16(std::string_view b, size_t i) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << 8) |
           static_cast<unsigned char>(b[i + 1]);
}
std::uint32_t Le16(std::string_view b, size_t i) {
    return static_cast<unsigned char>(b[i]) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 1])) << 8);
}
std::uint32_t Le32(std::string_view b, size_t i) {
    return Le16(b, i) | (Le16(b, i + 2) << 16);
}

// A size beyond the int range turns negative in the readers' casts and fails here. The lower bound
// on the dpi keeps WidthPoints and HeightPoints from dividing by zero.
bool Sane(const ImageInfo& info) {
    return info.width > 0 && info.height > 0 && info.width <= 100000 && info.height <= 100000 &&
           info.dpiX >= 1 && info.dpiY >= 1 && info.dpiX <= 100000 && info.dpiY <= 100000;
}

bool Png(std::string_view b, ImageInfo& info) {
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 + 4 + 13 + 4.
    if (b.size() < 33 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) ||
        b.substr(12, 4) != "IHDR")
        return false;
    info.extension = "png";
    info.width = static_cast<int>(Be32(b, 16));
    info.height = static_cast<int>(Be32(b, 20));
    // pHYs before the image data gives the resolution.
    size_t pos = 8;
    while (pos + 12 <= b.size()) {
        const std::uint32_t len = Be32(b, pos);
        const std::string_view type = b.substr(pos + 4, 4);
        if (type == "IDAT" || type == "IEND" || len > b.size())
            break;
        if (type == "pHYs" && len == 9 && pos + 8 + 9 <= b.size() && b[pos + 16] == 1) {
            // With unit byte 1 the values are pixels per metre. An inch is 0.0254 m, so 3780
            // becomes 96.012 dpi.
            info.dpiX = Be32(b, pos + 8) * 0.0254;
            info.dpiY = Be32(b, pos + 12) * 0.0254;
        }
        // Besides its data a chunk has 12 bytes of length, type and checksum.
        pos += 12 + static_cast<size_t>(len);
    }
    return true;
}

bool Bmp(std::string_view b, ImageInfo& info) {
    if (b.size() < 26 || b.substr(0, 2) != "BM")
        return false;
    info.extension = "bmp";
    const std::uint32_t header = Le32(b, 14);
    // This short header has 16-bit sizes and no resolution, so the dpi stays at 96.
    if (header == 12) {
        info.width = static_cast<int>(Le16(b, 18));
        info.height = static_cast<int>(Le16(b, 20));
        return true;
    }
    if (header < 40 || b.size() < 46)
        return false;
    info.width = static_cast<int>(Le32(b, 18));
    // A negative height marks rows stored from the top down; only the amount counts here.
    info.height = std::abs(static_cast<int>(Le32(b, 22)));
    const std::uint32_t px = Le32(b, 38), py = Le32(b, 42);
    if (px > 0 && py > 0) {
        info.dpiX = px * 0.0254;
        info.dpiY = py * 0.0254;
    }
    return true;
}

bool Gif(std::string_view b, ImageInfo& info) {
    if (b.size() < 10 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a"))
        return false;
    info.extension = "gif";
    info.width = static_cast<int>(Le16(b, 6));
    info.height = static_cast<int>(Le16(b, 8));
    return true;
}

bool Jpeg(std::string_view b, ImageInfo& info) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return false;
    info.extension = "jpeg";
    size_t pos = 2;
    while (pos + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[pos]) != 0xFF)
            return false;
        const unsigned char marker = static_cast<unsigned char>(b[pos + 1]);
        // Extra 0xFF bytes may pad the space before a marker.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        const std::uint32_t len = Be16(b, pos + 2);
        // The length counts its own two bytes, so less than 2 is malformed. Past this check the
        // whole segment is known to be in the buffer.
        if (len < 2 || pos + 2 + len > b.size())
            return false;
        if (marker == 0xE0 && len >= 14 && b.substr(pos + 4, 5) == std::string_view("JFIF\0", 5)) {
            const int unit = static_cast<unsigned char>(b[pos + 11]);
            const double dx = Be16(b, pos + 12), dy = Be16(b, pos + 14);
            if (unit == 1 && dx > 0 && dy > 0) {
                info.dpiX = dx;
                info.dpiY = dy;
            } else if (unit == 2 && dx > 0 && dy > 0) {
                // Unit 2 is dots per centimetre: 100 becomes 254 dpi.
                info.dpiX = dx * 2.54;
                info.dpiY = dy * 2.54;
            }
        }
        // Frame headers use 0xC0 to 0xCF, except these three codes, which mark other segments.
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof && len >= 7) {
            // One precision byte comes first, then the height before the width.
            info.height = static_cast<int>(Be16(b, pos + 5));
            info.width = static_cast<int>(Be16(b, pos + 7));
            return true;
        }
        pos += 2 + len;
    }
    return false;
}

} // namespace

bool ReadImageInfo(std::string_view bytes, ImageInfo& info) {
    // A reader can fill some fields and still refuse, so info is meaningful only when the result
    // is true.
    info = ImageInfo();
    const bool known = Png(bytes, info) || Bmp(bytes, info) || Gif(bytes, info) || Jpeg(bytes, info);
    return known && Sane(info);
}

} // namespace Office
