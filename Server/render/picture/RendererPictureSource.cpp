/*
 * Turns each step of a picture job into a request for the rendering thread: the fields are filled
 * in under the mailbox lock and handed over with Unlock(true). Prepare stores the view, level and
 * scene centre that later calls reuse, so it has to come first. Each frame then derives its own
 * view, its passes are drawn one at a time, and the finished pixels are shared without a copy.
 */
#include "Server/render/picture/RendererPictureSource.h"

#include "Server/model/Scene.h"
#include "Server/model/base/Camera.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/OpenGLRenderingThread.h"

namespace DmRenderer {

RendererPictureSource::RendererPictureSource(OpenGLRenderer& renderer, DmData::Scene* scene)
    : renderer_(renderer), scene_(scene) {}

PictureSource::Counts RendererPictureSource::Prepare(int passType, int antialiasLevel, int frameRate) {
    antialiasLevel_ = antialiasLevel;
    // The items prepare on this thread while the rendering thread is idle.
    renderer_.Sync();
    const RenderOptions options = renderer_.ReadOptions();
    OpenGLRenderingThread* drawing = renderer_.DrawingObject();
    // These setters bypass the mailbox, which relies on the Sync above. Without a drawing object
    // they are skipped, and sceneCenter_ keeps its earlier value.
    if (drawing) {
        drawing->SetTextTextureScale(options.textTextureScale);
        drawing->SetRenderType(passType);
    }
    view_ = renderer_.ReadScene(scene_);
    if (scene_ && scene_->GetAnimationEffect().IsActive())
        view_.animationSeconds = scene_->GetAnimationEffect().GetTotalDuration();

    RenderMailbox& m = renderer_.Mailbox();
    renderer_.Lock();
    m.code = RequestCode::PrepareImage;
    m.scene = scene_;
    m.sceneView = view_;
    m.options = options;
    m.passTypeOrMode = passType;
    m.antialiasLevel = antialiasLevel;
    m.frameRate = frameRate;
    renderer_.Unlock(true);
    // This second lock waits for the preparation to finish, so the counts and the centre read
    // under it are its results. Unlock(false) then releases the mailbox without posting another
    // request.
    renderer_.Lock();
    const Counts counts{m.frameCount, m.passCount};
    if (drawing)
        sceneCenter_ = drawing->GetSceneCenter();
    renderer_.Unlock(false);
    return counts;
}

void RendererPictureSource::RequestFrame(int frameIndex, int frameCount) {
    // Each frame starts from a copy of the prepared view, so turns do not add up from frame to
    // frame. A still picture, or one without a scene, uses that view as it is.
    SceneView frame = view_;
    if (scene_ && frameCount > 1) {
        DmData::Camera camera;
        camera.GetModelViewMatrix() = view_.camera.modelView;
        scene_->GetAnimationEffect().ApplyFrame(camera, sceneCenter_, frameIndex, frameCount);
        frame.camera.modelView = camera.GetModelViewMatrix();
    }
    RenderMailbox& m = renderer_.Mailbox();
    renderer_.Lock();
    m.code = RequestCode::SetupImageFrame;
    m.scene = scene_;
    m.sceneView = frame;
    m.frameIndex = frameIndex;
    m.frameCount = frameCount;
    // The next request's lock waits until the frame is set up.
    renderer_.Unlock(true);
}

void RendererPictureSource::RenderPass(bool mask, int passIndex, int passCount) {
    // The pixels read last are done with; their buffer can take the next.
    picture_.reset();
    RenderMailbox& m = renderer_.Mailbox();
    renderer_.Lock();
    m.code = mask ? RequestCode::MaskTilePass : RequestCode::ImageTilePass;
    m.scene = scene_;
    m.antialiasLevel = antialiasLevel_;
    m.passIndex = passIndex;
    m.passCount = passCount;
    renderer_.Unlock(true);
    // Unlike RequestFrame, this waits at once, because the caller may read the pixels as soon as
    // the pass returns.
    renderer_.WaitForDone();
}

BgrPixels RendererPictureSource::Pixels() {
    const DeviceContext* dc = renderer_.GetTargetDC();
    picture_ = dc ? dc->SharePicture() : nullptr;
    // A buffer shorter than its rows need gives empty pixels, as does a missing context: 100 rows
    // of 300 bytes need 30000.
    if (!picture_ || picture_->bgr.size() < picture_->Stride() * static_cast<std::size_t>(picture_->height))
        return {};
    // The last member makes the picture its own owner, so a frame can go on reading these rows
    // after picture_ is reset.
    return {picture_->bgr.data(), picture_->width, picture_->height, picture_->Stride(), picture_};
}

} // namespace DmRenderer
