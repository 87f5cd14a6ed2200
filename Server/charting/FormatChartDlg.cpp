/*
 * Shows a chart's parameters in a modeless property grid and applies edits to the chart. The
 * dialog attaches itself to the chart as its ChartPropertyGrid; the chart then sends contents and
 * refreshes through that interface, and edits go back through ChartFormatActions with the history
 * and the change callback from the setup. Either side can go first: closing the dialog detaches
 * it, and a chart being destroyed calls ChartGone. In both cases chart_ becomes null, which is why
 * the methods test it.
 */
#include "Server/charting/FormatChartDlg.h"

#include "Platform/desktop/Window.h"
#include "Platform/ui/PropertyGrid.h"
#include "Server/charting/Chart.h"
#include "Server/charting/ChartFormatActions.h"
#include "Server/charting/ChartValuesCmd.h"
#include "Server/charting/ChartValuesDlg.h"
#include "Server/model/Context.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/CommandHistory.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace DmView {

namespace {

// Written as 0xRRGGBB, the reverse byte order of a COLORREF.
constexpr unsigned Peach = 0xF8C09B;       // red 248, green 192, blue 155
constexpr unsigned LightYellow = 0xFFFFE5; // red 255, green 255, blue 229

// Makes right and bottom the edges just past the rectangle. QRect::right() would be one less: left
// 10 and width 100 give 110 here, but 109 there.
DmData::Rect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A dialog as the desktop helpers see a window: its frame on the screen.
class QtWindow : public Desktop::Window {
public:
    explicit QtWindow(QWidget& widget) : widget_(widget) {}
    Desktop::Rect ScreenRect() const override {
        // The frame includes the title bar, and move() also places a top-level window by its
        // frame, so reading and moving use the same corner.
        const QRect r = widget_.frameGeometry();
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    void MoveTo(Desktop::Point topLeft) override { widget_.move(topLeft.x, topLeft.y); }

private:
    QWidget& widget_;
};

} // namespace

// The order matters: the grid widget has to exist before the chart is attached and filled, because
// Fill and Refresh use it, and the item states can be set only once there are items. The size
// comes last, when both child widgets that resizeEvent lays out are there.
FormatChartDlg::FormatChartDlg(QWidget* parent, DmData::Chart* chart, Setup setup)
    : QDialog(parent), chart_(chart), setup_(std::move(setup)) {
    setWindowTitle("Chart Properties");
    setModal(false);
    // Closing deletes the dialog, so it must be created with new; a QPointer to it then becomes
    // null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(248, 192, 155));
    setPalette(background);
    setAutoFillBackground(true);

    editData_ = new QPushButton("Edit Data Values...", this);
    connect(editData_, &QPushButton::clicked, this, [this] { EditDataValues(); });
    grid_ = new Ui::PropertyGrid(this);
    grid_->SetColors({Peach, Peach, LightYellow, 0x000000});
    grid_->SetChangeHandler([this](int id) { OnItemChanged(id); });
    if (chart_) {
        chart_->AttachPropertyGrid(this);
        chart_->FillPropertyGrid();
        ApplyItemStates();
    }

    DmData::Rect stored;
    bool autoSize = false;
    if (setup_.options) {
        stored = setup_.options->GetFormatChartDlgRect();
        autoSize = setup_.options->GetDefaultAutoSize();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const DmData::Rect work = screen ? FromQRect(screen->availableGeometry()) : DmData::Rect{0, 0, 1024, 738};
    const DmData::Rect place = ChartFormatActions::PlaceFormatDialog(stored, work, autoSize, setup_.innerTop);
    move(place.left, place.top);
    resize(place.right - place.left, place.bottom - place.top);
}

// After a close or ChartGone the pointer is already null, so the chart is not detached a second
// time.
FormatChartDlg::~FormatChartDlg() {
    if (chart_)
        chart_->DetachPropertyGrid();
}

// Keeps one dialog per QPointer. If it is still open, it is only brought to the front, and the
// chart and setup passed in are not used.
FormatChartDlg* FormatChartDlg::ShowFor(QWidget* parent, DmData::Chart* chart, Setup setup,
                                        QPointer<FormatChartDlg>& open) {
    if (!open)
        open = new FormatChartDlg(parent, chart, std::move(setup));
    open->show();
    // Wherever it was stored, the dialog is moved into its monitor's work area.
    QtWindow window(*open);
    // Done after show(), because the size of the frame may not be known before the window is on
    // the screen.
    DmData::KeepWindowOnScreen(window);
    open->raise();
    open->activateWindow();
    return open;
}

// The chart reports which items are enabled, the grid wants to know which are read-only, hence the
// negation.
void FormatChartDlg::ApplyItemStates() {
    if (!chart_)
        return;
    for (const auto& [id, enabled] : chart_->UpdatePropertyGridItems())
        grid_->SetItemReadOnly(id, !enabled);
}

FormatChartDlg::Setup FormatChartDlg::SetupFor(DmControl::Context& context) {
    Setup setup;
    setup.history = context.GetHistory();
    setup.options = context.GetUserOptions();
    // Holds the context by reference, so the context must outlive the dialog that keeps this
    // setup.
    setup.changed = [&context] {
        context.SetModified(true);
        context.UpdateAllViews();
    };
    return setup;
}

// Returns false without a chart. A callback in the setup can stand in for the modal dialog; its
// result is treated the same way.
bool FormatChartDlg::EditChartValues(QWidget* parent, DmData::Chart* chart, const Setup& setup) {
    if (!chart)
        return false;
    return ChartFormatActions::EditValues(
        setup.history,
        [parent, chart, &setup] {
            // The new table and the shapes built from it undo as one.
            auto command = std::make_unique<ChartValuesCmd>(*chart);
            // Must come before the dialog is made, since building its grid already resets the
            // series colours and OK replaces the table.
            command->CaptureBefore();
            bool ok = false;
            if (setup.runValuesDialog) {
                ok = setup.runValuesDialog(parent, *chart);
            } else {
                ChartValuesDlg dialog(parent, chart);
                ok = dialog.exec() == QDialog::Accepted;
            }
            // On Cancel, or without a history, the command is dropped unrecorded. Otherwise the
            // state after the change is captured first, because the history takes the command
            // over.
            if (ok && setup.history) {
                command->CaptureAfter();
                setup.history->Record(std::move(command), 0);
            }
            return ok;
        },
        setup.changed);
}

void FormatChartDlg::EditDataValues() {
    EditChartValues(this, chart_, setup_);
}

// The states are applied again after the change, since one value can decide whether other items
// are enabled.
void FormatChartDlg::OnItemChanged(int id) {
    if (!chart_)
        return;
    ChartFormatActions::ApplyPropertyChange(*chart_, id, setup_.history, setup_.changed);
    ApplyItemStates();
}

void FormatChartDlg::Fill(const Ui::PropertyGridContents& contents) {
    grid_->SetContents(contents);
}

void FormatChartDlg::Refresh() {
    grid_->Refresh();
    ApplyItemStates();
    if (!chart_)
        return;
    // A table read the other way may have another series count, and so
    // other items: the grid is filled again once the change is over (the
    // item that reported it must outlive its report).
    std::vector<int> ids;
    for (const Ui::PropertyCategory& category : chart_->GetPropertyGridContents())
        for (const Ui::PropertyItem& item : category.items)
            ids.push_back(item.id);
    // Compares the ids in order, so a reordered list also causes a refill. The timer has the
    // dialog as its context, so Qt drops the call if the dialog is destroyed first.
    if (ids != grid_->ItemIds())
        QTimer::singleShot(0, this, [this] {
            // Tested again because the chart may have gone, or the dialog been closed, between the
            // request and this call.
            if (!chart_)
                return;
            chart_->FillPropertyGrid();
            ApplyItemStates();
        });
}

// The pointer is cleared first, so that closeEvent does not call back into a chart that is being
// destroyed. The grid is emptied because its items point to fields of that chart.
void FormatChartDlg::ChartGone() {
    chart_ = nullptr;
    grid_->Clear();
    close();
}

// Detaches right away, because the deletion that follows a close comes later, and the chart should
// not call a closed dialog in the meantime.
void FormatChartDlg::closeEvent(QCloseEvent* event) {
    if (chart_) {
        chart_->DetachPropertyGrid();
        chart_ = nullptr;
    }
    // The dialog's own handling would ask reject(), which keeps the window
    // open.
    QWidget::closeEvent(event);
}

void FormatChartDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // The button ends at 34 and the grid starts at 40. A dialog of 300 by 500 gets a button 240
    // wide and a grid of 300 by 460.
    editData_->setGeometry(30, 6, cx - 60, 28);
    grid_->setGeometry(0, 40, cx, cy - 40);
    StorePlace();
}

void FormatChartDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    StorePlace();
}

// The moves and resizes of the constructor happen while the dialog is hidden, so they don't
// overwrite the stored place; only those of a visible dialog are kept.
void FormatChartDlg::StorePlace() {
    if (isVisible() && setup_.options)
        setup_.options->SetFormatChartDlgRect(FromQRect(frameGeometry()));
}

} // namespace DmView
