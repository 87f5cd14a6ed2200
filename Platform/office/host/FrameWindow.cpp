/*
 * Builds and runs a frame window around a document window, or an empty frame when there is none.
 * Command bars from the application model become Qt menus and toolbars, and a click goes out as an
 * event before the control's built-in action may run. Window events go the other way: they are
 * checked with the add-ins' filter, then published to the model and the broker. Flags tell changes
 * made by a program or by the frame itself from the user's own, so that only the latter can be
 * vetoed. The bars are rebuilt only when their structure changes and the thumbnails only when the
 * presentation does.
 */
#include "Platform/office/host/FrameWindow.h"

#include "Platform/office/host/Host.h"
#include "Platform/office/host/HostWindows.h"
#include "Platform/office/host/SlideView.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Office {

namespace {

// Office's bar positions.
constexpr long PositionLeft = 0, PositionRight = 2, PositionBottom = 3;
// Button styles: automatic, caption, icon, icon and caption.
constexpr long StyleCaption = 1, StyleIcon = 2, StyleIconAndCaption = 3;
// Built-in faces the add-ins name by number.
constexpr long FaceHelp = 984, FaceAbout = 487;
// Width of the slide list's pictures.
constexpr int ThumbnailWidth = 120;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// Removes each ampersand that no other ampersand follows: "&File" becomes "File", and "A && B"
// becomes "A & B", since only the second of the pair goes.
QString WithoutMnemonic(QString s) {
    return s.remove(QRegularExpression("&(?!&)"));
}

// The control's own picture wins. If it has none, or the data does not decode, the face number
// decides, and an unknown number gives a null icon, which ShowControl takes as having no icon.
QIcon FaceOf(const CommandBarItem& control, const QStyle* style) {
    if (!control.face.empty()) {
        QImage image;
        if (image.loadFromData(reinterpret_cast<const uchar*>(control.face.data()),
                               static_cast<int>(control.face.size())))
            return QIcon(QPixmap::fromImage(image));
    }
    switch (control.Number("FaceId")) {
    case FaceHelp:
        return style->standardIcon(QStyle::SP_DialogHelpButton);
    case FaceAbout:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return {};
    }
}

} // namespace

FrameWindow::FrameWindow(Host& host, std::shared_ptr<DocumentWindow> window)
    : host_(host), app_(host.App()), window_(std::move(window)) {
    // An accepted close must only hide the frame, not delete the object while others still hold
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1280, 800);
    if (window_) {
        split_ = new QSplitter(this);
        slides_ = new QListWidget(split_);
        slides_->setIconSize(QSize(ThumbnailWidth, ThumbnailWidth * 3 / 4));
        slides_->setMinimumWidth(ThumbnailWidth + 40);
        slides_->setMaximumWidth(ThumbnailWidth + 80);
        view_ = new SlideView(app_, window_, split_);
        split_->addWidget(slides_);
        split_->addWidget(view_);
        split_->setStretchFactor(0, 0);
        split_->setStretchFactor(1, 1);
        split_->setSizes({ThumbnailWidth + 60, 1000});
        setCentralWidget(split_);
        // Rows count from 0 and slides from 1, so row 2 goes to slide 3. Row -1 means no
        // selection, and a row that already matches the current slide is passed over to avoid a
        // needless jump.
        connect(slides_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0 && window_->presentation->IsAlive() && row + 1 != window_->slideIndex)
                app_->GotoSlide(window_, row + 1);
        });
    } else {
        // Without a document window, view_, slides_ and split_ stay null, which is why other
        // methods test window_ or view_ first.
        auto* empty = new QWidget(this);
        empty->setBackgroundRole(QPalette::Dark);
        empty->setAutoFillBackground(true);
        setCentralWidget(empty);
    }
    UpdateBars();
    Refresh(true);
    lastState_ = windowState();
}

FrameWindow::~FrameWindow() = default;

bool FrameWindow::Filter(FrameMessage message) {
    return host_.AddIns().FilterFrameMessage(message);
}

// The view's mapping is renewed for any frame, but only the current host frame may write the
// shared frame properties and the broker's entry; otherwise a background frame would overwrite
// them.
void FrameWindow::Publish() {
    if (view_)
        view_->UpdateMapping();
    if (!host_.Frames() || !host_.Frames()->IsHostFrame(this))
        return;
    const QRect g = frameGeometry();
    auto& frame = app_->frame;
    // Pixels become points at 96 to 72: a width of 1280 pixels is stored as 960 points. Place does
    // the reverse.
    frame.left = g.left() * 72.0 / 96.0;
    frame.top = g.top() * 72.0 / 96.0;
    frame.width = g.width() * 72.0 / 96.0;
    frame.height = g.height() * 72.0 / 96.0;
    // The codes are 1 normal, 2 minimised and 3 maximised. Minimised is tested first because a
    // window can carry both states at once.
    frame.state = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    // QRect::right() is the last pixel inside, so 1 is added to pass an exclusive edge: left 100
    // and width 1280 give right() 1379 and the broker gets 1380.
    host_.GetBroker().SetRect(host_.FrameWindow(),
                              Desktop::Rect{g.left(), g.top(), g.right() + 1, g.bottom() + 1});
    host_.GetBroker().SetVisible(host_.FrameWindow(), isVisible() && !isMinimized());
}

void FrameWindow::Moved(bool sized) {
    // Putting the frame back raises move and resize events of its own; restoring_ keeps these from
    // asking the filter again.
    if (restoring_ || !isVisible())
        return;
    const QRect now = geometry();
    // One change can bring both a move and a resize event. The second finds the geometry already
    // recorded and stops here.
    if (now == placed_)
        return;
    // A move or size no program asked for is a drag of the user's, which a
    // filter may hold back: the frame goes back where it was.
    const bool byProgram = now == expected_;
    // The expected place counts for one change only, so a later drag is not mistaken for a
    // program's move.
    expected_ = QRect();
    // The first geometry seen passes without a question, as there is no earlier place to go back
    // to.
    if (placed_.isValid() && !byProgram && !Filter(FrameMessage::StartSizing)) {
        restoring_ = true;
        setGeometry(placed_);
        restoring_ = false;
        return;
    }
    placed_ = now;
    Publish();
    Filter(sized ? FrameMessage::Size : FrameMessage::Move);
}

void FrameWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    Moved(false);
}

void FrameWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Moved(true);
}

void FrameWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The host frame is set before Publish, which would otherwise skip this frame as not being
        // the current one.
        if (host_.Frames())
            host_.Frames()->SetHostFrame(this);
        if (window_)
            app_->Activate(window_);
        Publish();
        Filter(FrameMessage::SetFocus);
    } else if (event->type() == QEvent::WindowStateChange && !restoring_) {
        const Qt::WindowStates before = lastState_, now = windowState();
        lastState_ = now;
        // Anything that is not newly minimised or newly maximised counts as a restore. A maximised
        // frame that is minimised reports Minimize; when it comes back it was maximised before as
        // well, so it reports Restore.
        FrameMessage message = FrameMessage::Restore;
        if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
            message = FrameMessage::Minimize;
        else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized) &&
                 !(now & Qt::WindowMinimized))
            message = FrameMessage::Maximize;
        // Place sets this flag before it changes the state; it is read and cleared here so that it
        // covers a single change.
        const bool byProgram = stateByProgram_;
        stateByProgram_ = false;
        if (!byProgram && !Filter(message)) {
            // Held back: the frame keeps the state it had.
            restoring_ = true;
            // The state event this raises is skipped because of restoring_, so lastState_ has to
            // be set back by hand.
            setWindowState(before);
            lastState_ = before;
            restoring_ = false;
            return;
        }
        Publish();
        Filter(FrameMessage::Size);
    }
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    if (quiet_) {
        event->accept();
        return;
    }
    // Refused up front, so every path below leaves the frame open. What ends it is the
    // presentation being closed or the quit request, not this event.
    event->ignore();
    if (!Filter(FrameMessage::Close))
        return;
    if (!window_) {
        // The empty frame closes the program.
        app_->quitRequested = true;
        return;
    }
    // Closing the last presentation ends the program, as closing its frame does.
    const bool last = app_->windows.size() == 1;
    if (ClosePresentation() && last)
        app_->quitRequested = true;
}

// Carries the model's frame properties to the window, the reverse of Publish. The position and
// size are applied only in the normal state.
void FrameWindow::Place() {
    const auto& f = app_->frame;
    const Qt::WindowState state = f.state == 2   ? Qt::WindowMinimized
                                  : f.state == 3 ? Qt::WindowMaximized
                                                 : Qt::WindowNoState;
    // The flag is set only when the state really differs. With no change there would be no event
    // to clear it, and the user's next minimise would slip past the filter.
    if (windowState() != state) {
        stateByProgram_ = true;
        setWindowState(state);
    }
    if (state != Qt::WindowNoState)
        return;
    const QRect outer(static_cast<int>(std::lround(f.left * 96.0 / 72.0)),
                      static_cast<int>(std::lround(f.top * 96.0 / 72.0)),
                      static_cast<int>(std::lround(f.width * 96.0 / 72.0)),
                      static_cast<int>(std::lround(f.height * 96.0 / 72.0)));
    // The frame's decorations stay outside what is asked for.
    const QMargins border(
        geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
        frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    // setGeometry takes the area inside the decorations, so the border is taken off: with a 30
    // pixel title bar and no other border, a height of 800 becomes 770 and the top moves down by
    // 30. The result is stored first because the move event can arrive during the call.
    expected_ = outer - border;
    setGeometry(expected_);
}

void FrameWindow::CloseQuietly() {
    quiet_ = true;
    close();
}

void FrameWindow::keyPressEvent(QKeyEvent* event) {
    if (!window_ || !window_->presentation->IsAlive())
        return QMainWindow::keyPressEvent(event);
    const int count = window_->presentation->SlideCount();
    // View type 2 is the master view, where paging does not change slides. There, and at the first
    // or last slide, the key falls through to the base class.
    if (event->key() == Qt::Key_PageDown && window_->viewType != 2 && window_->slideIndex < count)
        app_->GotoSlide(window_, window_->slideIndex + 1);
    else if (event->key() == Qt::Key_PageUp && window_->viewType != 2 && window_->slideIndex > 1)
        app_->GotoSlide(window_, window_->slideIndex - 1);
    else if (event->key() == Qt::Key_Escape)
        app_->Unselect(window_);
    else
        return QMainWindow::keyPressEvent(event);
}

// What decides the widgets of the bars: which bars show, where, and which
// controls they hold; the other properties change the widgets in place.
std::string FrameWindow::BarsStructure() const {
    // The text serves only as a key to compare with the previous one. Control addresses are part
    // of it, so a control replaced by an identical one still forces a rebuild. A control's own
    // visibility is left out, since ShowControl changes that on the existing action.
    std::ostringstream s;
    // The lambda is handed itself as an argument so that it can recurse into nested popups, whose
    // controls are put in brackets.
    const auto controls = [&s](const auto& self, const std::vector<Item>& list) -> void {
        for (const Item& c : list) {
            s << c.get() << ',' << c->Number("Type") << ',' << (c->Number("BeginGroup") != 0) << ','
              << c->Number("Style") << ';';
            if (!c->controls.empty()) {
                s << '[';
                self(self, c->controls);
                s << ']';
            }
        }
    };
    for (const Item& bar : app_->commandBars) {
        s << bar.get() << ',' << bar->Number("Type") << ',' << (bar->Number("Visible") != 0) << ','
          << bar->Number("Position") << '{';
        controls(controls, bar->controls);
        s << '}';
    }
    return s.str();
}

void FrameWindow::UpdateBars() {
    const std::string structure = BarsStructure();
    if (structure != structure_) {
        // Stored before the rebuild, so the next call with unchanged bars takes the cheaper path
        // below.
        structure_ = structure;
        RebuildBars();
        return;
    }
    // Same widgets: captions, faces, states.
    std::vector<Item> all;
    const auto collect = [&all](const auto& self, const std::vector<Item>& list) -> void {
        for (const Item& c : list) {
            all.push_back(c);
            self(self, c->controls);
        }
    };
    for (const Item& bar : app_->commandBars)
        collect(collect, bar->controls);
    for (const Item& c : all) {
        // One control may have several actions, hence the range; each is updated according to
        // whether it sits in a menu.
        auto [from, to] = actions_.equal_range(c.get());
        for (auto it = from; it != to; ++it)
            ShowControl(it->second, c, inMenu_[it->second]);
    }
}

// Copies the control's current properties to its action. It is used both when widgets are first
// built and for later updates in place.
void FrameWindow::ShowControl(QAction* action, const Item& control, bool inMenu) {
    const QString caption = Text(control->Text("Caption"));
    action->setText(caption);
    const std::string tip = control->Text("TooltipText");
    action->setToolTip(tip.empty() ? WithoutMnemonic(caption) : WithoutMnemonic(Text(tip)));
    action->setIcon(FaceOf(*control, style()));
    action->setEnabled(control->Number("Enabled") != 0);
    action->setVisible(control->Number("Visible") != 0);
    if (inMenu)
        return;
    // Menu entries have no tool button, so only toolbar actions get here. A toolbar that does not
    // hold the action yields a null button and is passed over.
    for (QToolBar* bar : toolbars_)
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            const long style = control->Number("Style");
            const bool hasIcon = !action->icon().isNull();
            // Text beside the icon needs both style 3 and an icon. Style 1, or a missing icon,
            // shows the caption alone, so an icon-only button without a picture still has a label.
            // An automatic button with an icon shows just the icon.
            button->setToolButtonStyle(style == StyleIconAndCaption && hasIcon ? Qt::ToolButtonTextBesideIcon
                                       : style == StyleCaption || !hasIcon     ? Qt::ToolButtonTextOnly
                                       : style == StyleIcon || hasIcon         ? Qt::ToolButtonIconOnly
                                                                               : Qt::ToolButtonTextOnly);
        }
}

void FrameWindow::AddControls(QWidget* owner, const std::vector<Item>& controls, bool inMenu) {
    // The owner is a menu or a toolbar, so one of these two pointers is null and the other selects
    // the calls below.
    auto* menu = qobject_cast<QMenu*>(owner);
    auto* bar = qobject_cast<QToolBar*>(owner);
    for (const Item& c : controls) {
        if (c->Number("BeginGroup")) {
            if (menu)
                menu->addSeparator();
            else if (bar)
                bar->addSeparator();
        }
        QAction* action = nullptr;
        if (c->Number("Type") == ControlPopup) {
            // A popup becomes a submenu filled by recursion. Its contents count as menu entries
            // even when the popup itself sits on a toolbar.
            auto* sub = new QMenu(Text(c->Text("Caption")), owner);
            AddControls(sub, c->controls, true);
            action = sub->menuAction();
            if (menu)
                menu->addAction(action);
            else if (bar) {
                bar->addAction(action);
                // The button exists only once the action has been added to the toolbar, so the
                // popup mode is set afterwards.
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    button->setPopupMode(QToolButton::InstantPopup);
            }
        } else {
            action = new QAction(owner);
            // A weak pointer keeps the action from prolonging the control's life; a click on a
            // control that is already gone does nothing.
            std::weak_ptr<CommandBarItem> weak = c;
            connect(action, &QAction::triggered, this, [this, weak] {
                if (Item control = weak.lock())
                    Click(control);
            });
            owner->addAction(action);
        }
        actions_.emplace(c.get(), action);
        inMenu_[action] = inMenu;
        ShowControl(action, c, inMenu);
    }
}

void FrameWindow::RebuildBars() {
    // Old widgets go once their events are done: a menu may be open.
    for (QToolBar* bar : toolbars_) {
        removeToolBar(bar);
        bar->deleteLater();
    }
    // Emptied at once, although the old widgets live on for a while: the maps must not lead to
    // actions about to be deleted, nor match a new control that reuses an old address.
    toolbars_.clear();
    actions_.clear();
    inMenu_.clear();
    auto* menus = new QMenuBar(this);
    for (const Item& bar : app_->commandBars) {
        const std::string name = bar->Text("Name");
        if (bar->Number("Type") == BarTypeMenu) {
            if (bar->Number("Visible") == 0)
                continue;
            // The ampersand makes the first letter the keyboard mnemonic, so "File" opens with
            // Alt+F.
            auto* menu = menus->addMenu("&" + Text(name));
            AddControls(menu, bar->controls, true);
            continue;
        }
        // Bars skipped here are still part of BarsStructure, so showing one or giving it a first
        // control triggers a rebuild.
        if (name == "Task Pane" || bar->Number("Visible") == 0 || bar->controls.empty())
            continue;
        auto* toolbar = new QToolBar(Text(name), this);
        toolbar->setObjectName(Text(name));
        toolbar->setIconSize(QSize(16, 16));
        toolbar->setMovable(bar->Number("Protection") == 0);
        const long position = bar->Number("Position");
        addToolBar(position == PositionLeft     ? Qt::LeftToolBarArea
                   : position == PositionRight  ? Qt::RightToolBarArea
                   : position == PositionBottom ? Qt::BottomToolBarArea
                                                : Qt::TopToolBarArea,
                   toolbar);
        // Listed before its controls are added, because ShowControl looks for buttons through
        // toolbars_.
        toolbars_.push_back(toolbar);
        AddControls(toolbar, bar->controls, false);
        // The styles need the buttons, which exist now.
        for (const Item& c : bar->controls) {
            auto [from, to] = actions_.equal_range(c.get());
            for (auto it = from; it != to; ++it)
                ShowControl(it->second, c, false);
        }
    }
    setMenuBar(menus);
}

// Gives null for a control that has no widget now, such as one on a hidden bar.
QAction* FrameWindow::ActionOf(const std::shared_ptr<CommandBarItem>& control) const {
    const auto it = actions_.find(control.get());
    return it == actions_.end() ? nullptr : it->second;
}

void FrameWindow::Click(const Item& control) {
    // The built-in action is handed over as a callback, and handlers may have closed the frame by
    // the time it runs. The guarded pointer turns null in that case, while the captured control
    // stays alive.
    QPointer<FrameWindow> self(this);
    app_->events.ButtonClick(control, [self, control] {
        if (self)
            self->RunBuiltIn(control);
    });
}

void FrameWindow::RunBuiltIn(const std::shared_ptr<CommandBarItem>& control) {
    if (!control->Number("BuiltIn"))
        return;
    // The file and model calls below may throw. The error is shown to the user here, as it must
    // not travel up through Qt's event handling, and the refresh that follows runs either way.
    try {
        switch (control->Number("Id")) {
        case ControlId::FileOpen:
            OpenFile();
            break;
        case ControlId::FileClose:
            if (window_)
                ClosePresentation();
            break;
        case ControlId::FileSave:
            // An empty full name means there is no file yet, so saving has to ask for one.
            if (window_ && window_->presentation->FullName().empty())
                SaveAs();
            else if (window_)
                window_->presentation->Save();
            break;
        case ControlId::FileSaveAs:
            SaveAs();
            break;
        case ControlId::ViewNormal:
        case ControlId::ViewSlide:
        case ControlId::ViewMaster:
            if (window_)
                app_->SetViewType(window_, control->Number("Id") == ControlId::ViewNormal  ? 9
                                           : control->Number("Id") == ControlId::ViewSlide ? 1
                                                                                           : 2);
            break;
        case ControlId::NewSlide:
            if (window_) {
                // The new slide goes after the current one: on slide 3 of 5 it becomes slide 4. In
                // an empty presentation min(1, 0) + 1 puts it at 1.
                const int index = std::min(window_->slideIndex, window_->presentation->SlideCount()) + 1;
                window_->presentation->AddSlide(index, 2);
                app_->GotoSlide(window_, index);
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.what()));
    }
    Refresh();
}

void FrameWindow::OpenFile() {
    const QString path = QFileDialog::getOpenFileName(this, "Open", QString(), "Presentations (*.pptx)",
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    app_->Open(path.toStdString(), true);
}

void FrameWindow::SaveAs() {
    if (!window_)
        return;
    const QString path =
        QFileDialog::getSaveFileName(this, "Save As", Text(window_->presentation->FullName()),
                                     "Presentations (*.pptx)", nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty())
        window_->presentation->SaveAs(path.toStdString());
}

// Needs a document window; callers check window_ first. A presentation that is already gone counts
// as closed.
bool FrameWindow::ClosePresentation() {
    // A copy of the shared pointer, not a reference, so the presentation outlives its own closing.
    auto p = window_->presentation;
    if (!p->IsAlive())
        return true;
    if (p->Pkg().HasChanges()) {
        const auto answer = QMessageBox::question(
            this, windowTitle(), "Save the changes to " + Text(p->Name()) + "?",
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save) {
            try {
                if (p->FullName().empty())
                    SaveAs();
                else
                    p->Save();
            } catch (const std::exception& e) {
                QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.what()));
                // After a failed save the presentation stays open with its changes, and false
                // tells closeEvent not to quit.
                return false;
            }
        }
    }
    app_->Close(p);
    return true;
}

void FrameWindow::RefreshSlideList() {
    const auto& p = window_->presentation;
    const bool shown = window_->viewType == 9;
    // Outside the normal view (9) the list is hidden and its pictures are not redrawn; they catch
    // up when it is shown again.
    slides_->setVisible(shown);
    if (!shown)
        return;
    const std::uint64_t revision = p->Pkg().Revision();
    // Drawing every slide is costly, so it happens only when the revision or the slide count
    // differs. The starting values, all bits set and -1, make the first call draw.
    if (revision != listRevision_ || p->SlideCount() != listCount_) {
        listRevision_ = revision;
        listCount_ = p->SlideCount();
        // Clearing the list changes the current row, which would otherwise send the program to
        // another slide.
        const QSignalBlocker block(slides_);
        slides_->clear();
        const double aspect = p->SlideHeight() > 0 ? p->SlideWidth() / p->SlideHeight() : 4.0 / 3;
        // The height follows the slide's proportions: a slide twice as wide as it is high gives
        // 120 / 2 = 60 pixels.
        const int h = static_cast<int>(ThumbnailWidth / aspect);
        for (int i = 1; i <= p->SlideCount(); ++i) {
            const QImage thumb = SlideRasterizer::DrawSlide(*p->SlideAt(i), ThumbnailWidth, h);
            slides_->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)), QString::number(i)));
        }
    }
    const QSignalBlocker block(slides_);
    // Clamped before turning into a row: index 7 with 5 slides selects row 4. The inner max keeps
    // the range valid when there are no slides.
    slides_->setCurrentRow(std::clamp(window_->slideIndex, 1, std::max(1, p->SlideCount())) - 1);
}

void FrameWindow::Refresh(bool force) {
    if (!window_) {
        setWindowTitle(Host::FrameTitle);
        return;
    }
    const auto& p = window_->presentation;
    // A closed presentation must not be read, so the title, list and view stay as they were.
    if (!p->IsAlive())
        return;
    setWindowTitle(Text(p->Name().empty() ? std::string("Presentation") : p->Name()) + " - " +
                   Host::FrameTitle);
    RefreshSlideList();
    // Only the view is forced to redraw; the list relies on its own check for changes.
    view_->Refresh(force);
}

} // namespace Office
