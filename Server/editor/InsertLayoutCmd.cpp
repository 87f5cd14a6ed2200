/*
 * Inserts the slides of a layout into the scene so that they look the same from the scene's camera
 * as from the layout's own. The first Execute loads the layout into a temporary scene, copies its
 * top-level slides and remembers the copies in slides_. Undo takes these out but keeps the
 * pointers, and the next Execute puts the same objects back.
 */
#include "Server/editor/InsertLayoutCmd.h"

#include "Server/editor/SlideLayouts.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/base/Position.h"

namespace DmView {

namespace {

DmData::Vertex Transformed(DmData::Vertex v, const DmData::Matrix& m) {
    v.Transform(m);
    return v;
}

// The position seen from the layout's camera, seen the same from the scene's.
void MoveIntoView(DmData::Slide& slide, const DmData::Matrix& layoutToScene) {
    DmData::Position position;
    slide.GetPosition(position);
    const DmData::Vertex c = position.GetCenter();
    const DmData::Vertex moved = Transformed(c, layoutToScene);
    position.SetCenter(moved);
    // Transform also applies the matrix's translation, so an offset is carried as an end point and
    // the moved centre is subtracted. With a shift of 10 in x, centre 1 and right offset 2 give 13
    // - 11 = 2.
    position.SetRightOffset(Transformed(c + position.GetRightOffset(), layoutToScene) - moved);
    position.SetTopOffset(Transformed(c + position.GetTopOffset(), layoutToScene) - moved);
    position.SetFarOffset(Transformed(c + position.GetFarOffset(), layoutToScene) - moved);
    slide.SetPosition(position);
}

} // namespace

InsertLayoutCmd::InsertLayoutCmd(int layout) : layout_(layout) {}

InsertLayoutCmd::InsertLayoutCmd(DmData::Scene* scene, DmData::SelectionHolder* selection, int layout)
    : Command(scene, selection), layout_(layout) {}

InsertLayoutCmd::~InsertLayoutCmd() = default;

void InsertLayoutCmd::Execute() {
    DmData::Scene* scene = GetScene();
    DmData::SelectionHolder* selection = GetSelection();
    if (!scene)
        return;
    if (!slides_.empty()) {
        for (DmData::DisplayItem* slide : slides_)
            slide->RestoreToScene(true);
        if (selection)
            selection->SelectSet(slides_, false);
        return;
    }
    DmData::Scene layoutScene(false);
    if (!layoutScene.LoadDocumentXml(SlideLayouts::GetDescription(layout_), 0.0, 0.0))
        return;
    DmData::Matrix layoutToScene = layoutScene.GetCamera().GetModelViewMatrix();
    DmData::Matrix sceneInverse = scene->GetCamera().GetModelViewMatrix();
    sceneInverse.Invert();
    // Goes from layout coordinates into the layout's view and from there back through the inverse
    // of the scene's view.
    layoutToScene.Multiply(sceneInverse);
    for (const auto& [id, item] : layoutScene.GetTopLevelItems()) {
        const auto* from = dynamic_cast<const DmData::Slide*>(item);
        if (!from)
            continue;
        // The source slide belongs to the temporary scene, which ends with this call, so its
        // fields are copied into a new slide.
        auto* slide = new DmData::Slide(scene);
        slide->CopyPictureFields(*from);
        MoveIntoView(*slide, layoutToScene);
        scene->AddItem(slide);
        scene->AddTopLevel(slide);
        slides_.insert(slide);
    }
    if (selection)
        selection->Clear();
}

void InsertLayoutCmd::Undo() {
    // Cleared first so that no slide leaves the scene while still selected.
    if (DmData::SelectionHolder* selection = GetSelection())
        selection->Clear();
    for (DmData::DisplayItem* slide : slides_)
        slide->RemoveFromScene(true);
}

} // namespace DmView
