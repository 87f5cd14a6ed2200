/*
 * Edits the scene's background colour and transparency against a snapshot taken when the dialog is
 * built. The constructor puts the snapshot into the controls, and OK compares the controls with
 * it, so a command reaches the history only when something changed. Without a scene the controls
 * start from the defaults of BackgroundValues.
 */
#include "Server/editor/dialogs/FormatBackgroundDlg.h"

#include "Platform/ui/ColourPicker.h"
#include "Server/editor/commands/FormatCommands.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/services/CommandHistory.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace DmView {

BackgroundValues BackgroundValues::Read(const DmData::Scene& scene) {
    BackgroundValues v;
    // The mask keeps a real colour clear of -1, the picker's mark for no colour: 0xFFFFFFFF
    // becomes 0xFFFFFF.
    if (scene.GetBackgroundColor(v.stored))
        v.pickerRgb = std::int32_t(v.stored & 0xFFFFFF);
    v.transparent = scene.GetTransparentBackground();
    return v;
}

FormatBackgroundDlg::FormatBackgroundDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Format Background");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    colour_ = new Ui::ColourPicker(this);
    colour_->SetDefaultText("");
    colour_->SetCustomText("Default Color");
    transparent_ = new QCheckBox("&Transparent", this);
    form->addRow("&Color:", colour_);
    form->addRow(transparent_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    if (DmData::Scene* scene = DmControl::Context::Instance().GetScene())
        initial_ = BackgroundValues::Read(*scene);
    colour_->SetColour(initial_.pickerRgb);
    transparent_->setChecked(initial_.transparent);
}

QWidget* FormatBackgroundDlg::Control(int id) const {
    return id == IdColor ? static_cast<QWidget*>(colour_) : id == IdTransparent ? transparent_ : nullptr;
}

void FormatBackgroundDlg::accept() {
    // Starting from the snapshot carries the stored colour along, so Colour() still has a value to
    // give when the picker is at -1.
    BackgroundValues shown = initial_;
    shown.pickerRgb = colour_->Colour();
    shown.transparent = transparent_->isChecked();
    CommandHistory* history = DmControl::Context::Instance().GetHistory();
    // The first argument tells the command whether a colour is picked. Without a history the
    // dialog closes and changes nothing.
    if (history && shown.Differs(initial_))
        history->ExecuteAndRecord(std::make_unique<BackgroundFillColorCmd>(shown.pickerRgb != -1,
                                                                           shown.Colour(), shown.transparent),
                                  3050);
    QDialog::accept();
}

} // namespace DmView
