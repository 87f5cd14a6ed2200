/*
 * Holds a scene view as roll, tilt, a perspective pair and an accumulated matrix, and saves,
 * loads, moves and compares it. The view movers change the matrix alone; roll and tilt stay
 * separate and are worked in only when a turned matrix is asked for, which leaves the stored one
 * as it was. Writing and reading share a freshly reset camera as their baseline, so an attribute
 * left out by one is filled in by the other.
 */
#include "Server/model/base/Camera.h"

#include "Server/model/base/AngleMath.h"
#include "Server/model/base/XmlHelpers.h"

namespace DmData {

void Camera::Reset() {
    *this = Camera();
}

XmlElement Camera::WriteXml(XmlDocument& document, std::string_view name) const {
    const Camera reset;
    XmlElement e = document.CreateElement(name);
    SetAttributeFloatIfNot(e, RollAttr, roll_, reset.roll_);
    SetAttributeFloatIfNot(e, TiltAttr, tilt_, reset.tilt_);
    SetAttributeDoubleIfNot(e, PerspectiveXAttr, perspectiveX_, reset.perspectiveX_);
    SetAttributeDoubleIfNot(e, PerspectiveYAttr, perspectiveY_, reset.perspectiveY_);
    SetAttributeStringIfNot(e, ModelViewMatrixAttr, matrix_.ToString(16), reset.matrix_.ToString(16));
    return e;
}

// The reset has to come first: each member is passed as its own fallback, so without it a missing
// attribute would keep the value of the previous view.
void Camera::ReadXml(const XmlElement& element) {
    Reset();
    roll_ = static_cast<float>(GetAttributeDouble(element, RollAttr, roll_));
    tilt_ = static_cast<float>(GetAttributeDouble(element, TiltAttr, tilt_));
    perspectiveX_ = GetAttributeDouble(element, PerspectiveXAttr, perspectiveX_);
    perspectiveY_ = GetAttributeDouble(element, PerspectiveYAttr, perspectiveY_);
    matrix_.FromString(GetAttributeString(element, ModelViewMatrixAttr, ""), -1);
}

// The inverse carries the eye-frame point (0, 0, -distance) back into the scene, where the turn is
// made before modelView is applied. With a modelView that shifts by (5, 0, 0) and distance 10, the
// pivot is (-5, 0, -10); roll and tilt leave it there, and modelView brings it to (0, 0, -10)
// again.
Matrix TurnedModelView(const Matrix& modelView, double rollRadians, double tiltRadians, double distance) {
    Vertex pivot(0.0, 0.0, -distance);
    Matrix back = modelView;
    back.Invert();
    pivot.Transform(back);
    Matrix m;
    m.Translate(-pivot.x, -pivot.y, -pivot.z);
    // Roll comes before tilt; rotations about different axes do not commute, so swapping them
    // changes the picture when both are nonzero.
    m.RotateZ(rollRadians);
    m.RotateX(tiltRadians);
    m.Translate(pivot.x, pivot.y, pivot.z);
    m.Multiply(modelView);
    return m;
}

Matrix Camera::GetTurnedModelViewMatrix(double distance) const {
    return TurnedModelView(matrix_, GetRollRadians(), GetTiltRadians(), distance);
}

double Camera::GetTiltRadians() const {
    return tilt_ * DegToRad;
}

double Camera::GetRollRadians() const {
    return roll_ * DegToRad;
}

void Camera::GetPerspective(double& x, double& y) const {
    x = perspectiveX_;
    y = perspectiveY_;
}

void Camera::SetPerspective(double x, double y) {
    perspectiveX_ = x;
    perspectiveY_ = y;
}

void Camera::CopyPerspective(const Camera& other) {
    perspectiveX_ = other.perspectiveX_;
    perspectiveY_ = other.perspectiveY_;
}

void Camera::TranslateViewVertex(const Vertex& v) {
    matrix_.TranslateVertex(v);
}

void Camera::TranslateView(double x, double y, double z) {
    matrix_.Translate(x, y, z);
}

void Camera::RotateViewAbout(const Line& line, double angle) {
    matrix_.RotateAbout(line, angle);
}

void Camera::RotateViewAboutAxis(const Vertex& axis, double angle) {
    matrix_.RotateAboutAxis(axis, angle);
}

void Camera::RotateViewX(double angle) {
    matrix_.RotateX(angle);
}

void Camera::RotateViewY(double angle) {
    matrix_.RotateY(angle);
}

void Camera::RotateViewZ(double angle) {
    matrix_.RotateZ(angle);
}

// A NaN in roll, tilt or perspective makes a camera unequal even to itself.
bool CamerasEqual(const Camera& a, const Camera& b) {
    return a.tilt_ == b.tilt_ && a.roll_ == b.roll_ && a.perspectiveX_ == b.perspectiveX_ &&
           a.perspectiveY_ == b.perspectiveY_ && MatricesEqual(a.matrix_, b.matrix_);
}

} // namespace DmData
