/*
 * Lets the user choose a slide and the way to insert it, and passes the result to a callback as a
 * Choice. The constructor restores the stored options, fills the list and selects the linked or
 * current slide, and only then connects the signals. Rows show the slide number but carry the
 * slide ID, which the preview and accept use. Accepting runs the callback, stores the options and
 * closes the dialog, after a question if the chosen row is the one the dialog started on.
 */
#include "Server/editor/dialogs/SelectSlideDlg.h"

#include "Platform/automation/DispatchException.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperSlidePictures.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace DmData {

namespace {

constexpr int SlideIdRole = Qt::UserRole;
// The order is part of the logic: the index is what the user options store, and accept derives the
// cropping and the anchor from it. Entries 0 and 1 have no anchor; from entry 2 on the anchor is
// the index less 2. The constructor's clamp to 0 through 11 must match the number of entries.
constexpr const char* Placements[] = {"Use whole placeholder",
                                      "Stretch to fill placeholder",
                                      "Original positions",
                                      "Center",
                                      "Top-left",
                                      "Top",
                                      "Top-right",
                                      "Left",
                                      "Right",
                                      "Bottom-left",
                                      "Bottom",
                                      "Bottom-right"};

} // namespace

SelectSlideDlg::SelectSlideDlg(DmControl::UserOptions* options, bool inList, long linkedSlideId,
                               Perform perform, QWidget* parent)
    : QDialog(parent), options_(options), linkedSlideId_(linkedSlideId), perform_(std::move(perform)),
      list_(new QListWidget), preview_(new QLabel), asImage_(new QRadioButton(tr("Insert as &image"))),
      asLinked_(new QRadioButton(tr("Insert as image &linked to slide"))),
      asShapes_(new QRadioButton(tr("Insert as s&hapes"))),
      includeBackground_(new QCheckBox(tr("Include slide &background and master"))),
      placement_(new QComboBox) {
    setWindowTitle(tr("Select Slide"));
    setSizeGripEnabled(true);
    auto* slideLabel = new QLabel(tr("&Slide:"));
    slideLabel->setBuddy(list_);
    auto* placementLabel = new QLabel(tr("&Position of items in placeholder:"));
    placementLabel->setBuddy(placement_);
    for (const char* text : Placements)
        placement_->addItem(tr(text));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(200, 150);
    // Ignoring the pixmap's size keeps the label's size in the hands of the layout, and
    // UpdatePreview exports the slide at that size.
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* b : {asImage_, asLinked_, asShapes_})
        kinds->addButton(b);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);

    // The list takes the remaining width and height; the right-hand column
    // keeps its width, its choices stacked up from the buttons.
    auto* grid = new QGridLayout(this);
    grid->addWidget(slideLabel, 0, 0);
    grid->addWidget(list_, 1, 0, 8, 1);
    grid->addWidget(new QLabel(tr("Preview:")), 0, 1);
    grid->addWidget(preview_, 1, 1);
    grid->addWidget(asImage_, 2, 1);
    grid->addWidget(asLinked_, 3, 1);
    grid->addWidget(asShapes_, 4, 1);
    grid->addWidget(includeBackground_, 5, 1);
    grid->addWidget(placementLabel, 6, 1);
    grid->addWidget(placement_, 7, 1);
    grid->addWidget(buttons, 9, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    includeBackground_->setChecked(options_ && options_->GetInsertSlideIncludeBackground());
    // A stored index outside the list is pulled to its nearest end, so 15 selects entry 11.
    placement_->setCurrentIndex(options_ ? std::clamp(options_->GetInsertSlidePosition(), 0, 11) : 0);
    // accept ignores the placement when the background is included, so the box is open only
    // without it.
    placement_->setEnabled(!includeBackground_->isChecked());
    int insertAs = options_ ? options_->GetInsertSlideAs() : 0;
    // For a list the shapes choice is hidden, so a stored 2 must not select it. It becomes 0, in
    // the user options as well, even if the dialog is cancelled later.
    if (inList) {
        asShapes_->hide();
        if (insertAs == 2) {
            insertAs = 0;
            if (options_)
                options_->SetInsertSlideAs(0);
        }
    }
    if (insertAs == 0)
        asImage_->setChecked(true);
    else if (insertAs == 1)
        asLinked_->setChecked(true);
    else if (insertAs == 2)
        asShapes_->setChecked(true);

    // The list has to be filled before a row is selected below. Row 0 is the starting row unless a
    // slide is found.
    FillSlideList();
    currentRow_ = 0;
    const PptApplication app = PPHelper::GetApplication();
    running_ = !app.IsEmpty();
    if (running_)
        try {
            PptSlide slide;
            PptMaster master;
            // An ID of -1 means there is no linked slide, and the slide now current in PowerPoint
            // is taken.
            if (linkedSlideId_ != -1)
                slide = PPHelper::GetSlideByID(app, linkedSlideId_);
            else
                PPHelper::GetCurrentSlide(app, slide, master);
            // Slide numbers start at 1 and rows at 0, so slide 3 is row 2.
            if (!slide.IsEmpty())
                currentRow_ = static_cast<int>(slide.GetSlideIndex()) - 1;
        } catch (const Automation::Exception& e) {
            DmControl::GetMessageBoxService().ShowMessage(e.what(), DmControl::MbOk | DmControl::MbIconError);
        } catch (const PPHelper::PPSlideNotFound&) {
            // The linked slide is gone: the first row stays current.
        }
    // The list can be shorter than the slide's number suggests, since FillSlideList stops at the
    // first automation error.
    if (currentRow_ < list_->count())
        list_->setCurrentRow(currentRow_);
    // The row signal is not connected yet, so the first preview is requested here, and just once.
    UpdatePreview();

    connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(includeBackground_, &QCheckBox::clicked, this, [this] { OnIncludeBackground(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectSlideDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { DmView::OpenHelpTopic("select_slide"); });
}

SelectSlideDlg::~SelectSlideDlg() = default;

// Without PowerPoint the list stays empty. If automation fails on the way, the error is shown and
// the rows added so far remain.
void SelectSlideDlg::FillSlideList() {
    list_->clear();
    const PptApplication app = PPHelper::GetApplication();
    if (app.IsEmpty())
        return;
    try {
        const PptSlides slides = PPHelper::GetSlides(app);
        const long count = slides.GetCount();
        // PowerPoint's collections count from 1, so the last slide is count itself.
        for (long i = 1; i <= count; ++i) {
            const PptSlide slide = slides.GetItem(i);
            std::string title = PPHelper::GetSlideTitle(slide);
            if (title.empty())
                title = NoTitleText;
            auto* row = new QListWidgetItem(QString::number(slide.GetSlideIndex()) + "\t" +
                                            QString::fromStdString(title));
            // The ID stays with a slide when slides are moved, while the number shown in the row
            // can change.
            row->setData(SlideIdRole, static_cast<qlonglong>(slide.GetSlideID()));
            list_->addItem(row);
        }
    } catch (const Automation::Exception& e) {
        DmControl::GetMessageBoxService().ShowMessage(e.what(), DmControl::MbOk | DmControl::MbIconError);
    }
}

// Without PowerPoint the label is hidden; without a current row it is shown but no slide is
// exported.
void SelectSlideDlg::UpdatePreview() {
    const PptApplication app = PPHelper::GetApplication();
    const QListWidgetItem* row = list_->currentItem();
    if (app.IsEmpty()) {
        preview_->hide();
        return;
    }
    preview_->show();
    if (!row)
        return;
    const std::string file = MakeTempFileName();
    const QSize box = preview_->size();
    // The slide is exported at the label's size in pixels, so the scaling below only has to adjust
    // what does not fit the box exactly.
    if (PPHelper::ExportSlideImages(app, static_cast<long>(row->data(SlideIdRole).toLongLong()), false, false,
                                    includeBackground_->isChecked(), box.width(), box.height(), file,
                                    "BMP")) {
        QPixmap picture(QString::fromStdString(file), "BMP");
        if (!picture.isNull())
            preview_->setPixmap(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The file is removed whether or not the export worked; with the error_code overload a missing
    // file raises no exception.
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// The slide is rendered again because the background is part of the exported picture.
void SelectSlideDlg::OnIncludeBackground() {
    placement_->setEnabled(!includeBackground_->isChecked());
    UpdatePreview();
}

void SelectSlideDlg::accept() {
    const int row = list_->currentRow();
    // currentRow_ is the row found at construction, not the list's present one, so the question
    // comes up only for that slide and only if PowerPoint was there at the start. Any answer but
    // yes keeps the dialog open with nothing inserted or stored.
    if (running_ && row == currentRow_ &&
        DmControl::GetMessageBoxService().ShowMessage(
            EditingSlideText, DmControl::MbYesNo | DmControl::MbIconQuestion) != DmControl::IdYes)
        return;
    Choice choice;
    choice.asImage = asImage_->isChecked();
    // A linked image is a picture too; asImage tells the two apart, and with both false the slide
    // goes in as shapes.
    choice.asPicture = choice.asImage || asLinked_->isChecked();
    choice.includeBackground = includeBackground_->isChecked();
    const int placement = placement_->currentIndex();
    // Traced without background: entry 0 is not cropped, entry 1 is cropped with fitAnchor left at
    // its default, and entry 4, "Top-left", is cropped with anchor 2. With background, cropped is
    // false and fitAnchor is untouched whatever the entry.
    choice.cropped = !choice.includeBackground && placement >= 1;
    if (!choice.includeBackground && placement > 1)
        choice.fitAnchor = placement - 2;
    // Without a slide there is nothing to insert: no command is run.
    if (const QListWidgetItem* item = list_->currentItem()) {
        choice.slideId = static_cast<long>(item->data(SlideIdRole).toLongLong());
        if (perform_)
            perform_(choice);
    }
    if (options_) {
        // The codes 0, 1 and 2 are the ones the constructor reads back. The options are stored
        // even when no slide was selected, and the placement even when the background made it
        // irrelevant.
        options_->SetInsertSlideAs(choice.asImage ? 0 : asLinked_->isChecked() ? 1 : 2);
        options_->SetInsertSlideIncludeBackground(choice.includeBackground);
        options_->SetInsertSlidePosition(placement);
    }
    QDialog::accept();
}

} // namespace DmData
