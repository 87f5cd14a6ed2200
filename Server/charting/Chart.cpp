/*
 * Holds what the bar and pie charts share: reading and writing the chart element, choosing series
 * colours, and adding, finding and deleting the generated shapes that draw the chart. Shapes are
 * kept as ids and looked up in the scene at each use, so a shape that has gone is noticed rather
 * than left dangling. With a history in the scene's context, adding and deleting go through
 * recorded commands; without one they change the scene directly. Those commands carry the chart's
 * serial and are not undone once the scene has another chart.
 */
#include "Server/charting/Chart.h"

#include "Server/charting/ChartBar.h"
#include "Server/charting/ChartPie.h"
#include "Server/charting/ChartPropertyGrid.h"
#include "Server/editor/commands/InsertRemoveCommands.h"
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/Position.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/shapes/ShapeObj.h"
#include "Server/shapes/SimpleTextRtf.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace DmData {

namespace {

constexpr std::string_view TypeAttr = "type";

// ReadXml keeps whatever this refuses and WriteXml writes it back, so a new child element of the
// chart has to be listed here or it would be written twice.
bool IsOwnChild(const XmlElement& child) {
    return child.NameIs(Chart::DataElementName) || child.NameIs(Chart::ParamsElementName) ||
           child.NameIs(Chart::ElementsElementName);
}

// A serial is not reused within the process, whereas a new chart may land at the address of a
// deleted one; that is why commands compare serials.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// A generated shape whole: kind, adjustments, place and format, and text.
class ChartShapeMemento : public Memento {
public:
    // Called on a maker object: the result is a new memento and the maker itself stays empty.
    // Either part may be null, and RestoreTo then skips it.
    std::unique_ptr<Memento> CreateFor(DisplayItem* item) override {
        if (!item)
            return nullptr;
        auto memento = std::make_unique<ChartShapeMemento>();
        memento->shape_ = item->CreateShapePropertiesMemento();
        memento->text_ = item->CreateTextMemento();
        return memento;
    }
    void RestoreTo(DisplayItem* item) override {
        if (!item)
            return;
        if (shape_)
            item->RestoreShapePropertiesMemento(shape_.get());
        if (text_)
            item->RestoreTextMemento(text_.get());
    }

private:
    std::unique_ptr<Memento> shape_;
    std::unique_ptr<Memento> text_;
};

// A command on the shapes of one chart: undone and redone only while that
// chart is still the one of its scene (a scene that loaded another picture
// has let go of the shapes).
class ChartShapesCmd : public DmView::Command {
public:
    // Only the serial of the chart is stored, no pointer, so the command may stay in the history
    // after the chart is gone.
    ChartShapesCmd(const Chart& chart, std::unique_ptr<DmView::Command> inner)
        : Command(chart.GetScene(), nullptr), serial_(chart.GetSerial()), inner_(std::move(inner)) {}

    void CaptureBefore() override { inner_->CaptureBefore(); }
    void CaptureAfter() override { inner_->CaptureAfter(); }
    void Execute() override {
        // The first call runs unchecked; each later one needs the chart to be live.
        if (!executed_ || Live())
            inner_->Execute();
        executed_ = true;
    }
    void Undo() override {
        if (Live())
            inner_->Undo();
    }

private:
    // False without a scene, without a chart, or when the scene's chart has another serial.
    bool Live() const {
        Scene* scene = GetScene();
        const Chart* chart = scene ? Chart::Of(*scene) : nullptr;
        return chart && chart->GetSerial() == serial_;
    }

    std::uint64_t serial_;
    std::unique_ptr<DmView::Command> inner_;
    bool executed_ = false;
};

// The history and selection of the scene's context; null when there is none.
DmView::CommandHistory* HistoryOf(const Scene* scene) {
    DmControl::Context* context = scene ? scene->GetContext() : nullptr;
    // A context without a selection counts as having no history, because DeleteShapes uses the
    // selection as soon as it has a history.
    return context && context->GetSelection() ? context->GetHistory() : nullptr;
}

} // namespace

Chart::Chart(double frameWidth, double frameHeight)
    : frameWidth_(frameWidth), frameHeight_(frameHeight), serial_(NextSerial()) {}

Chart::~Chart() {
    // The grid is told while the chart's members still exist.
    if (propertyGrid_)
        propertyGrid_->ChartGone();
}

void Chart::FillPropertyGrid() {
    if (propertyGrid_)
        propertyGrid_->Fill(GetPropertyGridContents());
}

bool Chart::OnPropertyChanged(int) {
    return false;
}

bool Chart::ValidatePropertyText(int, std::string&) const {
    return true;
}

// The chart's own name is matched in any letter case; an empty element gives false.
bool Chart::IsChartElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

Chart* Chart::Of(const Scene& scene) {
    return dynamic_cast<Chart*>(scene.GetChart());
}

std::unique_ptr<Chart> Chart::CreateFromXml(const XmlElement& element, double frameWidth,
                                            double frameHeight) {
    // A missing type reads as an empty string and, like an unknown one, gives null, which the
    // caller must handle.
    const std::string type = GetAttributeString(element, TypeAttr, "");
    if (type == "bar")
        return std::make_unique<ChartBar>(element, frameWidth, frameHeight);
    if (type == "pie")
        return std::make_unique<ChartPie>(element, frameWidth, frameHeight);
    return nullptr;
}

XmlElement Chart::WriteXml(XmlDocument& document, std::string_view name) const {
    XmlElement element = document.CreateElement(name);
    SetAttributeString(element, TypeAttr, GetTypeName());
    // The kept attributes never include the type, so the one just written is not doubled.
    if (const XmlElement kept = unknown_.DocumentElement())
        for (pugi::xml_attribute attribute : kept.Raw().attributes())
            element.Raw().append_copy(attribute);
    element.AppendChild(data_.WriteXml(document, DataElementName));
    if (XmlElement params = WriteParams(document, ParamsElementName))
        element.AppendChild(params);
    if (XmlElement elements = WriteElements(document, ElementsElementName))
        element.AppendChild(elements);
    // Unknown children come after the chart's own, wherever they stood when read.
    if (const XmlElement kept = unknown_.DocumentElement())
        for (pugi::xml_node child : kept.Raw().children())
            element.Raw().append_copy(child);
    return element;
}

void Chart::ReadXml(const XmlElement& element) {
    if (const XmlElement table = element.FirstChild(DataElementName))
        data_.ReadXml(table);
    // A missing table is skipped, but params and elements are handed on even when absent, so both
    // readers have to cope with an empty element.
    ReadParams(element.FirstChild(ParamsElementName));
    ReadElements(element.FirstChild(ElementsElementName));
    // Everything the chart does not understand is copied under a spare root in a document of its
    // own, so it outlives the source document and survives saving.
    XmlElement kept = unknown_.AppendChild(unknown_.CreateElement(ElementName));
    for (pugi::xml_attribute attribute : element.Raw().attributes())
        if (std::string_view(attribute.name()) != TypeAttr)
            kept.Raw().append_copy(attribute);
    for (const XmlElement& child : element.ChildElements())
        if (!IsOwnChild(child))
            kept.Raw().append_copy(child.Raw());
    ResetSeriesColors();
}

Color Chart::DefaultSeriesColor(int index) {
    // Series 0 takes scheme entry 5, series 3 entry 8 and series 4 entry 3.
    static constexpr int SchemeIndexes[] = {5, 6, 7, 8, 3, 4};
    static constexpr COLORREF Rgbs[] = {MakeRgb(0, 0, 255),   MakeRgb(255, 0, 255), MakeRgb(255, 0, 0),
                                        MakeRgb(255, 255, 0), MakeRgb(0, 255, 0),   MakeRgb(0, 255, 255)};
    if (index >= 0 && index < 6) {
        const Color scheme = SchemeColor(SchemeIndexes[index]);
        // A scheme without the entry (the built-in one has six) would draw
        // the series black: its colour of the second six stands in. Without
        // any scheme yet the series keeps its scheme colour, as every other
        // shape does.
        const bool missing = !scheme.IsResolved() && !SchemeColorTable::GetSchemeColors().empty();
        return missing ? Color(Rgbs[index]) : scheme;
    }
    // Series 7, for example, gets the second fixed colour, (255, 0, 255).
    if (index >= 6 && index < 12)
        return Color(Rgbs[index - 6]);
    // A spread of colours for the rest: the low three bytes of i x 12934411.
    const std::uint32_t v = static_cast<std::uint32_t>(index) * 12934411u;
    // For index 12 the product is 155212932, or 0x09405C84, which gives red 132, green 92 and blue
    // 64. A negative index also ends here, and the unsigned arithmetic wraps without overflow.
    return Color(MakeRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
}

Color Chart::GetSeriesColor(int index) const {
    // A colour of KindNone marks a series without its own colour; it gets the default, as does an
    // index past the end of the list.
    if (index >= 0 && index < static_cast<int>(seriesColors_.size()) &&
        seriesColors_[index].GetKind() != Color::KindNone)
        return seriesColors_[index];
    return DefaultSeriesColor(index);
}

Scene* Chart::GetScene() const {
    return scene_;
}

ShapeObjBase* Chart::FindShape(int id) const {
    Scene* scene = GetScene();
    // A negative id stands for no shape. An item of another class gives null as well, through the
    // cast.
    if (id < 0 || !scene)
        return nullptr;
    return dynamic_cast<ShapeObjBase*>(scene->FindItem(id));
}

// Keeps the order of the ids, and drops ids without a shape and repeats: 3, 7, 3 with shape 7 gone
// gives only shape 3.
std::vector<ShapeObjBase*> Chart::GetShapesByIds(const IdList& ids) const {
    std::vector<ShapeObjBase*> shapes;
    for (int id : ids)
        if (ShapeObjBase* shape = FindShape(id))
            if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end())
                shapes.push_back(shape);
    return shapes;
}

void Chart::RefreshPropertyGrid() {
    if (propertyGrid_)
        propertyGrid_->Refresh();
}

// The range is half open and cut to the list: with five ids, first 3 and end 9 delete the last
// two. The ids leave the list first, and DeleteShapes empties only the copy.
void Chart::DeleteShapeIdRange(IdList& ids, std::size_t first, std::size_t end) {
    end = std::min(end, ids.size());
    if (first >= end)
        return;
    IdList range(ids.begin() + static_cast<std::ptrdiff_t>(first),
                 ids.begin() + static_cast<std::ptrdiff_t>(end));
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(first),
              ids.begin() + static_cast<std::ptrdiff_t>(end));
    DeleteShapes(range);
}

void Chart::DeleteShapes(IdList& ids) {
    Scene* scene = GetScene();
    // The shapes are looked up before the list is cleared. The list ends empty in every case, even
    // without a scene.
    const std::vector<ShapeObjBase*> shapes = GetShapesByIds(ids);
    ids.clear();
    if (!scene)
        return;
    DmView::CommandHistory* history = HistoryOf(scene);
    if (!history) {
        for (ShapeObjBase* shape : shapes)
            scene->RemoveItem(shape->GetId(), true);
        return;
    }
    // Leaving here keeps the user's selection when there is nothing to delete.
    if (shapes.empty())
        return;
    SelectionHolder& selection = *scene->GetContext()->GetSelection();
    // DeleteCmd is given the selection, not a list, so the shapes are selected for it. The earlier
    // selection is not restored.
    selection.SelectSet(ItemSet(shapes.begin(), shapes.end()), false);
    history->ExecuteAndRecord(
        std::make_unique<ChartShapesCmd>(*this, std::make_unique<DmView::DeleteCmd>(selection)), 0);
    selection.Clear();
}

void Chart::RecordShapeChanges(const std::function<void()>& change) {
    DmView::CommandHistory* history = HistoryOf(GetScene());
    // A nested call only runs its change, since the outer call is already recording the state of
    // the shapes.
    if (!history || recordingShapes_) {
        change();
        return;
    }
    recordingShapes_ = true;
    // Covers the shapes that exist before the change; shapes added during it are recorded by
    // AddShape's own commands.
    const std::vector<ShapeObjBase*> shapes = GetShapesByIds(GetGeneratedIds());
    // Recorded before the commands of the change, so that undo puts the
    // deleted shapes back first and then their state.
    auto capture = std::make_unique<DmView::TreeCommand>(ItemSet(shapes.begin(), shapes.end()));
    capture->SetMementoMaker(std::make_unique<ChartShapeMemento>());
    // The command moves into the history on the next line, so this plain pointer is the way to
    // reach it for the capture afterwards.
    DmView::TreeCommand* captured = capture.get();
    history->RecordAndCaptureBefore(std::make_unique<ChartShapesCmd>(*this, std::move(capture)), 0);
    try {
        change();
    } catch (...) {
        // After an exception the recorded step still gets its after state, and the flag is lowered
        // so that later changes are recorded again.
        captured->CaptureAfter();
        recordingShapes_ = false;
        throw;
    }
    captured->CaptureAfter();
    recordingShapes_ = false;
}

// One missing shape is enough: the remaining ones are deleted and the list ends empty, so the
// group can be built afresh. An empty list is not broken.
void Chart::DropListIfBroken(IdList& ids) {
    if (std::any_of(ids.begin(), ids.end(), [this](int id) { return !FindShape(id); }))
        DeleteShapes(ids);
}

// With 4, 5, 6 before and 5 now, shapes 4 and 6 are deleted. Neither list passed in is changed.
void Chart::DeleteShapesLeftOut(const IdList& before, const IdList& now) {
    IdList gone;
    for (int id : before)
        if (std::find(now.begin(), now.end(), id) == now.end())
            gone.push_back(id);
    DeleteShapes(gone);
}

void Chart::PlaceShape(DisplayItem& item, const Vertex& centre, const Vertex& size) {
    Position position;
    position.SetFromUser(centre, size, 0.0, 0.0, 0.0);
    item.SetPosition(position);
}

void Chart::GenerateOutsideHistory(Scene& scene, const std::function<void(Scene&)>& build) {
    // The scene has to be set first, because AddShape and FindShape reach it through GetScene.
    SetScene(&scene);
    DmControl::Context* context = scene.GetContext();
    DmView::CommandHistory* history = context ? context->GetHistory() : nullptr;
    // AddShape records a command whenever it finds a history, so the build runs inside a macro
    // that is cancelled at the end instead of being closed as a step.
    if (history)
        history->BeginMacro();
    ResetSeriesColors();
    build(scene);
    if (history)
        history->CancelMacro();
}

void Chart::TellViewsOfTheBuild(Scene& scene) {
    if (DmControl::Context* context = scene.GetContext()) {
        context->SetModified(true);
        context->UpdateAllViews();
    }
}

// Needs a scene, which UpdateLegend checks beforehand: the path without a history uses it
// directly.
ShapeObj* Chart::AddShape(int kind) {
    Scene* scene = GetScene();
    auto* shape = new ShapeObj(scene, kind);
    if (DmView::CommandHistory* history = HistoryOf(scene)) {
        history->ExecuteAndRecord(
            std::make_unique<ChartShapesCmd>(*this, std::make_unique<DmView::AddShapesCmd>(ItemSet{shape})),
            0);
        return shape;
    }
    scene->AddItem(shape);
    scene->AddTopLevel(shape);
    return shape;
}

void Chart::SetShapeText(ShapeObjBase& shape, const std::string& text, int size, int justification,
                         bool bold) {
    std::string rtf = SimpleTextRtf(text, "Arial", size, justification);
    if (bold) {
        // The bold word goes in front of the space that ends the font size, so "\fsN Text" becomes
        // "\fsN\b Text" and the same space now ends "\b". If either is not found, the text stays
        // as it is.
        const std::size_t fontSize = rtf.find("\\fs");
        const std::size_t space = fontSize == std::string::npos ? fontSize : rtf.find(' ', fontSize);
        if (space != std::string::npos)
            rtf.insert(space, "\\b");
    }
    shape.SetRtf(rtf);
    shape.SetFontColor(SchemeColor(2));
}

void Chart::SetHorizontalAlignment(DisplayItem& item, int alignment) {
    static constexpr std::string_view Tokens[] = {"\\ql", "\\qc", "\\qr"};
    // 0 is left, 2 is right, and any other value is centred.
    const std::string_view wanted = Tokens[alignment == 0 ? 0 : alignment == 2 ? 2 : 1];
    // The simple texts the chart writes carry one alignment word after
    // their paragraph start; other texts go through the paragraph format.
    std::string rtf = item.GetRtf();
    // The match is 7 characters long and the alignment letter is the eighth, hence the length
    // check. Skipping the 5 of "\pard" leaves 3 to replace: "\pard\qc" becomes "\pard\ql" for
    // left.
    const std::size_t pard = rtf.find("\\pard\\q");
    if (pard != std::string::npos && rtf.size() >= pard + 8) {
        rtf.replace(pard + 5, 3, wanted);
        item.SetRtf(rtf);
        return;
    }
    RichText::ParaFormat format;
    format.dwMask = RichText::PFM_ALIGNMENT;
    format.wAlignment = alignment == 0   ? RichText::PFA_LEFT
                        : alignment == 2 ? RichText::PFA_RIGHT
                                         : RichText::PFA_CENTER;
    item.SetParaFormat(format);
}

void Chart::UpdateLegend(int labelDimension, bool show, IdList& legendIds) {
    if (!show) {
        DeleteShapes(legendIds);
        return;
    }
    // An existing legend is left alone, not refreshed; to rebuild it, its ids have to be deleted
    // first.
    if (!legendIds.empty() || !GetScene())
        return;
    ResetSeriesColors();
    const double w = frameWidth_;
    const double h = frameHeight_;
    // For a width of 720 the labels are 144 wide and start at x 196, so they end at 340, 20 short
    // of half the width. At height 540 the first row is at y 242 and the next at 226.
    const double o = 0.2 * w;
    const double x0 = 0.5 * w - o - 20.0;
    for (int i = 0; i < data_.GetSize(labelDimension); ++i) {
        const double y = 0.5 * h - (i + 0.5) * 16.0 - 20.0;
        ShapeObj* key = AddShape(SphereKind);
        key->SetFillColor(GetSeriesColor(i));
        PlaceShape(*key, Vertex(x0 - 2.0, y, 0.0), Vertex(9.0, 9.0, 9.0));
        ShapeObj* label = AddShape(TextBoxKind);
        SetShapeText(*label, data_.GetLabel(labelDimension, i), 16, 1);
        PlaceShape(*label, Vertex(x0 + o / 2.0, y, 0.0), Vertex(o, 16.0, 0.0));
        SetHorizontalAlignment(*label, 0);
        // Each row adds its key and then its label, so row i owns entries 2i and 2i + 1 of the
        // list.
        legendIds.push_back(key->GetId());
        legendIds.push_back(label->GetId());
    }
}

} // namespace DmData
