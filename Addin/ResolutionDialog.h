#pragma once
#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace DioramixAddIn {

class StringTable;
class frmResolution;

// The "Image Resolution" dialog over the form's values: three text boxes,
// their unit labels, the unit list, Reset Values, OK and Cancel.
class ResolutionDialog : public QDialog {
public:
    ResolutionDialog(frmResolution& form, const StringTable& strings, QWidget* parent = nullptr);

private:
    void ReadTexts();
    void ShowTexts();
    void UpdateLabels();
    void Invalid();
    void OnUnitsChange(int index);
    void OnOK();

    frmResolution& form_;
    const StringTable& strings_;
    std::array<QLineEdit*, 3> edits_{};
    std::array<QLabel*, 3> units_{};
    QComboBox* combo_ = nullptr;
};

} // namespace DioramixAddIn
