/*
 * Shows categories of properties in a two-column tree with a help pane below, and edits the
 * caller's variables in place. SetContents turns each item into a Row that ties the item to its
 * tree entry and editor. A user's edit arrives as a Qt signal, is written through the item's
 * pointer, and goes to Changed, which redraws the row and then calls the handler with the id. The
 * shared showing_ flag marks updates made by the grid itself, so that their signals are not taken
 * for edits. When the caller changes a variable on its own, Refresh brings the display up to date.
 */
#include "Platform/ui/PropertyGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace Ui {

namespace {

// The description is kept on column 0 of category and property entries, where ShowHelp and
// HelpText read it.
constexpr int DescriptionRole = Qt::UserRole;

// Red is in the high byte: 0xFF8000 gives 255, 128, 0.
QColor FromRgb(unsigned rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

} // namespace

namespace {

// One source shared by every grid, created on first use.
std::function<QIcon(int)>& ImageSource() {
    static std::function<QIcon(int)> source;
    return source;
}

} // namespace

// Images are fetched while rows are built, so the source must be set before SetContents; rows
// already built keep their icons.
void PropertyGrid::SetImageSource(std::function<QIcon(int image)> source) {
    ImageSource() = std::move(source);
}

// At most one of combo, edit and flagItems is filled, depending on the kind and on whether the
// item has a field to edit. The item points at the caller's variables, which must live as long as
// the row. The widgets belong to the tree.
struct PropertyGrid::Row {
    PropertyItem item;
    QTreeWidgetItem* treeItem = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* edit = nullptr;
    std::vector<QTreeWidgetItem*> flagItems;
    bool readOnly = false;
    // The text last written by ShowValue, kept to tell a real edit from one that changed nothing.
    std::string shownText;

    // The choices a combo box offers: a choice's own, or True and False.
    std::vector<PropertyChoice> ComboChoices() const {
        if (item.kind == PropertyKind::Bool)
            return {{"True", 1}, {"False", 0}};
        return item.choices;
    }
};

PropertyGrid::PropertyGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(2);
    tree_->header()->hide();
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    tree_->setRootIsDecorated(true);
    layout->addWidget(tree_, 1);
    help_ = new QLabel(this);
    help_->setWordWrap(true);
    help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help_->setMinimumHeight(48);
    help_->setAutoFillBackground(true);
    help_->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(help_);

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ShowHelp(current); });
    // The signal comes for any change to a tree entry, so the entry is looked up among the flags
    // and others are passed over.
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* changed, int) {
        if (showing_)
            return;
        for (const auto& row : rows_)
            for (std::size_t i = 0; i < row->flagItems.size(); ++i)
                if (row->flagItems[i] == changed) {
                    // flagItems and choices run in parallel, so the index finds the bit. With a
                    // field of 5, checking bit 2 gives 7 and unchecking bit 4 gives 1.
                    const int bit = row->item.choices[i].value;
                    int& field = *row->item.intField;
                    field = changed->checkState(0) == Qt::Checked ? (field | bit) : (field & ~bit);
                    Changed(*row);
                    return;
                }
    });
}

PropertyGrid::~PropertyGrid() = default;

void PropertyGrid::Clear() {
    // The rows are dropped after the tree, because connections of its editors hold pointers to
    // them. The flag mutes edits signalled while the tree empties.
    showing_ = true;
    tree_->clear();
    showing_ = false;
    rows_.clear();
    categories_.clear();
    help_->clear();
}

void PropertyGrid::SetContents(const PropertyGridContents& contents) {
    Clear();
    categories_ = contents;
    // Setting flags and text on entries already in the tree emits itemChanged, which must not
    // count as an edit during the build.
    showing_ = true;
    for (const PropertyCategory& category : categories_) {
        auto* categoryItem = new QTreeWidgetItem(tree_, {QString::fromStdString(category.caption)});
        QFont bold = categoryItem->font(0);
        bold.setBold(true);
        categoryItem->setFont(0, bold);
        categoryItem->setFirstColumnSpanned(true);
        categoryItem->setData(0, DescriptionRole, QString::fromStdString(category.description));
        for (const PropertyItem& item : category.items) {
            // Rows are allocated one by one because the connections below capture their address,
            // which stays put when the vector grows.
            auto row = std::make_unique<Row>();
            row->item = item;
            row->treeItem = new QTreeWidgetItem(categoryItem, {QString::fromStdString(item.caption)});
            row->treeItem->setData(0, DescriptionRole, QString::fromStdString(item.description));
            Row* r = row.get();
            // An item without the field its kind needs leaves the switch early; it gets no editor
            // and shows its value as text.
            switch (item.kind) {
            case PropertyKind::Choice:
            case PropertyKind::Bool:
                if (!item.intField)
                    break;
                r->combo = new QComboBox();
                for (const PropertyChoice& choice : r->ComboChoices()) {
                    // Image number 0 means no image, and without a source the icon stays empty.
                    const QIcon image = choice.image && ImageSource() ? ImageSource()(choice.image) : QIcon();
                    r->combo->addItem(image, QString::fromStdString(choice.text), choice.value);
                }
                // Connected after the choices are added, since the first addItem already changes
                // the current index.
                connect(r->combo, &QComboBox::currentIndexChanged, this, [this, r](int index) {
                    if (showing_ || index < 0)
                        return;
                    *r->item.intField = r->combo->itemData(index).toInt();
                    Changed(*r);
                });
                tree_->setItemWidget(r->treeItem, 1, r->combo);
                break;
            case PropertyKind::Number:
                if (!item.doubleField)
                    break;
                r->edit = new QLineEdit();
                // editingFinished comes on Enter and on loss of focus, even if nothing was typed.
                connect(r->edit, &QLineEdit::editingFinished, this, [this, r] {
                    if (showing_)
                        return;
                    const std::string text = r->edit->text().toStdString();
                    double value = 0.0;
                    // Unchanged text is not parsed back, so a field keeps any precision that its
                    // formatted text lacks. Text that is no number puts the old value back, and in
                    // neither case is the handler called.
                    if (text == r->shownText || r->readOnly || !ParsePropertyNumber(text, value)) {
                        ShowValue(*r);
                        return;
                    }
                    *r->item.doubleField = value;
                    Changed(*r);
                });
                tree_->setItemWidget(r->treeItem, 1, r->edit);
                break;
            case PropertyKind::Flags:
                if (!item.intField)
                    break;
                for (const PropertyChoice& flag : item.choices) {
                    auto* flagItem = new QTreeWidgetItem(r->treeItem, {QString::fromStdString(flag.text)});
                    flagItem->setFlags(flagItem->flags() | Qt::ItemIsUserCheckable);
                    r->flagItems.push_back(flagItem);
                }
                break;
            }
            rows_.push_back(std::move(row));
        }
        categoryItem->setExpanded(true);
    }
    showing_ = false;
    // The editors are still without their values here; this fills them from the fields.
    Refresh();
}

void PropertyGrid::ShowValue(Row& row) {
    // The old state is restored at the end rather than cleared, so a call made during a larger
    // update does not unmute it.
    const bool wasShowing = showing_;
    showing_ = true;
    const PropertyItem& item = row.item;
    row.shownText = FormatPropertyValue(item);
    const QString text = QString::fromStdString(row.shownText);
    // A value that matches no choice gives index -1 and leaves the combo box blank.
    if (row.combo)
        row.combo->setCurrentIndex(row.combo->findData(item.intField ? *item.intField : 0));
    else if (row.edit)
        row.edit->setText(text);
    else
        row.treeItem->setText(1, text);
    for (std::size_t i = 0; i < row.flagItems.size(); ++i) {
        const int bit = item.choices[i].value;
        // A flag of several bits is checked only when they are all set: with a field of 5, flag 4
        // is checked but flag 6 is not, as 5 & 6 is 4. A flag of value 0 always shows checked.
        row.flagItems[i]->setCheckState(0, item.intField && (*item.intField & bit) == bit ? Qt::Checked
                                                                                          : Qt::Unchecked);
    }
    showing_ = wasShowing;
}

void PropertyGrid::Refresh() {
    for (const auto& row : rows_)
        ShowValue(*row);
}

// The field must already hold the new value. The whole row is redrawn because flags may share
// bits, so one edit can alter the check of another; the handler then finds field and display in
// step.
void PropertyGrid::Changed(Row& row) {
    ShowValue(row);
    if (handler_)
        handler_(row.item.id);
}

void PropertyGrid::SetColors(const Colors& colors) {
    QPalette treePalette = tree_->palette();
    treePalette.setColor(QPalette::Base, FromRgb(colors.itemBackground));
    treePalette.setColor(QPalette::Text, FromRgb(colors.text));
    treePalette.setColor(QPalette::Mid, FromRgb(colors.lines));
    tree_->setPalette(treePalette);
    QPalette helpPalette = help_->palette();
    helpPalette.setColor(QPalette::Window, FromRgb(colors.helpBackground));
    helpPalette.setColor(QPalette::WindowText, FromRgb(colors.text));
    help_->setPalette(helpPalette);
}

// With duplicate ids the first row in display order is found.
PropertyGrid::Row* PropertyGrid::FindRow(int id) {
    for (const auto& row : rows_)
        if (row->item.id == id)
            return row.get();
    return nullptr;
}

const PropertyGrid::Row* PropertyGrid::FindRow(int id) const {
    // The cast only shares the search, which changes nothing.
    return const_cast<PropertyGrid*>(this)->FindRow(id);
}

bool PropertyGrid::HasItem(int id) const {
    return FindRow(id) != nullptr;
}

// The pointer leads into the row and is valid until the next Clear or SetContents.
const PropertyItem* PropertyGrid::FindItem(int id) const {
    const Row* row = FindRow(id);
    return row ? &row->item : nullptr;
}

// The state lives in the row, so SetContents resets it. An edit box stays readable and selectable,
// while combo boxes and flags are disabled.
void PropertyGrid::SetItemReadOnly(int id, bool readOnly) {
    Row* row = FindRow(id);
    if (!row)
        return;
    row->readOnly = readOnly;
    if (row->combo)
        row->combo->setEnabled(!readOnly);
    if (row->edit)
        row->edit->setReadOnly(readOnly);
    const bool wasShowing = showing_;
    // Changing an entry's flags or colour emits itemChanged, which must not write to the field.
    showing_ = true;
    for (QTreeWidgetItem* flagItem : row->flagItems)
        flagItem->setFlags(readOnly ? flagItem->flags() & ~Qt::ItemIsEnabled
                                    : flagItem->flags() | Qt::ItemIsEnabled);
    row->treeItem->setForeground(0, readOnly ? tree_->palette().brush(QPalette::Disabled, QPalette::Text)
                                             : tree_->palette().brush(QPalette::Text));
    showing_ = wasShowing;
}

bool PropertyGrid::IsItemReadOnly(int id) const {
    const Row* row = FindRow(id);
    return row && row->readOnly;
}

std::string PropertyGrid::ItemText(int id) const {
    const Row* row = FindRow(id);
    if (!row)
        return {};
    // This is what the box holds now, including typing not yet accepted.
    if (row->edit)
        return row->edit->text().toStdString();
    if (row->combo)
        return row->combo->currentText().toStdString();
    return row->treeItem->text(1).toStdString();
}

std::vector<int> PropertyGrid::ItemIds() const {
    std::vector<int> ids;
    for (const auto& row : rows_)
        ids.push_back(row->item.id);
    return ids;
}

// Categories without items are listed too.
std::vector<std::string> PropertyGrid::CategoryCaptions() const {
    std::vector<std::string> captions;
    for (const PropertyCategory& category : categories_)
        captions.push_back(category.caption);
    return captions;
}

// Acts as the user would: the index change runs the combo's connection, which writes the field and
// calls the handler. Choosing the entry already selected returns true but emits no signal, so the
// handler is not called.
bool PropertyGrid::ChooseText(int id, const std::string& text) {
    Row* row = FindRow(id);
    if (!row || !row->combo || row->readOnly)
        return false;
    const int index = row->combo->findText(QString::fromStdString(text));
    if (index < 0)
        return false;
    tree_->setCurrentItem(row->treeItem);
    row->combo->setCurrentIndex(index);
    return true;
}

bool PropertyGrid::SetFlag(int id, const std::string& flagText, bool on) {
    Row* row = FindRow(id);
    if (!row || row->readOnly)
        return false;
    // Rows of other kinds have no flag entries and fall through to false. A changed check state
    // takes the itemChanged path of the constructor.
    for (QTreeWidgetItem* flagItem : row->flagItems)
        if (flagItem->text(0).toStdString() == flagText) {
            tree_->setCurrentItem(row->treeItem);
            flagItem->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    return false;
}

// True means the text was entered, not accepted: text that does not parse is replaced by the old
// value.
bool PropertyGrid::TypeText(int id, const std::string& text) {
    Row* row = FindRow(id);
    if (!row || !row->edit || row->readOnly)
        return false;
    tree_->setCurrentItem(row->treeItem);
    row->edit->setText(QString::fromStdString(text));
    // setText does not emit this signal, so it is sent by hand to run the same check as a user's
    // edit.
    emit row->edit->editingFinished();
    return true;
}

void PropertyGrid::ShowHelp(QTreeWidgetItem* current) {
    if (!current) {
        help_->clear();
        return;
    }
    // The label receives markup, so caption and description are escaped to show characters such as
    // < literally.
    const QString caption = current->text(0).toHtmlEscaped();
    const QString description = current->data(0, DescriptionRole).toString().toHtmlEscaped();
    help_->setText("<b>" + caption + "</b><br>" + description);
}

// Read from the tree entry rather than the label, so the result holds no markup or escapes.
std::string PropertyGrid::HelpText() const {
    QTreeWidgetItem* current = tree_->currentItem();
    if (!current)
        return {};
    return current->text(0).toStdString() + "\n" + current->data(0, DescriptionRole).toString().toStdString();
}

} // namespace Ui
