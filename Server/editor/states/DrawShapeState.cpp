/*
 * Turns a left-button drag or a plain click into a rectangle and creates an item of the given kind
 * there with one undoable command. The press stores the start and sets dragging_; from then on
 * Track keeps the overlay rectangle, PrepareOverlay builds the outline at that size and
 * DrawOverlay paints it. The release works out its rectangle afresh from client points, because
 * the overlay's has y up. Control then passes to the ready state, or from a new text box to its
 * text editor.
 */
#include "Server/editor/states/DrawShapeState.h"

#include "Platform/desktop/CursorShape.h"
#include "Server/editor/commands/ExecuteCommand.h"
#include "Server/editor/commands/InsertRemoveCommands.h"
#include "Server/editor/states/ReadyState.h"
#include "Server/model/Context.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/CommandUi.h"
#include "Server/render/outlines/OutlineBuilder.h"
#include "Server/render/outlines/OutlinePreview.h"
#include "Server/shapes/ShapeTypes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

namespace DmView {

namespace {

constexpr int kCrossHairCursor = 165;
constexpr int kPictureKind = 1;
constexpr int kCubeKind = 47;
// A click without a drag: the shape's size in pixels.
constexpr int kClickWidth = 100;
constexpr int kClickHeight = 75;
// A drag shorter than this in both directions counts as a click.
constexpr int kClickTolerance = 5;
constexpr int kOutlineSegments = 100;
constexpr unsigned kInsertShapeText = 3039;
constexpr unsigned kInsertTextBoxText = 3040;
constexpr unsigned kInsertPictureText = 3041;

} // namespace

DrawShapeState::DrawShapeState(int kind) : DrawShapeState(kind, {}, false) {}

DrawShapeState::DrawShapeState(int kind, const std::string& pictureFile, bool pictureOption)
    : kind_(kind), pictureFile_(pictureFile), pictureOption_(pictureOption),
      insertCommand_(DmData::ShapeTypes::GetInstance().GetInsertCommand(kind)) {}

const Desktop::CursorShape* DrawShapeState::GetCursor() {
    return Desktop::LoadCursorShape(kCrossHairCursor);
}

void DrawShapeState::Enter() {
    DmControl::Context::Instance().GetSelection()->Clear();
    SuperimposeState::Enter();
}

void DrawShapeState::OnLButtonDown(unsigned, int x, int y) {
    const Desktop::Point point{x, y};
    press_ = point;
    dragging_ = true;
}

bool DrawShapeState::OnSysKeyDown(unsigned, unsigned, unsigned) {
    return true;
}

// Nothing has been created before the release, so cancelling a drag needs no undo.
void DrawShapeState::OnEscape(int) {
    DmControl::Context& context = DmControl::Context::Instance();
    context.UpdateAllViews();
    context.EnterReadyState(0);
}

void DrawShapeState::OnUpdateModeButton(CommandUi& ui) {
    ui.SetCheck(ui.GetId() == insertCommand_);
}

// Works with y up or y down, as it only mirrors and sorts coordinates; Track uses the one and
// OnLButtonUp the other.
DrawShapeState::Rect DrawShapeState::MakeRect(Desktop::Point start, Desktop::Point end,
                                              unsigned flags) const {
    int dx = end.x - start.x;
    int dy = end.y - start.y;
    if (kind_ == DmData::ShapeTypes::SphereKind || kind_ == kCubeKind || (flags & MkShift)) {
        // The longer side wins and each sign is kept, so the square grows towards the pointer.
        // From (100, 100) to (160, 70) the steps 60 and -30 become 60 and -60, giving (100, 40) to
        // (160, 100).
        const int side = std::max(std::abs(dx), std::abs(dy));
        dx = dx < 0 ? -side : side;
        dy = dy < 0 ? -side : side;
    }
    Desktop::Point first = start;
    // The start becomes the centre and the size doubles: the same drag without the square gives
    // (40, 70) to (160, 130).
    if (flags & MkControl)
        first = {start.x - dx, start.y - dy};
    const Desktop::Point second{start.x + dx, start.y + dy};
    return {std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
            std::max(first.y, second.y)};
}

void DrawShapeState::Track(unsigned flags, Desktop::Point point) {
    if (!dragging_)
        return;
    // Both points are flipped first, so the smaller y, which Rect calls top, is the lower edge on
    // screen. At a viewport height of 600, a drag from y 100 to y 200 gives 500 and 400: bottom
    // 400, height 100.
    const Rect r =
        MakeRect({press_.x, viewportHeight_ - press_.y}, {point.x, viewportHeight_ - point.y}, flags);
    overlayLeft_ = r.left;
    overlayBottom_ = r.top;
    overlayWidth_ = r.right - r.left;
    overlayHeight_ = r.bottom - r.top;
}

void DrawShapeState::PrepareOverlay(DmRenderer::OpenGLRenderingThread&) {
    // Rebuilt at the current overlay size on each call, so the outline fits the rectangle as it is
    // dragged.
    contours_ =
        DmRenderer::BuildShapeOutline(nullptr, kind_, true, overlayWidth_, overlayHeight_, kOutlineSegments);
}

void DrawShapeState::DrawOverlay(std::uint32_t backgroundColour) {
    if (!dragging_)
        return;
    glLoadIdentity();
    SetPenFromBackground(backgroundColour);
    // The options may be null; the flag passed below is then false.
    const DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions();
    // The outline's unit square counts y up: fit it from the top edge down.
    DmRenderer::DrawShapeOutlinePreview(contours_, overlayLeft_, overlayBottom_ + overlayHeight_,
                                        overlayWidth_, -overlayHeight_,
                                        options && options->GetDisableDrawShapeOutlines());
}

void DrawShapeState::OnLButtonUp(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    if (!dragging_)
        return;
    dragging_ = false;
    const bool dragged = !DmData::IsNear(point, press_, kClickTolerance);
    // A click at (200, 150) ends at (300, 225). MakeRect still applies the keys and the kind to
    // it, so Shift or a sphere gives 100 by 100, and Ctrl gives 200 by 150 around the click.
    const Desktop::Point end =
        dragged ? point : Desktop::Point{press_.x + kClickWidth, press_.y + kClickHeight};
    const Rect rect = MakeRect(press_, end, flags);
    DmControl::Context& context = DmControl::Context::Instance();
    if (kind_ == kPictureKind) {
        CreateShape(rect, dragged, kInsertPictureText);
    } else if (kind_ == DmData::ShapeTypes::TextBoxKind || kind_ == DmData::ShapeTypes::FlatTextBoxKind) {
        CreateShape(rect, dragged, kInsertTextBoxText);
        // Typing goes straight into the new text box.
        if (DmData::DisplayItem* box = context.GetSelection()->GetSingleItem()) {
            // The new box is found through the selection, so this relies on the command leaving it
            // selected. Without a single selected item or an editor, the ready state follows as
            // for other shapes.
            ControlState* editor = ReadyState::MakeTextEditor(box, nullptr, 0);
            if (editor) {
                context.SetState(editor);
                // The editor is already the current state here; going on would replace it with the
                // ready state.
                return;
            }
        }
    } else {
        CreateShape(rect, dragged, kInsertShapeText);
    }
    context.EnterReadyState(0);
}

// The picture is set before the command runs. The dragged flag goes along so the command can tell
// a chosen size from the default one.
void DrawShapeState::CreateShape(const Rect& rect, bool dragged, unsigned undoTextId) {
    auto command = std::make_unique<CreateShapeCmd>();
    command->SetShape(kind_, rect.left, rect.top, rect.right, rect.bottom, dragged);
    if (kind_ == kPictureKind)
        command->SetPicture(pictureFile_, pictureOption_);
    ExecuteCommand(std::move(command), undoTextId);
}

} // namespace DmView
