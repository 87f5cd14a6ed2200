#include "Platform/office/render/PictureFileExporter.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <QImageWriter>

#include <cstdio>
#include <filesystem>

namespace Office {

namespace {

// The largest picture drawn, in pixels per side.
constexpr int MaxSide = 16384;

void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        throw Error("The picture size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is out of range.");
}

void Write(const QImage& image, const std::string& file, const char* format) {
    namespace fs = std::filesystem;
    const fs::path target(file);
    const fs::path temp = target.parent_path() / (".~" + target.filename().string() + ".tmp");
    QImage out = image;
    if (std::string_view(format) != "PNG")
        out = image.convertToFormat(QImage::Format_RGB888); // no alpha: 24-bit BMP, plain JPEG
    QImageWriter writer(QString::fromStdString(temp.string()), format);
    if (!writer.write(out)) {
        std::remove(temp.c_str());
        throw Error("The picture " + file + " cannot be written: " + writer.errorString().toStdString());
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw Error("The picture " + file + " cannot be written: " + ec.message());
    }
}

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
    const char* format = FilterFormat(filter);
    Presentation& p = slide.Owner();
    if (width < 0 || height < 0)
        CheckSize(width, height);
    // Without a size, the slide at 96 pixels per inch.
    if (width == 0 && height == 0) {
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
    static const char* const formats[] = {nullptr, "JPG", "PNG", "BMP"};
    if (filter < 1 || filter > 3)
        throw Error("The shape picture filter " + std::to_string(filter) + " is not available.");
    Presentation& p = shape.Pres();
    double sx = 96.0 / 72, sy = 96.0 / 72;
    const Box b = shape.GetBox();
    if (width > 0 && height > 0) {
        if (mode == 1) {
            // Relative to the slide: the size given is the whole slide's.
            sx = width / p.SlideWidth();
            sy = height / p.SlideHeight();
        } else if (b.width > 0 && b.height > 0) {
            sx = width / b.width;
            sy = height / b.height;
        }
    }
    CheckSize(static_cast<int>(std::lround(b.width * sx)) + 1,
              static_cast<int>(std::lround(b.height * sy)) + 1);
    Write(SlideRasterizer::DrawShape(shape, sx, sy), file, formats[filter]);
}

} // namespace Office
