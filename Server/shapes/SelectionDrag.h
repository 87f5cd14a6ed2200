#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/model/base/Vertex.h"

namespace DmData {

class Scene;
class SelectionHolder;

// What the items' direct drags share: the selection they move and the end
// of a drag.

// The context's selection, else the scene's; null without a scene.
SelectionHolder* DragSelectionOf(Scene* scene);
// Ends the drag display. With Ctrl held the selection goes back and a copy
// is made at the offset (also at offset zero) under the undo text;
// otherwise the move is recorded unless the drag ended where it began.
void EndSelectionDrag(SelectionHolder& selection, Desktop::Point start, Desktop::Point end,
                      const Vertex& offset, int copyTextId);

} // namespace DmData
