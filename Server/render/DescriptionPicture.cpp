/*
 * Draws a described scene into a picture file, using the renderer and scene of the shared context.
 * It loads the description, attaches the renderer to a bitmap of the wanted size, adds the active
 * items and generates the image. Each failure returns false with a message in error.
 */
#include "Server/render/DescriptionPicture.h"

#include "Platform/desktop/Geometry.h"
#include "Server/model/Context.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/render/DeviceContext.h"
#include "Server/render/Renderer.h"

namespace DmRenderer {

bool RenderDescriptionPicture(const DescriptionPictureJob& job, std::string& error) {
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
    // The previous scene contents are dropped before loading, so they are gone even if the
    // description cannot be read.
    context.Reset();
    scene->ClearContents();
    if (!scene->LoadDocumentXml(job.description, job.width, job.height)) {
        error = "The description could not be read.";
        return false;
    }
    float left = 0.0f, top = 0.0f, frameWidth = 0.0f, frameHeight = 0.0f;
    scene->GetFrame(left, top, frameWidth, frameHeight);
    // Without a usable frame the picture size serves as the frame, so one scene unit becomes one
    // pixel.
    if (frameWidth <= 0.0f || frameHeight <= 0.0f) {
        frameWidth = static_cast<float>(job.width);
        frameHeight = static_cast<float>(job.height);
    }

    DeviceContext dc{DeviceContext::Kind::Bitmap, job.width, job.height};
    renderer->Attach(&dc, 0xFFFFFF, true, 24, frameWidth, frameHeight);
    renderer->SetViewport(scene, frameWidth, frameHeight, job.width, job.height);
    for (const auto& [id, item] : scene->GetActiveItems())
        renderer->AddItem(item.get());
    int pictureType = 0;
    bool complete = false;
    const bool ok = renderer->GenerateImage(job.outputFile, false, scene, job.antialiasLevel, job.best,
                                            nullptr, job.width, job.height, false, Desktop::Rect{},
                                            job.transparent, pictureType, complete);
    // The items and the bitmap are let go on failure too, since dc is a local that ends with this
    // function.
    renderer->RemoveAllItems();
    renderer->Detach(false);
    if (!ok)
        error = "The picture could not be made.";
    return ok;
}

} // namespace DmRenderer
