#include "Server/editor/commands/MoveCameraCmd.h"

#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"

namespace DmView {

MoveCameraCmd::MoveCameraCmd(const DmData::Camera& before) : before_(before) {}

void MoveCameraCmd::CaptureBefore() {
    if (GetScene())
        after_ = GetScene()->GetCamera();
}

// The selection is cleared (its handles were placed for the other
// camera); the scene's item clipboard is left alone: a camera move does not
// change what was copied.
void MoveCameraCmd::SwitchTo(const DmData::Camera& camera) {
    if (DmData::SelectionHolder* selection = GetSelection())
        selection->Clear();
    if (GetScene())
        GetScene()->GetCamera() = camera;
}

void MoveCameraCmd::Execute() {
    SwitchTo(after_);
}

void MoveCameraCmd::Undo() {
    SwitchTo(before_);
}

} // namespace DmView
