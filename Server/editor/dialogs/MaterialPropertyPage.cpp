/*
 * Edits the shininess and shine colour of the selected items on a page of the format sheet. The
 * constructor copies the selection's merged display properties, reads a SurfaceValues from them
 * and joins the sheet only if they carry a shine. OnInitDialog then moves the values into the
 * controls, and OnOK reads them back and runs a command when the shine differs from the copy.
 */
#include "Server/editor/dialogs/MaterialPropertyPage.h"

#include "Platform/ui/ColourPicker.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/model/SelectionHolder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace DmView {

SurfaceValues SurfaceValues::Read(const DmData::DisplayProperties& properties) {
    SurfaceValues v;
    v.applies = (properties.GetMask() & DmData::DisplayProperties::ShineMask) != 0;
    if (!v.applies)
        return v;
    v.shininess = properties.GetShininess();
    // The colour stays -1 when GetShineColor reports none. Masking to 24 bits keeps a real colour
    // non-negative, so it can't be mistaken for -1.
    DmData::COLORREF rgb = 0;
    if (properties.GetShineColor(rgb))
        v.shineRgb = std::int32_t(rgb & 0xFFFFFF);
    return v;
}

const char* SurfaceValues::Description(int shininess) {
    switch (shininess) {
    case 0:
        return "Matte";
    case 30:
        return "Eggshell";
    case 60:
        return "Semi-gloss";
    case 90:
        return "Full-gloss";
    default:
        return "";
    }
}

// The result carries just the shine mask. A colour of -1 is passed as "no colour" with 0 as a
// filler value.
std::optional<DmData::DisplayProperties>
SurfaceValues::Change(const DmData::DisplayProperties& selection) const {
    DmData::DisplayProperties shine(DmData::DisplayProperties::ShineMask);
    shine.SetShininess(shininess);
    shine.SetShineColorRgb(shineRgb != -1, DmData::COLORREF(shineRgb < 0 ? 0 : shineRgb));
    if (DmData::DisplayProperties::EqualsShine(shine, selection))
        return std::nullopt;
    return shine;
}

MaterialPropertyPage::MaterialPropertyPage(FormatSheet& sheet) : FormatPage(sheet, "Surface") {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    shininess_ = MakePercentBar(this);
    description_ = new QLabel(this);
    colour_ = new Ui::ColourPicker(this);
    grid->addWidget(MakeLabel("&Shininess:", shininess_.bar), 0, 0);
    grid->addWidget(shininess_.bar, 0, 1);
    grid->addWidget(shininess_.number, 0, 2);
    grid->addWidget(new QLabel("%"), 0, 3);
    grid->addWidget(description_, 0, 4);
    grid->addWidget(MakeLabel("Specular &color:", colour_), 1, 0);
    grid->addWidget(colour_, 1, 1);
    layout->addWidget(MakeHeading("Shine"));
    layout->addLayout(grid);
    layout->addStretch();
    // Keeps the stored shininess and its description in step while the bar moves; it also fires
    // when ValuesToControls sets the bar to a new value.
    connect(shininess_.bar, &QScrollBar::valueChanged, this, [this](int value) {
        values_.shininess = value;
        description_->setText(SurfaceValues::Description(value));
    });

    // With no merged properties the member keeps its empty mask, so Read finds no shine and the
    // page stays out of the sheet.
    if (DmData::DisplayProperties* merged = Selection()->GetDisplayProperties())
        selectionProperties_ = *merged;
    values_ = SurfaceValues::Read(selectionProperties_);
    if (!values_.applies)
        return;
    colour_->SetDefaultColour(0xFFFFFF);
    sheet.AddPage(this);
}

QWidget* MaterialPropertyPage::Control(int id) const {
    switch (id) {
    case IdShineColor:
        return colour_;
    case IdShininess:
        return shininess_.bar;
    case IdShininessNumber:
        return shininess_.number;
    case IdDescription:
        return description_;
    default:
        return nullptr;
    }
}

void MaterialPropertyPage::OnInitDialog() {
    shininess_.bar->setEnabled(values_.applies);
    colour_->setEnabled(values_.applies);
    ValuesToControls();
}

// The description is set directly as well, because the bar emits no valueChanged when it already
// holds the value, such as 0 on a bar at 0.
void MaterialPropertyPage::ValuesToControls() {
    description_->setText(SurfaceValues::Description(values_.shininess));
    shininess_.bar->setValue(values_.shininess);
    shininess_.number->setText(QString::number(values_.shininess));
    colour_->SetColour(values_.shineRgb);
}

void MaterialPropertyPage::OnOK() {
    values_.shininess = shininess_.bar->value();
    values_.shineRgb = colour_->Colour();
    // Compares with the copy taken at construction, so an unchanged shine issues no command.
    if (std::optional<DmData::DisplayProperties> shine = values_.Change(selectionProperties_))
        Execute(std::make_unique<ApplyDisplayPropertiesCmd>(*Selection(), *shine, false));
}

} // namespace DmView
