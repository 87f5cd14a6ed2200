#pragma once
#include "Server/model/base/Matrix.h"
#include "Server/model/base/Vertex.h"

#include <array>
#include <memory>

namespace DmData {
class Camera;
class Scene;
} // namespace DmData

namespace DmControl {
class Reporter;
}

namespace DmView {
class EditorView;
}

namespace DmRenderer {

class GenerateImageSink;
class OpenGLRendererGenerateImage;

// The camera values a view is drawn with: roll and tilt in radians, the
// perspective shift of the projection centre and the accumulated model-view
// matrix (row vectors).
struct CameraView {
    double rollRadians = 0.0;
    double tiltRadians = 0.0;
    double perspectiveX = 0.0;
    double perspectiveY = 0.0;
    DmData::Matrix modelView;
};

// The view of a scene camera.
CameraView ViewOfCamera(const DmData::Camera& camera);

// A directional light; strength 0 is off.
struct LightView {
    double strength = 0.0;
    DmData::Vertex direction{0.0, 0.0, 1.0};
};

// What the rendering thread needs to know of a scene to set up a frame,
// read on the user-interface thread when a request is posted.
struct SceneView {
    CameraView camera;
    // Older data: the projection uses the visible frame instead of the slide.
    bool combinedViewport = false;
    // Moving the frame's left or right (x) and top or bottom (y) edges also
    // moves the camera.
    bool shiftCameraX = true;
    bool shiftCameraY = true;
    double ambientLight = 0.0;
    std::array<LightView, 4> lights;
    // Total duration of the scene's animation in seconds; 0 when it does not
    // animate.
    double animationSeconds = 0.0;
};

// The performance options of a render, read on the user-interface thread.
// Pictures use the defaults whatever the user chose (except culling).
struct RenderOptions {
    bool smoothShading = true;
    bool bestPerspective = true;
    bool transparency = true;
    bool textureFonts = false;
    bool cullBackFaces = true;
    // Round bodies with fewer segments in quick passes.
    bool roughShapes = false;
    // Enlargement of text bitmaps in generated pictures.
    double textTextureScale = 2.0;
};

// The user-interface services the OpenGL renderer reaches while it posts
// requests. Every call comes from the user-interface thread.
class RendererHost {
public:
    virtual ~RendererHost() = default;
    // The view that shows the wait cursor; null without one.
    virtual DmView::EditorView* GetView() = 0;
    virtual RenderOptions ReadOptions() = 0;
    virtual SceneView ReadScene(const DmData::Scene& scene) = 0;
    // Moves the scene's camera by (x, y, 0) in the eye's frame, and its base
    // camera too when the two were equal.
    virtual void TranslateCamera(DmData::Scene& scene, double x, double y) = 0;
    // Where the rendering thread reports fonts it cannot build; null for
    // nowhere. Read when the renderer attaches; it must outlive the
    // rendering thread.
    virtual DmControl::Reporter* GetReporter() { return nullptr; }
    // The window that shows a picture job's progress and lets the user
    // cancel an animation; null runs the job without one.
    virtual std::unique_ptr<GenerateImageSink> MakePictureWindow(OpenGLRendererGenerateImage& job);
};

} // namespace DmRenderer
