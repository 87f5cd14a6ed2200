/*
 * Shows and applies the settings of a list, keeping them as edit texts in FormatListFields between
 * the list and the controls. The fields come from an existing list or from defaults; FillControls
 * writes them to the widgets and ReadControls takes them back. Anything that depends on what the
 * user typed must therefore call ReadControls first. On OK, Apply turns the texts into numbers and
 * runs its commands inside one history macro, making the list from the selection when there is
 * none yet.
 */
#include "Server/editor/dialogs/FormatListDlg.h"

#include "Server/editor/commands/GroupingCommands.h"
#include "Server/editor/commands/ListCommands.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/List.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/CommandHistory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace DmView {

namespace {

constexpr unsigned kCreateListText = 3064;
constexpr unsigned kFormatListText = 3066;

// Labels and radio buttons by control id.
constexpr int kVertical = 1165, kHorizontal = 1166, kCustom = 1180;
// The four growth buttons have the ids kLinear to kLinear + 3; the offset is the growth type
// itself.
constexpr int kLinear = 1181;
// The middle and last item follow as kFirstItem + 1 and kFirstItem + 2.
constexpr int kFirstItem = 1176;
constexpr int kAutomaticColors = 1179;
constexpr int kSpaceLabel = 1193, kOffsetLabel = 1194, kXLabel = 1190, kYLabel = 1191;
constexpr int kCustomLabel = 1197, kCustomXLabel = 1201, kCustomYLabel = 1198;
constexpr int kGrowthLabel = 1185, kGrowthPerItem = 1186, kMaxAdditional = 1187;
constexpr int kWidthLabel = 1188, kHeightLabel = 1189, kDepthLabel = 1192;

// The pattern must take exactly one double; a result longer than 63 characters is cut off.
std::string Format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

// The unit is part of the stored text: 10 becomes "10.00 pt". Number can read that back because it
// stops at the unit.
void FormatListFields::SetPoints(int id, double value) {
    edits[id] = Format("%2.2f pt", value);
}

// Reads the leading number and ignores the rest, so "12.50 pt" gives 12.5, while an empty text or
// an unknown id gives 0.
double FormatListFields::Number(int id) const {
    const auto it = edits.find(id);
    return it == edits.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
}

// Every edit id needs an entry here, because ReadControls and FillControls walk this map and would
// pass over an edit without one. The remaining settings keep their member defaults.
FormatListFields FormatListFields::ForNewList(bool itemIsGroup) {
    FormatListFields f;
    f.itemIsGroup = itemIsGroup;
    f.SetPoints(Space, 10);
    f.SetPoints(Offset, 0);
    f.SetPoints(GapZ, 0);
    f.SetPoints(CustomX, 0);
    f.SetPoints(CustomY, 10);
    for (int id = Width; id < Width + 3; ++id)
        f.SetPoints(id, 0);
    for (int id = RotationX; id < RotationX + 3; ++id)
        f.edits[id] = Format("%.0f", 0);
    return f;
}

// Fills both sets of gap edits from the one gap of the list. For a horizontal list with gap (12,
// 3, 0), Space shows 12 and Offset 3, while CustomX is 12 and CustomY 3. A custom list fills Space
// and Offset as a vertical one does. An empty list has no first child and counts as not holding a
// group.
FormatListFields FormatListFields::FromList(DmData::List& list) {
    FormatListFields f;
    DmData::DisplayItem* first = list.GetFirstChild();
    f.itemIsGroup = first && first->IsGroup();
    f.direction = list.GetIsVertical() ? 0 : list.GetIsHorizontal() ? 1 : 2;
    const DmData::XYZ gap = list.GetGap();
    f.SetPoints(Space, f.direction == 1 ? gap.x : gap.y);
    f.SetPoints(Offset, f.direction == 1 ? gap.y : gap.x);
    f.SetPoints(GapZ, gap.z);
    f.SetPoints(CustomX, gap.x);
    f.SetPoints(CustomY, gap.y);
    const DmData::XYZ size = list.GetSizeIncrease();
    f.SetPoints(Width, size.x);
    f.SetPoints(Width + 1, size.y);
    f.SetPoints(Width + 2, size.z);
    // The stored radians, shown without conversion.
    const DmData::XYZ turn = list.GetItemRotation();
    f.edits[RotationX] = Format("%.0f", turn.x);
    f.edits[RotationX + 1] = Format("%.0f", turn.y);
    f.edits[RotationX + 2] = Format("%.0f", turn.z);
    f.growthType = list.GetSizeIncreaseType();
    f.fixedItem = list.GetFixedItem();
    f.automaticColors = list.GetUsesAutomaticColors();
    return f;
}

// Between vertical and horizontal no text moves: Space still means along the list, so the gap
// turns with the direction. Going to or from custom keeps the gap on its axes instead. Vertical
// with Space 10 and Offset 0 becomes X 0 and Y 10; going on to horizontal gives Space 0 and Offset
// 10.
void FormatListFields::ChangeDirection(int to) {
    if (to == direction)
        return;
    if (to == 2) {
        const bool vertical = direction == 0;
        // These read the old direction, so it may change only after the copying.
        edits[CustomX] = edits[vertical ? Offset : Space];
        edits[CustomY] = edits[vertical ? Space : Offset];
    } else if (direction == 2) {
        const bool vertical = to == 0;
        edits[Space] = edits[vertical ? CustomY : CustomX];
        edits[Offset] = edits[vertical ? CustomX : CustomY];
    }
    direction = to;
}

// Only the edits of the current direction count. With Space 10 and Offset 2, a vertical list gets
// x 2 and y 10, a horizontal one x 10 and y 2.
DmData::XYZ FormatListFields::Gap() const {
    const double z = Number(GapZ);
    switch (direction) {
    case 0:
        return {Number(Offset), Number(Space), z};
    case 1:
        return {Number(Space), Number(Offset), z};
    default:
        return {Number(CustomX), Number(CustomY), z};
    }
}

DmData::XYZ FormatListFields::SizeIncrease() const {
    return {Number(Width), Number(Width + 1), Number(Width + 2)};
}

DmData::XYZ FormatListFields::ItemRotation() const {
    return {Number(RotationX), Number(RotationX + 1), Number(RotationX + 2)};
}

// Runs up to three commands between BeginMacro and EndMacro: group the selection, make the list,
// format it. A given list skips the first two, and then the selection is not used. The context
// must hold a history.
DmData::List* FormatListFields::Apply(DmData::List* list, DmData::SelectionHolder* selection) const {
    DmControl::Context& context = DmControl::Context::Instance();
    CommandHistory& history = *context.GetHistory();
    history.BeginMacro();
    const bool creating = list == nullptr;
    if (creating && selection) {
        DmData::DisplayItem* item = selection->GetFirstItem();
        // The list is made from a single item, so several selected items are first joined in a
        // group, which then takes their place.
        if (item && selection->GetCount() > 1) {
            auto group = std::make_unique<GroupCmd>(*selection);
            // Ownership moves to the history, yet the result can be asked for only after
            // execution. The plain pointer relies on the history keeping the command alive.
            GroupCmd* grouping = group.get();
            history.ExecuteAndRecord(std::move(group), 0);
            item = grouping->GetGroup();
        }
        if (item) {
            // The next command works on the selection, which must hold just this item.
            selection->Clear();
            selection->Select(item, false);
            auto make = std::make_unique<GroupCmd>(*selection, true);
            GroupCmd* making = make.get();
            history.ExecuteAndRecord(std::move(make), 0);
            list = making->GetList();
            if (list) {
                // The new list replaces the item as the selection.
                selection->Clear();
                selection->Select(list, false);
            }
        }
    }
    if (list) {
        // Read before the command runs, since the command sets this flag and the comparison below
        // needs the old value.
        const bool colorsBefore = list->GetUsesAutomaticColors();
        auto command = std::make_unique<FormatListCmd>(list);
        command->SetIsVertical(direction == 0);
        command->SetIsHorizontal(direction == 1);
        command->SetGap(Gap());
        command->SetSizeIncrease(growthType, SizeIncrease());
        command->SetFixedItem(fixedItem);
        command->SetItemRotation(ItemRotation());
        command->SetUsesAutomaticColors(automaticColors);
        history.ExecuteAndRecord(std::move(command), 0);
        // Runs when the flag was switched either way; formatting that leaves it alone does not
        // call for the colours again.
        if (automaticColors != colorsBefore)
            list->ApplyAutomaticColors();
    }
    // Reached on every path, also when there was nothing to make a list of, so the macro never
    // stays open.
    history.EndMacro(creating ? kCreateListText : kFormatListText);
    return list;
}

// The list must not be null: its settings are read at once.
FormatListDlg::FormatListDlg(DmData::List* list, QWidget* parent) : QDialog(parent), list_(list) {
    fields_ = FormatListFields::FromList(*list);
    Build();
}

FormatListDlg::FormatListDlg(DmData::SelectionHolder* selection, QWidget* parent)
    : QDialog(parent), selection_(selection) {
    // More than one selected item means that Apply will group them, so the list's item will be a
    // group and the size settings are hidden from the start.
    fields_ = FormatListFields::ForNewList(selection && selection->GetCount() > 1);
    Build();
}

QWidget* FormatListDlg::Control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Creates the widgets, enters those that are looked up later in controls_, connects the signals,
// then fills and shows. FillControls and ShowControls come last because they find widgets through
// controls_ and the button groups.
void FormatListDlg::Build() {
    setWindowTitle("Format List");
    auto* layout = new QVBoxLayout(this);
    auto label = [this](int id, const char* text, QWidget* buddy = nullptr) {
        auto* l = new QLabel(text);
        // A mnemonic shows as an underline only on a label with a buddy.
        l->setBuddy(buddy);
        controls_[id] = l;
        return l;
    };
    auto buddyLabel = [](const char* text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    auto edit = [this](int id) {
        auto* e = new QLineEdit;
        controls_[id] = e;
        return e;
    };
    // Each button carries two numbers: id is its key in controls_, value is what the group reports
    // and what the fields store. Mixing them up would put a control id into a setting.
    auto radio = [this](QButtonGroup* group, int id, int value, const char* text) {
        auto* r = new QRadioButton(text);
        group->addButton(r, value);
        controls_[id] = r;
        return r;
    };

    auto* directionBox = new QGroupBox("Direction");
    auto* directionGrid = new QGridLayout(directionBox);
    direction_ = new QButtonGroup(this);
    directionGrid->addWidget(radio(direction_, kVertical, 0, "&Vertical list"), 0, 0);
    directionGrid->addWidget(radio(direction_, kHorizontal, 1, "&Horizontal list"), 0, 1);
    directionGrid->addWidget(radio(direction_, kCustom, 2, "&Custom"), 0, 2);
    // Every field in one column, after the axis it is for: the X and Y
    // labels of the offset share their cell, one shown at a time.
    directionGrid->addWidget(label(kSpaceLabel, "Space between list items:"), 1, 0);
    directionGrid->addWidget(edit(FormatListFields::Space), 1, 2);
    directionGrid->addWidget(label(kOffsetLabel, "Offset between list items:"), 2, 0);
    QLineEdit* offset = edit(FormatListFields::Offset);
    directionGrid->addWidget(label(kXLabel, "&X:", offset), 2, 1);
    directionGrid->addWidget(label(kYLabel, "&Y:", offset), 2, 1);
    directionGrid->addWidget(offset, 2, 2);
    directionGrid->addWidget(label(kCustomLabel, "Offset between list items:"), 3, 0);
    QLineEdit* customX = edit(FormatListFields::CustomX);
    directionGrid->addWidget(label(kCustomXLabel, "&X:", customX), 3, 1);
    directionGrid->addWidget(customX, 3, 2);
    QLineEdit* customY = edit(FormatListFields::CustomY);
    directionGrid->addWidget(label(kCustomYLabel, "&Y:", customY), 4, 1);
    directionGrid->addWidget(customY, 4, 2);
    QLineEdit* gapZ = edit(FormatListFields::GapZ);
    directionGrid->addWidget(buddyLabel("&Z:", gapZ), 5, 1);
    directionGrid->addWidget(gapZ, 5, 2);
    layout->addWidget(directionBox);

    auto* growthBox = new QGroupBox("Size");
    auto* growthGrid = new QGridLayout(growthBox);
    growth_ = new QButtonGroup(this);
    growthGrid->addWidget(label(kGrowthLabel, "Growth type:"), 0, 0);
    const char* growthNames[] = {"Li&near", "Half sin&e wave", "&Quarter sine wave",
                                 "Inve&rted quarter sine wave"};
    // Two buttons to a row below the heading: k = 2 lands in row 2, column 0, and k = 3 beside it.
    for (int k = 0; k < 4; ++k)
        growthGrid->addWidget(radio(growth_, kLinear + k, k, growthNames[k]), 1 + k / 2, k % 2);
    growthGrid->addWidget(label(kGrowthPerItem, "Growth per item:"), 3, 0);
    // Shares row 3 with the label before it, each in its own column; ShowControls lets at most one
    // of them be seen.
    growthGrid->addWidget(label(kMaxAdditional, "Maximum additional size:"), 3, 1);
    // The label ids are not consecutive, unlike those of the edits, hence the table.
    const int sizeLabels[] = {kWidthLabel, kHeightLabel, kDepthLabel};
    const char* sizeNames[] = {"&Width:", "Hei&ght:", "&Depth:"};
    for (int k = 0; k < 3; ++k) {
        QLineEdit* size = edit(FormatListFields::Width + k);
        growthGrid->addWidget(label(sizeLabels[k], sizeNames[k], size), 4 + k, 0);
        growthGrid->addWidget(size, 4 + k, 1);
    }
    layout->addWidget(growthBox);

    auto* turnBox = new QGroupBox("Item rotation");
    auto* turnGrid = new QGridLayout(turnBox);
    const char* axes[] = {"X-&axis:", "Y-ax&is:", "Z-axi&s:"};
    for (int k = 0; k < 3; ++k) {
        QLineEdit* turn = edit(FormatListFields::RotationX + k);
        turnGrid->addWidget(buddyLabel(axes[k], turn), k, 0);
        turnGrid->addWidget(turn, k, 1);
    }
    layout->addWidget(turnBox);

    auto* fixedBox = new QGroupBox("Item that stays in place");
    auto* fixedRow = new QHBoxLayout(fixedBox);
    fixed_ = new QButtonGroup(this);
    fixedRow->addWidget(radio(fixed_, kFirstItem, 0, "&First item"));
    fixedRow->addWidget(radio(fixed_, kFirstItem + 1, 1, "&Middle item"));
    fixedRow->addWidget(radio(fixed_, kFirstItem + 2, 2, "&Last item"));
    layout->addWidget(fixedBox);

    automaticColors_ = new QCheckBox("Aut&omatic color range");
    controls_[kAutomaticColors] = automaticColors_;
    layout->addWidget(automaticColors_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // idClicked comes from clicks and not from setChecked, so FillControls can check buttons
    // without starting another change of direction.
    connect(direction_, &QButtonGroup::idClicked, this, [this](int id) { SetDirection(id); });
    // The growth type only decides which label stands above the sizes, but ShowControls takes it
    // from the fields, so they are read first.
    connect(growth_, &QButtonGroup::idClicked, this, [this](int) {
        ReadControls();
        ShowControls();
    });
    FillControls();
    ShowControls();
}

// Leaves out the direction on purpose of order: after a click the button group already has the new
// one, while ChangeDirection still needs the old one to know which texts to carry over.
void FormatListDlg::ReadControls() {
    for (auto& [id, text] : fields_.edits)
        if (auto* e = dynamic_cast<QLineEdit*>(Control(id)))
            text = e->text().toStdString();
    // checkedId is -1 when no button is checked; the fallbacks are linear growth and the middle
    // item, the same as the member defaults.
    fields_.growthType = growth_->checkedId() < 0 ? 0 : growth_->checkedId();
    fields_.fixedItem = fixed_->checkedId() < 0 ? 1 : fixed_->checkedId();
    fields_.automaticColors = automaticColors_->isChecked();
}

// A setting without a matching button gives a null button and checks nothing.
void FormatListDlg::FillControls() {
    for (const auto& [id, text] : fields_.edits)
        if (auto* e = dynamic_cast<QLineEdit*>(Control(id)))
            e->setText(QString::fromStdString(text));
    if (QAbstractButton* b = direction_->button(fields_.direction))
        b->setChecked(true);
    if (QAbstractButton* b = growth_->button(fields_.growthType))
        b->setChecked(true);
    if (QAbstractButton* b = fixed_->button(fields_.fixedItem))
        b->setChecked(true);
    automaticColors_->setChecked(fields_.automaticColors);
}

// Needs up-to-date fields, as it looks at them and not at the buttons. Hiding an edit does not
// clear it: ReadControls still takes its text.
void FormatListDlg::ShowControls() {
    const int d = fields_.direction;
    auto show = [this](int id, bool visible) {
        if (QWidget* w = Control(id))
            w->setVisible(visible);
    };
    // Vertical and horizontal share these edits; only the axis letter of the offset differs, X
    // across a vertical list and Y across a horizontal one.
    for (int id : {kSpaceLabel, FormatListFields::Space, kOffsetLabel, FormatListFields::Offset})
        show(id, d != 2);
    show(kXLabel, d == 0);
    show(kYLabel, d == 1);
    for (int id :
         {kCustomLabel, kCustomXLabel, kCustomYLabel, FormatListFields::CustomX, FormatListFields::CustomY})
        show(id, d == 2);
    // With a group as item the size settings are hidden, though Apply still passes on their
    // values.
    const bool sizes = !fields_.itemIsGroup;
    for (int id :
         {kGrowthLabel, kLinear, kLinear + 1, kLinear + 2, kLinear + 3, kWidthLabel, kHeightLabel,
          kDepthLabel, FormatListFields::Width, FormatListFields::Width + 1, FormatListFields::Width + 2})
        show(id, sizes);
    show(kGrowthPerItem, sizes && fields_.growthType == 0);
    show(kMaxAdditional, sizes && fields_.growthType != 0);
}

// The order matters: the typed texts are saved, carried over to the new direction, and only then
// written back. Filling also checks the right button when the call does not come from a click.
void FormatListDlg::SetDirection(int direction) {
    ReadControls();
    fields_.ChangeDirection(direction);
    FillControls();
    ShowControls();
}

void FormatListDlg::accept() {
    ReadControls();
    // Kept before the dialog closes, so that GetResult answers once it has; it stays null when
    // there was nothing to make a list of.
    result_ = fields_.Apply(list_, selection_);
    QDialog::accept();
}

} // namespace DmView
