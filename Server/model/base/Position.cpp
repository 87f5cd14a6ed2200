/*
 * Keeps an item's placement as a centre and three half-axis vectors and converts it to and from
 * its XML forms. Reading the user or location form lays the offsets along the coordinate axes,
 * with lengths from the size, and then turns them through ApplyRotation; writing goes the other
 * way and recovers the angles from the offsets through ComputeRotationAngles. No angle is part of
 * the placement itself: normal, angles and matrix are worked out from the current offsets on each
 * call. The numbers of a user form are kept beside the placement they gave and written back while
 * that placement still compares equal.
 */
#include "Server/model/base/Position.h"

#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/base/XmlHelpers.h"

#include <cmath>

namespace DmData {

namespace {

constexpr double DefaultSizePoints = 100.0;

std::string DefaultSizeText() {
    return FormatTriple(DefaultSizePoints, DefaultSizePoints, DefaultSizePoints);
}

// The vertex starts as the fallback, so whatever FromString leaves untouched keeps the fallback's
// value.
Vertex ParsedOr(const XmlElement& element, std::string_view name, const Vertex& fallback) {
    Vertex v = fallback;
    v.FromString(GetAttributeString(element, name, ""));
    return v;
}

// Works on a copy, so GetUserRotationAngles can tilt the offsets without changing the position.
Vertex Turned(Vertex v, void (Vertex::*rotate)(double), double angle) {
    (v.*rotate)(angle);
    return v;
}

} // namespace

// Compares the placement itself instead of a changed flag, so methods that move, turn or scale the
// item need not reset the kept numbers. An item moved away and back to exactly equal values gets
// its original text again.
const Position::ReadUserForm* Position::UnchangedUserForm() const {
    if (!readUserForm_)
        return nullptr;
    const ReadUserForm& read = *readUserForm_;
    const bool unchanged = read.center == center_ && read.rightOffset == rightOffset_ &&
                           read.topOffset == topOffset_ && read.farOffset == farOffset_;
    return unchanged ? &read : nullptr;
}

XmlElement Position::WriteXml(XmlDocument& document) const {
    XmlElement e = document.CreateElement(ElementName);
    if (const ReadUserForm* read = UnchangedUserForm()) {
        SetAttributeTriple(e, PositionAttr, read->position[0], read->position[1], read->position[2]);
        // The default text here must stay the one ReadXml assumes for a missing size, or an
        // omitted size would come back different.
        SetAttributeStringIfNot(e, SizeAttr, FormatTriple(read->size[0], read->size[1], read->size[2]),
                                DefaultSizeText());
        SetAttributeTriple(e, RotationAttr, read->rotation[0], read->rotation[1], read->rotation[2]);
    } else {
        SetAttributeString(e, PositionAttr, center_.ToUserPoints(true).ToString());
        // The offsets reach from the centre to a face, so the full size is twice their length.
        const Vertex size =
            Vertex(2.0 * rightOffset_.Length(), 2.0 * topOffset_.Length(), 2.0 * farOffset_.Length())
                .ToPoints(false, false);
        SetAttributeStringIfNot(e, SizeAttr, size.ToString(), DefaultSizeText());
        double ay = 0.0, ax = 0.0, az = 0.0;
        GetUserRotationAngles(ay, ax, az);
        // Written in degrees because no rotation units are written with it, and ReadXml takes
        // angles without units as degrees.
        SetAttributeTriple(e, RotationAttr, ay * RadToDeg, ax * RadToDeg, az * RadToDeg);
    }

    SetAttributeString(e, LocationAttr, center_.ToPoints(true, true).ToString());

    Matrix m = GetRotationMatrix();
    // ReadXml takes this tilt off again with the opposite turn before it applies the matrix; the
    // two must change together.
    m.RotateX(UserFrameTilt);
    SetAttributeStringIfNot(e, RotationMatrixAttr, m.ToString(9), Matrix().ToString(9));

    SetAttributeString(e, CenterAttr, center_.ToString());
    SetAttributeString(e, RightOffsetAttr, rightOffset_.ToString());
    SetAttributeString(e, TopOffsetAttr, topOffset_.ToString());
    SetAttributeString(e, FarOffsetAttr, farOffset_.ToString());
    return e;
}

void Position::ReadXml(const XmlElement& element) {
    // Cleared first because several paths below return early, and numbers from an earlier read
    // must not outlive it.
    readUserForm_.reset();
    enum class Form { User, Location, Centre } form = Form::User;
    std::string text = GetAttributeString(element, PositionAttr, "");
    if (text.empty()) {
        if (!(text = GetAttributeString(element, LocationAttr, "")).empty())
            form = Form::Location;
        else if (!(text = GetAttributeString(element, CenterAttr, "")).empty())
            form = Form::Centre;
        else
            text = "0,0,0";
    }

    Vertex read;
    const bool parsed = read.FromString(text);

    // The centre form holds the internal vectors directly, so it needs no unit conversion and
    // returns before size, rotation and transformation steps are looked at. An offset that is
    // missing starts from its present value.
    if (form == Form::Centre) {
        if (parsed)
            center_ = read;
        rightOffset_ = ParsedOr(element, RightOffsetAttr, rightOffset_);
        topOffset_ = ParsedOr(element, TopOffsetAttr, topOffset_);
        farOffset_ = ParsedOr(element, FarOffsetAttr, farOffset_);
        return;
    }

    // An unreadable centre text keeps the centre as it was.
    if (parsed)
        center_ = form == Form::User ? read.FromUserPoints(true) : read.FromPoints(true, true);

    Vertex size;
    size.FromString(GetAttributeString(element, SizeAttr, DefaultSizeText()));
    size = size.FromPoints(false, false);
    // The box is first laid out unrotated, facing +Z, with far along -Z. Signs of the size are
    // dropped: a converted depth of 4 or -4 gives a far offset of (0, 0, -2).
    rightOffset_ = Vertex(std::fabs(size.x) * 0.5, 0.0, 0.0);
    topOffset_ = Vertex(0.0, std::fabs(size.y) * 0.5, 0.0);
    farOffset_ = Vertex(0.0, 0.0, std::fabs(size.z) * -0.5);

    if (form == Form::Location) {
        Matrix m;
        m.FromString(GetAttributeString(element, RotationMatrixAttr, ""), 9);
        m.RotateX(-UserFrameTilt);
        ApplyRotation(m);
    } else {
        double a[3] = {0.0, 0.0, 0.0};
        if (ParseTriple(GetAttributeString(element, RotationAttr, ""), a[0], a[1], a[2])) {
            for (double& v : a)
                v = static_cast<float>(v);
        } else {
            a[0] = a[1] = a[2] = 0.0;
        }
        if (!XmlNameEqualsNoCase(GetAttributeString(element, RotationUnitsAttr, ""), "radians"))
            for (double& v : a)
                v *= DegToRad;
        SetRotationAngles(a[0], a[1], a[2]);
    }

    // Returns without keeping the numbers read, since after the steps they no longer describe the
    // placement.
    if (const XmlElement transformation = element.FirstChild(TransformationElement)) {
        ApplyTransformation(transformation);
        return;
    }
    if (form != Form::User || !parsed)
        return;
    // Taken only now, when centre and offsets are final, because UnchangedUserForm compares
    // against exactly these vectors.
    ReadUserForm user{center_, rightOffset_, topOffset_, farOffset_, {}, {}, {}};
    const std::string sizeText = GetAttributeString(element, SizeAttr, DefaultSizeText());
    const std::string rotationText = GetAttributeString(element, RotationAttr, "0,0,0");
    double* const triples[] = {user.position, user.size, user.rotation};
    const std::string* const texts[] = {&text, &sizeText, &rotationText};
    // One unreadable triple is enough to keep nothing; WriteXml then computes all three from the
    // placement.
    for (int i = 0; i < 3; ++i)
        if (!ParseTriple(*texts[i], triples[i][0], triples[i][1], triples[i][2]))
            return;
    // The kept rotation is in degrees, as WriteXml writes it, so a file in radians is converted
    // here: 3.14159 becomes about 180.
    if (XmlNameEqualsNoCase(GetAttributeString(element, RotationUnitsAttr, ""), "radians"))
        for (double& v : user.rotation)
            v = static_cast<float>(v) * RadToDeg;
    readUserForm_ = user;
}

// Each step works on the placement left by the step before it, so the order matters: a relative
// move after a rotation follows the turned axes. Elements with other names are skipped.
void Position::ApplyTransformation(const XmlElement& transformation) {
    for (const XmlElement& step : transformation.ChildElements()) {
        if (step.NameIsNoCase(RotateElement)) {
            const std::string axis = GetAttributeString(step, AxisAttr, "");
            double angle = GetAttributeDouble(step, AngleAttr, 0.0);
            // Without a RotationOrigin child the item turns about its own centre, which stays in
            // place.
            Vertex origin = center_;
            if (const XmlElement o = step.FirstChild(RotationOriginElement)) {
                const Vertex v = ParsedOr(o, VertexAttr, Vertex());
                if (GetAttributeBool(o, RelativeAttr, true))
                    origin = center_ + v.FromPoints(false, false);
                else
                    origin = v.FromPoints(true, true);
            }
            // The names x, y and z mean the item's own current axes, with z pointing to the far
            // side; other text is read as a direction vector. The length of the direction does not
            // affect the angle.
            Vertex direction;
            if (XmlNameEqualsNoCase(axis, "x"))
                direction = rightOffset_;
            else if (XmlNameEqualsNoCase(axis, "y"))
                direction = topOffset_;
            else if (XmlNameEqualsNoCase(axis, "z"))
                direction = farOffset_;
            else
                direction.FromString(axis);
            if (!XmlNameEqualsNoCase(GetAttributeString(step, AngularUnitsAttr, ""), "radians"))
                angle *= DegToRad;
            // A rotation needs an axis: about a zero vector it would shrink
            // the item instead of turning it.
            if (direction.Length() > 0.0)
                RotateAbout(Line(origin, origin + direction), angle);
        } else if (step.NameIsNoCase(TranslateElement)) {
            const Vertex v = ParsedOr(step, VertexAttr, Vertex());
            Vertex displacement;
            if (GetAttributeBool(step, RelativeAttr, true)) {
                const Vertex d = v.FromPoints(false, false);
                // The offsets lend only their directions here, so the size of the item does not
                // scale the move.
                displacement = rightOffset_.WithLength(d.x) + topOffset_.WithLength(d.y) +
                               GetNormal().WithLength(-static_cast<double>(d.z));
            } else {
                displacement = v.FromPoints(true, false);
            }
            MoveBy(displacement);
        } else if (step.NameIsNoCase(ScaleElement)) {
            const double factor = GetAttributeDouble(step, FactorAttr, 1.0);
            // The centre stays, so the item grows evenly on both sides: factor 2 turns a half
            // width of 3 into 6.
            rightOffset_ = rightOffset_ * factor;
            topOffset_ = topOffset_ * factor;
            farOffset_ = farOffset_ * factor;
        }
    }
}

void Position::SetFromUser(const Vertex& center, const Vertex& size, double angleY, double angleX,
                           double angleZ) {
    center_ = center.FromUserPoints(true);
    const Vertex s = size.FromPoints(false, false);
    rightOffset_ = Vertex(std::fabs(s.x) / 2.0, 0.0, 0.0);
    topOffset_ = Vertex(0.0, std::fabs(s.y) / 2.0, 0.0);
    farOffset_ = Vertex(0.0, 0.0, -std::fabs(s.z) / 2.0);
    SetRotationAngles(angleY, angleX, angleZ);
}

void Position::MoveBy(const Vertex& displacement) {
    center_ += displacement;
}

// Turns the end points of the offsets, not the offsets, because the line need not pass through the
// origin. For a half turn about the Z axis, centre (10,0,0) goes to (-10,0,0) and the right end
// (11,0,0) to (-11,0,0), so the offset (1,0,0) becomes (-1,0,0).
void Position::RotateAbout(const Line& line, double angle) {
    Vertex right = center_ + rightOffset_;
    Vertex top = center_ + topOffset_;
    Vertex far = center_ + farOffset_;
    center_.RotateAbout(line, angle);
    right.RotateAbout(line, angle);
    top.RotateAbout(line, angle);
    far.RotateAbout(line, angle);
    rightOffset_ = right - center_;
    topOffset_ = top - center_;
    farOffset_ = far - center_;
}

void Position::Transform(const Matrix& matrix) {
    Vertex right = center_ + rightOffset_;
    Vertex top = center_ + topOffset_;
    Vertex far = center_ + farOffset_;
    // Centre and end points receive the same translation, so it cancels out in the subtractions
    // below.
    center_.Transform(matrix);
    right.Transform(matrix);
    top.Transform(matrix);
    far.Transform(matrix);
    rightOffset_ = right - center_;
    topOffset_ = top - center_;
    farOffset_ = far - center_;
}

// Each call may shift the centre but leaves the other offsets alone, so the three axes can be
// anchored independently.
void Position::ScaleAnchored(int rightMode, double rightFactor, int topMode, double topFactor, int farMode,
                             double farFactor) {
    rightOffset_ = ScaleAxis(rightOffset_, rightMode, rightFactor);
    topOffset_ = ScaleAxis(topOffset_, topMode, topFactor);
    farOffset_ = ScaleAxis(farOffset_, farMode, farFactor);
}

void Position::SetSize(double width, double height, double depth) {
    SetSize2D(width, height);
    // Rebuilt from the normal after the other two are set, so the earlier direction of the far
    // offset is lost.
    farOffset_ = -GetNormal().WithLength(depth / 2.0);
}

void Position::SetSize2D(double width, double height) {
    rightOffset_.SetLength(width / 2.0);
    topOffset_.SetLength(height / 2.0);
}

Plane Position::GetPlane() const {
    return Plane(center_, GetNormal());
}

Vertex Position::GetNormal() const {
    return PlaneNormal(Vertex(), rightOffset_, topOffset_);
}

void Position::GetCorners(std::vector<Vertex>& corners) const {
    const Vertex& c = center_;
    const Vertex& r = rightOffset_;
    const Vertex& u = topOffset_;
    const Vertex& f = farOffset_;
    // Within each side the order is top right, top left, bottom right, bottom left; index 5 is the
    // near top left corner.
    corners.insert(corners.end(), {c + f + u + r, c + f + u - r, c + f - u + r, c + f - u - r, c - f + u + r,
                                   c - f + u - r, c - f - u + r, c - f - u - r});
}

void Position::ComputeRotationAngles(const Vertex& normal, const Vertex& top, const Vertex& right,
                                     double& angleY, double& angleX, double& angleZ) {
    // The normal fixes the Y and X turns. Once top and right have made the same turns, only a turn
    // about Z is left, measured between right and the X axis.
    normal.GetDirectionAngles(angleY, angleX);
    Vertex u = top, r = right;
    u.RotateY(angleY);
    u.RotateX(angleX);
    r.RotateY(angleY);
    r.RotateX(angleX);
    const Line xAxis(Vertex(), Vertex(1, 0, 0));
    angleZ = AngleBetweenLines(Line(Vertex(), r), xAxis, false);
    // The side to which top leans gives the sign: with right at (0,1,0) and top at (-1,0,0) the
    // angle is a quarter turn, made negative to bring right back to +X.
    if (xAxis.Parameter(u) < 0.0)
        angleZ = -angleZ;
}

void Position::GetRotationAngles(double& angleY, double& angleX, double& angleZ) const {
    ComputeRotationAngles(GetNormal(), topOffset_, rightOffset_, angleY, angleX, angleZ);
}

Matrix Position::GetRotationMatrix() const {
    double ay = 0.0, ax = 0.0, az = 0.0;
    GetRotationAngles(ay, ax, az);
    Matrix m;
    m.RotateY(ay);
    m.RotateX(ax);
    m.RotateZ(az);
    return m;
}

void Position::SetRotationAngles(double angleY, double angleX, double angleZ) {
    // The old orientation is discarded and only the lengths survive, so the angles are absolute
    // and do not add to earlier ones.
    rightOffset_ = Vertex(rightOffset_.Length(), 0.0, 0.0);
    topOffset_ = Vertex(0.0, topOffset_.Length(), 0.0);
    farOffset_ = Vertex(0.0, 0.0, -farOffset_.Length());
    // This matrix leads from the turned item back to the axes, which is why ApplyRotation inverts
    // it. Its order and signs mirror GetUserRotationAngles: tilt, then Y and X negated, then Z as
    // it is.
    Matrix m;
    m.RotateX(-UserFrameTilt);
    m.RotateY(-angleY);
    m.RotateX(-angleX);
    m.RotateZ(angleZ);
    ApplyRotation(m);
}

void Position::GetUserRotationAngles(double& angleY, double& angleX, double& angleZ) const {
    ComputeRotationAngles(Turned(GetNormal(), &Vertex::RotateX, -UserFrameTilt),
                          Turned(topOffset_, &Vertex::RotateX, -UserFrameTilt),
                          Turned(rightOffset_, &Vertex::RotateX, -UserFrameTilt), angleY, angleX, angleZ);
    angleY = -angleY;
    angleX = -angleX;
}

// Moves the centre itself but only returns the new offset, which the caller has to store. With
// offset 4 and factor 0.5, mode 1 moves the centre by +2, so the face at centre + 4 stays put;
// mode 2 moves it by -2 and holds the opposite face. Other nonzero modes scale about the centre.
Vertex Position::ScaleAxis(const Vertex& offset, int mode, double factor) {
    if (mode == 0)
        return offset;
    const Vertex scaled = offset * factor;
    if (mode == 1)
        center_ += offset - scaled;
    else if (mode == 2)
        center_ += scaled - offset;
    return scaled;
}

// The matrix should hold a rotation only: the offsets are transformed like points, so a
// translation would be added to them.
void Position::ApplyRotation(const Matrix& matrix) {
    Matrix inverse = matrix;
    inverse.Invert();
    rightOffset_.Transform(inverse);
    topOffset_.Transform(inverse);
    farOffset_.Transform(inverse);
}

} // namespace DmData
