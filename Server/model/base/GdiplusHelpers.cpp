/*
 * Loads, converts and saves pictures through ImageMagick. A picture comes from pixels or a file,
 * holds a Magick::Image together with one pending status, and leaves as a bottom-up drawing bitmap
 * or an encoded file. Failures while converting or saving are stored in that status, and
 * CreateCBitmapFromGdiplus consumes it before it converts. Magick exceptions caught here become
 * null, false or a status.
 */
#include "Server/model/base/GdiplusHelpers.h"

#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/MagickRuntime.h"

#include <Magick++.h>
#include <new>

namespace DmRenderer {

struct GdiplusBitmap::Impl {
    Magick::Image image;
    GdiplusStatus status = GdiplusStatus::Ok;
};

// Gives the helpers below the picture's insides.
struct GdiplusAccess {
    static GdiplusBitmap::Impl& Of(GdiplusBitmap& bitmap) { return *bitmap.impl_; }
    static std::unique_ptr<GdiplusBitmap> Make(std::unique_ptr<GdiplusBitmap::Impl> impl) {
        // The constructor is private, so std::make_unique could not call it; this struct is a
        // friend.
        return std::unique_ptr<GdiplusBitmap>(new GdiplusBitmap(std::move(impl)));
    }
};

GdiplusBitmap::GdiplusBitmap(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GdiplusBitmap::~GdiplusBitmap() = default;

std::unique_ptr<GdiplusBitmap> GdiplusBitmap::FromPixels(int width, int height, const std::uint8_t* bgra) {
    if (width <= 0 || height <= 0 || !bgra)
        return nullptr;
    InitializeMagickOnce();
    auto impl = std::make_unique<Impl>();
    try {
        impl->image = MakeMagickImage(bgra, width, height, 4);
    } catch (const Magick::Exception&) {
        return nullptr;
    }
    return GdiplusAccess::Make(std::move(impl));
}

int GdiplusBitmap::Width() const {
    return static_cast<int>(impl_->image.columns());
}

int GdiplusBitmap::Height() const {
    return static_cast<int>(impl_->image.rows());
}

// Reading clears the status, so a failure is reported once, to whichever caller asks first.
GdiplusStatus GdiplusBitmap::GetLastStatus() {
    const GdiplusStatus status = impl_->status;
    impl_->status = GdiplusStatus::Ok;
    return status;
}

std::vector<std::uint8_t> GdiplusBitmap::Pixels() const {
    // The factors are widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, too much for
    // an int.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()) * 4);
    if (!out.empty()) {
        // Image::write is not const, so a copy is written; Magick++ images share their pixels by
        // reference count, which keeps the copy cheap.
        Magick::Image copy = impl_->image;
        copy.write(0, 0, copy.columns(), copy.rows(), "BGRA", Magick::CharPixel, out.data());
    }
    return out;
}

std::unique_ptr<GdiplusBitmap> LoadGdiplusBitmap(const std::string& path) {
    if (!DmData::FileExists(path))
        return nullptr;
    InitializeMagickOnce();
    auto impl = std::make_unique<GdiplusBitmap::Impl>();
    try {
        // Only the first picture of a file with several.
        impl->image.read(path + "[0]");
    } catch (const Magick::Error&) {
        return nullptr;
    } catch (const Magick::Warning&) {
        // A warning leaves a usable picture.
    }
    // Reading on after a warning can still leave an image without pixels, so the size decides.
    if (impl->image.columns() == 0 || impl->image.rows() == 0)
        return nullptr;
    return GdiplusAccess::Make(std::move(impl));
}

std::unique_ptr<GdiBitmap> CreateCBitmapFromGdiplus(GdiplusBitmap* bitmap) {
    if (!bitmap)
        return nullptr;
    // This check uses up the status: after a failed save, the first call returns null and the next
    // one converts the picture.
    if (bitmap->GetLastStatus() != GdiplusStatus::Ok)
        return nullptr;
    auto out = std::make_unique<GdiBitmap>();
    out->width = bitmap->Width();
    out->height = bitmap->Height();
    std::vector<std::uint8_t> pixels;
    try {
        pixels = bitmap->Pixels();
    } catch (const Magick::Exception&) {
        GdiplusAccess::Of(*bitmap).status = GdiplusStatus::GenericError;
        return nullptr;
    }
    out->bits.resize(pixels.size());
    const std::size_t row = static_cast<std::size_t>(out->width) * 4;
    for (int y = 0; y < out->height; ++y) {
        const std::uint8_t* from = &pixels[static_cast<std::size_t>(y) * row];
        // Rows are flipped here: source row 0 becomes the last row of the bitmap.
        std::uint8_t* to = &out->bits[static_cast<std::size_t>(out->height - 1 - y) * row];
        for (int x = 0; x < out->width; ++x, from += 4, to += 4) {
            // Over opaque black.
            const unsigned a = from[3];
            // Adding 127 rounds the division to nearest: a sample of 200 at alpha 128 gives (25600
            // + 127) / 255 = 100.
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<std::uint8_t>((from[c] * a + 127) / 255);
            to[3] = 255;
        }
    }
    return out;
}

int GetEncoderClsid(const std::string& mimeType, ImageEncoder& encoder) {
    static const ImageEncoder kEncoders[] = {
        {"image/bmp", "BMP"},   {"image/jpeg", "JPEG"}, {"image/gif", "GIF"},
        {"image/tiff", "TIFF"}, {"image/png", "PNG"},
    };
    InitializeMagickOnce();
    int index = 0;
    for (const auto& e : kEncoders) {
        // An exception from CoderInfo leaves this false, so the format counts as not installed.
        bool installed = false;
        try {
            installed = Magick::CoderInfo(e.format).isWritable();
        } catch (const Magick::Exception&) {
        }
        // Skipped encoders take no index: without a JPEG writer, image/gif is 1 instead of 2.
        if (!installed)
            continue;
        if (e.mimeType == mimeType) {
            encoder = e;
            return index;
        }
        ++index;
    }
    return -1;
}

bool SaveGdiplusImage(GdiplusBitmap* image, const std::string& path, const std::string& mimeType) {
    if (!image)
        return false;
    ImageEncoder encoder;
    if (GetEncoderClsid(mimeType, encoder) < 0)
        return false;
    auto& impl = GdiplusAccess::Of(*image);
    try {
        // The format is set on a copy, so the picture itself keeps its own.
        Magick::Image copy = impl.image;
        copy.magick(encoder.format);
        // Encoding goes to memory first, so an encoder failure happens before the file at path is
        // touched.
        Magick::Blob blob;
        copy.write(&blob);
        if (!DmData::WriteFileReplacing(path, blob.data(), blob.length(), nullptr)) {
            impl.status = GdiplusStatus::Win32Error;
            return false;
        }
    } catch (const Magick::Exception&) {
        impl.status = GdiplusStatus::GenericError;
        return false;
    } catch (const std::bad_alloc&) {
        impl.status = GdiplusStatus::OutOfMemory;
        return false;
    }
    return true;
}

} // namespace DmRenderer
