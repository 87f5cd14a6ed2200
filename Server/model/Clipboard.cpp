/*
 * Holds clones of copied items in view coordinates and clones them again into a scene on paste.
 * Copying applies the source camera's matrix and pasting the inverse of the target camera's, so
 * items look the same from either view. When the system clipboard is used, the clones also travel
 * through it as scene XML, and lastText_ remembers the description last exchanged so that the same
 * one isn't loaded again.
 */
#include "Server/model/Clipboard.h"

#include "Platform/desktop/Clipboard.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/Scene.h"
#include "Server/model/base/Camera.h"
#include "Server/model/base/TextHelpers.h"
#include "Server/model/services/Renderer.h"

namespace DmData {

namespace {
constexpr const char* DescriptionFormat = "DioramixData";
} // namespace

Clipboard::Clipboard(bool useSystemClipboard)
    : useSystemClipboard_(useSystemClipboard), format_(useSystemClipboard ? DescriptionFormat : "") {}

bool Clipboard::IsEmpty() const {
    if (!topLevelCopies_.empty())
        return false;
    return format_.empty() || GetClipboardText(format_).empty();
}

bool Clipboard::CopyToSystemClipboard() {
    if (format_.empty())
        return false;
    // A scene is what can be saved as XML, so the copies are cloned into a short-lived one; they
    // keep their view coordinates.
    Scene temporary(false);
    std::string plainText;
    for (DisplayItem* copy : topLevelCopies_) {
        if (DisplayItem* clone = copy->Clone(&temporary, &temporary))
            temporary.AddTopLevel(clone);
        plainText += copy->GetPlainTextLine();
    }
    const std::string description = temporary.SaveDocumentXml(TargetFrame{});
    if (!SetClipboardText(description, format_))
        return false;
    // Set only once the description was accepted, so that the next paste uses the copies held
    // here.
    lastText_ = description;
    AddClipboardText(plainText, Desktop::PlainTextFormat);
    return true;
}

bool Clipboard::PasteFromSystemClipboard() {
    if (format_.empty())
        return false;
    const std::string text = GetClipboardText(format_);
    if (text.empty() || text == lastText_)
        return true;
    Scene temporary(false);
    temporary.LoadDocumentXml(text, 0.0, 0.0);
    const std::unique_ptr<ItemSet> items = temporary.CollectTopLevelItems();
    CopyItems(temporary, *items);
    // Must follow CopyItems, whose Clear empties lastText_.
    lastText_ = text;
    return true;
}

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
    // Set after CopyItems, because Clear resets the count to 0.
    pasteCount_ = cut ? 0 : 1;
    if (useSystemClipboard_)
        CopyToSystemClipboard();
}

void Clipboard::PasteInto(Scene& scene) {
    PasteInto(scene, scene.GetSelection());
}

void Clipboard::PasteInto(Scene& scene, SelectionHolder& selection) {
    if (useSystemClipboard_)
        PasteFromSystemClipboard();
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
        // Subtracting the unprojected origin leaves a pure displacement in scene coordinates.
        // After a copy the pastes are shifted by (50, 30), then (100, 60); after a cut the first
        // stays in place.
        const Vertex step = renderer->UnprojectAtDefaultDepth({50 * pasteCount_, 30 * pasteCount_}) -
                            renderer->UnprojectAtDefaultDepth({0, 0});
        selection.MoveBy(step);
    }
    ++pasteCount_;
}

void Clipboard::Clear() {
    topLevelCopies_.clear();
    lastText_.clear();
    // The set is emptied before the deletions, so ownedItems_ holds no dangling pointers while
    // destructors run.
    ItemSet owned;
    owned.swap(ownedItems_);
    for (DisplayItem* item : owned)
        delete item;
    pasteCount_ = 0;
}

} // namespace DmData
