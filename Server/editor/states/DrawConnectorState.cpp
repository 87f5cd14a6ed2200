/*
 * Collects connector ends from clicks or a drag and keeps for each its area, its projected point
 * and its outline, which the overlay redraws. AddEnd alone appends to those three vectors, so the
 * same index means the same end in each. The first end comes from a button press, later ones from
 * releases. Leaving is what commits: Exit creates the connector once two ends exist, whichever
 * handler asked for the ready state. Pointer positions count y down and projected points count y
 * up, so a free point is flipped before it joins the projected ones.
 */
#include "Server/editor/states/DrawConnectorState.h"

#include "Platform/desktop/CursorShape.h"
#include "Server/editor/commands/ExecuteCommand.h"
#include "Server/editor/commands/InsertRemoveCommands.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/CommandUi.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/components/ConnectorComponent.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/ShapeObjBase.h"

#include <GL/gl.h>

#include <numbers>

namespace DmView {

namespace {

constexpr int kCrossHairCursor = 165;
constexpr int kTargetCursor = 173;
constexpr unsigned kCreateConnectorText = 3042;
// A second click within this many pixels of the first waits for another.
constexpr int kClickTolerance = 5;
// The preview joins every point to the centre of all of them.
constexpr int kCentroidPreview = 4;

DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

} // namespace

DrawConnectorState::DrawConnectorState(int toolCommand)
    : cursor_(Desktop::LoadCursorShape(kCrossHairCursor)), toolCommand_(toolCommand) {}

DrawConnectorState::~DrawConnectorState() = default;

void DrawConnectorState::Enter() {
    Ctx().GetSelection()->Clear();
    Ctx().GetScene()->RefreshPictures();
    SuperimposeState::Enter();
}

// With no end or a single one there is nothing to connect, and the tool leaves no trace in the
// history.
void DrawConnectorState::Exit() {
    SuperimposeState::Exit();
    if (ends_.size() >= 2)
        CreateConnector();
}

// Only the first end is taken on the press, so that a drag gives one end where it starts and one
// where it stops. Later presses do nothing here; their release adds the end.
void DrawConnectorState::OnLButtonDown(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    if (ends_.empty())
        AddEnd(flags, point);
}

void DrawConnectorState::OnLButtonUp(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    // The count is taken before anything is added, so it tells which click this release belongs
    // to.
    const std::size_t n = ends_.size();
    if (n == 0)
        return;
    if (n == 1) {
        // The release of the first click must not become a second end. A press at (100, 100)
        // released at (103, 102) keeps one end and waits; released at (180, 100) it was a drag and
        // adds the second.
        if (DmData::IsNear(point, lastPoint_, kClickTolerance) || !AddEnd(flags, point))
            return;
        // Two ends complete a plain connector, and leaving creates it through Exit.
        if (!multiplePoints_)
            Ctx().EnterReadyState(0);
        return;
    }
    // Here a release adds a further end; when no area can be made for it, collecting stops.
    if (!AddEnd(flags, point) && multiplePoints_)
        Ctx().EnterReadyState(0);
}

void DrawConnectorState::OnKeyDown(unsigned key, unsigned, unsigned) {
    if (key == VkMenu)
        SetSnapping(false);
}

// Snapping follows the Alt flag of the key message in both system key handlers: off while the flag
// is set, on again once it is clear.
bool DrawConnectorState::OnSysKeyDown(unsigned, unsigned, unsigned keyFlags) {
    SetSnapping(!IsAltContext(keyFlags));
    return true;
}

bool DrawConnectorState::OnSysKeyUp(unsigned, unsigned, unsigned keyFlags) {
    SetSnapping(!IsAltContext(keyFlags));
    return true;
}

// Esc ends the collecting but goes through Exit too, so two or more chosen ends still become a
// connector.
void DrawConnectorState::OnEscape(int) {
    Ctx().EnterReadyState(0);
}

void DrawConnectorState::OnUpdateModeButton(CommandUi& ui) {
    ui.SetCheck(ui.GetId() == toolCommand_);
}

// Switching the option off with two or more ends finishes at once; with fewer, the tool goes on
// and stops at the second end.
void DrawConnectorState::SetMultiplePoints(bool multiple) {
    multiplePoints_ = multiple;
    if (!multiple && ends_.size() >= 2)
        Ctx().EnterReadyState(0);
}

// The command gets borrowed pointers in the order of the clicks. ends_ keeps owning the areas, so
// it must not change before the call returns.
void DrawConnectorState::CreateConnector() {
    std::vector<const DmData::Area*> ends;
    for (const auto& end : ends_)
        ends.push_back(end.get());
    ExecuteCommand(std::make_unique<CreateConnectorCmd>(toolCommand_, ends), kCreateConnectorText);
}

// An area under the pointer wins, and Shift has no say in it, since the unconstrained point is
// looked up. Only a free end is constrained. The result is null when there is no area and no
// renderer to place a free end.
std::unique_ptr<DmData::Area> DrawConnectorState::MakeArea(unsigned flags, Desktop::Point point) {
    if (DmData::Area* area = Ctx().GetScene()->CreateConnectionAreaAt(point, !snapping_))
        return std::unique_ptr<DmData::Area>(area);
    const DmRenderer::Renderer* renderer = Ctx().GetRenderer();
    if (!renderer)
        return nullptr;
    return std::make_unique<DmData::Area>(*renderer, ConstrainPoint(point, flags));
}

Desktop::Point DrawConnectorState::ConstrainPoint(Desktop::Point point, unsigned flags) const {
    // pi / 12 is 15 degrees. From (100, 100), a pointer at (200, 110) lies about 6 degrees off the
    // horizontal and so comes out near (200, 100).
    if (!ends_.empty() && (flags & MkShift))
        return DmData::SnapDirection(lastPoint_, point, std::numbers::pi / 12);
    return point;
}

Desktop::Point DrawConnectorState::ProjectArea(const DmData::Area& area) const {
    return Ctx().GetRenderer()->Project(area.GetPosition());
}

std::vector<Desktop::Point> DrawConnectorState::ProjectOutline(const DmData::Area& area) const {
    std::vector<Desktop::Point> points;
    for (const DmData::Vertex& v : area.GetPoints())
        points.push_back(Ctx().GetRenderer()->Project(v));
    return points;
}

// Both projections are made before the area is moved into ends_, as the local pointer is null
// afterwards. They are taken once and stay as they were at the click.
bool DrawConnectorState::AddEnd(unsigned flags, Desktop::Point point) {
    std::unique_ptr<DmData::Area> area = MakeArea(flags, point);
    if (!area)
        return false;
    endPoints_.push_back(ProjectArea(*area));
    endOutlines_.push_back(ProjectOutline(*area));
    ends_.push_back(std::move(area));
    // Kept in client pixels as the pointer gave it, since later pointer positions are compared
    // with it.
    lastPoint_ = point;
    return true;
}

// What the pointer would hit depends on snapping_, so the views and the cursor are stirred at
// once, even if the mouse rests.
void DrawConnectorState::SetSnapping(bool snapping) {
    snapping_ = snapping;
    Ctx().UpdateAllViews();
    DmData::NudgeCursor();
}

// Works out what the next click would hit, for the overlay only. The markers are rebuilt on each
// call, so they belong to the item now under the pointer.
void DrawConnectorState::Track(unsigned flags, Desktop::Point point) {
    siteMarkers_.clear();
    DmData::Scene* scene = Ctx().GetScene();
    const DmRenderer::Renderer* renderer = Ctx().GetRenderer();
    DmData::DisplayItem* item = scene->ConnectableItemAt(point);
    if (auto* shape = dynamic_cast<DmData::ShapeObjBase*>(item))
        for (int i = 0; i < shape->GetSiteCount(); ++i)
            siteMarkers_.push_back(renderer->Project(shape->GetCenter() + shape->GetSitePosition(i)));
    if (item) {
        // This area lives just long enough to be projected; the click makes its own in MakeArea.
        const std::unique_ptr<DmData::Area> area(item->CreateConnectionArea(point, !snapping_));
        if (area) {
            currentPoint_ = ProjectArea(*area);
            hoveredOutline_ = ProjectOutline(*area);
            cursor_ = Desktop::LoadCursorShape(kTargetCursor);
            return;
        }
    }
    const Desktop::Point p = ConstrainPoint(point, flags);
    // The constraint needs both points with y down, so the flip comes after it: at a viewport
    // height of 600, y 150 becomes 450.
    currentPoint_ = {p.x, viewportHeight_ - p.y};
    hoveredOutline_.clear();
    cursor_ = Desktop::LoadCursorShape(kCrossHairCursor);
}

void DrawConnectorState::DrawPolygon(const std::vector<Desktop::Point>& points, bool filled) {
    // An empty outline draws nothing, so DrawOverlay can pass hoveredOutline_ without a test.
    if (points.size() < 2)
        return;
    glBegin(filled ? GL_POLYGON : GL_LINE_LOOP);
    for (const Desktop::Point& p : points)
        glVertex2i(p.x, p.y);
    glEnd();
}

void DrawConnectorState::DrawOverlay(std::uint32_t) {
    glLoadIdentity();
    for (const Desktop::Point& m : siteMarkers_) {
        // Seven pixels across, from 3 left of the site to 3 right of it. Filled first and outlined
        // after, so the black edge stays on top.
        const std::vector<Desktop::Point> octagon = {
            {m.x - 1, m.y - 3}, {m.x + 1, m.y - 3}, {m.x + 3, m.y - 1}, {m.x + 3, m.y + 1},
            {m.x + 1, m.y + 3}, {m.x - 1, m.y + 3}, {m.x - 3, m.y + 1}, {m.x - 3, m.y - 1}};
        glColor4ub(255, 255, 0, 255);
        DrawPolygon(octagon, true);
        glColor4ub(0, 0, 0, 255);
        DrawPolygon(octagon, false);
    }
    glEnable(GL_LINE_STIPPLE);
    glColor4ub(255, 255, 255, 255);
    // The pattern alternates single bits and the factor stretches each to four pixels; the
    // outlines below use two.
    glLineStipple(4, 0xAAAA);
    // A copy, so the pointer counts as a provisional last end without being stored.
    std::vector<Desktop::Point> points = endPoints_;
    points.push_back(currentPoint_);
    DmRenderer::DrawConnectorPreview(kCentroidPreview, points);
    glColor4ub(0, 255, 255, 255);
    glLineStipple(2, 0xAAAA);
    glLineWidth(3.0f);
    for (const auto& outline : endOutlines_)
        DrawPolygon(outline, false);
    DrawPolygon(hoveredOutline_, false);
    // Line width and stipple are lasting OpenGL state and would carry over into whatever is drawn
    // next.
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
}

} // namespace DmView
