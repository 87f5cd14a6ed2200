#pragma once
#include "Panel/app/CThumbNailControl.h"
#include "Panel/app/ChartWizard.h"
#include "Panel/app/ExplorerBar.h"
#include "Panel/app/LibraryPanes.h"
#include "Panel/core/ActionDispatcher.h"
#include "Panel/core/CAppBarMngr.h"
#include "Panel/core/DockingGeometry.h"
#include "Panel/core/PPTEventSink.h"
#include "Panel/core/PanelAutomation.h"
#include "Panel/core/PanelCommandLineInfo.h"
#include "Panel/core/PanelOptions.h"
#include "Panel/core/PlaceholderSteps.h"
#include "Panel/core/StripArea.h"
#include "Platform/windows/TitledWindow.h"

#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QToolBar;

namespace DioramixPanel {

// The panel's main window: a narrow tool window titled "Dioramix Panel"
// beside the presentation's frame, one pane of task groups at a time.
class MainFrame : public QWidget, public PanelTaskHost, public AppBarDesktop {
    Q_OBJECT
public:
    static constexpr const char* Title = "Dioramix Panel";
    static constexpr const char* WindowClass = "DioramixPanelFrame";

    MainFrame(Registry::Store& store, const StartState& start);
    ~MainFrame() override;

    // Starts the auto-hide thread (after the first show).
    int StartAutoHide();

    int CurrentPane() const { return currentPane_; }
    void ShowPane(int pane) override;
    ExplorerBar& Bar() { return *bar_; }
    ExplorerBar& EditingBar() { return *editingBar_; }
    // The strips below the groups of the chart panes (type, style, chart);
    // null for the library's, which the library panes keep.
    CThumbNailControl* Strip(StripArea::Strip which);
    QToolBar& ToolBar() { return *toolBar_; }
    CRichToolTipCtrl& ToolTip() { return *tip_; }
    // Lays the strip area of the current pane out again.
    void RelayoutPaneControls();
    // Placeholders, new images and list conversion.
    PlaceholderSteps& Placeholders() { return placeholders_; }
    ChartWizard& Charts() { return *charts_; }
    LibraryPanes& Library() { return *library_; }
    Windows::Handle Handle() const { return registered_ ? registered_->GetHandle() : 0; }
    bool PowerPointReady() const { return pptReady_; }
    // The installer's start asked for the guide: it starts once, when the
    // presentation program is first found ready.
    void RequestGuide() { guideRequested_ = true; }
    // Started by the add-in: its host was running, so a host missing at the
    // first show has ended, and the panel ends too (a panel started by hand
    // waits for one).
    void EndWithoutHost() { endWithoutHost_ = true; }

    // One posted message, as it arrives.
    void OnPostedMessage(std::uint32_t message);
    // A task link of a group was clicked.
    void OnLink(int group, int command);
    // The presentation program's selection changed.
    void OnSelectionChanged();
    bool EventSinkConnected() const { return eventSink_.Connected(); }

    // PanelPrompts
    void Message(const std::string& text, Icon icon) override;
    bool AskYesNo(const std::string& text) override;
    // PanelTaskHost
    void EmptyLibraryFilter() override { libraryFilter_ = 0; }
    bool StartEditor(const std::string& editorSwitch) override;

    // AppBarDesktop (the auto-hide thread's view of the frame)
    int ScreenWidth() override;
    int ScreenHeight() override;
    bool FrameVisible() override { return visible_; }
    Rect FrameRect() override;
    void PlaceFrame(int x, int y, int width, int height) override;
    void BringToTop() override;
    std::int64_t TickMs() override;
    void SleepMs(int ms) override;
    bool StartWatcher(CAppBarMngr& thread, int width, int edge) override;
    void StopWatcher() override { watcher_.stop(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DrainMessages();
    void PostAction(int code) { actions_.PostAction(code); }
    // Timer 1: waits for the presentation program, then notices its end.
    void OnPollTimer();
    bool CheckPowerPointReady();
    void OnPowerPointGone();
    void ConnectAddIn(bool quiet);
    void RecheckAddIn();
    void ShowStartPane();
    void CreateCommandBars();
    void LayoutStripArea();
    // Hides the strips of the other panes; the current pane's, or null.
    CThumbNailControl* HideOtherStrips();
    void ConnectEventSink();
    void ActivatePane(int pane);
    void ShowPaneOrConvert(int pane);
    void UpdatePaneControls();
    void RefreshForSelection();
    void PlaceAtWorkAreaEdge();
    bool DockBesidePowerPoint();
    void FollowPowerPointFrame();
    void RaisePowerPoint();
    void SavePowerPointPlacement();
    // A task begun from the add-in or a start flag: the host's placement is
    // kept for its end.
    void MarkTasks(bool list, bool chart);
    void RestorePowerPointPlacement();
    void HidePanel();
    void WidenPowerPointToPanel();
    void OnEditingStarted();
    void OnEditingFinished();
    void LeaveEditingView();
    // The keyboard goes to the current pane's gallery, else to the groups.
    void FocusPaneControl();
    void ToggleAutoHide();
    bool RunEditorInSlideView(const char* editorSwitch, bool quiet);
    void EditorStart(const char* editorSwitch, bool quiet, const char* failure);
    // The chart's placeholder on the slide and the editor started on it.
    bool InsertChart(const std::string& chartXml);
    // A placeholder inserted and the editor started for a task; its mark
    // moves into the restore after the edit.
    bool InsertForTask(bool& taskMark, const std::string& text, const std::string& name,
                       const std::string& xml, double width, double height);
    void DeleteDataSlide();
    void NotAvailable();
    bool InsertLibraryPlaceholder(const std::string& name, const std::string& xml, double width,
                                  double height);
    void ShowGettingStartedIfAsked();
    Windows::Handle FindPowerPointFrame() const;
    void SyncBroker();
    void Register();
    // Registered with the window list of the program running now.
    bool RegisteredHere() const;

    Registry::Store& store_;
    PanelOptions options_;
    StartState start_;
    ExplorerBar* bar_ = nullptr;
    LibraryPanes* library_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    ChartWizard* charts_ = nullptr;
    QComboBox* paneBox_ = nullptr;
    QAction* keepVisible_ = nullptr;
    ExplorerBar* editingBar_ = nullptr;
    CRichToolTipCtrl* tip_ = nullptr;
    bool relayoutNeeded_ = true;
    std::unique_ptr<Windows::TitledWindow> registered_;
    ActionDispatcher actions_;
    PlaceholderSteps placeholders_{*this};
    QTimer actionTimer_, pollTimer_, watcher_;
    std::unique_ptr<CAppBarMngr> appBar_;
    std::unique_ptr<EdgeWatchRule> edgeRule_;
    PPTEventSink eventSink_;

    int currentPane_ = 0, previousPane_ = 0, pendingPane_ = 0;
    int libraryFilter_ = 0;
    bool shown_ = false, pptReady_ = false, pptResized_ = false;
    bool panesEnabled_ = true, keepVisibleEnabled_ = true, editing_ = false;
    bool markListTask_ = false, markChartTask_ = false, restoreAfterEdit_ = false;
    std::optional<PanelRect> panelRect_;
    std::optional<PanelRect> savedPowerPoint_; // normal placement kept by a task mark
    bool guideRequested_ = false;
    bool notRunningSaid_ = false, endWithoutHost_ = false;
    int snapBacks_ = 0; // moves undone in a row
    std::atomic<bool> visible_{false};
    std::atomic<int> rectLeft_{0}, rectTop_{0}, rectRight_{0}, rectBottom_{0};
};

} // namespace DioramixPanel
