#pragma once
#include "Platform/ui/CustomizeDialog.h"
#include "Server/editor/frame/EditorFrame.h"

#include <QMainWindow>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QToolBar;

namespace DmView {

class DmDoc;
class DmViewWindow;
class EditorBars;
class EditorCommands;

// The editor's top-level window: the view as its client, the menu bar and
// six toolbars around it. It stands over the picture being edited, hides
// at the end of each edit (the process stays resident) and keeps the
// toolbar layout between edits in the user options.
class MainFrame : public QMainWindow, public EditorFrame {
public:
    // Toolbar identifiers (their resource numbers).
    static constexpr int kStandardBar = 280;
    static constexpr int kFormattingBar = 281;
    static constexpr int kTextBar = 290;
    static constexpr int kDrawingBar = 128;
    static constexpr int kApplyBar = 271;
    static constexpr int kViewBar = 255;

    explicit MainFrame(DmDoc& document);
    ~MainFrame() override;

    DmViewWindow& GetView() const { return *view_; }
    EditorCommands& GetCommands() const { return *commands_; }
    EditorBars& GetBars() const { return *bars_; }
    QToolBar* Toolbar(int id) const;
    // Adds the control of a command (0: a separator) to the end of a bar.
    void AddControl(QToolBar& bar, int command);
    // The customise dialog of the bars, and the command that shows it
    // (modal) and stores the layout it leaves.
    std::unique_ptr<Ui::CustomizeDialog> MakeCustomizeDialog();
    void OnCustomize();
    // Told each time the frame is shown or hidden.
    void SetVisibilityNotice(std::function<void(bool)> notice) { visibilityNotice_ = std::move(notice); }

    // Moves the frame so that the view covers the rectangle (screen pixels):
    // the frame grows around it by its caption, borders and docked bars.
    void PlaceOver(const Desktop::Rect& rect) override;
    // The frame's rectangle around a picture area of the view.
    Desktop::Rect InflateByBordersAndCaption(const Desktop::Rect& rect) const;
    // Told by the presentation program that its frame window changed:
    // minimised, the editor hides; shown again, the editor comes back when
    // it was shown in this edit. While shown it moves with the slide, so
    // that it stays over the picture when the program's window moves.
    void OnPresentationFrameChanged();
    // The presentation program's frame came to the front.
    void OnPresentationFrameFocused();
    // Told when the picture area moves: the user moved or resized the frame,
    // or the frame was fitted around the view as it was shown.
    void SetMovedNotice(std::function<void()> notice) { movedNotice_ = std::move(notice); }

    // The layout of the bars as a line of text, and back.
    std::string LayoutText() const;
    bool ApplyLayoutText(const std::string& text);

    // EditorFrame
    bool IsFrameVisible() const override { return isVisible(); }
    void HideFrame() override { hide(); }
    void ShowFrame() override { show(); }
    Desktop::Rect GetInnerWindowRect() const override;
    Desktop::Point GetPlaceShift() const override { return {shift_.x(), shift_.y()}; }
    void SetSessionActive(bool active) override { sessionActive_ = active; }
    bool IsSessionActive() const override { return sessionActive_; }
    void BeginSession() override;
    void SetResized(bool resized) override { resized_ = resized; }
    bool WasResized() const override { return resized_; }
    void SetAutoSized(bool autoSized) override;
    bool SupportsLayeredWindows() const override;
    bool SetWindowTransparency(bool on) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The frame's own sizing border around its contents.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The caption and picture of a command in the customise dialog.
    Ui::CommandLook CommandLook(int command) const;
    void BuildMenus();
    void BuildToolbars();
    void FitWindowToBorders();
    // The shift that brings the outer rectangle (with the window manager's
    // caption and borders) inside the screen's work area, its top-left
    // corner first.
    QPoint ShiftOntoScreen(const QRect& outer) const;
    // Gives the Apply Changes bar a row of its own when it does not fit
    // beside the View bar, and takes the row back when it does.
    void KeepApplyBarWhole();
    // Asks to float the Standard, Formatting and Text bars docked at the top
    // when the frame would reach above the screen, and places them over the
    // picture's top-left corner.
    void UndockBarsAboveTheScreen();
    void UserMovedFrame();
    // Moves the frame by as much as the slide moved on the screen since the
    // edit was placed, keeping its size and the user's changes.
    void FollowSlide();
    // The edges of the sizing border under a point of the frame: a sum of
    // the edge flags below, 0 for none.
    int SizingEdgesAt(QPoint point) const;
    void SizeBorderTo(QPoint global, bool aboutCentre);
    QToolBar* AddBar(int id, const char* title, Qt::ToolBarArea area, std::initializer_list<int> commands);

    DmViewWindow* view_;
    std::unique_ptr<EditorCommands> commands_;
    std::unique_ptr<EditorBars> bars_;
    bool sessionActive_ = true;
    bool shown_ = false;
    bool resized_ = false;
    bool placing_ = false;
    bool autoSized_ = false;
    bool applyBarOwnRow_ = false;
    std::function<void(bool)> visibilityNotice_;
    std::function<void()> movedNotice_;
    // Border sizing: the dragged edges, the last pointer position (screen).
    enum Edge { kLeftEdge = 1, kRightEdge = 2, kTopEdge = 4, kBottomEdge = 8 };
    int sizingEdges_ = 0;
    QPoint lastSizingPoint_;
    // The picture area the view covers once the frame is shown (where it
    // stands for the picture, see GetPlaceShift), and how far the frame was
    // moved from there to keep its menus and bars on the screen.
    Desktop::Rect placed_;
    QPoint shift_;
    // The frame's own geometry when it was last placed, sized or moved.
    QRect placedGeometry_;
    // Where the slide stood on the screen when the picture area was last
    // placed or followed it; none when the program could not tell.
    std::optional<Desktop::Rect> slideOnScreen_;
};

} // namespace DmView
