#pragma once
#include "Platform/richtext/Formats.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace DmView {

// What the line spacing dialog shows of a paragraph format: the unit of the
// line spacing (lines or points) and its value, and the space before and
// after the paragraphs in points.
struct LineSpacingFields {
    enum Unit { Lines = 0, Points = 1 };

    int unit = Lines;
    double spacing = 1.0;
    double before = 0.0;
    double after = 0.0;

    static constexpr double kMaxValue = 999999.0;

    static LineSpacingFields FromFormat(const RichText::ParaFormat& format);
    // Every value lies in 0 to kMaxValue.
    bool IsValid() const;
    // Writes spacing, space before and after (and their mask bits) into the
    // format; the other fields stay.
    void ApplyTo(RichText::ParaFormat& format) const;
};

// "Line Spacing": edits the line spacing and the space before and after of
// a paragraph format; OK writes them back into it.
class LineSpacingDlg : public QDialog {
public:
    LineSpacingDlg(RichText::ParaFormat& format, QWidget* parent = nullptr);

    void accept() override;

    QComboBox* UnitBox() const { return unit_; }
    QDoubleSpinBox* SpacingEdit() const { return spacing_; }
    QDoubleSpinBox* BeforeEdit() const { return before_; }
    QDoubleSpinBox* AfterEdit() const { return after_; }

private:
    RichText::ParaFormat& format_;
    QComboBox* unit_;
    QDoubleSpinBox* spacing_;
    QDoubleSpinBox* before_;
    QDoubleSpinBox* after_;
};

} // namespace DmView
