/*
 * Swaps a slide for the group made from its shapes. Execute saves the slide's state, relinks it
 * and, with importShapes_ set, converts it; group_ is kept so that redo restores the same group
 * instead of converting again. Undo reverses the swap, then puts back the text factor and the
 * saved state.
 */
#include "Server/editor/SetSlideCmd.h"

#include "Server/model/Group.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"

namespace DmView {

SetSlideCmd::SetSlideCmd(DmData::Slide* slide, long slideId, bool cropped, bool includeBackground,
                         bool includeMaster, DmData::SelectionHolder* selection)
    : Command(slide ? slide->GetScene() : nullptr, selection), slide_(slide), slideId_(slideId),
      cropped_(cropped), includeBackground_(includeBackground), includeMaster_(includeMaster) {}

SetSlideCmd::~SetSlideCmd() = default;

void SetSlideCmd::Execute() {
    if (!slide_)
        return;
    // Must come before the relink, which changes what the memento is to bring back.
    memento_ = slide_->CreateSlideMemento();
    textFactor_ = slide_->GetTextFactor();
    if (slideId_ != -1) {
        slide_->LinkToSlide(static_cast<int>(slideId_));
        slide_->SetCropped(cropped_);
        slide_->SetIncludeBackground(includeBackground_);
        slide_->SetIncludeMaster(includeMaster_);
    }
    if (!importShapes_)
        return;
    DmData::SelectionHolder* selection = GetSelection();
    if (selection)
        selection->Deselect(slide_);
    if (group_) {
        group_->RestoreToScene(true);
    } else {
        float left = 0, top = 0, right = 0, bottom = 0;
        // Scales the text factor by the visible share of the width: fractions 0.25 to 0.75 leave
        // 0.5, so a factor of 1 becomes 2. The test right > left keeps the divisor above zero.
        if (slide_->GetCropFractions(left, top, right, bottom) && right > left)
            slide_->SetTextFactor(slide_->GetTextFactor() / (right - left));
        group_ = slide_->ConvertToShapes();
    }
    if (!group_)
        return;
    slide_->RemoveFromScene(true);
    if (selection)
        selection->ToggleItem(group_);
}

void SetSlideCmd::Undo() {
    if (!slide_)
        return;
    DmData::SelectionHolder* selection = GetSelection();
    if (importShapes_ && group_) {
        if (selection)
            selection->Deselect(group_);
        group_->RemoveFromScene(true);
        slide_->RestoreToScene(true);
        // Execute deselected the slide, so the toggle selects it.
        if (selection)
            selection->ToggleItem(slide_);
    }
    slide_->SetTextFactor(textFactor_);
    if (memento_)
        slide_->RestoreSlideMemento(*memento_);
}

} // namespace DmView
