/*
 * Lets the user pick one picture shape of a slide, rename it in PowerPoint and see a rendering of
 * it. Each row carries the shape's position as item data, so sorting by name does no harm: the
 * preview, the renaming and the final choice get the position through GetSelectedIndex. Previews
 * are rendered with a scratch presentation that is created when first needed, reused for later
 * rows and closed by the destructor.
 */
#include "Server/editor/dialogs/SelectFrameDlg.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperExports.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace DmData {

namespace {

constexpr int PositionRole = Qt::UserRole;

} // namespace

SelectFrameDlg::SelectFrameDlg(const std::map<int, std::string>& images, DmControl::UserOptions* options,
                               QWidget* parent)
    : QDialog(parent), images_(images), options_(options), list_(new QListWidget), nameEdit_(new QLineEdit),
      showPreview_(new QCheckBox(tr("Show &preview"))), preview_(new QLabel) {
    setWindowTitle(tr("Edit Dioramix Image"));
    setSizeGripEnabled(true);
    auto* imagesLabel = new QLabel(tr("&Images on this slide:"));
    imagesLabel->setBuddy(list_);
    list_->setSortingEnabled(true);
    auto* renameButton = new QPushButton(tr("R&ename"));
    // Push buttons in a dialog are auto-default, so one with the focus would take Enter; turning
    // that off leaves Enter to the Edit button.
    renameButton->setAutoDefault(false);
    auto* rename = new QGroupBox(tr("&Rename Image"));
    auto* renameLayout = new QGridLayout(rename);
    renameLayout->addWidget(new QLabel(tr("You can rename images to make them easier to identify.")), 0, 0, 1,
                            2);
    renameLayout->addWidget(nameEdit_, 1, 0);
    renameLayout->addWidget(renameButton, 1, 1);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(160, 120);
    // With the size ignored, a new pixmap cannot push the layout about; the label's size is the
    // input for scaling the picture, not its result.
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(tr("Edit"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);

    // The list, texts and rename group take the width and the list the
    // height; the preview column keeps its width at the right.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Select the image to edit.")), 0, 0);
    auto* tip =
        new QLabel(tr("Tip: select the image in PowerPoint before you click Edit to skip this step."));
    tip->setWordWrap(true);
    grid->addWidget(tip, 1, 0);
    grid->addWidget(imagesLabel, 2, 0);
    grid->addWidget(list_, 3, 0);
    grid->addWidget(rename, 4, 0);
    grid->addWidget(showPreview_, 0, 1);
    grid->addWidget(preview_, 1, 1, 4, 1);
    grid->addWidget(buttons, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);

    showPreview_->setChecked(options_ && options_->GetSelectFrameShowPreview());
    for (const auto& [position, name] : images_) {
        auto* row = new QListWidgetItem(QString::fromStdString(name));
        // The key is stored with the row because the sorted list may place it anywhere.
        row->setData(PositionRole, position);
        list_->addItem(row);
    }
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelchangeImageList(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(showPreview_, &QCheckBox::clicked, this, [this] { OnShowPreview(); });
    connect(renameButton, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectFrameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Selecting the first row runs OnSelchangeImageList through the connection above. An empty
    // list sends no such signal, so the method is called directly to settle the preview.
    // UpdatePreview is virtual, but while this constructor runs it is this class's version that is
    // called.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    else
        OnSelchangeImageList();
}

SelectFrameDlg::~SelectFrameDlg() {
    PPHelper::CloseTemporaryPresentation(scratch_.presentation);
}

// Returns the position on the slide, not the row: if the shape at position 5 sorts first, row 0
// gives 5.
int SelectFrameDlg::GetSelectedIndex() const {
    const QListWidgetItem* row = list_->currentItem();
    return row ? row->data(PositionRole).toInt() : -1;
}

void SelectFrameDlg::OnSelchangeImageList() {
    if (const QListWidgetItem* row = list_->currentItem())
        nameEdit_->setText(row->text());
    UpdatePreview();
}

// The order of the checks keeps the costly work away: no scratch presentation is made while the
// box is unchecked or PowerPoint is not available. If making it fails, the label is hidden and the
// next call tries again.
void SelectFrameDlg::UpdatePreview() {
    if (!showPreview_->isChecked()) {
        preview_->hide();
        return;
    }
    const PptApplication app = PPHelper::GetApplication();
    if (app.IsEmpty()) {
        preview_->hide();
        return;
    }
    if (scratch_.presentation.IsEmpty() &&
        !PPHelper::CreateTemporaryPresentation(app, PreviewBackground, scratch_.presentation, scratch_.slide,
                                               scratch_.shapes)) {
        preview_->hide();
        return;
    }
    preview_->show();
    const int index = GetSelectedIndex();
    if (index == -1)
        return;
    try {
        const PptShape shape = PPHelper::GetShapeByIndex(app, index);
        if (shape.IsEmpty())
            return;
        const double width = shape.GetWidth(), height = shape.GetHeight();
        // A shape without width or height has nothing to show.
        if (!(width > 0 && height > 0))
            return;
        const QSize box = preview_->size();
        // The smaller ratio makes the whole shape fit: a 320 by 120 shape in a 160 by 120 box has
        // ratios 0.5 and 1, so it is rendered at 0.5, as 160 by 60. The size check above also
        // keeps these divisions away from zero.
        const double scale = std::min(box.width() / width, box.height() / height);
        const std::string file = MakeTempFileName();
        if (PPHelper::RenderShapeFill(scratch_.presentation, scratch_.slide, scratch_.shapes, shape, scale,
                                      false, false, file, "BMP")) {
            QPixmap picture(QString::fromStdString(file), "BMP");
            if (!picture.isNull())
                preview_->setPixmap(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        // The pixmap is already in memory, so the file can go. The error_code overload reports a
        // failed delete without throwing, which matters because the handler below catches only
        // automation exceptions.
        std::error_code ec;
        std::filesystem::remove(file, ec);
    } catch (const Automation::Exception&) {
    }
}

void SelectFrameDlg::OnShowPreview() {
    if (options_)
        options_->SetSelectFrameShowPreview(showPreview_->isChecked());
    UpdatePreview();
}

// The shape is renamed first and the list only afterwards, so both failure messages leave the row
// with its old name.
void SelectFrameDlg::OnRename() {
    const PptApplication app = PPHelper::GetApplication();
    const int index = GetSelectedIndex();
    if (app.IsEmpty() || index == -1)
        return;
    const std::string name = nameEdit_->text().toStdString();
    try {
        const PptShape shape = PPHelper::GetShapeByIndex(app, index);
        if (shape.IsEmpty())
            return;
        shape.SetName(name);
        // Reading the name back finds the case where setting it raised no exception but the shape
        // did not keep the text as given.
        if (shape.GetName() != name) {
            DmControl::GetMessageBoxService().ShowMessage(NameProblemText, DmControl::MbOk);
            return;
        }
    } catch (const Automation::Exception&) {
        DmControl::GetMessageBoxService().ShowMessage(NameUsedText, DmControl::MbOk);
        return;
    }
    // A new row is inserted so that the sorted list places it by its new name. takeItem hands over
    // ownership, hence the delete. Taking the current row away can make another one current and
    // put that row's text into the edit, so the code below uses the copy in name.
    delete list_->takeItem(list_->currentRow());
    auto* row = new QListWidgetItem(QString::fromStdString(name));
    row->setData(PositionRole, index);
    list_->addItem(row);
    // Making the new row current runs the selection handler, which puts the new name back into the
    // edit and refreshes the preview.
    list_->setCurrentItem(row);
    list_->setFocus();
}

void SelectFrameDlg::accept() {
    // Enter while typing a name renames and keeps the dialog open.
    if (focusWidget() == nameEdit_) {
        OnRename();
        return;
    }
    // The choice is saved for callers that read it after closing. Cancel does not come through
    // here and leaves it at -1, as does Edit with no current row.
    selectedIndex_ = GetSelectedIndex();
    QDialog::accept();
}

} // namespace DmData
