#pragma once
#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace DmData {
class AnimationEffect;
class Scene;
} // namespace DmData

namespace DmView {

// The animation settings as the dialog shows them.
struct FrameAnimationFields {
    static constexpr const char* EffectItems[6] = {"Spin to the right", "Spin to the left",
                                                   "Spin downward",     "Spin upward",
                                                   "Spin clockwise",    "Spin counter-clockwise"};
    static constexpr const char* AmountItems[3] = {"90\u00B0 (Quarter Spin)", "180\u00B0 (Half Spin)",
                                                   "360\u00B0 (Full Spin)"};
    static constexpr const char* SpeedItems[5] = {"5 seconds (Very Slow)", "3 seconds (Slow)",
                                                  "2 seconds (Medium)", "1 second (Fast)",
                                                  "0.5 seconds (Very Fast)"};

    bool animate = false;
    int effectIndex = 0;
    std::string amountText;
    std::string speedText;
    int startPosition = 0;
    bool smoothStart = false;
    bool smoothEnd = false;
    bool autoReverse = false;

    static FrameAnimationFields FromEffect(const DmData::AnimationEffect& effect);
    // Fills a fresh effect: not animated unless animate is set.
    void ToEffect(DmData::AnimationEffect& effect) const;

    // The combo index of a spin kind and back.
    static int IndexOfType(int type);
    static int TypeOfIndex(int index);
    // The amount's and the duration's texts: a list item or a written value.
    static std::string AmountText(int degrees);
    static std::string SpeedText(double seconds);
};

// Gives the scene the effect. When its active state changes the slides'
// linked pictures are dropped and the views updated; when it differs at all
// the document is marked modified. Not undoable.
void ApplyAnimationEffect(DmData::Scene& scene, const DmData::AnimationEffect& effect);

// The Animation command: a picture sized by the editor is first offered
// manual positioning, without which it cannot be animated; then the dialog.
void ShowAnimationDialog(QWidget* parent);

// "Animation": edits the picture's spin.
class FrameAnimationDlg : public QDialog {
public:
    static constexpr int IdAnimate = 1071;
    static constexpr int IdEffect = 1113;
    static constexpr int IdAutoReverse = 1115;
    static constexpr int IdSmoothStart = 1116;
    static constexpr int IdSmoothEnd = 1117;
    static constexpr int IdAmount = 1118;
    static constexpr int IdStartPosition = 1120;
    static constexpr int IdSpeed = 1121;

    explicit FrameAnimationDlg(QWidget* parent = nullptr);

    void accept() override;
    QWidget* Control(int id) const;

private:
    void FieldsToControls();
    void ControlsToFields();
    void UpdateEnabling();

    FrameAnimationFields fields_;
    QCheckBox* animate_;
    QComboBox* effect_;
    QComboBox* amount_;
    QComboBox* speed_;
    QLineEdit* startPosition_;
    QCheckBox* smoothStart_;
    QCheckBox* smoothEnd_;
    QCheckBox* autoReverse_;
};

} // namespace DmView
