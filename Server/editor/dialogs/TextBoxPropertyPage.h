#pragma once
#include "Server/editor/dialogs/FormatSheet.h"

class QComboBox;

namespace DmView {

// "Text Box": where the text is anchored and how far it is moved.
class TextBoxPropertyPage : public FormatPage {
public:
    static constexpr int IdAnchor = 1022;
    static constexpr int IdHorizontal = 1176;
    static constexpr int IdVertical = 1174;

    explicit TextBoxPropertyPage(FormatSheet& sheet);
    void OnInitDialog() override;
    void OnOK() override;
    QWidget* Control(int id) const;

private:
    int anchor_ = -1; // 0 top, 1 middle, 2 bottom; -1 unknown
    double horizontal_ = 0, vertical_ = 0;
    QComboBox* anchorBox_;
    SpinEdit horizontalEdit_, verticalEdit_;
};

} // namespace DmView
