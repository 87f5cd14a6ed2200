#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/Subject.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/KeptXml.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/shapes/Area.h"

#include <memory>
#include <utility>
#include <vector>

class PptLineFormat;
class PptShape;

namespace Automation {
class Exception;
}

namespace DmRenderer {
class Component;
}

namespace DmData {

class SelectionHolder;

// A scene item joining two or more ends (free areas, shape sites, slide
// rectangles). Type 1 is a chain through the ends in order, 2 a fan from
// the first end to every other, 3 an area spanned by all ends, 4 (the
// default) an area when SpansArea holds, else a chain. The first end
// carries the begin arrowhead, the last the end arrowhead. The connector
// owns its ends, its display properties and its render component, which
// observes the connector and every end.
class Connector : public DisplayItem, public Subject {
public:
    static constexpr const char* ElementName = "Connector";
    static constexpr int DefaultType = 4;
    // Cursor resources over the connector, while dragging, with Ctrl held.
    static constexpr int NormalCursorId = 174;
    static constexpr int DragCursorId = 175;
    static constexpr int CopyCursorId = 188;
    static constexpr int CopyObjectTextId = 3014;

    using Ends = std::vector<std::unique_ptr<Area>>;

    // A connector of the type with copies of the ends and a new id.
    Connector(Scene* scene, int type, const std::vector<const Area*>& ends);
    // A type-4 connector made by a drawing tool (34101 to 34105), with the
    // tool's arrowheads.
    static std::unique_ptr<Connector> FromTool(Scene* scene, int toolCommand,
                                               const std::vector<const Area*>& ends);
    // Read from a "Connector" element; the ends are bound by ResolveEnds
    // once the whole description is read.
    Connector(Scene* scene, const XmlElement& element);
    ~Connector() override;

    static bool IsConnectorElement(const XmlElement& element);

    // ---- connector ----
    Connector& Assign(const Connector& other);
    void CopyPropertiesFrom(const Connector& other);
    void SetDefaults();
    int GetType() const { return type_; }
    // Binds every end to its item; returns how many bound ends named an
    // item the scene does not have (they stay free where they were read).
    int ResolveEnds();
    void SetEnds(const std::vector<const Area*>& ends);
    const Ends& GetEnds() const { return ends_; }
    // The line's width, colour and arrowheads from a presentation shape.
    void ImportFromPowerPoint(const PptShape& shape);
    bool SpansArea() const;
    void CreateComponent();
    void ClearEnds();
    // Free copies of the ends: the geometry without the bindings.
    void SetEndsAsPlainAreas(const std::vector<const Area*>& ends);
    void CopyValues(const Connector& other);
    // The description gave fewer than two ends, an unknown type or
    // unusable coordinates; the connector keeps what it read.
    bool IsDamaged() const;
    DmRenderer::Component* GetComponent() const { return component_.get(); }

    // ---- DisplayItem ----
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    XmlElement WriteXml(XmlDocument& document) override;
    int GetId() const override { return id_; }
    int GetParentGroup() const override { return parentGroup_; }
    void SetParentGroup(int groupId) override { parentGroup_ = groupId; }
    int GetLastGroup() const override { return lastGroup_; }
    void SetLastGroup(int groupId) override { lastGroup_ = groupId; }
    bool IsInGroup() const override { return parentGroup_ != -1; }
    bool IsRemoved() const override;
    void RemoveFromScene(bool detach) override;
    void RestoreToScene(bool attach) override;
    std::unique_ptr<Memento> Delete() override;
    void Undelete(Memento* memento) override;
    bool IsConnector() const override { return true; }
    bool IsPickable() const override { return true; }
    bool IsSelectable() const override { return true; }
    bool CanClone() const override { return true; }
    bool CanHaveLine() const override { return true; }
    bool CanHaveTransparency() const override { return true; }
    bool CanHaveArrowheads() const override { return true; }
    bool CanHaveFill() const override;
    bool IsTopLevel() const override { return parentGroup_ == -1; }
    Area* CreateConnectionArea(Desktop::Point, bool) override { return nullptr; }
    SelectionItem* CreateSelectionItem() override;
    void CollectComponents(ComponentSet& components) override;
    void BeginDrag(Desktop::Point point) override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;
    void CancelDrag() override;
    void Nudge(int dx, int dy) override;
    void MoveWithGroup(const Vertex&) override {}
    void MoveBy(const Vertex& delta) override;
    void RotateAbout(const Line& axis, double angle) override;
    void Transform(const Matrix& matrix) override;
    DisplayItem* Clone(Scene* targetScene, ItemOwner* owner) override;
    void AddCornerVertices(std::vector<Vertex>& corners) override;
    Vertex GetCenter() override;
    void ApplyDisplayProperties(const DisplayProperties& properties, bool all) override;
    DisplayProperties* GetDisplayProperties() override { return &displayProperties_; }
    Color GetFillColor() override;
    Color GetLineColor() override;
    void SetFillColor(const Color& color) override;
    void SetLineColor(const Color& color) override;
    double GetTransparency() override;
    void SetTransparency(double opacity) override;
    void SetLineWidth(double width) override;
    double GetLineWidth() override;
    int GetBeginArrowheadStyle() override;
    int GetEndArrowheadStyle() override;
    void SetBeginArrowheadStyle(int style) override;
    void SetEndArrowheadStyle(int style) override;
    std::unique_ptr<Memento> CreateDisplayPropertiesMemento() override;
    void RestoreDisplayPropertiesMemento(Memento* memento) override;

    Scene* GetScene() const { return scene_; }

private:
    Connector(Scene* scene, int type);
    void LoadCursors();
    SelectionHolder* GetDragSelection() const;
    void AdoptEnd(std::unique_ptr<Area> end);

    const Desktop::CursorShape* normalCursor_ = nullptr;
    const Desktop::CursorShape* dragCursor_ = nullptr;
    const Desktop::CursorShape* copyCursor_ = nullptr;
    int type_ = DefaultType;
    Scene* scene_ = nullptr;
    int id_ = -1;
    int parentGroup_ = -1;
    int lastGroup_ = -1;
    Ends ends_;
    DisplayProperties displayProperties_{0};
    std::unique_ptr<DmRenderer::Component> component_;
    Desktop::Point dragStartPoint_;
    Vertex dragOffset_;
    // Attributes and child elements this reader does not know, written back
    // after the ends.
    KeptXml kept_;
};

// The average of the ends' locations; zero without ends.
Vertex ComputeAreasCentroid(const Connector::Ends& ends);
// A presentation arrowhead style as a connector's: 1 none, 5 diamond and
// 6 oval a ball (3), anything else an arrow (2).
int MapPowerPointArrowheadStyle(int style);
// The line's begin and end arrowheads, mapped, into the properties.
void ImportPowerPointArrowheads(const PptLineFormat& line, DisplayProperties& properties);
// A failed presentation call in its own message box.
void ShowAutomationFailure(const Automation::Exception& e);
// The lines of the rubber band of a connector being drawn, in window
// points: type 1 a strip through the points, type 2 from the first point
// to each other, types 3 and 4 from each point to their average (integer
// sums divided with truncation). None for fewer than two points or
// another type.
std::vector<std::pair<Desktop::Point, Desktop::Point>>
ConnectorPreviewLines(int type, const std::vector<Desktop::Point>& points);

} // namespace DmData
