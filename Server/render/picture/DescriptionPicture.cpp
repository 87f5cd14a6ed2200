#include "Server/render/picture/DescriptionPicture.h"

#include "Platform/desktop/Geometry.h"
#include "Server/model/Color.h"
#include "Server/model/Context.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/SchemeColorTable.h"
#include "Server/model/XmlHelpers.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/Renderer.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"

#include <algorithm>
#include <cctype>

namespace DmRenderer {

namespace {

// The slide the picture stands on when there is no presentation: the
// standard 720 x 540 points. Its height sets the angle of view, as the
// editor's slide does.
constexpr double kSlideWidth = 720.0;
constexpr double kSlideHeight = 540.0;

// The picture's frame on its slide (points) and the content scale, as the
// editor reads them when it opens the picture in its own frame.
struct StoredFrame {
    DmData::TargetFrame frame;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

StoredFrame ReadStoredFrame(std::string_view description) {
    StoredFrame stored;
    const DmData::XmlElement scene = DmData::FindSceneElement(description);
    if (!scene)
        return stored;
    const double width = DmData::GetAttributeDouble(scene, "frameWidth", 0.0);
    const double height = DmData::GetAttributeDouble(scene, "frameHeight", 0.0);
    if (width <= 0.0 || height <= 0.0)
        return stored;
    stored.frame = DmData::TargetFrame{true, DmData::GetAttributeDouble(scene, "frameLeft", 0.0),
                                       DmData::GetAttributeDouble(scene, "frameTop", 0.0), width, height};
    stored.scaleX = DmData::GetAttributeDouble(scene, "scaleX", 1.0);
    stored.scaleY = DmData::GetAttributeDouble(scene, "scaleY", 1.0);
    if (stored.scaleX <= 0.0)
        stored.scaleX = 1.0;
    if (stored.scaleY <= 0.0)
        stored.scaleY = 1.0;
    return stored;
}

} // namespace

bool RenderDescriptionPicture(const DescriptionPictureJob& job, std::string& error, int* pictureType) {
    if (job.width < 4 || job.height < 1) {
        error = "The picture size is too small.";
        return false;
    }
    DmControl::Context& context = DmControl::Context::Instance();
    Renderer* renderer = context.GetRenderer();
    DmData::Scene* scene = context.GetScene();
    if (!renderer || !scene) {
        error = "No renderer is available.";
        return false;
    }
    context.Reset();
    // Without a presentation the scheme colours are those of the default scheme.
    if (DmData::SchemeColorTable::GetSchemeColors().empty())
        DmData::SchemeColorTable::SetSchemeColors(DmData::Color::DefaultSchemeColors());
    scene->ClearContents();
    // The description is read without a target; its stored frame is then
    // given back to the scene as the editor's reader would with the
    // picture's own frame as target (equal frames: nothing is rescaled).
    const StoredFrame stored = ReadStoredFrame(job.description);
    const double frameWidth = stored.frame.has ? stored.frame.width : job.width;
    const double frameHeight = stored.frame.has ? stored.frame.height : job.height;
    if (!scene->LoadDocumentXml(job.description, frameWidth, frameHeight)) {
        error = "The description could not be read.";
        return false;
    }
    if (stored.frame.has) {
        scene->SetFrame(stored.frame.left, stored.frame.top, stored.frame.width, stored.frame.height);
        scene->SetScale(stored.scaleX, stored.scaleY);
    }

    // The picture is the editor's window laid over the frame: the frame,
    // fitted into the picture, sits on the axis of view, and the slide
    // around it, at the same pixels per point, fixes the angle of view.
    const double pixelsPerPoint = std::min(job.width / frameWidth, job.height / frameHeight);
    DeviceContext dc{DeviceContext::Kind::Bitmap, job.width, job.height};
    renderer->Attach(&dc, 0xFFFFFF, true, 24, static_cast<float>(kSlideWidth * pixelsPerPoint),
                     static_cast<float>(kSlideHeight * pixelsPerPoint));
    renderer->SetViewport(scene, static_cast<float>(job.width / scene->GetScaleX()),
                          static_cast<float>(job.height / scene->GetScaleY()), job.width, job.height);
    for (const auto& [id, item] : scene->GetActiveItems())
        renderer->AddItem(item.get());
    int written = 0;
    bool complete = false;
    const bool ok = renderer->GenerateImage(job.outputFile, false, scene, job.antialiasLevel, job.best,
                                            nullptr, job.width, job.height, false, Desktop::Rect{},
                                            job.transparent, written, complete);
    if (pictureType)
        *pictureType = written;
    renderer->RemoveAllItems();
    renderer->Detach(false);
    if (!ok)
        error = "The picture could not be made.";
    return ok;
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
