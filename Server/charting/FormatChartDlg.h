#pragma once
#include "Server/charting/ChartPropertyGrid.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QPushButton;

namespace DmControl {
class Context;
class UserOptions;
} // namespace DmControl

namespace DmData {
class Chart;
}

namespace Ui {
class PropertyGrid;
}

namespace DmView {

class CommandHistory;

// "Chart Properties": the modeless window in which the chart's parameters
// are changed in a property grid, each change one undo step "Format Chart",
// with a button that opens the chart's values. Enter and Escape leave it
// open; closing it destroys it. It lets go of a chart that is destroyed
// while it is open, and closes.
class FormatChartDlg : public QDialog, private DmData::ChartPropertyGrid {
public:
    // What the dialog needs of the editor; every member may be empty.
    struct Setup {
        CommandHistory* history = nullptr;
        // Marks the document changed and redraws its views.
        std::function<void()> changed;
        // Where the window's place is kept.
        DmControl::UserOptions* options = nullptr;
        // The top of the editor frame's inner rectangle on the screen.
        std::optional<int> innerTop;
        // Runs the values dialog modally; true on OK. The chart values
        // dialog when empty.
        std::function<bool(QWidget* parent, DmData::Chart& chart)> runValuesDialog;
    };

    // The context's history, document and options.
    static Setup SetupFor(DmControl::Context& context);

    FormatChartDlg(QWidget* parent, DmData::Chart* chart, Setup setup);
    ~FormatChartDlg() override;

    // The view's command: shows the window for the chart, or brings the
    // one already open to the front. `open` keeps track of it.
    static FormatChartDlg* ShowFor(QWidget* parent, DmData::Chart* chart, Setup setup,
                                   QPointer<FormatChartDlg>& open);

    // The view's "Chart Data Values..." command and the dialog's button:
    // the values dialog as one undo step "Format Object"; nothing without
    // a chart. True on OK.
    static bool EditChartValues(QWidget* parent, DmData::Chart* chart, const Setup& setup);

    DmData::Chart* GetChart() const { return chart_; }
    Ui::PropertyGrid* GetGrid() const { return grid_; }
    QPushButton* GetEditDataButton() const { return editData_; }
    // Items the chart disables become read-only.
    void ApplyItemStates();
    // The button's action.
    void EditDataValues();

    void accept() override {}
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void Fill(const Ui::PropertyGridContents& contents) override;
    void Refresh() override;
    void ChartGone() override;
    void StorePlace();
    void OnItemChanged(int id);

    DmData::Chart* chart_;
    Setup setup_;
    Ui::PropertyGrid* grid_ = nullptr;
    QPushButton* editData_ = nullptr;
};

} // namespace DmView
