/*
 * Shows the cells of a ChartValuesGrid in a table widget and brings the edited texts back to it.
 * The constructor copies texts, colours and alignment from the model into widget items once; after
 * that the widget holds the current texts, and CopyToModel has to run before the model is read or
 * applied. OK copies the texts and lets the model change the chart, while Cancel leaves the model
 * and the chart's table as they are.
 */
#include "Server/charting/ChartValuesDlg.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace DmView {

namespace {

// A COLORREF keeps red in its lowest byte and blue in the third: 0xE5FFFF gives red 255, green 255
// and blue 229, a light yellow.
QColor FromColorRef(DmData::COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

const char* const ChangeHint = "You can change the data values, series names, and category names.\n"
                               "To add a series or category, enter the values.\n"
                               "To delete a series or category, delete the values in the row or column.\n"
                               "Values and names can be pasted here, e.g. from Excel.";
const char* const EnterHint = "Enter the values for the chart, and click OK to create the chart.\n\n"
                              "Use the yellow boxes for the names of the series and categories.\n"
                              "Use the white boxes for the data values.";

} // namespace

// The model reads the chart before any widget is made, because the hint and the size of the table
// depend on it. Without a chart the model is not temporary, so the hint for changing values is
// shown.
ChartValuesDlg::ChartValuesDlg(QWidget* parent, DmData::Chart* chart) : QDialog(parent), model_(chart) {
    setWindowTitle("Chart Data Values");
    auto* layout = new QVBoxLayout(this);
    hint_ = new QLabel(model_.IsTemporary() ? EnterHint : ChangeHint, this);
    layout->addWidget(hint_);

    // The grid's own header row and column are hidden: row 0 and column 0
    // of the model are its headers, as fixed cells.
    grid_ = new QTableWidget(model_.GetRowCount(), model_.GetColumnCount(), this);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    for (int r = 0; r < model_.GetRowCount(); ++r)
        for (int c = 0; c < model_.GetColumnCount(); ++c) {
            // The cell is copied into the item, so later edits in the widget don't reach the model
            // by themselves.
            const DmData::ChartValuesGrid::Cell& cell = model_.GetCell(r, c);
            auto* item = new QTableWidgetItem(QString::fromStdString(cell.text));
            if (r == 0 || c == 0)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (cell.background)
                item->setBackground(FromColorRef(*cell.background));
            if (cell.textColor)
                item->setForeground(FromColorRef(*cell.textColor));
            if (cell.centred)
                item->setTextAlignment(Qt::AlignCenter);
            else if (cell.rightAligned)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
    grid_->setColumnWidth(0, 25);
    layout->addWidget(grid_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChartValuesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChartValuesDlg::reject);
    layout->addWidget(buttons);
    resize(700, 450);
}

QString ChartValuesDlg::GetHint() const {
    return hint_->text();
}

// Starts at 1 because the letters and numbers in row 0 and column 0 can't be edited. A cell
// without an item counts as empty. It can be const because the model is mutable, which lets
// ReadGrid bring it up to date.
void ChartValuesDlg::CopyToModel() const {
    for (int r = 1; r < grid_->rowCount(); ++r)
        for (int c = 1; c < grid_->columnCount(); ++c) {
            const QTableWidgetItem* item = grid_->item(r, c);
            model_.SetText(r, c, item ? item->text().toStdString() : std::string());
        }
}

DmData::ChartValuesGrid::Table ChartValuesDlg::ReadGrid() const {
    CopyToModel();
    return model_.ReadGrid();
}

// The texts are copied first because Apply reads only the model. The chart is changed before the
// base class ends the dialog, so a caller waiting in exec() finds the new table in place and can
// capture it for redo.
void ChartValuesDlg::accept() {
    CopyToModel();
    model_.Apply();
    QDialog::accept();
}

} // namespace DmView
