#include "Server/render/picture/DescriptionPicture.h"

#include "Platform/desktop/Geometry.h"
#include "Platform/gl/PixelFormatDescriptor.h"
#include "Server/model/Context.h"
#include "Server/model/DescriptionLimits.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"
#include "Server/render/picture/PicturePhases.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace DmRenderer {

namespace {

// The slide the picture stands on when there is no presentation: the
// standard 720 x 540 points. Its height sets the angle of view, as the
// editor's slide does.
constexpr double kSlideWidth = 720.0;
constexpr double kSlideHeight = 540.0;

// The frame of a new picture without a size of its own: three quarters of
// the slide, as the placeholder the side panel inserts.
constexpr double kNewFrameWidth = kSlideWidth * 0.75;
constexpr double kNewFrameHeight = kSlideHeight * 0.75;

// The frame the picture is made for, in points, as the editor's target: the
// default variation's stored frame; without one, the library frame the
// image was designed for, or else a new picture's frame, centred on the
// slide. The picture's size in pixels never changes it.
DmData::TargetFrame PictureTarget(const DmData::Dioramix& description) {
    const DmData::XmlElement scene =
        description.GetVariations()[static_cast<std::size_t>(description.GetDefaultVariationIndex())]
            ->GetElement();
    const double width = DmData::GetAttributeDouble(scene, "frameWidth", 0.0);
    const double height = DmData::GetAttributeDouble(scene, "frameHeight", 0.0);
    if (width > 0.0 && height > 0.0)
        return {true, DmData::GetAttributeDouble(scene, "frameLeft", 0.0),
                DmData::GetAttributeDouble(scene, "frameTop", 0.0), width, height};
    DmData::TargetFrame target{true, 0.0, 0.0, kNewFrameWidth, kNewFrameHeight};
    if (description.GetLibraryFrameWidth() > 0.0 && description.GetLibraryFrameHeight() > 0.0) {
        target.width = description.GetLibraryFrameWidth();
        target.height = description.GetLibraryFrameHeight();
    }
    target.left = (kSlideWidth - target.width) / 2.0;
    target.top = (kSlideHeight - target.height) / 2.0;
    return target;
}

// While it lives, holds the plain messages shown (OK boxes) instead of
// showing them, so that the reason a picture was not made can be the job's
// error; questions are asked at once.
class HeldMessages : public DmControl::MessageBoxService {
public:
    explicit HeldMessages(DmControl::MessageBoxService& next) : next_(next) {
        DmControl::SetMessageBoxService(this);
    }
    ~HeldMessages() override { DmControl::SetMessageBoxService(&next_); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    int ShowMessage(const std::string& text, unsigned flags) override {
        if ((flags & 0xF) != DmControl::MbOk)
            return next_.ShowMessage(text, flags);
        held_.push_back(text);
        return DmControl::IdOk;
    }
    // Shows what is held; with failed, the last message is returned
    // instead of shown.
    std::string Release(bool failed) {
        std::string last;
        if (failed && !held_.empty()) {
            last = std::move(held_.back());
            held_.pop_back();
        }
        for (const std::string& text : held_)
            next_.ShowMessage(text, DmControl::MbOk);
        held_.clear();
        return last;
    }

private:
    DmControl::MessageBoxService& next_;
    std::vector<std::string> held_;
};

} // namespace

bool RenderDescriptionPicture(const DescriptionPictureJob& job, std::string& error, int* pictureType,
                              bool* complete) {
    if (job.width < 4 || job.height < 1) {
        error = "The picture size is too small.";
        return false;
    }
    if (const std::string problem = DmData::PictureSizeProblem(job.width, job.height); !problem.empty()) {
        error = "The picture cannot be made: " + problem + ".";
        return false;
    }
    DmControl::Context& context = DmControl::Context::Instance();
    Renderer* renderer = context.GetRenderer();
    DmData::Scene* scene = context.GetScene();
    if (!renderer || !scene) {
        error = "No renderer is available.";
        return false;
    }
    MarkPicturePhase("renderer");
    if (!job.sceneLoaded) {
        context.Reset();
        // Without a presentation the scheme colours are those of the default scheme.
        if (DmData::SchemeColorTable::GetSchemeColors().empty())
            DmData::SchemeColorTable::SetSchemeColors(DmData::Color::DefaultSchemeColors());
        scene->ClearContents();
    }
    // Read as the editor opens a picture: the whole description, then its
    // default variation applied with the picture's frame as the target.
    // What the reader and the renderer leave with the reporter is shown at
    // the end, as the editor shows it after opening a picture.
    struct ShowReport {
        DmControl::Reporter* reporter;
        ~ShowReport() {
            if (reporter)
                reporter->ShowMessages();
        }
    } showReport{context.GetReporter()};
    DmData::Dioramix* description = context.GetImageDescription();
    // A scene already loaded needs no variation: a new picture has none.
    if (!description || (!job.sceneLoaded && (!description->LoadXmlText(job.description, 0) ||
                                              description->GetVariations().empty()))) {
        error = "The description could not be read.";
        return false;
    }
    const bool onSlide = job.target.has && job.target.width > 0.0 && job.target.height > 0.0;
    if (job.sceneLoaded && !onSlide) {
        error = "The picture has no frame.";
        return false;
    }
    const DmData::TargetFrame target = onSlide ? job.target : PictureTarget(*description);
    const double slideWidth = onSlide ? job.slideWidth : kSlideWidth;
    const double slideHeight = onSlide ? job.slideHeight : kSlideHeight;
    if (!job.sceneLoaded) {
        description->SetTarget(target.left, target.top, target.width, target.height, job.frameMarker,
                               !job.best, false);
        description->Apply(-1);
    }
    MarkPicturePhase("scene");
    const double frameWidth = target.width;
    const double frameHeight = target.height;
    const double scaleX = scene->GetScaleX() > 0.0 ? scene->GetScaleX() : 1.0;
    const double scaleY = scene->GetScaleY() > 0.0 ? scene->GetScaleY() : 1.0;

    // The picture is the editor's window laid over the frame: the frame,
    // fitted into the picture, sits on the axis of view, and the slide
    // around it, at the same pixels per point, fixes the angle of view.
    const double pixelsPerPoint = std::min(job.width / frameWidth, job.height / frameHeight);
    DeviceContext dc{DeviceContext::Kind::Bitmap, job.width, job.height};
    // The scene's own background, else the job's (the slide's, or the
    // white of a window without a slide behind it).
    DmData::COLORREF background = job.background;
    scene->GetBackgroundColor(background);
    // The editor's window lets go of the renderer (its slide pictures are
    // kept): held, it would give the picture its own size and slide.
    renderer->Detach(false);
    renderer->Attach(&dc, background, true, 24, static_cast<float>(slideWidth * pixelsPerPoint),
                     static_cast<float>(slideHeight * pixelsPerPoint));
    // Without an OpenGL context nothing could be drawn: no picture at all
    // rather than a blank one.
    int formatIndex = 0;
    Gl::PixelFormatDescriptor format;
    renderer->GetPixelFormat(formatIndex, format);
    if (formatIndex == 0) {
        renderer->Detach(false);
        error = "No OpenGL context is available, so the picture cannot be drawn.";
        return false;
    }
    MarkPicturePhase("context");
    renderer->SetViewport(scene, static_cast<float>(job.width / scaleX),
                          static_cast<float>(job.height / scaleY), job.width, job.height);
    for (const auto& [id, item] : scene->GetActiveItems())
        renderer->ItemAdded(item.get());
    int written = 0;
    bool finished = false;
    HeldMessages held(DmControl::GetMessageBoxService());
    const bool ok = renderer->GenerateImage(
        job.outputFile, job.improving, scene, job.antialiasLevel, job.best, nullptr, job.width, job.height,
        job.crop, job.cropRect, job.transparent || scene->GetTransparentBackground(), written, finished);
    if (pictureType)
        *pictureType = written;
    if (complete)
        *complete = ok && finished;
    renderer->AllItemsRemoved();
    renderer->Detach(false);
    // A scene that was there before (the editor's) keeps its items drawn:
    // the view attaches again at its next paint.
    if (job.sceneLoaded)
        for (const auto& [id, item] : scene->GetActiveItems())
            renderer->ItemAdded(item.get());
    const std::string last = held.Release(!ok);
    if (!ok)
        error = last.empty() ? "The picture could not be made." : last;
    return ok;
}

std::size_t PictureHeapBytes(const DescriptionPictureJob& job) {
    // Bytes a pixel: the target's colour and depth (8), the picture read
    // back and encoded (5); accumulating passes, a float buffer and three
    // copies of the target (28) and rounding.
    constexpr std::size_t kFixed = std::size_t(16) << 20;
    const std::size_t perPixel = job.antialiasLevel > 0 ? 44 : 13;
    if (!DmData::PictureSizeProblem(job.width, job.height).empty())
        return kFixed; // refused before anything is drawn
    const std::size_t pixels = static_cast<std::size_t>(std::max(job.width, 0)) * std::max(job.height, 0);
    // The driver's lists of each item's geometry: about 160 KB an item
    // with outlines; the first twenty fit in the fixed part.
    constexpr std::size_t kPerItem = std::size_t(160) << 10;
    constexpr std::size_t kItemsInFixed = 20;
    std::size_t items = 0;
    for (const char* tag : {"<Shape ", "<Connector ", "<Slide ", "<List "})
        for (std::size_t at = job.description.find(tag); at != std::string::npos;
             at = job.description.find(tag, at + 1))
            ++items;
    return kFixed + pixels * perPixel + (items > kItemsInFixed ? (items - kItemsInFixed) * kPerItem : 0);
}

std::string PictureFormatNote(const std::string& fileName, int pictureType) {
    const bool gif = pictureType == OpenGLRendererGenerateImage::kPictureTypeGif;
    if (!gif && pictureType != OpenGLRendererGenerateImage::kPictureTypeBmp)
        return {};
    const std::string extension = gif ? ".gif" : ".bmp";
    std::string tail = fileName.size() >= extension.size()
                           ? fileName.substr(fileName.size() - extension.size())
                           : std::string();
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == extension)
        return {};
    if (gif)
        return "the scene is animated, so " + fileName +
               " holds an animated picture in the GIF format (the name is kept as given)";
    return fileName + " holds a picture in the BMP format (the name is kept as given)";
}

} // namespace DmRenderer
