/*
 * Connects the dialog's controls to ImageSizeFields, which holds the rules. Leaving an edit or
 * pressing OK reads all controls and passes them to the fields; refused text leads to a warning
 * and puts the focus on the edit at fault. The three handlers share busy_, so a call that arrives
 * while one of them is running, such as a focus loss caused by the warning, is ignored.
 */
#include "Server/render/windows/SaveAsImageSizeDlg.h"

#include "Platform/ui/Dialog.h"
#include "Server/model/MessageBoxService.h"

namespace DmRenderer {

namespace {

Ui::DialogTemplate Layout() {
    using K = Ui::ControlKind;
    Ui::DialogTemplate t;
    t.cx = 168;
    t.cy = 61;
    t.caption = "Image Size";
    t.controls = {
        {1065, K::Static, "&Width:", 7, 9, 36, 8},
        {SaveAsImageSizeDlg::kWidthEdit, K::Edit, "", 45, 7, 55, 12},
        {1063, K::Static, "&Height:", 7, 25, 36, 8},
        {SaveAsImageSizeDlg::kHeightEdit, K::Edit, "", 45, 23, 55, 12},
        {SaveAsImageSizeDlg::kKeepAspectRatio, K::CheckBox, "&Keep aspect ratio", 7, 42, 95, 10},
        {Ui::IdOk, K::DefaultPushButton, "OK", 111, 7, 50, 14},
        {Ui::IdCancel, K::PushButton, "Cancel", 111, 24, 50, 14},
    };
    return t;
}

} // namespace

SaveAsImageSizeDlg::SaveAsImageSizeDlg(int width, int height)
    : fields_(width, height), dialog_(std::make_unique<Ui::Dialog>(Layout())) {
    // The layout leaves both edits empty, and empty text is refused, so the starting size must be
    // in place before a handler reads them.
    WriteControls();
    // Both handlers capture this. That holds because the class can be neither copied nor moved,
    // given its unique_ptr member and declared destructor.
    dialog_->SetCommandHandler([this](int id) {
        if (id == Ui::IdOk)
            OnOK();
        else if (id == Ui::IdCancel)
            dialog_->EndDialog(Ui::IdCancel);
    });
    dialog_->SetFocusLostHandler([this](int id) {
        // A focus loss while the dialog is not visible is no user input and must not bring up a
        // warning.
        if (!dialog_->IsVisible())
            return;
        if (id == kWidthEdit)
            OnKillFocusWidth();
        else if (id == kHeightEdit)
            OnKillFocusHeight();
    });
}

// Defined here because unique_ptr needs the complete Ui::Dialog type to delete it, and the header
// only declares it.
SaveAsImageSizeDlg::~SaveAsImageSizeDlg() = default;

int SaveAsImageSizeDlg::DoModal() {
    dialog_->Center();
    dialog_->SetFocus(kWidthEdit);
    return dialog_->RunModal() == Ui::IdOk ? Ui::IdOk : Ui::IdCancel;
}

ImageSizeFields::Controls SaveAsImageSizeDlg::ReadControls() const {
    return {dialog_->Text(kWidthEdit), dialog_->Text(kHeightEdit), dialog_->IsChecked(kKeepAspectRatio)};
}

void SaveAsImageSizeDlg::WriteControls() {
    const ImageSizeFields::Controls c = fields_.Write();
    dialog_->SetText(kWidthEdit, c.width);
    dialog_->SetText(kHeightEdit, c.height);
    dialog_->SetCheck(kKeepAspectRatio, c.keepAspectRatio);
}

void SaveAsImageSizeDlg::Refuse(ImageSizeFields::Field bad) {
    DmControl::GetMessageBoxService().ShowMessage("Please enter an integer.",
                                                  DmControl::MbOk | DmControl::MbIconWarning);
    // Runs while the calling handler still holds busy_, so the focus change does not start a check
    // of the edit being left.
    dialog_->SetFocus(bad == ImageSizeFields::Field::Height ? kHeightEdit : kWidthEdit);
}

void SaveAsImageSizeDlg::OnKillFocusWidth() {
    if (busy_)
        return;
    busy_ = true;
    ImageSizeFields::Field bad;
    // Writing back shows the scaled side and also tidies the typed text: " +12 " becomes "12".
    if (fields_.LeaveWidth(ReadControls(), &bad))
        WriteControls();
    else
        Refuse(bad);
    busy_ = false;
}

void SaveAsImageSizeDlg::OnKillFocusHeight() {
    if (busy_)
        return;
    busy_ = true;
    ImageSizeFields::Field bad;
    if (fields_.LeaveHeight(ReadControls(), &bad))
        WriteControls();
    else
        Refuse(bad);
    busy_ = false;
}

void SaveAsImageSizeDlg::OnOK() {
    if (busy_)
        return;
    busy_ = true;
    ImageSizeFields::Field bad;
    // Accept takes both sides as they stand and scales nothing; the proportions come only from the
    // focus-loss handlers.
    const bool accepted = fields_.Accept(ReadControls(), &bad);
    if (!accepted)
        Refuse(bad);
    busy_ = false;
    if (accepted)
        dialog_->EndDialog(Ui::IdOk);
}

} // namespace DmRenderer
