/*
 * Builds the sheet pages that show the first selected item's size, rotation and position and turn
 * edits into commands on the selection. Each constructor makes its controls, then reads the
 * starting values and adds the page if the item qualifies. OnInitDialog writes those values into
 * the edits and OnOK compares the edits with them, so OnOK relies on OnInitDialog having run.
 * Lengths are shown in points and angles in degrees; both are converted back before a command gets
 * them.
 */
#include "Server/editor/dialogs/GeometryPages.h"

#include "Server/editor/commands/TransformCommands.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Position.h"
#include "Server/model/services/CommandHistory.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace DmView {

namespace {

void AddRow(QFormLayout* form, const char* label, const SpinEdit& s) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(s.edit);
    row->addWidget(s.spin);
    // The label's key goes to the edit; a row of two widgets has no buddy
    // of its own.
    auto* text = new QLabel(label);
    text->setBuddy(s.edit);
    form->addRow(text, row);
}

// A heading and three rows of spin edits (low to 20000), one per axis.
void AddPointRows(QWidget* page, const char* heading, int low, std::array<const char*, 3> labels,
                  std::array<SpinEdit*, 3> edits) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(heading));
    auto* form = new QFormLayout;
    // Each new SpinEdit is stored through its pointer, which fills the page's own members.
    for (int i = 0; i < 3; ++i) {
        *edits[i] = MakeSpinEdit(page, low, 20000);
        AddRow(form, labels[i], *edits[i]);
    }
    layout->addLayout(form);
    layout->addStretch();
}

// Writes no decimals and no unit; the values passed in are whole degrees already.
std::string DegreesText(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", degrees);
    return text;
}

// Gives null when nothing is selected, so the page constructors test the result before using it.
DmData::DisplayItem* FirstItem(FormatSheet& sheet) {
    return sheet.Selection().GetFirstItem();
}

// Factor from degrees to radians: 90 * Radians is pi / 2.
constexpr double Radians = std::numbers::pi / 180;

} // namespace

SizePropertyPage::SizePropertyPage(FormatSheet& sheet) : FormatPage(sheet, "Size") {
    // The controls are made before the item is tested, so Edits() has its pointers even when the
    // page is not added.
    AddPointRows(this, "Size", 0, {"&Width:", "&Height:", "&Depth:"}, {&width_, &height_, &depth_});
    DmData::DisplayItem* item = FirstItem(sheet);
    if (!item || item->IsConnector())
        return;
    DmData::Position position;
    item->GetPosition(position);
    // An offset reaches from the centre to one side, so twice its length is the full extent: an
    // offset of 36 points shows as a width of "72.00 pt".
    initial_[0] = 2 * position.GetRightOffset().ToPoints(false, false).Length();
    initial_[1] = 2 * position.GetTopOffset().ToPoints(false, false).Length();
    initial_[2] = 2 * position.GetFarOffset().ToPoints(false, false).Length();
    sheet.AddPage(this);
}

void SizePropertyPage::OnInitDialog() {
    SetSpinText(width_, PointsText(initial_[0]));
    SetSpinText(height_, PointsText(initial_[1]));
    SetSpinText(depth_, PointsText(initial_[2]));
}

void SizePropertyPage::OnOK() {
    const double w = ReadNumber(width_.edit), h = ReadNumber(height_.edit), d = ReadNumber(depth_.edit);
    // The command sets all three extents together, so a change in one edit sends the other two
    // along as they stand.
    if (w == initial_[0] && h == initial_[1] && d == initial_[2])
        return;
    // FromPoints undoes the ToPoints of the constructor and must get the same flags.
    const DmData::Vertex size = DmData::Vertex(w, h, d).FromPoints(false, false);
    Execute(std::make_unique<SetSizeCmd>(*Selection(), size.x, size.y, size.z));
}

PositionPropertyPage::PositionPropertyPage(FormatSheet& sheet) : FormatPage(sheet, "Position") {
    AddPointRows(this, "Position in Dioramix image", -20000, {"Center &X:", "Center &Y:", "Center &Z:"},
                 {&x_, &y_, &z_});
    DmData::DisplayItem* item = FirstItem(sheet);
    if (!item || item->IsConnector())
        return;
    DmData::Position position;
    item->GetPosition(position);
    // The centre is kept in user points, the form in which it is shown and compared; OnOK goes
    // back with FromUserPoints and the same flag.
    initialCenter_ = position.GetCenter().ToUserPoints(true);
    sheet.AddPage(this);
}

void PositionPropertyPage::OnInitDialog() {
    SetSpinText(x_, PointsText(initialCenter_.x));
    SetSpinText(y_, PointsText(initialCenter_.y));
    SetSpinText(z_, PointsText(initialCenter_.z));
}

void PositionPropertyPage::OnOK() {
    const DmData::Vertex v(ReadNumber(x_.edit), ReadNumber(y_.edit), ReadNumber(z_.edit));
    // Both sides are narrowed to float, so a difference too small for float does not count as a
    // move.
    if (float(v.x) == float(initialCenter_.x) && float(v.y) == float(initialCenter_.y) &&
        float(v.z) == float(initialCenter_.z))
        return;
    Execute(std::make_unique<SetCenterVertexCmd>(*Selection(), v.FromUserPoints(true)));
}

// For example, 89.99999 degrees is within 1e-4 of 90 and becomes 90, while 45.7 is cut to 45.
int RotationPropertyPage::WholeDegrees(double radians) {
    double degrees = radians * 180 / std::numbers::pi;
    // An angle a conversion left a hair short of a whole degree counts as
    // that degree, not the one below.
    if (std::abs(degrees - std::round(degrees)) < 1e-4)
        degrees = std::round(degrees);
    // Brings negative and full turns into 0 to 359: -90 becomes 270 and 360 becomes 0. The modulo
    // comes after the snapping, so 359.99999 also ends as 0.
    return DmData::PositiveModulo(int(std::trunc(degrees)), 360);
}

RotationPropertyPage::RotationPropertyPage(FormatSheet& sheet) : FormatPage(sheet, "Rotation") {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Rotation"));
    auto* note = new QLabel("These rotations are around the global axes. The rotations are applied in the "
                            "sequence given below.");
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    const char* globalLabels[3] = {"&Rotation around global Y axis:", "R&otation around global X axis:",
                                   "Ro&tation around global Z axis:"};
    for (int i = 0; i < 3; ++i) {
        // The range matches what WholeDegrees returns.
        global_[i] = MakeSpinEdit(this, 0, 359);
        AddRow(form, globalLabels[i], global_[i]);
    }
    layout->addLayout(form);
    layout->addWidget(new QLabel("These additional rotations are around the item's axes."));
    auto* own = new QFormLayout;
    const char* ownLabels[3] = {"Rotation around item's &Y axis:", "Rotation around item's &X axis:",
                                "Rotation around item's &Z axis:"};
    for (int i = 0; i < 3; ++i) {
        own_[i] = MakeSpinEdit(this, -100, 100); // the common control's default range
        AddRow(own, ownLabels[i], own_[i]);
    }
    layout->addLayout(own);
    layout->addStretch();
    DmData::DisplayItem* item = FirstItem(sheet);
    // Unlike the other two pages, this one tests for a position and leaves groups out.
    if (!item || !item->HasPosition() || item->IsGroup())
        return;
    DmData::Position position;
    item->GetPosition(position);
    double a = 0, b = 0, c = 0;
    // The three angles are stored in the order of the rows, Y, X, Z; OnOK and SetRotationCmd use
    // the same order.
    position.GetUserRotationAngles(a, b, c);
    initial_[0] = WholeDegrees(a);
    initial_[1] = WholeDegrees(b);
    initial_[2] = WholeDegrees(c);
    sheet.AddPage(this);
}

std::array<QLineEdit*, 6> RotationPropertyPage::Edits() const {
    return {global_[0].edit, global_[1].edit, global_[2].edit, own_[0].edit, own_[1].edit, own_[2].edit};
}

void RotationPropertyPage::OnInitDialog() {
    for (int i = 0; i < 3; ++i) {
        SetSpinText(global_[i], DegreesText(initial_[i]));
        // Own-axis turns are relative, so they start at 0, which OnOK takes as no turn.
        SetSpinText(own_[i], DegreesText(0));
    }
}

void RotationPropertyPage::OnOK() {
    const double y = ReadNumber(global_[0].edit), x = ReadNumber(global_[1].edit),
                 z = ReadNumber(global_[2].edit);
    // The starting angles are whole degrees, just as shown, so untouched edits compare equal and
    // no command is made. One changed edit sends all three angles, since this rotation is
    // absolute.
    if (y != initial_[0] || x != initial_[1] || z != initial_[2])
        Execute(std::make_unique<SetRotationCmd>(*Selection(), y * Radians, x * Radians, z * Radians));
    // Own-axis turns, Y then X then Z, each its own "Rotate Object".
    const DmData::Vertex axes[3] = {DmData::Vertex(0, 1, 0), DmData::Vertex(1, 0, 0),
                                    DmData::Vertex(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        const double degrees = ReadNumber(own_[i].edit);
        // Skipping zero keeps empty turns out of the undo history.
        if (degrees == 0)
            continue;
        // A turn of 30 about Y followed by 20 about X makes two commands, run in that order;
        // swapping them would generally give another orientation.
        auto command = std::make_unique<RotateCmd>(*Selection());
        command->SetRelativeAxis(DmData::Vertex(0, 0, 0), axes[i], degrees * Radians);
        // These go straight to the history instead of through Execute, which would record them in
        // the sheet's step. Without a history the turn is not made.
        if (CommandHistory* history = DmControl::Context::Instance().GetHistory())
            history->ExecuteAndRecord(std::move(command), 3017);
    }
}

void AddGeometryPages(FormatSheet& sheet) {
    // Built in the sheet's order; each adds itself when it applies.
    new SizePropertyPage(sheet);
    // The order of construction sets the order of the tabs, because each constructor calls AddPage
    // itself.
    new RotationPropertyPage(sheet);
    new PositionPropertyPage(sheet);
}

} // namespace DmView
