/*
 * Builds a narrow dialog whose wording and table both come from ChartDataImport for the given
 * kind. Continue runs accept, which reads the selection and closes the dialog only when a table
 * came back. After Cancel, result_ is null, which is how the caller of TakeResult tells that there
 * is no data.
 */
#include "Panel/app/ChartDataDlg.h"

#include "Panel/core/ChartDataImport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace DioramixPanel {

ChartDataDlg::ChartDataDlg(int kind, PanelPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), kind_(kind), prompts_(prompts) {
    setWindowTitle("Dioramix");
    setObjectName("ChartDataDlg");
    auto* title = new QLabel(QString::fromStdString(ChartDataImport::Title(kind)), this);
    title->setObjectName("title");
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* instructions = new QLabel(QString::fromStdString(ChartDataImport::Instructions(kind)), this);
    instructions->setObjectName("instructions");
    instructions->setWordWrap(true);
    auto* next = new QPushButton("Continue", this);
    next->setObjectName("continue");
    next->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    connect(next, &QPushButton::clicked, this, &ChartDataDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &ChartDataDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(instructions, 1);
    layout->addWidget(next, 0, Qt::AlignHCenter);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // With the width fixed, the wrapped labels can grow only downwards.
    setFixedWidth(184);
}

void ChartDataDlg::accept() {
    // Override cursors stack, so each one set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    result_ = ChartDataImport::Continue(kind_, prompts_);
    QApplication::restoreOverrideCursor();
    // Without a table the base accept is skipped, so the user can change the selection and press
    // Continue again.
    if (result_)
        QDialog::accept();
}

} // namespace DioramixPanel
