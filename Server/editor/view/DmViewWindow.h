#pragma once
#include "Server/editor/dialogs/EditStartDialogs.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/render/core/DeviceContext.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace DmControl {
class Context;
}
namespace DmData {
class Dib24;
class Scene;
} // namespace DmData

namespace DmView {

class DmDoc;
class EditorCommands;
class EditorFrame;
class SessionLink;

// The window the scene is drawn in. The rendering thread draws offscreen
// and hands each picture to the view's device context; the view shows the
// latest one, so the quick pass appears at once and the refined passes
// follow while the user does nothing. Mouse, keyboard, timer, cursor and
// context-menu input goes to the context's current interaction state once
// the renderer is attached; the view holds no interaction logic.
class DmViewWindow : public QWidget, public EditorView {
public:
    // Render modes: idle, items dragged or nudged, camera moved by keys.
    static constexpr int kRenderIdle = 4;
    static constexpr int kRenderDragging = 5;
    static constexpr int kRenderCameraKeys = 6;

    explicit DmViewWindow(DmDoc& document, QWidget* parent = nullptr);
    ~DmViewWindow() override;

    void SetFrame(EditorFrame* frame) { frame_ = frame; }
    EditorFrame* GetFrame() const { return frame_; }
    // The menu and toolbar commands that posted commands and context menus
    // run. Not owned.
    void SetCommands(EditorCommands* commands) { commands_ = commands; }

    // The presentation the edits open pictures from and place them into;
    // null for none (every edit starts an empty picture). Not owned.
    void SetSessionLink(SessionLink* link) { link_ = link; }
    // Called as each edit starts (the splash screen and the session count).
    void SetEditStartNotice(std::function<void()> notice) { editStartNotice_ = std::move(notice); }
    // Called once the first paint of an edit is over (the values of a chart
    // with sample data are asked for there), and as an edit ends, before
    // the scene is emptied (windows that show the scene close).
    void SetEditStartedNotice(std::function<void()> notice) { editStartedNotice_ = std::move(notice); }
    void SetEditEndNotice(std::function<void()> notice) { editEndNotice_ = std::move(notice); }
    // Called as the view shows a new picture of the edit, with its number in
    // the edit: 1 the attached renderer's clear colour, 2 the quick picture,
    // 3 the first refined one, then the anti-aliasing passes and every
    // picture after a change.
    void SetPictureShownNotice(std::function<void(long)> notice) { pictureShownNotice_ = std::move(notice); }

    // Ending the edit: the picture written (force: also when nothing
    // changed; draft: at draft quality), or the changes dropped.
    virtual void ApplyChanges(bool force, bool draft);
    virtual void DiscardChanges();
    // Discard Changes: asks first when something changed.
    void AskAndDiscardChanges();
    // Ends an edit whose picture could not be opened, leaving the
    // presentation as it was.
    void RefuseEdit();
    virtual void FinishSession(bool force, bool draft);
    // The user moved or resized the frame: the picture goes where the view
    // is.
    void PictureFollowsFrame();
    // The user moved the frame without changing its size: the picture moves
    // by as many pixels and keeps its size.
    void PictureMovesWithFrame(int dx, int dy);
    // The frame's edges are about to move by these pixels (left, right, top,
    // bottom): the items keep their place on the screen and the picture
    // goes where the view will be.
    void MoveFrameEdges(float left, float right, float top, float bottom);
    // The frame see-through in the front view when the user asked for it.
    void ApplyTransparentWindow();
    bool SupportsTransparentWindow() const;
    // The see-through background's option; it takes effect at the next
    // start of the editor.
    void SetWindowTransparency(bool on, int percent);
    // What the renderer's pixel format lacks; true when anything.
    bool CheckDisplaySettings(bool& noAcceleration, bool& noDoubleBuffer, bool& noAccumulation) const;
    // Writes the picture into a picture file of a size and type the user
    // chooses.
    void SaveAsPicture();
    // Help and About.
    void ShowHelp();
    void ShowAbout();
    // The text dialogs the states ask for.
    bool ChooseFont(const DmData::LOGFONT& initial, DmData::LOGFONT& chosen) override;
    bool EditLineSpacing(RichText::ParaFormat& format) override;

    // What the screen shows, for the see-through background; null when it
    // cannot be had. The default grabs the primary screen.
    using DesktopGrabber = std::function<std::unique_ptr<DmData::Dib24>()>;
    void SetDesktopGrabber(DesktopGrabber grabber) { grabDesktop_ = std::move(grabber); }

    // The next paint draws the scene again.
    void Invalidate();
    // Draws the scene now when it was invalidated (tests and the benchmark
    // call it instead of waiting for the event loop).
    void PaintNow();

    bool IsEditActive() const { return editActive_; }
    // The client size and the scene's scale to the renderer.
    virtual void UpdateViewport();
    virtual void UpdateRendererBackground();

    int NextTimerId();
    void SetTimer(unsigned id, int milliseconds);
    int GetRenderMode() const { return renderMode_; }
    int GetWaitCount() const { return waitCount_; }

    // Side views: 0 front, 1 left, 2 right, 3 above, 4 below, 5 back. A side
    // view turns the scene camera for a while; apply false enters the new
    // direction without leaving the current one (a freshly loaded camera).
    void SetViewDirection(bool flying, int direction, bool apply);
    int GetViewDirection() const { return viewDirection_; }
    // The direction from the menu: chosen again it is entered again.
    void ViewFrom(int direction);
    // Not undoable; every perspective preset goes through here.
    void SetPerspectivePreset(double x, double y);
    // The camera back to the one the picture was loaded with, as one undo
    // step; CanResetCamera ignores the perspective.
    void ResetCameraPosition();
    bool CanResetCamera() const;
    // Lighting presets, each one undo step. A position chosen for a light
    // that is off switches it on.
    void SetAmbientLight(double strength);
    void SetLightStrength(int light, double strength);
    void SetLightPosition(int light, double x, double y, double z);

    // Pictures shown so far, and whether the last one is the refined one.
    long ShownPictureSerial() const { return shownSerial_; }

    // EditorView
    void ShowWaitCursor() override;
    void RemoveWaitCursor() override;
    void BackgroundChanged() override;
    void SetAutosize(bool autosize) override;
    bool WasResized() const override;
    int StartTimer(unsigned milliseconds) override;
    void KillTimer(int id) override;
    void SetRenderMode(int mode) override { renderMode_ = mode; }
    void ShowFormatDialog() override;
    void PostCommand(int id) override;
    void ToggleViewFrom(int direction) override;
    void SetFlyingFrontView() override;
    std::optional<Desktop::Point> GetCursorClientPos() const override;
    Desktop::Point ClientToScreen(Desktop::Point point) const override;
    Desktop::Point ScreenToClient(Desktop::Point point) const override;
    void ShowContextMenu(int menu, Desktop::Point at) override;

    DmDoc& GetDocument() const { return document_; }
    // Edit flags back to the state before an edit.
    void ResetEditFlags();
    void SetEditActive(bool active) { editActive_ = active; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The view's top-left corner where it stands for the slide, in screen pixels.
    Desktop::Point PlaceOrigin() const;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // The paint: starts an edit when none is active, then draws.
    virtual void OnDraw();
    // Attaches the renderer when needed and draws the scene.
    virtual void Render();
    // The start of an edit; true when one started.
    virtual bool StartEdit();
    // The rest of the start, with the renderer attached: selected
    // shapes converted, the frame marker, the front view, the only item
    // selected, the side panel told.
    void FinishStart();

private:
    bool IsAttached() const;
    // Attaches the renderer to the view when it is not; false without a
    // renderer or a scene.
    bool AttachRenderer();
    void ShowLatestPicture();
    void UpdateCursor();
    void KeyEvent(QKeyEvent* event);
    void RouteButton(QMouseEvent* event, bool down);
    void ChangeLighting(const std::function<void(DmData::Scene&)>& change, unsigned undoTextId);
    // The see-through background: the frame steps aside while the
    // presentation repaints, the screen is captured and the frame comes back.
    void CaptureDesktop();

    DmDoc& document_;
    DmControl::Context& context_;
    EditorFrame* frame_ = nullptr;
    EditorCommands* commands_ = nullptr;
    SessionLink* link_ = nullptr;
    std::function<void()> editStartNotice_;
    std::function<void()> editStartedNotice_;
    std::function<void()> editEndNotice_;
    std::function<void(long)> pictureShownNotice_;
    // The serial of the last picture shown before the edit started.
    long editSerialBase_ = 0;
    bool finishing_ = false;
    bool markerWanted_ = false;
    bool frameOffsetPending_ = false;
    bool startedEmpty_ = false;
    EditStartDialogs editStartDialogs_;
    DmRenderer::DeviceContext dc_;
    QTimer* pictureTimer_ = nullptr;
    std::map<unsigned, QTimer*> timers_;

    bool editActive_ = false;
    bool painting_ = false;
    bool renderPending_ = true;
    bool viewportPending_ = true;
    int renderMode_ = kRenderIdle;
    int waitCount_ = 0;
    int timerIdCounter_ = 0;
    int viewDirection_ = 0;
    double savedPerspectiveX_ = 0.0;
    double savedPerspectiveY_ = 0.0;
    long shownSerial_ = 0;
    std::shared_ptr<const DmRenderer::DeviceContext::Picture> shown_;
    DesktopGrabber grabDesktop_;
    bool capturing_ = false;
};

} // namespace DmView
