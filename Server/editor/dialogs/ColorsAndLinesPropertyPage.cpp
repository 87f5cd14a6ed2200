/*
 * Edits the fill, line and arrowhead settings of the selection on one page of the format sheet.
 * The constructor reads the selection into two equal copies: initial_ stays as the baseline, while
 * values_ follows the controls. OnInitDialog puts values_ into the controls, and OnOK reads them
 * back, works out the differences from the baseline and executes a command for each setting to be
 * changed. Reading and comparing need no widgets, as they work on plain value structures.
 */
#include "Server/editor/dialogs/ColorsAndLinesPropertyPage.h"

#include "Platform/ui/ColourPicker.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/model/SelectionHolder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

namespace DmView {

namespace {

// The mask keeps a set colour within 24 bits and so never negative, which leaves -1 free to mean
// no colour.
std::int32_t PickerValue(const DmData::Color& color) {
    return color.IsSet() ? std::int32_t(color.GetRgb() & 0xFFFFFF) : -1;
}

// Parsing stops at the first character that is not part of a number: "6 pt" gives 6, and an empty
// text gives 0.
double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// The combo index of a common arrowhead style (1 to 4), else -1.
int StyleIndex(bool common, int style) {
    return common && style >= 1 && style <= 4 ? style - 1 : -1;
}

} // namespace

ColorsAndLinesValues ColorsAndLinesValues::Read(DmData::SelectionHolder& selection) {
    ColorsAndLinesValues v;
    v.canFill = selection.CanHaveFill();
    v.canTransparency = selection.CanHaveTransparency();
    v.canLine = selection.CanHaveLine();
    v.canArrowheads = selection.CanHaveArrowheads();
    // With nothing to edit the remaining members keep their defaults, and the selection is not
    // asked for values.
    if (!v.Applies())
        return v;
    // The shown percentage runs opposite to the fraction read: 0.25 is shown as 75. The cast drops
    // any part of a percent.
    v.transparency = int(100 - 100 * selection.GetTransparency());
    v.fill = selection.GetFillColor();
    v.fillRgb = PickerValue(v.fill);
    v.defaultFillRgb = PickerValue(selection.GetDefaultFillColor());
    v.line = selection.GetLineColor();
    v.lineRgb = PickerValue(v.line);
    v.defaultLineRgb = PickerValue(selection.GetDefaultLineColor());
    v.lighter = v.fill.GetLighter() * 100;
    v.darker = v.fill.GetDarker() * 100;
    v.lighterText = PercentText(v.lighter);
    v.darkerText = PercentText(v.darker);
    v.width = selection.GetCommonLineWidth();
    v.weightText = PointsText(v.width);
    // Both calls write to this one variable, so each result must be turned into an index before
    // the next call. A common style 3 gives index 2, Sphere; ends that differ give -1.
    int style = 0;
    const bool commonBegin = selection.GetCommonBeginArrowheadStyle(style);
    v.beginStyle = StyleIndex(commonBegin, style);
    const bool commonEnd = selection.GetCommonEndArrowheadStyle(style);
    v.endStyle = StyleIndex(commonEnd, style);
    return v;
}

ColorsAndLinesChanges ColorsAndLinesChanges::Between(const ColorsAndLinesValues& initial,
                                                     const ColorsAndLinesValues& shown) {
    ColorsAndLinesChanges c;
    if (shown.transparency != initial.transparency)
        c.transparency = shown.transparency / 100.0;
    const double lighter = Number(shown.lighterText), darker = Number(shown.darkerText);
    // Compared as picker values, so moving from a colour to the default entry, -1, also counts as
    // a pick.
    const bool fillPicked = shown.fillRgb != initial.fillRgb;
    if (fillPicked || lighter != initial.lighter || darker != initial.darker) {
        // Starting from the colour as read keeps its base when only a shade was edited. The shades
        // are written after a pick as well, so a new colour takes the percentages shown: "40"
        // becomes 0.4.
        DmData::Color fill = initial.fill;
        if (fillPicked)
            fill.Set(shown.fillRgb != -1, DmData::COLORREF(shown.fillRgb));
        fill.SetLighter(lighter / 100);
        fill.SetDarker(darker / 100);
        c.fill = fill;
    }
    if (shown.lineRgb != initial.lineRgb) {
        // A colour left as constructed stands for the default entry. It is still stored in the
        // optional, because an empty optional means that the line is left alone.
        DmData::Color line;
        if (shown.lineRgb != -1)
            line = DmData::Color(DmData::COLORREF(shown.lineRgb));
        c.line = line;
    }
    const double width = Number(shown.weightText);
    if (width != initial.width)
        c.width = width;
    // Styles are not compared with the initial ones: a combo that shows an entry yields its style
    // even if the user never touched it. Index 2 gives style 3, and -1, a mixed end, gives 0.
    auto style = [](int index) { return index >= 0 && index <= 3 ? index + 1 : 0; };
    c.beginStyle = style(shown.beginStyle);
    c.endStyle = style(shown.endStyle);
    return c;
}

// Builds the controls and reads the selection, but leaves showing the values to OnInitDialog. The
// page joins the sheet only if at least one group of settings applies to the selection.
ColorsAndLinesPropertyPage::ColorsAndLinesPropertyPage(FormatSheet& sheet)
    : FormatPage(sheet, "Colors and Lines") {
    auto* layout = new QVBoxLayout(this);
    auto* fillGrid = new QGridLayout;
    fill_ = new Ui::ColourPicker(this);
    transparency_ = MakePercentBar(this);
    lighter_ = new QLineEdit(this);
    darker_ = new QLineEdit(this);
    fillGrid->addWidget(MakeLabel("&Color:", fill_), 0, 0);
    fillGrid->addWidget(fill_, 0, 1, 1, 3);
    fillGrid->addWidget(MakeLabel("&Transparency:", transparency_.bar), 1, 0);
    fillGrid->addWidget(transparency_.bar, 1, 1, 1, 2);
    fillGrid->addWidget(transparency_.number, 1, 3);
    fillGrid->addWidget(new QLabel("%"), 1, 4);
    fillGrid->addWidget(MakeLabel("&Lighter:", lighter_), 2, 0);
    fillGrid->addWidget(lighter_, 2, 1);
    fillGrid->addWidget(MakeLabel("&Darker:", darker_), 2, 2);
    fillGrid->addWidget(darker_, 2, 3);
    layout->addWidget(MakeHeading("Fill"));
    layout->addLayout(fillGrid);

    auto* lineGrid = new QGridLayout;
    line_ = new Ui::ColourPicker(this);
    weight_ = MakeSpinEdit(this, 0, 10000);
    lineGrid->addWidget(MakeLabel("C&olor:", line_), 0, 0);
    lineGrid->addWidget(line_, 0, 1);
    lineGrid->addWidget(MakeLabel("&Weight:", weight_.edit), 0, 2);
    lineGrid->addWidget(weight_.edit, 0, 3);
    lineGrid->addWidget(weight_.spin, 0, 4);
    layout->addWidget(MakeHeading("Line"));
    layout->addLayout(lineGrid);

    auto* arrowGrid = new QGridLayout;
    begin_ = new QComboBox(this);
    end_ = new QComboBox(this);
    for (const char* item : ColorsAndLinesValues::StyleItems) {
        begin_->addItem(item);
        end_->addItem(item);
    }
    arrowGrid->addWidget(MakeLabel("&Begin style:", begin_), 0, 0);
    arrowGrid->addWidget(begin_, 0, 1);
    arrowGrid->addWidget(MakeLabel("&End style:", end_), 0, 2);
    arrowGrid->addWidget(end_, 0, 3);
    layout->addWidget(MakeHeading("Arrows"));
    layout->addLayout(arrowGrid);
    layout->addStretch();

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the combos does not change the fill button. The controls are read first because the rule
    // needs the current index of both ends.
    for (QComboBox* combo : {begin_, end_})
        connect(combo, &QComboBox::activated, this, [this] {
            ControlsToValues();
            fill_->setEnabled(
                ColorsAndLinesValues::FillEnabledForStyles(values_.beginStyle, values_.endStyle));
        });

    initial_ = values_ = ColorsAndLinesValues::Read(*Selection());
    // Leaving here keeps the page out of the sheet.
    if (!initial_.Applies())
        return;
    // The pickers need their default entries before OnInitDialog sets a colour, since -1 selects
    // that entry.
    fill_->SetDefaultColour(initial_.defaultFillRgb);
    fill_->SetDefaultText("No Fill");
    line_->SetDefaultColour(initial_.defaultLineRgb);
    line_->SetDefaultText("No Line");
    sheet.AddPage(this);
}

// For the combined controls this gives the edit box of the weight and the bar of the transparency,
// not their companions. An unknown id gives null.
QWidget* ColorsAndLinesPropertyPage::Control(int id) const {
    switch (id) {
    case IdFillColor:
        return fill_;
    case IdLineColor:
        return line_;
    case IdWeight:
        return weight_.edit;
    case IdTransparency:
        return transparency_.bar;
    case IdLighter:
        return lighter_;
    case IdDarker:
        return darker_;
    case IdBeginStyle:
        return begin_;
    case IdEndStyle:
        return end_;
    default:
        return nullptr;
    }
}

void ColorsAndLinesPropertyPage::EnableControls() {
    fill_->setEnabled(values_.canFill);
    transparency_.bar->setEnabled(values_.canTransparency);
    line_->setEnabled(values_.canLine);
    weight_.edit->setEnabled(values_.canLine);
    weight_.spin->setEnabled(values_.canLine);
    begin_->setEnabled(values_.canArrowheads);
    end_->setEnabled(values_.canArrowheads);
}

void ColorsAndLinesPropertyPage::OnInitDialog() {
    // The flags describe one run of the page, so those of an earlier OK are cleared.
    fillChanged = lineChanged = false;
    EnableControls();
    ValuesToControls();
}

void ColorsAndLinesPropertyPage::ValuesToControls() {
    transparency_.bar->setValue(values_.transparency);
    transparency_.number->setText(QString::number(values_.transparency));
    fill_->SetColour(values_.fillRgb);
    line_->SetColour(values_.lineRgb);
    lighter_->setText(QString::fromStdString(values_.lighterText));
    darker_->setText(QString::fromStdString(values_.darkerText));
    weight_.edit->setText(QString::fromStdString(values_.weightText));
    {
        // The spin box holds whole numbers, so a width of 1.5 becomes 1 there. With its signals
        // blocked, nothing connected to it reacts, and the edit box keeps its finer text.
        const QSignalBlocker block(weight_.spin);
        weight_.spin->setValue(int(values_.width));
    }
    // An index of -1 leaves a combo blank, which is how mixed ends appear.
    begin_->setCurrentIndex(values_.beginStyle);
    end_->setCurrentIndex(values_.endStyle);
}

// Reads only what the user can edit; the abilities and the colours as first read stay in values_
// untouched.
void ColorsAndLinesPropertyPage::ControlsToValues() {
    values_.transparency = transparency_.bar->value();
    values_.fillRgb = fill_->Colour();
    values_.lineRgb = line_->Colour();
    values_.lighterText = lighter_->text().toStdString();
    values_.darkerText = darker_->text().toStdString();
    values_.weightText = weight_.edit->text().toStdString();
    values_.beginStyle = begin_->currentIndex();
    values_.endStyle = end_->currentIndex();
}

void ColorsAndLinesPropertyPage::OnOK() {
    ControlsToValues();
    // The differences are worked out before any command runs, so the commands do not influence
    // which others are issued.
    const ColorsAndLinesChanges c = ColorsAndLinesChanges::Between(initial_, values_);
    DmData::SelectionHolder& selection = *Selection();
    if (c.transparency)
        Execute(std::make_unique<TransparencyCmd>(selection, *c.transparency));
    if (c.fill) {
        Execute(std::make_unique<FillColorCmd>(selection, *c.fill));
        fillChanged = true;
    }
    if (c.line) {
        Execute(std::make_unique<LineColorCmd>(selection, *c.line));
        lineChanged = true;
    }
    if (c.width)
        Execute(std::make_unique<LineWidthCmd>(selection, *c.width));
    // One command covers both ends, and a 0 passed along leaves its end alone. It is skipped only
    // if both are 0.
    if (c.beginStyle != 0 || c.endStyle != 0)
        Execute(std::make_unique<LineStyleCmd>(selection, c.beginStyle, c.endStyle));
}

} // namespace DmView
