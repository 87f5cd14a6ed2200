#include "Server/editor/MoveCameraCmd.h"

#include "Server/model/Scene.h"

namespace DmView {

MoveCameraCmd::MoveCameraCmd(const DmData::Camera& before) : before_(before) {}

void MoveCameraCmd::CaptureBefore() {
    if (GetScene())
        after_ = GetScene()->GetCamera();
}

// The scene's item clipboard is left alone: a camera move does not change
// what was copied.
void MoveCameraCmd::Execute() {
    if (GetScene())
        GetScene()->GetCamera() = after_;
}

void MoveCameraCmd::Undo() {
    if (GetScene())
        GetScene()->GetCamera() = before_;
}

} // namespace DmView
