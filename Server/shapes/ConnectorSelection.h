#pragma once
#include "Server/model/Handle.h"
#include "Server/model/SelectionItem.h"

#include <memory>
#include <vector>

namespace DmData {

class Area;
class Connector;
class ConnectorSelection;

// The handle on one end of a selected connector. Dragging it moves the end
// (attaching it to the item under the cursor, if any); the release records
// one "Move Connector" step. The ends of a grouped connector are inert.
class ConnectorHandle : public Handle {
public:
    ConnectorHandle(ConnectorSelection* selection, const Area& end, int endIndex, bool grouped);
    ~ConnectorHandle() override;

    virtual void Assign(const ConnectorHandle& other);
    virtual const Area* GetArea() const { return area_.get(); }
    virtual bool IsDragging() const { return dragging_; }

    int GetEndIndex() const { return endIndex_; }
    Vertex& GetLocation() override;
    double GetDrawDepth() const override { return 0.2; }
    bool IsPickable() const override { return !grouped_; }
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    void BeginDrag(Desktop::Point point) override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;

private:
    void SetHoverTarget(DisplayItem* target);

    ConnectorSelection* selection_;
    std::unique_ptr<Area> area_;
    int endIndex_;
    DisplayItem* hoverTarget_ = nullptr;
    bool grouped_;
    bool dragging_ = false;
    double startDepth_ = 0.0;
    Desktop::Point ownStartPoint_{};
    Desktop::Point otherEndPoint_{};
};

// The selection of a connector: a handle per end and the drawing of the
// selected connector.
class ConnectorSelection : public SelectionItem {
public:
    ConnectorSelection(Scene* scene, Connector* connector);
    ~ConnectorSelection() override;

    DisplayItem* GetItem() const override;
    int GetItemId() const override;
    void CollectComponents(ComponentSet& components) override;
    virtual Connector* GetConnector() const { return connector_; }
    // The current end area of every handle, in handle order.
    virtual std::vector<const Area*> GetHandleAreas() const;
    // Copies of the ends the connector should get: the handles' areas while
    // one is dragged, else the connector's own ends.
    virtual std::vector<std::unique_ptr<Area>> GetNewEnds() const;
    virtual const std::vector<std::unique_ptr<ConnectorHandle>>& GetHandles() const { return handles_; }

    Scene* GetScene() const { return scene_; }

private:
    Scene* scene_;
    Connector* connector_;
    std::vector<std::unique_ptr<ConnectorHandle>> handles_;
    std::unique_ptr<DmRenderer::Component> component_;
};

} // namespace DmData
