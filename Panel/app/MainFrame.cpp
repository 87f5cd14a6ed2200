/*
 * Runs the panel window: it shows numbered panes of task groups, waits for PowerPoint and docks
 * beside it, and starts the editor. Links, posted messages and timers mostly store what they want
 * and post an action, which a single-shot timer runs later on the window's thread. ShowPane is the
 * common way to change panes; it rebuilds the bar and then informs the library strip and the chart
 * galleries. shown_ says the panel is meant to be on screen, which differs from being visible,
 * while pptReady_ separates waiting for PowerPoint from watching it. Work from the auto-hide and
 * event threads is queued to the window's thread.
 */
#include "Panel/app/MainFrame.h"

#include "Addin/signals/ProgramSignals.h"
#include "Panel/app/CRichToolTipCtrl.h"
#include "Panel/app/PinIcon.h"
#include "Panel/core/ProgramStart.h"
#include "Platform/windows/WindowFunctions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include <unistd.h>

namespace DioramixPanel {

namespace {

using Automation::Dispatch;
using Automation::Variant;

// QRect::right() is one less than left plus width, so the edges are computed: left 100 and width
// 200 give right 300, not 299.
PanelRect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

PanelRect FromDesktop(const Desktop::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

Desktop::Rect ToDesktop(const PanelRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The order is also a numbering: entry i of the pane box stands for pane 101 + i, both when the
// user chooses and when ShowPane sets the box. A gap or a swap here would select the wrong pane.
const int PaneNumbers[] = {101, 102, 103, 104, 105, 106, 107, 108, 109};

// A caption and a close box; no minimise or maximise: the panel keeps its
// place and size at the edge.
constexpr Qt::WindowFlags FrameFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The screen edge can be watched only on an X display; elsewhere the panel
// never slides away.
bool EdgeWatchAvailable() {
    return QGuiApplication::platformName() == "xcb";
}

} // namespace

// Builds the widgets and links every action code to its handler, but shows no pane; that waits for
// showEvent. The two callbacks in the initialiser list let the dispatcher start this window's
// timer and let the sink hand selection changes over from its own thread.
MainFrame::MainFrame(Registry::Store& store, const StartState& start)
    : QWidget(nullptr, FrameFlags), store_(store), options_(store), start_(start),
      actions_([this](int ms) { actionTimer_.start(ms); }), eventSink_([this] {
          // From the sink's reader thread to the window's.
          QMetaObject::invokeMethod(
              this, [this] { OnSelectionChanged(); }, Qt::QueuedConnection);
      }) {
    setWindowTitle(Title);
    setObjectName("panelFrame");
    resize(DockingGeometry::PanelWidth, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Needs the layout made above, because it adds the toolbar to it as the first row.
    CreateCommandBars();

    // While the editor runs, its steps and help take the place of the panes.
    editingBar_ = new ExplorerBar(this);
    editingBar_->setObjectName("editingBar");
    for (const auto& [group, caption] :
         {std::pair{146, "Instructions"}, std::pair{148, "Video tutorials"}, std::pair{147, "Help"}})
        if (TaskGroupWidget* g = editingBar_->AddPane(group, caption, -1, false, false))
            g->SetExpanded(true);
    connect(editingBar_, &ExplorerBar::LinkClicked, this, &MainFrame::OnLink);
    // Both bars have the same stretch in the layout; only one is visible at a time, and it gets
    // the room.
    editingBar_->hide();
    layout->addWidget(editingBar_, 1);

    bar_ = new ExplorerBar(this);
    bar_->setObjectName("mainBar");
    layout->addWidget(bar_, 1);
    // The callbacks are matched to FrameCalls by position. Several have the same signature, such
    // as showing a pane, removing a group and posting an action, so a swapped pair would still
    // compile and do the wrong thing.
    library_ = new LibraryPanes(store_, ProgramStart::GetProgramFolder(),
                                {[this](int pane) { ShowPane(pane); }, [this] { return currentPane_; },
                                 [this] { return previousPane_; }, [this] { UpdatePaneControls(); },
                                 [this](const std::string& text) { Message(text, Icon::Information); },
                                 [this](const std::string& text) { return AskYesNo(text); },
                                 [this](int group) { return bar_->Pane(group); },
                                 [this](int group, const std::string& caption, int position, bool special) {
                                     return bar_->AddPane(group, QString::fromStdString(caption), position,
                                                          special, true);
                                 },
                                 [this](int group) { bar_->RemovePane(group); },
                                 [this](int code) { PostAction(code); }, [this] { libraryFilter_ = 0; },
                                 [this](const std::string& name, const std::string& xml, double w, double h) {
                                     return InsertLibraryPlaceholder(name, xml, w, h);
                                 },
                                 this},
                                this);
    layout->addWidget(library_, 1);
    connect(bar_, &ExplorerBar::LinkClicked, this, &MainFrame::OnLink);
    // The chart steps' galleries lie over the bar, below the single group
    // of their panes.
    charts_ = new ChartWizard(
        this, *this, [this](int pane) { ShowPane(pane); },
        [this](const std::string& chart) { return InsertChart(chart); }, ChartWizard::ProgramChartsFolder());
    tip_ = new CRichToolTipCtrl(this);
    // The panel is not shown yet, so for a marked task this saves PowerPoint's placement before
    // docking narrows its window.
    MarkTasks(start_.markListTask, start_.markChartTask);

    actionTimer_.setSingleShot(true);
    connect(&actionTimer_, &QTimer::timeout, this, [this] { actions_.OnActionTimer(); });
    pollTimer_.setInterval(ActionDispatcher::PollTimerMs);
    connect(&pollTimer_, &QTimer::timeout, this, &MainFrame::OnPollTimer);

    actions_.SetAction(ActionDispatcher::ConnectAddIn, [this] { ConnectAddIn(false); });
    actions_.SetAction(ActionDispatcher::RecheckAddIn, [this] { RecheckAddIn(); });
    // pendingPane_ is read when the action runs, not when it is posted, so the latest request
    // wins.
    actions_.SetAction(ActionDispatcher::ActivatePane, [this] { ActivatePane(pendingPane_); });
    actions_.SetAction(ActionDispatcher::GoToPane, [this] { ShowPane(pendingPane_); });
    actions_.SetAction(ActionDispatcher::ConvertBulletList, [this] { placeholders_.ConvertBulletList(); });
    actions_.SetAction(ActionDispatcher::ConvertShapes, [this] { placeholders_.ConvertShapes(); });
    actions_.SetAction(ActionDispatcher::NewImage, [this] { placeholders_.NewImage(); });
    actions_.SetAction(ActionDispatcher::NewImageOnNewSlide, [this] { placeholders_.NewImageOnNewSlide(); });
    actions_.SetAction(ActionDispatcher::EditImage,
                       [this] { EditorStart("/Edit", false, "Failed to edit the Dioramix image."); });
    actions_.SetAction(ActionDispatcher::ImproveAllImages, [this] {
        EditorStart("/ImproveQualityAll", false, "Failed to improve image quality.");
    });
    actions_.SetAction(ActionDispatcher::UpdateAndImproveAllImages, [this] {
        EditorStart("/UpdateAndImproveAll", false, "Failed to improve image quality.");
    });
    // Runs quietly and has no failure text, so nothing is said when the editor cannot be started.
    actions_.SetAction(ActionDispatcher::RemoveUnusedPictures,
                       [this] { EditorStart("/CompressData", true, nullptr); });
    actions_.SetAction(ActionDispatcher::DeleteDataSlide, [this] { DeleteDataSlide(); });
    actions_.SetAction(20, [this] { charts_->FromPowerPointTable(); });
    actions_.SetAction(21, [this] { charts_->FromExcelCells(); });
    actions_.SetAction(22, [this] { charts_->FromTypedValues(); });
    for (const int code : {19, 26})
        actions_.SetAction(code, [this] { NotAvailable(); });
    actions_.SetAction(12, [this] { library_->InsertChosenImage(); });
    actions_.SetAction(13, [this] { library_->BackToLibrary(); });
    actions_.SetAction(14, [this] { library_->InsertSelectedSlides(); });
    // The online library.
    actions_.SetAction(3, [this] { library_->UpdateLibraryImages(); });
    actions_.SetAction(4, [this] { library_->AddToUserImages(); });
    actions_.SetAction(23, [this] { library_->ShowOnlineLibrary(); });
    actions_.SetAction(24, [this] { library_->DownloadSelected(); });
    actions_.SetAction(25, [this] { library_->DownloadAll(); });

    // Samples the cursor at each tick and passes on only a nonzero answer from the rule. The timer
    // is started by StartWatcher, once there is a rule to ask.
    connect(&watcher_, &QTimer::timeout, this, [this] {
        if (!appBar_ || !edgeRule_)
            return;
        const std::uint32_t ask = edgeRule_->Sample(QCursor::pos().x(), ScreenWidth(), TickMs());
        if (ask)
            appBar_->PostThreadMessage(ask);
    });
    Register();
}

void MainFrame::CreateCommandBars() {
    toolBar_ = new QToolBar("Dioramix Panel Toolbar", this);
    toolBar_->setObjectName("panelToolbar");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(16, 16));
    paneBox_ = new QComboBox(toolBar_);
    paneBox_->setObjectName("paneBox");
    paneBox_->setEditable(false);
    paneBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const int pane : PaneNumbers) {
        const PaneTables::Pane* p = PaneTables::FindPane(pane);
        paneBox_->addItem(p ? p->title : "");
    }
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // ShowPane can set the box without being called again. Index 3 shows pane 104.
    connect(paneBox_, &QComboBox::activated, this, [this](int index) {
        if (panesEnabled_)
            ShowPane(101 + index);
    });
    toolBar_->addWidget(paneBox_);
    keepVisible_ = toolBar_->addAction(PinIcon(), "Keep the panel visible");
    keepVisible_->setObjectName("keepVisible");
    keepVisible_->setCheckable(true);
    keepVisible_->setToolTip("Keep the panel visible");
    // The triggered signal is not sent by setChecked, so showEvent and ToggleAutoHide can update
    // the check mark without toggling the option again.
    connect(keepVisible_, &QAction::triggered, this, [this] {
        if (keepVisibleEnabled_)
            ToggleAutoHide();
    });
    if (!EdgeWatchAvailable()) {
        // Where the panel cannot slide away it is always kept visible.
        keepVisible_->setVisible(false);
        // The stored option is turned off as well, because the docking code reads the option and
        // not the button.
        options_.WriteAutoHideOption(false);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(toolBar_);
}

// Null means that the pane has no strip laid over the bar; callers must check for it.
CThumbNailControl* MainFrame::Strip(StripArea::Strip which) {
    switch (which) {
    case StripArea::Strip::Type:
        return charts_->Gallery(ChartInsertion::TypePane);
    case StripArea::Strip::Style:
        return charts_->Gallery(ChartInsertion::StylePane);
    case StripArea::Strip::Chart:
        return charts_->Gallery(ChartInsertion::ChartPane);
    default:
        return nullptr; // the library panes keep their own
    }
}

// Postpones the placing to the next turn of the event loop, when pending geometry changes have
// been made. The flag lets a paint that comes earlier place the strip at once.
void MainFrame::RelayoutPaneControls() {
    relayoutNeeded_ = true;
    QPointer<MainFrame> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->LayoutStripArea();
    });
}

// Returns the current pane's strip without showing it. On a pane without a strip the result is
// null, and all three galleries are hidden.
CThumbNailControl* MainFrame::HideOtherStrips() {
    CThumbNailControl* strip = Strip(StripArea::ForPane(currentPane_).strip);
    for (const StripArea::Strip s :
         {StripArea::Strip::Type, StripArea::Strip::Style, StripArea::Strip::Chart})
        if (Strip(s) != strip)
            Strip(s)->hide();
    return strip;
}

// Lays the current chart gallery over the body of its pane's group. While editing, or when the
// group is absent, the gallery is hidden instead, and relayoutNeeded_ keeps its value.
void MainFrame::LayoutStripArea() {
    const StripArea::PaneStrip use = StripArea::ForPane(currentPane_);
    CThumbNailControl* strip = HideOtherStrips();
    TaskGroupWidget* group = strip && !editing_ ? bar_->Pane(use.group) : nullptr;
    if (!group) {
        if (strip)
            strip->hide();
        return;
    }
    // Measured as laid out now, not as the next layout pass would leave it.
    if (group->layout())
        group->layout()->activate();
    if (bar_->widget() && bar_->widget()->layout())
        bar_->widget()->layout()->activate();
    const QRect bar = bar_->geometry();
    const PanelRect client{bar.left(), bar.top(), bar.left() + bar.width(), bar.top() + bar.height()};
    // Group and bar are brought into the frame's coordinates, which the strip uses as a child of
    // the frame. A group at 80 whose body starts at 24 gives a body top of 104.
    const int groupTop = group->mapTo(this, QPoint(0, 0)).y();
    QWidget* control = group->Control(use.control);
    const PanelRect body{client.left, groupTop + group->BodyTop(), client.right,
                         groupTop + group->BodyBottom()};
    // Whether the group's control is shown is asked relative to the group, so the answer does not
    // depend on the frame itself being visible.
    const PanelRect area = StripArea::Area(client, body, control && control->isVisibleTo(group));
    // An area without room can come out negative; it is reduced to an empty size.
    strip->setGeometry(area.left, area.top, std::max(0, area.Width()), std::max(0, area.Height()));
    strip->show();
    strip->raise();
    strip->Relayout();
    relayoutNeeded_ = false;
}

// The sink is disconnected first so that it brings no more selection changes. The watcher stops
// before appBar_ goes, since it posts to it, and appBar_ ends while the members it asks about
// still exist.
MainFrame::~MainFrame() {
    eventSink_.Disconnect();
    watcher_.stop();
    appBar_.reset();
}

// Enters the panel in the window list under its class and title, where other programs can find it
// and post to it. The old entry is removed before the new one is made, so the panel is not listed
// twice.
void MainFrame::Register() {
    registered_.reset();
    registered_ = std::make_unique<Windows::TitledWindow>(
        WindowClass, Title, Desktop::Rect{x(), y(), x() + width(), y() + height()}, isVisible());
    QPointer<MainFrame> self(this);
    // The callback does no more than queue DrainMessages, so messages are handled on the window's
    // thread whichever thread reports them.
    registered_->SetArrivalNotify([self] {
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self)
                        self->DrainMessages();
                },
                Qt::QueuedConnection);
    });
}

// A handle alone proves nothing once the window list has been started anew, as it may be unknown
// there or belong to another window. The process number and the title must match too.
bool MainFrame::RegisteredHere() const {
    const std::optional<Windows::WindowInfo> info =
        Handle() ? Windows::GetWindowInfo(Handle()) : std::nullopt;
    return info && info->processId == static_cast<long>(::getpid()) && info->title == Title;
}

void MainFrame::DrainMessages() {
    if (!registered_)
        return;
    // Takes everything that waits, so one notification may handle several messages and a later one
    // may find none.
    while (std::optional<Windows::Message> m = registered_->PeekMessage())
        OnPostedMessage(m->message);
}

int MainFrame::StartAutoHide() {
    appBar_ = std::make_unique<CAppBarMngr>(*this);
    // The option is set before Start, so the manager begins in the right mode.
    appBar_->SetAutoHide(options_.ReadAutoHideOption());
    return appBar_->Start(DockingGeometry::PanelWidth, CAppBarMngr::RightEdge, true);
}

// --- posted messages -------------------------------------------------------

void MainFrame::OnPostedMessage(std::uint32_t message) {
    if (message == ProgramSignals::WmClose) {
        QApplication::quit();
        return;
    }
    const PanelMessageReaction r = ReactionTo(message);
    using K = PanelMessageReaction::Kind;
    switch (r.kind) {
    case K::None:
        return;
    case K::FollowFrame:
        // Before PowerPoint is ready there is no docked frame to follow.
        if (pptReady_)
            FollowPowerPointFrame();
        return;
    case K::FrameFocused:
        // Only a panel that is meant to be shown comes forward; one the user closed stays hidden.
        if (shown_) {
            show();
            raise();
        }
        return;
    case K::EditingStarted:
        OnEditingStarted();
        return;
    case K::EditingFinished:
        OnEditingFinished();
        return;
    case K::PanelButton:
        // With auto-hide the button brings the panel out at the home pane. Otherwise it puts the
        // panel away, after giving PowerPoint its width back.
        if (options_.ReadAutoHideOption()) {
            pendingPane_ = HomePane;
            PostAction(ActionDispatcher::ActivatePane);
        } else {
            WidenPowerPointToPanel();
            HidePanel();
        }
        return;
    case K::ShowPane:
        MarkTasks(r.markListTask, r.markChartTask);
        // A message without a filter leaves the earlier one in force.
        if (r.libraryFilter)
            libraryFilter_ = r.libraryFilter;
        pendingPane_ = r.pane;
        PostAction(ActionDispatcher::ActivatePane);
        return;
    }
}

void MainFrame::OnEditingStarted() {
    if (!isVisible())
        return; // nothing is marked either: the later end restores nothing
    // Set before LayoutStripArea below, which hides the chart gallery on account of it. The pane
    // box and the pin are locked until LeaveEditingView.
    editing_ = true;
    panesEnabled_ = false;
    keepVisibleEnabled_ = false;
    paneBox_->setEnabled(false);
    keepVisible_->setEnabled(false);
    bar_->hide();
    editingBar_->show();
    LayoutStripArea();
}

void MainFrame::OnEditingFinished() {
    if (!isVisible() || !editing_) {
        // An end without a start seen while visible restores nothing.
        restoreAfterEdit_ = false;
        return;
    }
    // The normal view returns before the placement is restored, because restoring may hide the
    // panel and it should be usable when next shown.
    LeaveEditingView();
    if (restoreAfterEdit_) {
        restoreAfterEdit_ = false;
        RestorePowerPointPlacement();
    }
}

void MainFrame::LeaveEditingView() {
    editing_ = false;
    panesEnabled_ = true;
    keepVisibleEnabled_ = true;
    paneBox_->setEnabled(true);
    keepVisible_->setEnabled(true);
    editingBar_->hide();
    bar_->show();
    RelayoutPaneControls();
}

// --- panes -----------------------------------------------------------------

void MainFrame::ShowPane(int pane) {
    // Every pane change passes here. The order matters: the groups are removed, currentPane_ is
    // set, the new groups are added, and then the library and the charts are told, since all of
    // these look at currentPane_.
    placeholders_.ClearConversionTarget();
    // While the library downloads, its panes show the download.
    if ((pane == 104 || pane == 105) && library_->IsDownloading())
        pane = 111;
    // The bar is emptied completely so that groups shared by two panes are added again in the new
    // pane's order.
    for (const int group : PaneTables::RemovalOrder())
        bar_->RemovePane(group);
    // The download pane passes: "Return" never leads back to it.
    if (currentPane_ != 111)
        previousPane_ = currentPane_;
    currentPane_ = pane;
    HideOtherStrips(); // at once; the pane's own is placed once laid out
    UpdatePaneControls();
    library_->ShowFor(pane, libraryFilter_);
    charts_->OnPaneShown(pane);
    // A pane the box does not list leaves it empty.
    const int index = pane - 101;
    // Pane 104 is index 3. Pane 111 would be index 10, beyond the nine entries, so the box is left
    // blank.
    paneBox_->setCurrentIndex(index >= 0 && index < paneBox_->count() ? index : -1);
    RaisePowerPoint();
}

// Can be called repeatedly for the same pane: adding a group that is present does nothing, so only
// the differences take effect.
void MainFrame::UpdatePaneControls() {
    const PaneTables::Pane* pane = PaneTables::FindPane(currentPane_);
    if (!pane)
        return;
    const Dispatch app = currentPane_ == 103 ? PanelAutomation::GetPowerPointApp() : Dispatch();
    for (const PaneTables::GroupUse& g : pane->groups) {
        // Checked on each call, so the group disappears after DeleteDataSlide has removed the
        // slide and called this method.
        if (g.body == 155 && !PanelAutomation::HasDataSlide(app)) {
            bar_->RemovePane(155);
            continue;
        }
        bar_->AddPane(g.body, g.caption ? g.caption : "", -1, false, !g.fixed);
    }
    if (currentPane_ == 111) {
        // The download's groups, by its state.
        const std::vector<int> groups = library_->DownloadGroups();
        // Groups of an earlier download state are removed before those of the present state are
        // added. When fetching turns to finished, 141 and 142 go and 144 comes.
        for (const int group : {141, 142, 143, 144})
            if (std::find(groups.begin(), groups.end(), group) == groups.end())
                bar_->RemovePane(group);
        for (const int group : groups)
            bar_->AddPane(group, "", -1, false, true);
    }
    if (currentPane_ == 110 || currentPane_ == 113)
        library_->FillInsertPane(currentPane_);
    if (currentPane_ == HomePane)
        RefreshForSelection();
    bar_->RelayoutPane(0);
    const StripArea::PaneStrip use = StripArea::ForPane(currentPane_);
    // ShowPane rebuilds the groups, so the new one needs connecting; the unique connection covers
    // calls in which the same group stayed. Folding the group moves its body, and the strip has to
    // follow.
    if (TaskGroupWidget* g = use.strip == StripArea::Strip::None ? nullptr : bar_->Pane(use.group))
        connect(g, &TaskGroupWidget::ExpandedChanged, this, &MainFrame::RelayoutPaneControls,
                Qt::UniqueConnection);
    RelayoutPaneControls();
}

// Enables the home pane's links by what is possible in PowerPoint now. The slide check runs
// quietly, since this happens on selection changes and must not open a message box each time.
void MainFrame::RefreshForSelection() {
    if (currentPane_ != HomePane)
        return;
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    const bool slidePane = PanelAutomation::IsViewType(app, 1, true);
    const bool picture = PanelAutomation::CheckSlideView(app, true, *this) != 0;
    if (TaskGroupWidget* g = bar_->Pane(139)) {
        for (const int id : {1000, 1009, 1001, 1006, 1003})
            g->SetLinkEnabled(id, picture);
        g->SetLinkEnabled(1002, slidePane);
    }
    if (TaskGroupWidget* g = bar_->Pane(168))
        g->SetLinkEnabled(1063, picture);
    if (TaskGroupWidget* g = bar_->Pane(166))
        for (const int id : {1052, 1053, 1054, 1055})
            g->SetLinkEnabled(id, picture);
}

void MainFrame::OnSelectionChanged() {
    // A hidden panel does not query PowerPoint for each selection.
    if (isVisible())
        RefreshForSelection();
}

void MainFrame::ConnectEventSink() {
    if (!eventSink_.Connect())
        Message("Failed to connect to PowerPoint.\nCould not find connection point via event GUID.",
                Icon::Information);
}

// The table of commands decides what a link does; an unknown pair of command and group is ignored.
// Most effects need only the table's parameter, and the special ones are handled by number.
void MainFrame::OnLink(int group, int command) {
    using PaneTables::Effect;
    const PaneTables::Command* c = PaneTables::FindCommand(command, group);
    if (!c)
        return;
    switch (c->effect) {
    case Effect::None:
        return;
    case Effect::PostAction:
        PostAction(c->param);
        return;
    case Effect::PendingPane:
        if (command == 32777 && !panesEnabled_)
            return;
        // Goes through the action timer instead of changing the pane here, so the bar is not
        // rebuilt while the clicked group is still handling its link.
        pendingPane_ = c->param;
        PostAction(ActionDispatcher::GoToPane);
        return;
    case Effect::ShowPane:
        ShowPane(c->param);
        return;
    case Effect::FilterShowPane:
        libraryFilter_ = c->filter;
        ShowPane(c->param);
        return;
    case Effect::Special:
        // The number 1054 is also a link in group 166, hence the test of the group. For a task
        // begun with a mark this finishes the task and gives PowerPoint its old placement;
        // otherwise it leads to the home pane.
        if (command == 1054 && group == 137) {
            if (markListTask_) {
                markListTask_ = false;
                RestorePowerPointPlacement();
            } else {
                pendingPane_ = HomePane;
                PostAction(ActionDispatcher::GoToPane);
            }
        } else if (command == 1069) {
            // Never the download pane, as ShowPane does not record 111 here.
            ShowPane(previousPane_);
        } else if (command == 1050) {
            charts_->UseSampleValues();
        } else if (command == 1056) {
            charts_->GoBack(currentPane_);
        } else if (library_->OnCommand(command)) {
        } else {
            // OnCommand has already carried out the commands it knows in the condition above; only
            // what it declined arrives here.
            NotAvailable();
        }
        return;
    }
}

void MainFrame::ActivatePane(int pane) {
    // With auto-hide the panel is brought out and pinned, so it does not slide away before it is
    // used; losing activation unpins it in changeEvent.
    if (options_.ReadAutoHideOption()) {
        activateWindow();
        if (appBar_) {
            appBar_->SetAutoHide(true);
            appBar_->Pin(true);
        }
    } else if (shown_ && isVisible()) {
        RaisePowerPoint();
    } else {
        showNormal();
        // Docking comes after showing, because the first showEvent may place the panel and so set
        // the rectangle that docking uses.
        shown_ = true;
        DockBesidePowerPoint();
    }
    ShowPaneOrConvert(pane);
}

void MainFrame::ShowPaneOrConvert(int pane) {
    // The list styles show only once the list to convert is found.
    if (pane == PlaceholderSteps::ListStylesPane) {
        if (!placeholders_.ConvertBulletList())
            ShowPane(HomePane);
        return;
    }
    ShowPane(pane);
}

// Reached once the add-in is connected. It unlocks the pane box, which OnPowerPointGone locks
// again, and then opens the pane asked for at the start.
void MainFrame::ShowStartPane() {
    ConnectEventSink();
    panesEnabled_ = true;
    if (start_.libraryFilter)
        libraryFilter_ = start_.libraryFilter;
    ShowPaneOrConvert(start_.pane);
}

// --- the presentation program ----------------------------------------------

Windows::Handle MainFrame::FindPowerPointFrame() const {
    // The classes are tried in this order and the first window found is used; 0 means that there
    // is none.
    for (const char* cls : {"PP12FrameClass", "PP11FrameClass", "PP10FrameClass", "PP9FrameClass",
                            "PP13FrameClass", "PP14FrameClass", "PP15FrameClass"})
        if (const Windows::Handle h = Windows::FindWindow(std::string(cls), std::nullopt))
            return h;
    return 0;
}

// Serves two phases with one timer: until pptReady_ it looks for PowerPoint, and afterwards it
// checks that PowerPoint is still there.
void MainFrame::OnPollTimer() {
    if (!pptReady_) {
        if (actions_.OnPollTimer([this] { return CheckPowerPointReady(); }))
            ShowGettingStartedIfAsked();
        return;
    }
    // Once found, the program is watched: it may end without a word.
    actions_.OnPollTimer([this] {
        if (PanelAutomation::GetPowerPointApp().IsEmpty())
            OnPowerPointGone();
        return true;
    });
}

void MainFrame::OnPowerPointGone() {
    // Cleared first, because the message box below runs an event loop; the poll timer would
    // otherwise report the same end again. It also sends the timer back to waiting.
    pptReady_ = false;
    eventSink_.Disconnect();
    placeholders_.ClearConversionTarget();
    // The marks and the saved placement belong to the window that has gone and must not be applied
    // to the next one.
    markListTask_ = markChartTask_ = restoreAfterEdit_ = false;
    savedPowerPoint_.reset();
    pptResized_ = false;
    // No end of editing will be reported any more, so the editing view is left here.
    if (editing_)
        LeaveEditingView();
    if (!shown_ || !isVisible()) {
        // Hidden, the panel can no longer be reached: a new program's add-in
        // starts a panel of its own.
        QApplication::quit();
        return;
    }
    panesEnabled_ = false;
    ShowPane(114); // "Opening PowerPoint."
    Message("PowerPoint has closed.\n\nThe panel waits for it to start again.", Icon::Information);
}

// True means that PowerPoint answers and the panel is docked, not that the add-in is connected;
// panes 115 and 116 cover that case. False lets the poll timer try again.
bool MainFrame::CheckPowerPointReady() {
    if (pptReady_)
        return true;
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty())
        return false;
    try {
        // Doubles as a test: a program that is still starting may refuse the call, and then it
        // counts as not ready.
        app.Put("Visible", Variant::Bool(true));
    } catch (const std::exception&) {
        return false;
    }
    // A program started after the panel (or again) has a window list of its
    // own: the panel joins it so that the add-in finds it.
    if (!RegisteredHere()) {
        Register();
        // The new entry needs the panel's present rectangle.
        SyncBroker();
    }
    DockBesidePowerPoint();
    ConnectAddIn(true);
    pptReady_ = true;
    return true;
}

// When quiet, as on the automatic connection, a failure shows pane 116; when the user asked for
// it, a message with advice appears. An add-in that is not found leads to pane 115 in both cases.
void MainFrame::ConnectAddIn(bool quiet) {
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty())
        return;
    const Dispatch addIn = PanelAutomation::FindAddIn(app);
    if (addIn.IsEmpty()) {
        ShowPane(115);
        return;
    }
    // An exception is ignored because the check that follows decides by the real state of the
    // connection.
    try {
        addIn.Put("Connect", Variant::Bool(true));
    } catch (const std::exception&) {
    }
    if (PanelAutomation::IsAddInConnected(addIn))
        ShowStartPane();
    else if (quiet)
        ShowPane(116);
    else
        Message(
            "If the \"Security Warning\" box did not appear, the security setting might be set to Very "
            "High.\n\nCheck that Dioramix is installed in a trusted location, and that in the PowerPoint "
            "security settings, the \"Trust all installed add-ins and templates\" option is set to checked.",
            Icon::Information);
}

// Only looks at the state and does not try to connect, unlike ConnectAddIn.
void MainFrame::RecheckAddIn() {
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty())
        return;
    const Dispatch addIn = PanelAutomation::FindAddIn(app);
    if (addIn.IsEmpty())
        Message("The Dioramix add-in is not loaded into PowerPoint.", Icon::Information);
    else if (PanelAutomation::IsAddInConnected(addIn))
        ShowStartPane();
    else
        ShowPane(116);
}

// False covers three cases: no PowerPoint, no suitable slide view, or an editor that did not
// start. Unless quiet, the view check is given this window for its own message.
bool MainFrame::RunEditorInSlideView(const char* editorSwitch, bool quiet) {
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    if (app.IsEmpty() || PanelAutomation::CheckSlideView(app, quiet, *this) == 0)
        return false;
    return StartEditor(editorSwitch);
}

bool MainFrame::StartEditor(const std::string& editorSwitch) {
    return ProgramStart::RunEditor(editorSwitch);
}

void MainFrame::EditorStart(const char* editorSwitch, bool quiet, const char* failure) {
    // A null failure text means that the caller wants no message.
    if (!RunEditorInSlideView(editorSwitch, quiet) && failure)
        Message(failure, Icon::Error);
}

// Charts consume the chart mark and library images the list mark; both go through InsertForTask.
bool MainFrame::InsertChart(const std::string& chartXml) {
    return InsertForTask(markChartTask_, PlaceholderSteps::ChartText, PlaceholderSteps::ChartName,
                         PlaceholderSteps::WrapImageXml(chartXml), 0, 0);
}

bool MainFrame::InsertForTask(bool& taskMark, const std::string& text, const std::string& name,
                              const std::string& xml, double width, double height) {
    // A failed insertion keeps the mark, so another try still counts as the same task.
    if (!placeholders_.InsertPlaceholder(text, name, xml, width, height))
        return false;
    // A task begun from the add-in or a start flag: the end of this edit
    // gives the presentation program its placement back.
    if (taskMark) {
        // The mark is a reference to the caller's member and is used up here, so a second
        // insertion does not restore the placement again. The restoring itself waits for
        // OnEditingFinished.
        taskMark = false;
        restoreAfterEdit_ = true;
    }
    return true;
}

void MainFrame::DeleteDataSlide() {
    if (!AskYesNo(
            "When you delete the data slide, any pictures that were inserted into a Dioramix image will not "
            "appear the next time you edit it.\n\nYou should make a copy of this presentation before "
            "deleting the data slide.\n\nAre you sure you want to delete the data slide now?"))
        return;
    try {
        // Only the slide named as the data slide: a slide of the user's whose
        // title happens to match is never deleted.
        const Dispatch slide = PanelAutomation::FindDataSlide(PanelAutomation::GetPowerPointApp(), false);
        if (!slide.IsEmpty()) {
            slide.Call("Delete");
            // Drops group 155 if no data slide is left.
            UpdatePaneControls();
        }
    } catch (const std::exception&) {
    }
}

void MainFrame::ShowGettingStartedIfAsked() {
    if (!guideRequested_)
        return;
    // Cleared before the guide runs, so it opens at most once per request.
    guideRequested_ = false;
    ProgramStart::RunGettingStartedGuide();
}

bool MainFrame::InsertLibraryPlaceholder(const std::string& name, const std::string& xml, double width,
                                         double height) {
    return InsertForTask(markListTask_, PlaceholderSteps::ImageText, name, xml, width, height);
}

void MainFrame::NotAvailable() {
    Message("This task is not available in this version of the panel.", Icon::Information);
}

// --- docking -----------------------------------------------------------------

void MainFrame::PlaceAtWorkAreaEdge() {
    // Under auto-hide the panel's position is left to the app bar.
    if (options_.ReadAutoHideOption())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const PanelRect r = DockingGeometry::PlaceAtWorkAreaEdge(FromQRect(screen->availableGeometry()));
    setGeometry(r.left, r.top, r.Width(), r.Height());
    // Docking, following and the snap back in moveEvent all measure from this rectangle.
    panelRect_ = r;
}

// Narrows PowerPoint to the room beside the panel. pptResized_ is true only when that was done,
// and it permits FollowPowerPointFrame and WidenPowerPointToPanel to act later. Under auto-hide
// PowerPoint keeps its size and is only shown.
bool MainFrame::DockBesidePowerPoint() {
    const Windows::Handle frame = FindPowerPointFrame();
    if (!frame)
        return false;
    pptResized_ = false;
    if (!options_.ReadAutoHideOption()) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            const PanelRect work = FromQRect(screen->availableGeometry());
            Windows::ShowWindow(frame, true);
            Windows::MoveWindow(frame, ToDesktop(DockingGeometry::FrameBesidePanel(work, panelRect_)));
            pptResized_ = true;
        }
    } else {
        Windows::ShowWindow(frame, true);
    }
    return true;
}

void MainFrame::FollowPowerPointFrame() {
    const Windows::Handle frame = FindPowerPointFrame();
    Desktop::Rect rect;
    if (!frame || !Windows::GetWindowRect(frame, rect))
        return;
    if (!Windows::IsWindowVisible(frame)) {
        hide(); // minimised: the shown mark stays
        return;
    }
    if (shown_) {
        show();
        raise();
    }
    // A frame that was not narrowed for the panel is left alone, and so is a panel that has no
    // place yet.
    if (!pptResized_ || !panelRect_)
        return;
    // The answer names either a new place for the panel or a new one for the frame, and the
    // panel's is taken first.
    const DockingGeometry::Follow f = DockingGeometry::FollowFrame(*panelRect_, FromDesktop(rect));
    if (f.panel) {
        panelRect_ = *f.panel;
        setGeometry(f.panel->left, f.panel->top, f.panel->Width(), f.panel->Height());
    } else if (f.frame) {
        Windows::MoveWindow(frame, ToDesktop(*f.frame));
        // Its move may come back as another message; the panel follows the
        // narrowed frame at once all the same.
        if (const auto again = DockingGeometry::FollowFrame(*panelRect_, *f.frame).panel) {
            panelRect_ = *again;
            setGeometry(again->left, again->top, again->Width(), again->Height());
        }
    }
}

void MainFrame::RaisePowerPoint() {
    // The broker has no foreground to hand over; nothing to do beyond what
    // the desktop does on its own.
}

// Saves only while the panel is not shown, because PowerPoint still has the user's own placement
// then; once docked, the narrowed one would be saved. With the panel already shown nothing is
// stored, and RestorePowerPointPlacement leaves both windows where they are.
void MainFrame::SavePowerPointPlacement() {
    savedPowerPoint_.reset();
    if (shown_)
        return;
    const Windows::Handle frame = FindPowerPointFrame();
    Desktop::Rect rect;
    if (frame && Windows::GetWindowRect(frame, rect))
        savedPowerPoint_ = FromDesktop(rect);
}

// Marks are only added here, so a later message without a mark does not end a task in progress.
// The placement is saved again just for a call that sets one.
void MainFrame::MarkTasks(bool list, bool chart) {
    markListTask_ = markListTask_ || list;
    markChartTask_ = markChartTask_ || chart;
    if (list || chart)
        SavePowerPointPlacement();
}

void MainFrame::RestorePowerPointPlacement() {
    // The frame no longer counts as narrowed, so the panel stops following it.
    pptResized_ = false;
    if (!savedPowerPoint_)
        return;
    HidePanel();
    if (const Windows::Handle frame = FindPowerPointFrame()) {
        Windows::ShowWindow(frame, true);
        Windows::MoveWindow(frame, ToDesktop(*savedPowerPoint_));
    }
}

// Clears shown_, unlike the plain hide() used when PowerPoint is minimised; after this the frame's
// focus or return does not bring the panel back.
void MainFrame::HidePanel() {
    shown_ = false;
    hide();
}

void MainFrame::WidenPowerPointToPanel() {
    const Windows::Handle frame = FindPowerPointFrame();
    Desktop::Rect rect;
    if (!frame || !pptResized_)
        return;
    // Cleared first, so a second call cannot widen the frame again.
    pptResized_ = false;
    if (panelRect_ && Windows::GetWindowRect(frame, rect))
        Windows::MoveWindow(frame,
                            ToDesktop(DockingGeometry::FrameWidenedToPanel(FromDesktop(rect), *panelRect_)));
}

void MainFrame::ToggleAutoHide() {
    options_.WriteAutoHideOption(!options_.ReadAutoHideOption());
    // Read back after writing, so the pin and the app bar follow what was really stored. The pin
    // is checked when auto-hide is off.
    const bool on = options_.ReadAutoHideOption();
    keepVisible_->setChecked(!on);
    if (appBar_)
        appBar_->SetAutoHide(on);
    PlaceAtWorkAreaEdge();
    DockBesidePowerPoint();
}

// --- window events -----------------------------------------------------------

void MainFrame::SyncBroker() {
    // Copies the outer rectangle, window frame included, into plain members that FrameRect
    // returns, and passes it to the window list. A left of 1600 and a width of 320 give a right
    // edge of 1920.
    const QRect g = frameGeometry();
    rectLeft_ = g.left();
    rectTop_ = g.top();
    rectRight_ = g.left() + g.width();
    rectBottom_ = g.top() + g.height();
    if (Handle())
        Windows::MoveWindow(Handle(), {rectLeft_, rectTop_, rectRight_, rectBottom_});
}

// Runs at every showing, but past the pptReady_ test only while PowerPoint is awaited. Then it
// places the panel, starts polling and tries once at once, without waiting for the first tick.
void MainFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    visible_ = true;
    if (Handle())
        Windows::ShowWindow(Handle(), true);
    keepVisible_->setChecked(!options_.ReadAutoHideOption());
    if (pptReady_)
        return;
    if (!shown_) {
        PlaceAtWorkAreaEdge();
        shown_ = true;
    }
    // Waits for the presentation program, then watches it.
    pollTimer_.start();
    if (CheckPowerPointReady()) {
        ShowGettingStartedIfAsked();
        return;
    }
    ShowPane(114); // "Opening PowerPoint."
    if (!notRunningSaid_ && PanelAutomation::GetPowerPointApp().IsEmpty()) {
        // The presentation program is not running and the panel does not
        // start one of its own: it says so once and waits for one (or ends,
        // started by the add-in of a host that has ended).
        notRunningSaid_ = true;
        Message("Unable to find PowerPoint.\n\nPlease check that PowerPoint is installed and that it is "
                "associated with the \".PPT\" file extension.",
                Icon::Error);
        // Quitting is posted because this may run before the event loop has started, when a direct
        // quit would have no effect.
        if (endWithoutHost_)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

void MainFrame::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    visible_ = false;
    if (Handle())
        Windows::ShowWindow(Handle(), false);
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    SyncBroker();
    // Kept at the edge, the panel cannot be dragged away (nor moved from its
    // system menu): a move elsewhere is undone, a few times in a row at
    // most, so that a window manager insisting on its own place wins.
    if (!panelRect_ || !isVisible() || options_.ReadAutoHideOption())
        return;
    // Arriving at the right place resets the count, so each new drag has its three attempts.
    if (geometry().topLeft() == QPoint(panelRect_->left, panelRect_->top)) {
        snapBacks_ = 0;
        return;
    }
    if (snapBacks_ >= 3)
        return;
    ++snapBacks_;
    QPointer<MainFrame> self(this);
    // The correction is postponed because setGeometry would call this handler again from within
    // itself.
    QTimer::singleShot(0, this, [self] {
        if (self && self->panelRect_)
            self->setGeometry(self->panelRect_->left, self->panelRect_->top, self->panelRect_->Width(),
                              self->panelRect_->Height());
    });
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SyncBroker();
    RelayoutPaneControls();
}

// A group that moves or changes size takes the strip lying over it along. The event is only
// observed and goes on to the group as usual.
bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched->parent() &&
        qobject_cast<TaskGroupWidget*>(watched))
        RelayoutPaneControls();
    return QWidget::eventFilter(watched, event);
}

void MainFrame::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Catches a placing still outstanding, so the strip is not painted at its old position.
    if (relayoutNeeded_)
        LayoutStripArea();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Without PowerPoint closing ends the program. Otherwise the close is refused and the panel
    // only hidden, so that the add-in can bring it back.
    if (!FindPowerPointFrame()) {
        event->accept(); // the presentation program is gone: the panel ends
        QApplication::quit();
        return;
    }
    if (options_.ReadAutoHideOption() && appBar_)
        appBar_->SetAutoHide(false);
    // Done before hiding, so PowerPoint fills the room the panel leaves.
    WidenPowerPointToPanel();
    HidePanel();
    event->ignore();
}

void MainFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Neither minimised nor maximised (a double-click on the caption
        // included): the panel stays as it is.
        QPointer<MainFrame> self(this);
        // Postponed so that the state is not changed again while Qt is still reporting the change.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->setWindowState(Qt::WindowNoState);
        });
        return;
    }
    if (event->type() != QEvent::ActivationChange)
        return;
    // Gaining activation moves the keyboard to the pane's contents; losing it removes the pin set
    // by ActivatePane, so the panel may slide away again.
    if (isActiveWindow())
        FocusPaneControl();
    else if (options_.ReadAutoHideOption() && appBar_)
        appBar_->Pin(false);
}

void MainFrame::FocusPaneControl() {
    QWidget* target = editing_ ? editingBar_ : bar_;
    // While editing the value is 0, which matches no case, and the editing bar keeps the focus.
    switch (editing_ ? 0 : currentPane_) {
    case 104:
    case 105:
    case 107:
    case 109:
        // Found by the object name that the LibraryPanes constructor sets; renaming it there would
        // silently send the focus to the bar.
        if (QWidget* thumbnails = library_->findChild<QWidget*>("libraryThumbnails"))
            target = thumbnails;
        break;
    case 117:
    case 118:
    case 119:
        if (ChartGallery* gallery = charts_->Gallery(currentPane_))
            target = gallery;
        break;
    default:
        break;
    }
    if (target->isVisible())
        target->setFocus(Qt::ActiveWindowFocusReason);
}

// --- prompts and the auto-hide thread's desktop --------------------------------

namespace {

// Without a screen a person could see, boxes go to stderr.
bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

} // namespace

// The box is modal but runs an event loop, so timers and queued calls go on while it is open.
// Callers must have their state in order before they call.
void MainFrame::Message(const std::string& text, Icon icon) {
    if (Headless()) {
        std::cerr << "DioramixPanel: " << text << "\n";
        return;
    }
    QMessageBox box(icon == Icon::Error     ? QMessageBox::Critical
                    : icon == Icon::Warning ? QMessageBox::Warning
                    : icon == Icon::Plain   ? QMessageBox::NoIcon
                                            : QMessageBox::Information,
                    Title, QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

bool MainFrame::AskYesNo(const std::string& text) {
    if (Headless()) {
        std::cerr << "DioramixPanel: " << text << " (no)\n";
        // With nobody to ask the answer is no, so nothing is deleted or overwritten unasked.
        return false;
    }
    return QMessageBox::question(this, Title, QString::fromStdString(text)) == QMessageBox::Yes;
}

int MainFrame::ScreenWidth() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int MainFrame::ScreenHeight() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

// Answers from the stored edges and not from the widget, since the auto-hide thread may ask and
// widgets belong to the window's thread.
AppBarDesktop::Rect MainFrame::FrameRect() {
    return {rectLeft_, rectTop_, rectRight_, rectBottom_};
}

void MainFrame::PlaceFrame(int px, int py, int w, int h) {
    // The auto-hide thread asks from its own thread: the move is queued to
    // the window's thread, which never blocks on it.
    QPointer<MainFrame> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, px, py, w, h] {
            if (self)
                self->setGeometry(px, py, w, h);
        },
        Qt::QueuedConnection);
    // Stored at once, before the queued move has run, so the next FrameRect already gives the new
    // place and the steps of a slide build on each other.
    rectLeft_ = px;
    rectTop_ = py;
    rectRight_ = px + w;
    rectBottom_ = py + h;
}

// Queued like the move in PlaceFrame, so the two reach the window in the order they were asked
// for.
void MainFrame::BringToTop() {
    QPointer<MainFrame> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->raise();
        },
        Qt::QueuedConnection);
}

// A steady clock, so a change of the system time cannot shorten or stretch a delay. The value is
// good only for differences.
std::int64_t MainFrame::TickMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Blocks the calling thread; on the window's thread it would freeze the panel.
void MainFrame::SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool MainFrame::StartWatcher(CAppBarMngr& /*thread*/, int width, int edge) {
    // The cursor can be watched only on a real X display.
    if (QGuiApplication::platformName() != "xcb")
        return false;
    // The rule is made before the timer starts, as a tick without one does nothing. At 50 ms the
    // cursor is sampled about twenty times a second.
    edgeRule_ = std::make_unique<EdgeWatchRule>(width, edge);
    watcher_.start(50);
    return true;
}

} // namespace DioramixPanel
