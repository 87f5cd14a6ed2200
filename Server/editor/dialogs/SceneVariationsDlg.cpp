/*
 * Lists the variations of the current image description and applies a picked one at once, without
 * waiting for OK. The constructor fills the list and selects the default row before it connects
 * the signal, so opening the dialog applies nothing. After that a row change runs OnSelchange,
 * which may ask first and put the old row back; selected_ holds the row last accepted. Moving or
 * resizing the visible window stores its rectangle in the user options.
 */
#include "Server/editor/dialogs/SceneVariationsDlg.h"

#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/EditorInterfaces.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace DmView {

SceneVariationsDlg::SceneVariationsDlg(QWidget* parent, const Desktop::Rect& inner) : QDialog(parent) {
    setWindowTitle("Select Variation");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Choose a variation of this image:"));
    list_ = new QListWidget;
    layout->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
    layout->addWidget(buttons);

    DmControl::Context& context = DmControl::Context::Instance();
    DmControl::UserOptions* options = context.GetUserOptions();
    DmData::Dioramix* description = context.GetImageDescription();
    if (description)
        selected_ = description->GetDefaultVariationIndex();
    autoSize_ = options && options->GetDefaultAutoSize();
    const DmData::Rect r =
        PlacementRect(autoSize_, options ? options->GetSceneVariationsDlgRect() : DmData::Rect{},
                      options ? options->GetSceneVariationsDlgRect2() : DmData::Rect{}, inner);
    // The minimum applies to stored sizes too: a rectangle 100 wide and 300 high opens 150 wide
    // and 300 high.
    setGeometry(r.left, r.top, std::max(r.right - r.left, MinWidth), std::max(r.bottom - r.top, MinHeight));
    if (description)
        for (const auto& variation : description->GetVariations())
            list_->addItem(QString::fromStdString(variation->GetTitle()));
    list_->setCurrentRow(selected_);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelchange(); });
}

// With autoSize only the size of stored2 counts, since the position follows the inner rectangle.
// For an inner corner at 100, 50 and a null stored2 the result is 115, 60, 325, 310, which is 210
// by 250, the same size as the default of the other case.
DmData::Rect SceneVariationsDlg::PlacementRect(bool autoSize, const DmData::Rect& stored,
                                               const DmData::Rect& stored2, const Desktop::Rect& inner) {
    if (autoSize) {
        const int left = inner.left + 15, top = inner.top + 10;
        if (stored2.IsNull())
            return {left, top, inner.left + 225, inner.top + 260};
        return {left, top, left + stored2.right - stored2.left, top + stored2.bottom - stored2.top};
    }
    return stored.IsNull() ? DmData::Rect{5, 5, 215, 255} : stored;
}

void SceneVariationsDlg::OnSelchange() {
    const int row = list_->currentRow();
    // A row of -1 means the list has no current row, and an equal row is already applied.
    if (row < 0 || row == selected_)
        return;
    DmControl::Context& context = DmControl::Context::Instance();
    if (DmView::EditorDocument* document = context.GetDocument(); document && document->IsModified()) {
        if (DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(2041),
                                                          DmControl::MbYesNo | DmControl::MbIconQuestion) !=
            DmControl::IdYes) {
            // Blocking the signals keeps the restored row from entering this method again;
            // selected_ still holds the old row because it is assigned only after the question.
            const QSignalBlocker block(list_);
            list_->setCurrentRow(selected_);
            return;
        }
    }
    selected_ = row;
    if (DmData::SelectionHolder* selection = context.GetSelection())
        selection->Clear();
    context.EnterReadyState(0);
    if (DmData::Dioramix* description = context.GetImageDescription())
        description->Apply(row);
}

void SceneVariationsDlg::StoreRect() {
    // The constructor's setGeometry can cause move and resize events before the window is shown,
    // and those must not replace the stored rectangle.
    if (!isVisible())
        return;
    DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions();
    if (!options)
        return;
    const QRect g = frameGeometry();
    // Right and bottom are exclusive here, unlike QRect::right(): left 10 and width 200 give 210,
    // not 209. PlacementRect relies on this when it subtracts the edges to get the size.
    const DmData::Rect r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    // autoSize_ is fixed at construction, so the rectangle goes back to the same option it was
    // opened from.
    if (autoSize_)
        options->SetSceneVariationsDlgRect2(r);
    else
        options->SetSceneVariationsDlgRect(r);
}

void SceneVariationsDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    StoreRect();
}

void SceneVariationsDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    StoreRect();
}

} // namespace DmView
