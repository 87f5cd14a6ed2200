/*
 * Converts a paragraph format's spacing into editable numbers and back, and runs the dialog that
 * edits them. The constructor reads the format into LineSpacingFields and fills the controls;
 * accept gathers the controls into a fresh LineSpacingFields, checks it and writes it through the
 * stored reference. Nothing reaches the format before that point, so Cancel leaves it as it was.
 * The caller's format must outlive the dialog.
 */
#include "Server/editor/dialogs/LineSpacingDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace DmView {

namespace {

// The format counts in twentieths, of a point or of a line depending on the rule, so one pair of
// factors serves both units.
constexpr double kPointsPerTwip = 0.05;
constexpr double kTwipsPerPoint = 20.0;

QDoubleSpinBox* ValueEdit(double value) {
    auto* edit = new QDoubleSpinBox;
    edit->setRange(0.0, LineSpacingFields::kMaxValue);
    edit->setDecimals(2);
    edit->setSingleStep(0.5);
    edit->setValue(value);
    return edit;
}

} // namespace

// Rules 1 and 2 carry their spacing in the rule itself, so dyLineSpacing is not read for them.
// Rules 3 and 4 hold points: 360 becomes 18. Rule 5 holds lines: 30 becomes 1.5.
LineSpacingFields LineSpacingFields::FromFormat(const RichText::ParaFormat& format) {
    LineSpacingFields fields;
    switch (format.bLineSpacingRule) {
    case 1:
        fields.spacing = 1.5;
        break;
    case 2:
        fields.spacing = 2.0;
        break;
    case 3:
    case 4:
        fields.unit = Points;
        fields.spacing = format.dyLineSpacing * kPointsPerTwip;
        break;
    case 5:
        fields.spacing = format.dyLineSpacing * kPointsPerTwip;
        break;
    default: // single, and rules the control does not know
        fields.spacing = 1.0;
        break;
    }
    fields.before = format.dySpaceBefore * kPointsPerTwip;
    fields.after = format.dySpaceAfter * kPointsPerTwip;
    return fields;
}

// Also false for NaN, since both comparisons fail.
bool LineSpacingFields::IsValid() const {
    auto valid = [](double v) { return v >= 0.0 && v <= kMaxValue; };
    return valid(spacing) && valid(before) && valid(after);
}

void LineSpacingFields::ApplyTo(RichText::ParaFormat& format) const {
    // Assigned, not or-ed in, so mask bits set earlier are dropped and just these three properties
    // are marked.
    format.dwMask = RichText::PFM_SPACEBEFORE | RichText::PFM_SPACEAFTER | RichText::PFM_LINESPACING;
    if (unit == Points)
        format.bLineSpacingRule = format.bLineSpacingRule == 3 ? 3 : 4;
    else
        format.bLineSpacingRule = 5;
    // Lines are written under rule 5, so 1.5 lines becomes 30 even if the format came in with rule
    // 1. In points, 18 becomes 360.
    format.dyLineSpacing = static_cast<int32_t>(spacing * kTwipsPerPoint);
    format.dySpaceBefore = static_cast<int32_t>(before * kTwipsPerPoint);
    format.dySpaceAfter = static_cast<int32_t>(after * kTwipsPerPoint);
}

LineSpacingDlg::LineSpacingDlg(RichText::ParaFormat& format, QWidget* parent)
    : QDialog(parent), format_(format) {
    setWindowTitle("Line Spacing");
    const LineSpacingFields fields = LineSpacingFields::FromFormat(format);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    spacing_ = ValueEdit(fields.spacing);
    unit_ = new QComboBox;
    unit_->addItems({"Lines", "Points"});
    // Works as an index because the combo entries follow the order of the Unit enum.
    unit_->setCurrentIndex(fields.unit);
    before_ = ValueEdit(fields.before);
    after_ = ValueEdit(fields.after);

    auto* spacingLabel = new QLabel("Line &spacing:");
    spacingLabel->setBuddy(spacing_);
    grid->addWidget(spacingLabel, 0, 0);
    grid->addWidget(spacing_, 0, 1);
    grid->addWidget(unit_, 0, 2);
    auto* beforeLabel = new QLabel("&Before paragraph:");
    beforeLabel->setBuddy(before_);
    grid->addWidget(beforeLabel, 1, 0);
    grid->addWidget(before_, 1, 1);
    grid->addWidget(new QLabel("points"), 1, 2);
    auto* afterLabel = new QLabel("&After paragraph:");
    afterLabel->setBuddy(after_);
    grid->addWidget(afterLabel, 2, 0);
    grid->addWidget(after_, 2, 1);
    grid->addWidget(new QLabel("points"), 2, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void LineSpacingDlg::accept() {
    LineSpacingFields fields;
    fields.unit = unit_->currentIndex();
    fields.spacing = spacing_->value();
    fields.before = before_->value();
    fields.after = after_->value();
    // Returning without calling the base accept keeps the dialog open and the format untouched.
    if (!fields.IsValid())
        return;
    fields.ApplyTo(format_);
    QDialog::accept();
}

} // namespace DmView
