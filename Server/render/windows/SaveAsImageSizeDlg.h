#pragma once
#include "Server/render/windows/ImageSizeFields.h"

#include <memory>

namespace Ui {
class Dialog;
}

namespace DmRenderer {

// The "Image Size" dialog in which Save as Picture asks for the size of the
// picture file. While "Keep aspect ratio" is ticked, leaving one size edit
// scales the other by the change. Needs a QApplication.
class SaveAsImageSizeDlg {
public:
    static constexpr int kWidthEdit = 1066;
    static constexpr int kHeightEdit = 1064;
    static constexpr int kKeepAspectRatio = 1200;

    SaveAsImageSizeDlg(int width, int height);
    ~SaveAsImageSizeDlg();

    // IdOk or IdCancel; after IdOk the answer is in Fields().resultWidth
    // and resultHeight.
    int DoModal();

    void OnKillFocusWidth();
    void OnKillFocusHeight();
    void OnOK();

    ImageSizeFields& Fields() { return fields_; }
    Ui::Dialog& Dialog() { return *dialog_; }

private:
    ImageSizeFields::Controls ReadControls() const;
    void WriteControls();
    // Tells the user that the text is not an integer and goes back to it.
    void Refuse(ImageSizeFields::Field bad);

    ImageSizeFields fields_;
    std::unique_ptr<Ui::Dialog> dialog_;
    bool busy_ = false; // while a rule runs or a message is open
};

} // namespace DmRenderer
