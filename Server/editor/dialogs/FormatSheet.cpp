/*
 * Runs a tabbed format dialog whose pages initialize only when first shown and commit only if they
 * were. Pages send their changes through Execute to the history, and RunFormatSheet wraps the
 * whole dialog in one macro, so they end as a single step on OK or go to CancelMacro otherwise.
 * The helpers at the end build the pages' common controls and convert between numbers and texts
 * with units.
 */
#include "Server/editor/dialogs/FormatSheet.h"

#include "Server/editor/dialogs/ColorsAndLinesPropertyPage.h"
#include "Server/editor/dialogs/GeometryPages.h"
#include "Server/editor/dialogs/MaterialPropertyPage.h"
#include "Server/editor/dialogs/PicturePropertyPage.h"
#include "Server/editor/dialogs/TextBoxPropertyPage.h"
#include "Server/model/Context.h"
#include "Server/model/List.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/Command.h"
#include "Server/model/services/CommandHistory.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace DmView {

// The sheet is the parent and so destroys the page. It is hidden at first because a child that is
// in no tab would otherwise appear on top of the sheet.
FormatPage::FormatPage(FormatSheet& sheet, const char* caption)
    : QWidget(&sheet), sheet_(sheet), caption_(caption) {
    hide();
}

void FormatPage::EnsureShown() {
    if (shown_)
        return;
    // Set before the call, so OnInitDialog runs once even if it leads back here.
    shown_ = true;
    OnInitDialog();
}

DmData::SelectionHolder* FormatPage::Selection() const {
    return &sheet_.Selection();
}

// Without a history the command is destroyed without being run.
void FormatPage::Execute(std::unique_ptr<Command> command) {
    if (CommandHistory* history = DmControl::Context::Instance().GetHistory())
        history->ExecuteAndRecord(std::move(command), 0);
}

FormatSheet::FormatSheet(DmData::SelectionHolder& selection, QWidget* parent)
    : QDialog(parent), selection_(selection) {
    setWindowTitle("Format Shape");
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    // Every page's tab in sight: the sheet is as wide as its tabs need.
    tabs_->setUsesScrollButtons(false);
    layout->addWidget(tabs_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when there is no current tab. The lookup relies on pages_ having the
        // same order as the tabs.
        if (index >= 0 && index < int(pages_.size()))
            pages_[std::size_t(index)]->EnsureShown();
    });
}

void FormatSheet::AddPage(FormatPage* page) {
    // Must come before addTab: the first tab becomes current at once, and the signal handler then
    // looks the page up here.
    pages_.push_back(page);
    tabs_->addTab(page, QString::fromStdString(page->Caption()));
    if (pages_.size() == 1)
        page->EnsureShown();
}

// Matches the caption exactly; null when that page was not added.
FormatPage* FormatSheet::Page(const std::string& caption) const {
    for (FormatPage* page : pages_)
        if (page->Caption() == caption)
            return page;
    return nullptr;
}

void FormatSheet::ShowPage(FormatPage* page) {
    tabs_->setCurrentWidget(page);
}

void FormatSheet::accept() {
    for (FormatPage* page : pages_)
        if (page->WasShown())
            page->OnOK();
    QDialog::accept();
}

// The order of construction gives the order of the tabs, since AddPage appends.
void AddFormatPages(FormatSheet& sheet) {
    // Each page adds itself when it applies; the sheet owns them all.
    new ColorsAndLinesPropertyPage(sheet);
    new MaterialPropertyPage(sheet);
    AddGeometryPages(sheet);
    new PicturePropertyPage(sheet);
    new TextBoxPropertyPage(sheet);
}

// False means that no dialog was shown; a cancelled dialog still returns true.
bool RunFormatSheet(QWidget* parent) {
    DmControl::Context& context = DmControl::Context::Instance();
    DmData::SelectionHolder* selection = context.GetSelection();
    CommandHistory* history = context.GetHistory();
    if (!selection || !history)
        return false;
    FormatSheet sheet(*selection, parent);
    AddFormatPages(sheet);
    if (sheet.PageCount() == 0)
        return false;
    // Begins only after the early returns, so each BeginMacro is matched by EndMacro or
    // CancelMacro below.
    history->BeginMacro();
    if (sheet.exec() == QDialog::Accepted) {
        history->EndMacro(3012);
        // The cast depends on this caption belonging to that class alone, so the two must change
        // together. The result is null when the page was not added.
        if (auto* colours = static_cast<ColorsAndLinesPropertyPage*>(sheet.Page("Colors and Lines"))) {
            if (colours->fillChanged)
                DmData::RedistributeListColors(*selection, true, false, false);
            if (colours->lineChanged)
                DmData::RedistributeListColors(*selection, false, true, false);
        }
        context.SetModified(true);
        context.UpdateAllViews();
    } else {
        history->CancelMacro();
    }
    return true;
}

// The link goes one way: stepping the spin box writes a bare number into the edit, but typing in
// the edit does not move the spin box.
SpinEdit MakeSpinEdit(QWidget* parent, int low, int high) {
    SpinEdit s;
    s.edit = new QLineEdit(parent);
    s.spin = new QSpinBox(parent);
    s.spin->setRange(low, high);
    s.spin->setFixedWidth(18);
    QLineEdit* edit = s.edit;
    QObject::connect(s.spin, &QSpinBox::valueChanged, edit,
                     [edit](int value) { edit->setText(QString::number(value)); });
    return s;
}

PercentBar MakePercentBar(QWidget* parent) {
    PercentBar p;
    p.bar = new QScrollBar(Qt::Horizontal, parent);
    p.bar->setRange(0, 100);
    p.bar->setSingleStep(1);
    p.bar->setPageStep(1);
    // With tracking on, the number follows the slider during a drag and not just on release.
    p.bar->setTracking(true);
    p.number = new QLineEdit(parent);
    p.number->setReadOnly(true);
    p.number->setFixedWidth(40);
    QLineEdit* number = p.number;
    QObject::connect(p.bar, &QScrollBar::valueChanged, number,
                     [number](int value) { number->setText(QString::number(value)); });
    return p;
}

QLabel* MakeLabel(const char* text, QWidget* buddy) {
    auto* label = new QLabel(text);
    // Without a buddy the "&" would show as text.
    label->setBuddy(buddy);
    return label;
}

QWidget* MakeHeading(const char* text) {
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(text));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The stretch gives the line all the width that the text leaves.
    row->addWidget(line, 1);
    return heading;
}

void SetSpinText(const SpinEdit& s, const std::string& text) {
    s.edit->setText(QString::fromStdString(text));
    // Without the block, the spin box would write its whole number over the text: "12.50 pt" would
    // turn into "12". The value loses its fraction and is held to the spin box's range, while the
    // edit keeps the text as given.
    const QSignalBlocker block(s.spin);
    s.spin->setValue(int(std::strtod(text.c_str(), nullptr)));
}

// At least two places for the number: 50 gives "50 %", and 5 gets a leading blank.
std::string PercentText(double percent) {
    char text[64];
    std::snprintf(text, sizeof text, "%2.0f %%", percent);
    return text;
}

std::string PointsText(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%2.2f pt", points);
    return text;
}

// Reads up to the first character that is not part of a number, so the texts of PercentText and
// PointsText can be read back; a text without a number gives 0.
double ReadNumber(const QLineEdit* edit) {
    const std::string text = edit->text().toStdString();
    return std::strtod(text.c_str(), nullptr);
}

} // namespace DmView
