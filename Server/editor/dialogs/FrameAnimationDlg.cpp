/*
 * Lets the user edit how the scene's picture spins and stores the result in the scene's
 * AnimationEffect. Settings go from that effect into FrameAnimationFields and on into the
 * controls; OK takes them back through the fields into a newly made effect, which
 * ApplyAnimationEffect compares with the scene's own. Amount and speed travel as text and are read
 * back from the number at its start. ShowAnimationDialog guards the way in: it returns without
 * opening the dialog when there is no scene or the scene stays autosized.
 */
#include "Server/editor/dialogs/FrameAnimationDlg.h"

#include "Server/model/AnimationEffect.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/Slide.h"
#include "Server/model/WaitCursor.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/EditorInterfaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace DmView {

namespace {

// Entry i is the type behind EffectItems[i], so the two lists must keep the same order: index 2 is
// "Spin downward" and SpinDown.
constexpr int TypeByIndex[6] = {DmData::SpinRight, DmData::SpinLeft,      DmData::SpinDown,
                                DmData::SpinUp,    DmData::SpinClockwise, DmData::SpinCounterClockwise};

// The box is made without a parent; the layout it is later put in gives it one. An editable box
// also takes values outside its list, such as 45 for the amount.
QComboBox* Combo(const char* const* items, int count, bool editable) {
    auto* box = new QComboBox;
    for (int i = 0; i < count; ++i)
        box->addItem(QString::fromUtf8(items[i]));
    box->setEditable(editable);
    return box;
}

} // namespace

int FrameAnimationFields::IndexOfType(int type) {
    for (int i = 0; i < 6; ++i)
        if (TypeByIndex[i] == type)
            return i;
    // A type missing from the table shows as the first item.
    return 0;
}

int FrameAnimationFields::TypeOfIndex(int index) {
    // QComboBox reports -1 when nothing is selected; that and other indexes out of range give the
    // first type.
    return index >= 0 && index < 6 ? TypeByIndex[index] : TypeByIndex[0];
}

// A listed amount returns the list item itself, so the combo shows the same words; 45 becomes
// "45°". ToEffect can read both forms because the number comes first.
std::string FrameAnimationFields::AmountText(int degrees) {
    switch (degrees) {
    case 90:
        return AmountItems[0];
    case 180:
        return AmountItems[1];
    case 360:
        return AmountItems[2];
    default:
        return std::to_string(degrees) + "\u00B0";
    }
}

std::string FrameAnimationFields::SpeedText(double seconds) {
    const double listed[5] = {5, 3, 2, 1, 0.5};
    // Exact comparison works because all five values, 0.5 included, have an exact double form. A
    // duration of 0.75 matches none and goes through the format below.
    for (int i = 0; i < 5; ++i)
        if (seconds == listed[i])
            return SpeedItems[i];
    char text[64];
    // The resource string is the printf format here and has to take one double. The result is cut
    // to 63 characters plus the terminator.
    std::snprintf(text, sizeof text, DmControl::LoadResourceString(2035).c_str(), seconds);
    return text;
}

FrameAnimationFields FrameAnimationFields::FromEffect(const DmData::AnimationEffect& effect) {
    FrameAnimationFields f;
    f.animate = effect.IsActive();
    f.effectIndex = IndexOfType(effect.GetType());
    f.amountText = AmountText(effect.GetAmount());
    f.speedText = SpeedText(effect.GetDuration());
    f.startPosition = effect.GetStartPosition();
    f.smoothStart = effect.GetSmoothStart();
    f.smoothEnd = effect.GetSmoothEnd();
    f.autoReverse = effect.GetAutoReverse();
    return f;
}

void FrameAnimationFields::ToEffect(DmData::AnimationEffect& effect) const {
    // With animation off the effect keeps the state it was constructed with, and the other fields
    // are not stored.
    if (!animate)
        return;
    effect.SetType(TypeOfIndex(effectIndex));
    // atoi stops at the first character that is no digit: "180° (Half Spin)" gives 180, and text
    // without a leading number gives 0.
    effect.SetAmount(std::atoi(amountText.c_str()));
    effect.SetStartPosition(startPosition);
    effect.SetSmoothStart(smoothStart);
    effect.SetSmoothEnd(smoothEnd);
    effect.SetAutoReverse(autoReverse);
    // Read the same way: "0.5 seconds (Very Fast)" gives 0.5.
    effect.SetDuration(std::strtod(speedText.c_str(), nullptr));
}

void ApplyAnimationEffect(DmData::Scene& scene, const DmData::AnimationEffect& effect) {
    DmData::AnimationEffect& current = scene.GetAnimationEffect();
    DmControl::Context& context = DmControl::Context::Instance();
    // Tested before Assign below, which would make both states equal. A change of amount or speed
    // alone does not get in here.
    if (effect.IsActive() != current.IsActive()) {
        DmData::WaitCursor wait(&context);
        // Every slide, also those inside groups, is drawn again.
        for (const auto& [id, item] : scene.GetActiveItems())
            if (auto* slide = dynamic_cast<DmData::Slide*>(item.get()))
                slide->ClearLinkedPicture();
        context.UpdateAllViews();
    }
    // Pressing OK without a change must not mark the document modified, so an equal effect is not
    // assigned.
    if (!effect.Equals(current)) {
        current.Assign(effect);
        context.SetModified(true);
    }
}

void ShowAnimationDialog(QWidget* parent) {
    DmControl::Context& context = DmControl::Context::Instance();
    DmData::Scene* scene = context.GetScene();
    if (!scene)
        return;
    if (scene->GetAutosize()) {
        DmControl::MessageBoxService& boxes = DmControl::GetMessageBoxService();
        if (boxes.ShowMessage(DmControl::LoadResourceString(2044),
                              DmControl::MbYesNo | DmControl::MbIconQuestion) == DmControl::IdYes) {
            // The scene and the view each have an autosize setting, so both are switched off
            // together.
            scene->SetAutosize(false);
            if (DmView::EditorView* view = context.GetView())
                view->SetAutosize(false);
            context.SetModified(true);
            context.UpdateAllViews();
            boxes.ShowMessage(DmControl::LoadResourceString(2046),
                              DmControl::MbOk | DmControl::MbIconInformation | DmControl::MbDontShowAgain);
        }
        // Still set when the answer was not Yes; the picture cannot be animated then and the
        // dialog stays closed.
        if (scene->GetAutosize())
            return;
    }
    FrameAnimationDlg(parent).exec();
}

FrameAnimationDlg::FrameAnimationDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Animation");
    auto* layout = new QVBoxLayout(this);
    animate_ = new QCheckBox("&Animate image");
    layout->addWidget(animate_);
    auto* form = new QFormLayout;
    effect_ = Combo(FrameAnimationFields::EffectItems, 6, false);
    amount_ = Combo(FrameAnimationFields::AmountItems, 3, true);
    speed_ = Combo(FrameAnimationFields::SpeedItems, 5, true);
    startPosition_ = new QLineEdit;
    // No range is given, so negative whole numbers are accepted too. The edit is the validator's
    // parent and deletes it.
    startPosition_->setValidator(new QIntValidator(startPosition_));
    form->addRow("&Effect:", effect_);
    form->addRow("A&mount:", amount_);
    form->addRow("&Speed:", speed_);
    form->addRow("Start p&osition (degrees):", startPosition_);
    layout->addLayout(form);
    smoothStart_ = new QCheckBox("Smooth s&tart");
    smoothEnd_ = new QCheckBox("Smooth e&nd");
    autoReverse_ = new QCheckBox("Auto-&reverse");
    for (QCheckBox* box : {smoothStart_, smoothEnd_, autoReverse_})
        layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The clicked signal comes from the user and not from setChecked. FieldsToControls can
    // therefore set the box without ControlsToFields running halfway and overwriting the fields
    // with controls that are not filled yet.
    connect(animate_, &QCheckBox::clicked, this, [this] {
        ControlsToFields();
        UpdateEnabling();
    });

    // Without a scene the controls show the default values of FrameAnimationFields.
    if (DmData::Scene* scene = DmControl::Context::Instance().GetScene())
        fields_ = FrameAnimationFields::FromEffect(scene->GetAnimationEffect());
    FieldsToControls();
}

// Finds a control by its Id constant; an unknown id gives null.
QWidget* FrameAnimationDlg::Control(int id) const {
    switch (id) {
    case IdAnimate:
        return animate_;
    case IdEffect:
        return effect_;
    case IdAutoReverse:
        return autoReverse_;
    case IdSmoothStart:
        return smoothStart_;
    case IdSmoothEnd:
        return smoothEnd_;
    case IdAmount:
        return amount_;
    case IdStartPosition:
        return startPosition_;
    case IdSpeed:
        return speed_;
    default:
        return nullptr;
    }
}

void FrameAnimationDlg::FieldsToControls() {
    animate_->setChecked(fields_.animate);
    effect_->setCurrentIndex(fields_.effectIndex);
    // Amount and speed are editable combos, so a text that is not in the list, such as "45°", is
    // still shown.
    amount_->setCurrentText(QString::fromStdString(fields_.amountText));
    speed_->setCurrentText(QString::fromStdString(fields_.speedText));
    startPosition_->setText(QString::number(fields_.startPosition));
    smoothStart_->setChecked(fields_.smoothStart);
    smoothEnd_->setChecked(fields_.smoothEnd);
    autoReverse_->setChecked(fields_.autoReverse);
    UpdateEnabling();
}

void FrameAnimationDlg::ControlsToFields() {
    fields_.animate = animate_->isChecked();
    fields_.effectIndex = effect_->currentIndex();
    fields_.amountText = amount_->currentText().toStdString();
    fields_.speedText = speed_->currentText().toStdString();
    // toInt gives 0 for an empty edit or a lone minus sign.
    fields_.startPosition = startPosition_->text().toInt();
    fields_.smoothStart = smoothStart_->isChecked();
    fields_.smoothEnd = smoothEnd_->isChecked();
    fields_.autoReverse = autoReverse_->isChecked();
}

// Goes by fields_.animate and not by the check box, so the fields must be brought up to date
// first, as the click handler does.
void FrameAnimationDlg::UpdateEnabling() {
    for (QWidget* control : {static_cast<QWidget*>(effect_), static_cast<QWidget*>(amount_),
                             static_cast<QWidget*>(startPosition_), static_cast<QWidget*>(smoothStart_),
                             static_cast<QWidget*>(smoothEnd_), static_cast<QWidget*>(autoReverse_),
                             static_cast<QWidget*>(speed_)})
        control->setEnabled(fields_.animate);
}

void FrameAnimationDlg::accept() {
    ControlsToFields();
    if (DmData::Scene* scene = DmControl::Context::Instance().GetScene()) {
        // Starting from a fresh effect lets ToEffect leave it inactive when the box is clear. The
        // scene's own effect stays untouched until ApplyAnimationEffect has compared the two.
        DmData::AnimationEffect effect(scene);
        fields_.ToEffect(effect);
        ApplyAnimationEffect(*scene, effect);
    }
    QDialog::accept();
}

} // namespace DmView
