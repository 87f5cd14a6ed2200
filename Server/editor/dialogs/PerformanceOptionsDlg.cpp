#include "Server/editor/dialogs/PerformanceOptionsDlg.h"

#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/model/Context.h"
#include "Server/model/UserOptions.h"
#include "Server/model/services/Renderer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace DmView {

namespace {

QSlider* Speed(QGridLayout* grid, int row, const char* label) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setTickPosition(QSlider::NoTicks);
    grid->addWidget(new QLabel(label), row, 0, 2, 1);
    grid->addWidget(slider, row, 1, 1, 2);
    grid->addWidget(new QLabel("Slow"), row + 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Fast"), row + 1, 2, Qt::AlignRight);
    return slider;
}

} // namespace

PerformanceOptionsFields PerformanceOptionsFields::Load(const DmControl::UserOptions& o) {
    PerformanceOptionsFields f;
    f.smoothShading = o.GetUseSmoothShading();
    f.bestPerspective = o.GetUseBestPerspectiveCalcs();
    f.transparency = o.GetUseTransparency();
    f.quickText = o.GetUseTextureFonts();
    f.noPointerTrails = o.GetDisablePointerTrails();
    f.noShapeOutlines = o.GetDisableDrawShapeOutlines();
    f.cullBackFaces = o.GetCullBackFaces();
    f.movementSpeed = o.GetCameraMovementSpeed();
    f.turnSpeed = o.GetCameraTurnSpeed();
    return f;
}

PerformanceOptionsFields PerformanceOptionsFields::Defaults(const DmControl::UserOptions& o) {
    PerformanceOptionsFields f;
    f.smoothShading = o.DefaultUseSmoothShading();
    f.bestPerspective = o.DefaultUseBestPerspectiveCalcs();
    f.transparency = o.DefaultUseTransparency();
    f.quickText = o.DefaultUseTextureFonts();
    f.noPointerTrails = o.DefaultDisablePointerTrails();
    f.noShapeOutlines = o.DefaultDisableDrawShapeOutlines();
    f.cullBackFaces = o.DefaultCullBackFaces();
    f.movementSpeed = o.DefaultCameraMovementSpeed();
    f.turnSpeed = o.DefaultCameraTurnSpeed();
    return f;
}

void PerformanceOptionsFields::Store(DmControl::UserOptions& o) const {
    o.SetUseSmoothShading(smoothShading != 0);
    o.SetUseBestPerspectiveCalcs(bestPerspective != 0);
    o.SetUseTransparency(transparency != 0);
    o.SetUseTextureFonts(quickText != 0);
    o.SetDisablePointerTrails(noPointerTrails != 0);
    o.SetDisableDrawShapeOutlines(noShapeOutlines != 0);
    o.SetCullBackFaces(cullBackFaces != 0);
    o.SetCameraMovementSpeed(movementSpeed);
    o.SetCameraTurnSpeed(turnSpeed);
}

PerformanceOptionsDlg::PerformanceOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Performance Options");
    auto* layout = new QVBoxLayout(this);

    auto* movement = new QGroupBox("Movement Options");
    auto* grid = new QGridLayout(movement);
    movementSpeed_ = Speed(grid, 0, "Camera &movement speed:");
    turnSpeed_ = Speed(grid, 2, "Camera t&urn speed:");
    quickText_ =
        new QCheckBox("Draw Quick Te&xt - draw poorer quality text while the camera is being moved to "
                      "improve the smoothness of camera movement");
    grid->addWidget(quickText_, 4, 0, 1, 3);
    layout->addWidget(movement);

    auto* advanced = new QGroupBox("Advanced Options");
    auto* column = new QVBoxLayout(advanced);
    auto* note =
        new QLabel("It is recommended that you do not change these options unless you are experiening "
                   "problems with your graphics card. Unchecking any of these will limit functionality, "
                   "reduce overall rendering quality or reduce performance.");
    note->setWordWrap(true);
    column->addWidget(note);
    smoothShading_ = new QCheckBox("Enable &Smooth Shading");
    transparency_ = new QCheckBox("Enable &Transparency");
    bestPerspective_ = new QCheckBox("Use Best &Perspective Calculations");
    cullBackFaces_ = new QCheckBox("&Cull Back Faces");
    for (QCheckBox* box : {smoothShading_, transparency_, bestPerspective_, cullBackFaces_})
        column->addWidget(box);
    layout->addWidget(advanced);

    auto* trouble = new QGroupBox("Troubleshooting Options");
    auto* rows = new QVBoxLayout(trouble);
    rows->addWidget(new QLabel("These options might help resolve specific issues."));
    noPointerTrails_ = new QCheckBox("Disable Pointer Trai&ls");
    noShapeOutlines_ = new QCheckBox("Disable Draw Shape &Outlines");
    rows->addWidget(noPointerTrails_);
    rows->addWidget(noShapeOutlines_);
    layout->addWidget(trouble);

    auto* buttons = new QDialogButtonBox;
    QPushButton* reset = buttons->addButton("&Reset Values", QDialogButtonBox::ResetRole);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    connect(reset, &QPushButton::clicked, this, [this] { OnResetValues(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
        fields_ = PerformanceOptionsFields::Load(*options);
    FieldsToControls();
}

QWidget* PerformanceOptionsDlg::Control(int id) const {
    switch (id) {
    case 1011:
        return transparency_;
    case 1012:
        return quickText_;
    case 1013:
        return smoothShading_;
    case 1014:
        return bestPerspective_;
    case 1016:
        return noPointerTrails_;
    case 1017:
        return noShapeOutlines_;
    case 1018:
        return cullBackFaces_;
    case IdMovementSpeed:
        return movementSpeed_;
    case IdTurnSpeed:
        return turnSpeed_;
    default:
        return nullptr;
    }
}

void PerformanceOptionsDlg::FieldsToControls() {
    transparency_->setChecked(fields_.transparency != 0);
    quickText_->setChecked(fields_.quickText != 0);
    smoothShading_->setChecked(fields_.smoothShading != 0);
    bestPerspective_->setChecked(fields_.bestPerspective != 0);
    noPointerTrails_->setChecked(fields_.noPointerTrails != 0);
    noShapeOutlines_->setChecked(fields_.noShapeOutlines != 0);
    cullBackFaces_->setChecked(fields_.cullBackFaces != 0);
    // The sliders keep a value outside their range at its end.
    movementSpeed_->setValue(fields_.movementSpeed);
    turnSpeed_->setValue(fields_.turnSpeed);
}

void PerformanceOptionsDlg::ControlsToFields() {
    fields_.transparency = transparency_->isChecked();
    fields_.quickText = quickText_->isChecked();
    fields_.smoothShading = smoothShading_->isChecked();
    fields_.bestPerspective = bestPerspective_->isChecked();
    fields_.noPointerTrails = noPointerTrails_->isChecked();
    fields_.noShapeOutlines = noShapeOutlines_->isChecked();
    fields_.cullBackFaces = cullBackFaces_->isChecked();
    fields_.movementSpeed = movementSpeed_->value();
    fields_.turnSpeed = turnSpeed_->value();
}

void PerformanceOptionsDlg::OnResetValues() {
    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
        fields_ = PerformanceOptionsFields::Defaults(*options);
    FieldsToControls();
}

void PerformanceOptionsDlg::OnHelp() {
    OpenHelpTopic("performance_options");
}

void PerformanceOptionsDlg::accept() {
    ControlsToFields();
    DmControl::Context& context = DmControl::Context::Instance();
    if (DmControl::UserOptions* options = context.GetUserOptions())
        fields_.Store(*options);
    if (DmRenderer::Renderer* renderer = context.GetRenderer())
        renderer->Reset(true);
    context.UpdateAllViews();
    QDialog::accept();
}

} // namespace DmView
