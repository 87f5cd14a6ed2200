#pragma once
#include "Server/model/base/XYZ.h"

#include <QDialog>

#include <array>
#include <map>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace DmData {
class List;
class SelectionHolder;
} // namespace DmData

namespace DmView {

// The settings of the list dialog as its controls hold them: the edit texts
// by control id, the direction (0 vertical, 1 horizontal, 2 custom), the
// growth type (0 to 3), the fixed item (0 first, 1 middle, 2 last) and the
// automatic colours.
struct FormatListFields {
    // Control ids of the edits.
    static constexpr int Space = 1167;  // the gap along the list
    static constexpr int Offset = 1168; // the gap across it
    static constexpr int GapZ = 1169;
    static constexpr int Width = 1170;     // size increase x, y, z: 1170 to 1172
    static constexpr int RotationX = 1173; // item rotation x, y, z: 1173 to 1175
    static constexpr int CustomX = 1196;
    static constexpr int CustomY = 1199;

    int direction = 0;
    int growthType = 0;
    int fixedItem = 1;
    bool automaticColors = true;
    bool itemIsGroup = false;
    std::map<int, std::string> edits;

    static FormatListFields FromList(DmData::List& list);
    // A new list: vertical, 10 pt apart, no growth or rotation, the middle
    // item fixed, automatic colours.
    static FormatListFields ForNewList(bool itemIsGroup);

    // Switches the direction, carrying the gap over to the new direction's
    // edits.
    void ChangeDirection(int to);
    // The values the texts stand for; a text that is no number reads as 0.
    DmData::XYZ Gap() const;
    DmData::XYZ SizeIncrease() const;
    DmData::XYZ ItemRotation() const;

    // Formats the list (or, with a selection, first makes one of the selected
    // items) as one undoable step; returns the list, null when nothing was
    // selected to make one of.
    DmData::List* Apply(DmData::List* list, DmData::SelectionHolder* selection) const;

private:
    double Number(int id) const;
    void SetPoints(int id, double value);
};

// "Format List": the settings of a list, or of a new list made of the
// selection. OK applies them as one undoable step.
class FormatListDlg : public QDialog {
public:
    FormatListDlg(DmData::List* list, QWidget* parent = nullptr);
    FormatListDlg(DmData::SelectionHolder* selection, QWidget* parent = nullptr);

    void accept() override;

    const FormatListFields& Fields() const { return fields_; }
    // A control by its id (edits, radio buttons 1165, 1166, 1180, 1181 to 1184,
    // 1176 to 1178, check box 1179, and the labels that come and go).
    QWidget* Control(int id) const;
    void SetDirection(int direction);
    DmData::List* GetResult() const { return result_; }

private:
    void Build();
    void ReadControls();
    void FillControls();
    void ShowControls();

    DmData::List* list_ = nullptr;
    DmData::SelectionHolder* selection_ = nullptr;
    DmData::List* result_ = nullptr;
    FormatListFields fields_;
    std::map<int, QWidget*> controls_;
    QButtonGroup* direction_ = nullptr;
    QButtonGroup* growth_ = nullptr;
    QButtonGroup* fixed_ = nullptr;
    QCheckBox* automaticColors_ = nullptr;
};

} // namespace DmView
