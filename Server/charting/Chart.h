#pragma once
#include "Server/charting/ChartData.h"
#include "Server/model/Memento.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/Vertex.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/services/SceneChart.h"

#include "Platform/ui/PropertyGridItems.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DmData {

class ChartPropertyGrid;
class DisplayItem;
class Scene;
class ShapeObj;
class ShapeObjBase;

using IdList = std::vector<int>;

// The chart of a picture, realised as ordinary shapes of the scene that it
// generates from its table and knows by their item ids. Positions are in
// points in the picture's user frame: origin in the middle of the frame, x
// to the right, y up, z into the picture. The scene owns at most one chart.
class Chart : public SceneChart {
public:
    static constexpr std::string_view ElementName = "Chart";
    static constexpr std::string_view DataElementName = "ChartData";
    static constexpr std::string_view ParamsElementName = "ChartParams";
    static constexpr std::string_view ElementsElementName = "ChartElements";
    static constexpr int TextBoxKind = 2;
    static constexpr int RectangleKind = 5;
    static constexpr int SphereKind = 45;

    Chart(double frameWidth, double frameHeight);
    ~Chart() override;
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // The element's name is "Chart", ignoring case.
    static bool IsChartElement(const XmlElement& element);
    // The scene's chart, or null when it has none.
    static Chart* Of(const Scene& scene);
    // A chart of the element's "type" ("bar" or "pie", case included), or
    // null for another type; the caller owns it.
    static std::unique_ptr<Chart> CreateFromXml(const XmlElement& element, double frameWidth,
                                                double frameHeight);

    // The "Chart" element: type, table, parameters, element lists, then
    // any child element this reader did not know, as it was read.
    XmlElement WriteXml(XmlDocument& document, std::string_view name) const override;
    virtual void ReadParams(const XmlElement&) {}
    virtual void ReadElements(const XmlElement&) {}
    virtual XmlElement WriteParams(XmlDocument&, std::string_view) const { return {}; }
    virtual XmlElement WriteElements(XmlDocument&, std::string_view) const { return {}; }
    // Builds the shapes of a chart that has none yet, outside the undo
    // history; a loaded chart keeps the shapes the scene read.
    void Generate(Scene& scene) override = 0;
    // Deletes every generated shape and builds them again from the table.
    virtual void Regenerate(bool recomputeRange) = 0;
    virtual void ChooseSeriesOrientation() = 0;
    virtual void ResetSeriesColors() = 0;
    virtual void AttachPropertyGrid(ChartPropertyGrid* grid) { propertyGrid_ = grid; }
    virtual void DetachPropertyGrid() { propertyGrid_ = nullptr; }
    // Gives the attached grid the chart's items, bound to its parameters.
    void FillPropertyGrid();
    // The grid's categories and items, each bound to a parameter field.
    virtual Ui::PropertyGridContents GetPropertyGridContents() { return {}; }
    // Item id -> enabled, for the items that are not always enabled.
    virtual std::map<int, bool> UpdatePropertyGridItems() const { return {}; }
    // The grid has written a new value into the item's field: brings the
    // shapes in line. False for a change the chart does not handle or
    // refuses (then the field has its earlier value again).
    virtual bool OnPropertyChanged(int itemId);
    // Every typed text is accepted; false would mean the text was replaced
    // by a corrected one.
    virtual bool ValidatePropertyText(int itemId, std::string& text) const;
    // The parameters as they were before the change in progress (as they
    // are when none is), for undo.
    virtual std::unique_ptr<Memento> CreateMemento() const { return nullptr; }
    // Puts the parameters, and the lists that name the generated shapes,
    // back; the shapes themselves come back through the undo of their own
    // commands. A memento of another kind changes nothing.
    virtual void RestoreMemento(const Memento&) {}
    std::string GetTypeName() const override = 0;
    virtual bool UsesSeriesColors() const = 0;
    // The stored colour of the series, or its default.
    virtual Color GetSeriesColor(int index) const;
    static Color DefaultSeriesColor(int index);
    virtual ChartData& GetData() { return data_; }
    const ChartData& GetData() const { return data_; }
    // Table, parameters, element lists (a missing child reads as null),
    // then the series colours.
    virtual void ReadXml(const XmlElement& element);

    // The scene the chart generates into: the one given to Generate (the
    // scene that loaded it); none before.
    Scene* GetScene() const;
    // An active shape of the id; null for a negative id or another item.
    ShapeObjBase* FindShape(int id) const;
    std::vector<ShapeObjBase*> GetShapesByIds(const IdList& ids) const;
    virtual void RefreshPropertyGrid();
    // Deletes the shapes of positions [first, end) and takes their ids out.
    virtual void DeleteShapeIdRange(IdList& ids, std::size_t first, std::size_t end);
    // Deletes the shapes found and empties the list; with the scene's
    // history, as a delete command recorded there.
    virtual void DeleteShapes(IdList& ids);
    // A list of which some shape is gone is emptied, its other shapes
    // deleted, so that it is built again whole.
    void DropListIfBroken(IdList& ids);
    // Deletes the shapes of `before` that `now` does not hold.
    void DeleteShapesLeftOut(const IdList& before, const IdList& now);
    // Centre and size (width, height, depth) in user points, unturned.
    static void PlaceShape(DisplayItem& item, const Vertex& centre, const Vertex& size);
    // Builds the legend (series keys and names, upper right) when shown
    // and not there yet; deletes it when hidden.
    virtual void UpdateLegend(int labelDimension, bool show, IdList& legendIds);

    double GetFrameWidth() const { return frameWidth_; }
    double GetFrameHeight() const { return frameHeight_; }
    ChartPropertyGrid* GetPropertyGrid() const { return propertyGrid_; }
    // Tells charts apart for the life of the process, unlike addresses,
    // which a later chart may reuse.
    std::uint64_t GetSerial() const { return serial_; }

    // The ids of every shape the chart generated and still knows.
    virtual IdList GetGeneratedIds() const { return {}; }

protected:
    // A new shape of the kind, added to the scene as a top-level item; with
    // the scene's history, by an add command recorded there.
    ShapeObj* AddShape(int kind);
    // Runs a change of the generated shapes so that the history can undo it
    // exactly: the shapes there before are captured whole (place, kind,
    // format, text) before and after it, and the shapes it adds and deletes
    // go through add and delete commands. Undo thus brings back the very
    // shapes, with the format the user gave them, without building any
    // anew. Without a history the change just runs.
    void RecordShapeChanges(const std::function<void()>& change);
    // Arial text in the font colour scheme colour 2; justification 0 left,
    // 1 centre, 2 right.
    static void SetShapeText(ShapeObjBase& shape, const std::string& text, int size, int justification,
                             bool bold = false);
    // 0 left, 1 centre, 2 right.
    static void SetHorizontalAlignment(DisplayItem& item, int alignment);
    void SetScene(Scene* scene) { scene_ = scene; }
    // Runs the first build in the scene inside a macro that is cancelled:
    // its changes stay, the history keeps none of them. A loaded chart
    // first takes its series colours from the shapes it found.
    void GenerateOutsideHistory(Scene& scene, const std::function<void(Scene&)>& build);
    // Marks the document changed and redraws its views.
    static void TellViewsOfTheBuild(Scene& scene);

    ChartPropertyGrid* propertyGrid_ = nullptr;
    double frameWidth_ = 0.0;
    double frameHeight_ = 0.0;
    std::vector<Color> seriesColors_;
    ChartData data_;

private:
    Scene* scene_ = nullptr;
    bool recordingShapes_ = false;
    std::uint64_t serial_;
    // Child elements of "Chart" this reader does not know, kept for saving.
    XmlDocument unknown_;
};

} // namespace DmData
