/*
 * Shows the scene in a desktop widget and runs an edit from its first paint to its end. A paint
 * with a pending render request reaches OnDraw, which starts the edit if none is active, attaches
 * the renderer to the widget's device context and asks it to render; a polling timer notices
 * finished pictures and has them copied to the screen. Mouse and key events go to the context's
 * current control state once the renderer is attached. FinishSession places or restores the
 * picture and resets the scene, after which a later draw can start another edit.
 */
#include "Server/editor/view/DmViewWindow.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Platform/gl/PixelFormatDescriptor.h"
#include "Platform/ui/Dialog.h"
#include "Platform/ui/InputMessage.h"
#include "Platform/windows/WindowFunctions.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/commands/MoveCameraCmd.h"
#include "Server/editor/commands/SetLightingCmd.h"
#include "Server/editor/dialogs/AboutDlg.h"
#include "Server/editor/dialogs/ColorFontDialogs.h"
#include "Server/editor/dialogs/FormatSheet.h"
#include "Server/editor/dialogs/LineSpacingDlg.h"
#include "Server/editor/dialogs/PictureFileDialogs.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/editor/frame/EditorFrame.h"
#include "Server/editor/session/EditorWindowRect.h"
#include "Server/editor/session/SessionLink.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/ViewCursors.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/Dib24.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/windows/SaveAsImageSizeDlg.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <numbers>

namespace DmView {

namespace {

// The slide around a picture when no presentation tells its size: the
// standard 720 x 540 points.
constexpr double kSlideWidth = 720.0;
constexpr double kSlideHeight = 540.0;
// How often the view looks for a newer picture from the rendering thread.
constexpr int kPicturePollMs = 15;
// The window colour behind a scene without a slide background.
constexpr std::uint32_t kWindowColor = 0xFFFFFF;

// Side views turn about a point this far in front of the camera, tilted
// back by the user frame's tilt (12 degrees).
constexpr double kSideDistance = 23.0;
constexpr double kSideTilt = std::numbers::pi / 15.0;
constexpr unsigned kMoveCameraText = 3058;
constexpr int kFormatShapeCommand = 40043;
constexpr int kChartPropertiesCommand = 40265;
// How long the frame stays hidden for the see-through background: the
// presentation repaints meanwhile.
constexpr int kCaptureDelayMs = 1000;
// The side panel's window, told when an edit starts and ends.
constexpr const char* kPanelTitle = "Dioramix Panel";

// One step of a side view's camera movement.
struct CameraStep {
    enum Kind { RotateX, RotateY, Translate } kind;
    double x, y, z; // the angle in x for rotations
};

// The steps that enter a side view from the front; leaving it runs their
// inverses in reverse order.
std::vector<CameraStep> SideViewSteps(int direction) {
    const double d = kSideDistance, t = kSideTilt, pi = std::numbers::pi;
    using S = CameraStep;
    // The order matters, because a step acts on the camera left by the one before. Direction 1
    // moves by (23, 0, 23), tilts by -12 degrees and turns 90 degrees about y; undone, it turns by
    // -90, tilts by +12 and moves by (-23, 0, -23).
    switch (direction) {
    case 1:
        return {{S::Translate, d, 0, d}, {S::RotateX, -t, 0, 0}, {S::RotateY, pi / 2, 0, 0}};
    case 2:
        return {{S::Translate, -d, 0, d}, {S::RotateX, -t, 0, 0}, {S::RotateY, -pi / 2, 0, 0}};
    case 3:
        return {{S::Translate, 0, 0, d},
                {S::RotateX, -t, 0, 0},
                {S::Translate, 0, -d, 0},
                {S::RotateX, pi / 2, 0, 0}};
    case 4:
        return {{S::Translate, 0, 0, d},
                {S::RotateX, -t, 0, 0},
                {S::Translate, 0, d, 0},
                {S::RotateX, -pi / 2, 0, 0}};
    case 5:
        // The half turn looks back along the axis, so the camera moves 2 * 23 = 46, past the
        // turning point to the same distance on its far side. There is no tilt here.
        return {{S::Translate, 0, 0, 2 * d}, {S::RotateY, pi, 0, 0}};
    default:
        return {};
    }
}

// A sign of -1 gives the inverse step: a translation by (23, 0, 23) becomes one by (-23, 0, -23).
// To undo a whole view the caller must also walk the steps backwards.
void RunCameraStep(DmData::Camera& camera, const CameraStep& step, double sign) {
    switch (step.kind) {
    case CameraStep::RotateX:
        camera.RotateViewX(sign * step.x);
        break;
    case CameraStep::RotateY:
        camera.RotateViewY(sign * step.x);
        break;
    case CameraStep::Translate:
        camera.TranslateView(sign * step.x, sign * step.y, sign * step.z);
        break;
    }
}

// The primary screen as a bitmap (blue, green, red; rows bottom-up); null
// when the window system gives no picture of it.
std::unique_ptr<DmData::Dib24> GrabPrimaryScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage image =
        screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_BGR888) : QImage();
    if (image.isNull())
        return nullptr;
    std::unique_ptr<DmData::Dib24> dib = DmData::CreateDib24(image.width(), image.height());
    if (!dib)
        return nullptr;
    // Turns the rows upside down: for a height of 3, image row 0 goes to bitmap row 2 and image
    // row 2 to bitmap row 0.
    for (int y = 0; y < dib->Height(); ++y)
        std::memcpy(dib->Bits() + static_cast<std::size_t>(dib->Height() - 1 - y) * dib->RowBytes(),
                    image.constScanLine(y), dib->RowBytes());
    return dib;
}

unsigned MouseFlagsOf(const QMouseEvent& e) {
    return Ui::MouseFlags(static_cast<unsigned>(e.buttons().toInt()),
                          static_cast<unsigned>(e.modifiers().toInt()));
}

} // namespace

// Registers the window with the context and the document, which then both hold a way back to it;
// the destructor takes these back. The device context starts with at least 1 by 1 pixels, whatever
// size the widget has.
DmViewWindow::DmViewWindow(DmDoc& document, QWidget* parent)
    : QWidget(parent), document_(document), context_(DmControl::Context::Instance()),
      dc_(DmRenderer::DeviceContext::Kind::Window, std::max(width(), 1), std::max(height(), 1)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    context_.SetView(this);
    document_.SetViewUpdater([this] { Invalidate(); });
    pictureTimer_ = new QTimer(this);
    pictureTimer_->setInterval(kPicturePollMs);
    // Calls update() and not Invalidate(): a finished picture has to be copied to the screen, not
    // rendered again. Invalidate() would set renderPending_, and each picture would then ask for
    // the next one.
    QObject::connect(pictureTimer_, &QTimer::timeout, this, [this] {
        if (isVisible() && dc_.PresentCount() != shownSerial_)
            update();
    });
    pictureTimer_->start();
    ResetEditFlags();
}

// The renderer was attached to dc_, a member of this window, so it is detached before the members
// go. The updater captures this and must be cleared too. The context's view is cleared only if it
// is still this window.
DmViewWindow::~DmViewWindow() {
    if (DmRenderer::Renderer* renderer = context_.GetRenderer())
        renderer->Detach(true);
    document_.SetViewUpdater({});
    if (context_.GetView() == this)
        context_.SetView(nullptr);
}

// Goes back to the state before a first draw: renderer detached, viewport due, no paint in
// progress. editActive_ is not touched, so this does not end a running edit.
void DmViewWindow::ResetEditFlags() {
    if (DmRenderer::Renderer* renderer = context_.GetRenderer())
        renderer->Detach(true);
    viewportPending_ = true;
    painting_ = false;
    renderMode_ = kRenderIdle;
}

bool DmViewWindow::IsAttached() const {
    const DmRenderer::Renderer* renderer = context_.GetRenderer();
    return renderer && renderer->IsAttached();
}

// Notes that a render is due and leaves the work to the next paint event. Several calls before
// that event lead to one render, as Qt merges the updates and the request is a single flag.
void DmViewWindow::Invalidate() {
    renderPending_ = true;
    update();
}

// The flag is cleared before OnDraw, so that a request made during the render itself stays pending
// for a later paint.
void DmViewWindow::PaintNow() {
    if (renderPending_) {
        renderPending_ = false;
        OnDraw();
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void DmViewWindow::paintEvent(QPaintEvent*) {
    PaintNow();
    ShowLatestPicture();
}

// Copies the newest finished picture to the widget without rendering. With no usable picture it
// fills the widget and leaves shownSerial_ alone, so the arrival of a picture with another number
// still counts as fresh.
void DmViewWindow::ShowLatestPicture() {
    std::shared_ptr<const DmRenderer::DeviceContext::Picture> picture = dc_.SharePicture();
    QPainter painter(this);
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
        return;
    }
    shown_ = picture;
    const bool fresh = picture->serial != shownSerial_;
    shownSerial_ = picture->serial;
    // Repainting the same picture, for instance when the window is uncovered, sends no notice. The
    // number counts from the start of the edit: with a base of 10, serial 12 is sent as 2.
    if (fresh && editActive_ && pictureShownNotice_)
        pictureShownNotice_(shownSerial_ - editSerialBase_);
    const QImage image(picture->bgr.data(), picture->width, picture->height,
                       static_cast<qsizetype>(picture->Stride()), QImage::Format_BGR888);
    // The rows are bottom-up.
    painter.translate(0, picture->height);
    // The flip puts row 0 at the bottom: in a picture 400 high it lands on y = 399.
    painter.scale(1, -1);
    painter.drawImage(0, 0, image);
    painter.resetTransform();
    // After a resize the picture can still have the old size. The strips beside and below it must
    // be filled here, because Qt does not clear an opaque widget.
    if (picture->width < width())
        painter.fillRect(picture->width, 0, width() - picture->width, height(),
                         palette().color(QPalette::Base));
    if (picture->height < height())
        painter.fillRect(0, picture->height, width(), height() - picture->height,
                         palette().color(QPalette::Base));
}

// Starts an edit when none is active, then renders. painting_ turns away nested calls, which can
// come from events handled during a start. The order of a start is fixed: StartEdit fills the
// scene, AttachRenderer reads that scene, and FinishStart hands the renderer to the shape
// conversion.
void DmViewWindow::OnDraw() {
    if (painting_)
        return;
    painting_ = true;
    bool startedNow = false;
    if (!editActive_)
        startedNow = StartEdit();
    if (startedNow) {
        AttachRenderer();
        FinishStart();
    }
    // What the start asked to redraw is drawn now.
    renderPending_ = false;
    if (editActive_)
        Render();
    if (ControlState* state = context_.GetState())
        state->OnAfterPaint();
    painting_ = false;
    UpdateCursor();
    // After the paint: what the notice asks may be modal.
    if (startedNow && editStartedNotice_)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (editActive_ && editStartedNotice_)
                    editStartedNotice_();
            },
            Qt::QueuedConnection);
    if (DmControl::Reporter* reporter = context_.GetReporter())
        reporter->ShowMessages();
}

// Returns true when a new edit began, which makes OnDraw attach the renderer and finish the start.
// Picture keeps what the link opened, None loads an empty scene and Refused begins nothing; having
// no link counts as None.
bool DmViewWindow::StartEdit() {
    DmData::Scene* scene = context_.GetScene();
    if (!scene)
        return false;
    const SessionLink::Opened opened = link_ ? link_->OpenSelectedPicture() : SessionLink::Opened::None;
    if (opened == SessionLink::Opened::Refused) {
        // The reader has reported why; the edit does not start and the
        // presentation stays as it was.
        if (DmControl::Reporter* reporter = context_.GetReporter())
            reporter->ShowMessages();
        // Queued because this runs inside a paint, while ending the session detaches the renderer
        // and resets the scene.
        QMetaObject::invokeMethod(
            this, [this] { RefuseEdit(); }, Qt::QueuedConnection);
        return false;
    }
    // Taken before the first render of this edit, so that pictures from an earlier one do not
    // count in the numbers given to pictureShownNotice_.
    editSerialBase_ = dc_.PresentCount();
    if (editStartNotice_)
        editStartNotice_();
    const DmControl::UserOptions* options = context_.GetUserOptions();
    if (opened == SessionLink::Opened::None) {
        // A new picture is sized as the user's option for new frames says.
        scene->LoadDocumentXml(DmData::MakeEmptyDocumentXml(), 0.0, 0.0);
        scene->SetAutosize(options && options->GetDefaultAutoSize());
    }
    editActive_ = true;
    // An opened picture gets its marker in FinishStart. An empty start gets one there too, but
    // only if selected shapes were converted.
    markerWanted_ = opened == SessionLink::Opened::Picture;
    // A picture moved on the slide since it was made: once the renderer is
    // attached its items follow the frame.
    frameOffsetPending_ = opened == SessionLink::Opened::Picture;
    if (frame_)
        frame_->SetAutoSized(scene->GetAutosize());
    startedEmpty_ = opened == SessionLink::Opened::None;
    // The see-through background is taken once the paint is over.
    if (options && options->GetWindowTransparency() && frame_ && frame_->IsFrameVisible())
        QMetaObject::invokeMethod(
            this, [this] { CaptureDesktop(); }, Qt::QueuedConnection);
    if (opened == SessionLink::Opened::Picture) {
        // A chart's window first; the variations only without one.
        const bool chartShown = scene->GetChart() && commands_ && commands_->Run(kChartPropertiesCommand);
        editStartDialogs_.Show(this, frame_ ? frame_->GetInnerWindowRect() : Desktop::Rect{}, !chartShown);
    }
    return true;
}

// Does what has to wait for the renderer, and tells the panel at the end. A start that converted
// shapes is marked modified, so ending the edit without further changes still places the picture.
void DmViewWindow::FinishStart() {
    DmData::Scene* scene = context_.GetScene();
    DmRenderer::Renderer* renderer = context_.GetRenderer();
    // A new picture starts with the shapes selected in the presentation.
    if (startedEmpty_ && link_ && scene && renderer && link_->ConvertSelectedShapes(*scene, *renderer)) {
        markerWanted_ = true;
        scene->LoadDataSlidePictures();
        context_.SetModified(true);
        context_.UpdateAllViews();
    }
    if (markerWanted_ && link_ && frame_)
        link_->AddFrameMarker(frame_->GetInnerWindowRect());
    // The front view, leaving the freshly loaded camera as it is.
    const DmControl::UserOptions* options = context_.GetUserOptions();
    // With apply false, the steps of a side view left over from before are not undone on this
    // camera, which did not take them.
    SetViewDirection(options && options->GetInFlyingMode(), 0, false);
    if (scene && scene->GetTopLevelItems().size() == 1)
        if (DmData::SelectionHolder* selection = context_.GetSelection())
            selection->Select(scene->GetTopLevelItems().begin()->second, false);
    // The side panel learns that an edit started.
    if (const Windows::Handle panel = Windows::FindWindow(std::nullopt, std::string(kPanelTitle)))
        Windows::PostMessage(panel, Windows::WM_APP + 4);
}

// Hides the frame, waits for the desktop to repaint and hands the grabbed screen to the renderer
// as background. The wait runs events, so capturing_ keeps a second queued capture from nesting
// inside it.
void DmViewWindow::CaptureDesktop() {
    if (capturing_ || !editActive_ || !frame_)
        return;
    capturing_ = true;
    // The presentation repaints the slide without the editor first.
    frame_->HideFrame();
    QElapsedTimer clock;
    clock.start();
    // Handles events in slices of up to 20 ms until 1000 ms have passed. User input is held back,
    // so clicks and keys are not handled in the middle of the capture.
    while (clock.elapsed() < kCaptureDelayMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    std::unique_ptr<DmData::Dib24> capture = grabDesktop_ ? grabDesktop_() : GrabPrimaryScreen();
    frame_->ShowFrame();
    capturing_ = false;
    DmRenderer::Renderer* renderer = context_.GetRenderer();
    const DmControl::UserOptions* options = context_.GetUserOptions();
    // editActive_ is tested again because the edit may have ended while the wait ran events.
    if (!capture || !renderer || !editActive_)
        return;
    // The option is a percentage: 60 gives a factor of 0.6, and without options the factor is 1.
    renderer->SetBackgroundImage(capture.get(),
                                 options ? options->GetWindowTransparencyBrightness() * 0.01 : 1.0);
    Invalidate();
}

// The renderer is used here without a test, because AttachRenderer returns true only when both it
// and the scene exist.
void DmViewWindow::Render() {
    if (AttachRenderer())
        context_.GetRenderer()->Render(context_.GetScene(), 0, renderMode_);
}

// Called before each render and at the start of an edit. It attaches when detached, then settles a
// pending viewport and a pending frame offset, so repeated calls find nothing left to do. False
// means that the renderer or the scene is missing.
bool DmViewWindow::AttachRenderer() {
    DmRenderer::Renderer* renderer = context_.GetRenderer();
    DmData::Scene* scene = context_.GetScene();
    if (!renderer || !scene)
        return false;
    if (!renderer->IsAttached()) {
        const int w = std::max(width(), 1), h = std::max(height(), 1);
        dc_.SetSize(w, h);
        // The slide as the presentation shows it: its height sets the angle
        // of view, so the scene keeps the scale of its picture whether the
        // window covers the picture's frame or the whole slide.
        double slideWidth = 0.0, slideHeight = 0.0;
        if (!link_ || !link_->GetSlideScreenSize(slideWidth, slideHeight)) {
            // Without a presentation: the standard slide around the
            // picture's frame, at the pixels per point at which the frame
            // fills the window.
            double frameWidth = kSlideWidth * 0.75, frameHeight = kSlideHeight * 0.75;
            if (const DmData::Dioramix* description = context_.GetImageDescription()) {
                const DmData::TargetFrame& target = description->GetTarget();
                if (target.width > 0.0 && target.height > 0.0) {
                    frameWidth = target.width;
                    frameHeight = target.height;
                }
            }
            // The smaller ratio keeps the whole frame inside the window. With no description the
            // frame is 540 x 405 points; a window of 1080 x 900 pixels gives min(2, 2.22) = 2, and
            // the slide counts as 1440 x 1080 pixels.
            const double pixelsPerPoint = std::min(w / frameWidth, h / frameHeight);
            slideWidth = kSlideWidth * pixelsPerPoint;
            slideHeight = kSlideHeight * pixelsPerPoint;
        }
        // The scene's own colour wins, then the presentation's, then white. The link writes to a
        // separate variable, so a failed query does not disturb the colour already held.
        DmData::COLORREF background = kWindowColor;
        if (unsigned linked = 0;
            !scene->GetBackgroundColor(background) && link_ && link_->GetBackgroundColor(linked))
            background = linked;
        renderer->Attach(&dc_, background, false, 0, static_cast<float>(slideWidth),
                         static_cast<float>(slideHeight));
        viewportPending_ = true;
    }
    if (viewportPending_) {
        UpdateViewport();
        viewportPending_ = false;
    }
    // Once an edit: the renderer is attached again after every picture
    // made, and the camera has moved already.
    if (frameOffsetPending_) {
        frameOffsetPending_ = false;
        scene->ApplyTargetOffset();
    }
    return true;
}

// Sends the window's size and its place on the screen to the renderer. The picture's scale is
// divided out: 800 pixels at a scale of 2 give a viewport 400 wide that still fills 800 pixels.
// Scales of zero or less count as 1, which avoids dividing by zero.
void DmViewWindow::UpdateViewport() {
    DmRenderer::Renderer* renderer = context_.GetRenderer();
    DmData::Scene* scene = context_.GetScene();
    if (!renderer || !scene)
        return;
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    const double scaleX = scene->GetScaleX() > 0.0 ? scene->GetScaleX() : 1.0;
    const double scaleY = scene->GetScaleY() > 0.0 ? scene->GetScaleY() : 1.0;
    dc_.SetSize(w, h);
    renderer->SetViewport(scene, static_cast<float>(w / scaleX), static_cast<float>(h / scaleY), w, h);
    const Desktop::Point origin = PlaceOrigin();
    renderer->SetScreenOffset(origin.x, origin.y);
}

void DmViewWindow::UpdateRendererBackground() {
    DmRenderer::Renderer* renderer = context_.GetRenderer();
    DmData::Scene* scene = context_.GetScene();
    if (!renderer || !scene)
        return;
    DmData::COLORREF background = kWindowColor;
    if (unsigned linked = 0;
        !scene->GetBackgroundColor(background) && link_ && link_->GetBackgroundColor(linked))
        background = linked;
    // A side view shows a background 40 % darker or lighter than the front.
    if (viewDirection_ != 0) {
        int r = 0, g = 0, b = 0;
        DmData::SplitRgb(background, r, g, b);
        // The mean of the three channels decides: white, with 255, gets darker and black, with 0,
        // gets lighter, so the side view stands apart in both cases. A mean of exactly 127 is
        // lightened.
        background =
            (r + g + b) / 3 > 127 ? DmData::DarkenRgb(background, 0.4) : DmData::LightenRgb(background, 0.4);
    }
    renderer->SetBackground(background, scene->GetTransparentBackground());
}

void DmViewWindow::BackgroundChanged() {
    UpdateRendererBackground();
    Invalidate();
}

void DmViewWindow::resizeEvent(QResizeEvent*) {
    // Kept pending while detached, for AttachRenderer to settle; with an attached renderer the new
    // size goes out at once.
    viewportPending_ = true;
    if (IsAttached()) {
        UpdateViewport();
        viewportPending_ = false;
    }
    Invalidate();
}

Desktop::Point DmViewWindow::PlaceOrigin() const {
    // Screen positions stand for places on the slide: a frame moved to keep
    // its bars on the screen does not move them.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Without a frame there is no shift. With the widget's corner at (100, 50) and a shift of (0,
    // 20) the origin is (100, 30).
    const Desktop::Point shift = frame_ ? frame_->GetPlaceShift() : Desktop::Point{0, 0};
    return {origin.x() - shift.x, origin.y() - shift.y};
}

void DmViewWindow::moveEvent(QMoveEvent*) {
    if (DmRenderer::Renderer* renderer = context_.GetRenderer()) {
        const Desktop::Point origin = PlaceOrigin();
        renderer->SetScreenOffset(origin.x, origin.y);
    }
}

// ---- wait cursor, timers, cursor --------------------------------------------------------------

void DmViewWindow::ShowWaitCursor() {
    // Any thread may ask; the count changes on the view's own thread.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A count and not a flag: after two requests and one removal the wait cursor is still
            // shown.
            ++waitCount_;
            UpdateCursor();
        },
        Qt::QueuedConnection);
}

void DmViewWindow::RemoveWaitCursor() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            --waitCount_;
            UpdateCursor();
        },
        Qt::QueuedConnection);
}

bool DmViewWindow::WasResized() const {
    return frame_ && frame_->WasResized();
}

int DmViewWindow::NextTimerId() {
    // Wraps without undefined behaviour and never gives 0.
    timerIdCounter_ = static_cast<int>(static_cast<unsigned>(timerIdCounter_) + 1u);
    if (timerIdCounter_ == 0)
        timerIdCounter_ = 1;
    return timerIdCounter_;
}

// Creates a repeating timer on the first use of an id and later restarts the same one with the new
// interval. Ticks go to the state that is current when they fire, which need not be the one that
// asked for the timer.
void DmViewWindow::SetTimer(unsigned id, int milliseconds) {
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this, id] {
            if (ControlState* state = context_.GetState())
                state->OnTimer(id);
        });
    }
    timer->start(milliseconds);
}

int DmViewWindow::StartTimer(unsigned milliseconds) {
    const int id = NextTimerId();
    SetTimer(static_cast<unsigned>(id), static_cast<int>(std::min(milliseconds, 0x7fffffffu)));
    return id;
}

// An unknown id is ignored, so killing a timer twice does no harm. deleteLater is needed because a
// state may call this from OnTimer, while the timer is still sending its signal.
void DmViewWindow::KillTimer(int id) {
    auto it = timers_.find(static_cast<unsigned>(id));
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

// Waiting takes precedence over the state's cursor. If there is no state, or it has no cursor, the
// widget falls back to its default.
void DmViewWindow::UpdateCursor() {
    if (waitCount_ > 0) {
        setCursor(Qt::WaitCursor);
        return;
    }
    const ControlState* state = context_.GetState();
    const Desktop::CursorShape* shape = state ? const_cast<ControlState*>(state)->GetCursor() : nullptr;
    if (shape)
        setCursor(ViewCursor(shape->GetResourceId()));
    else
        unsetCursor();
}

// ---- input ------------------------------------------------------------------------------------

void DmViewWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!IsAttached())
        return;
    if (ControlState* state = context_.GetState()) {
        const QPoint p = e->position().toPoint();
        state->OnMouseMove(MouseFlagsOf(*e), p.x(), p.y());
    }
    UpdateCursor();
}

// Sends the left and middle buttons to the state, with positions in the widget's own pixels. The
// right button is not passed on here; its menu comes through contextMenuEvent.
void DmViewWindow::RouteButton(QMouseEvent* e, bool down) {
    if (!IsAttached())
        return;
    ControlState* state = context_.GetState();
    if (!state)
        return;
    const QPoint p = e->position().toPoint();
    const unsigned flags = MouseFlagsOf(*e);
    if (e->button() == Qt::LeftButton)
        down ? state->OnLButtonDown(flags, p.x(), p.y()) : state->OnLButtonUp(flags, p.x(), p.y());
    else if (e->button() == Qt::MiddleButton)
        down ? state->OnMButtonDown(flags, p.x(), p.y()) : state->OnMButtonUp(flags, p.x(), p.y());
}

void DmViewWindow::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    RouteButton(e, true);
}

void DmViewWindow::mouseReleaseEvent(QMouseEvent* e) {
    RouteButton(e, false);
}

// Qt sends this in place of the second press, so the state sees a double click as down, up, double
// click, up.
void DmViewWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!IsAttached() || e->button() != Qt::LeftButton)
        return;
    if (ControlState* state = context_.GetState()) {
        const QPoint p = e->position().toPoint();
        state->OnLButtonDblClk(MouseFlagsOf(*e), p.x(), p.y());
    }
}

void DmViewWindow::wheelEvent(QWheelEvent* e) {
    ControlState* state = context_.GetState();
    if (!IsAttached() || !state) {
        QWidget::wheelEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    const unsigned flags = Ui::MouseFlags(static_cast<unsigned>(e->buttons().toInt()),
                                          static_cast<unsigned>(e->modifiers().toInt()));
    // A turn that the state does not use stays unaccepted, and Qt then offers it to the parent
    // widget.
    e->setAccepted(state->OnMouseWheel(flags, e->angleDelta().y(), p.x(), p.y()));
}

// Passes the key code and, on a press, also the character to the current state. Plain keys keep
// the accepted mark that Qt gives key events, while system keys take the state's answer, so unused
// ones can still reach the menus.
void DmViewWindow::KeyEvent(QKeyEvent* e) {
    const Ui::KeyMessage m = Ui::KeyMessageOf(*e);
    ControlState* state = context_.GetState();
    const bool system = m.kind == Ui::KeyMessage::SysKeyDown || m.kind == Ui::KeyMessage::SysKeyUp;
    if (!IsAttached() || !state) {
        // Keys before the renderer is attached are dropped; system keys go
        // on to the window's own handling (menus).
        if (system)
            e->ignore();
        return;
    }
    switch (m.kind) {
    case Ui::KeyMessage::KeyDown:
        if (m.code)
            state->OnKeyDown(m.code, m.repeat, m.flags);
        // The state is fetched again because OnKeyDown may have replaced it; the pointer taken
        // above could then be stale.
        if (m.character)
            if (ControlState* now = context_.GetState())
                now->OnChar(m.character, m.repeat, m.flags);
        break;
    case Ui::KeyMessage::KeyUp:
        if (m.code)
            state->OnKeyUp(m.code, m.repeat, m.flags);
        break;
    case Ui::KeyMessage::SysKeyDown: {
        bool handled = m.code && state->OnSysKeyDown(m.code, m.repeat, m.flags);
        // OnSysChar stands first in the ||, so it runs even if the key press was already handled.
        // One of the two using the key is enough to accept it.
        if (m.character)
            if (ControlState* now = context_.GetState())
                handled = now->OnSysChar(m.character, m.repeat, m.flags) || handled;
        e->setAccepted(handled);
        break;
    }
    case Ui::KeyMessage::SysKeyUp:
        e->setAccepted(m.code && state->OnSysKeyUp(m.code, m.repeat, m.flags));
        break;
    }
    UpdateCursor();
}

void DmViewWindow::keyPressEvent(QKeyEvent* e) {
    Desktop::NoteKey(Ui::KeyMessageOf(*e).code, true);
    KeyEvent(e);
}

void DmViewWindow::keyReleaseEvent(QKeyEvent* e) {
    // The system repeats a held key as releases and presses of its own.
    if (!e->isAutoRepeat())
        Desktop::NoteKey(Ui::KeyMessageOf(*e).code, false);
    KeyEvent(e);
}

void DmViewWindow::focusOutEvent(QFocusEvent* e) {
    // A key released while another window has the focus is not reported here, so without this it
    // would count as held.
    Desktop::ForgetKeys();
    QWidget::focusOutEvent(e);
}

bool DmViewWindow::focusNextPrevChild(bool) {
    // Tab and Shift+Tab are keys of the states, not focus moves.
    return false;
}

// The position -1, -1 marks a menu opened from the keyboard; otherwise it is in screen pixels.
// Unlike the mouse handlers, this does not wait for an attached renderer.
void DmViewWindow::contextMenuEvent(QContextMenuEvent* e) {
    ControlState* state = context_.GetState();
    if (!state)
        return;
    if (e->reason() == QContextMenuEvent::Keyboard)
        state->OnContextMenu(this, -1, -1);
    else
        state->OnContextMenu(this, e->globalPos().x(), e->globalPos().y());
}

// ---- what the states ask of the view ---------------------------------------------------------

void DmViewWindow::ShowFormatDialog() {
    PostCommand(kFormatShapeCommand);
}

// Queued, so that a command which opens a dialog does not run inside the handler that posted it.
// commands_ is tested when the command runs, not when it is posted.
void DmViewWindow::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (commands_)
                commands_->Run(id);
        },
        Qt::QueuedConnection);
}

std::optional<Desktop::Point> DmViewWindow::GetCursorClientPos() const {
    const QPoint p = mapFromGlobal(QCursor::pos());
    return Desktop::Point{p.x(), p.y()};
}

Desktop::Point DmViewWindow::ClientToScreen(Desktop::Point point) const {
    const QPoint p = mapToGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
}

Desktop::Point DmViewWindow::ScreenToClient(Desktop::Point point) const {
    const QPoint p = mapFromGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
}

void DmViewWindow::ShowContextMenu(int menu, Desktop::Point at) {
    if (!commands_)
        return;
    std::unique_ptr<QMenu> popup = commands_->MakePopup(menu, this);
    if (!popup)
        return;
    // Runs after the menu is made and before it opens, because exec() blocks until the menu
    // closes.
    commands_->UpdateAll();
    popup->exec(QPoint(at.x, at.y));
}

// Changes the mode, then moves the frame and tells the renderer how far each edge went. If the
// slide's rectangle is unknown, or manual mode finds no items to measure, the frame stays where it
// is and the mode still changes.
void DmViewWindow::SetAutosize(bool autosize) {
    DmData::Scene* scene = context_.GetScene();
    if (!scene)
        return;
    context_.EnterReadyState(0);
    scene->SetAutosize(autosize);
    // Automatic size: the frame covers the slide; manual: the items with
    // room around them.
    Desktop::Rect next;
    bool move = false;
    if (autosize) {
        move = GetSlideScreenRect(next);
    } else if (!scene->IsEmpty() && scene->GetScreenBounds(next)) {
        constexpr int kRoom = 40;
        // Items spanning 200 to 300 get a frame from 160 to 340.
        next = {next.left - kRoom, next.top - kRoom, next.right + kRoom, next.bottom + kRoom};
        move = true;
    }
    if (frame_)
        frame_->SetAutoSized(autosize);
    PictureFollowsFrame();
    if (move && frame_) {
        // Must be read before PlaceOver moves the frame: going from a left edge of 100 to one of
        // 60 gives a shift of -40.
        const Desktop::Rect old = frame_->GetInnerWindowRect();
        frame_->PlaceOver(next);
        // The items keep their place on the screen while the edges move.
        if (DmRenderer::Renderer* renderer = context_.GetRenderer())
            renderer->MoveFrameEdges(
                scene, static_cast<float>(next.left - old.left), static_cast<float>(next.right - old.right),
                static_cast<float>(next.top - old.top), static_cast<float>(next.bottom - old.bottom));
        UpdateViewport();
    }
    context_.SetModified(true);
    context_.UpdateAllViews();
}

void DmViewWindow::PictureFollowsFrame() {
    if (link_)
        link_->PictureFollowsFrame();
}

void DmViewWindow::PictureMovesWithFrame(int dx, int dy) {
    if (link_)
        link_->PictureMovesWithFrame(dx, dy);
}

// Reports moved edges to the renderer and the link. Marking the edit modified makes its end place
// a new picture even if no item was changed.
void DmViewWindow::MoveFrameEdges(float left, float right, float top, float bottom) {
    if (DmRenderer::Renderer* renderer = context_.GetRenderer())
        renderer->MoveFrameEdges(context_.GetScene(), left, right, top, bottom);
    PictureFollowsFrame();
    context_.SetModified(true);
}

void DmViewWindow::ApplyTransparentWindow() {
    if (!frame_)
        return;
    const DmControl::UserOptions* options = context_.GetUserOptions();
    // Side views are opaque whatever the option says, and so is the front view without options.
    frame_->SetWindowTransparency(viewDirection_ == 0 && options && options->GetUseTransparentWindow());
}

bool DmViewWindow::SupportsTransparentWindow() const {
    return frame_ && frame_->SupportsLayeredWindows();
}

// Stores the choice without taking a capture. StartEdit reads the switch and CaptureDesktop the
// percentage, so switching it on shows at the next start of an edit.
void DmViewWindow::SetWindowTransparency(bool on, int percent) {
    DmControl::UserOptions* options = context_.GetUserOptions();
    if (!options)
        return;
    options->SetWindowTransparency(on);
    options->SetWindowTransparencyBrightness(percent);
    DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(62015),
                                                  DmControl::MbOk | DmControl::MbIconInformation |
                                                      DmControl::MbDontShowAgain);
}

// Reports which features the renderer's pixel format lacks; true means that at least one is
// missing. Without a renderer the answer is false, with the three flags cleared.
bool DmViewWindow::CheckDisplaySettings(bool& noAcceleration, bool& noDoubleBuffer,
                                        bool& noAccumulation) const {
    noAcceleration = noDoubleBuffer = noAccumulation = false;
    const DmRenderer::Renderer* renderer = context_.GetRenderer();
    if (!renderer)
        return false;
    int index = 0;
    Gl::PixelFormatDescriptor format;
    renderer->GetPixelFormat(index, format);
    using Flag = Gl::PixelFormatDescriptor;
    // A generic format is drawn in software unless the accelerated flag is set as well.
    noAcceleration = format.Has(Flag::GenericFormat) && !format.Has(Flag::GenericAccelerated);
    noDoubleBuffer = !format.Has(Flag::DoubleBuffer);
    noAccumulation = format.accumBits == 0;
    return noAcceleration || noDoubleBuffer || noAccumulation;
}

// ---- side views and camera --------------------------------------------------------------------

void DmViewWindow::SetViewDirection(bool flying, int direction, bool apply) {
    // Changes views by way of the front: the current view's steps are undone, then the new view's
    // are run. Directions go from 0, the front, to 5; others are ignored.
    DmData::Scene* scene = context_.GetScene();
    if (!scene || direction < 0 || direction > 5)
        return;
    DmData::Camera& camera = scene->GetCamera();
    // Saved only when leaving the front, so that going from one side view to another keeps the
    // front's perspective and not the side view's.
    if (viewDirection_ == 0)
        camera.GetPerspective(savedPerspectiveX_, savedPerspectiveY_);
    // The inverses must run from last to first: after a move and a turn, the turn has to be taken
    // back before the move.
    if (apply) {
        const std::vector<CameraStep> steps = SideViewSteps(viewDirection_);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            RunCameraStep(camera, *it, -1.0);
    }
    if (DmControl::UserOptions* options = context_.GetUserOptions())
        options->SetInFlyingMode(flying);
    // Set before ApplyTransparentWindow and UpdateRendererBackground are called, because both read
    // it.
    viewDirection_ = direction;
    // Frame-edge moves shift the camera only along the axes the view looks across.
    scene->SetFollowFrameEdges(direction != 1 && direction != 2, direction != 3 && direction != 4);
    for (const CameraStep& step : SideViewSteps(direction))
        RunCameraStep(camera, step, 1.0);
    // The front gets its saved perspective back, view 5 a fixed one and views 1 to 4 none. With
    // apply false the camera keeps the perspective it was loaded with.
    if (apply) {
        if (direction == 0)
            camera.SetPerspective(savedPerspectiveX_, savedPerspectiveY_);
        else if (direction == 5)
            camera.SetPerspective(0.0, -5.0);
        else
            camera.SetPerspective(0.0, 0.0);
    }
    ApplyTransparentWindow();
    UpdateViewport();
    // The clipboard holds items in camera coordinates.
    scene->ClearClipboard();
    UpdateRendererBackground();
    context_.UpdateAllViews();
}

void DmViewWindow::ViewFrom(int direction) {
    const DmControl::UserOptions* options = context_.GetUserOptions();
    SetViewDirection(options && options->GetInFlyingMode(), direction, true);
}

// Choosing the active view again leads to the front: 3 while 3 is shown gives 0, 3 while 1 is
// shown gives 3.
void DmViewWindow::ToggleViewFrom(int direction) {
    ViewFrom(direction == viewDirection_ ? 0 : direction);
}

void DmViewWindow::SetFlyingFrontView() {
    SetViewDirection(true, 0, true);
}

void DmViewWindow::SetPerspectivePreset(double x, double y) {
    DmData::Scene* scene = context_.GetScene();
    if (!scene)
        return;
    scene->GetCamera().SetPerspective(x, y);
    context_.SetModified(true);
    context_.UpdateAllViews();
}

// The copy of the base camera takes over the current perspective before the comparison, so a
// changed perspective alone does not make this true.
bool DmViewWindow::CanResetCamera() const {
    DmData::Scene* scene = context_.GetScene();
    if (!scene)
        return false;
    DmData::Camera base = scene->GetBaseCamera();
    base.CopyPerspective(scene->GetCamera());
    return !DmData::CamerasEqual(scene->GetCamera(), base);
}

// Puts the camera back to the scene's base camera and records the move for undo. If the two are
// already equal it returns early, keeping the selection and adding no undo step.
void DmViewWindow::ResetCameraPosition() {
    DmData::Scene* scene = context_.GetScene();
    if (!scene)
        return;
    context_.EnterReadyState(0);
    const DmData::Camera base = scene->GetBaseCamera();
    if (DmData::CamerasEqual(scene->GetCamera(), base))
        return;
    if (DmData::SelectionHolder* selection = context_.GetSelection())
        selection->Clear();
    // Leaves a side view before the command is built, so that the view's own camera steps stay out
    // of the undo step and viewDirection_ matches the new position.
    ViewFrom(0);
    DmData::Camera& camera = scene->GetCamera();
    auto command = std::make_unique<MoveCameraCmd>(camera);
    camera = base;
    if (CommandHistory* history = context_.GetHistory())
        history->RecordAndCaptureBefore(std::move(command), kMoveCameraText);
    context_.SetModified(true);
    context_.UpdateAllViews();
}

// Common path of the lighting setters. The change is made here between two captures and then
// recorded, not executed, so the history does not have to apply it. Without a history the change
// still takes effect but cannot be undone.
void DmViewWindow::ChangeLighting(const std::function<void(DmData::Scene&)>& change, unsigned undoTextId) {
    DmData::Scene* scene = context_.GetScene();
    if (!scene)
        return;
    auto command = std::make_unique<SetLightingCmd>(scene);
    command->CaptureBefore();
    change(*scene);
    command->CaptureAfter();
    if (CommandHistory* history = context_.GetHistory())
        history->Record(std::move(command), undoTextId);
    context_.SetModified(true);
    context_.UpdateAllViews();
}

void DmViewWindow::SetAmbientLight(double strength) {
    ChangeLighting([strength](DmData::Scene& scene) { scene.SetAmbientLightStrength(strength); }, 3060);
}

void DmViewWindow::SetLightStrength(int light, double strength) {
    ChangeLighting([=](DmData::Scene& scene) { scene.SetLightStrength(light, strength); }, 3061);
}

void DmViewWindow::SetLightPosition(int light, double x, double y, double z) {
    ChangeLighting(
        [=](DmData::Scene& scene) {
            // Both calls belong to one change, so a single undo takes back the position and the
            // raised strength together. A strength of 0 becomes 0.3, while 0.05 stays.
            scene.SetLightDirection(light, x, y, z);
            // Exactly off: a medium light, so that the new position shows.
            if (scene.GetLightStrength(light) == 0.0)
                scene.SetLightStrength(light, 0.3);
        },
        3062);
}

// ---- pictures --------------------------------------------------------------------------------

namespace {

// The picture scaled to the size, in the type of the MIME type; the message
// id of the step that failed, 0 when written.
unsigned ConvertPictureFile(const std::string& from, const std::string& to, const std::string& mimeType,
                            Desktop::Size size) {
    const std::unique_ptr<DmRenderer::GdiplusBitmap> source = DmRenderer::LoadGdiplusBitmap(from);
    if (!source)
        return 2052;
    // QImage uses this memory without copying it, so the vector must live as long as the image. A
    // row takes 4 bytes for each pixel.
    std::vector<std::uint8_t> pixels = source->Pixels();
    const QImage image(pixels.data(), source->Width(), source->Height(), source->Width() * 4,
                       QImage::Format_ARGB32);
    QImage scaled = image.scaled(size.cx, size.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
    if (scaled.isNull() || scaled.width() != size.cx || scaled.height() != size.cy)
        return 2053;
    // The rows are packed without gaps: at a width of 100, row 2 starts at byte 800.
    std::vector<std::uint8_t> rows(static_cast<size_t>(size.cx) * size.cy * 4);
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(rows.data() + static_cast<size_t>(y) * size.cx * 4, scaled.constScanLine(y),
                    static_cast<size_t>(size.cx) * 4);
    const std::unique_ptr<DmRenderer::GdiplusBitmap> target =
        DmRenderer::GdiplusBitmap::FromPixels(size.cx, size.cy, rows.data());
    if (!target || !DmRenderer::SaveGdiplusImage(target.get(), to, mimeType))
        return 2054;
    return 0;
}

} // namespace

void DmViewWindow::SaveAsPicture() {
    DmData::Scene* scene = context_.GetScene();
    if (!scene || !link_ || !frame_ || !frame_->IsFrameVisible())
        return;
    Desktop::Size screen, picture;
    if (!link_->ComputeImagePixelSize(frame_->GetInnerWindowRect(), screen, picture))
        return;
    DmRenderer::SaveAsImageSizeDlg sizeDialog(picture.cx, picture.cy);
    if (sizeDialog.DoModal() != Ui::IdOk)
        return;
    const Desktop::Size chosen{sizeDialog.Fields().resultWidth, sizeDialog.Fields().resultHeight};
    std::string path, mimeType;
    // An animated picture is written as it is made: a GIF of the size.
    if (scene->GetAnimationEffect().IsActive()) {
        if (ShowSavePictureDialog(true, path, mimeType))
            link_->WriteImageFile(path, screen, chosen);
        return;
    }
    if (!ShowSavePictureDialog(false, path, mimeType))
        return;
    // The picture goes to a temporary file first and is then scaled and converted to the chosen
    // type. If making it fails, the conversion is skipped and the chosen file is not touched.
    const std::string temporary = DmData::MakeTempFileName();
    if (link_->WriteImageFile(temporary, screen, chosen))
        if (const unsigned failure = ConvertPictureFile(temporary, path, mimeType, chosen))
            DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(failure),
                                                          DmControl::MbOk | DmControl::MbIconError);
    std::error_code ignored;
    // With an error_code this form reports a failure there and does not throw, so a file that
    // cannot be removed does not disturb the save.
    std::filesystem::remove(temporary, ignored);
}

// ---- help ------------------------------------------------------------------------------------

void DmViewWindow::ShowHelp() {
    // The help pages lie beside the program and open in the user's browser.
    OpenHelpTopic("index");
}

bool DmViewWindow::ChooseFont(const DmData::LOGFONT& initial, DmData::LOGFONT& chosen) {
    return ShowFontDialog(initial, chosen);
}

bool DmViewWindow::EditLineSpacing(RichText::ParaFormat& format) {
    return LineSpacingDlg(format, this).exec() == QDialog::Accepted;
}

void DmViewWindow::ShowAbout() {
    AboutDlg(this).exec();
}

// ---- ending an edit ---------------------------------------------------------------------------

void DmViewWindow::RefuseEdit() {
    SessionLink* link = link_;
    link_ = nullptr; // nothing was opened: nothing to place, restore or unmark
    FinishSession(false, false);
    // Given back because the next start of an edit asks the link again for a selected picture.
    link_ = link;
}

// force places the picture even if nothing was modified, and draft counts only then; without force
// the scene's own setting decides the quality.
void DmViewWindow::ApplyChanges(bool force, bool draft) {
    FinishSession(force, draft);
}

// An unmodified document closes without a question, and an answer other than Yes keeps the edit
// running.
void DmViewWindow::AskAndDiscardChanges() {
    if (document_.IsModified() && DmControl::GetMessageBoxService().ShowMessage(
                                      DmControl::LoadResourceString(2008),
                                      DmControl::MbYesNo | DmControl::MbIconQuestion) != DmControl::IdYes)
        return;
    DiscardChanges();
}

void DmViewWindow::DiscardChanges() {
    // Clearing the flag is what discards the changes: FinishSession, called without force, then
    // restores the edited picture and places no new one. The state is left first, so that a flag
    // set by leaving it is cleared as well.
    context_.EnterReadyState(0);
    document_.SetModifiedFlag(false);
    if (frame_)
        frame_->SetResized(false);
    FinishSession(false, false);
}

// Ends the edit in a fixed order: leave the state, drop history and selection, return to the front
// view, place or restore the picture, remove the marker, hide the frame, then empty the scene.
// With a hidden frame the placing part is skipped, but the emptying still runs.
void DmViewWindow::FinishSession(bool force, bool draft) {
    // Placing the picture pumps events; a second request meanwhile does
    // nothing.
    if (finishing_)
        return;
    finishing_ = true;
    if (editEndNotice_)
        editEndNotice_();
    editStartDialogs_.Close();
    DmData::Scene* scene = context_.GetScene();
    context_.EnterReadyState(0);
    // Commands and selection can point to items of the scene, so both are cleared before the scene
    // is reset below.
    if (CommandHistory* history = context_.GetHistory())
        history->Clear();
    if (DmData::SelectionHolder* selection = context_.GetSelection())
        selection->Clear();
    // The picture is made from the real camera, not a side view's.
    if (viewDirection_ != 0) {
        const DmControl::UserOptions* options = context_.GetUserOptions();
        SetViewDirection(options && options->GetInFlyingMode(), 0, true);
    }
    if (frame_ && frame_->IsFrameVisible()) {
        frame_->SetSessionActive(false);
        const Desktop::Rect area = frame_->GetInnerWindowRect();
        // The presentation may have gone meanwhile (its deck closed, the
        // picture's slide deleted): the reason is shown and the edit ends;
        // the marker goes in any case.
        const auto showFailure = [](const std::exception& failure) {
            DmControl::GetMessageBoxService().ShowMessage(failure.what(),
                                                          DmControl::MbOk | DmControl::MbIconError);
        };
        try {
            if (document_.IsModified() || force) {
                if (scene)
                    scene->StoreNewPictures();
                // PlacePicture takes the opposite sense. With force and draft false it gets true;
                // without force, a scene in draft quality gives false.
                const bool draftQuality = force ? draft : (scene && scene->IsDraftQuality());
                if (link_)
                    link_->PlacePicture(!draftQuality, area);
            } else {
                if (DmRenderer::Renderer* renderer = context_.GetRenderer())
                    renderer->Detach(true);
                if (link_)
                    link_->RestoreEditedPicture();
            }
        } catch (const std::exception& failure) {
            showFailure(failure);
        }
        // Cleared even after a failure, so that the modified mark of this edit does not carry over
        // to the next.
        document_.SetModifiedFlag(false);
        // A try block of its own, so that an exception while placing the picture does not keep the
        // marker from being removed.
        try {
            if (link_)
                link_->RemoveFrameMarker();
        } catch (const std::exception& failure) {
            showFailure(failure);
        }
        frame_->HideFrame();
        editActive_ = false;
        // The side panel learns that the edit ended.
        if (const Windows::Handle panel = Windows::FindWindow(std::nullopt, std::string(kPanelTitle)))
            Windows::PostMessage(panel, Windows::WM_APP + 5);
    }
    // Detached before the reset below, so that no render works on a scene that is being emptied.
    if (DmRenderer::Renderer* renderer = context_.GetRenderer())
        renderer->Detach(true);
    if (scene)
        scene->Reset();
    if (DmData::Dioramix* description = context_.GetImageDescription())
        description->Reset();
    if (frame_)
        frame_->BeginSession();
    // Marks viewport and render as due for the next edit. No update() is requested here, so the
    // draw waits until the window is painted again.
    viewportPending_ = true;
    renderPending_ = true;
    frameOffsetPending_ = false;
    finishing_ = false;
}

} // namespace DmView
