#include "Server/model/Clipboard.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/Scene.h"
#include "Server/model/base/Camera.h"
#include "Server/model/services/Renderer.h"

namespace DmData {

Clipboard::Clipboard(bool useSystemClipboard) : useSystemClipboard_(useSystemClipboard) {}

Clipboard::~Clipboard() {
    Clear();
}

void Clipboard::AddItem(DisplayItem* item) {
    if (item)
        ownedItems_.insert(item);
}

void Clipboard::CopyItems(Scene& scene, const ItemSet& items) {
    Clear();
    const Matrix m = scene.GetCamera().GetModelViewMatrix();
    for (DisplayItem* item : items) {
        DisplayItem* copy = item ? item->Clone(&scene, this) : nullptr;
        if (!copy)
            continue;
        copy->Transform(m);
        topLevelCopies_.insert(copy);
    }
}

void Clipboard::Copy(Scene& scene, const ItemSet& items, bool cut) {
    CopyItems(scene, items);
    pasteCount_ = cut ? 0 : 1;
}

void Clipboard::PasteInto(Scene& scene) {
    PasteInto(scene, scene.GetSelection());
}

void Clipboard::PasteInto(Scene& scene, SelectionHolder& selection) {
    if (topLevelCopies_.empty())
        return;
    selection.Clear();
    Matrix inverse = scene.GetCamera().GetModelViewMatrix();
    inverse.Invert();
    for (DisplayItem* copy : topLevelCopies_) {
        DisplayItem* clone = copy->Clone(&scene, &scene);
        if (!clone)
            continue;
        scene.AddTopLevel(clone);
        clone->Transform(inverse);
        selection.ToggleItem(clone);
    }
    DmRenderer::Renderer* renderer = scene.GetRenderer();
    if (pasteCount_ != 0 && renderer) {
        const Vertex step = renderer->UnprojectAtDefaultDepth({50 * pasteCount_, 30 * pasteCount_}) -
                            renderer->UnprojectAtDefaultDepth({0, 0});
        selection.MoveBy(step);
    }
    ++pasteCount_;
}

void Clipboard::Clear() {
    topLevelCopies_.clear();
    ItemSet owned;
    owned.swap(ownedItems_);
    for (DisplayItem* item : owned)
        delete item;
    pasteCount_ = 0;
}

} // namespace DmData
