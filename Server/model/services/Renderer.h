#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/model/SceneObserver.h"
#include "Server/model/base/Plane.h"
#include "Server/model/base/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DmData {
class DisplayItem;
class DrawingSurface;
class Scene;
class SelectionItem;
class Dib24;
} // namespace DmData

namespace DmView {
class ControlState;
}

namespace Gl {
struct PixelFormatDescriptor;
}

namespace DmRenderer {

// What a view or a memory bitmap offers to be drawn into; the renderer
// defines it.
class DeviceContext;

// One hit of a pick, in the renderer's pick order.
struct PickRecord {
    DmData::DisplayItem* item = nullptr; // may be null
    bool hasSecondName = false;          // the hit geometry carried a second name
    bool hasSubIndex = false;            // ... and it was not 0
    int subIndex = 0;                    // (second name - 1) / 2
    bool trailingHalf = false;           // the hit lies in the trailing half of the sub-part
};

// A window point with its window depth (0 near plane, 1 far plane).
struct DepthPoint {
    Desktop::Point point;
    double depth = 0.0;
};

// The view frame at one window depth.
struct ViewCorners {
    DmData::Vertex center;
    DmData::Vertex right;
    DmData::Vertex up;
    DmData::Vertex normal;
};

// How the editor, the presentation link and the interaction states drive
// the drawing of a scene. Requests to the rendering thread wait until the
// thread has served them; the projection operations and the viewport size
// read the drawing object directly under its own lock. Window points are
// client coordinates of the view; depths are window depths. As an
// observer of the document scene it learns of added and removed items and
// selection.
class Renderer : public DmData::SceneObserver {
public:
    // The window depth of the default view plane.
    static constexpr double kDefaultDepth = 0.955;
    // The view volume's near and far planes: their distances from the eye.
    static constexpr double kNearPlane = 1.0;
    static constexpr double kFarPlane = 1000.0;
    // The distance from the eye of the points at a window depth (0 near, 1 far).
    static constexpr double EyeDistance(double depth) {
        const double ndc = 2.0 * depth - 1.0;
        return 2.0 * kFarPlane * kNearPlane / ((kFarPlane + kNearPlane) - ndc * (kFarPlane - kNearPlane));
    }

    virtual ~Renderer() = default;

    // Render does nothing while rendering is disabled.
    virtual void SetRenderingEnabled(bool enabled) = 0;
    virtual bool IsAttached() const = 0;
    // Ignored while attached.
    virtual void Attach(DeviceContext* dc, std::uint32_t clearColor, bool forBitmap, int colorBits,
                        float frameWidth, float frameHeight) = 0;
    // Ignored while detached; after a reset it still ends the attachment
    // the reset forgot (and deletes its slide files when asked).
    virtual void Detach(bool deleteSlideBitmaps) = 0;
    // Enables rendering and forgets the attached target; full also drops
    // everything the thread built so that it is built again.
    virtual void Reset(bool full) = 0;
    // While set (a batch of pictures), full resets and detachments keep the
    // fonts the thread built, for the next picture; a full reset after it is
    // cleared frees them.
    virtual void SetKeepFonts(bool keep) = 0;
    virtual void SetBackgroundImage(const DmData::Dib24* capture, double brightness) = 0;
    virtual void SetBackground(std::uint32_t color, bool enabled) = 0;
    // Screen pixels of the window's top-left corner (negative left of or
    // above the primary screen).
    virtual void SetScreenOffset(int x, int y) = 0;
    virtual void SetViewport(DmData::Scene* scene, float frameWidth, float frameHeight, int viewportWidth,
                             int viewportHeight) = 0;
    virtual void SetViewportSize(DmData::Scene* scene, float frameWidth, float frameHeight) = 0;
    virtual void MoveFrameEdges(DmData::Scene* scene, float left, float right, float top, float bottom) = 0;
    virtual Desktop::Size GetViewportSize() const = 0;
    // Null before the renderer has a target.
    virtual DeviceContext* GetTargetDC() const = 0;
    virtual void GetPixelFormat(int& index, Gl::PixelFormatDescriptor& format) const = 0;
    virtual void Render(DmData::Scene* scene, int antialiasLevel, int renderMode) = 0;
    // Renders the scene into the bitmap and writes the picture file;
    // pictureType is the string id of the written format.
    virtual bool GenerateImage(const std::string& fileName, bool improving, DmData::Scene* scene,
                               int antialiasLevel, bool best, std::uint8_t* bits, int width, int height,
                               bool crop, const Desktop::Rect& cropRect, bool transparent, int& pictureType,
                               bool& complete) = 0;
    virtual std::vector<PickRecord> Pick(DmData::Scene* scene, Desktop::Point point, bool pickFlag) = 0;
    virtual double GetNearestDistance() const = 0;
    virtual void BeginOverlay(DmData::Scene* scene, DmView::ControlState* overlay) = 0;
    virtual void EndOverlay() = 0;
    virtual void UpdateOverlay() = 0;

    virtual DmData::Vertex UnprojectOntoPlane(Desktop::Point point, const DmData::Plane& plane) const = 0;
    virtual DmData::Vertex Unproject(Desktop::Point point, double depth) const = 0;
    virtual DmData::Vertex UnprojectAtDefaultDepth(Desktop::Point point) const = 0;
    // y counted from the bottom of the viewport.
    virtual Desktop::Point Project(const DmData::Vertex& v) const = 0;
    virtual DepthPoint ProjectWithDepth(const DmData::Vertex& v) const = 0;
    // In the coordinates of the scene's screen bounds.
    virtual Desktop::Point ProjectToScreen(const DmData::Vertex& v) const = 0;
    virtual DmData::Plane GetViewPlane(double depth) const = 0;
    virtual DmData::Plane GetDefaultViewPlane() const = 0;
    virtual DmData::DrawingSurface GetDrawingSurface() const = 0;
    virtual ViewCorners GetViewCorners(double depth) const = 0;
    virtual ViewCorners GetDefaultViewCorners() const = 0;

    // Ends the rendering thread and waits until it has gone; afterwards
    // every request returns at once without effect. The owner stops the
    // renderer before it destroys anything the thread reads while drawing
    // (scene, options, reporter). Stopping twice does nothing more.
    virtual void Stop() = 0;
};

} // namespace DmRenderer
