/*
 * Draws a connector from a copy of its geometry. TakeSnapshot stores the copy under a lock,
 * Rebuild fetches it and has BuildSegments cut it into segments of two ends each, and DrawGeometry
 * draws those segments without touching the connector's geometry again. For each segment
 * ComputePath decides where the tubes start, and PairRings matches the corners when both ends are
 * areas. The preview function at the end is independent of all this and draws plain lines.
 */
#include "Server/render/components/ConnectorComponent.h"

#include "Server/model/base/Line.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/drawing/Arrowhead.h"
#include "Server/shapes/Connector.h"

#include <GL/gl.h>

#include <algorithm>
#include <numbers>

namespace DmRenderer {

namespace {

using DmData::Vertex;

// Half the size of the diamond that stands for an area end without an
// outline.
constexpr double kDiamondHalfSize = 0.25;

// The style alone decides whether an end is an area. Any other style leaves the ring empty, and
// ComputePath then works from the point.
ConnectorComponent::End MakeEnd(const ConnectorComponent::EndGeometry& geometry, int style) {
    ConnectorComponent::End end;
    end.style = style;
    end.plane = geometry.plane;
    end.point = geometry.position;
    if (style != kArrowheadArea)
        return end;
    end.isArea = true;
    end.ring = geometry.points;
    if (end.ring.empty()) {
        double angleY = 0.0, angleX = 0.0;
        geometry.plane.normal.GetDirectionAngles(angleY, angleX);
        // The corners are listed in order around the diamond, since the ring is later walked as a
        // closed outline. They are turned about the origin, x before y, and moved to the position
        // last; another order would put them elsewhere.
        for (Vertex corner : {Vertex(kDiamondHalfSize, 0, 0), Vertex(0, kDiamondHalfSize, 0),
                              Vertex(-kDiamondHalfSize, 0, 0), Vertex(0, -kDiamondHalfSize, 0)}) {
            corner.RotateX(-angleX);
            corner.RotateY(-angleY);
            end.ring.push_back(corner + geometry.position);
        }
    }
    return end;
}

// An end with no outline that keeps the default style, used for the centre where the segments of a
// spanning connector meet.
ConnectorComponent::End PointEnd(const Vertex& point) {
    ConnectorComponent::End end;
    end.point = point;
    return end;
}

double EdgeAngle(const Vertex& a0, const Vertex& a1, const Vertex& b0, const Vertex& b1) {
    return DmData::AngleBetweenLines(DmData::Line(a0, a1), DmData::Line(b0, b1), true);
}

// A point exactly on the plane counts as being on the normal's side.
bool OnNonNegativeSide(const Vertex& point, const Vertex& normal, const Vertex& other) {
    return DmData::Plane(point, normal).SignedDistance(other) >= 0.0;
}

// The largest distance between the other ring's points in order and the
// ring's points from start on, stepping backwards or forwards.
double RingMaxDistance(const VertexList& ring, int start, bool backwards, const VertexList& other) {
    // The ring must not be empty, which ComputePath checks before pairing. If the other ring is
    // longer, the index wraps and corners are used again.
    const int n = static_cast<int>(ring.size());
    double largest = 0.0;
    int index = start;
    for (const Vertex& p : other) {
        largest = std::max(largest, (p - ring[static_cast<std::size_t>(index)]).Length());
        index = backwards ? (index + n - 1) % n : (index + 1) % n;
    }
    return largest;
}

// The ring from its offset on, walking forwards or backwards; either way
// the path starts at the offset.
VertexList RotatedRing(const VertexList& ring, int offset, bool backwards) {
    const int n = static_cast<int>(ring.size());
    VertexList path;
    // The second modulo brings negative indices back into range. Four corners from offset 1
    // backwards come out as 1, 0, 3, 2.
    for (int i = 0; i < n; ++i)
        path.push_back(ring[static_cast<std::size_t>(((offset + (backwards ? -i : i)) % n + n) % n)]);
    return path;
}

// Chooses a starting corner and a direction for each ring, so that equal positions in the two
// paths belong together. Ends whose normals differ by 45 degrees or more are matched by their most
// parallel edges, the others by the smallest distances.
void PairRings(ConnectorComponent::End& a, ConnectorComponent::End& b) {
    const bool sideA = a.plane.SignedDistance(b.point) >= 0.0;
    const bool sideB = b.plane.SignedDistance(a.point) >= 0.0;
    const double angle = DmData::AngleBetweenLines(DmData::Line(a.point, a.point + a.plane.normal),
                                                   DmData::Line(b.point, b.point + b.plane.normal), true);
    int offsetA = 0, offsetB = 0;
    const VertexList &ra = a.ring, &rb = b.ring;
    // The pairing by edges reads corners 0, 1 and 3: smaller rings take the
    // search by distances instead.
    if (angle >= std::numbers::pi / 4 && ra.size() >= 4 && rb.size() >= 4) {
        const double i = EdgeAngle(ra[0], ra[1], rb[0], rb[1]);
        const double j = EdgeAngle(ra[0], ra[1], rb[0], rb[3]);
        const double k = EdgeAngle(ra[0], ra[3], rb[0], rb[1]);
        const double h = EdgeAngle(ra[0], ra[3], rb[0], rb[3]);
        // The smallest of the four angles picks one edge at corner 0 of each ring. With i = 0.1, j
        // = 1.4, k = 1.5 and h = 0.2, edge 0-1 is taken on both rings.
        const bool edgeA = std::min(i, j) <= std::min(h, k);
        const bool edgeB = edgeA ? i <= j : h >= k;
        // Of the chosen edge and the one opposite, the offset selects the one towards the other
        // end. That edge becomes the closing edge of the path, between its last and first corner.
        if (edgeA)
            offsetA = OnNonNegativeSide(a.point, ra[3] - ra[0], b.point) ? 2 : 0;
        else
            offsetA = OnNonNegativeSide(a.point, ra[1] - ra[0], b.point) ? 1 : 3;
        // A ring walked forwards starts one corner later to keep the same closing edge. Offset 2
        // backwards gives 2, 1, 0, 3 and offset 3 forwards gives 3, 0, 1, 2; edge 2-3 closes both.
        if (sideA)
            offsetA = (offsetA + 1) % 4;
        if (edgeB)
            offsetB = OnNonNegativeSide(b.point, rb[3] - rb[0], a.point) ? 2 : 0;
        else
            offsetB = OnNonNegativeSide(b.point, rb[1] - rb[0], a.point) ? 1 : 3;
        if (!sideB)
            offsetB = (offsetB + 1) % 4;
    } else {
        double best = 0.0;
        // Ring b keeps offset 0 and only the first four corners of ring a are tried as a start.
        // The offset whose worst corner distance is smallest wins, and the earlier one on a tie.
        const int tries = std::min<int>(4, static_cast<int>(ra.size()));
        for (int offset = 0; offset < tries; ++offset) {
            // Equal sides mean that the paths below run in opposite directions, so the trial steps
            // ring a backwards against ring b walked forwards.
            const double d = RingMaxDistance(ra, offset, sideA == sideB, rb);
            if (offset == 0 || d < best) {
                best = d;
                offsetA = offset;
            }
        }
    }
    a.path = RotatedRing(ra, offsetA, !sideA);
    b.path = RotatedRing(rb, offsetB, sideB);
}

void ComputePath(ConnectorComponent::End& a, ConnectorComponent::End& b, double lineWidth) {
    auto pointPath = [lineWidth](ConnectorComponent::End& end, const Vertex& towards) {
        Vertex p = end.point;
        const double allowance = ArrowheadAllowance(lineWidth, end.style);
        // Coinciding ends give no direction to pull back along, so the point stays where it is.
        // Otherwise an end at x = 0 facing one at x = 10 with an allowance of 2 starts its tube at
        // x = 2.
        if (allowance > 0.0 && !(towards == end.point))
            p = p + (towards - end.point).WithLength(allowance);
        end.path = {p};
    };
    if (a.isArea && b.isArea && !a.ring.empty() && !b.ring.empty()) {
        PairRings(a, b);
        return;
    }
    if (a.isArea)
        a.path = a.ring;
    else
        pointPath(a, b.point);
    if (b.isArea)
        b.path = b.ring;
    else
        pointPath(b, a.point);
}

// Repeats the first corner at the end, so that a strip along the ring also covers the last side:
// four corners become five. An empty ring stays empty.
VertexList Closed(const VertexList& ring) {
    VertexList closed = ring;
    if (!closed.empty())
        closed.push_back(closed.front());
    return closed;
}

} // namespace

// Only a reference is kept, so the connector must outlive the component.
ConnectorComponent::ConnectorComponent(DmData::Connector& connector) : connector_(connector) {}

bool ConnectorComponent::IsTransparentInPass(int passType) const {
    if (passType == 7 || passType == 8)
        return false;
    // Passes 0 and 1 ignore the transparency option; the others use its value from the last
    // rebuild. A transparency of 0.5 with the option off is transparent in pass 0 and opaque in
    // pass 2, while 1.0 is opaque in each pass.
    const bool transparency = passType == 0 || passType == 1 ? true : useTransparency_;
    return transparency && properties_.GetTransparency() < 1.0;
}

void ConnectorComponent::TakeSnapshot() {
    Snapshot s;
    s.type = connector_.GetType();
    s.spansArea = connector_.SpansArea();
    if (const DmData::DisplayProperties* p = connector_.GetDisplayProperties())
        s.properties = *p;
    for (const auto& end : connector_.GetEnds())
        s.ends.push_back(
            {end->GetPosition(), end->GetLocation(), end->GetPoints(), end->GetProjectionPlane()});
    // The copy is built before locking, so the rendering thread waits for the move at most and
    // never sees a half-filled snapshot.
    std::lock_guard lock(snapshotLock_);
    snapshot_ = std::move(s);
    hasSnapshot_ = true;
}

bool ConnectorComponent::NeedsPrepare(OpenGLRenderingThread&) {
    return false;
}

void ConnectorComponent::PrepareOnUiThread(OpenGLRenderingThread&) {
    TakeSnapshot();
}

std::vector<ConnectorComponent::Segment> ConnectorComponent::BuildSegments(const Snapshot& snapshot,
                                                                           Vertex& centre) {
    std::vector<Segment> segments;
    const std::vector<EndGeometry>& ends = snapshot.ends;
    const double lineWidth = snapshot.properties.GetLineWidth();
    int beginStyle = snapshot.properties.GetBeginArrowheadStyle();
    int endStyle = snapshot.properties.GetEndArrowheadStyle();
    const std::size_t n = ends.size();
    centre = Vertex();
    auto average = [&](auto pick) {
        Vertex sum;
        for (const EndGeometry& e : ends)
            sum += pick(e) / static_cast<double>(n);
        return sum;
    };
    // The ends are taken by value because ComputePath writes their paths, and an end shared by
    // several segments needs a different path in each.
    auto add = [&](End a, End b) {
        ComputePath(a, b, lineWidth);
        segments.push_back({std::move(a), std::move(b)});
    };
    // Type 2 fans out from the first end to each of the others, all drawn as areas: four ends give
    // three segments, a single end none.
    if (snapshot.type == 2) {
        beginStyle = endStyle = kArrowheadArea;
        if (n > 0)
            centre = average([](const EndGeometry& e) { return e.position; });
        for (std::size_t i = 1; i < n; ++i)
            add(MakeEnd(ends[0], kArrowheadArea), MakeEnd(ends[i], kArrowheadArea));
    } else if (snapshot.type == 1 || snapshot.type == 3 || snapshot.type == 4) {
        if (n == 0)
            return segments;
        if (snapshot.spansArea) {
            centre = average([](const EndGeometry& e) { return e.location; });
            // Each end runs to the common centre, so there are as many segments as ends. The first
            // has the begin style and all others the end style.
            for (std::size_t i = 0; i < n; ++i)
                add(MakeEnd(ends[i], i == 0 ? beginStyle : endStyle), PointEnd(centre));
        } else {
            centre = average([](const EndGeometry& e) { return e.position; });
            // A chain through the ends in order. Four ends give three segments, with the begin
            // style on end 0, the end style on end 3 and no arrowheads at the joints.
            for (std::size_t i = 1; i < n; ++i)
                add(MakeEnd(ends[i - 1], i - 1 == 0 ? beginStyle : kArrowheadNone),
                    MakeEnd(ends[i], i == n - 1 ? endStyle : kArrowheadNone));
        }
    }
    return segments;
}

void ConnectorComponent::Rebuild(OpenGLRenderingThread& thread) {
    useTransparency_ = thread.GetOptions().transparency;
    Snapshot snapshot;
    {
        std::lock_guard lock(snapshotLock_);
        // Without a snapshot the earlier segments, centre and radius stay as they are.
        if (!hasSnapshot_)
            return;
        snapshot = snapshot_;
    }
    properties_ = snapshot.properties;
    arrowProperties_ = properties_.LineAsFill();
    lineWidth_ = properties_.GetLineWidth();
    segments_ = BuildSegments(snapshot, centre_);
    radius_ = 0.0;
    // Measured from the centre that BuildSegments has just set, so this has to follow it.
    for (const EndGeometry& end : snapshot.ends)
        radius_ = std::max(radius_, (end.position - centre_).Length());
}

void ConnectorComponent::DrawGeometry(OpenGLRenderingThread& thread, int passType) {
    // Registered before anything is drawn, so that what the picking pass hits is put down to this
    // connector.
    if (passType == 7 || passType == 8)
        thread.RegisterPickable(&connector_);
    for (const Segment& segment : segments_)
        DrawSegment(thread, segment);
}

void ConnectorComponent::DrawSegment(DrawingOperations& thread, const Segment& segment) const {
    const End& a = segment.a;
    const End& b = segment.b;
    if (a.isArea)
        thread.DrawTube(a.path, true, false, properties_, false);
    // Arrowheads sit at the end's own point, while the tubes start at the path, which was pulled
    // back to make room for them.
    DrawArrowhead(thread, a.style, a.point, b.point, lineWidth_, arrowProperties_);
    if (b.isArea)
        thread.DrawTube(b.path, true, false, properties_, false);
    DrawArrowhead(thread, b.style, b.point, a.point, lineWidth_, arrowProperties_);
    // Two areas are joined corner by corner and two points by a single tube. With one area, each
    // of its corners gets a tube to the other end's point.
    if (a.isArea == b.isArea)
        thread.DrawStruts(a.path, b.path, properties_, false);
    else if (a.isArea && !b.path.empty())
        thread.DrawTubesToPoint(a.path, b.path.front(), properties_, false);
    else if (b.isArea && !a.path.empty())
        thread.DrawTubesToPoint(b.path, a.path.front(), properties_, false);
    // The surface comes last, so tubes and arrowheads are drawn even when no fill colour applies.
    // Two point ends match none of the cases below and get no surface.
    if (!thread.ApplyFillColor(properties_))
        return;
    if (a.isArea && b.isArea)
        thread.SideStrip(Closed(a.path), Closed(b.path), false, false, false, 0.0, 1.0);
    else if (a.isArea && !b.path.empty())
        thread.SideStripToPoint(Closed(a.path), b.path.front(), false, false, false, 0.0, 1.0);
    else if (b.isArea && !a.path.empty())
        thread.SideStripToPoint(Closed(b.path), a.path.front(), false, false, false, 0.0, 1.0);
}

void DrawConnectorPreview(int type, const std::vector<Desktop::Point>& points) {
    const auto lines = DmData::ConnectorPreviewLines(type, points);
    if (lines.empty())
        return;
    // Each pair of vertices is a line of its own, so the preview lines need not join up.
    glBegin(GL_LINES);
    for (const auto& [from, to] : lines) {
        glVertex2i(from.x, from.y);
        glVertex2i(to.x, to.y);
    }
    glEnd();
}

} // namespace DmRenderer
