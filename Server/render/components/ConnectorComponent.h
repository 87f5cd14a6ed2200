#pragma once
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Plane.h"
#include "Server/render/components/Component.h"
#include "Server/render/drawing/DrawingOperations.h"

#include <mutex>
#include <vector>

namespace DmData {
class Connector;
}

namespace DmRenderer {

// Draws a connector as tubes between its ends, with arrowheads at its two
// outer ends and, where an end is an area, the area's outline as a tube
// ring and a translucent surface from the other end to the area. The
// connector's geometry is copied on the user-interface thread before each
// rebuild; the rendering thread draws only the copy.
class ConnectorComponent : public DisplayListComponent {
public:
    // What an end of the connector looked like when it was copied.
    struct EndGeometry {
        DmData::Vertex position;
        DmData::Vertex location;
        std::vector<DmData::Vertex> points;
        DmData::Plane plane;
    };
    // The connector as the component draws it.
    struct Snapshot {
        int type = 0;
        bool spansArea = false;
        DmData::DisplayProperties properties{0};
        std::vector<EndGeometry> ends;
    };
    // One end of a drawn segment.
    struct End {
        int style = 1;
        DmData::Plane plane;
        DmData::Vertex point;
        bool isArea = false;
        VertexList ring;
        // Where the tubes start: the point pulled back by the arrowhead,
        // or the ring in the order paired with the other end.
        VertexList path;
    };
    struct Segment {
        End a, b;
    };

    explicit ConnectorComponent(DmData::Connector& connector);

    DmData::Vertex GetCenter() const override { return centre_; }
    double GetRadius() const override { return radius_; }
    bool IsDrawnInPass(int) const override { return true; }
    bool IsTransparentInPass(int passType) const override;

    // The segments a snapshot draws as, with the centre they are built
    // around; exposed for tests of the geometry.
    static std::vector<Segment> BuildSegments(const Snapshot& snapshot, DmData::Vertex& centre);
    const std::vector<Segment>& GetSegments() const { return segments_; }
    // Copies the connector now (user-interface thread).
    void TakeSnapshot();

protected:
    bool NeedsPrepare(OpenGLRenderingThread& thread) override;
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;
    void Rebuild(OpenGLRenderingThread& thread) override;
    void DrawGeometry(OpenGLRenderingThread& thread, int passType) override;

private:
    void DrawSegment(DrawingOperations& thread, const Segment& segment) const;

    DmData::Connector& connector_;
    std::mutex snapshotLock_;
    Snapshot snapshot_;
    bool hasSnapshot_ = false;
    DmData::Vertex centre_;
    double radius_ = 0.0;
    DmData::DisplayProperties properties_{0};
    DmData::DisplayProperties arrowProperties_{0};
    double lineWidth_ = 0.0;
    bool useTransparency_ = true;
    std::vector<Segment> segments_;
};

// The rubber band of a connector being drawn, as GL lines in window
// coordinates with the current colour.
void DrawConnectorPreview(int type, const std::vector<Desktop::Point>& points);

} // namespace DmRenderer
