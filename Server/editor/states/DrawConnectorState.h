#pragma once
#include "Server/editor/states/SuperimposeState.h"

#include <memory>
#include <vector>

namespace DmData {
class Area;
}

namespace DmView {

// The state of the connector tools: each click or drag end adds a connector
// end, snapped to the connection target under the pointer (a site, a face,
// a slide area) or left a free point; with Connect Multiple Points any
// number of ends. The overlay shows the sites of the shape under the
// pointer, the area an end would snap to, the chosen areas and dotted lines
// from the ends to their centre. Leaving the state with two or more ends
// creates the connector.
class DrawConnectorState : public SuperimposeState {
public:
    explicit DrawConnectorState(int toolCommand);
    ~DrawConnectorState() override;

    const Desktop::CursorShape* GetCursor() override { return cursor_; }
    void Enter() override;
    void Exit() override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    bool OnSysKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    bool OnSysKeyUp(unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnEscape(int unused) override;
    void OnUpdateModeButton(CommandUi& ui) override;
    void Track(unsigned flags, Desktop::Point point) override;
    void DrawOverlay(std::uint32_t backgroundColour) override;

    virtual void SetMultiplePoints(bool multiple);
    virtual void CreateConnector();
    // The area of the connectable item under the point, else a free end at
    // the (constrained) point; the caller owns it.
    virtual std::unique_ptr<DmData::Area> MakeArea(unsigned flags, Desktop::Point point);
    // With Shift after the first end: the direction from the last end
    // rounded to 15 degrees, keeping the distance.
    virtual Desktop::Point ConstrainPoint(Desktop::Point point, unsigned flags) const;
    virtual Desktop::Point ProjectArea(const DmData::Area& area) const;
    virtual std::vector<Desktop::Point> ProjectOutline(const DmData::Area& area) const;
    virtual bool AddEnd(unsigned flags, Desktop::Point point);
    virtual void DrawPolygon(const std::vector<Desktop::Point>& points, bool filled);
    virtual void SetSnapping(bool snapping);

    std::size_t GetEndCount() const { return ends_.size(); }

private:
    const Desktop::CursorShape* cursor_;
    std::vector<std::unique_ptr<DmData::Area>> ends_;
    std::vector<Desktop::Point> endPoints_;
    std::vector<std::vector<Desktop::Point>> endOutlines_;
    int toolCommand_;
    Desktop::Point lastPoint_;
    bool multiplePoints_ = false;
    bool snapping_ = true;
    Desktop::Point currentPoint_;
    std::vector<Desktop::Point> hoveredOutline_;
    std::vector<Desktop::Point> siteMarkers_;
};

} // namespace DmView
