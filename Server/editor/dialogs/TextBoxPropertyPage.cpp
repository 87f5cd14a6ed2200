/*
 * Edits the vertical anchor and the offset of the selection's text. The constructor builds the
 * controls and reads the selection into the fields, OnInitDialog copies the fields into the
 * controls, and OnOK reads the controls back and runs one command for the anchor and one for the
 * offset. An anchor of -1 stands for "unknown" all the way through, so it is neither shown nor
 * applied.
 */
#include "Server/editor/dialogs/TextBoxPropertyPage.h"

#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/commands/TextCommands.h"
#include "Server/model/SelectionHolder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace DmView {

TextBoxPropertyPage::TextBoxPropertyPage(FormatSheet& sheet) : FormatPage(sheet, "Text Box") {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    anchorBox_ = new QComboBox(this);
    anchorBox_->addItems({"Top", "Middle", "Bottom"});
    horizontalEdit_ = MakeSpinEdit(this, -20000, 20000);
    verticalEdit_ = MakeSpinEdit(this, -20000, 20000);
    grid->addWidget(MakeLabel("Text &anchor point:", anchorBox_), 0, 0);
    grid->addWidget(anchorBox_, 0, 1, 1, 3);
    // Holds pointers to the members, which MakeSpinEdit must already have filled because the loop
    // below reads their edit and spin widgets.
    const std::pair<const char*, SpinEdit*> rows[] = {{"&Horizontal offset:", &horizontalEdit_},
                                                      {"&Vertical offset:", &verticalEdit_}};
    for (int i = 0; i < 2; ++i) {
        // Row 0 holds the anchor, so the horizontal offset lands in row 1 and the vertical one in
        // row 2.
        grid->addWidget(MakeLabel(rows[i].first, rows[i].second->edit), i + 1, 0);
        grid->addWidget(rows[i].second->edit, i + 1, 1);
        grid->addWidget(rows[i].second->spin, i + 1, 2);
        grid->addWidget(new QLabel("points"), i + 1, 3);
    }
    layout->addLayout(grid);
    layout->addStretch();

    DmData::SelectionHolder& selection = *Selection();
    // The page joins the sheet only when the selection can have a font.
    if (selection.CanHaveFont()) {
        int alignment = 0;
        // The value serves as an index into the three entries of the box, so one outside 0 to 2 is
        // ignored and anchor_ stays -1.
        if (selection.GetVerticalAlignment(alignment) && alignment >= 0 && alignment <= 2)
            anchor_ = alignment;
        sheet.AddPage(this);
    }
    selection.GetTextOffset(horizontal_, vertical_);
}

QWidget* TextBoxPropertyPage::Control(int id) const {
    switch (id) {
    case IdAnchor:
        return anchorBox_;
    case IdHorizontal:
        return horizontalEdit_.edit;
    case IdVertical:
        return verticalEdit_.edit;
    default:
        return nullptr;
    }
}

void TextBoxPropertyPage::OnInitDialog() {
    // An index of -1 leaves the box with no entry selected.
    anchorBox_->setCurrentIndex(anchor_);
    SetSpinText(horizontalEdit_, QString::number(horizontal_).toStdString());
    SetSpinText(verticalEdit_, QString::number(vertical_).toStdString());
}

void TextBoxPropertyPage::OnOK() {
    anchor_ = anchorBox_->currentIndex();
    horizontal_ = ReadNumber(horizontalEdit_.edit);
    vertical_ = ReadNumber(verticalEdit_.edit);
    DmData::SelectionHolder& selection = *Selection();
    // Still -1 when the anchor was unknown and the user picked none: the selection then keeps the
    // alignment it has. Picking "Bottom" gives 2 and runs the command.
    if (anchor_ != -1)
        Execute(std::make_unique<VerticalAlignmentCmd>(selection, anchor_));
    // Runs on each OK, even when neither offset was changed.
    Execute(std::make_unique<SetTextOffsetCmd>(selection, false, horizontal_, vertical_));
}

} // namespace DmView
