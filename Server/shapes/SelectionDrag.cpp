/*
 * Finishes a direct drag of selected items: it picks the selection to act on and turns the drag
 * into either a copy or a move.
 */
#include "Server/shapes/SelectionDrag.h"

#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"

namespace DmData {

SelectionHolder* DragSelectionOf(Scene* scene) {
    if (!scene)
        return nullptr;
    if (DmControl::Context* context = scene->GetContext())
        if (SelectionHolder* selection = context->GetSelection())
            return selection;
    return &scene->GetSelection();
}

void EndSelectionDrag(SelectionHolder& selection, Desktop::Point start, Desktop::Point end,
                      const Vertex& offset, int copyTextId) {
    selection.EndDragDisplay();
    // Only the state of Ctrl at the end of the drag counts, not at its start.
    if (Desktop::SystemKeyboard().IsControlDown()) {
        selection.MoveBy(-offset);
        selection.Duplicate(offset, false, copyTextId);
    } else if (!(start == end)) {
        selection.Translate(offset);
    }
}

} // namespace DmData
