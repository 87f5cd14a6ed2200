#pragma once
#include "Platform/office/host/AddInInterface.h"
#include "Platform/office/model/Application.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QListWidget;
class QSplitter;
class QToolBar;
class QAction;

namespace Office {

class Host;
class SlideView;

// The host's frame window for one document window (or, with none open, the
// empty frame): the command bars as menus and toolbars, the slide list and
// the slide. Its moves, sizes, activation, minimising and closing go to the
// add-ins' frame filter (which may hold some back) and to the window broker,
// where the other programs find the host's frame.
class FrameWindow : public QMainWindow {
public:
    FrameWindow(Host& host, std::shared_ptr<DocumentWindow> window);
    ~FrameWindow() override;

    const std::shared_ptr<DocumentWindow>& Window() const { return window_; }
    SlideView* View() const { return view_; }
    // Shows the command bars as they are now.
    void UpdateBars();
    // Shows the current slide, list and title; draws again what changed.
    void Refresh(bool force = false);
    // Runs a built-in control's own action.
    void RunBuiltIn(const std::shared_ptr<CommandBarItem>& control);
    // Tells the broker and the document window where the frame stands.
    void Publish();
    // Places the frame where the program's frame properties say (a program
    // set them): not a drag, so no filter holds it back.
    void Place();
    // Closes without asking anyone (the host ends).
    void CloseQuietly();
    // The action shown for a control (the first, when several show it).
    QAction* ActionOf(const std::shared_ptr<CommandBarItem>& control) const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Item = std::shared_ptr<CommandBarItem>;
    bool Filter(FrameMessage message);
    // The frame moved or changed size: held back or passed on.
    void Moved(bool sized);
    std::string BarsStructure() const;
    void RebuildBars();
    void AddControls(QWidget* owner, const std::vector<Item>& controls, bool inMenu);
    void ShowControl(QAction* action, const Item& control, bool inMenu);
    void Click(const Item& control);
    void RefreshSlideList();
    // Closes the presentation, asking whether to save changes; false when
    // the user cancelled.
    bool ClosePresentation();
    void OpenFile();
    void SaveAs();

    Host& host_;
    std::shared_ptr<Application> app_;
    std::shared_ptr<DocumentWindow> window_;
    QSplitter* split_ = nullptr;
    QListWidget* slides_ = nullptr;
    SlideView* view_ = nullptr;
    std::vector<QToolBar*> toolbars_;
    std::multimap<const CommandBarItem*, QAction*> actions_;
    std::map<const QAction*, bool> inMenu_;
    std::string structure_;
    std::uint64_t listRevision_ = ~0ull;
    int listCount_ = -1;
    // Where the frame stood after the last move or size that passed.
    QRect placed_;
    // Where a program asked the frame to go, and the state it asked for.
    QRect expected_;
    bool stateByProgram_ = false;
    bool quiet_ = false;
    bool restoring_ = false;
    Qt::WindowStates lastState_;
};

} // namespace Office
