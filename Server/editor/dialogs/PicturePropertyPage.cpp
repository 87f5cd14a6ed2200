/*
 * Shows the selection's picture fill on one page of the format sheet and lets the user choose,
 * retype or remove it. The edits gather in a PictureValues, which keeps the state read at
 * construction beside the present one; OnOK turns the difference between them into commands.
 * Choosing, typing and removing change the values first and then call UpdatePreview, which loads a
 * pending file and ends by copying the values to the controls.
 */
#include "Server/editor/dialogs/PicturePropertyPage.h"

#include "Server/editor/commands/FormatCommands.h"
#include "Server/editor/dialogs/PictureFileDialogs.h"
#include "Server/model/Context.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace DmView {

namespace {

// The trailing space belongs to the prefix, so "_file pics/a.png" reads as a link to "pics/a.png".
constexpr std::string_view kFileLinkPrefix = "_file ";

QImage ToImage(const DmRenderer::GdiplusBitmap* bitmap) {
    if (!bitmap)
        return {};
    // QImage only wraps the bytes it is given, so copy() has to detach the result before this
    // local vector is destroyed.
    const std::vector<std::uint8_t> pixels = bitmap->Pixels();
    // Blue, green, red, alpha bytes are 32-bit ARGB words on this machine.
    return QImage(pixels.data(), bitmap->Width(), bitmap->Height(), bitmap->Width() * 4,
                  QImage::Format_ARGB32)
        .copy();
}

} // namespace

// Leaves pendingPicture empty, so a page that is opened and confirmed without edits sets no
// picture. An empty id means no fill, and the wrap argument is then ignored.
PictureValues PictureValues::Read(const std::string& id, bool wrap) {
    PictureValues v;
    v.hasPicture = !id.empty();
    if (v.hasPicture) {
        v.pictureText = id;
        if (id.starts_with(kFileLinkPrefix)) {
            v.linked = true;
            v.pictureText = id.substr(kFileLinkPrefix.size());
        }
        v.wrap = wrap;
    }
    // These two are the baseline that RemovesFill and SetsWrap compare with; the editing methods
    // must leave them alone.
    v.initialHasPicture = v.hasPicture;
    v.initialWrap = v.wrap;
    return v;
}

// The name text is not set here: UpdatePreview copies it from pendingPicture.
void PictureValues::Select(const std::string& path, bool link) {
    pendingPicture = path;
    linked = link;
    hasPicture = true;
}

// Dropping the pending path matters when a picture was chosen and then removed on items that had
// no fill: RemovesFill and SetsPicture are then both false and OK does nothing.
void PictureValues::Remove() {
    pendingPicture.clear();
    linked = false;
    hasPicture = false;
}

void PictureValues::Typed(const std::string& text) {
    pictureText = text;
    pendingPicture = text;
}

std::string PictureValues::PreviewPath(const std::string& folder) const {
    if (!hasPicture || pendingPicture.empty())
        return {};
    return linked ? DmData::MakeAbsolutePath(folder, pendingPicture) : pendingPicture;
}

PicturePropertyPage::PicturePropertyPage(FormatSheet& sheet) : FormatPage(sheet, "Picture") {
    auto* layout = new QVBoxLayout(this);
    previewFrame_ = new QLabel(this);
    previewFrame_->setMinimumSize(200, 120);
    previewFrame_->setAlignment(Qt::AlignCenter);
    previewFrame_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(previewFrame_, 1);
    name_ = new QLineEdit(this);
    layout->addWidget(name_);
    auto* row = new QHBoxLayout;
    select_ = new QPushButton("&Select Picture...", this);
    remove_ = new QPushButton("&Remove Picture", this);
    wrapBox_ = new QCheckBox("&Fill all sides", this);
    row->addWidget(select_);
    row->addWidget(remove_);
    row->addWidget(wrapBox_);
    layout->addLayout(row);
    connect(select_, &QPushButton::clicked, this, [this] { OnSelect(); });
    connect(remove_, &QPushButton::clicked, this, [this] { OnRemove(); });
    // textEdited reports only the user's typing, not setText, so ValuesToControls can write to the
    // edit without coming back here.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        values_.Typed(text.toStdString());
        UpdatePreview();
    });
    connect(wrapBox_, &QCheckBox::toggled, this, [this](bool on) { values_.wrap = on; });

    DmData::SelectionHolder& selection = *Selection();
    // The widgets exist by now, but the page stays out of the sheet when the selection cannot take
    // a picture fill.
    if (!selection.CanHavePictureFill())
        return;
    const std::string id = selection.GetPictureId();
    values_ = PictureValues::Read(id, !id.empty() && selection.GetPictureWrap());
    // The present fill has no pending path for UpdatePreview to load, so its image is taken from
    // the scene's store here.
    if (DmData::Scene* scene = DmControl::Context::Instance().GetScene(); scene && !id.empty())
        preview_ = ToImage(scene->GetPictureStore().GetPicture(id));
    sheet.AddPage(this);
}

QWidget* PicturePropertyPage::Control(int id) const {
    switch (id) {
    case IdPreview:
        return previewFrame_;
    case IdName:
        return name_;
    case IdSelect:
        return select_;
    case IdRemove:
        return remove_;
    case IdWrap:
        return wrapBox_;
    default:
        return nullptr;
    }
}

QImage PicturePropertyPage::Preview() const {
    // Remove leaves preview_ as it was, so hasPicture decides whether it still counts.
    return values_.hasPicture ? preview_ : QImage();
}

std::string PicturePropertyPage::Folder() {
    return PPHelper::GetActivePresentationPath();
}

void PicturePropertyPage::OnInitDialog() {
    UpdatePreview();
}

void PicturePropertyPage::OnSelect() {
    std::string path;
    bool link = false;
    if (!ShowOpenPictureDialog(path, link, true, Folder()))
        return;
    values_.Select(path, link);
    UpdatePreview();
}

void PicturePropertyPage::OnRemove() {
    values_.Remove();
    UpdatePreview();
}

void PicturePropertyPage::UpdatePreview() {
    if (values_.hasPicture) {
        previewFrame_->show();
        // Without a pending path the image from the constructor stays. With one, the file is
        // loaded again on each call, and a null result clears the pixmap below.
        if (!values_.pendingPicture.empty()) {
            values_.pictureText = values_.pendingPicture;
            preview_ = ToImage(DmRenderer::LoadGdiplusBitmap(values_.PreviewPath(Folder())).get());
        }
        // The image is fitted inside the frame with its proportions kept: 400 by 100 in a room of
        // 200 by 120 becomes 200 by 50.
        const QSize room = previewFrame_->contentsRect().size();
        previewFrame_->setPixmap(
            preview_.isNull()
                ? QPixmap()
                : QPixmap::fromImage(preview_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        previewFrame_->hide();
        values_.pictureText.clear();
    }
    ValuesToControls();
}

void PicturePropertyPage::ValuesToControls() {
    // setText moves the cursor to the end, so writing back an equal text would disturb someone
    // typing in the middle of a path.
    if (name_->text().toStdString() != values_.pictureText)
        name_->setText(QString::fromStdString(values_.pictureText));
    {
        // Without the blocker setChecked could emit toggled and run the handler that writes
        // values_.wrap.
        const QSignalBlocker block(wrapBox_);
        wrapBox_->setChecked(values_.wrap);
    }
    remove_->setEnabled(values_.RemoveEnabled());
    name_->setEnabled(values_.NameEnabled());
}

// Removing the fill and setting a picture exclude each other. The wrap command comes last, so that
// it works on the fill the picture command has set.
void PicturePropertyPage::OnOK() {
    DmData::SelectionHolder& selection = *Selection();
    if (values_.RemovesFill()) {
        Execute(std::make_unique<RemoveFillEffectCmd>(selection));
    } else if (values_.SetsPicture()) {
        auto command = std::make_unique<SetPictureFillCmd>(selection);
        // A picture that cannot be read is refused by the store; nothing changes.
        if (command->SetPicture(values_.pendingPicture, values_.linked))
            Execute(std::move(command));
    }
    if (values_.SetsWrap())
        Execute(std::make_unique<SetPictureWrapCmd>(selection, values_.wrap));
}

} // namespace DmView
