#pragma once
#include "Server/model/base/Matrix.h"
#include "Server/model/base/Plane.h"
#include "Server/model/base/Vertex.h"

#include <optional>
#include <string_view>
#include <vector>

namespace DmData {

class Line;
class XmlDocument;
class XmlElement;

// The placement and size of an item: a centre and three half-axis vectors
// (internal units) that span its box. rightOffset runs to the middle of the
// right face, topOffset to the top face, farOffset to the far face (for an
// item facing the viewer, -normal x half depth). A new position is all
// zeros.
class Position {
public:
    static constexpr std::string_view ElementName = "Position";
    static constexpr std::string_view PositionAttr = "position";
    static constexpr std::string_view SizeAttr = "size";
    static constexpr std::string_view RotationAttr = "rotation";
    static constexpr std::string_view RotationUnitsAttr = "rotationUnits";
    static constexpr std::string_view LocationAttr = "location";
    static constexpr std::string_view RotationMatrixAttr = "rotationMatrix";
    static constexpr std::string_view CenterAttr = "center";
    static constexpr std::string_view RightOffsetAttr = "rightOffset";
    static constexpr std::string_view TopOffsetAttr = "topOffset";
    static constexpr std::string_view FarOffsetAttr = "farOffset";
    // The older form: a "Transformation" child of steps.
    static constexpr std::string_view TransformationElement = "Transformation";
    static constexpr std::string_view RotateElement = "Rotate";
    static constexpr std::string_view AxisAttr = "axis";
    static constexpr std::string_view AngleAttr = "angle";
    static constexpr std::string_view AngularUnitsAttr = "angularUnits";
    static constexpr std::string_view RotationOriginElement = "RotationOrigin";
    static constexpr std::string_view VertexAttr = "vertex";
    static constexpr std::string_view RelativeAttr = "relative";
    static constexpr std::string_view TranslateElement = "Translate";
    static constexpr std::string_view ScaleElement = "Scale";
    static constexpr std::string_view FactorAttr = "factor";

    Position() = default;

    void Assign(const Position& other) { *this = other; }

    // A new "Position" element, not yet appended, holding the user form
    // ("position", "size", "rotation"), the location form ("location",
    // "rotationMatrix") and the exact internal form ("center" and the
    // three offsets).
    XmlElement WriteXml(XmlDocument& document) const;
    // Reads the user form when "position" is given, else the location form,
    // else the centre form, else the user origin; never fails. After the
    // user and location forms, the steps of a "Transformation" child are
    // applied in order.
    void ReadXml(const XmlElement& element);

    // Centre in the user frame, size in points, rotations in radians.
    void SetFromUser(const Vertex& center, const Vertex& size, double angleY, double angleX, double angleZ);
    void MoveBy(const Vertex& displacement);
    void RotateAbout(const Line& line, double angle);
    // The matrix's translation moves the centre, its rotation turns the
    // offsets.
    void Transform(const Matrix& matrix);
    // ScaleAxis on the three offsets with their own modes and factors.
    void ScaleAnchored(int rightMode, double rightFactor, int topMode, double topFactor, int farMode,
                       double farFactor);
    // Internal units; directions kept, a zero offset becomes an X vector.
    void SetSize(double width, double height, double depth);
    void SetSize2D(double width, double height);

    void SetCenter(const Vertex& v) { center_ = v; }
    void SetRightOffset(const Vertex& v) { rightOffset_ = v; }
    void SetTopOffset(const Vertex& v) { topOffset_ = v; }
    void SetFarOffset(const Vertex& v) { farOffset_ = v; }
    Vertex GetCenter() const { return center_; }
    Vertex GetRightOffset() const { return rightOffset_; }
    Vertex GetTopOffset() const { return topOffset_; }
    Vertex GetFarOffset() const { return farOffset_; }
    Vertex GetCornerOffset() const { return rightOffset_ + topOffset_ + farOffset_; }

    // Through the centre, with the normal.
    Plane GetPlane() const;
    // Unit vector of rightOffset x topOffset.
    Vertex GetNormal() const;
    // Appends the eight corners, far side first.
    void GetCorners(std::vector<Vertex>& corners) const;

    // The turns about Y, then X, then Z that carry the axes (normal, top,
    // right) onto the coordinate axes.
    static void ComputeRotationAngles(const Vertex& normal, const Vertex& top, const Vertex& right,
                                      double& angleY, double& angleX, double& angleZ);
    void GetRotationAngles(double& angleY, double& angleX, double& angleZ) const;
    // RotY x RotX x RotZ of GetRotationAngles: turns the offsets onto the
    // positive axes.
    Matrix GetRotationMatrix() const;
    // The orientation from the user's rotation angles (radians), keeping
    // the offsets' lengths.
    void SetRotationAngles(double angleY, double angleX, double angleZ);
    // The inverse of SetRotationAngles.
    void GetUserRotationAngles(double& angleY, double& angleX, double& angleZ) const;

    // Mode 0: offset unchanged. Otherwise the offset times factor; mode 1
    // keeps the face at centre + offset in place, mode 2 the face at
    // centre - offset (by moving the centre). Returns the new offset.
    Vertex ScaleAxis(const Vertex& offset, int mode, double factor);
    // Turns the offsets (not the centre) by the inverse of a rotation.
    void ApplyRotation(const Matrix& matrix);

    friend bool operator==(const Position& a, const Position& b) {
        return a.center_ == b.center_ && a.rightOffset_ == b.rightOffset_ && a.topOffset_ == b.topOffset_ &&
               a.farOffset_ == b.farOffset_;
    }

private:
    // The user form's numbers as they were read ("position" and "size" in
    // points, "rotation" in degrees), kept with the placement they gave.
    struct ReadUserForm {
        Vertex center, rightOffset, topOffset, farOffset;
        double position[3];
        double size[3];
        double rotation[3];
    };

    void ApplyTransformation(const XmlElement& transformation);
    // The numbers read, while the placement is still the one they gave;
    // null once it has changed.
    const ReadUserForm* UnchangedUserForm() const;

    Vertex center_;
    Vertex rightOffset_;
    Vertex topOffset_;
    Vertex farOffset_;
    // Written back as they were read while nothing has moved the position,
    // so that a description loaded and saved again keeps its text: the
    // single-precision placement cannot give them back exactly.
    std::optional<ReadUserForm> readUserForm_;
};

} // namespace DmData
