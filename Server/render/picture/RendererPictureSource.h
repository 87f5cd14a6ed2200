#pragma once
#include "Server/model/base/Vertex.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/SceneView.h"
#include "Server/render/picture/PictureSource.h"

#include <memory>

namespace DmData {
class Scene;
}

namespace DmRenderer {

class OpenGLRenderer;

// The picture source of the OpenGL renderer: the rendering thread draws the
// passes into the attached bitmap, request by request through the mailbox,
// and the pixels are read from the bitmap's device context. Each frame of an
// animation turns the camera by the scene's animation effect about the
// centre of the drawn items. User-interface thread only; the renderer is
// attached to a bitmap and its viewport set.
class RendererPictureSource : public PictureSource {
public:
    // scene may be null (the default view, no animation).
    RendererPictureSource(OpenGLRenderer& renderer, DmData::Scene* scene);

    Counts Prepare(int passType, int antialiasLevel, int frameRate) override;
    void RequestFrame(int frameIndex, int frameCount) override;
    void RenderPass(bool mask, int passIndex, int passCount) override;
    BgrPixels Pixels() override;

private:
    OpenGLRenderer& renderer_;
    DmData::Scene* scene_;
    SceneView view_;
    int antialiasLevel_ = 0;
    DmData::Vertex sceneCenter_;
    std::shared_ptr<const DeviceContext::Picture> picture_; // what Pixels points into
};

} // namespace DmRenderer
