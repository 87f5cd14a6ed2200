/*
 * Lets the user show, create, rename, delete and refill a frame's command bars, with each change
 * applied to the live bar at once, so closing the dialog has nothing to commit or undo. The
 * toolbar combo box holds the selection: SelectedBar reads the identifier there and looks the bar
 * up again, while the list on the first page follows it row by row. After a change, FillBars or
 * FillControls rebuilds the lists from the bars themselves. The filling_ flag keeps the handlers
 * from treating such a rebuild as user input.
 */
#include "Platform/ui/CustomizeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "Platform/ui/CommandBarsState.h"

namespace Ui {

namespace {

// The command lists store a command number under the first role, the bar list a bar identifier
// under the second.
constexpr int kCommandRole = Qt::UserRole;
constexpr int kBarRole = Qt::UserRole + 1;

// Takes commands dragged from the command list onto a bar's list.
class CommandDrop : public QObject {
public:
    // The target becomes the parent and so the owner, which is why the caller can drop the
    // pointer. The source list must live as long as drags can arrive.
    CommandDrop(QListWidget& source, QListWidget& target, std::function<void(int command, int row)> dropped)
        : QObject(&target), source_(source), target_(target), dropped_(std::move(dropped)) {
        target.setAcceptDrops(true);
        // An item view receives its drag events on the viewport, so the filter has to sit there
        // and not on the list.
        target.viewport()->setAcceptDrops(true);
        target.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events derive from QDropEvent, so one cast serves both. A drag from
            // elsewhere is passed on to the list's own handling.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->source() != &source_)
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The command comes from the source list's current item, not from the data carried by
            // the drag.
            QListWidgetItem* item = source_.currentItem();
            if (drop->source() != &source_ || !item)
                return false;
            const QListWidgetItem* at = target_.itemAt(drop->position().toPoint());
            // A drop below the last row hits no item and reports row -1, which the receiver takes
            // as "append". Returning true then keeps the list from inserting an item itself; its
            // rows come from the bar.
            dropped_(item->data(kCommandRole).toInt(), at ? target_.row(at) : -1);
            drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QListWidget& source_;
    QListWidget& target_;
    std::function<void(int, int)> dropped_;
};

QLabel* Label(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    // The buddy makes the label's & shortcut move the focus to that widget.
    label->setBuddy(buddy);
    return label;
}

QPushButton* Button(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    return button;
}

} // namespace

CustomizeDialog::CustomizeDialog(QMainWindow& frame, Setup setup, QWidget* parent)
    : QDialog(parent ? parent : &frame), frame_(frame), setup_(std::move(setup)) {
    setWindowTitle("Customize");
    setModal(true);
    // Cancelling gives nullopt, which stays distinct from accepting an empty text.
    askName = [this](const QString& prompt, const QString& name) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, windowTitle(), prompt, QLineEdit::Normal, name, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    auto* pages = new QTabWidget;
    pages->setObjectName("pages");
    pages->addTab(MakeToolbarsPage(), "Toolbars");
    pages->addTab(MakeCommandsPage(), "Commands");
    pages->addTab(MakeOptionsPage(), "Options");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so it arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(pages);
    column->addWidget(buttons);
    // Filling must wait for both pages: it touches the bar list and buttons of the first and the
    // combo box, lists and buttons of the second.
    FillBars();
    // The row change signal runs FillCommands, which fills the command list for the first time.
    categories_->setCurrentRow(0);
    resize(640, 420);
}

QWidget* CustomizeDialog::MakeToolbarsPage() {
    auto* page = new QWidget;
    bars_ = new QListWidget;
    bars_->setObjectName("bars");
    connect(bars_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged also fires while FillBars sets up an item. Storing the identifier comes
        // before the check mark, so without this test the item would still read as unchecked and
        // its bar would be hidden.
        if (filling_)
            return;
        if (QToolBar* bar = CommandBars::Find(frame_, item->data(kBarRole).toInt()))
            bar->setVisible(item->checkState() == Qt::Checked);
    });
    connect(bars_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Both widgets list the bars in the same order, so a row is also a combo index. The two
        // handlers set each other, and this ends because setting an unchanged index sends no
        // signal.
        if (!filling_ && row >= 0)
            target_->setCurrentIndex(row);
    });
    auto* newBar = Button("&New...", "newBar");
    rename_ = Button("&Rename...", "renameBar");
    delete_ = Button("&Delete", "deleteBar");
    reset_ = Button("R&eset", "resetBar");
    connect(newBar, &QPushButton::clicked, this, &CustomizeDialog::NewBar);
    connect(rename_, &QPushButton::clicked, this, &CustomizeDialog::RenameBar);
    connect(delete_, &QPushButton::clicked, this, &CustomizeDialog::DeleteBar);
    connect(reset_, &QPushButton::clicked, this, &CustomizeDialog::ResetBar);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {newBar, rename_, delete_, reset_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* grid = new QGridLayout(page);
    grid->addWidget(Label("Tool&bars:", bars_), 0, 0);
    grid->addWidget(bars_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    return page;
}

QWidget* CustomizeDialog::MakeCommandsPage() {
    auto* page = new QWidget;
    categories_ = new QListWidget;
    categories_->setObjectName("categories");
    for (const CommandCategory& category : setup_.categories)
        categories_->addItem(category.name);
    commands_ = new QListWidget;
    commands_->setObjectName("commands");
    commands_->setDragEnabled(true);
    commands_->setDragDropMode(QAbstractItemView::DragOnly);
    connect(categories_, &QListWidget::currentRowChanged, this, [this] { FillCommands(); });
    connect(commands_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    target_ = new QComboBox;
    target_->setObjectName("targetBar");
    connect(target_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            bars_->setCurrentRow(index);
        // Runs during a refill as well; with the combo box cleared there is no selected bar and
        // the list just becomes empty.
        FillControls();
    });
    controls_ = new QListWidget;
    controls_->setObjectName("barControls");
    connect(controls_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    new CommandDrop(*commands_, *controls_, [this](int command, int row) {
        QToolBar* bar = SelectedBar();
        if (!bar)
            return;
        // The maker can only append, so an insertion rebuilds the whole bar: dropping 30 on row 2
        // of 10, separator, 20 gives 10, separator, 30, 20. A drop past the end takes the cheaper
        // way through AddCommand.
        std::vector<int> controls = CommandBars::Controls(*bar);
        if (row < 0 || row >= static_cast<int>(controls.size())) {
            AddCommand(command);
            return;
        }
        controls.insert(controls.begin() + row, command);
        CommandBars::SetControls(*bar, controls, setup_.maker);
        FillControls();
        controls_->setCurrentRow(row);
    });
    add_ = Button("&Add >", "add");
    remove_ = Button("< Re&move", "remove");
    connect(add_, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = commands_->currentItem())
            AddCommand(item->data(kCommandRole).toInt());
    });
    connect(remove_, &QPushButton::clicked, this, &CustomizeDialog::RemoveControl);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addStretch();
    auto* grid = new QGridLayout(page);
    grid->addWidget(Label("Cate&gories:", categories_), 0, 0);
    grid->addWidget(Label("Comman&ds:", commands_), 0, 1);
    grid->addWidget(Label("&Toolbar:", target_), 0, 3);
    // The two lists span both rows, so that they line up with the combo box and the control list
    // stacked beside them.
    grid->addWidget(categories_, 1, 0, 2, 1);
    grid->addWidget(commands_, 1, 1, 2, 1);
    grid->addLayout(middle, 1, 2, 2, 1);
    grid->addWidget(target_, 1, 3);
    grid->addWidget(controls_, 2, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 3);
    return page;
}

QWidget* CustomizeDialog::MakeOptionsPage() {
    auto* page = new QWidget;
    toolTips_ = new QCheckBox("Show Screen&Tips on toolbars");
    toolTips_->setObjectName("toolTips");
    // Set before the signal is connected, so showing the present state does not write it back to
    // the frame.
    toolTips_->setChecked(CommandBarsState::ToolTipsShown(frame_));
    connect(toolTips_, &QCheckBox::toggled, this,
            [this](bool shown) { CommandBarsState::ShowToolTips(frame_, shown); });
    auto* column = new QVBoxLayout(page);
    column->addWidget(toolTips_);
    column->addStretch();
    return page;
}

void CustomizeDialog::FillBars() {
    // Remembers the selection by identifier, because rows may shift. After DeleteBar the combo box
    // still holds the old identifier, Find returns null, and the first row is chosen instead.
    const int current = SelectedBar() ? CommandBars::Id(*SelectedBar()) : 0;
    filling_ = true;
    bars_->clear();
    target_->clear();
    int row = 0;
    for (QToolBar* bar : CommandBars::Bars(frame_)) {
        auto* item = new QListWidgetItem(bar->windowTitle(), bars_);
        item->setData(kBarRole, CommandBars::Id(*bar));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
        target_->addItem(bar->windowTitle(), CommandBars::Id(*bar));
        if (CommandBars::Id(*bar) == current)
            row = bars_->count() - 1;
    }
    filling_ = false;
    bars_->setCurrentRow(row);
    target_->setCurrentIndex(row);
    // Called outright because the combo box may already stand at this row, in which case the line
    // above sends no signal.
    FillControls();
}

// Makes exactly one row for each entry of Controls, separators included. The drop handler and
// RemoveControl rely on this when they use a row as an index into the bar.
void CustomizeDialog::FillControls() {
    controls_->clear();
    if (QToolBar* bar = SelectedBar())
        for (int command : CommandBars::Controls(*bar)) {
            if (command == 0) {
                controls_->addItem("----------");
                continue;
            }
            const CommandLook look = setup_.look(command);
            auto* item = new QListWidgetItem(look.icon, look.caption, controls_);
            item->setData(kCommandRole, command);
        }
    UpdateButtons();
}

void CustomizeDialog::FillCommands() {
    commands_->clear();
    // With no category selected the row is -1 and the command list stays empty.
    const int row = categories_->currentRow();
    if (row >= 0 && row < static_cast<int>(setup_.categories.size()))
        for (int command : setup_.categories[row].commands) {
            const CommandLook look = setup_.look(command);
            auto* item = new QListWidgetItem(look.icon, look.caption, commands_);
            item->setData(kCommandRole, command);
        }
    UpdateButtons();
}

void CustomizeDialog::UpdateButtons() {
    QToolBar* bar = SelectedBar();
    const bool custom = bar && CommandBars::IsCustom(*bar);
    rename_->setEnabled(custom);
    delete_->setEnabled(custom);
    // Depends on the defaults passed in with the setup, not on whether the bar is the user's own.
    reset_->setEnabled(bar && setup_.defaults.count(CommandBars::Id(*bar)));
    add_->setEnabled(bar && commands_->currentItem());
    remove_->setEnabled(bar && controls_->currentItem());
}

QToolBar* CustomizeDialog::SelectedBar() const {
    // The combo box does not exist yet while the first page is being built. Looking up by
    // identifier also means that a deleted bar yields null and not a stale pointer.
    const QVariant id = target_ ? target_->currentData() : QVariant();
    return id.isValid() ? CommandBars::Find(frame_, id.toInt()) : nullptr;
}

// An identifier that is not listed leaves the selection as it was.
void CustomizeDialog::SelectBar(int id) {
    const int index = target_->findData(id);
    if (index >= 0)
        target_->setCurrentIndex(index);
}

void CustomizeDialog::SelectCommand(int category, int row) {
    // The category must come first: changing it refills the command list, which would lose a row
    // chosen before.
    categories_->setCurrentRow(category);
    commands_->setCurrentRow(row);
}

void CustomizeDialog::NewBar() {
    // Only a suggestion, counted over all the listed bars: with four bars it reads "Custom 5". The
    // identifier is chosen by AddCustom, so equal titles do not clash.
    const std::optional<QString> name =
        askName("Toolbar name:", QString("Custom %1").arg(bars_->count() + 1));
    if (!name || name->trimmed().isEmpty())
        return;
    QToolBar* bar = CommandBars::AddCustom(frame_, name->trimmed());
    FillBars();
    // FillBars has kept the earlier selection, so the new bar has to be selected explicitly.
    SelectBar(CommandBars::Id(*bar));
}

void CustomizeDialog::RenameBar() {
    QToolBar* bar = SelectedBar();
    if (!bar || !CommandBars::IsCustom(*bar))
        return;
    const std::optional<QString> name = askName("Toolbar name:", bar->windowTitle());
    if (!name || name->trimmed().isEmpty())
        return;
    // Only the title changes; the identifier stays, so FillBars finds the same bar again and keeps
    // it selected.
    bar->setWindowTitle(name->trimmed());
    FillBars();
}

void CustomizeDialog::DeleteBar() {
    QToolBar* bar = SelectedBar();
    if (!bar || !CommandBars::IsCustom(*bar))
        return;
    frame_.removeToolBar(bar);
    // The bar must be gone before FillBars, which lists whatever toolbars the frame still has as
    // children.
    delete bar;
    FillBars();
}

void CustomizeDialog::ResetBar() {
    QToolBar* bar = SelectedBar();
    if (!bar)
        return;
    const auto it = setup_.defaults.find(CommandBars::Id(*bar));
    if (it == setup_.defaults.end())
        return;
    CommandBars::SetControls(*bar, it->second, setup_.maker);
    FillControls();
}

// Leaves the existing controls in place and has the maker add one at the end, then selects the
// last row. Command 0 is ignored, so separators cannot be added this way.
void CustomizeDialog::AddCommand(int command) {
    QToolBar* bar = SelectedBar();
    if (!bar || command == 0)
        return;
    if (setup_.maker)
        setup_.maker(*bar, command);
    FillControls();
    controls_->setCurrentRow(controls_->count() - 1);
}

void CustomizeDialog::RemoveControl() {
    QToolBar* bar = SelectedBar();
    const int row = controls_->currentRow();
    if (!bar || row < 0)
        return;
    CommandBars::RemoveControl(*bar, row);
    FillControls();
    // Selects the control that moved up, so Remove can be clicked repeatedly. Removing row 2 of
    // three selects row 1; removing the only row gives -1, no selection, which disables the
    // button.
    controls_->setCurrentRow(std::min(row, controls_->count() - 1));
}

} // namespace Ui
