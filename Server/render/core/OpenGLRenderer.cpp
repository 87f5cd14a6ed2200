/*
 * Passes work from the user-interface thread to the rendering thread through one mailbox and waits
 * for each answer. Post waits for the previous request, writes the code and arguments under the
 * mailbox lock, raises the request event and waits for the done event; requests with results lock
 * once more to copy them out. What a request needs from the host is read on the calling thread
 * before posting. Projection queries skip the mailbox and ask the drawing object. After Stop
 * nothing is posted any more and the queries return default values.
 */
#include "Server/render/core/OpenGLRenderer.h"

#include "Server/model/Scene.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/render/components/ComponentLists.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/picture/GenerateImageSink.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"
#include "Server/render/picture/RendererPictureSource.h"

#include <optional>
#include <utility>

namespace DmRenderer {

namespace {

// A wait ends as soon as the done event is set; the slice only bounds the time between two looks
// at the wait cursor.
constexpr std::chrono::milliseconds kWaitSlice{250};
constexpr double kWaitCursorDelay = 0.25; // seconds

// The wait-cursor state of the process (user-interface thread only).
struct WaitCursorState {
    // Number of living guards. The step from 0 to 1 starts the clock, the step back to 0 takes the
    // cursor away.
    int nesting = 0;
    std::chrono::steady_clock::time_point start;
    bool shown = false;
};
WaitCursorState waitCursor;

} // namespace

// --- Wait cursor --------------------------------------------------------------------------------

OpenGLRenderer::DelayedWaitCursor::DelayedWaitCursor(OpenGLRenderer& renderer) : renderer_(renderer) {
    if (waitCursor.nesting++ == 0)
        waitCursor.start = std::chrono::steady_clock::now();
}

OpenGLRenderer::DelayedWaitCursor::~DelayedWaitCursor() {
    if (--waitCursor.nesting == 0 && waitCursor.shown) {
        if (DmView::EditorView* view = renderer_.View())
            view->RemoveWaitCursor();
        waitCursor.shown = false;
    }
}

void OpenGLRenderer::DelayedWaitCursor::Tick(OpenGLRenderer& renderer) {
    if (waitCursor.nesting <= 0 || waitCursor.shown)
        return;
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - waitCursor.start;
    // The time counts from the outermost guard, not from the current request. With three requests
    // of 0.2 s under one guard, the tick before the third wait sees 0.4 s and shows the cursor,
    // although no single request reached the delay.
    if (waited.count() <= kWaitCursorDelay)
        return;
    if (DmView::EditorView* view = renderer.View())
        view->ShowWaitCursor();
    // Set even when there is no view, so later ticks return early; the outermost guard clears it
    // again.
    waitCursor.shown = true;
}

bool OpenGLRenderer::DelayedWaitCursor::IsShown() {
    return waitCursor.shown;
}

// --- Life ---------------------------------------------------------------------------------------

OpenGLRenderer::OpenGLRenderer() : OpenGLRenderer(Setup{}) {}

OpenGLRenderer::OpenGLRenderer(Setup setup) : setup_(std::move(setup)) {
    // The drawer made here belongs to the renderer; setup_.drawer points to the one in use in
    // either case.
    if (!setup_.drawer) {
        ownDrawer_ = std::make_unique<ComponentLists>();
        setup_.drawer = ownDrawer_.get();
    }
    DrawingObjectFactory make = setup_.makeDrawingObject;
    if (!make) {
        ListDrawer* drawer = setup_.drawer;
        make = [drawer](RenderMailbox& mailbox) {
            return std::make_unique<OpenGLRenderingThread>(mailbox, drawer);
        };
    }
    // Started in the body, when all members are constructed, because the new thread is given
    // mailbox_. The factory is captured by value, so the thread does not depend on the local
    // variable.
    thread_ = std::thread([this, make] { RenderThreadMain(mailbox_, make); });
    // This first request makes the constructor wait until the new thread has answered.
    Reset(false);
}

OpenGLRenderer::~OpenGLRenderer() {
    Stop();
}

void OpenGLRenderer::Stop() {
    // The destructor calls Stop again after an explicit Stop; the second call must not post to a
    // thread that has ended.
    if (stopped_)
        return;
    Lock();
    mailbox_.code = RequestCode::Quit;
    Unlock(true);
    WaitForDone();
    if (thread_.joinable())
        thread_.join();
    // Set only after the join. From here on Post returns false instead of waiting for an answer
    // that nobody would give.
    stopped_ = true;
    attachedDc_ = nullptr;
}

OpenGLRenderingThread* OpenGLRenderer::DrawingObject() const {
    // Callers test the result for null and then skip the call or return a default value.
    return stopped_ ? nullptr : mailbox_.drawingObject.load();
}

DmView::EditorView* OpenGLRenderer::View() const {
    return setup_.host ? setup_.host->GetView() : nullptr;
}

SceneView OpenGLRenderer::ReadScene(const DmData::Scene* scene) const {
    // A null scene is accepted and reads as a default view, as does any scene without a host.
    return scene && setup_.host ? setup_.host->ReadScene(*scene) : SceneView{};
}

RenderOptions OpenGLRenderer::ReadOptions() const {
    return setup_.host ? setup_.host->ReadOptions() : RenderOptions{};
}

// --- Mailbox ------------------------------------------------------------------------------------

void OpenGLRenderer::Lock() {
    // Waiting comes before locking: the fields of a request still being served must not be
    // overwritten.
    WaitForDone();
    mailbox_.lock.lock();
}

void OpenGLRenderer::Unlock(bool post) {
    if (post) {
        mailbox_.requestEvent.Set();
        // Lowered while the lock is still held, so a caller that waits right after Unlock cannot
        // return on the completion of the previous request. Without post both events stay as they
        // are, and reading results is not taken for a new request.
        mailbox_.doneEvent.Reset();
    }
    mailbox_.lock.unlock();
}

void OpenGLRenderer::WaitForDone() {
    // The tick comes first, so even a wait that ends at once gives the cursor a chance to appear
    // after a series of short requests.
    do {
        DelayedWaitCursor::Tick(*this);
    } while (!mailbox_.doneEvent.WaitFor(kWaitSlice));
}

// Returns false, with the mailbox untouched, once the renderer is stopped. `write` runs on the
// calling thread under the lock, before the request event is raised. It may capture arguments by
// reference, since Post does not return before the request is served.
template <typename Write> bool OpenGLRenderer::Post(RequestCode code, Write write, bool withWaitCursor) {
    if (stopped_)
        return false;
    // Made before Lock, so the time spent waiting for an earlier request counts as well. Callers
    // that hold a guard of their own, or want no cursor, pass false.
    std::optional<DelayedWaitCursor> guard;
    if (withWaitCursor)
        guard.emplace(*this);
    Lock();
    mailbox_.code = code;
    write(mailbox_);
    Unlock(true);
    WaitForDone();
    return true;
}

void OpenGLRenderer::Sync() {
    Post(
        RequestCode::Sync, [](RenderMailbox&) {}, false);
}

// --- Requests -----------------------------------------------------------------------------------

void OpenGLRenderer::AddSelection(DmData::SelectionItem* selection) {
    Post(RequestCode::AddSelection, [&](RenderMailbox& m) { m.selectionItem = selection; });
}

void OpenGLRenderer::AddItem(DmData::DisplayItem* item) {
    Post(RequestCode::AddItem, [&](RenderMailbox& m) { m.item = item; });
}

void OpenGLRenderer::RemoveSelection(DmData::SelectionItem* selection) {
    Post(RequestCode::RemoveSelection, [&](RenderMailbox& m) { m.selectionItem = selection; });
}

void OpenGLRenderer::RemoveItem(DmData::DisplayItem* item) {
    Post(RequestCode::RemoveItem, [&](RenderMailbox& m) { m.item = item; });
}

void OpenGLRenderer::RemoveAllItems() {
    Post(RequestCode::RemoveAllItems, [](RenderMailbox&) {});
}

void OpenGLRenderer::RemoveAllSelections() {
    Post(RequestCode::RemoveAllSelections, [](RenderMailbox&) {});
}

void OpenGLRenderer::Attach(DeviceContext* dc, std::uint32_t clearColor, bool forBitmap, int colorBits,
                            float frameWidth, float frameHeight) {
    // A second attachment is ignored until Detach or Reset has cleared attachedDc_.
    if (attachedDc_ || stopped_)
        return;
    attachedDc_ = dc;
    attachedColour_ = clearColor;
    threadAttached_ = true;
    DmControl::Reporter* reporter = setup_.host ? setup_.host->GetReporter() : nullptr;
    DelayedWaitCursor guard(*this);
    Post(
        RequestCode::Attach,
        [&](RenderMailbox& m) {
            m.dc = dc;
            m.colour = clearColor;
            m.forBitmap = forBitmap;
            m.colourBits = colorBits;
            m.frameWidth = frameWidth;
            m.frameHeight = frameHeight;
            m.reporter = reporter;
        },
        false);
    // The pixel format is an answer of the thread. It is copied under the lock, so GetPixelFormat
    // can later reply without a request.
    Lock();
    pixelFormatIndex_ = mailbox_.pixelFormatIndex;
    pixelFormat_ = mailbox_.pixelFormat;
    Unlock(false);
}

void OpenGLRenderer::Detach(bool deleteSlideBitmaps) {
    // A reset forgets the target, but the thread still holds it and the
    // slide files written for it.
    if (!threadAttached_ || stopped_)
        return;
    Post(RequestCode::Detach, [&](RenderMailbox& m) { m.flag = deleteSlideBitmaps; });
    // Cleared after the request, when the thread has let go of the target.
    attachedDc_ = nullptr;
    threadAttached_ = false;
}

void OpenGLRenderer::Reset(bool full) {
    // A reset also ends the state in which BeginOverlay switched rendering off.
    renderingEnabled_ = true;
    Post(
        RequestCode::Reset, [&](RenderMailbox& m) { m.flag = full; }, false);
    // Attach is accepted again from here, while threadAttached_ stays set for a later Detach.
    attachedDc_ = nullptr;
}

void OpenGLRenderer::SetKeepFonts(bool keep) {
    if (OpenGLRenderingThread* drawing = DrawingObject())
        drawing->SetKeepFonts(keep);
}

void OpenGLRenderer::SetBackgroundImage(const DmData::Dib24* capture, double brightness) {
    Post(RequestCode::SetBackgroundImage, [&](RenderMailbox& m) {
        // Only the pointer travels. The capture must live until this call returns; the thread's
        // SetBackgroundImage copies the pixels into a texture.
        m.backgroundImage = capture;
        m.backgroundBrightness = brightness;
    });
}

void OpenGLRenderer::SetBackground(std::uint32_t color, bool enabled) {
    Post(RequestCode::SetBackground, [&](RenderMailbox& m) {
        m.colour = color;
        m.backgroundEnabled = enabled;
    });
}

void OpenGLRenderer::SetScreenOffset(int x, int y) {
    Post(
        RequestCode::SetScreenOffset,
        [&](RenderMailbox& m) {
            // The offset borrows two of the float fields of MoveFrameEdges. Whole numbers up to
            // 16777216 pass through a float unchanged.
            m.edge1 = static_cast<float>(x);
            m.edge3 = static_cast<float>(y);
        },
        false);
}

void OpenGLRenderer::SetViewport(DmData::Scene* scene, float frameWidth, float frameHeight, int viewportWidth,
                                 int viewportHeight) {
    const SceneView view = ReadScene(scene);
    Post(RequestCode::SetViewport, [&](RenderMailbox& m) {
        m.scene = scene;
        m.sceneView = view;
        m.frameWidth = frameWidth;
        m.frameHeight = frameHeight;
        m.viewportWidth = viewportWidth;
        m.viewportHeight = viewportHeight;
    });
}

void OpenGLRenderer::SetViewportSize(DmData::Scene* scene, float frameWidth, float frameHeight) {
    // The casts cut off fractions: a frame width of 640.7 gives a viewport of 640 pixels.
    SetViewport(scene, frameWidth, frameHeight, static_cast<int>(frameWidth), static_cast<int>(frameHeight));
}

void OpenGLRenderer::MoveFrameEdges(DmData::Scene* scene, float left, float right, float top, float bottom) {
    const SceneView view = ReadScene(scene);
    DelayedWaitCursor guard(*this);
    if (!Post(
            RequestCode::MoveFrameEdges,
            [&](RenderMailbox& m) {
                m.scene = scene;
                m.sceneView = view;
                m.edge1 = left;
                m.edge2 = right;
                m.edge3 = top;
                m.edge4 = bottom;
            },
            false))
        return;
    // The thread answers with the camera shift that keeps the scene in place while the frame's
    // edges move; it is zero for an axis the scene does not shift.
    Lock();
    const double x = mailbox_.cameraShiftX, y = mailbox_.cameraShiftY;
    Unlock(false);
    // The scene belongs to this thread: its camera moves here.
    if (scene && setup_.host && (x != 0.0 || y != 0.0))
        setup_.host->TranslateCamera(*scene, x, y);
}

Desktop::Size OpenGLRenderer::GetViewportSize() const {
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->GetViewportSize() : Desktop::Size{};
}

void OpenGLRenderer::GetPixelFormat(int& index, Gl::PixelFormatDescriptor& format) const {
    index = pixelFormatIndex_;
    format = pixelFormat_;
}

void OpenGLRenderer::Render(DmData::Scene* scene, int antialiasLevel, int renderMode) {
    if (!renderingEnabled_ || stopped_)
        return;
    std::optional<DelayedWaitCursor> guard;
    // Only idle rendering shows the wait cursor; the other modes run without a guard.
    if (renderMode == kModeIdle)
        guard.emplace(*this);
    // Ends passes still running from an earlier call. SetRenderType below runs on this thread and
    // must not change the pass type while the other one is drawing.
    Sync();
    if (OpenGLRenderingThread* drawing = DrawingObject())
        drawing->SetRenderType(renderMode);
    const SceneView view = ReadScene(scene);
    const RenderOptions options = ReadOptions();
    // Written out instead of using Post, because the second Lock both waits for the request and
    // takes the mailbox for reading the result.
    Lock();
    mailbox_.code = RequestCode::Render;
    mailbox_.scene = scene;
    mailbox_.sceneView = view;
    mailbox_.options = options;
    mailbox_.passTypeOrMode = renderMode;
    mailbox_.antialiasLevel = antialiasLevel;
    Unlock(true);
    // The rendering thread marks the request done once the quick pass is
    // shown.
    Lock();
    nearestDistance_ = mailbox_.nearestDistance;
    Unlock(false);
}

bool OpenGLRenderer::GenerateImage(const std::string& fileName, bool improving, DmData::Scene* scene,
                                   int antialiasLevel, bool best, std::uint8_t*, int, int, bool crop,
                                   const Desktop::Rect& cropRect, bool transparent, int& pictureType,
                                   bool& complete) {
    // Set before the early return, so the caller gets a defined value on failure; pictureType is
    // left alone then.
    complete = false;
    if (stopped_ || !attachedDc_)
        return false;
    OpenGLRendererGenerateImage::Settings settings;
    settings.fileName = fileName;
    settings.improving = improving;
    settings.antialiasLevel = antialiasLevel;
    settings.best = best;
    settings.crop = crop;
    settings.cropRect = cropRect;
    settings.transparent = transparent;
    // True for every attached clear colour but white. The top byte is ignored: 0xFFFFFF gives
    // false, 0xFFFFFE gives true.
    settings.keepWhiteOpaque = (attachedColour_ & 0xFFFFFF) != 0xFFFFFF;
    settings.animated = scene && scene->GetAnimationEffect().IsActive();
    settings.powerPointVersion = PPHelper::GetPowerPointVersion();

    RendererPictureSource source(*this, scene);
    OpenGLRendererGenerateImage job(source);
    job.Setup(settings);
    // The host builds its window around the job, so the job is set up first; without a host or
    // window the job runs with a null sink.
    const std::unique_ptr<GenerateImageSink> window =
        setup_.host ? setup_.host->MakePictureWindow(job) : nullptr;
    job.SetSink(window.get());
    job.Run();
    job.GetResults(pictureType, complete);
    return job.Succeeded();
}

std::vector<PickRecord> OpenGLRenderer::Pick(DmData::Scene* scene, Desktop::Point point, bool pickFlag) {
    const SceneView view = ReadScene(scene);
    DelayedWaitCursor guard(*this);
    if (!Post(
            RequestCode::Pick,
            [&](RenderMailbox& m) {
                m.scene = scene;
                m.sceneView = view;
                m.point = point;
                m.pickFlag = pickFlag;
            },
            false))
        return {};
    Lock();
    std::vector<PickRecord> hits = std::move(mailbox_.hits);
    // A moved-from vector has no specified content; clearing it makes the next request start with
    // an empty one.
    mailbox_.hits.clear();
    Unlock(false);
    return hits;
}

void OpenGLRenderer::BeginOverlay(DmData::Scene* scene, DmView::ControlState* overlay) {
    if (stopped_)
        return;
    DelayedWaitCursor guard(*this);
    Sync();
    // Render returns without drawing until EndOverlay or Reset enables it again, so no pass draws
    // over the overlay.
    SetRenderingEnabled(false);
    // Runs on this thread, which is why Sync has to come first.
    if (OpenGLRenderingThread* drawing = DrawingObject())
        drawing->SetRenderType(kPassRefined);
    const SceneView view = ReadScene(scene);
    const RenderOptions options = ReadOptions();
    Post(
        RequestCode::BeginOverlay,
        [&](RenderMailbox& m) {
            m.scene = scene;
            m.sceneView = view;
            m.options = options;
            m.overlay = overlay;
        },
        false);
}

void OpenGLRenderer::EndOverlay() {
    Post(RequestCode::EndOverlay, [](RenderMailbox&) {});
    // Enabled only after the thread has taken the overlay down.
    renderingEnabled_ = true;
}

void OpenGLRenderer::UpdateOverlay() {
    Post(RequestCode::UpdateOverlay, [](RenderMailbox&) {});
}

void OpenGLRenderer::GetGLStrings(std::string& vendor, std::string& version, std::string& renderer,
                                  std::string& gluVersion) {
    // On a stopped renderer the four strings keep what the caller put in them.
    if (!Post(
            RequestCode::GetGLStrings, [](RenderMailbox&) {}, false))
        return;
    Lock();
    vendor = mailbox_.glVendor;
    version = mailbox_.glVersion;
    renderer = mailbox_.glRenderer;
    gluVersion = mailbox_.gluVersion;
    Unlock(false);
}

// --- Projection ---------------------------------------------------------------------------------

DmData::Vertex OpenGLRenderer::UnprojectOntoPlane(Desktop::Point point, const DmData::Plane& plane) const {
    // Once stopped there are no matrices to ask; this and the queries below then return default
    // values.
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->UnprojectOntoPlane(point, plane) : DmData::Vertex{};
}

DmData::Vertex OpenGLRenderer::Unproject(Desktop::Point point, double depth) const {
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->Unproject(point, depth) : DmData::Vertex{};
}

DmData::Vertex OpenGLRenderer::UnprojectAtDefaultDepth(Desktop::Point point) const {
    return Unproject(point, kDefaultDepth);
}

Desktop::Point OpenGLRenderer::Project(const DmData::Vertex& v) const {
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->Project(v) : Desktop::Point{};
}

DepthPoint OpenGLRenderer::ProjectWithDepth(const DmData::Vertex& v) const {
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->ProjectWithDepth(v) : DepthPoint{};
}

Desktop::Point OpenGLRenderer::ProjectToScreen(const DmData::Vertex& v) const {
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->ProjectToScreen(v) : Desktop::Point{};
}

DmData::Plane OpenGLRenderer::GetViewPlane(double depth) const {
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->GetViewPlane(depth) : DmData::Plane{};
}

DmData::Plane OpenGLRenderer::GetDefaultViewPlane() const {
    return GetViewPlane(kDefaultDepth);
}

DmData::DrawingSurface OpenGLRenderer::GetDrawingSurface() const {
    const ViewCorners c = GetDefaultViewCorners();
    // The vectors reach from the centre to the right and upper edges and are shortened to 95 %: a
    // half width of 10 becomes 9.5, which leaves 0.5 free at the side.
    return DmData::DrawingSurface(c.center, c.right * 0.95, c.up * 0.95);
}

ViewCorners OpenGLRenderer::GetViewCorners(double depth) const {
    const OpenGLRenderingThread* drawing = DrawingObject();
    return drawing ? drawing->GetViewCorners(depth) : ViewCorners{};
}

ViewCorners OpenGLRenderer::GetDefaultViewCorners() const {
    return GetViewCorners(kDefaultDepth);
}

} // namespace DmRenderer
