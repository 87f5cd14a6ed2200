/*
 * Creates one slide item, places it by a reference slide chosen at construction, and takes it out
 * or restores it on undo and redo.
 */
#include "Server/editor/commands/InsertSlideCmd.h"

#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"

namespace DmView {

// Fixed here, so selection changes between construction and Execute don't alter the placement.
InsertSlideCmd::InsertSlideCmd() : reference_(GetSelection() ? GetSelection()->GetFirstSlide() : nullptr) {}

InsertSlideCmd::InsertSlideCmd(DmData::Scene* scene, DmData::SelectionHolder* selection)
    : Command(scene, selection), reference_(selection ? selection->GetFirstSlide() : nullptr) {}

InsertSlideCmd::~InsertSlideCmd() = default;

void InsertSlideCmd::Execute() {
    DmData::Scene* scene = GetScene();
    if (!scene)
        return;
    if (slide_) {
        slide_->RestoreToScene(true);
    } else {
        slide_ = new DmData::Slide(scene);
        scene->AddItem(slide_);
        scene->AddTopLevel(slide_);
        if (reference_) {
            // The normal is read after the position is set, as it gives both direction and
            // distance. With a normal of (0, 0, 5) the slide moves by (0, 0, 5) here, and by (0,
            // 0, -10) in the other branch.
            slide_->CopyPositionFrom(*reference_);
            slide_->MoveBy(slide_->GetNormal());
        } else {
            slide_->UpdateGeometry();
            slide_->MoveBy(slide_->GetNormal() * -2.0);
        }
    }
    if (DmData::SelectionHolder* selection = GetSelection())
        selection->Select(slide_, false);
}

void InsertSlideCmd::Undo() {
    DmData::SelectionHolder* selection = GetSelection();
    if (selection)
        selection->Clear();
    if (slide_)
        slide_->RemoveFromScene(true);
    if (selection)
        selection->SelectSet({}, false);
}

} // namespace DmView
