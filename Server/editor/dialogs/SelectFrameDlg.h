#pragma once
#include "Server/powerpoint/PPHelperTemporary.h"

#include <QDialog>

#include <map>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace DmControl {
class UserOptions;
}

namespace DmData {

// Picks one of the tagged pictures of the current slide for editing, with
// a preview of it and renaming of the picture shapes. The list shows the
// names sorted; the choice is the shape's position on the slide.
class SelectFrameDlg : public QDialog {
public:
    static constexpr const char* NameProblemText =
        "There was a problem using the entered name. Please try a different name.";
    static constexpr const char* NameUsedText =
        "This name is already used by another PowerPoint shape on this slide.";
    // The scratch slide's background behind the previews.
    static constexpr unsigned PreviewBackground = 0xDCDCDC;

    // images: shape position (from 1) to name. options may be null.
    SelectFrameDlg(const std::map<int, std::string>& images, DmControl::UserOptions* options,
                   QWidget* parent = nullptr);
    ~SelectFrameDlg() override;

    // The position stored with the current row; -1 without one.
    virtual int GetSelectedIndex() const;
    virtual void UpdatePreview();
    // The position chosen when the dialog closed with Edit.
    int GetChosenIndex() const { return selectedIndex_; }

    void OnSelchangeImageList();
    void OnShowPreview();
    void OnRename();
    void accept() override;

    QListWidget* List() const { return list_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QCheckBox* PreviewCheck() const { return showPreview_; }
    QLabel* Preview() const { return preview_; }
    bool HasScratchPresentation() const { return !scratch_.presentation.IsEmpty(); }

private:
    std::map<int, std::string> images_;
    DmControl::UserOptions* options_;
    QListWidget* list_;
    QLineEdit* nameEdit_;
    QCheckBox* showPreview_;
    QLabel* preview_;
    PPHelper::ScratchPresentation scratch_;
    int selectedIndex_ = -1;
};

} // namespace DmData
