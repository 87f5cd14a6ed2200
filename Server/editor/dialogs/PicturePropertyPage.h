#pragma once
#include "Server/editor/dialogs/FormatSheet.h"

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace DmView {

// The picture fill as the picture page holds it.
struct PictureValues {
    bool hasPicture = false;
    bool linked = false;
    bool wrap = false;
    std::string pictureText;    // the name edit
    std::string pendingPicture; // chosen or typed here; empty when none
    bool initialHasPicture = false;
    bool initialWrap = false;

    // From the selection's picture id ("_file " and a path for a link).
    static PictureValues Read(const std::string& id, bool wrap);
    void Select(const std::string& path, bool link);
    void Remove();
    void Typed(const std::string& text);
    bool RemoveEnabled() const { return hasPicture; }
    // Only a link's path can be typed.
    bool NameEnabled() const { return hasPicture && linked; }
    // The file to preview: the pending picture, a link's made absolute
    // against the folder; empty when there is none.
    std::string PreviewPath(const std::string& folder) const;

    // What OK does, in this order.
    bool RemovesFill() const { return initialHasPicture && !hasPicture; }
    bool SetsPicture() const { return !RemovesFill() && !pendingPicture.empty(); }
    bool SetsWrap() const { return hasPicture && wrap != initialWrap; }
};

// "Picture": the picture that fills the items, stored or linked.
class PicturePropertyPage : public FormatPage {
public:
    static constexpr int IdPreview = 1001;
    static constexpr int IdName = 1054;
    static constexpr int IdSelect = 1038;
    static constexpr int IdRemove = 1039;
    static constexpr int IdWrap = 1044;

    explicit PicturePropertyPage(FormatSheet& sheet);
    void OnInitDialog() override;
    void OnOK() override;
    QWidget* Control(int id) const;

    void OnSelect();
    void OnRemove();
    // The preview shown; null image when none.
    QImage Preview() const;

private:
    void UpdatePreview();
    void ValuesToControls();
    static std::string Folder();

    PictureValues values_;
    QImage preview_;
    QLabel* previewFrame_;
    QLineEdit* name_;
    QPushButton* select_;
    QPushButton* remove_;
    QCheckBox* wrapBox_;
};

} // namespace DmView
