#pragma once
#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QSlider;

namespace DmControl {
class UserOptions;
}

namespace DmView {

// The nine performance options as the dialog holds them.
struct PerformanceOptionsFields {
    int transparency = 0;
    int quickText = 0;
    int smoothShading = 0;
    int bestPerspective = 0;
    int noPointerTrails = 0;
    int noShapeOutlines = 0;
    int movementSpeed = 0;
    int turnSpeed = 0;
    int cullBackFaces = 0;

    static PerformanceOptionsFields Load(const DmControl::UserOptions& options);
    static PerformanceOptionsFields Defaults(const DmControl::UserOptions& options);
    // Writes all nine, in the dialog's order.
    void Store(DmControl::UserOptions& options) const;
    bool operator==(const PerformanceOptionsFields&) const = default;
};

// "Performance Options": edits the rendering options. OK stores them, resets
// the renderer in full and updates the views; Cancel stores nothing.
class PerformanceOptionsDlg : public QDialog {
public:
    static constexpr int IdMovementSpeed = 1047;
    static constexpr int IdTurnSpeed = 1048;
    static constexpr int IdResetValues = 4;
    static constexpr int IdHelp = 9;

    explicit PerformanceOptionsDlg(QWidget* parent = nullptr);

    void OnResetValues();
    void OnHelp();
    void accept() override;

    // The control of a check box (1011 to 1018) or slider id; null for others.
    QWidget* Control(int id) const;

private:
    // Makes the check box of id, one of 1011 to 1018.
    QCheckBox* MakeCheck(int id);
    void FieldsToControls();
    void ControlsToFields();

    PerformanceOptionsFields fields_;
    // In the order the options are written.
    std::array<QCheckBox*, 7> checks_{};
    // Movement, then turn.
    std::array<QSlider*, 2> speeds_{};
};

} // namespace DmView
