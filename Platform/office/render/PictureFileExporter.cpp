/*
 * Turns export requests into a pixel size and a format, has SlideRasterizer draw the picture and
 * stores it through a temporary file. ExportSlide works from a filter name and a size that may be
 * partly or wholly left at zero; ExportShape works from a filter number and scales the shape's
 * box. Both check the size before drawing, so an oversized request fails before the rasteriser is
 * called. Write then picks the encoder: WriteBmp for BMP, Qt's writer for PNG and JPEG. Failures
 * are reported by throwing Error.
 */
#include "Platform/office/render/PictureFileExporter.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <QImageWriter>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace Office {

namespace {

// The largest picture drawn, in pixels per side.
constexpr int MaxSide = 16384;

// Both sides must lie in 1..MaxSide. This also keeps the BMP size within its 32-bit header fields:
// 16384 x 16384 x 3 bytes is about 805 million.
void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        throw Error("The picture size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is out of range.");
}

// A 24-bit bottom-up BMP, made in memory and written in one go.
bool WriteBmp(const QImage& image, const std::string& path) {
    // Pixels are read straight from the drawn formats: Qt's conversion of a
    // large picture waits for its thread pool, which is slow on a busy machine.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    // The three 32-bit formats are used as they are; others are converted so that the loop below
    // can read each row as QRgb.
    const QImage rgb =
        premultiplied || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
    // 3) & ~3 = 16.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    const size_t size = 54 + stride * static_cast<size_t>(h);
    // The zero fill matters: header fields not set below and the padding at each row's end keep
    // it.
    std::string file(size, '\0');
    // Writes the low `bytes` bytes of a value, lowest first, as the format requires whatever the
    // machine's own byte order.
    auto put = [&](size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    // The file header takes 14 bytes and the info header 40, so the pixels start at 54. A positive
    // height declares the rows bottom-up.
    put(2, static_cast<std::uint32_t>(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<std::uint32_t>(size - 54), 4);
    put(38, 2835, 4); // 72 dots per inch
    put(42, 2835, 4);
    auto* out = reinterpret_cast<unsigned char*>(file.data()) + 54;
    for (int y = 0; y < h; ++y, out += stride) {
        // The first row stored is the picture's last, matching the positive height in the header.
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));
        for (int x = 0; x < w; ++x) {
            // Colours stored multiplied by alpha would come out too dark, so they are divided
            // back. The alpha itself is dropped, as 24-bit pixels have no room for it.
            const QRgb px = premultiplied ? qUnpremultiply(line[x]) : line[x];
            out[3 * x] = static_cast<unsigned char>(qBlue(px));
            out[3 * x + 1] = static_cast<unsigned char>(qGreen(px));
            out[3 * x + 2] = static_cast<unsigned char>(qRed(px));
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may take just part of the data, so the loop goes on from what is done. An interrupted
    // call is repeated; any other error or a zero result ends it.
    while (done < size) {
        const ssize_t n = ::write(fd, file.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // close comes first in the test so that the descriptor is released after a short write too.
    // Its own failure counts, as some file systems report write errors only then.
    return ::close(fd) == 0 && done == size;
}

void Write(const QImage& image, const std::string& file, const char* format) {
    namespace fs = std::filesystem;
    const fs::path target(file);
    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces an existing file in one step. For out/a.png it is out/.~a.png.tmp.
    const fs::path temp = target.parent_path() / (".~" + target.filename().string() + ".tmp");
    bool written = false;
    std::string why = "the file cannot be written";
    if (std::string_view(format) == "BMP")
        written = WriteBmp(image, temp.string());
    else {
        // No alpha in a JPEG.
        QImageWriter writer(QString::fromStdString(temp.string()), format);
        // The format was passed to the writer explicitly, because the .tmp ending does not tell
        // it. PNG gets the image with its alpha.
        written = writer.write(
            std::string_view(format) == "PNG" ? image : image.convertToFormat(QImage::Format_RGB32));
        if (!written)
            why = writer.errorString().toStdString();
    }
    if (!written) {
        std::remove(temp.c_str());
        throw Error("The picture " + file + " cannot be written: " + why);
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw Error("The picture " + file + " cannot be written: " + ec.message());
    }
}

// Takes a copy because it is upper-cased for the comparison. The cast to unsigned char is needed
// since toupper is undefined for negative values.
const char* FilterFormat(std::string filter) {
    for (char& c : filter)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (filter == "BMP")
        return "BMP";
    if (filter == "PNG")
        return "PNG";
    if (filter == "JPG" || filter == "JPEG")
        return "JPG";
    throw Error("The graphics filter " + filter + " is not available.");
}

} // namespace

void PictureFileExporter::ExportSlide(SlideBase& slide, const std::string& file, const std::string& filter,
                                      int width, int height) {
    // Checked first, so an unknown filter fails before anything is drawn.
    const char* format = FilterFormat(filter);
    Presentation& p = slide.Owner();
    if (width < 0 || height < 0)
        CheckSize(width, height);
    // Without a size, the slide at 96 pixels per inch.
    if (width == 0 && height == 0) {
        // Slide sizes are in points: 720 x 540 becomes 960 x 720. With one side given, the other
        // follows the slide's proportions: a width of 1280 gives a height of 960.
        width = static_cast<int>(std::lround(p.SlideWidth() * 96 / 72));
        height = static_cast<int>(std::lround(p.SlideHeight() * 96 / 72));
    } else if (height <= 0)
        height = static_cast<int>(std::lround(width * p.SlideHeight() / p.SlideWidth()));
    else if (width == 0)
        width = static_cast<int>(std::lround(height * p.SlideWidth() / p.SlideHeight()));
    CheckSize(width, height);
    Write(SlideRasterizer::DrawSlide(slide, width, height), file, format);
}

void PictureFileExporter::ExportShape(Shape& shape, const std::string& file, int filter, int width,
                                      int height, int mode) {
    // Indexed by the filter number; entry 0 is a filler that the range check keeps out of reach.
    static const char* const formats[] = {nullptr, "JPG", "PNG", "BMP"};
    if (filter < 1 || filter > 3)
        throw Error("The shape picture filter " + std::to_string(filter) + " is not available.");
    Presentation& p = shape.Pres();
    // Pixels per point on each axis. This default of 96 per inch stays unless both sizes are
    // positive.
    double sx = 96.0 / 72, sy = 96.0 / 72;
    const Box b = shape.GetBox();
    if (width > 0 && height > 0) {
        if (mode == 1) {
            // Relative to the slide: the size given is the whole slide's.
            sx = width / p.SlideWidth();
            sy = height / p.SlideHeight();
        } else if (b.width > 0 && b.height > 0) {
            // Stretches the shape's box to the size given, each axis on its own. A box without
            // width or height, such as a straight line, keeps the default and so avoids a division
            // by zero.
            sx = width / b.width;
            sy = height / b.height;
        }
    }
    // The added pixel lets a flat line pass, since its zero side counts as 1. It also makes 16383
    // the largest rounded side accepted.
    CheckSize(static_cast<int>(std::lround(b.width * sx)) + 1,
              static_cast<int>(std::lround(b.height * sy)) + 1);
    Write(SlideRasterizer::DrawShape(shape, sx, sy), file, formats[filter]);
}

} // namespace Office
