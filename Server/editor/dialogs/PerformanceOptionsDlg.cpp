/*
 * Edits the rendering and camera options through two tables that tie a control id to its text, its
 * field and the option's getter, default and setter. Values pass from the options into fields_,
 * from there to the controls, and on OK back the same way. Load, Defaults, Store and the control
 * code walk the same tables, so table order decides both the order of writing and the slots in
 * checks_ and speeds_. Reset changes the dialog alone; the options change in accept.
 */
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

using Fields = PerformanceOptionsFields;
using Options = DmControl::UserOptions;

// One control, the field it fills and the option behind it.
template <class T> struct Option {
    int id;
    const char* text;
    // Pointers to members let one loop serve every option. Fields are int even for check boxes,
    // where 0 means unticked and anything else ticked.
    int Fields::*field;
    T (Options::*get)() const;
    // The default is asked of the options object, which is why Defaults needs one too.
    T (Options::*initial)() const;
    void (Options::*set)(T);
};

// The check boxes, in the order OK writes them.
const Option<bool> Checks[] = {
    {1013, "Enable &Smooth Shading", &Fields::smoothShading, &Options::GetUseSmoothShading,
     &Options::DefaultUseSmoothShading, &Options::SetUseSmoothShading},
    {1014, "Use Best &Perspective Calculations", &Fields::bestPerspective,
     &Options::GetUseBestPerspectiveCalcs, &Options::DefaultUseBestPerspectiveCalcs,
     &Options::SetUseBestPerspectiveCalcs},
    {1011, "Enable &Transparency", &Fields::transparency, &Options::GetUseTransparency,
     &Options::DefaultUseTransparency, &Options::SetUseTransparency},
    {1012,
     "Draw Quick Te&xt - draw poorer quality text while the camera is being moved to improve the smoothness "
     "of camera movement",
     &Fields::quickText, &Options::GetUseTextureFonts, &Options::DefaultUseTextureFonts,
     &Options::SetUseTextureFonts},
    {1016, "Disable Pointer Trai&ls", &Fields::noPointerTrails, &Options::GetDisablePointerTrails,
     &Options::DefaultDisablePointerTrails, &Options::SetDisablePointerTrails},
    {1017, "Disable Draw Shape &Outlines", &Fields::noShapeOutlines, &Options::GetDisableDrawShapeOutlines,
     &Options::DefaultDisableDrawShapeOutlines, &Options::SetDisableDrawShapeOutlines},
    {1018, "&Cull Back Faces", &Fields::cullBackFaces, &Options::GetCullBackFaces,
     &Options::DefaultCullBackFaces, &Options::SetCullBackFaces},
};

// The speed sliders, written after the check boxes.
const Option<int> Speeds[] = {
    {PerformanceOptionsDlg::IdMovementSpeed, "Camera &movement speed:", &Fields::movementSpeed,
     &Options::GetCameraMovementSpeed, &Options::DefaultCameraMovementSpeed,
     &Options::SetCameraMovementSpeed},
    {PerformanceOptionsDlg::IdTurnSpeed, "Camera t&urn speed:", &Fields::turnSpeed,
     &Options::GetCameraTurnSpeed, &Options::DefaultCameraTurnSpeed, &Options::SetCameraTurnSpeed},
};

// Every field from the stored options, or from their defaults.
Fields Read(const Options& o, bool defaults) {
    // The conditional picks a member function pointer, getter or default, and the trailing
    // parentheses call it on o.
    Fields f;
    for (const auto& c : Checks)
        f.*c.field = (o.*(defaults ? c.initial : c.get))();
    for (const auto& s : Speeds)
        f.*s.field = (o.*(defaults ? s.initial : s.get))();
    return f;
}

// Returns N, one past the last index, for an id not in the table; callers must check for it or
// pass a known id.
template <class T, size_t N> size_t IndexOf(const Option<T> (&table)[N], int id) {
    for (size_t i = 0; i < N; ++i)
        if (table[i].id == id)
            return i;
    return N;
}

} // namespace

PerformanceOptionsFields PerformanceOptionsFields::Load(const DmControl::UserOptions& o) {
    return Read(o, false);
}

PerformanceOptionsFields PerformanceOptionsFields::Defaults(const DmControl::UserOptions& o) {
    return Read(o, true);
}

// Runs the setters in table order, check boxes before sliders. Comparing with 0 turns the int
// field into the bool the setter takes.
void PerformanceOptionsFields::Store(DmControl::UserOptions& o) const {
    for (const auto& c : Checks)
        (o.*c.set)(this->*c.field != 0);
    for (const auto& s : Speeds)
        (o.*s.set)(this->*s.field);
}

PerformanceOptionsDlg::PerformanceOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Performance Options");
    auto* layout = new QVBoxLayout(this);

    auto* movement = new QGroupBox("Movement Options");
    auto* grid = new QGridLayout(movement);
    // Each slider takes two grid rows: the label spans both, with the slider above and its Slow
    // and Fast captions below. Movement uses rows 0 and 1, turn rows 2 and 3, which leaves row 4
    // for the quick text check box.
    for (int row = 0; row < 2; ++row) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setTickPosition(QSlider::NoTicks);
        // The label's mnemonic moves the focus to its slider.
        auto* label = new QLabel(Speeds[row].text);
        label->setBuddy(slider);
        grid->addWidget(label, 2 * row, 0, 2, 1);
        grid->addWidget(slider, 2 * row, 1, 1, 2);
        grid->addWidget(new QLabel("Slow"), 2 * row + 1, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel("Fast"), 2 * row + 1, 2, Qt::AlignRight);
        speeds_[row] = slider;
    }
    // Made here rather than with the others because it belongs to camera movement; its slot in
    // checks_ still comes from the table.
    grid->addWidget(MakeCheck(1012), 4, 0, 1, 3);
    layout->addWidget(movement);

    auto* advanced = new QGroupBox("Advanced Options");
    auto* column = new QVBoxLayout(advanced);
    auto* note =
        new QLabel("It is recommended that you do not change these options unless you are experiening "
                   "problems with your graphics card. Unchecking any of these will limit functionality, "
                   "reduce overall rendering quality or reduce performance.");
    note->setWordWrap(true);
    column->addWidget(note);
    // The ids give the order on screen, which differs from the order of writing. Together with
    // 1012 above and 1016 and 1017 below they create all seven check boxes, and FieldsToControls
    // needs every one, as it dereferences the pointers unchecked.
    for (int id : {1013, 1011, 1014, 1018})
        column->addWidget(MakeCheck(id));
    layout->addWidget(advanced);

    auto* trouble = new QGroupBox("Troubleshooting Options");
    auto* rows = new QVBoxLayout(trouble);
    rows->addWidget(new QLabel("These options might help resolve specific issues."));
    for (int id : {1016, 1017})
        rows->addWidget(MakeCheck(id));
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

    // Without an options object the fields stay at 0, so the boxes start unticked and the sliders
    // at their low end.
    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
        fields_ = PerformanceOptionsFields::Load(*options);
    // Must follow the creation of all check boxes and sliders.
    FieldsToControls();
}

// The id must be in Checks: an unknown one gives index 7, past the end of both the table and
// checks_. The box has no parent until the caller adds it to a layout.
QCheckBox* PerformanceOptionsDlg::MakeCheck(int id) {
    const size_t i = IndexOf(Checks, id);
    checks_[i] = new QCheckBox(Checks[i].text);
    return checks_[i];
}

// IndexOf returns the table size for an unknown id, which equals the array size, so the bound
// check turns a miss into the next lookup and finally null. For example, 1048 misses Checks with
// 7, then is found in Speeds at 1.
QWidget* PerformanceOptionsDlg::Control(int id) const {
    if (const size_t i = IndexOf(Checks, id); i < checks_.size())
        return checks_[i];
    if (const size_t i = IndexOf(Speeds, id); i < speeds_.size())
        return speeds_[i];
    return nullptr;
}

void PerformanceOptionsDlg::FieldsToControls() {
    for (size_t i = 0; i < checks_.size(); ++i)
        checks_[i]->setChecked(fields_.*Checks[i].field != 0);
    // The sliders keep a value outside their range at its end.
    for (size_t i = 0; i < speeds_.size(); ++i)
        speeds_[i]->setValue(fields_.*Speeds[i].field);
}

// Overwrites all nine fields, ticks as 0 or 1. A stored speed of 150 was shown as 100 and comes
// back as 100.
void PerformanceOptionsDlg::ControlsToFields() {
    for (size_t i = 0; i < checks_.size(); ++i)
        fields_.*Checks[i].field = checks_[i]->isChecked();
    for (size_t i = 0; i < speeds_.size(); ++i)
        fields_.*Speeds[i].field = speeds_[i]->value();
}

// Fills the controls with defaults but stores nothing, so Cancel still keeps the old options. With
// no options object the controls return to the values in fields_, which are those last loaded or
// reset, dropping edits made since.
void PerformanceOptionsDlg::OnResetValues() {
    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
        fields_ = PerformanceOptionsFields::Defaults(*options);
    FieldsToControls();
}

void PerformanceOptionsDlg::OnHelp() {
    OpenHelpTopic("performance_options");
}

// The order matters: the fields must hold the controls' state before Store, and the options must
// be written before the renderer resets and the views update, so that both can work with the new
// values. The options and the renderer may each be absent; the views are updated and the dialog
// closes regardless.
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
