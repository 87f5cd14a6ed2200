#pragma once
#include "Platform/desktop/Geometry.h"
#include "Platform/gl/PixelFormatDescriptor.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/core/ManualResetEvent.h"
#include "Server/render/core/SceneView.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace DmData {
class DisplayItem;
class Dib24;
class Scene;
class SelectionItem;
} // namespace DmData

namespace DmControl {
class Reporter;
}

namespace DmView {
class ControlState;
}

namespace DmRenderer {

class DeviceContext;
class OpenGLRenderingThread;

// The requests the renderer posts to the rendering thread.
enum class RequestCode : int {
    None = 0,
    Quit = 1,
    Sync = 2,
    Attach = 3,
    Detach = 4,
    Reset = 5,
    SetBackgroundImage = 6,
    SetBackground = 7,
    SetScreenOffset = 8,
    SetViewport = 9,
    MoveFrameEdges = 10,
    AddItem = 11,
    RemoveItem = 12,
    RemoveAllItems = 13,
    AddSelection = 14,
    RemoveSelection = 15,
    RemoveAllSelections = 16,
    Render = 17,
    PrepareImage = 18,
    SetupImageFrame = 19,
    ImageTilePass = 20,
    MaskTilePass = 21,
    Pick = 22,
    BeginOverlay = 23,
    EndOverlay = 24,
    UpdateOverlay = 25,
    GetGLStrings = 26,
};

// The one mailbox between the renderer (user-interface thread) and the
// rendering thread. A poster waits for doneEvent, takes the lock, writes the
// code and its arguments, sets requestEvent, resets doneEvent and leaves; it
// reads results only under the lock after doneEvent is set again. The
// rendering thread takes the lock, resets requestEvent, serves the request,
// sets doneEvent and leaves. Exactly one request is outstanding at a time.
//
// Data shared between the threads:
// - Scene values the thread needs (camera, lights, frame flags) and the
//   performance options are read on the user-interface thread when the
//   request is posted and travel here as copies (sceneView, options); the
//   thread never reads a scene, the options or the registry itself. The
//   scene pointer travels only as an identity.
// - Camera moves the thread works out (MoveFrameEdges) come back as results
//   (cameraShiftX/Y); the renderer applies them to the scene afterwards.
// - Items and selection items are read by the thread only while it serves a
//   request, when the user-interface thread is blocked waiting for it.
//   Between requests it draws only from what it built during the last one;
//   anything drawn later (components, their display lists, the picture
//   store) is prepared during a request, never read from the model while
//   the user-interface thread may edit it.
// - The background capture is copied while request 6 is served.
// - Viewport and projection values are read by the user-interface thread
//   directly from the drawing object under that object's own lock.
struct RenderMailbox {
    std::mutex lock; // guards every field below
    ManualResetEvent requestEvent{false};
    ManualResetEvent doneEvent{true};

    RequestCode code = RequestCode::None;
    DeviceContext* dc = nullptr;
    std::uint32_t colour = 0;
    bool backgroundEnabled = false;
    bool forBitmap = false;
    int colourBits = 0;
    DmControl::Reporter* reporter = nullptr; // Attach: where font failures go
    float frameWidth = 0.0f, frameHeight = 0.0f;
    int viewportWidth = 0, viewportHeight = 0;
    float edge1 = 0.0f, edge2 = 0.0f, edge3 = 0.0f, edge4 = 0.0f;
    DmData::DisplayItem* item = nullptr;
    DmData::SelectionItem* selectionItem = nullptr;
    DmData::Scene* scene = nullptr;
    SceneView sceneView;
    RenderOptions options;
    int passTypeOrMode = 0;
    int antialiasLevel = 0;
    Desktop::Point point;
    bool pickFlag = false;
    DmView::ControlState* overlay = nullptr;
    bool flag = false;
    int frameRate = 0;
    const DmData::Dib24* backgroundImage = nullptr;
    double backgroundBrightness = 0.0;
    int passIndex = 0;
    int frameIndex = 0;

    // Results.
    int pixelFormatIndex = 0;
    Gl::PixelFormatDescriptor pixelFormat;
    std::vector<PickRecord> hits;
    double nearestDistance = 0.0;
    int passCount = 0;
    int frameCount = 0;
    double cameraShiftX = 0.0, cameraShiftY = 0.0;
    std::string glVendor, glVersion, glRenderer, gluVersion;

    // The rendering thread's drawing object, published when the thread has
    // made it and withdrawn before it is deleted.
    std::atomic<OpenGLRenderingThread*> drawingObject{nullptr};
};

} // namespace DmRenderer
