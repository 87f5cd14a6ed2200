#pragma once
#include "Server/editor/dialogs/FormatSheet.h"
#include "Server/model/base/Vertex.h"

#include <array>

namespace DmView {

// "Size": width, height and depth of the first selected item in points.
class SizePropertyPage : public FormatPage {
public:
    explicit SizePropertyPage(FormatSheet& sheet);
    void OnInitDialog() override;
    void OnOK() override;
    std::array<QLineEdit*, 3> Edits() const { return {width_.edit, height_.edit, depth_.edit}; }

private:
    SpinEdit width_, height_, depth_;
    double initial_[3] = {};
};

// "Position": the first selected item's centre in the user frame, points.
class PositionPropertyPage : public FormatPage {
public:
    explicit PositionPropertyPage(FormatSheet& sheet);
    void OnInitDialog() override;
    void OnOK() override;
    std::array<QLineEdit*, 3> Edits() const { return {x_.edit, y_.edit, z_.edit}; }

private:
    SpinEdit x_, y_, z_;
    DmData::Vertex initialCenter_;
};

// "Rotation": whole degrees about the global Y, X and Z axes (absolute),
// and extra turns about the item's own axes.
class RotationPropertyPage : public FormatPage {
public:
    explicit RotationPropertyPage(FormatSheet& sheet);
    void OnInitDialog() override;
    void OnOK() override;
    // Global Y, X, Z, then own Y, X, Z.
    std::array<QLineEdit*, 6> Edits() const;

    // An angle in radians as the page shows it: whole degrees, truncated,
    // in 0 to 359.
    static int WholeDegrees(double radians);

private:
    SpinEdit global_[3], own_[3];
    double initial_[3] = {};
};

// Adds the size, rotation and position pages that apply to the selection.
void AddGeometryPages(FormatSheet& sheet);

} // namespace DmView
