/*
 * Builds a fixed-size dialog in code and hands what the user types to frmResolution, which holds
 * the values and judges them. Texts travel through form_.texts: ReadTexts copies the boxes in
 * before the form handles a unit change or OK, and ShowTexts copies the form's texts back. When
 * the form refuses, Invalid shows a message and the dialog stays open.
 */
#include "Addin/ResolutionDialog.h"

#include "Addin/core/StringTable.h"
#include "Addin/core/frmResolution.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace DioramixAddIn {

namespace {

// Positions are given in twips: 15 to a pixel at 96 dots per inch.
QRect Twips(int left, int top, int width, int height) {
    // Integer division drops any remainder; 4200 twips give exactly 280 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// form and strings are kept as references and must outlive the dialog. The widgets are its
// children, so Qt deletes them with it.
ResolutionDialog::ResolutionDialog(frmResolution& form, const StringTable& strings, QWidget* parent)
    : QDialog(parent), form_(form), strings_(strings) {
    setWindowTitle(Text(strings.Get(142)));
    setFixedSize(5160 / 15, 4680 / 15);
    QFont font("Tahoma");
    font.setPointSizeF(8.25);
    setFont(font);

    auto label = [&](const std::string& caption, QRect where) {
        auto* l = new QLabel(Text(strings.LocalizeCaption(caption)), this);
        l->setGeometry(where);
        return l;
    };
    auto* intro = label("#145", Twips(120, 120, 3495, 1455));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const char* captions[3] = {
        "#134 &Draft quality:", "#135 &Best quality:", "#146 B&est quality for animated images:"};
    const int tops[3] = {1680, 2280, 2880};
    const int widths[3] = {1395, 1335, 2835};
    for (int i = 0; i < 3; ++i) {
        // Each row hangs on tops[i]: for i = 1 the caption is at 2280 / 15 = 152 pixels, the edit
        // box at 2520 / 15 = 168 and the unit at 2580 / 15 = 172.
        QLabel* l = label(captions[i], Twips(120, tops[i], widths[i], 195));
        edits_[i] = new QLineEdit(this);
        edits_[i]->setGeometry(Twips(120, tops[i] + 240, 855, 315));
        l->setBuddy(edits_[i]);
        units_[i] = label("", Twips(1080, tops[i] + 300, 690 + 600, 195));
    }
    QLabel* unitsLabel = label("#136 Measurement &units:", Twips(120, 3480, 1860, 195));
    combo_ = new QComboBox(this);
    combo_->setGeometry(Twips(120, 3720, 1335, 315));
    // The order matters: index 1 stands for metric below, and OnUnitsChange hands the index to the
    // form.
    combo_->addItem(Text(strings.Get(140)));
    combo_->addItem(Text(strings.Get(141)));
    unitsLabel->setBuddy(combo_);
    auto* reset = new QPushButton(Text(strings.LocalizeCaption("#137 &Reset Values")), this);
    reset->setGeometry(Twips(120, 4200, 1815, 375));
    auto* ok = new QPushButton(Text(strings.LocalizeCaption("#138 OK")), this);
    ok->setGeometry(Twips(3840, 120, 1215, 375));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text(strings.LocalizeCaption("#139 Cancel")), this);
    cancel->setGeometry(Twips(3840, 600, 1215, 375));

    UpdateLabels();
    // Must come before ShowTexts, which only copies form_.texts into the boxes.
    form_.ShowValues();
    ShowTexts();
    combo_->setCurrentIndex(form_.UseMetric ? 1 : 0);
    // Cancel closes through reject() without setting this flag.
    form_.SaveValues = false;

    // activated fires on the user's choice only, not on setCurrentIndex.
    connect(combo_, &QComboBox::activated, this, &ResolutionDialog::OnUnitsChange);
    connect(reset, &QPushButton::clicked, this, [this] {
        form_.OnResetValues();
        ShowTexts();
    });
    connect(ok, &QPushButton::clicked, this, &ResolutionDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ResolutionDialog::ReadTexts() {
    for (int i = 0; i < 3; ++i)
        form_.texts[i] = edits_[i]->text().toStdString();
}

void ResolutionDialog::ShowTexts() {
    for (int i = 0; i < 3; ++i)
        edits_[i]->setText(Text(form_.texts[i]));
}

void ResolutionDialog::UpdateLabels() {
    const QString unit = Text(strings_.Get(form_.UseMetric ? 131 : 132));
    for (QLabel* l : units_)
        l->setText(unit);
}

void ResolutionDialog::Invalid() {
    QMessageBox box(QMessageBox::NoIcon, Text(AddInTitle), Text(strings_.Get(133)), QMessageBox::Ok, this);
    box.exec();
}

void ResolutionDialog::OnUnitsChange(int index) {
    ReadTexts();
    if (!form_.OnUnitsChange(index)) {
        // A refused change leaves the typed texts and the unit labels as they were.
        Invalid();
        return;
    }
    UpdateLabels();
    ShowTexts();
}

void ResolutionDialog::OnOK() {
    ReadTexts();
    if (!form_.OnOK()) {
        Invalid();
        return;
    }
    accept();
}

} // namespace DioramixAddIn
