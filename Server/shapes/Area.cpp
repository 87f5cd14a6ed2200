/*
 * Creates, moves, reads and writes the geometry of a connector end, held in internal units.
 * ReadXml picks one of three coordinate systems, converts everything and finishes by storing a
 * snapshot next to the source element. WriteXml compares the current geometry with that snapshot
 * to choose between copying the source and writing a new element. The moving methods send every
 * point through ForEachPoint, so position, location, outline and plane stay together.
 */
#include "Server/shapes/Area.h"

#include "Server/model/base/Line.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/DrawingSurface.h"

#include <cmath>

namespace DmData {

namespace {

constexpr std::string_view PositionAttr = "position";
constexpr std::string_view ProjectionAttr = "projection";
constexpr std::string_view PointElement = "Point";
constexpr std::string_view LocationAttr = "location";
constexpr std::string_view ProjectionOffsetAttr = "projectionOffset";
constexpr std::string_view AreaVertexElement = "AreaVertex";
constexpr std::string_view CenterAttr = "center";
constexpr std::string_view ProjectionVertexAttr = "projectionVertex";
constexpr std::string_view VertexElement = "Vertex";

// The isfinite test is needed because a NaN compares false with any limit and would otherwise
// pass. A coordinate of exactly MaxCoordinate is still usable.
bool Usable(const Vertex& v) {
    for (const float c : {v.x, v.y, v.z})
        if (!std::isfinite(c) || std::fabs(c) > Area::MaxCoordinate)
            return false;
    return true;
}

bool IsZero(const Vertex& v) {
    return v == Vertex();
}

// Order matters and the comparison has no tolerance of its own.
bool SameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

Vertex ParseVertex(std::string_view text) {
    Vertex v;
    v.FromString(text);
    return v;
}

} // namespace

// location_ is initialised from position_, which works because position_ is declared first in the
// class; the next two constructors rely on this too.
Area::Area(const DmRenderer::Renderer& renderer, Desktop::Point point)
    : position_(renderer.UnprojectAtDefaultDepth(point)), location_(position_) {}

Area::Area(const DmRenderer::Renderer& renderer, Desktop::Point point, double depth)
    : position_(renderer.Unproject(point, depth)), location_(position_) {}

// The surface axes are used as half extents from the middle: u = 0, 0.5 and 1 give factors -1, 0
// and 1 along X. v runs downwards, so v = 0 gives +1 along Y and v = 1 gives -1.
Area::Area(const DrawingSurface& surface, double u, double v)
    : position_(surface.GetOrigin() + surface.GetXAxis() * (2 * u - 1) + surface.GetYAxis() * (1 - 2 * v)),
      location_(position_) {}

Area::Area(const XmlElement& element) {
    // A virtual call in a constructor runs this class's ReadXml, even while a derived object is
    // being built.
    ReadXml(element);
}

Area::Area(const Area& other)
    : Subject(other), position_(other.position_), points_(other.points_),
      hasProjectionPlane_(other.hasProjectionPlane_), projectionPlane_(other.projectionPlane_),
      location_(other.location_), damaged_(other.damaged_), source_(other.source_),
      readPosition_(other.readPosition_), readLocation_(other.readLocation_), readPoints_(other.readPoints_) {
}

Area::~Area() = default;

bool Area::IsAreaElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

// Unlike the copy constructor, this leaves the Subject base alone. The snapshot goes along with
// source_, so an unchanged area stays unchanged after the assignment.
Area& Area::Assign(const Area& other) {
    if (this == &other)
        return *this;
    position_ = other.position_;
    points_ = other.points_;
    hasProjectionPlane_ = other.hasProjectionPlane_;
    projectionPlane_ = other.projectionPlane_;
    location_ = other.location_;
    damaged_ = other.damaged_;
    source_ = other.source_;
    readPosition_ = other.readPosition_;
    readLocation_ = other.readLocation_;
    readPoints_ = other.readPoints_;
    return *this;
}

std::unique_ptr<Area> Area::Clone() const {
    return std::make_unique<Area>(*this);
}

// ---- moving ----

template <typename F> void Area::ForEachPoint(F f) {
    // The plane's normal is a direction, not a point, so it is left out here; callers that turn
    // the geometry must update it themselves.
    f(position_);
    f(projectionPlane_.point);
    f(location_);
    for (Vertex& p : points_)
        f(p);
}

void Area::MoveBy(const Vertex& delta) {
    ForEachPoint([&](Vertex& p) { p += delta; });
}

void Area::RotateAbout(const Line& line, double angle) {
    // The normal is turned as the difference of two turned points. For point (1,0,0) and normal
    // (0,1,0) the tip is (1,1,0); a counterclockwise quarter turn about the z axis gives (0,1,0)
    // and (-1,1,0), so the normal becomes (-1,0,0). The tip must be taken before ForEachPoint
    // moves the plane's point.
    Vertex tip = projectionPlane_.point + projectionPlane_.normal;
    tip.RotateAbout(line, angle);
    ForEachPoint([&](Vertex& p) { p.RotateAbout(line, angle); });
    projectionPlane_.normal = tip - projectionPlane_.point;
}

void Area::Transform(const Matrix& matrix) {
    // Taking the difference afterwards cancels any translation in the matrix, which must not
    // affect a direction.
    Vertex tip = projectionPlane_.point + projectionPlane_.normal;
    tip.Transform(matrix);
    ForEachPoint([&](Vertex& p) { p.Transform(matrix); });
    projectionPlane_.normal = tip - projectionPlane_.point;
}

void Area::ResolveBinding(Scene&) {}

// ---- XML ----

void Area::ReadXml(const XmlElement& element) {
    // The area may already hold geometry; without clearing, the new outline would be appended to
    // the old one.
    position_ = Vertex();
    location_ = Vertex();
    points_.clear();
    std::string_view outlineName;
    enum class Units { User, Points, Internal } units = Units::User;
    // The first non-empty attribute decides the units for the whole element, outline included. An
    // empty attribute counts as absent.
    std::string text = GetAttributeString(element, PositionAttr, "");
    if (text.empty()) {
        text = GetAttributeString(element, LocationAttr, "");
        units = Units::Points;
    }
    if (text.empty()) {
        text = GetAttributeString(element, CenterAttr, "");
        units = Units::Internal;
    }
    if (text.empty()) {
        // With no position at all the area starts from a zero vertex in user points, and
        // projection and Point children are still read.
        text = Vertex().ToString();
        units = Units::User;
    }
    position_.FromString(text);

    const std::string zero = Vertex().ToString();
    switch (units) {
    case Units::User:
        // The position is converted with true and the offset with false. WriteAreaElement uses the
        // same flags, and the two must agree for a written area to read back in the same place.
        position_ = position_.FromUserPoints(true);
        location_ =
            position_ + ParseVertex(GetAttributeString(element, ProjectionAttr, zero)).FromUserPoints(false);
        outlineName = PointElement;
        break;
    case Units::Points:
        position_ = position_.FromPoints(true, true);
        location_ =
            position_ +
            ParseVertex(GetAttributeString(element, ProjectionOffsetAttr, zero)).FromPoints(true, false);
        outlineName = AreaVertexElement;
        break;
    case Units::Internal:
        // This form stores the location itself, not an offset from the position.
        location_ = ParseVertex(GetAttributeString(element, ProjectionVertexAttr, ""));
        outlineName = VertexElement;
        break;
    }
    for (const XmlElement& child : element.ChildElements()) {
        // A written element carries the outline in all three systems, so taking every child would
        // triple the points.
        if (!child.NameIs(outlineName))
            continue;
        const Vertex p(child);
        switch (units) {
        case Units::User:
            points_.push_back(p.FromUserPoints(true));
            break;
        case Units::Points:
            points_.push_back(p.FromPoints(true, true));
            break;
        case Units::Internal:
            points_.push_back(p);
            break;
        }
    }

    // The check runs on the converted values, and a single unusable coordinate discards the whole
    // geometry.
    damaged_ = !Usable(position_) || !Usable(location_);
    for (const Vertex& p : points_)
        damaged_ = damaged_ || !Usable(p);
    if (damaged_) {
        position_ = Vertex();
        location_ = Vertex();
        points_.clear();
    }
    // The plane goes through the position and the first two outline points; further points have no
    // influence on it.
    hasProjectionPlane_ = points_.size() >= 2;
    projectionPlane_ = hasProjectionPlane_ ? Plane(position_, points_[0], points_[1]) : Plane();
    // Must come last, since it records the final geometry. For a damaged element that is the reset
    // one, so an untouched damaged area still writes its original element back.
    RememberSource(element);
}

void Area::RememberSource(const XmlElement& element) {
    source_ = element;
    readPosition_ = position_;
    readLocation_ = location_;
    readPoints_ = points_;
}

bool Area::UnchangedSinceRead() const {
    // An area that was not read from XML has no source and never counts as unchanged. Geometry
    // moved and returned to exactly equal values does count.
    return source_ && position_ == readPosition_ && location_ == readLocation_ &&
           SameVertices(points_, readPoints_);
}

XmlElement Area::WriteXml(XmlDocument& document) const {
    // A source element with another name is not copied; a new one named ElementName is written
    // instead.
    if (UnchangedSinceRead() && source_.NameIs(ElementName))
        return document.ImportCopy(source_);
    return WriteAreaElement(document);
}

XmlElement Area::WriteAreaElement(XmlDocument& document) const {
    XmlElement element = document.CreateElement(ElementName);
    // For position (1,2,3) and location (1,2,5) the offset is (0,0,2). A zero offset is not
    // written, because the reader assumes zero when the attribute is absent.
    const Vertex offset = location_ - position_;
    SetAttributeString(element, PositionAttr, position_.ToUserPoints(true).ToString());
    if (!IsZero(offset))
        SetAttributeString(element, ProjectionAttr, offset.ToUserPoints(false).ToString());
    for (const Vertex& p : points_)
        element.AppendChild(p.ToUserPoints(true).WriteXml(document, PointElement, true));
    SetAttributeString(element, LocationAttr, position_.ToPoints(true, true).ToString());
    if (!IsZero(offset))
        SetAttributeString(element, ProjectionOffsetAttr, offset.ToPoints(true, false).ToString());
    SetAttributeString(element, CenterAttr, position_.ToString());
    // Written even when the offset is zero, because the internal form has no offset for the reader
    // to default to.
    SetAttributeString(element, ProjectionVertexAttr, location_.ToString());
    // AreaVertex and Vertex children alternate here. The reader filters by name, so only the order
    // within each name matters.
    for (const Vertex& p : points_) {
        element.AppendChild(p.ToPoints(true, true).WriteXml(document, AreaVertexElement, true));
        element.AppendChild(p.WriteXml(document, VertexElement, false));
    }
    return element;
}

} // namespace DmData
