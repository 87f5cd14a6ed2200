#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DmRenderer {

// Status of an operation on a picture, numbered as the picture library of
// the original platform numbered them.
enum class GdiplusStatus {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    Win32Error = 7,
    FileNotFound = 10,
    UnknownImageFormat = 13,
};

// A picture in memory. It keeps the status of the last failed operation on
// it until that status is read.
class GdiplusBitmap {
public:
    ~GdiplusBitmap();
    GdiplusBitmap(const GdiplusBitmap&) = delete;
    GdiplusBitmap& operator=(const GdiplusBitmap&) = delete;

    // A picture of blue, green, red, alpha pixels, rows top-down; null for
    // an empty size.
    static std::unique_ptr<GdiplusBitmap> FromPixels(int width, int height, const std::uint8_t* bgra);

    int Width() const;
    int Height() const;
    // The status of the last failed operation; reading it resets it to Ok.
    GdiplusStatus GetLastStatus();
    // Blue, green, red, alpha pixels, rows top-down.
    std::vector<std::uint8_t> Pixels() const;

    struct Impl;

private:
    friend struct GdiplusAccess;
    explicit GdiplusBitmap(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A bitmap for drawing: 32 bits per pixel, rows bottom-up, blue, green, red,
// alpha; see-through parts of the picture lie over opaque black.
struct GdiBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
};

// An installed picture encoder: its MIME type and the format it writes.
struct ImageEncoder {
    std::string mimeType;
    std::string format;
};

// The picture in the file; null when nothing readable was loaded (also for
// a missing or unreadable file).
std::unique_ptr<GdiplusBitmap> LoadGdiplusBitmap(const std::string& path);
// A drawing bitmap of the picture; null for no picture, and null (the
// status cleared) when an operation on the picture had failed.
std::unique_ptr<GdiBitmap> CreateCBitmapFromGdiplus(GdiplusBitmap* bitmap);
// The index of the first installed encoder whose MIME type equals the text
// exactly (letter case counts), with that encoder; -1 when none does.
int GetEncoderClsid(const std::string& mimeType, ImageEncoder& encoder);
// Writes the picture in the format of the MIME type. False for no picture or
// no such encoder (the file is not touched), or when writing failed (the
// status is kept on the picture, and an existing file stays as it was).
bool SaveGdiplusImage(GdiplusBitmap* image, const std::string& path, const std::string& mimeType);

} // namespace DmRenderer
