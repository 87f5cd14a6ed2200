/*
 * Runs in one of two modes, turning a slide into a group of shapes or giving it a picture, after
 * first recording the slide's state and applying any new link. The group and the stored picture
 * names are kept in the command after the first run, and later runs reuse them instead of
 * converting or exporting again. In shapes mode the slide and the group trade places in the scene
 * and the selection, and Undo reverses that trade before restoring the slide's own state.
 */
#include "Server/editor/commands/SetSlideCmd.h"

#include "Server/model/Group.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/base/FileHelpers.h"

#include <filesystem>

namespace DmView {

namespace {

// Scene units per picture pixel of a fitted picture file.
constexpr double kUnitsPerPixel = 1.0 / 16.5;

} // namespace

SetSlideCmd::SetSlideCmd(DmData::Slide* slide, long slideId, bool cropped, bool includeBackground,
                         bool includeMaster, DmData::SelectionHolder* selection)
    : Command(slide ? slide->GetScene() : nullptr, selection), slide_(slide), slideId_(slideId),
      cropped_(cropped), includeBackground_(includeBackground), includeMaster_(includeMaster) {}

SetSlideCmd::SetSlideCmd(DmData::Slide* slide, const std::string& pictureFile, bool fileLink,
                         DmData::SelectionHolder* selection)
    : Command(slide ? slide->GetScene() : nullptr, selection), slide_(slide), importShapes_(false),
      pictureFromHost_(!fileLink), pictureFile_(pictureFile) {}

SetSlideCmd::~SetSlideCmd() = default;

void SetSlideCmd::Execute() {
    if (!slide_)
        return;
    // Taken before the link and crop flags change, so that Undo gets the earlier ones; the text
    // factor is kept beside the memento.
    memento_ = slide_->CreateSlideMemento();
    textFactor_ = slide_->GetTextFactor();
    // The picture file constructor leaves the id at -1, so this block is skipped there.
    if (slideId_ != -1) {
        slide_->LinkToSlide(static_cast<int>(slideId_));
        slide_->SetCropped(cropped_);
        slide_->SetIncludeBackground(includeBackground_);
        slide_->SetIncludeMaster(includeMaster_);
    }
    if (importShapes_)
        ConvertToShapes();
    else
        SetPicture();
}

void SetSlideCmd::FitToCrop() {
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!slide_->GetCropFractions(left, top, right, bottom))
        return;
    // The axes reach from the centre to an edge, hence the doubling. With a right axis of length 8
    // and a crop from 0.25 to 0.75, the width is 16 and the placed picture is 8 wide.
    const double width = 2.0 * slide_->GetRightAxis().Length();
    const double height = 2.0 * slide_->GetUpAxis().Length();
    slide_->PlacePicture(fitAnchor_, (right - left) * width, (bottom - top) * height);
}

void SetSlideCmd::ConvertToShapes() {
    DmData::SelectionHolder* selection = GetSelection();
    if (selection)
        selection->Deselect(slide_);
    // On redo the group already exists, so neither the fit nor the text factor is worked out a
    // second time.
    if (group_) {
        group_->RestoreToScene(true);
    } else {
        float left = 0, top = 0, right = 0, bottom = 0;
        // Without a fit, the text factor is divided by the cropped share of the width: a crop from
        // 0.25 to 0.75 doubles it. The test of right against left avoids dividing by zero.
        if (slide_->GetCropFractions(left, top, right, bottom)) {
            if (fit_)
                FitToCrop();
            else if (right > left)
                slide_->SetTextFactor(slide_->GetTextFactor() / (right - left));
        }
        group_ = slide_->ConvertToShapes();
    }
    // When the conversion gives no group, the slide stays in the scene, and Undo has only its
    // state to restore.
    if (!group_)
        return;
    slide_->RemoveFromScene(true);
    if (selection)
        selection->ToggleItem(group_);
}

void SetSlideCmd::SetPicture() {
    DmData::Scene* scene = slide_->GetScene();
    if (!pictureFile_.empty()) {
        // The name is empty only until the file has been added, so redo does not add it twice.
        if (pictureName_.empty() && scene)
            pictureName_ = scene->GetPictureStore().AddPicture(pictureFile_, !pictureFromHost_, {});
        // The size stays unused unless the store can give it; a picture 330 pixels wide then
        // becomes 20 units wide.
        int width = 0, height = 0;
        if (!pictureName_.empty() && fit_ && scene &&
            scene->GetPictureStore().GetPictureSize(pictureName_, width, height))
            slide_->PlacePicture(fitAnchor_, width * kUnitsPerPixel, height * kUnitsPerPixel);
    } else if (pictureFromHost_) {
        if (pictureName_.empty())
            pictureName_ = StoreSlidePicture(false);
        // A mask is needed only when the background is left out; otherwise its name stays empty.
        if (slide_->ExcludesBackground() && maskName_.empty())
            maskName_ = StoreSlidePicture(true);
        if (fit_ && slide_->IsCropped())
            FitToCrop();
    }
    // If no picture could be stored, the slide keeps the one it has.
    if (!pictureName_.empty())
        slide_->SetPictureAndMask(pictureName_, maskName_);
}

std::string SetSlideCmd::StoreSlidePicture(bool mask) {
    DmData::Scene* scene = slide_->GetScene();
    const std::string file = DmData::MakeTempFileName();
    std::string name;
    if (scene && slide_->ExportPicture(file, mask))
        name = scene->GetPictureStore().AddPicture(file, false, slide_->GetPictureKey(mask));
    // The temporary file goes whether or not the export worked; the error code keeps a failed
    // removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return name;
}

void SetSlideCmd::Undo() {
    if (!slide_)
        return;
    DmData::SelectionHolder* selection = GetSelection();
    if (importShapes_ && group_) {
        if (selection)
            selection->Deselect(group_);
        // The group is only taken out of the scene, since redo brings the same one back.
        group_->RemoveFromScene(true);
        slide_->RestoreToScene(true);
        if (selection)
            selection->ToggleItem(slide_);
    }
    slide_->SetTextFactor(textFactor_);
    if (memento_)
        slide_->RestoreSlideMemento(*memento_);
}

} // namespace DmView
