#pragma once
#include "Server/model/base/ColorHelpers.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;

namespace Ui {
class ColourPicker;
}

namespace DmData {
class Scene;
}

namespace DmView {

// The picture's background as the dialog holds it.
struct BackgroundValues {
    std::int32_t pickerRgb = -1; // -1: the picker's default state (no colour)
    bool transparent = false;
    DmData::COLORREF stored = 0xFFFFFF; // the scene's colour, white without one

    static BackgroundValues Read(const DmData::Scene& scene);
    // OK records a change only when the colour or the flag differ.
    bool Differs(const BackgroundValues& initial) const {
        return pickerRgb != initial.pickerRgb || transparent != initial.transparent;
    }
    // The colour given with the change: the picker's, or the stored one
    // when the picker is at its default.
    DmData::COLORREF Colour() const { return pickerRgb != -1 ? DmData::COLORREF(pickerRgb) : stored; }
};

// "Format Background": the picture's background colour and transparency,
// one undoable "Set Background" step on OK.
class FormatBackgroundDlg : public QDialog {
public:
    static constexpr int IdColor = 1031;
    static constexpr int IdTransparent = 1050;

    explicit FormatBackgroundDlg(QWidget* parent = nullptr);
    void accept() override;
    QWidget* Control(int id) const;

private:
    BackgroundValues initial_;
    Ui::ColourPicker* colour_;
    QCheckBox* transparent_;
};

} // namespace DmView
