/*
 * Converts a PowerPoint slide's shapes into scene items through a temporary group that is
 * dissolved at once. The first Execute fetches the slide, imports into the group and keeps the
 * pointer in group_. Undo re-forms that group to remove everything with it, and a later Execute
 * restores and dissolves it again. ImportSlide runs the command before it hands it to the history.
 */
#include "Server/editor/commands/ImportShapesCmd.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/Group.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/shapes/SurfaceImport.h"

namespace DmView {

ImportShapesCmd::ImportShapesCmd(bool useOriginals, bool includeMaster, bool flatKinds, long slideId)
    : useOriginals_(useOriginals), includeMaster_(includeMaster), flatKinds_(flatKinds), slideId_(slideId) {}

ImportShapesCmd::ImportShapesCmd(DmData::Scene* scene, DmData::SelectionHolder* selection, bool useOriginals,
                                 bool includeMaster, bool flatKinds, long slideId)
    : Command(scene, selection), useOriginals_(useOriginals), includeMaster_(includeMaster),
      flatKinds_(flatKinds), slideId_(slideId) {}

ImportShapesCmd::~ImportShapesCmd() = default;

void ImportShapesCmd::Execute() {
    DmData::Scene* scene = GetScene();
    // Tested before ran_, so a redo still gets through after the first run has set that flag.
    if (group_) {
        group_->RestoreToScene(true);
        group_->Ungroup(nullptr);
        return;
    }
    if (ran_ || !scene)
        return;
    // Set before the import starts, so a failed attempt isn't repeated. Without a scene the flag
    // stays false and a later call can still try.
    ran_ = true;
    const PptApplication app = PPHelper::GetApplication();
    PptSlide slide;
    try {
        if (!app.IsEmpty()) {
            if (slideId_ == -1) {
                PptMaster master;
                PPHelper::GetCurrentSlide(app, slide, master);
            } else
                slide = PPHelper::GetSlideByID(app, slideId_);
        }
    } catch (const Automation::Exception&) {
        // Both failures end as an empty slide, as does an empty application, so one check below
        // reports them all.
        slide = PptSlide();
    } catch (const PPHelper::PPSlideNotFound&) {
        slide = PptSlide();
    }
    DmRenderer::Renderer* renderer = scene->GetRenderer();
    if (slide.IsEmpty() || !renderer) {
        DmControl::GetMessageBoxService().ShowMessage(NoSlideText, DmControl::MbOk | DmControl::MbIconError);
        return;
    }
    // Held by unique_ptr until the import succeeds with at least one child; on an early return the
    // group is destroyed and group_ stays null.
    auto group = std::make_unique<DmData::Group>(scene);
    DmData::DrawingSurface surface = renderer->GetDrawingSurface();
    DmData::SurfaceImport import(surface);
    if (!import.ImportSlide(scene, group.get(), useOriginals_, false, includeMaster_, !flatKinds_, app,
                            slide) ||
        group->GetChildCount() == 0)
        return;
    group_ = group.release();
    scene->AddItem(group_);
    scene->AddTopLevel(group_);
    group_->FinishGrouping();
    group_->Ungroup(nullptr);
}

void ImportShapesCmd::Undo() {
    if (DmData::SelectionHolder* selection = GetSelection())
        selection->Clear();
    if (!group_)
        return;
    // Regrouping has to come first: the shapes stand alone after Execute, and removing the group
    // takes them along only as its members.
    group_->Regroup();
    group_->RemoveFromScene(true);
}

bool ImportShapesCmd::ImportSlide(CommandHistory& history, std::unique_ptr<ImportShapesCmd> command) {
    command->Execute();
    // On failure the command is destroyed when this function returns; otherwise ownership moves to
    // the history.
    if (!command->HasImported())
        return false;
    history.Record(std::move(command), UndoNameId);
    return true;
}

} // namespace DmView
