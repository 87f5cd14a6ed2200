/*
 * Loads a layout description into a temporary scene and copies its slides into the real one,
 * keeping them in slides_ for undo and redo.
 */
#include "Server/editor/commands/InsertLayoutCmd.h"

#include "Server/editor/commands/SlideLayouts.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"

namespace DmView {

InsertLayoutCmd::InsertLayoutCmd(int layout) : layout_(layout) {}

InsertLayoutCmd::InsertLayoutCmd(DmData::Scene* scene, DmData::SelectionHolder* selection, int layout)
    : Command(scene, selection), layout_(layout) {}

InsertLayoutCmd::~InsertLayoutCmd() = default;

void InsertLayoutCmd::Execute() {
    DmData::Scene* scene = GetScene();
    DmData::SelectionHolder* selection = GetSelection();
    if (!scene)
        return;
    // Filled slides mean a redo. Undo leaves the set filled for this reason.
    if (!slides_.empty()) {
        for (DmData::DisplayItem* slide : slides_)
            slide->RestoreToScene(true);
        if (selection)
            selection->SelectSet(slides_, false);
        return;
    }
    DmData::Scene layoutScene(false);
    // A failed load leaves slides_ empty, so the next Execute tries the load again and Undo has
    // nothing to remove.
    if (!layoutScene.LoadDocumentXml(SlideLayouts::GetDescription(layout_), 0.0, 0.0))
        return;
    scene->InsertSlidesFrom(slides_, layoutScene);
    if (selection)
        selection->Clear();
}

void InsertLayoutCmd::Undo() {
    if (DmData::SelectionHolder* selection = GetSelection())
        selection->Clear();
    for (DmData::DisplayItem* slide : slides_)
        slide->RemoveFromScene(true);
}

} // namespace DmView
