#include "Server/editor/frame/MainFrame.h"

#include "Platform/ui/CommandBarControls.h"
#include "Platform/ui/CommandBars.h"
#include "Platform/ui/CustomizeDialog.h"
#include "Platform/windows/WindowFunctions.h"
#include "Server/editor/commands/DocumentCommands.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/commands/ViewPresetCommands.h"
#include "Server/editor/frame/BarIcons.h"
#include "Server/editor/frame/CommandBarsText.h"
#include "Server/editor/frame/EditorBars.h"
#include "Server/editor/frame/PopupBars.h"
#include "Server/editor/session/EditorWindowRect.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/ControlState.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace DmView {

namespace {

// How often the menus' and bars' enabled and checked states are brought up
// to date while the editor is idle.
constexpr int kIdleUpdateMs = 250;
// The width of the frame's own sizing border, and the smallest picture
// area a drag of it leaves.
constexpr int kSizingBorder = 4;
constexpr int kMinimumInner = 20;
// Within this distance of a corner both of its edges move.
constexpr int kSizingCorner = 16;
// Marks a floating bar that was hidden because the frame hid.
constexpr const char* kHiddenWithFrame = "dmHiddenWithFrame";

} // namespace

MainFrame::MainFrame(DmDoc& document) : view_(new DmViewWindow(document, this)) {
    setWindowTitle("Dioramix Editor");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName("DioramixEditorFrame");
    setCentralWidget(view_);
    // The window system only moves the frame: its size changes through the
    // frame's own border, where the picture's edges follow the pointer.
    setContentsMargins(kSizingBorder, kSizingBorder, kSizingBorder, kSizingBorder);
    setMouseTracking(true);
    view_->SetFrame(this);
    commands_ = std::make_unique<EditorCommands>(*view_, this);
    view_->SetCommands(commands_.get());
    bars_ = std::make_unique<EditorBars>(*this, *commands_, document);
    commands_->Add(35001, "&Customize...", {}, [this] { OnCustomize(); });
    BuildMenus();
    BuildToolbars();
    for (QToolBar* bar : Ui::CommandBars::Bars(*this))
        Ui::CommandBars::KeepAsOriginal(*bar);
    // The named popups of the menus and bars open as tear-off or columns bars.
    for (QMenu* menu : findChildren<QMenu*>())
        InitNamedSubMenus(*menu);
    new Ui::CustomTheme(this);
    auto* idle = new QTimer(this);
    QObject::connect(idle, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            commands_->UpdateAll();
            bars_->Refresh();
        }
    });
    idle->start(kIdleUpdateMs);
    commands_->UpdateAll();
    PlaceOver(ComputeEditorWindowRect());
    // The presentation's window-to-slide scale is that of this window.
    if (auto* link = dynamic_cast<DmRenderer::LinkRenderer*>(DmControl::Context::Instance().GetPPTRenderer()))
        link->SetInnerWindowRectSource([this] { return GetInnerWindowRect(); });
}

MainFrame::~MainFrame() {
    if (DmControl::Context* context = DmControl::Context::Current())
        if (auto* link = dynamic_cast<DmRenderer::LinkRenderer*>(context->GetPPTRenderer()))
            link->SetInnerWindowRectSource(nullptr);
}

void MainFrame::BuildMenus() {
    auto add = [this](QMenu* menu, const std::vector<int>& ids) { commands_->FillMenu(*menu, ids); };
    QMenuBar* bar = menuBar();
    add(bar->addMenu("&Image"), {40160, 40260, 40131, 0, 40304, 40163, 0, 40330});
    QMenu* edit = bar->addMenu("&Edit");
    add(edit, {57643, 57644, 0, 57635, 57634, 57637, 57632, 0, 40040, 40041, 40095, 0, 40023, 40024, 40026, 0,
               40008});
    add(edit, {0, 40316, 40317});
    QMenu* view = bar->addMenu("&View");
    add(view, {40133, 40006, 40016, 0, 40139, 40135, 40136, 40137, 40138, 40140, 0});
    add(view->addMenu("&Perspective"), {40110, 40111, 40112, 40113, 40114, 40115, 40116, 40117, 40118});
    QMenu* lighting = view->addMenu("&Lighting");
    add(lighting->addMenu("&Ambient Lighting"),
        std::vector<int>(std::begin(kAmbientLightIds), std::end(kAmbientLightIds)));
    for (int light = 0; light < 4; ++light) {
        const QString number = QString::number(light + 1);
        QMenu* menu = lighting->addMenu("Light &" + number);
        std::vector<int> strengths(4), positions(9);
        std::iota(strengths.begin(), strengths.end(), kLightStrengthIds[light]);
        std::iota(positions.begin(), positions.end(), kLightPositionIds[light]);
        add(menu, strengths);
        add(menu->addMenu("Position of Light " + number), positions);
    }
    QMenu* format = bar->addMenu("&Format");
    add(format, {40043, 40082, 40038, 40315, 40312, 40313, 0, 40028, 40029, 40033, 40034, 0, 40035, 40037,
                 40036, 0, 40039, EditorCommands::ChangeShapeMenu});
    QMenu* shininess = format->addMenu("S&hininess");
    shininess->setProperty("command", 232);
    bars_->FillShininessMenu(*shininess);
    QMenu* rotate = format->addMenu("Rotate or Flip");
    add(rotate, {40083, 40084, 40091, 40092, 40093, 40094, 0, 40062, 40063, 0, 40011});
    QMenu* align = format->addMenu("Align or Distribute");
    add(align, {40141, 40142, 40143, 0, 40144, 40145, 40146, 0, 40318, 40320, 40319, 0, 40147, 40148});
    add(format->addMenu("Set Range of Colors"),
        {40187, 40188, 40193, 0, 40189, 40190, 40194, 0, 40191, 40192, 40195});
    QMenu* tools = bar->addMenu("&Tools");
    add(tools, {40076, 40018, 40266, 0, 40181, 0});
    QMenu* options = tools->addMenu("&Options");
    add(options, {40303, 40310, 0, 40262});
    add(options->addMenu("See-through &Background"), {40298, 40309, 40308, 40307, 40299, 40300});
    add(options->addMenu("When the Presentation &Colors Change"), {40336, 40334, 40335});
    add(options->addMenu("&Library Image Colors"), {40339, 40337, 40338});
    add(options, {0, 40302, 40090});
    add(tools, {40048, 40053, 0, 35001});
    QMenu* slides = bar->addMenu("&Slides");
    add(slides, {33002});
    FillLayoutMenu(*commands_, *slides->addMenu("Insert &Layout"));
    add(slides, {0, 40019, 40025});
    add(bar->addMenu("&Chart"), {40281, 0, 40265, 40311});
    QMenu* help = bar->addMenu("&Help");
    add(help, {9, 40097});
    std::vector<int> tours(12);
    std::iota(tours.begin(), tours.end(), 39001);
    add(help->addMenu("&Tours"), tours);
    add(help, {0, 40305, 40306, 40331, 0, 57664});
}

QToolBar* MainFrame::AddBar(int id, const char* title, Qt::ToolBarArea area,
                            std::initializer_list<int> commands) {
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(QString::number(id));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int command : commands)
        AddControl(*bar, command);
    addToolBar(area, bar);
    return bar;
}

void MainFrame::AddControl(QToolBar& bar, int command) {
    if (command == 0) {
        bar.addSeparator();
        return;
    }
    QAction* action = commands_->Action(command);
    if (action && action->icon().isNull())
        action->setIcon(CommandIcon(command));
    QWidget* control = bars_->CreateToolbarControl(command, bar);
    // OK, Draft and Cancel show their captions on the Apply Changes bar only.
    if (!control && action && Ui::CommandBars::Id(bar) == kApplyBar &&
        (command == 40160 || command == 40260 || command == 40131)) {
        auto* button = new QToolButton(&bar);
        button->setObjectName(QString::number(command));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        control = button;
    }
    if (control)
        bar.addWidget(control)->setData(command);
    else if (action)
        bar.addAction(action);
}

void MainFrame::BuildToolbars() {
    AddBar(
        kStandardBar, "Standard", Qt::TopToolBarArea,
        {57635, 57634, 57637, 40041, 40095, 40181, 0, 57643, 57644, 0, 40035, 40037, 40036, 0, 40018, 40266});
    AddBar(kFormattingBar, "Formatting", Qt::TopToolBarArea,
           {40031, 40032, 40009, 0, 40028, 40029, 40033, 40034});
    AddBar(kTextBar, "Text Toolbar", Qt::TopToolBarArea,
           {40329, 40268, 0, 40322, 40323, 40324, 0, 40272, 40273, 40274, 40275, 0, 40276, 40277, 40278,
            40279, 0, 40280});
    // The drawing bar stands at the left edge instead of floating.
    AddBar(kDrawingBar, "Dioramix Drawing", Qt::LeftToolBarArea,
           {193,   40076, 0,     195, 34101, 34102, 34105, 34100, 34316, 34300,
            34198, 34199, 40054, 0,   40007, 40021, 40017, 232,   198,   199});
    AddBar(kViewBar, "View", Qt::BottomToolBarArea,
           {40133, 40006, 0, 40016, 0, 40139, 40135, 40136, 40137, 40138, 40140});
    // Apply Changes after View in the bottom row.
    AddBar(kApplyBar, "Apply Changes", Qt::BottomToolBarArea, {40160, 40260, 40131});
    if (QAction* ok = commands_->Action(40160))
        ok->setIconText("OK");
    if (QAction* draft = commands_->Action(40260))
        draft->setIconText("Draft");
    if (QAction* cancel = commands_->Action(40131))
        cancel->setIconText("Cancel");
}

namespace {

// The commands of a menu and its submenus, each once, in order.
void AddMenuCommands(const QMenu& menu, std::vector<int>& commands) {
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu())
            AddMenuCommands(*sub, commands);
        else if (const int id = action->data().toInt();
                 id > 0 && std::find(commands.begin(), commands.end(), id) == commands.end())
            commands.push_back(id);
    }
}

Ui::CommandCategory MenuCategory(const QMenu& menu) {
    Ui::CommandCategory category{QString(menu.title()).remove('&'), {}};
    AddMenuCommands(menu, category.commands);
    return category;
}

} // namespace

std::unique_ptr<Ui::CustomizeDialog> MainFrame::MakeCustomizeDialog() {
    Ui::CustomizeDialog::Setup setup;
    std::vector<Ui::CommandCategory>& categories = setup.categories;
    // The menus of the menu bar, then one category per toolbar by its title.
    for (QAction* action : menuBar()->actions())
        if (action->menu())
            categories.push_back(MenuCategory(*action->menu()));
    for (int id : {kStandardBar, kFormattingBar, kViewBar, kDrawingBar, kTextBar}) {
        QToolBar* bar = Toolbar(id);
        if (!bar)
            continue;
        Ui::CommandCategory category{bar->windowTitle(), {}};
        for (int command : Ui::CommandBars::Original(*bar))
            if (command != 0)
                category.commands.push_back(command);
        categories.push_back(category);
    }
    // The Draw, Shapes and Layouts menus.
    if (auto* draw = findChild<QToolButton*>("193"); draw && draw->menu()) {
        categories.push_back(MenuCategory(*draw->menu()));
        categories.back().name = "Draw";
    }
    QMenu shapes("Shapes"), layouts("Layouts");
    FillShapeCatalogueMenu(*commands_, shapes, false);
    FillLayoutMenu(*commands_, layouts);
    categories.push_back(MenuCategory(shapes));
    categories.push_back(MenuCategory(layouts));
    // Last every command, by name.
    Ui::CommandCategory all{QString::fromStdString(DmControl::LoadResourceString(9337)), {}};
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (const int id = action->data().toInt(); id > 0 && !action->text().isEmpty())
            all.commands.push_back(id);
    std::sort(all.commands.begin(), all.commands.end(), [this](int a, int b) {
        return CommandLook(a).caption.localeAwareCompare(CommandLook(b).caption) < 0;
    });
    all.commands.erase(std::unique(all.commands.begin(), all.commands.end()), all.commands.end());
    categories.push_back(all);
    setup.look = [this](int command) { return CommandLook(command); };
    setup.maker = [this](QToolBar& bar, int command) { AddControl(bar, command); };
    for (QToolBar* bar : Ui::CommandBars::Bars(*this))
        if (!Ui::CommandBars::IsCustom(*bar))
            setup.defaults[Ui::CommandBars::Id(*bar)] = Ui::CommandBars::Original(*bar);
    return std::make_unique<Ui::CustomizeDialog>(*this, std::move(setup));
}

Ui::CommandLook MainFrame::CommandLook(int command) const {
    if (const QString name = commands_->Name(command); !name.isEmpty())
        return {name, CommandIcon(command)};
    if (QAction* action = commands_->Action(command))
        return {action->text().section('\t', 0, 0).remove('&'), CommandIcon(command)};
    // Popups of the bars carry their captions.
    if (auto* button = findChild<QToolButton*>(QString::number(command)))
        return {button->text().remove('&'), CommandIcon(command)};
    return {QString::number(command), CommandIcon(command)};
}

void MainFrame::OnCustomize() {
    std::unique_ptr<Ui::CustomizeDialog> dialog = MakeCustomizeDialog();
    dialog->exec();
    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
        options->SaveCommandBarsLayout(LayoutText());
}

QToolBar* MainFrame::Toolbar(int id) const {
    return findChild<QToolBar*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

std::string MainFrame::LayoutText() const {
    return CommandBarsToText(*this, true);
}

bool MainFrame::ApplyLayoutText(const std::string& text) {
    return CommandBarsFromText(*this, text, true,
                               [this](QToolBar& bar, int command) { AddControl(bar, command); });
}

Desktop::Rect MainFrame::GetInnerWindowRect() const {
    const QPoint origin = view_->mapToGlobal(QPoint(0, 0)) - shift_;
    return {origin.x(), origin.y(), origin.x() + view_->width(), origin.y() + view_->height()};
}

QPoint MainFrame::ShiftOntoScreen(const QRect& outer) const {
    const QPoint centre = outer.center();
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect work = screen->availableGeometry();
    // The window manager's caption and borders lie outside the geometry.
    const QRect frame = frameGeometry(), inner = geometry();
    const int left = inner.left() - frame.left(), top = inner.top() - frame.top();
    const int right = frame.right() - inner.right(), bottom = frame.bottom() - inner.bottom();
    const QRect whole = outer.adjusted(-left, -top, right, bottom);
    int dx = 0, dy = 0;
    if (whole.right() > work.right())
        dx = work.right() - whole.right();
    if (whole.left() + dx < work.left())
        dx = work.left() - whole.left();
    if (whole.bottom() > work.bottom())
        dy = work.bottom() - whole.bottom();
    if (whole.top() + dy < work.top())
        dy = work.top() - whole.top();
    return {dx, dy};
}

void MainFrame::PlaceOver(const Desktop::Rect& rect) {
    placed_ = rect;
    FitWindowToBorders();
}

Desktop::Rect MainFrame::InflateByBordersAndCaption(const Desktop::Rect& rect) const {
    // Qt's geometry leaves out the window manager's caption and borders: the
    // frame's geometry grows by the bars and margins around the view.
    // Before its first show the frame lays its children out only once: they
    // are laid out again here for its present size.
    if (QLayout* frameLayout = layout()) {
        if (!testAttribute(Qt::WA_WState_Created))
            frameLayout->invalidate();
        frameLayout->activate();
    }
    const QPoint at = view_->mapTo(this, QPoint(0, 0));
    return {rect.left - at.x(), rect.top - at.y(), rect.right + (width() - at.x() - view_->width()),
            rect.bottom + (height() - at.y() - view_->height())};
}

void MainFrame::FitWindowToBorders() {
    if (placed_.Width() <= 0 || placed_.Height() <= 0)
        return;
    placing_ = true;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Twice: the bars lay out anew at the new width, which may change the
    // room they take.
    // The menus and bars stay reachable: a frame that would reach off the
    // screen stands within it, the picture's place kept (GetPlaceShift).
    for (int pass = 0; pass < 2; ++pass) {
        const Desktop::Rect outer = InflateByBordersAndCaption(placed_);
        const QRect rect(outer.left, outer.top, outer.Width(), outer.Height());
        shift_ = ShiftOntoScreen(rect);
        setGeometry(rect.translated(shift_));
        if (pass == 0)
            KeepApplyBarWhole();
    }
    setFixedSize(size());
    placedGeometry_ = geometry();
    placing_ = false;
    resized_ = false;
}

void MainFrame::KeepApplyBarWhole() {
    QToolBar* view = Toolbar(kViewBar);
    QToolBar* apply = Toolbar(kApplyBar);
    if (!view || !apply || apply->isWindow() || apply->isHidden())
        return;
    const Qt::ToolBarArea area = toolBarArea(apply);
    if (area != Qt::TopToolBarArea && area != Qt::BottomToolBarArea)
        return;
    // A row of its own for the bar when it would share the View bar's row
    // and push its buttons behind the overflow button.
    const bool sharing = !view->isWindow() && !view->isHidden() && toolBarArea(view) == area;
    const int room = width() - 2 * layout()->contentsMargins().left();
    const bool fits = view->sizeHint().width() + apply->sizeHint().width() <= room;
    if (sharing && !fits && !applyBarOwnRow_) {
        insertToolBarBreak(apply);
        applyBarOwnRow_ = true;
    } else if (applyBarOwnRow_ && (fits || !sharing)) {
        removeToolBarBreak(apply);
        applyBarOwnRow_ = false;
    }
}

void MainFrame::OnPresentationFrameChanged() {
    static const char* const classes[] = {"PP12FrameClass", "PP11FrameClass", "PP10FrameClass",
                                          "PP9FrameClass",  "PP13FrameClass", "PP14FrameClass",
                                          "PP15FrameClass"};
    Windows::Handle program = 0;
    for (const char* name : classes)
        if ((program = Windows::FindWindow(std::string(name), std::nullopt)))
            break;
    const std::optional<Windows::WindowInfo> info = program ? Windows::GetWindowInfo(program) : std::nullopt;
    if (!info)
        return;
    // A hidden program window is a minimised one.
    if (!info->visible) {
        hide();
    } else if (shown_) {
        show();
        FollowSlide();
        OnPresentationFrameFocused();
    }
}

void MainFrame::FollowSlide() {
    Desktop::Rect slide;
    if (!slideOnScreen_ || !GetSlideScreenRect(slide))
        return;
    const int dx = slide.left - slideOnScreen_->left, dy = slide.top - slideOnScreen_->top;
    slideOnScreen_ = slide;
    if ((dx == 0 && dy == 0) || placed_.Width() <= 0)
        return;
    placed_ = {placed_.left + dx, placed_.top + dy, placed_.right + dx, placed_.bottom + dy};
    // The picture keeps its place on the slide: this is no move of the user's.
    placing_ = true;
    move(pos() + QPoint(dx, dy));
    placedGeometry_ = geometry();
    placing_ = false;
    view_->UpdateViewport();
    if (movedNotice_)
        movedNotice_();
}

void MainFrame::OnPresentationFrameFocused() {
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void MainFrame::UserMovedFrame() {
    if (!shown_ || placing_ || !isVisible())
        return;
    const QRect now = geometry();
    const Desktop::Rect inner = GetInnerWindowRect();
    if (inner == placed_ && now == placedGeometry_)
        return;
    // Moved by the user: the picture goes where the view is now.
    shift_ = {};
    placed_ = inner;
    // Bars laid out anew move the view inside a frame that stayed where it
    // was: the picture keeps its place.
    if (placedGeometry_.isValid() && now == placedGeometry_) {
        if (movedNotice_)
            movedNotice_();
        return;
    }
    const QRect before = std::exchange(placedGeometry_, now);
    resized_ = true;
    // A move moves the picture and keeps its size; a new size makes it the
    // view's.
    if (before.isValid() && before.size() == now.size())
        view_->PictureMovesWithFrame(now.x() - before.x(), now.y() - before.y());
    else
        view_->PictureFollowsFrame();
    if (movedNotice_)
        movedNotice_();
}

void MainFrame::BeginSession() {
    shown_ = false;
    sessionActive_ = true;
}

void MainFrame::SetAutoSized(bool autoSized) {
    // While the picture follows its content neither the border nor the
    // caption moves the frame.
    autoSized_ = autoSized;
    if (autoSized)
        unsetCursor();
}

int MainFrame::SizingEdgesAt(QPoint point) const {
    const QRect inside = rect().adjusted(kSizingBorder, kSizingBorder, -kSizingBorder, -kSizingBorder);
    if (autoSized_ || !rect().contains(point) || inside.contains(point))
        return 0;
    // Near a corner both of its edges move.
    int edges = 0;
    if (point.x() < kSizingCorner)
        edges |= kLeftEdge;
    else if (point.x() >= width() - kSizingCorner)
        edges |= kRightEdge;
    if (point.y() < kSizingCorner)
        edges |= kTopEdge;
    else if (point.y() >= height() - kSizingCorner)
        edges |= kBottomEdge;
    return edges;
}

void MainFrame::SizeBorderTo(QPoint global, bool aboutCentre) {
    const QPoint d = global - lastSizingPoint_;
    lastSizingPoint_ = global;
    const int e = sizingEdges_;
    int left = (e & kLeftEdge) ? d.x() : 0, right = (e & kRightEdge) ? d.x() : 0;
    int top = (e & kTopEdge) ? d.y() : 0, bottom = (e & kBottomEdge) ? d.y() : 0;
    // With Ctrl the opposite edge moves the other way: sizing about the
    // centre.
    if (aboutCentre) {
        if (e & kRightEdge)
            left = -d.x();
        if (e & kLeftEdge)
            right = -d.x();
        if (e & kBottomEdge)
            top = -d.y();
        if (e & kTopEdge)
            bottom = -d.y();
    }
    if (view_->width() + right - left < kMinimumInner)
        left = right = 0;
    if (view_->height() + bottom - top < kMinimumInner)
        top = bottom = 0;
    const QRect next = geometry().adjusted(left, top, right, bottom);
    if (next == geometry())
        return;
    view_->MoveFrameEdges(static_cast<float>(left), static_cast<float>(right), static_cast<float>(top),
                          static_cast<float>(bottom));
    placing_ = true;
    setFixedSize(next.size());
    setGeometry(next);
    placedGeometry_ = geometry();
    placing_ = false;
    placed_ = GetInnerWindowRect();
    resized_ = true;
    repaint();
    if (movedNotice_)
        movedNotice_();
}

void MainFrame::mousePressEvent(QMouseEvent* event) {
    const int edges = event->button() == Qt::LeftButton ? SizingEdgesAt(event->position().toPoint()) : 0;
    if (edges == 0) {
        QMainWindow::mousePressEvent(event);
        return;
    }
    sizingEdges_ = edges;
    lastSizingPoint_ = event->globalPosition().toPoint();
    event->accept();
}

void MainFrame::mouseMoveEvent(QMouseEvent* event) {
    if (sizingEdges_ != 0) {
        SizeBorderTo(event->globalPosition().toPoint(), event->modifiers() & Qt::ControlModifier);
        event->accept();
        return;
    }
    switch (SizingEdgesAt(event->position().toPoint())) {
    case kLeftEdge:
    case kRightEdge:
        setCursor(Qt::SizeHorCursor);
        break;
    case kTopEdge:
    case kBottomEdge:
        setCursor(Qt::SizeVerCursor);
        break;
    case kLeftEdge | kTopEdge:
    case kRightEdge | kBottomEdge:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case kRightEdge | kTopEdge:
    case kLeftEdge | kBottomEdge:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        unsetCursor();
    }
    QMainWindow::mouseMoveEvent(event);
}

void MainFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (sizingEdges_ == 0) {
        QMainWindow::mouseReleaseEvent(event);
        return;
    }
    sizingEdges_ = 0;
    event->accept();
}

bool MainFrame::SupportsLayeredWindows() const {
    // Offscreen and minimal platforms draw every window opaque.
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

bool MainFrame::SetWindowTransparency(bool on) {
    if (!SupportsLayeredWindows())
        return false;
    // Alpha 208 of 255.
    setWindowOpacity(on ? 208.0 / 255.0 : 1.0);
    return true;
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shift held while the editor appears leaves the stored layout unapplied.
    bool applied = false;
    if (!(QApplication::queryKeyboardModifiers() & Qt::ShiftModifier))
        if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
            applied = ApplyLayoutText(options->LoadCommandBarsLayout());
    // Floating bars hidden with the frame come back with it.
    for (QToolBar* bar : Ui::CommandBars::Bars(*this))
        if (bar->property(kHiddenWithFrame).toBool()) {
            bar->setProperty(kHiddenWithFrame, false);
            if (!applied)
                bar->show();
        }
    // Floating bars left off the screen come back; the Drawing bar at the bottom-left.
    for (QToolBar* bar : Ui::CommandBars::Bars(*this))
        Ui::CommandBars::KeepOnScreen(*bar, Ui::CommandBars::Id(*bar) == kDrawingBar);
    menuBar()->setVisible(true);
    if (!shown_) {
        UndockBarsAboveTheScreen();
        FitWindowToBorders();
        // The frame follows the slide from here (the program's window may move).
        Desktop::Rect slide;
        slideOnScreen_.reset();
        if (GetSlideScreenRect(slide))
            slideOnScreen_ = slide;
        // The bars' sizes are final only now: the picture area is told again.
        if (movedNotice_)
            movedNotice_();
    }
    shown_ = true;
    if (visibilityNotice_)
        visibilityNotice_(true);
}

void MainFrame::UndockBarsAboveTheScreen() {
    if (placed_.Width() <= 0 || placed_.Height() <= 0)
        return;
    // The window manager's caption stands above the frame's geometry.
    const int caption = geometry().top() - frameGeometry().top();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenTop = screen ? screen->geometry().top() : 0;
    if (InflateByBordersAndCaption(placed_).top - caption >= screenTop)
        return;
    QToolBar* bars[] = {Toolbar(kStandardBar), Toolbar(kFormattingBar), Toolbar(kTextBar)};
    auto atTop = [this](QToolBar* bar) {
        return bar && !bar->isHidden() && !bar->isWindow() && toolBarArea(bar) == Qt::TopToolBarArea;
    };
    if (std::none_of(std::begin(bars), std::end(bars), atTop))
        return;
    const int answer = DmControl::GetMessageBoxService().ShowMessage(
        DmControl::LoadResourceString(2051),
        DmControl::MbYesNo | DmControl::MbIconQuestion | DmControl::MbDontShowAgain);
    if (answer != DmControl::IdYes)
        return;
    bool floated[3] = {};
    for (int i = 0; i < 3; ++i)
        if ((floated[i] = atTop(bars[i])))
            Ui::CommandBars::Float(*bars[i], QPoint(placed_.left, placed_.top));
    // The frame fitted without them; then Standard at the picture area's
    // corner as it stands on the screen, below the menu bar, Formatting
    // beside it, Text below; a bar whose corner is off the screen comes back.
    FitWindowToBorders();
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
    const QPoint corner = view_->mapToGlobal(QPoint(10, 5));
    const QSize standard = bars[0] ? bars[0]->size() : QSize();
    if (floated[0])
        bars[0]->move(corner);
    if (floated[1])
        bars[1]->move(corner + QPoint(floated[0] ? standard.width() + 15 : 0, 0));
    if (floated[2])
        bars[2]->move(corner + QPoint(0, floated[0] || floated[1] ? standard.height() + 15 : 0));
    for (int i = 0; i < 3; ++i)
        if (floated[i])
            Ui::CommandBars::KeepOnScreen(*bars[i], false);
}

void MainFrame::hideEvent(QHideEvent* event) {
    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
        options->SaveCommandBarsLayout(LayoutText());
    // Floating bars are windows of their own: they go with the frame.
    for (QToolBar* bar : Ui::CommandBars::Bars(*this))
        if (bar->isWindow() && !bar->isHidden()) {
            bar->setProperty(kHiddenWithFrame, true);
            bar->hide();
        }
    QMainWindow::hideEvent(event);
    if (visibilityNotice_)
        visibilityNotice_(false);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The process stays resident: closing ends the edit and hides the frame.
    event->ignore();
    DmControl::Context& context = DmControl::Context::Instance();
    DmView::ControlState* state = context.GetState();
    // A picture the side panel inserted as a placeholder is always asked about.
    const DmData::Dioramix* description = context.GetImageDescription();
    if ((state && state->HasChanges()) || (description && description->IsTemporaryShape())) {
        const int answer = DmControl::GetMessageBoxService().ShowMessage(
            DmControl::LoadResourceString(2000), DmControl::MbYesNoCancel | DmControl::MbIconQuestion);
        if (answer == DmControl::IdCancel)
            return;
        if (answer == DmControl::IdYes) {
            context.SetModified(true);
            view_->ApplyChanges(false, false);
            return;
        }
    }
    view_->DiscardChanges();
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A picture sized by its content stays where it is: the frame goes back.
    if (autoSized_ && shown_ && !placing_ && isVisible() && placed_.Width() > 0) {
        const Desktop::Rect outer = InflateByBordersAndCaption(placed_);
        const QPoint at = QPoint(outer.left, outer.top) + shift_;
        if (geometry().topLeft() != at) {
            placing_ = true;
            setGeometry(at.x(), at.y(), width(), height());
            placing_ = false;
        }
        return;
    }
    UserMovedFrame();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    UserMovedFrame();
}

} // namespace DmView
