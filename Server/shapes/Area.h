#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/model/Subject.h"
#include "Server/model/base/Plane.h"
#include "Server/model/base/Vertex.h"
#include "Server/model/base/XmlDocument.h"

#include <memory>
#include <string_view>
#include <vector>

namespace DmRenderer {
class Renderer;
}

namespace DmData {

class DrawingSurface;
class Line;
class Matrix;
class Scene;

// One end of a connector: a point in space (the position) with an optional
// outline, an optional projection plane, and the location, the position
// moved by the projection offset. A plain area is a free end: it stays
// where it is put and moves only with its connector. Its observers are the
// render components of the connector that owns it.
//
// The "Area" element holds the geometry three times: in user points
// ("position", "projection", "Point"), in points ("location",
// "projectionOffset", "AreaVertex") and in internal units ("center",
// "projectionVertex", "Vertex"); the reader takes the first that is there.
// An area read from an element and not changed since writes that element
// back as it was, so that saving an unchanged description keeps its text.
class Area : public Subject {
public:
    static constexpr const char* ElementName = "Area";
    // Coordinates read beyond this (in any unit system) count as damaged.
    static constexpr double MaxCoordinate = 1.0e7;

    Area() = default;
    // At the window point, on the default view plane.
    Area(const DmRenderer::Renderer& renderer, Desktop::Point point);
    // At the window point and window depth.
    Area(const DmRenderer::Renderer& renderer, Desktop::Point point, double depth);
    // At a relative point of a drawing surface: u from the left edge (0) to
    // the right (1), v from the top edge (0) to the bottom (1).
    Area(const DrawingSurface& surface, double u, double v);
    explicit Area(const XmlElement& element);
    Area(const Area& other);
    Area& operator=(const Area&) = delete;
    ~Area() override;

    static bool IsAreaElement(const XmlElement& element);

    // Copies the geometry (and the element it was read from).
    virtual Area& Assign(const Area& other);
    virtual XmlElement WriteXml(XmlDocument& document) const;
    virtual std::unique_ptr<Area> Clone() const;
    // No notification: the connector notifies.
    virtual void MoveBy(const Vertex& delta);
    virtual void RotateAbout(const Line& line, double angle);
    virtual void Transform(const Matrix& matrix);
    // Binds a bound end to its item of the scene by the stored id.
    virtual void ResolveBinding(Scene& scene);
    virtual bool IsAttached() const { return false; }
    virtual Vertex GetPosition() const { return position_; }
    virtual Vertex GetLocation() const { return location_; }
    virtual const std::vector<Vertex>& GetPoints() const { return points_; }
    virtual bool HasProjectionPlane() const { return hasProjectionPlane_; }
    virtual Plane GetProjectionPlane() const { return projectionPlane_; }
    // Reads the geometry; an element with damaged coordinates (not finite
    // or beyond MaxCoordinate) leaves the area at the origin, damaged.
    virtual void ReadXml(const XmlElement& element);

    // The element held coordinates that could not be used.
    bool IsDamaged() const { return damaged_; }

protected:
    // Writes the "Area" element of the geometry.
    XmlElement WriteAreaElement(XmlDocument& document) const;
    // Rotates or transforms every point of the geometry.
    template <typename F> void ForEachPoint(F f);
    // Whether the geometry is still what was read from source_.
    bool UnchangedSinceRead() const;

    Vertex position_;
    std::vector<Vertex> points_;
    bool hasProjectionPlane_ = false;
    Plane projectionPlane_;
    Vertex location_;

private:
    void RememberSource(const XmlElement& element);

    bool damaged_ = false;
    XmlElement source_;
    Vertex readPosition_, readLocation_;
    std::vector<Vertex> readPoints_;
};

} // namespace DmData
