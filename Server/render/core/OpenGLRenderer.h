#pragma once
#include "Platform/gl/PixelFormatDescriptor.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/core/RenderMailbox.h"
#include "Server/render/core/RenderThreadMain.h"
#include "Server/render/core/SceneView.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace DmRenderer {

class ListDrawer;
class OpenGLRenderingThread;

// The renderer of the editor: the user-interface side of the rendering
// thread. It starts the thread at construction and turns almost every
// operation into a request posted to the mailbox, waiting until the thread
// has served it; the projection operations and the viewport size call the
// thread's drawing object directly, under that object's lock. One renderer
// exists per process; all its operations come from one thread (the
// user-interface thread).
class OpenGLRenderer : public Renderer {
public:
    struct Setup {
        // User-interface services; the renderer keeps the pointer. Without
        // one, scenes read as default views, options as defaults and no wait
        // cursor is shown.
        RendererHost* host = nullptr;
        // What the passes draw between clearing and accumulating; kept.
        // Without one the renderer draws the registered items' components
        // through a ComponentLists of its own.
        ListDrawer* drawer = nullptr;
        // Makes the drawing object on the rendering thread; a plain
        // OpenGLRenderingThread when empty.
        DrawingObjectFactory makeDrawingObject;
    };

    // Starts the rendering thread and waits until it has made its drawing
    // object.
    OpenGLRenderer();
    explicit OpenGLRenderer(Setup setup);
    // Stops the rendering thread.
    ~OpenGLRenderer() override;

    void AddSelection(DmData::SelectionItem* selection);
    void AddItem(DmData::DisplayItem* item);
    void RemoveSelection(DmData::SelectionItem* selection);
    void RemoveItem(DmData::DisplayItem* item);
    void RemoveAllItems();
    void RemoveAllSelections();
    // The document scene's notifications.
    void ItemAdded(DmData::DisplayItem* item) override { AddItem(item); }
    void ItemRemoved(DmData::DisplayItem* item) override { RemoveItem(item); }
    void AllItemsRemoved() override { RemoveAllItems(); }
    void SelectionAdded(DmData::SelectionItem* selection) override { AddSelection(selection); }
    void SelectionRemoved(DmData::SelectionItem* selection) override { RemoveSelection(selection); }
    void AllSelectionsRemoved() override { RemoveAllSelections(); }
    void SetRenderingEnabled(bool enabled) override { renderingEnabled_ = enabled; }
    bool IsRenderingEnabled() const { return renderingEnabled_; }
    bool IsAttached() const override { return attachedDc_ != nullptr; }
    void Attach(DeviceContext* dc, std::uint32_t clearColor, bool forBitmap, int colorBits, float frameWidth,
                float frameHeight) override;
    void Detach(bool deleteSlideBitmaps) override;
    void Reset(bool full) override;
    void SetKeepFonts(bool keep) override;
    void SetBackgroundImage(const DmData::Dib24* capture, double brightness) override;
    void SetBackground(std::uint32_t color, bool enabled) override;
    void SetScreenOffset(int x, int y) override;
    void SetViewport(DmData::Scene* scene, float frameWidth, float frameHeight, int viewportWidth,
                     int viewportHeight) override;
    void SetViewportSize(DmData::Scene* scene, float frameWidth, float frameHeight) override;
    void MoveFrameEdges(DmData::Scene* scene, float left, float right, float top, float bottom) override;
    Desktop::Size GetViewportSize() const override;
    DeviceContext* GetTargetDC() const override { return attachedDc_; }
    void GetPixelFormat(int& index, Gl::PixelFormatDescriptor& format) const override;
    // Returns once the quick first pass is shown (with mode 4 the refined
    // and anti-aliasing passes follow on the rendering thread).
    void Render(DmData::Scene* scene, int antialiasLevel, int renderMode) override;
    // Renders the scene into the attached bitmap and writes the picture,
    // showing the job in the host's picture window. False without an
    // attached target. The pixels are read from the bitmap's device context;
    // bits, width and height are not used.
    bool GenerateImage(const std::string& fileName, bool improving, DmData::Scene* scene, int antialiasLevel,
                       bool best, std::uint8_t* bits, int width, int height, bool crop,
                       const Desktop::Rect& cropRect, bool transparent, int& pictureType,
                       bool& complete) override;
    std::vector<PickRecord> Pick(DmData::Scene* scene, Desktop::Point point, bool pickFlag) override;
    double GetNearestDistance() const override { return nearestDistance_; }
    void BeginOverlay(DmData::Scene* scene, DmView::ControlState* overlay) override;
    void EndOverlay() override;
    void UpdateOverlay() override;

    DmData::Vertex UnprojectOntoPlane(Desktop::Point point, const DmData::Plane& plane) const override;
    DmData::Vertex Unproject(Desktop::Point point, double depth) const override;
    DmData::Vertex UnprojectAtDefaultDepth(Desktop::Point point) const override;
    Desktop::Point Project(const DmData::Vertex& v) const override;
    DepthPoint ProjectWithDepth(const DmData::Vertex& v) const override;
    Desktop::Point ProjectToScreen(const DmData::Vertex& v) const override;
    DmData::Plane GetViewPlane(double depth) const override;
    DmData::Plane GetDefaultViewPlane() const override;
    DmData::DrawingSurface GetDrawingSurface() const override;
    ViewCorners GetViewCorners(double depth) const override;
    ViewCorners GetDefaultViewCorners() const override;

    void Stop() override;
    bool IsStopped() const { return stopped_; }

    // vendor, version, renderer and GLU version.
    void GetGLStrings(std::string& vendor, std::string& version, std::string& renderer,
                      std::string& gluVersion);
    // Waits until no request is outstanding, then takes the mailbox lock.
    void Lock();
    // With post, hands the request written under the lock to the thread.
    void Unlock(bool post);
    // Waits in 250 ms slices until the outstanding request is served.
    void WaitForDone();
    // A request that does nothing but ends the progressive passes.
    void Sync();
    RenderMailbox& Mailbox() { return mailbox_; }
    // The rendering thread's drawing object; null once stopped.
    OpenGLRenderingThread* DrawingObject() const;
    // What the host reads of a scene and of the options for a request.
    SceneView ReadScene(const DmData::Scene* scene) const;
    RenderOptions ReadOptions() const;

    // Shows the wait cursor while a request takes longer than a quarter of a
    // second. Guards nest; the outermost one removes the cursor.
    class DelayedWaitCursor {
    public:
        explicit DelayedWaitCursor(OpenGLRenderer& renderer);
        ~DelayedWaitCursor();
        DelayedWaitCursor(const DelayedWaitCursor&) = delete;
        DelayedWaitCursor& operator=(const DelayedWaitCursor&) = delete;

        // Called before each slice of a wait.
        static void Tick(OpenGLRenderer& renderer);
        static bool IsShown();

    private:
        OpenGLRenderer& renderer_;
    };

private:
    // Posts the request written by `write` and waits for it.
    template <typename Write> bool Post(RequestCode code, Write write, bool waitCursor = true);
    DmView::EditorView* View() const;

    Setup setup_;
    std::unique_ptr<ListDrawer> ownDrawer_;
    RenderMailbox mailbox_;
    std::thread thread_;
    bool stopped_ = false;
    bool renderingEnabled_ = true;
    DeviceContext* attachedDc_ = nullptr;
    std::uint32_t attachedColour_ = 0xFFFFFF; // the background it clears to
    // The rendering thread is attached, also after a reset forgot attachedDc_.
    bool threadAttached_ = false;
    int pixelFormatIndex_ = 0;
    Gl::PixelFormatDescriptor pixelFormat_;
    double nearestDistance_ = 0.0;
};

} // namespace DmRenderer
