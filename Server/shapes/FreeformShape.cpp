/*
 * Holds a free path as segments and nodes in fractions of the shape's box, and moves it between
 * XML, presentation shapes and the renderer. ReadPath and the presentation import fill nodes_ and
 * segments_, and PathChanged then derives outlinePath_ from them, so it has to follow any change
 * to the path. WriteXml produces the text from the segments alone, since reading rebuilds the
 * nodes. A path that could not be read properly keeps its original text, which is written back in
 * place of the segments.
 */
#include "Server/shapes/FreeformShape.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/ItemOwner.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/base/CNumber.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/Component.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/powerpoint/PptWrappers.h"
#include "Server/shapes/Connector.h"

#include <cmath>
#include <cstdio>

namespace DmData {

namespace {

constexpr std::string_view ClosedPathAttr = "closedPath";
constexpr std::string_view SegmentStringAttr = "segmentString";
constexpr std::string_view PointStringAttr = "pointString";
// The node segment type that means a curve; the import treats other values as lines.
constexpr long CurveSegment = 1;

// Empty tokens are kept: "a,b," gives "a", "b" and "", and an empty text gives one empty token.
// The result therefore has at least one element, which ReadPath needs when it calls back().
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : text) {
        if (c == ',') {
            tokens.push_back(std::move(token));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            token.clear();
        } else {
            token += c;
        }
    }
    tokens.push_back(std::move(token));
    return tokens;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// NaN and infinities fail as well as values beyond the limit.
bool Usable(double value) {
    return std::isfinite(value) && std::fabs(value) <= FreeformShape::MaxCoordinate;
}

} // namespace

FreeformShape::FreeformShape(Scene* scene) : ShapeObjBase(scene) {
    id_ = scene ? scene->NewItemId() : -1;
    CreateComponents();
}

FreeformShape::FreeformShape(Scene* scene, const XmlElement& element) : ShapeObjBase(scene) {
    ShapeObjBase::ReadXml(element);
    CreateComponents();
    ReadPath(element);
    // Text is read only where it is written back.
    const bool withText = CanHaveText();
    // The tests name what the shape reads itself; the rest is kept for WriteXml. An attribute
    // newly read by this class has to be added here, or its old value would be kept and written
    // back too.
    kept_.Keep(
        element,
        [](std::string_view name) {
            return ShapeObjBase::ReadsAttribute(name) || name == ClosedPathAttr ||
                   name == SegmentStringAttr || name == PointStringAttr;
        },
        [&](const XmlElement& child) { return ReadsChild(element, child, withText); });
}

FreeformShape::~FreeformShape() {
    // The live component is detached while it still exists, before the pointers are reset.
    DetachComponents();
    ghostComponent_.reset();
    liveComponent_.reset();
}

bool FreeformShape::IsFreeformElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

// ---- components ----

void FreeformShape::CreateComponents() {
    // Assigning a new component below destroys the old one, so the old one is detached first. The
    // ghost is never attached: it is used for the drag display.
    DetachComponents();
    DmRenderer::ComponentFactory& factory = DmRenderer::ComponentFactory::Get();
    liveComponent_ = factory.CreateShapeComponent(this, nullptr, false);
    if (liveComponent_)
        Attach(liveComponent_.get());
    ghostComponent_ = factory.CreateShapeComponent(this, nullptr, true);
}

void FreeformShape::DetachComponents() {
    if (liveComponent_)
        Detach(liveComponent_.get());
}

void FreeformShape::CollectComponents(ComponentSet& components) {
    for (DmRenderer::Component* c : {liveComponent_.get(), ghostComponent_.get()})
        if (c)
            components.insert(c);
}

void FreeformShape::BeginDragDisplay() {
    if (ghostComponent_)
        ghostComponent_->BeginDragDisplay();
}

void FreeformShape::EndDragDisplay() {
    if (ghostComponent_)
        ghostComponent_->EndDragDisplay();
}

// ---- properties ----

FreeformShape& FreeformShape::CopyPropertiesFrom(const FreeformShape& other) {
    // The base copies first, and the self-copy test then skips the path.
    ShapeObjBase::CopyPropertiesFrom(other);
    if (this == &other)
        return *this;
    nodes_ = other.nodes_;
    segments_ = other.segments_;
    closedPath_ = other.closedPath_;
    damaged_ = other.damaged_;
    keptPathName_ = other.keptPathName_;
    keptPathText_ = other.keptPathText_;
    kept_ = other.kept_;
    // outlinePath_ is not copied but rebuilt from the copied path.
    PathChanged();
    return *this;
}

// Without an owner nothing is allocated. The copy has its full path before the owner receives it,
// and the returned pointer is the item just handed over.
DisplayItem* FreeformShape::Clone(Scene* targetScene, ItemOwner* owner) {
    if (!owner)
        return nullptr;
    auto* copy = new FreeformShape(targetScene);
    copy->CopyPropertiesFrom(*this);
    owner->AddItem(copy);
    return copy;
}

// The argument has no effect: a filled shape gets a real depth, an unfilled one is almost flat.
double FreeformShape::GetDefaultDepth(bool) {
    return displayProperties_.HasFill() ? 1.0 : 0.01;
}

int FreeformShape::GetBeginArrowheadStyle() {
    return displayProperties_.GetBeginArrowheadStyle();
}

int FreeformShape::GetEndArrowheadStyle() {
    return displayProperties_.GetEndArrowheadStyle();
}

void FreeformShape::SetBeginArrowheadStyle(int style) {
    displayProperties_.SetBeginArrowheadStyle(style);
    Notify(0);
}

void FreeformShape::SetEndArrowheadStyle(int style) {
    displayProperties_.SetEndArrowheadStyle(style);
    Notify(0);
}

// Turns a node's fractions into an offset along the shape's half extents, with no centre added. u
// = 0.75, v = 0.5 gives half the right offset and nothing upwards; with a horizontal flip u
// becomes 0.25 and the offset points left.
Vertex FreeformShape::GetSitePosition(int site) {
    if (site < 0 || site >= GetSiteCount())
        return Vertex();
    Point p = nodes_[static_cast<std::size_t>(site)];
    if (horizontalFlip_)
        p.u = 1 - p.u;
    if (verticalFlip_)
        p.v = 1 - p.v;
    return position_.GetRightOffset() * (2 * p.u - 1) + position_.GetTopOffset() * (2 * p.v - 1);
}

// Rebuilds the renderer's copy from scratch. Nodes become vertices with depth 0 because the path
// is flat.
void FreeformShape::PathChanged() {
    outlinePath_ = DmRenderer::FreeformPath{};
    outlinePath_.closed = closedPath_;
    for (const Segment& s : segments_) {
        DmRenderer::FreeformSegment out;
        out.curved = s.curve;
        for (const Point& p : s.points)
            out.points.push_back({p.u, p.v});
        outlinePath_.segments.push_back(std::move(out));
    }
    for (const Point& p : nodes_)
        outlinePath_.vertices.emplace_back(p.u, p.v, 0.0);
}

// ---- XML ----

void FreeformShape::ReadPath(const XmlElement& element) {
    closedPath_ = GetAttributeBool(element, ClosedPathAttr, false);
    nodes_.clear();
    segments_.clear();
    damaged_ = false;
    keptPathName_.clear();
    keptPathText_.clear();
    const std::string segmentText = GetAttributeString(element, SegmentStringAttr, "");
    // The older attribute is looked at only when segmentString is missing or empty.
    const std::string pointText = segmentText.empty() ? GetAttributeString(element, PointStringAttr, "") : "";
    bool usable = true;
    // Notes an unusable number but lets parsing go on; the path is discarded after the loops.
    auto number = [&usable](const std::string& token) {
        const double value = StrToDouble(token);
        usable = usable && Usable(value);
        return value;
    };
    if (!segmentText.empty()) {
        // The text is a list of triples: u, v and a letter. "l" or "c" starts a line or curve, "-"
        // adds a point to it. "0,0,l,1,1,-," splits into 7 tokens, 6 of them counted, and gives
        // one line with nodes (0,0) and (1,1).
        const std::vector<std::string> tokens = SplitAtCommas(segmentText);
        // A trailing comma ends the text: it starts no token.
        const std::size_t count = tokens.size() - (tokens.back().empty() ? 1 : 0);
        if (count % 3 != 0)
            damaged_ = true;
        Segment current;
        bool started = false;
        // An incomplete triple at the end is ignored here, having already marked the path damaged.
        for (std::size_t i = 0; i + 2 < count; i += 3) {
            const Point p{number(tokens[i]), number(tokens[i + 1])};
            const std::string letter = Trimmed(tokens[i + 2]);
            if (letter == "-" && started) {
                current.points.push_back(p);
                continue;
            }
            // A first point without a kind starts a line.
            damaged_ = damaged_ || letter == "-";
            // A starting point is a node, and it also closes the segment collected so far.
            nodes_.push_back(p);
            if (!current.points.empty()) {
                segments_.push_back(std::move(current));
                current = Segment{};
            }
            // A letter other than "c" gives a line.
            current.curve = letter == "c";
            current.points.push_back(p);
            started = true;
        }
        if (!current.points.empty()) {
            // Nodes so far are segment starts, so the end of the last segment is added separately.
            nodes_.push_back(current.points.back());
            segments_.push_back(std::move(current));
        }
        // A line needs 2 points and a curve 4; any other number means the text did not match its
        // segments.
        for (const Segment& s : segments_)
            damaged_ = damaged_ || s.points.size() != (s.curve ? 4u : 2u);
    } else if (!pointText.empty()) {
        // The older form has pairs without letters: n points become n nodes joined by n - 1 lines.
        const std::vector<std::string> tokens = SplitAtCommas(pointText);
        const std::size_t count = tokens.size() - (tokens.back().empty() ? 1 : 0);
        damaged_ = count % 2 != 0;
        for (std::size_t i = 0; i + 1 < count; i += 2)
            nodes_.push_back({number(tokens[i]), number(tokens[i + 1])});
        for (std::size_t i = 1; i < nodes_.size(); ++i)
            segments_.push_back({false, {nodes_[i - 1], nodes_[i]}});
    }
    // This also covers an element with neither attribute; it is damaged but has no text to keep.
    if (nodes_.empty())
        damaged_ = true;
    if (!usable) {
        // Nothing of a path with unusable numbers is drawn.
        damaged_ = true;
        nodes_.clear();
        segments_.clear();
    }
    // The text is kept exactly as read, under the name it came from, so saving does not lose a
    // path that could not be understood.
    if (damaged_ && !(segmentText.empty() && pointText.empty())) {
        keptPathName_ = segmentText.empty() ? PointStringAttr : SegmentStringAttr;
        keptPathText_ = segmentText.empty() ? pointText : segmentText;
    }
    PathChanged();
}

XmlElement FreeformShape::WriteXml(XmlDocument& document) {
    XmlElement element = document.CreateElement(ElementName);
    WriteXmlAttributes(element, document);
    SetAttributeBoolIfNot(element, ClosedPathAttr, closedPath_, false);
    // The kept text replaces the segments, even if some of them could be read.
    if (!keptPathName_.empty()) {
        SetAttributeString(element, keptPathName_, keptPathText_);
        kept_.WriteTo(element);
        return element;
    }
    std::string text;
    // A coordinate within MaxCoordinate takes at most 15 characters with its sign and six
    // decimals, so a piece needs up to 35 bytes.
    char piece[96];
    for (const Segment& s : segments_)
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            // The first point carries the segment's kind and the others "-", as ReadPath expects.
            // A line from (0,0) to (1,0) becomes "0.000000,0.000000,l,1.000000,0.000000,-,".
            const char letter = i == 0 ? (s.curve ? 'c' : 'l') : '-';
            std::snprintf(piece, sizeof piece, "%f,%f,%c,", s.points[i].u, s.points[i].v, letter);
            text += piece;
        }
    if (!text.empty())
        SetAttributeString(element, SegmentStringAttr, text);
    kept_.WriteTo(element);
    return element;
}

// ---- presentation import ----

bool FreeformShape::ImportFromPowerPoint(const PptShape& shape, const DrawingSurface& surface,
                                         const PPHelper::ScratchPresentation& scratch) {
    const bool result = ShapeObjBase::ImportFromPowerPoint(shape, surface, scratch);
    // A failure to import the fill is shown to the user but does not stop the path import below.
    // The returned value is the base import's result alone.
    try {
        const PptFillFormat fill = shape.GetFill();
        if (fill.GetVisible() != 0 && fill.GetType() != 1)
            ImportFillPicture(shape, scratch, false);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    ImportFromPowerPoint(shape);
    return result;
}

void FreeformShape::ImportFromPowerPoint(const PptShape& shape) {
    // The old path and its kept text are dropped first; otherwise WriteXml would go on writing the
    // kept text instead of the imported path.
    closedPath_ = false;
    nodes_.clear();
    segments_.clear();
    damaged_ = false;
    keptPathName_.clear();
    keptPathText_.clear();
    try {
        const double left = shape.GetLeft();
        const double top = shape.GetTop();
        const double width = shape.GetWidth();
        const double height = shape.GetHeight();
        const bool flipH = shape.GetHorizontalFlip() != 0;
        const bool flipV = shape.GetVerticalFlip() != 0;
        // A shape without width (or height) is a straight line: its nodes
        // lie on the middle of the box.
        auto fraction = [](double offset, double size) {
            return size != 0.0 && std::isfinite(size) ? offset / size : 0.5;
        };
        const PptShapeNodes nodes = shape.GetNodes();
        const long count = nodes.GetCount();
        Segment current;
        // Begins a segment at p and records p as a node.
        auto start = [&](const Point& p, long segmentType) {
            current = Segment{};
            current.curve = segmentType == CurveSegment;
            current.points.push_back(p);
            nodes_.push_back(p);
        };
        for (long index = 1; index <= count; ++index) {
            const PptShapeNode node = nodes.GetItem(index);
            const Automation::Variant points = node.GetPoints();
            // A node whose points are not a single row of two numbers is skipped.
            if (points.GetType() != Automation::Variant::Type::Array)
                continue;
            const Automation::FloatArray& array = points.ToArray();
            if (array.rows != 1 || array.columns != 2)
                continue;
            // The array counts from 1, and its vertical values grow downwards while v grows
            // upwards. With left 100, width 200, top 50 and height 100, the point (150, 75)
            // becomes u = 0.25 and v = 0.75.
            Point p{fraction(array.At(1, 1) - left, width), 1 - fraction(array.At(1, 2) - top, height)};
            // The path is stored unflipped: mirroring here cancels the mirroring that
            // GetSitePosition applies to a flipped shape.
            if (flipH)
                p.u = 1 - p.u;
            if (flipV)
                p.v = 1 - p.v;
            const long segmentType = node.GetSegmentType();
            if (current.points.empty()) {
                start(p, segmentType);
                continue;
            }
            current.points.push_back(p);
            // The point that completes a segment also starts the next one, whose kind comes from
            // this same node. Two line nodes give one segment and two nodes; four points of a
            // curve give one segment with the first and fourth as nodes.
            if (current.points.size() == (current.curve ? 4u : 2u)) {
                segments_.push_back(current);
                start(p, segmentType);
            }
        }
        // After a completed segment current holds a single point that is already a node, so
        // nothing is added here.
        if (current.points.size() >= 2) {
            nodes_.push_back(current.points.back());
            segments_.push_back(current);
        }
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    // Arrowheads have their own handler, so they are still tried after the path import has failed.
    try {
        ImportPowerPointArrowheads(shape.GetLine(), displayProperties_);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    // The outline is rebuilt before the notification so that whoever reacts to it reads the new
    // path.
    PathChanged();
    Notify(0);
}

} // namespace DmData
