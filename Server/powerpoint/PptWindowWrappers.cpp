/*
 * Connects code with what the user sees: open windows, their panes, the slide on view and the
 * current selection. Each method makes one call by member name and wraps an object result, so a
 * path such as window, selection, shape range costs one call per step. The user can act between
 * two steps, so results describe the moment of the call.
 */
#include "Server/powerpoint/PptWindowWrappers.h"

#include "Server/powerpoint/PptShapeWrappers.h"
#include "Server/powerpoint/PptSlideWrappers.h"
#include "Server/powerpoint/PptTextWrappers.h"

long PptDocumentWindows::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Positions start at 1 and PowerPoint lists the active window first, so a number can mean another
// window after a switch. With no window open, GetCount is 0 and there is nothing to fetch.
PptDocumentWindow PptDocumentWindows::GetItem(long arg1) const {
    return PptDocumentWindow(Wrap(Invoke("Item", Automation::CallKind::Call,
                                         {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

PptSelection PptDocumentWindow::GetSelection() const {
    return PptSelection(Wrap(Invoke("Selection", Automation::CallKind::Get, {})));
}

PptView PptDocumentWindow::GetView() const {
    return PptView(Wrap(Invoke("View", Automation::CallKind::Get, {})));
}

PptPane PptDocumentWindow::GetActivePane() const {
    return PptPane(Wrap(Invoke("ActivePane", Automation::CallKind::Get, {})));
}

PptPanes PptDocumentWindow::GetPanes() const {
    return PptPanes(Wrap(Invoke("Panes", Automation::CallKind::Get, {})));
}

// Turns a slide position in points into a screen position in whole pixels, so zoom, scrolling and
// window place all affect it. Convert again after any of them changes.
long PptDocumentWindow::ConvertPointsToScreenPixelsX(float arg1) const {
    return Invoke("PointsToScreenPixelsX", Automation::CallKind::Call, {Automation::Variant::Double(arg1)})
        .ToLong();
}

// The vertical partner of the X conversion. For a size, convert both edges and subtract, because
// one result includes the window's offset.
long PptDocumentWindow::ConvertPointsToScreenPixelsY(float arg1) const {
    return Invoke("PointsToScreenPixelsY", Automation::CallKind::Call, {Automation::Variant::Double(arg1)})
        .ToLong();
}

long PptDocumentWindow::GetViewType() const {
    return Invoke("ViewType", Automation::CallKind::Get, {}).ToLong();
}

// A new view type can change the panes and the selection, so fetch those again afterwards.
void PptDocumentWindow::SetViewType(long arg1) const {
    Invoke("ViewType", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

PptPane PptPanes::GetItem(long arg1) const {
    return PptPane(Wrap(Invoke("Item", Automation::CallKind::Call,
                               {Automation::Variant::Long(static_cast<std::int32_t>(arg1))})));
}

long PptPanes::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// Gives the pane the focus; commands that act on the active pane depend on it.
void PptPane::Activate() const {
    Invoke("Activate", Automation::CallKind::Call, {});
}

long PptPane::GetViewType() const {
    return Invoke("ViewType", Automation::CallKind::Get, {}).ToLong();
}

PptSlide PptView::GetSlide() const {
    return PptSlide(Wrap(Invoke("Slide", Automation::CallKind::Get, {})));
}

// Takes the position from PptSlide::GetSlideIndex, not the identifier from GetSlideID.
void PptView::GotoSlide(long arg1) const {
    Invoke("GotoSlide", Automation::CallKind::Call,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptSelection::Unselect() const {
    Invoke("Unselect", Automation::CallKind::Call, {});
}

// PowerPoint answers 0 for nothing, 1 for slides, 2 for shapes and 3 for text. Check it before the
// two getters below, which raise an error in PowerPoint when the selection does not suit them.
long PptSelection::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// Suits a selection of shapes, and also one of text, where it gives the shape that holds the text.
PptShapeRange PptSelection::GetShapeRange() const {
    return PptShapeRange(Wrap(Invoke("ShapeRange", Automation::CallKind::Get, {})));
}

// With type 3 this is the marked text, which has length 0 when there is only an insertion point.
PptTextRange PptSelection::GetTextRange() const {
    return PptTextRange(Wrap(Invoke("TextRange", Automation::CallKind::Get, {})));
}
