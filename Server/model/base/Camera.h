#pragma once
#include "Server/model/base/Matrix.h"
#include "Server/model/base/Vertex.h"

#include <span>
#include <string_view>

namespace DmData {

class Line;
class XmlDocument;
class XmlElement;

// The view of a scene: roll and tilt in degrees, a perspective pair and a
// model-view matrix that accumulates the user's camera moves. Every matrix
// operation appends its transform (in the eye's frame).
class Camera {
public:
    static constexpr std::string_view RollAttr = "roll";
    static constexpr std::string_view TiltAttr = "tilt";
    static constexpr std::string_view PerspectiveXAttr = "perspectiveX";
    static constexpr std::string_view PerspectiveYAttr = "perspectiveY";
    static constexpr std::string_view ModelViewMatrixAttr = "modelViewMatrix";

    Camera() = default;

    // Roll, tilt and perspective 0, identity matrix.
    void Reset();

    // A new element of the name, not yet appended; values equal to those of
    // a reset camera are left out.
    XmlElement WriteXml(XmlDocument& document, std::string_view name) const;
    // Resets, then reads; missing or unreadable values keep the reset ones.
    // The matrix may hold 16 values or 9 (the upper-left 3x3).
    void ReadXml(const XmlElement& element);

    float GetTilt() const { return tilt_; }
    void SetTilt(float degrees) { tilt_ = degrees; }
    double GetTiltRadians() const;
    float GetRoll() const { return roll_; }
    void SetRoll(float degrees) { roll_ = degrees; }
    double GetRollRadians() const;

    void GetModelViewElements(std::span<double, 16> out) const { matrix_.GetElements(out); }
    void SetModelViewElements(std::span<const double, 16> in) { matrix_.SetElements(in); }
    Matrix& GetModelViewMatrix() { return matrix_; }
    const Matrix& GetModelViewMatrix() const { return matrix_; }
    // The view as it is drawn, less the perspective pair: the accumulated
    // matrix with roll and tilt about the point at that distance on the line
    // of sight (see TurnedModelView).
    Matrix GetTurnedModelViewMatrix(double distance) const;

    void GetPerspective(double& x, double& y) const;
    void SetPerspective(double x, double y);
    // Takes only the perspective pair of the other camera.
    void CopyPerspective(const Camera& other);

    void TranslateViewVertex(const Vertex& v);
    void TranslateView(double x, double y, double z);
    // Angles in radians.
    void RotateViewAbout(const Line& line, double angle);
    void RotateViewAboutAxis(const Vertex& axis, double angle);
    void RotateViewX(double angle);
    void RotateViewY(double angle);
    void RotateViewZ(double angle);

private:
    float roll_ = 0.0f;
    float tilt_ = 0.0f;
    double perspectiveX_ = 0.0;
    double perspectiveY_ = 0.0;
    Matrix matrix_;

    friend bool CamerasEqual(const Camera& a, const Camera& b);
};

// The model-view matrix with roll and tilt turning the scene about its
// centre: the point the matrix brings onto the line of sight at the distance
// from the eye. Turned about the eye instead, a tilt of a degree or two would
// swing the items out of the picture.
Matrix TurnedModelView(const Matrix& modelView, double rollRadians, double tiltRadians, double distance);

// Exact comparison of tilt, roll, perspective and all 16 matrix values.
bool CamerasEqual(const Camera& a, const Camera& b);

inline bool operator==(const Camera& a, const Camera& b) {
    return CamerasEqual(a, b);
}

} // namespace DmData
