#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/model/base/Plane.h"
#include "Server/model/base/Vertex.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/core/ClippingRegion.h"
#include "Server/render/core/GLContext.h"
#include "Server/render/core/SceneView.h"
#include "Server/render/drawing/DrawingOperations.h"
#include "Server/render/images/SlideTextures.h"
#include "Server/render/images/TextureCache.h"
#include "Server/render/text/TextRenderer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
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

namespace Gl {
class BufferCopy;
}

namespace DmRenderer {

class OpenGLRenderingThread;
struct RenderMailbox;

// Pass types: what a drawing pass is for.
enum PassType : int {
    kPassDraftImage = 0,
    kPassBestImage = 1,
    kPassStillMask = 2,
    kPassAnimatedMask = 3,
    kPassRefined = 4,
    kPassQuick = 5,
    kPassCameraMove = 6,
    kPassPick = 7,
    kPassPickFlagged = 8,
};

// Render modes of the view.
enum RenderMode : int {
    kModeIdle = 4,     // quick, refined, then the anti-aliasing passes
    kModeDragging = 5, // one quick pass
    kModeCameraMove = 6,
};

// Sub-pixel jitter of anti-aliasing pass `index` of a level, in pixels
// (table value - 0.5).
struct Jitter {
    double x = 0.0;
    double y = 0.0;
};
Jitter PassJitter(int level, int index);

class GlReleaseQueue;

// What a still picture depends on beside the components drawn into it: the
// view, the lights, the background and the options of the pass.
struct StillView {
    double modelView[16] = {};
    double projection[16] = {};
    int viewportWidth = 0, viewportHeight = 0;
    int targetWidth = 0, targetHeight = 0;
    int passType = 0;
    std::uint32_t clearColour = 0;
    bool backgroundEnabled = false;
    unsigned backgroundTexture = 0;
    double backgroundBrightness = 0.0;
    int screenOffsetX = 0, screenOffsetY = 0;
    RenderOptions options;
    double ambientLight = 0.0;
    std::array<LightView, 4> lights;

    bool operator==(const StillView& other) const;
};

// What the passes draw: the component registries and the lists of a render
// (ComponentLists in the product; tests draw through their own). Rendering
// thread only, except Prepare.
class ListDrawer {
public:
    // The nearest distance of the components in view and the mean of the
    // centres of those drawn in pictures.
    struct SceneExtent {
        double nearestDistance = 0.0;
        DmData::Vertex sceneCenter;
    };

    virtual ~ListDrawer() = default;
    // Registry changes (item requests).
    virtual void AddItem(OpenGLRenderingThread& thread, DmData::DisplayItem* item);
    virtual void RemoveItem(OpenGLRenderingThread& thread, DmData::DisplayItem* item);
    virtual void RemoveAllItems(OpenGLRenderingThread& thread);
    // Selection registry changes (selection requests).
    virtual void AddSelection(OpenGLRenderingThread& thread, DmData::SelectionItem* selection);
    virtual void RemoveSelection(OpenGLRenderingThread& thread, DmData::SelectionItem* selection);
    virtual void RemoveAllSelections(OpenGLRenderingThread& thread);
    // The pass type changed (user-interface thread, rendering thread idle).
    virtual void Prepare(OpenGLRenderingThread& thread, int passType);
    // A render starts: rebuild what changed and measure the scene.
    virtual SceneExtent RefreshScene(OpenGLRenderingThread& thread);
    // A frame is set up: choose and order what it draws.
    virtual void SetupFrame(OpenGLRenderingThread& thread);
    // The lists of a new render or picture pass are collected.
    virtual void Collect(OpenGLRenderingThread& thread);
    // Draws opaque, selection and transparent lists with the model-view
    // matrix loaded. With checkRequests it asks IsRequestPending between
    // the things it draws and returns true at the first pending request.
    virtual bool Draw(OpenGLRenderingThread& thread, bool checkRequests) = 0;
    // The GL resources are gone or about to go: drop what was built.
    virtual void Invalidate(OpenGLRenderingThread& thread);

    // Drawing a drag over a still picture: what does not move is drawn once
    // and kept, and each frame draws what moves over a copy of it. A drawer
    // that keeps no track of what changed draws every frame whole.
    virtual bool KeepsTrackOfChanges() const { return false; }
    // True when nothing drawn into the still picture changed since; what
    // changed by the last RefreshScene must be among the moving things.
    virtual bool StillPictureHolds(OpenGLRenderingThread& thread);
    // Takes what changed by the last RefreshScene as moving and draws the
    // rest of the opaque list: the still picture.
    virtual void DrawStill(OpenGLRenderingThread& thread);
    // Draws over the still picture what it leaves out: the moving opaque
    // components, the selection and the transparent list.
    virtual bool DrawOverStill(OpenGLRenderingThread& thread, bool checkRequests);
    // The drag is over: nothing counts as moving any more.
    virtual void ForgetStill(OpenGLRenderingThread& thread);
};

// What an interaction state that draws an overlay offers the rendering
// thread (the overlay states implement it beside ControlState).
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual void PrepareOverlay(OpenGLRenderingThread& thread);
    // Emits the overlay in viewport pixels, y up.
    virtual void DrawOverlay(std::uint32_t backgroundColour) = 0;
};

// The drawing object of the rendering thread. It owns the GL context and
// every GL resource, and keeps the registries, the camera, viewport and
// projection values, the clipping region and the pass type.
//
// Threads: everything runs on the rendering thread except SetRenderType
// (user-interface thread, while the rendering thread is idle after a Sync)
// and the conversions GetViewportSize, Unproject, UnprojectOntoPlane,
// Project, ProjectWithDepth, ProjectToScreen, GetViewPlane and
// GetViewCorners, which read the values kept under the object's reentrant
// lock; the rendering thread changes those values only under it.
class OpenGLRenderingThread : public DrawingOperations {
public:
    // fonts finds the faces of 3D text; the system's when empty.
    explicit OpenGLRenderingThread(RenderMailbox& mailbox, ListDrawer* drawer = nullptr,
                                   FontFaceResolver fonts = {});
    ~OpenGLRenderingThread() override;
    OpenGLRenderingThread(const OpenGLRenderingThread&) = delete;
    OpenGLRenderingThread& operator=(const OpenGLRenderingThread&) = delete;

    // Request handlers.
    virtual void Attach(DeviceContext* dc, std::uint32_t clearColour, bool forBitmap, int colourBits,
                        float slideWidth, float slideHeight);
    virtual void Detach(bool deleteSlideBitmaps);
    virtual void Reset(bool full);
    virtual void SetBackgroundImage(const DmData::Dib24* capture, double brightness);
    virtual void SetBackground(std::uint32_t colour, bool enabled);
    virtual void SetClearColor(std::uint32_t colour);
    virtual void SetScreenOffset(int x, int y);
    virtual void SetViewport(const SceneView& scene, float frameWidth, float frameHeight, int viewportWidth,
                             int viewportHeight);
    // Returns the camera move (x, y) the frame's move asks for.
    virtual DmData::Vertex MoveFrameEdges(const SceneView& scene, float left, float right, float top,
                                          float bottom);
    virtual void AddItem(DmData::DisplayItem* item);
    virtual void RemoveItem(DmData::DisplayItem* item);
    virtual void RemoveAllItems();
    virtual void AddSelection(DmData::SelectionItem* selection);
    virtual void RemoveSelection(DmData::SelectionItem* selection);
    virtual void RemoveAllSelections();
    virtual std::vector<PickRecord> Pick(const SceneView& scene, Desktop::Point point, bool pickFlag);

    // Passes.
    virtual void SetRenderType(int passType);
    int GetPassType() const override { return passType_; }
    bool IsTransparencyOn() const override { return options_.transparency; }
    unsigned GetWhiteTextureId() const override { return whiteTexture_; }
    double GetAmbientLight() const override { return ambientLight_; }
    // Where components queue GL objects they free away from this thread.
    std::shared_ptr<GlReleaseQueue> GetReleaseQueue() const { return releaseQueue_; }
    ListDrawer* GetDrawer() const { return drawer_; }
    void SetPassType(int passType) { passType_ = passType; }
    virtual void PrepareScene(const SceneView& scene, const RenderOptions& options, bool forImage);
    virtual void SetupFrame(const SceneView& scene, int frameIndex, int frameCount);
    static int PassCount(int level);
    // 1 unless the target is a bitmap and the scene animates; then a frame
    // per 1 / frameRate seconds of the animation, at least 1.
    virtual int FrameCount(const SceneView& scene, int frameRate) const;
    virtual void CollectLists();
    virtual bool DrawLists(bool checkRequests, bool mask);
    virtual bool AccumPass(bool checkRequests, int level, bool mask, int index, int count);
    virtual bool DrawPass(bool checkRequests, bool mask);
    virtual bool TilePass(bool checkRequests, int level, bool mask, int index, int count);
    virtual bool IsRequestPending() const;
    // Shows the back buffer of a window; hands a bitmap's pixels over.
    virtual void SwapBuffers();
    // The render mode of the view's last render: while dragging (mode 5)
    // the quick pass into a window is drawn over a still picture of what
    // does not move, kept until something in it changes or the mode ends.
    void SetRenderMode(int mode);
    int GetRenderMode() const { return renderMode_; }
    // Still pictures are kept while dragging unless told not to (every
    // frame is then drawn whole); any thread.
    void KeepStillPictures(bool keep) { keepStillPictures_ = keep; }
    // Still pictures drawn since the thread began; any thread.
    long StillPicturesDrawn() const { return stillPicturesDrawn_; }
    // Clears the colour and depth buffers drawn into.
    void ClearBuffers();
    bool IsImagePass() const { return passType_ == kPassBestImage; }
    bool IsImageOrMaskPass() const { return passType_ == kPassBestImage || passType_ == kPassStillMask; }
    void ApplyCulling();

    // Overlays (XOR drawing into the front buffer).
    virtual void BeginOverlay(const SceneView& scene, const RenderOptions& options,
                              DmView::ControlState* overlay);
    virtual void EndOverlay();
    virtual void UpdateOverlay();
    void SetOverlayColour(std::uint32_t colour) { overlayColour_ = colour; }

    // The fonts and 3D text of the attached target: fonts are built while a
    // scene is prepared for drawing, never while picking, and live until a
    // full reset or detachment. Rendering thread only.
    TextRenderer& GetTextRenderer() { return textRenderer_; }
    // Full resets and detachments keep the fonts while set; any thread.
    void SetKeepFonts(bool keep) { keepFonts_ = keep; }
    // The glyphs text takes in the current pass.
    TextRenderer::Pass GetTextPass() const {
        return {passType_, options_.textureFonts && options_.transparency};
    }
    // The textures of stored pictures, until the next full reset.
    TextureCache& GetTextures() { return textures_; }
    // The pictures of linked slides: textures until the next reset, bitmap
    // files until a detachment that deletes them.
    SlideTextures& GetSlideTextures() { return slideTextures_; }
    // The enlargement of text bitmaps in generated pictures (user-interface
    // thread, before the components prepare).
    double GetTextTextureScale() const { return textTextureScale_; }
    void SetTextTextureScale(double scale) { textTextureScale_ = scale; }
    // Where fonts that cannot be built are reported from the next Attach on.
    void SetReporter(DmControl::Reporter* reporter) { reporter_ = reporter; }

    // GL_VENDOR, GL_VERSION, GL_RENDERER, GLU_VERSION; empty without a context.
    virtual std::array<std::string, 4> GetGLStrings() const;

    // Viewport and projection.
    virtual Desktop::Size GetViewportSize() const;
    virtual DmData::Vertex Unproject(Desktop::Point point, double depth) const;
    virtual DmData::Vertex UnprojectOntoPlane(Desktop::Point point, const DmData::Plane& plane) const;
    virtual DepthPoint ProjectWithDepth(const DmData::Vertex& v) const;
    virtual Desktop::Point Project(const DmData::Vertex& v) const;
    virtual Desktop::Point ProjectToScreen(const DmData::Vertex& v) const;
    virtual DmData::Vertex OffsetInScreen(const DmData::Vertex& v, int dx, int dy) const;
    virtual DmData::Vertex MoveToWindowDepth(const DmData::Vertex& v, double depth) const;
    virtual DmData::Vertex MoveToDepth(const DmData::Vertex& v, double level) const;
    virtual ViewCorners GetViewCorners(double depth) const;
    virtual DmData::Plane GetViewPlane(double depth) const;
    virtual void Frustum(double left, double right, double bottom, double top, double nearPlane,
                         double farPlane, double jitterX, double jitterY, double eyeX, double eyeY,
                         double focus);
    virtual void SetupFrustum(double jitterX, double jitterY, bool withFrameOffset);
    virtual void SetupProjection(const CameraView& camera, double jitterX, double jitterY);
    virtual void ApplyCamera(const CameraView& camera);
    virtual void LoadModelView();
    void PushMatrices();
    void PopMatrices();
    void SetClipToViewport();
    bool IsSphereVisible(const DmData::Vertex& centre, double radius) const;
    bool IsSphereBeyondNear(const DmData::Vertex& centre, double radius) const;
    Desktop::Point PixelsToFrame(int x, int y) const;
    Desktop::Point FrameToPixels(int x, int y) const;
    // The geometry drawn next carries the item's pick index as its name.
    void RegisterPickable(DmData::DisplayItem* item);
    void ResetPickNames();

    const CameraView& GetCamera() const { return camera_; }
    DmData::Vertex GetSceneCenter() const { return sceneCenter_; }
    double GetNearestDistance() const { return nearestDistance_; }
    DmData::Vertex GetEye() const;
    Desktop::Point GetFrameOffset() const;
    ClippingRegion GetClippingRegion() const;
    bool IsAttached() const { return glContext_.GetGl() != nullptr; }
    bool IsBitmapTarget() const { return bitmapTarget_; }
    const GLContext& GetGLContext() const { return glContext_; }
    std::uint32_t GetClearColor() const { return clearColour_; }
    bool GetBackgroundEnabled() const { return backgroundEnabled_; }
    const std::vector<DmData::DisplayItem*>& GetItems() const { return items_; }
    const std::vector<DmData::SelectionItem*>& GetSelections() const { return selections_; }
    const RenderOptions& GetOptions() const { return options_; }
    int GetWhiteTexture() const { return static_cast<int>(whiteTexture_); }

private:
    bool UsesStillPicture() const;
    bool DrawOverStillPicture(bool checkRequests);
    StillView CurrentStillView() const;
    // The still picture no longer shows what it should.
    void InvalidateStill() { stillValid_ = false; }
    // Frees it and forgets the drag's view (needs the context current).
    void DropStill();
    void ResetGlState();
    void CreateWhiteTexture();
    void DeleteWhiteTexture();
    void DeleteTexture(unsigned& texture);
    void DrawBackground();
    void ResizeWindowTarget();
    bool HasTarget() const;
    void PresentFront();
    // Frees the fonts and quick-text glyphs of the current context.
    void ReleaseText();

    RenderMailbox& mailbox_;
    ListDrawer* drawer_;
    std::shared_ptr<GlReleaseQueue> releaseQueue_;
    double ambientLight_ = 0.0;
    mutable std::recursive_mutex lock_;

    // Guarded by lock_.
    int viewportWidth_ = 0, viewportHeight_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
    double projection_[16];
    double modelView_[16];
    double frustum_[16];
    DmData::Vertex eye_;
    ClippingRegion clippingRegion_;
    bool combinedViewport_ = false;
    double perspectiveShiftX_ = 0.0, perspectiveShiftY_ = 0.0;
    int screenOffsetX_ = 0, screenOffsetY_ = 0;
    float slideFrameWidth_ = 0.0f, slideFrameHeight_ = 0.0f;
    double frameWidth_ = 0.0, frameHeight_ = 0.0;
    int frameOffsetX_ = 0, frameOffsetY_ = 0;

    // Rendering thread.
    GLContext glContext_;
    std::uint32_t clearColour_ = 0;
    bool backgroundEnabled_ = false;
    bool bitmapTarget_ = false;
    bool windowTarget_ = false;
    unsigned backgroundTexture_ = 0;
    int backgroundWidth_ = 0, backgroundHeight_ = 0;
    double backgroundBrightness_ = 0.0;
    unsigned whiteTexture_ = 0;
    std::vector<DmData::DisplayItem*> items_;
    std::vector<DmData::SelectionItem*> selections_;
    std::vector<DmData::DisplayItem*> pickTable_;
    int passType_ = kPassDraftImage;
    int savedMatrixMode_ = 0;
    double nearestDistance_ = 0.0;
    DmData::Vertex sceneCenter_;
    CameraView camera_;
    RenderOptions options_;
    DmView::ControlState* overlayState_ = nullptr;
    unsigned overlayList_ = 0;
    std::uint32_t overlayColour_ = 0;
    DmControl::Reporter* reporter_ = nullptr;
    TextureCache textures_;
    SlideTextures slideTextures_;
    int renderMode_ = kModeIdle;
    std::array<LightView, 4> lights_;
    std::unique_ptr<Gl::BufferCopy> still_;
    StillView stillView_;
    bool stillValid_ = false;
    bool stillViewKnown_ = false;
    std::atomic<bool> keepStillPictures_{true};
    std::atomic<long> stillPicturesDrawn_{0};
    double textTextureScale_ = 2.0;
    // After the context, so that it goes first.
    TextRenderer textRenderer_;
    std::atomic<bool> keepFonts_{false};
};

} // namespace DmRenderer
