/*
 * Owns the GL context, the view matrices, the textures and the registries of items and selections,
 * and draws the scene in passes through a ListDrawer. PrepareScene takes over options and camera,
 * SetupFrame the lights of a frame, then DrawPass or TilePass collects the lists and draws them,
 * TilePass with sub-pixel jitter and accumulation. The matrices are kept as arrays beside GL's
 * own, under a recursive lock, so projection queries work from another thread and without a
 * target. While an item is dragged, the unchanged part of the scene is kept as a still picture and
 * restored for each frame.
 */
#include "Server/render/core/OpenGLRenderingThread.h"

#include "Platform/gl/BufferCopy.h"
#include "Platform/gl/Context.h"
#include "Platform/gl/RenderTarget.h"
#include "Platform/gl/WindowTarget.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Camera.h"
#include "Server/model/base/Dib24.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/services/ControlState.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/GlReleaseQueue.h"
#include "Server/render/core/RenderMailbox.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DmRenderer {

namespace {

// Sample positions inside one pixel, from 0 to 1 in both directions; PassJitter moves them so that
// the pixel's centre is zero.
constexpr Jitter kJitter4[4] = {{0.375, 0.25}, {0.125, 0.75}, {0.875, 0.25}, {0.625, 0.75}};
constexpr Jitter kJitter16[16] = {{0.375, 0.4375}, {0.625, 0.0625}, {0.875, 0.1875}, {0.125, 0.0625},
                                  {0.375, 0.6875}, {0.875, 0.4375}, {0.625, 0.5625}, {0.375, 0.9375},
                                  {0.625, 0.3125}, {0.125, 0.5625}, {0.125, 0.8125}, {0.375, 0.1875},
                                  {0.875, 0.9375}, {0.875, 0.6875}, {0.125, 0.3125}, {0.625, 0.8123}};

// The slide frame spans this vertical angle of view.
constexpr double kHalfViewAngle = 15.0 * DmData::DegToRad;
constexpr double kNear = Renderer::kNearPlane;
constexpr double kFar = Renderer::kFarPlane;

// Lies at the bottom of the name stack during picking. What is drawn before the first
// RegisterPickable is hit under this name, and Pick drops it.
constexpr GLuint kNoName = 0xFFFFFFFFu;
// Room for the first attempt of a pick. Pick grows it fourfold up to 4194304 entries, which takes
// eight steps from 64.
constexpr std::size_t kSelectBufferSize = 64;
// Four names for each of a million items under one point.
constexpr std::size_t kMaxSelectBufferSize = std::size_t{1} << 22;

void Identity(double m[16]) {
    std::fill(m, m + 16, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

DmData::Vertex Normalized(DmData::Vertex v) {
    v.Normalize();
    return v;
}

} // namespace

Jitter PassJitter(int level, int index) {
    // The result is an offset in pixels from -0.5 to 0.5. Level 1, index 0 gives 0.375 - 0.5 =
    // -0.125 and 0.25 - 0.5 = -0.25. The index ranges must agree with PassCount; anything outside
    // them gives no offset.
    if (level == 3 && index >= 0 && index < 16)
        return {kJitter16[index].x - 0.5, kJitter16[index].y - 0.5};
    if ((level == 1 || level == 2) && index >= 0 && index < 4)
        return {kJitter4[index].x - 0.5, kJitter4[index].y - 0.5};
    return {};
}

// The hooks of a drawer do nothing by default, so a drawer overrides those it needs.
void ListDrawer::AddItem(OpenGLRenderingThread&, DmData::DisplayItem*) {}
void ListDrawer::RemoveItem(OpenGLRenderingThread&, DmData::DisplayItem*) {}
void ListDrawer::RemoveAllItems(OpenGLRenderingThread&) {}
void ListDrawer::AddSelection(OpenGLRenderingThread&, DmData::SelectionItem*) {}
void ListDrawer::RemoveSelection(OpenGLRenderingThread&, DmData::SelectionItem*) {}
void ListDrawer::RemoveAllSelections(OpenGLRenderingThread&) {}
void ListDrawer::Prepare(OpenGLRenderingThread&, int) {}
ListDrawer::SceneExtent ListDrawer::RefreshScene(OpenGLRenderingThread&) {
    return {};
}
void ListDrawer::SetupFrame(OpenGLRenderingThread&) {}
void ListDrawer::Collect(OpenGLRenderingThread&) {}
void ListDrawer::Invalidate(OpenGLRenderingThread&) {}
// With this default a still picture is not taken over from one frame to the next.
bool ListDrawer::StillPictureHolds(OpenGLRenderingThread&) {
    return false;
}
void ListDrawer::DrawStill(OpenGLRenderingThread&) {}
// A drawer that does not separate changing parts from unchanged ones draws everything on top of
// the still picture.
bool ListDrawer::DrawOverStill(OpenGLRenderingThread& thread, bool checkRequests) {
    return Draw(thread, checkRequests);
}
void ListDrawer::ForgetStill(OpenGLRenderingThread&) {}

// Equal means that a still picture taken under one view can be shown under the other. A value that
// affects the picture must be filled in CurrentStillView and compared here, new render options
// included, or an outdated picture would stay on the screen.
bool StillView::operator==(const StillView& o) const {
    auto sameLights = [&] {
        for (std::size_t i = 0; i < lights.size(); ++i)
            if (lights[i].strength != o.lights[i].strength || !(lights[i].direction == o.lights[i].direction))
                return false;
        return true;
    };
    const RenderOptions &a = options, &b = o.options;
    // The matrices are compared exactly, so even the smallest camera movement makes the views
    // differ.
    return std::equal(modelView, modelView + 16, o.modelView) &&
           std::equal(projection, projection + 16, o.projection) && viewportWidth == o.viewportWidth &&
           viewportHeight == o.viewportHeight && targetWidth == o.targetWidth &&
           targetHeight == o.targetHeight && passType == o.passType && clearColour == o.clearColour &&
           backgroundEnabled == o.backgroundEnabled && backgroundTexture == o.backgroundTexture &&
           backgroundBrightness == o.backgroundBrightness && screenOffsetX == o.screenOffsetX &&
           screenOffsetY == o.screenOffsetY && a.smoothShading == b.smoothShading &&
           a.bestPerspective == b.bestPerspective && a.transparency == b.transparency &&
           a.textureFonts == b.textureFonts && a.cullBackFaces == b.cullBackFaces &&
           a.roughShapes == b.roughShapes && a.textTextureScale == b.textTextureScale &&
           ambientLight == o.ambientLight && sameLights();
}
void OverlayPainter::PrepareOverlay(OpenGLRenderingThread&) {}

OpenGLRenderingThread::OpenGLRenderingThread(RenderMailbox& mailbox, ListDrawer* drawer,
                                             FontFaceResolver fonts)
    : mailbox_(mailbox), drawer_(drawer), releaseQueue_(std::make_shared<GlReleaseQueue>()),
      textRenderer_(fonts ? std::move(fonts) : FontFaceResolver(ResolveSystemFace)) {
    // Identity matrices keep projection queries defined before the first camera arrives.
    Identity(projection_);
    Identity(modelView_);
    Identity(frustum_);
    textRenderer_.SetColours(this);
    Reset(false);
}

OpenGLRenderingThread::~OpenGLRenderingThread() {
    // Detach resets fully and thereby releases the text. With the flag off the fonts are deleted,
    // not merely forgotten, while the context still exists.
    keepFonts_ = false;
    Reset(false);
    if (glContext_.GetGl())
        Detach(false);
    still_.reset();
    glContext_.Close();
    // The context is closed, so names still queued mean nothing and are discarded without GL
    // calls.
    releaseQueue_->Drop();
}

bool OpenGLRenderingThread::HasTarget() const {
    return glContext_.Target() != nullptr;
}

// --- Attachment, reset, background ------------------------------------------------------------

void OpenGLRenderingThread::Attach(DeviceContext* dc, std::uint32_t clearColour, bool forBitmap,
                                   int colourBits, float slideWidth, float slideHeight) {
    // The lists of fonts kept from an earlier context mean nothing in the
    // next one.
    ReleaseText();
    DropStill();
    glContext_.Attach(dc, forBitmap, colourBits);
    {
        // Projection queries may come from another thread, and SetupFrustum reads the slide frame
        // under the same lock.
        std::lock_guard<std::recursive_mutex> hold(lock_);
        slideFrameWidth_ = slideWidth;
        slideFrameHeight_ = slideHeight;
    }
    bitmapTarget_ = forBitmap;
    windowTarget_ = !forBitmap;
    SetClearColor(clearColour);
    // Without a target no GL call may follow. The colour and frame sizes are recorded all the
    // same.
    if (!HasTarget())
        return;
    ResizeWindowTarget();
    glClearDepth(1.0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // Fragments of equal depth pass, so what is drawn later at the same depth covers what was
    // drawn before.
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // In GL only light 0 starts with a white specular colour, the others start black; this makes
    // all four alike.
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3})
        glLightfv(light, GL_SPECULAR, white);
    glEnable(GL_LIGHTING);
    // The tracked material properties are chosen before tracking is enabled; otherwise the current
    // colour would first go into those of the previous setting.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    textRenderer_.SetWindowTarget(windowTarget_);
    textRenderer_.SetFontsCreatable(true);
    textRenderer_.SetReporter(reporter_);
    if (windowTarget_)
        textRenderer_.BuildQuickTextGlyphs();
    CreateWhiteTexture();
    // Shows the window in the clear colour until the first pass is drawn.
    if (windowTarget_) {
        ClearBuffers();
        SwapBuffers();
    }
}

void OpenGLRenderingThread::Detach(bool deleteSlideBitmaps) {
    // Comes first because textures and text can only be deleted through GL while the target is
    // attached.
    Reset(true);
    DropStill();
    if (deleteSlideBitmaps)
        slideTextures_.DeleteBitmapFiles();
    // The last moment at which the context is surely current for this target.
    if (HasTarget())
        releaseQueue_->Drain();
    ReleaseTessellator();
    // The context stays for the next attachment, and with it what is still
    // queued for release.
    glContext_.Detach();
    bitmapTarget_ = false;
    windowTarget_ = false;
}

void OpenGLRenderingThread::Reset(bool full) {
    InvalidateStill();
    // Every component rebuilds its lists and textures before it is drawn
    // again: a picture of the same name may have changed since.
    if (drawer_ && HasTarget())
        drawer_->Invalidate(*this);
    if (full)
        ReleaseText();
    // The argument tells the caches whether GL calls are possible; without a target they can only
    // forget their names.
    textures_.Release(HasTarget());
    slideTextures_.Release(HasTarget());
    if (HasTarget()) {
        // The white texture survives a partial reset, because only Attach makes it.
        if (full)
            DeleteWhiteTexture();
        DeleteTexture(backgroundTexture_);
    } else {
        whiteTexture_ = 0;
        backgroundTexture_ = 0;
    }
}

void OpenGLRenderingThread::ReleaseText() {
    // Without a context nothing was built.
    if (!glContext_.GetGl())
        return;
    // These glyphs go in either case; Attach builds them again for a window.
    textRenderer_.DeleteQuickTextGlyphs();
    // The context lives as long as the thread: kept fonts' lists stay good.
    if (keepFonts_)
        textRenderer_.ForgetFontNumbers();
    else
        textRenderer_.DeleteFonts();
}

void OpenGLRenderingThread::SetBackgroundImage(const DmData::Dib24* capture, double brightness) {
    // Recorded even without a target.
    backgroundBrightness_ = brightness;
    // A new texture may take the old one's name.
    InvalidateStill();
    if (!HasTarget())
        return;
    // The old texture goes before the capture is checked, so a null or empty capture means no
    // background picture.
    DeleteTexture(backgroundTexture_);
    if (!capture || capture->Width() <= 0 || capture->Height() <= 0)
        return;
    // The capture is read as it is (blue, green, red); the caller's pixels
    // are left alone.
    backgroundWidth_ = capture->Width();
    backgroundHeight_ = capture->Height();
    glGenTextures(1, &backgroundTexture_);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1.0f);
    // GL takes each row as padded to a multiple of four bytes: 5 pixels of three bytes are 15
    // bytes and occupy 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, backgroundWidth_, backgroundHeight_, 0, GL_BGR, GL_UNSIGNED_BYTE,
                 capture->Bits());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OpenGLRenderingThread::SetBackground(std::uint32_t colour, bool enabled) {
    backgroundEnabled_ = enabled;
    SetClearColor(colour);
}

void OpenGLRenderingThread::SetClearColor(std::uint32_t colour) {
    // Kept even without a target; Attach passes its colour here again once the target exists.
    clearColour_ = colour;
    // Red is in the lowest byte. 0xFF8000 gives red 0, green 128 / 255 or about 0.5, and blue 1.
    if (HasTarget())
        glClearColor((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                     ((colour >> 16) & 0xFF) / 255.0f, 1.0f);
}

void OpenGLRenderingThread::CreateWhiteTexture() {
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Modulating with white leaves a surface's colour as it is, although texturing stays enabled.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const unsigned char pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void OpenGLRenderingThread::DeleteWhiteTexture() {
    DeleteTexture(whiteTexture_);
}

void OpenGLRenderingThread::DeleteTexture(unsigned& texture) {
    if (texture != 0 && HasTarget())
        glDeleteTextures(1, &texture);
    // Cleared in any case, so a name that is no longer valid cannot be deleted twice or bound.
    texture = 0;
}

// --- Registries ---------------------------------------------------------------------------------

void OpenGLRenderingThread::AddItem(DmData::DisplayItem* item) {
    InvalidateStill();
    // Null and repeated items are ignored, and the drawer hears only of new ones. The registry
    // keeps the bare pointer, so an item must stay alive until it is removed.
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) {
        items_.push_back(item);
        if (drawer_)
            drawer_->AddItem(*this, item);
    }
}

void OpenGLRenderingThread::RemoveItem(DmData::DisplayItem* item) {
    InvalidateStill();
    std::erase(items_, item);
    // The drawer is told even when the item was not registered here.
    if (drawer_)
        drawer_->RemoveItem(*this, item);
}

void OpenGLRenderingThread::RemoveAllItems() {
    InvalidateStill();
    items_.clear();
    if (drawer_)
        drawer_->RemoveAllItems(*this);
}

void OpenGLRenderingThread::AddSelection(DmData::SelectionItem* selection) {
    // Follows the rules of AddItem but leaves the still picture valid; whether that still holds is
    // left to the drawer's StillPictureHolds.
    if (selection && std::find(selections_.begin(), selections_.end(), selection) == selections_.end()) {
        selections_.push_back(selection);
        if (drawer_)
            drawer_->AddSelection(*this, selection);
    }
}

void OpenGLRenderingThread::RemoveSelection(DmData::SelectionItem* selection) {
    std::erase(selections_, selection);
    if (drawer_)
        drawer_->RemoveSelection(*this, selection);
}

void OpenGLRenderingThread::RemoveAllSelections() {
    selections_.clear();
    if (drawer_)
        drawer_->RemoveAllSelections(*this);
}

// --- Viewport -----------------------------------------------------------------------------------

void OpenGLRenderingThread::ResizeWindowTarget() {
    // Null for a bitmap target, whose size is not changed here.
    Gl::WindowTarget* window = glContext_.Window();
    if (!window)
        return;
    int w, h;
    {
        // The size is copied under the lock; callers that already hold it can enter again because
        // the lock is recursive.
        std::lock_guard<std::recursive_mutex> hold(lock_);
        w = viewportWidth_;
        h = viewportHeight_;
    }
    if (w <= 0 || h <= 0)
        return;
    // Only the buffer is limited to the driver's largest size. The GL viewport keeps the full size
    // and so agrees with viewport_, which Project and Unproject use.
    window->Resize(std::min(w, Gl::RenderTarget::MaxSize(*glContext_.GetGl())),
                   std::min(h, Gl::RenderTarget::MaxSize(*glContext_.GetGl())));
    window->Bind();
    glViewport(0, 0, w, h);
}

void OpenGLRenderingThread::SetScreenOffset(int x, int y) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    screenOffsetX_ = x;
    screenOffsetY_ = y;
}

void OpenGLRenderingThread::SetViewport(const SceneView& scene, float frameWidth, float frameHeight,
                                        int viewportWidth, int viewportHeight) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    viewportWidth_ = viewportWidth;
    viewportHeight_ = viewportHeight;
    viewport_[0] = viewport_[1] = 0;
    viewport_[2] = viewportWidth;
    viewport_[3] = viewportHeight;
    if (HasTarget()) {
        ResizeWindowTarget();
        glViewport(0, 0, viewportWidth, viewportHeight);
    }
    // The matrices depend on the frame and the viewport, so they are rebuilt under the same lock;
    // a query does not see a new size with old matrices.
    SetupProjection(scene.camera, 0.0, 0.0);
}

DmData::Vertex OpenGLRenderingThread::MoveFrameEdges(const SceneView& scene, float left, float right,
                                                     float top, float bottom) {
    // Measured before the frame changes, since the shift is based on the old scale.
    const ViewCorners corners = GetViewCorners(Renderer::kDefaultDepth);
    double dx = 0.0, dy = 0.0;
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // corners.right is half the visible width, and the frame's centre moves by half of left +
    // right, so the halves cancel. With a half width of 5, a frame 100 wide and the right edge
    // moved by 20, the centre moves 10 units of 0.1 each: 5 / 100 * 20 = 1.
    if (scene.shiftCameraX && frameWidth_ != 0.0)
        dx = corners.right.Length() / frameWidth_ * (left + right);
    if (scene.shiftCameraY && frameHeight_ != 0.0)
        dy = corners.up.Length() / frameHeight_ * (top + bottom);
    // Edge movements are positive to the right and downwards: a positive left makes the frame
    // narrower, a positive right makes it wider.
    frameWidth_ += right - left;
    frameHeight_ += bottom - top;
    viewportWidth_ = static_cast<int>(viewportWidth_ + right - left);
    viewportHeight_ = static_cast<int>(viewportHeight_ + bottom - top);
    viewport_[2] = viewportWidth_;
    viewport_[3] = viewportHeight_;
    if (HasTarget()) {
        ResizeWindowTarget();
        glViewport(0, 0, viewportWidth_, viewportHeight_);
    }
    // The shift is only returned; OpenGLRenderer applies it to the scene's camera. The matrices
    // stay as they are until SetupProjection runs again.
    return DmData::Vertex(-dx, dy, 0.0);
}

Desktop::Size OpenGLRenderingThread::GetViewportSize() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return {viewportWidth_, viewportHeight_};
}

// --- Projection ---------------------------------------------------------------------------------

void OpenGLRenderingThread::Frustum(double left, double right, double bottom, double top, double nearPlane,
                                    double farPlane, double jitterX, double jitterY, double eyeX, double eyeY,
                                    double focus) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Moving the eye sideways shifts the window on the near plane in proportion to near / focus,
    // so points at the focus distance stay in place: eye 2, near 1 and focus 10 give 0.2.
    double dx = eyeX * nearPlane / focus, dy = eyeY * nearPlane / focus;
    // Jitter is given in pixels. A near-plane width of 2 over 800 pixels turns a jitter of 0.25
    // into 0.000625. Without a viewport the division is skipped.
    if (viewportWidth_ > 0)
        dx += (right - left) * jitterX / viewportWidth_;
    if (viewportHeight_ > 0)
        dy += (top - bottom) * jitterY / viewportHeight_;
    const double l = left - dx, r = right - dx, b = bottom - dy, t = top - dy;
    // The matrix glFrustum would build, stored column by column. It is computed here because
    // projection queries need it without a target too.
    std::fill(frustum_, frustum_ + 16, 0.0);
    frustum_[0] = 2.0 * nearPlane / (r - l);
    frustum_[5] = 2.0 * nearPlane / (t - b);
    frustum_[8] = (r + l) / (r - l);
    frustum_[9] = (t + b) / (t - b);
    frustum_[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    frustum_[11] = -1.0;
    frustum_[14] = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
    if (HasTarget()) {
        // Multiplies onto whatever is loaded: the caller must have selected GL_PROJECTION and
        // loaded the identity, or a pick matrix.
        glMultMatrixd(frustum_);
        // The matrix mode stays at GL_MODELVIEW afterwards, so callers that go on with the
        // projection must select it again.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(static_cast<float>(-eyeX), static_cast<float>(-eyeY), 0.0f);
    }
}

void OpenGLRenderingThread::SetupFrustum(double jitterX, double jitterY, bool withFrameOffset) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // The height that fills the angle of view: the slide's, so that a larger frame shows more
    // around the slide, or the frame's own for a combined viewport.
    double fh = combinedViewport_ ? frameHeight_ : slideFrameHeight_;
    if (fh <= 0.0)
        fh = frameHeight_ > 0.0 ? frameHeight_ : 1.0;
    double left = -frameWidth_ / 2, right = frameWidth_ / 2;
    double bottom = -frameHeight_ / 2, top = frameHeight_ / 2;
    if (withFrameOffset) {
        left += frameOffsetX_;
        right += frameOffsetX_;
        bottom += frameOffsetY_;
        top += frameOffsetY_;
    }
    if (right == left || top == bottom) {
        // No frame yet: a unit frame keeps the matrix finite.
        left = bottom = -0.5;
        right = top = 0.5;
        fh = 1.0;
    }
    // Scales frame units so that half of fh becomes tan(15 degrees), about 0.268. A frame as high
    // as fh gets top = 0.268, one twice as high gets 0.536.
    const double k = 2.0 * std::tan(kHalfViewAngle) / fh;
    Frustum(left * k, right * k, bottom * k, top * k, kNear, kFar, jitterX, jitterY, 0.0, 0.0, 1.0);
    SetClipToViewport();
}

void OpenGLRenderingThread::SetupProjection(const CameraView& camera, double jitterX, double jitterY) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (HasTarget()) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
    }
    SetupFrustum(jitterX, jitterY, false);
    // GetViewCorners and Project below read projection_, so the centred frustum has to be in place
    // before the shift is measured.
    std::memcpy(projection_, frustum_, sizeof projection_);
    ApplyCamera(camera);

    const ViewCorners c = GetViewCorners(Renderer::kDefaultDepth);
    // Half the perspective shift along the view's own axes, so the two projected points lie one
    // full shift apart. Without a shift they coincide, the offset is zero and the second frustum
    // equals the first.
    const DmData::Vertex a = Normalized(c.right) * (perspectiveShiftX_ / 2);
    const DmData::Vertex b = Normalized(c.up) * (perspectiveShiftY_ / 2);
    // The model view moved the scene by the shift; moving the frustum the
    // same way keeps the frame's centre in place, so only the sides of the
    // items come into view.
    const Desktop::Point p1 = Project(c.center - a - b);
    const Desktop::Point p2 = Project(c.center + a + b);
    const Desktop::Point offset = PixelsToFrame(p2.x - p1.x, p2.y - p1.y);
    frameOffsetX_ = offset.x;
    frameOffsetY_ = offset.y;

    // The first frustum was multiplied in and left GL_MODELVIEW selected; without a fresh identity
    // the second would be multiplied onto it.
    if (HasTarget()) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
    }
    SetupFrustum(jitterX, jitterY, true);
    std::memcpy(projection_, frustum_, sizeof projection_);
}

void OpenGLRenderingThread::ApplyCamera(const CameraView& camera) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    perspectiveShiftX_ = camera.perspectiveX;
    perspectiveShiftY_ = camera.perspectiveY;
    // Roll and tilt turn the scene about its centre, on the line of sight at
    // the default depth.
    DmData::Matrix m = DmData::TurnedModelView(camera.modelView, camera.rollRadians, camera.tiltRadians,
                                               Renderer::EyeDistance(Renderer::kDefaultDepth));
    m.Translate(perspectiveShiftX_, perspectiveShiftY_, 0.0);
    m.GetElements(std::span<double, 16>(modelView_, 16));
    // Inverted after the shift, so eye_ belongs to the matrix that is really used.
    DmData::Matrix inverse = m;
    inverse.Invert();
    eye_ = DmData::Vertex(1.0, 1.0, 1.0);
    eye_.Transform(inverse);
}

void OpenGLRenderingThread::LoadModelView() {
    if (!HasTarget())
        return;
    std::lock_guard<std::recursive_mutex> hold(lock_);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixd(modelView_);
}

void OpenGLRenderingThread::PushMatrices() {
    if (!HasTarget())
        return;
    // There is one place for the saved mode, so these pairs must not be nested, and the target
    // must stay the same between push and pop.
    glGetIntegerv(GL_MATRIX_MODE, &savedMatrixMode_);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void OpenGLRenderingThread::PopMatrices() {
    if (!HasTarget())
        return;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(savedMatrixMode_));
}

void OpenGLRenderingThread::SetClipToViewport() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    clippingRegion_.SetScreenRect(*this, {0, 0}, {viewportWidth_, viewportHeight_});
}

bool OpenGLRenderingThread::IsSphereVisible(const DmData::Vertex& centre, double radius) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return clippingRegion_.ContainsSphere(centre, radius);
}

bool OpenGLRenderingThread::IsSphereBeyondNear(const DmData::Vertex& centre, double radius) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return clippingRegion_.IsBeyondNearPlane(centre, radius);
}

ClippingRegion OpenGLRenderingThread::GetClippingRegion() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Returns a copy, so the caller can go on testing without the lock.
    return clippingRegion_;
}

DmData::Vertex OpenGLRenderingThread::GetEye() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return eye_;
}

Desktop::Point OpenGLRenderingThread::GetFrameOffset() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return {frameOffsetX_, frameOffsetY_};
}

Desktop::Point OpenGLRenderingThread::PixelsToFrame(int x, int y) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (viewportWidth_ == 0 || viewportHeight_ == 0)
        return {0, 0};
    // Fractions are cut off towards zero: 10 pixels of a 1280 pixel viewport with a frame of 960
    // are 7.5 and become 7. FrameToPixels turns 7 into 9, so a round trip can lose a pixel.
    return {static_cast<int>(x * frameWidth_ / viewportWidth_),
            static_cast<int>(y * frameHeight_ / viewportHeight_)};
}

Desktop::Point OpenGLRenderingThread::FrameToPixels(int x, int y) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (frameWidth_ == 0.0 || frameHeight_ == 0.0)
        return {0, 0};
    return {static_cast<int>(x * viewportWidth_ / frameWidth_),
            static_cast<int>(y * viewportHeight_ / frameHeight_)};
}

DmData::Vertex OpenGLRenderingThread::Unproject(Desktop::Point point, double depth) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (viewportWidth_ <= 0 || viewportHeight_ <= 0)
        return {};
    double x = 0.0, y = 0.0, z = 0.0;
    // Points count y from the top, GL from the bottom: in a viewport 600 high, y = 0 becomes 600.
    // Depth 0 is the near plane and 1 the far plane. If the matrices cannot be inverted, the
    // result stays at the origin.
    gluUnProject(point.x, viewportHeight_ - point.y, depth, modelView_, projection_, viewport_, &x, &y, &z);
    return DmData::Vertex(x, y, z);
}

DmData::Vertex OpenGLRenderingThread::UnprojectOntoPlane(Desktop::Point point,
                                                         const DmData::Plane& plane) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // The line of sight through the pixel runs from its point on the near plane to the one on the
    // far plane.
    return plane.Intersect(DmData::Line(Unproject(point, 0.0), Unproject(point, 1.0)));
}

DepthPoint OpenGLRenderingThread::ProjectWithDepth(const DmData::Vertex& v) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    double x = 0.0, y = 0.0, z = 0.0;
    gluProject(v.x, v.y, v.z, modelView_, projection_, viewport_, &x, &y, &z);
    // The y of the result counts from the bottom, unlike the points Unproject takes; code that
    // feeds one into the other has to turn it over.
    return {{static_cast<int>(x), static_cast<int>(y)}, z};
}

Desktop::Point OpenGLRenderingThread::Project(const DmData::Vertex& v) const {
    return ProjectWithDepth(v).point;
}

Desktop::Point OpenGLRenderingThread::ProjectToScreen(const DmData::Vertex& v) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const Desktop::Point p = Project(v);
    // Turns y over and adds the window's place on the screen: height 600, offset 100 and p.y 500
    // give 200.
    return {p.x + screenOffsetX_, viewportHeight_ + screenOffsetY_ - p.y};
}

DmData::Vertex OpenGLRenderingThread::OffsetInScreen(const DmData::Vertex& v, int dx, int dy) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const DepthPoint p = ProjectWithDepth(v);
    // Positive dy moves up. With height 600, p.y 100 and dy 10, Unproject receives 490 and turns
    // it back into 110. The depth is kept, so the point moves parallel to the screen.
    return Unproject({p.point.x + dx, viewportHeight_ - (p.point.y + dy)}, p.depth);
}

DmData::Vertex OpenGLRenderingThread::MoveToWindowDepth(const DmData::Vertex& v, double depth) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const Desktop::Point p = Project(v);
    // Keeps the place on the screen and changes only the depth. Project cuts to whole pixels, so
    // the point can shift by less than a pixel.
    return Unproject({p.x, viewportHeight_ - p.y}, depth);
}

DmData::Vertex OpenGLRenderingThread::MoveToDepth(const DmData::Vertex& v, double level) const {
    // Spreads levels over the depth range in tenths: level 0 lies at 0.1, level 4 at 0.5 and level
    // 9 at the far plane.
    return MoveToWindowDepth(v, (level + 1.0) * 0.1);
}

ViewCorners OpenGLRenderingThread::GetViewCorners(double depth) const {
    int w, h;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        w = viewportWidth_;
        h = viewportHeight_;
    }
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // right and up reach from the centre to the middle of an edge and are thus half the visible
    // width and height.
    const DmData::Vertex c = Unproject({w / 2, h / 2}, depth);
    const DmData::Vertex rp = Unproject({w, h / 2}, depth);
    const DmData::Vertex tp = Unproject({w / 2, 0}, depth);
    ViewCorners corners;
    corners.center = c;
    corners.right = rp - c;
    corners.up = tp - c;
    corners.normal = -DmData::PlaneNormal(c, rp, tp);
    // Without a viewport all three points are the origin, and a line of zero length cannot serve
    // as an axis.
    if (corners.right.Length() > 0.0) {
        const DmData::Line axis(DmData::Vertex(), corners.right);
        corners.up.RotateAbout(axis, DmData::UserFrameTilt);
        corners.normal.RotateAbout(axis, DmData::UserFrameTilt);
    }
    return corners;
}

DmData::Plane OpenGLRenderingThread::GetViewPlane(double depth) const {
    const ViewCorners c = GetViewCorners(depth);
    return DmData::Plane(c.center, c.center + c.right, c.center + c.up);
}

// --- Passes -------------------------------------------------------------------------------------

int OpenGLRenderingThread::PassCount(int level) {
    switch (level) {
    case 1:
    case 2:
        return 4;
    case 3:
        return 16;
    default:
        return 1;
    }
}

int OpenGLRenderingThread::FrameCount(const SceneView& scene, int frameRate) const {
    const double frames = scene.animationSeconds * frameRate;
    // Also catches NaN and durations beyond any sensible picture.
    if (!bitmapTarget_ || !(frames >= 1.0))
        return 1;
    // The limit keeps the cast within int. 2.5 seconds at 10 frames a second give 25 frames; half
    // a frame gives 1 through the test above.
    return frames >= 1e6 ? 1000000 : static_cast<int>(frames);
}

void OpenGLRenderingThread::SetRenderType(int passType) {
    // OpenGLRenderer calls this from its own thread right after a Sync, when no pass is reading
    // the type.
    passType_ = passType;
    if (drawer_)
        drawer_->Prepare(*this, passType);
}

void OpenGLRenderingThread::ApplyCulling() {
    if (!HasTarget())
        return;
    if (options_.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void OpenGLRenderingThread::PrepareScene(const SceneView& scene, const RenderOptions& options,
                                         bool forImage) {
    // A picture is drawn with default options, so the user's display settings do not affect it;
    // only the culling choice is carried over.
    options_ = forImage ? RenderOptions{} : options;
    options_.cullBackFaces = options.cullBackFaces;
    // Pick forbids new fonts; drawing allows them again here.
    textRenderer_.SetFontsCreatable(true);
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        combinedViewport_ = scene.combinedViewport;
    }
    if (HasTarget()) {
        glShadeModel(options_.smoothShading ? GL_SMOOTH : GL_FLAT);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, options_.bestPerspective ? GL_NICEST : GL_FASTEST);
        ApplyCulling();
    }
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        camera_ = scene.camera;
        SetupProjection(camera_, 0.0, 0.0);
        // SetupFrustum set the region before projection_ received the new frustum, so it is set
        // again now that the matrices are complete.
        SetClipToViewport();
    }
    if (HasTarget())
        releaseQueue_->Drain();
    // These values stay when there is no drawer to measure the scene.
    nearestDistance_ = 0.0;
    sceneCenter_ = DmData::Vertex();
    if (drawer_) {
        const ListDrawer::SceneExtent extent = drawer_->RefreshScene(*this);
        nearestDistance_ = extent.nearestDistance;
        sceneCenter_ = extent.sceneCenter;
    }
}

void OpenGLRenderingThread::SetupFrame(const SceneView& scene, int, int) {
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        camera_ = scene.camera;
        SetupProjection(camera_, 0.0, 0.0);
        SetClipToViewport();
    }
    // Kept even without a target, because CurrentStillView compares the lights of two frames.
    ambientLight_ = scene.ambientLight;
    lights_ = scene.lights;
    if (!HasTarget())
        return;
    const GLfloat a = static_cast<GLfloat>(scene.ambientLight);
    const GLfloat ambient[4] = {a, a, a, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLenum lights[4] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3};
    for (int i = 0; i < 4; ++i) {
        const LightView& l = scene.lights[static_cast<std::size_t>(i)];
        if (l.strength == 0.0) {
            glDisable(lights[i]);
            continue;
        }
        glEnable(lights[i]);
        const GLfloat s = static_cast<GLfloat>(l.strength);
        const GLfloat diffuse[4] = {s, s, s, 1.0f};
        // The zero in the fourth place makes this a direction, a light infinitely far away. GL
        // transforms it by the current model view, which SetupProjection left as the identity, so
        // the lights stay fixed to the viewer. Loading the model view first would turn them with
        // the scene.
        const GLfloat position[4] = {l.direction.x, l.direction.y, l.direction.z, 0.0f};
        glLightfv(lights[i], GL_DIFFUSE, diffuse);
        glLightfv(lights[i], GL_POSITION, position);
    }
    if (drawer_) {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        drawer_->SetupFrame(*this);
    }
}

void OpenGLRenderingThread::CollectLists() {
    if (drawer_)
        drawer_->Collect(*this);
}

bool OpenGLRenderingThread::IsRequestPending() const {
    // OpenGLRenderer raises the event when it posts; passes that check it give up early so the new
    // request is served soon.
    return mailbox_.requestEvent.IsSet();
}

void OpenGLRenderingThread::ClearBuffers() {
    if (!HasTarget())
        return;
    glClear(GL_COLOR_BUFFER_BIT);
    // Nothing draws with the stencil; clearing it with the depth lets the
    // driver fill the shared buffer rather than keep the stencil bits.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OpenGLRenderingThread::SwapBuffers() {
    glContext_.SwapBuffers();
}

void OpenGLRenderingThread::PresentFront() {
    glContext_.Present();
}

// Returns true when the pass was abandoned for a new request, in which case the buffer holds an
// incomplete picture.
bool OpenGLRenderingThread::DrawLists(bool checkRequests, bool mask) {
    if (!HasTarget())
        return checkRequests && IsRequestPending();
    if (!mask && UsesStillPicture())
        return DrawOverStillPicture(checkRequests);
    const std::uint32_t clearColour = clearColour_;
    if (mask) {
        glDisable(GL_LIGHTING);
        // A mask is drawn unlit on white. GL is called directly so that clearColour_ keeps the
        // scene's colour, which is set again at the end.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    releaseQueue_->Drain();
    LoadModelView();
    ClearBuffers();
    // Tested once before the lists; during them the drawer does the checking.
    bool abandoned = checkRequests && IsRequestPending();
    if (!mask && backgroundEnabled_ && backgroundTexture_ != 0 && passType_ >= kPassRefined &&
        passType_ <= kPassCameraMove)
        DrawBackground();
    if (!abandoned && drawer_)
        abandoned = drawer_->Draw(*this, checkRequests);
    // Restored after an abandoned pass as well, or the next one would be drawn without lighting.
    if (mask) {
        glEnable(GL_LIGHTING);
        SetClearColor(clearColour);
    }
    return abandoned;
}

// --- Still pictures -----------------------------------------------------------------------------

void OpenGLRenderingThread::SetRenderMode(int mode) {
    renderMode_ = mode;
    // The copy of the window is only of use while dragging, so its memory is given back in the
    // other modes.
    if (mode != kModeDragging)
        DropStill();
}

void OpenGLRenderingThread::DropStill() {
    still_.reset();
    stillValid_ = false;
    // The next frame then counts as the first one rather than as a moved view, and a new still
    // picture is drawn.
    stillViewKnown_ = false;
    if (drawer_)
        drawer_->ForgetStill(*this);
}

bool OpenGLRenderingThread::UsesStillPicture() const {
    // Only quick passes of a drag in a window qualify, and only with a drawer that can tell
    // whether its unchanged part has changed.
    return windowTarget_ && renderMode_ == kModeDragging && passType_ == kPassQuick && keepStillPictures_ &&
           drawer_ && drawer_->KeepsTrackOfChanges() && glContext_.Window();
}

StillView OpenGLRenderingThread::CurrentStillView() const {
    StillView v;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        std::copy(modelView_, modelView_ + 16, v.modelView);
        std::copy(projection_, projection_ + 16, v.projection);
        v.viewportWidth = viewportWidth_;
        v.viewportHeight = viewportHeight_;
        v.screenOffsetX = screenOffsetX_;
        v.screenOffsetY = screenOffsetY_;
    }
    const Gl::RenderTarget* target = glContext_.Target();
    // The target can be smaller than the viewport because its size is limited, so both sizes
    // belong to the view.
    v.targetWidth = target ? target->Width() : 0;
    v.targetHeight = target ? target->Height() : 0;
    v.passType = passType_;
    v.clearColour = clearColour_;
    v.backgroundEnabled = backgroundEnabled_;
    v.backgroundTexture = backgroundTexture_;
    v.backgroundBrightness = backgroundBrightness_;
    v.options = options_;
    v.ambientLight = ambientLight_;
    v.lights = lights_;
    return v;
}

bool OpenGLRenderingThread::DrawOverStillPicture(bool checkRequests) {
    releaseQueue_->Drain();
    LoadModelView();
    Gl::RenderTarget& target = *glContext_.Target();
    const StillView view = CurrentStillView();
    const bool sameView = stillViewKnown_ && view == stillView_;
    // The drawer is asked last, when view, size and validity already match. On success the
    // unchanged part is copied back and only the rest is drawn.
    if (stillValid_ && sameView && still_ && still_->Fits(target) && drawer_->StillPictureHolds(*this)) {
        still_->Restore(target);
        return drawer_->DrawOverStill(*this, checkRequests);
    }
    stillValid_ = false;
    // False on the first frame too, which therefore draws a still picture at once. If the camera
    // moves in the next frame, that one is drawn whole; a further frame from the same place draws
    // a new still picture.
    const bool viewMoved = stillViewKnown_ && !sameView;
    stillView_ = view;
    stillViewKnown_ = true;
    ClearBuffers();
    if (backgroundEnabled_ && backgroundTexture_ != 0)
        DrawBackground();
    // While the view itself moves (the camera is dragged) a still picture
    // would last one frame: every frame is drawn whole.
    if (viewMoved)
        return drawer_->Draw(*this, checkRequests);
    drawer_->DrawStill(*this);
    if (!still_ || !still_->Fits(target))
        still_ = std::make_unique<Gl::BufferCopy>(target);
    // Saved before the changing parts are drawn, otherwise their old positions would stay in every
    // later frame.
    still_->Save(target);
    stillValid_ = true;
    ++stillPicturesDrawn_;
    return drawer_->DrawOverStill(*this, checkRequests);
}

void OpenGLRenderingThread::DrawBackground() {
    int sx, sy;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        sx = screenOffsetX_;
        sy = screenOffsetY_;
    }
    // The capture is of the whole screen, so its size is the screen's.
    const int w = backgroundWidth_, h = backgroundHeight_;
    // Saves all the state changed below, so the background leaves nothing behind for the lists.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The background writes no depth, so items behind its plane at 0.9 are still drawn over it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture_);
    glDisable(GL_LIGHTING);
    // Brightness is cut to steps of 1 / 255: 0.5 gives 127 / 255, about 0.498.
    const GLfloat g = std::floor(backgroundBrightness_ * 255.0) / 255.0;
    glColor4f(g, g, g, 1.0f);
    // The corners of the whole screen in window coordinates, so that the part behind the window
    // appears in it. For a screen 1920 wide and a window at 100 they run from -102 to 1818, two
    // pixels included. GL clips what lies outside.
    const DmData::Vertex corners[4] = {
        Unproject({-sx - 2, h - sy - 2}, 0.9), Unproject({w - sx - 2, h - sy - 2}, 0.9),
        Unproject({w - sx - 2, -sy - 2}, 0.9), Unproject({-sx - 2, -sy - 2}, 0.9)};
    const GLfloat tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2fv(tex[i]);
        glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
}

bool OpenGLRenderingThread::AccumPass(bool checkRequests, int level, bool mask, int index, int count) {
    const Jitter jitter = PassJitter(level, index);
    SetupProjection(camera_, jitter.x, jitter.y);
    // An abandoned pass is not accumulated; the next series starts with Load and overwrites what
    // was gathered.
    if (DrawLists(checkRequests, mask))
        return true;
    Gl::RenderTarget* target = glContext_.Target();
    if (!target || count <= 0)
        return false;
    if (count == 1) {
        // Loading the pass whole and returning it gives back the same pixels.
        glFlush();
        if (bitmapTarget_)
            PresentFront();
        return false;
    }
    Gl::AccumulationBuffer& accumulation = target->Accumulation();
    // Equal weights that add up to one: four passes count 0.25 each, so an evenly covered pixel
    // keeps its colour.
    const float weight = 1.0f / static_cast<float>(count);
    // Every pass clears and redraws the whole buffer and the last returns into
    // all of it; only a single-buffered window, whose one buffer is the one
    // shown, keeps what each pass drew.
    const auto after = bitmapTarget_ || target->DoubleBuffered() ? Gl::AccumulationBuffer::Colour::Undefined
                                                                 : Gl::AccumulationBuffer::Colour::Kept;
    // The first pass replaces the old content of the accumulation buffer, so no separate clearing
    // is needed.
    if (index == 0)
        accumulation.Load(weight, after);
    else
        accumulation.Accumulate(weight, after);
    if (index + 1 == count) {
        accumulation.Return(1.0f);
        glFlush();
        // Only a bitmap is presented here; showing a window is left to the caller.
        if (bitmapTarget_)
            PresentFront();
    }
    return false;
}

bool OpenGLRenderingThread::DrawPass(bool checkRequests, bool mask) {
    // Collected before drawing, because DrawLists draws what the drawer has gathered. AccumPass
    // alone leaves this step out, so further jittered passes can use the same lists.
    CollectLists();
    return DrawLists(checkRequests, mask);
}

bool OpenGLRenderingThread::TilePass(bool checkRequests, int level, bool mask, int index, int count) {
    CollectLists();
    return AccumPass(checkRequests, level, mask, index, count);
}

// --- Picking ------------------------------------------------------------------------------------

void OpenGLRenderingThread::RegisterPickable(DmData::DisplayItem* item) {
    // The name is the index the item is about to get, so the first item has name 0. Must be called
    // before the item is drawn, and after ResetPickNames, since glLoadName replaces the top of a
    // stack that may not be empty.
    if (HasTarget())
        glLoadName(static_cast<GLuint>(pickTable_.size()));
    pickTable_.push_back(item);
}

void OpenGLRenderingThread::ResetPickNames() {
    if (HasTarget()) {
        glInitNames();
        glPushName(kNoName);
    }
    // Cleared together with the names, as a name is an index into this table.
    pickTable_.clear();
}

std::vector<PickRecord> OpenGLRenderingThread::Pick(const SceneView& scene, Desktop::Point point,
                                                    bool pickFlag) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Picking makes no new fonts; PrepareScene allows them again.
    textRenderer_.SetFontsCreatable(false);
    if (!HasTarget())
        return {};
    PushMatrices();
    combinedViewport_ = scene.combinedViewport;
    passType_ = pickFlag ? kPassPickFlagged : kPassPick;
    // The names of every item under the point; a buffer too small for them
    // all is grown and the pass drawn again.
    std::vector<GLuint> buffer(kSelectBufferSize);
    GLint hits = -1;
    while (true) {
        // GL demands the buffer before selection mode is entered.
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        camera_ = scene.camera;
        // Besides the matrices this computes the frame offset, which the pick matrix needs.
        SetupProjection(camera_, 0.0, 0.0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const Desktop::Point offset = FrameToPixels(frameOffsetX_, frameOffsetY_);
        // Narrows the view to 2 by 2 pixels around the point, with y counted from the bottom. The
        // frame offset goes in here because the frustum below is built without it.
        gluPickMatrix(offset.x + point.x, viewportHeight_ + offset.y - point.y, 2.0, 2.0, viewport_);
        // Multiplies onto the pick matrix. Loading an identity in between would make every item on
        // the screen a hit.
        SetupFrustum(0.0, 0.0, false);
        ResetPickNames();
        DrawPass(false, false);
        glFlush();
        // Leaving selection mode gives the number of hit records, or -1 when the buffer was too
        // small.
        hits = glRenderMode(GL_RENDER);
        if (hits >= 0 || buffer.size() >= kMaxSelectBufferSize)
            break;
        buffer.assign(buffer.size() * 4, 0u);
    }

    struct Hit {
        GLuint minDepth;
        GLuint first;
        bool hasSecond;
        GLuint second;
    };
    std::vector<Hit> records;
    std::size_t at = 0;
    // A record is the number of names, the least and greatest depth, then the names. 2, min, max,
    // 7, 5 means item 7 with second name 5 and takes five entries. Both tests keep the reading
    // inside the buffer.
    for (GLint i = 0; i < hits && at + 3 <= buffer.size(); ++i) {
        const GLuint names = buffer[at];
        if (names == 0 || at + 3 + names > buffer.size())
            break;
        Hit hit{buffer[at + 1], buffer[at + 3], names >= 2, names >= 2 ? buffer[at + 4] : 0u};
        if (hit.first != kNoName)
            records.push_back(hit);
        at += 3 + names;
    }
    // Nearest first; hits of equal depth keep their order in the buffer.
    std::stable_sort(records.begin(), records.end(),
                     [](const Hit& a, const Hit& b) { return a.minDepth < b.minDepth; });
    std::vector<PickRecord> result;
    for (const Hit& hit : records) {
        if (hit.first >= pickTable_.size() || !pickTable_[hit.first])
            continue;
        PickRecord record;
        record.item = pickTable_[hit.first];
        record.hasSecondName = hit.hasSecond;
        // A second name of 0 means no sub-index. Otherwise each index has two names, one for each
        // half: 5 and 6 both give index 2, and the even one is the trailing half.
        record.hasSubIndex = hit.hasSecond && hit.second != 0;
        record.subIndex = record.hasSubIndex ? static_cast<int>((hit.second - 1) / 2) : 0;
        record.trailingHalf = hit.hasSecond && hit.second % 2 == 0;
        result.push_back(record);
    }
    // Reached on the way out of every pick that pushed, so the matrices and the matrix mode are as
    // before.
    PopMatrices();
    return result;
}

// --- Overlay ------------------------------------------------------------------------------------

void OpenGLRenderingThread::BeginOverlay(const SceneView& scene, const RenderOptions& options,
                                         DmView::ControlState* overlay) {
    overlayState_ = overlay;
    overlayList_ = 0;
    // The scene is drawn afresh and swapped to the front, so the overlay starts on a complete
    // picture.
    PrepareScene(scene, options, false);
    SetupFrame(scene, 0, 1);
    passType_ = kPassQuick;
    DrawPass(false, false);
    SwapBuffers();
    if (!HasTarget())
        return;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, with the origin at the lower left, so overlays are drawn in
        // window coordinates.
        glOrtho(0.0, viewportWidth_, 0.0, viewportHeight_, -1.0, 1.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // From here until EndOverlay drawing goes straight to the visible buffer, without redrawing
    // the scene.
    glContext_.Target()->SetDrawBuffer(Gl::ColorBuffer::Front);
    glEnable(GL_COLOR_LOGIC_OP);
    // Drawing the same thing twice restores the picture: 0x5A xor 0xFF is 0xA5, and again xor 0xFF
    // is 0x5A.
    glLogicOp(GL_XOR);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

void OpenGLRenderingThread::EndOverlay() {
    overlayState_ = nullptr;
    if (!HasTarget())
        return;
    if (overlayList_ != 0) {
        // Drawn a second time to erase it; this must happen before the logic operation is switched
        // off.
        glCallList(overlayList_);
        glDeleteLists(overlayList_, 1);
        overlayList_ = 0;
    }
    // Undoes the settings of BeginOverlay, so that passes draw into the back buffer with lighting,
    // depth and textures again.
    glContext_.Target()->SetDrawBuffer(Gl::ColorBuffer::Back);
    glDisable(GL_COLOR_LOGIC_OP);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glFlush();
    PresentFront();
}

void OpenGLRenderingThread::UpdateOverlay() {
    if (!overlayState_ || !HasTarget())
        return;
    if (overlayList_ != 0) {
        // Erases the previous overlay by replaying its list. The list matters because the control
        // state may have changed since, and drawing it anew would not hit the same pixels.
        glCallList(overlayList_);
        glDeleteLists(overlayList_, 1);
        overlayList_ = 0;
    }
    // A control state that is no OverlayPainter shows nothing, and overlayList_ stays 0.
    if (auto* painter = dynamic_cast<OverlayPainter*>(overlayState_)) {
        // Comes before glNewList, so its GL calls are not recorded and repeated when the overlay
        // is erased.
        painter->PrepareOverlay(*this);
        overlayList_ = glGenLists(1);
        glNewList(overlayList_, GL_COMPILE);
        painter->DrawOverlay(overlayColour_);
        glEndList();
        // GL_COMPILE only records; this call makes the overlay visible.
        glCallList(overlayList_);
    }
    glFlush();
    PresentFront();
}

std::array<std::string, 4> OpenGLRenderingThread::GetGLStrings() const {
    auto text = [](const GLubyte* s) {
        // glGetString can return null, which must not reach the string constructor.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    std::array<std::string, 4> strings;
    if (HasTarget()) {
        strings[0] = text(glGetString(GL_VENDOR));
        strings[1] = text(glGetString(GL_VERSION));
        strings[2] = text(glGetString(GL_RENDERER));
    }
    // GLU reports its version without a context, so this entry is filled even when the other three
    // are empty.
    strings[3] = text(gluGetString(GLU_VERSION));
    return strings;
}

} // namespace DmRenderer
