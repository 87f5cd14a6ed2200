/*
 * Marks a component for rebuilding on each notification, and also when a drag shows or hides it.
 */
#include "Server/render/Component.h"

namespace DmRenderer {

void Component::Update(int hint) {
    needsRebuild_ = true;
    lastHint_ = hint;
}

void Component::BeginDragDisplay() {
    visible_ = true;
    Update(0);
}

void Component::EndDragDisplay() {
    visible_ = false;
    Update(0);
}

} // namespace DmRenderer
