/*
 * Copies a camera's drawing values into a plain CameraView, so that later readers need no camera
 * object, and supplies the default picture window of RendererHost.
 */
#include "Server/render/core/SceneView.h"

#include "Server/model/base/Camera.h"
#include "Server/render/picture/GenerateImageSink.h"

namespace DmRenderer {

CameraView ViewOfCamera(const DmData::Camera& camera) {
    CameraView view;
    view.rollRadians = camera.GetRollRadians();
    view.tiltRadians = camera.GetTiltRadians();
    camera.GetPerspective(view.perspectiveX, view.perspectiveY);
    view.modelView = camera.GetModelViewMatrix();
    return view;
}

// Ignores the job; a host with a window overrides it.
std::unique_ptr<GenerateImageSink> RendererHost::MakePictureWindow(OpenGLRendererGenerateImage&) {
    return nullptr;
}

} // namespace DmRenderer
