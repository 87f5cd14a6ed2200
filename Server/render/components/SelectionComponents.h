#pragma once
// The drawings of the selection: handles, the movement bar, a slide's
// rotation handles and the path of a selected connector. They are drawn
// after the opaque items with lighting off, never into pictures or masks,
// at a constant size in pixels and pushed towards the viewer to the window
// depth (1 + d) x 0.1 of their owner's depth parameter d.
//
// Each render takes a copy of what the owner shows on the user-interface
// thread (Prepare); every frame rebuilds the screen geometry from that copy
// on the rendering thread (Refresh).
#include "Server/model/base/Color.h"
#include "Server/model/base/Vertex.h"
#include "Server/render/components/Component.h"
#include "Server/render/drawing/HandleOctagon.h"

#include <array>
#include <mutex>
#include <vector>

namespace DmData {
class ConnectorSelection;
class Handle;
class MovementBar;
class SlideRotationHandle;
} // namespace DmData

namespace DmRenderer {

// Whether a selection drawing takes part in a pass: never in the picture
// and mask passes (0 to 3).
bool IsSelectionPass(int passType);

// The octagon of a handle: what the handle shows, copied on the
// user-interface thread, and the octagon built from that copy.
class HandleMark {
public:
    struct Copy {
        DmData::Vertex location;
        int size = 3;
        DmData::COLORREF fill = 0, outline = 0;
    };
    static Copy Of(DmData::Handle& handle);

    // Builds the octagon around the point (the copy's location moved to its
    // drawing depth); whether the point is in view.
    bool Build(const OpenGLRenderingThread& thread, const DmData::Vertex& point, const Copy& copy);
    void Draw(OpenGLRenderingThread& thread) const;
    // The filled octagon alone, for picking.
    void DrawShape() const;

    const HandleOctagon& GetOctagon() const { return octagon_; }
    DmData::COLORREF GetOutline() const { return outline_; }

private:
    HandleOctagon octagon_{};
    DmData::COLORREF fill_ = 0, outline_ = 0;
};

// A square handle drawn as an octagon in its outer colour, edged in its
// inner colour; named for picking.
class HandleComponent : public SelectionComponent {
public:
    explicit HandleComponent(DmData::Handle& handle);

    bool Refresh(OpenGLRenderingThread& thread) override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;
    bool IsDrawnInPass(int passType) const override;

    // What the last refresh built.
    bool IsShown() const { return shown_; }
    const HandleOctagon& GetOctagon() const { return mark_.GetOctagon(); }

protected:
    bool NeedsPrepare(OpenGLRenderingThread&) override { return true; }
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;

private:
    struct Copy {
        bool visible = false;
        HandleMark::Copy look;
        double depth = 0.0;
    };

    DmData::Handle& handle_;
    std::mutex lock_;
    Copy copy_;
    HandleMark mark_;
    bool shown_ = false;
};

// The dashed frame around the front face of a selected item.
class MovementBarComponent : public SelectionComponent {
public:
    explicit MovementBarComponent(DmData::MovementBar& bar);

    bool Refresh(OpenGLRenderingThread& thread) override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;
    bool IsDrawnInPass(int passType) const override { return IsSelectionPass(passType); }

    const std::array<DmData::Vertex, 4>& GetCorners() const { return corners_; }

protected:
    bool NeedsPrepare(OpenGLRenderingThread&) override { return true; }
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;

private:
    struct Copy {
        bool hasCorners = false;
        std::array<DmData::Vertex, 4> corners;
        double depth = 0.0;
        DmData::COLORREF colour = 0;
    };
    void DrawLoop() const;

    DmData::MovementBar& bar_;
    std::mutex lock_;
    Copy copy_;
    std::array<DmData::Vertex, 4> corners_;
    bool hasCorners_ = false;
    DmData::COLORREF colour_ = 0;
};

// A slide's rotation handle and the line from it to its pivot on the slide.
class RotationHandleComponent : public SelectionComponent {
public:
    explicit RotationHandleComponent(DmData::SlideRotationHandle& handle);

    bool Refresh(OpenGLRenderingThread& thread) override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;
    bool IsDrawnInPass(int passType) const override;

    bool IsHandleVisible() const { return handleVisible_; }
    bool IsLineVisible() const { return lineVisible_; }

protected:
    bool NeedsPrepare(OpenGLRenderingThread&) override { return true; }
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;

private:
    struct Copy {
        HandleMark::Copy look;
        DmData::Vertex pivot;
    };

    DmData::SlideRotationHandle& handle_;
    std::mutex lock_;
    Copy copy_;
    DmData::Vertex point_, pivot_;
    HandleMark mark_;
    bool handleVisible_ = false;
    bool lineVisible_ = false;
};

// The dashed path of a selected connector through its ends (or the ends
// its handles are dragging) and the red outlines of the end areas.
class ConnectorSelectionComponent : public SelectionComponent {
public:
    // An end as the drawing needs it.
    struct End {
        DmData::Vertex position;
        DmData::Vertex location;
        std::vector<DmData::Vertex> points;
    };

    explicit ConnectorSelectionComponent(DmData::ConnectorSelection& selection);

    bool Refresh(OpenGLRenderingThread& thread) override;
    void Draw(OpenGLRenderingThread& thread, int passType) override;
    bool IsDrawnInPass(int passType) const override { return IsSelectionPass(passType); }

    void ClearEnds();
    // The line segments of the path, as pairs of points.
    std::vector<DmData::Vertex> PathSegments() const;
    void DrawPath(OpenGLRenderingThread& thread) const;
    void DrawEndMarkers(OpenGLRenderingThread& thread) const;

    const std::vector<End>& GetEnds() const { return ends_; }

protected:
    bool NeedsPrepare(OpenGLRenderingThread&) override { return true; }
    void PrepareOnUiThread(OpenGLRenderingThread& thread) override;

private:
    struct Copy {
        int type = 0;
        bool spansArea = false;
        std::vector<End> ends;
    };

    DmData::ConnectorSelection& selection_;
    std::mutex lock_;
    Copy copy_;
    int type_ = 0;
    bool spansArea_ = false;
    std::vector<End> ends_;
    DmData::Vertex hub_;
};

} // namespace DmRenderer
