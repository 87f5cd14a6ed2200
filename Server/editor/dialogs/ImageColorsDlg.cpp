/*
 * Asks whether a picture keeps the current colours or gets its original ones, and can store the
 * answer as a user option. Either button goes through Remember, which does nothing unless the
 * check box is set, and then hides the dialog. The library flag picks the texts and the options
 * that are written; the stored flag is handed to the scene when the original colours are chosen.
 */
#include "Server/editor/dialogs/ImageColorsDlg.h"

#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace DmView {

namespace {

QString Text(unsigned id) {
    return QString::fromStdString(DmControl::LoadResourceString(id));
}

} // namespace

ImageColorsDlg::ImageColorsDlg(QWidget* parent, bool library, bool stored)
    : QDialog(parent), library_(library), stored_(stored) {
    setWindowTitle("Image Colors");
    // Not modal, so the choice arrives through the button handlers and not as a result of exec.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    question_ = new QLabel(Text(library ? 2063 : 2066));
    question_->setWordWrap(true);
    current_ = new QPushButton(Text(library ? 2064 : 2067));
    original_ = new QPushButton(Text(library ? 2065 : 2068));
    alwaysUse_ = new QCheckBox("&Always use this option");
    layout->addWidget(question_);
    layout->addWidget(current_);
    layout->addWidget(original_);
    layout->addWidget(alwaysUse_);
    connect(current_, &QPushButton::clicked, this, [this] { OnCurrentColors(); });
    connect(original_, &QPushButton::clicked, this, [this] { OnOriginalColors(); });
}

QWidget* ImageColorsDlg::Control(int id) const {
    switch (id) {
    case IdCurrentColors:
        return current_;
    case IdOriginalColors:
        return original_;
    case IdAlwaysUse:
        return alwaysUse_;
    default:
        return nullptr;
    }
}

QString ImageColorsDlg::Question() const {
    return question_->text();
}

// The two options are written as opposites, so a new choice also cancels the earlier one: true
// sets scheme colours on and stored colours off.
void ImageColorsDlg::Remember(bool schemeColors) {
    if (!alwaysUse_->isChecked())
        return;
    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions()) {
        options->SetUseSchemeColors(library_, schemeColors);
        options->SetUseStoredColors(library_, !schemeColors);
    }
    DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(2069),
                                                  DmControl::MbOk | DmControl::MbIconInformation);
}

// The scene is not touched here; the picture keeps the colours it has.
void ImageColorsDlg::OnCurrentColors() {
    Remember(true);
    hide();
}

void ImageColorsDlg::OnOriginalColors() {
    DmControl::Context& context = DmControl::Context::Instance();
    if (DmData::Scene* scene = context.GetScene())
        scene->UpdateSchemeColors(stored_);
    // The views are updated before Remember, which may put up a message, so the new colours do not
    // have to wait for it.
    context.UpdateAllViews();
    Remember(false);
    hide();
}

} // namespace DmView
