/*
 * Keeps two lighting states by value and writes one or the other to the scene; Execute applies the
 * state from CaptureAfter, so that capture has to come first. Without a scene, captures and
 * restores do nothing.
 */
#include "Server/editor/commands/SetLightingCmd.h"

#include "Server/model/Scene.h"

namespace DmView {

SetLightingCmd::SetLightingCmd() = default;

SetLightingCmd::SetLightingCmd(DmData::Scene* scene) : Command(scene, nullptr) {}

void SetLightingCmd::Capture(DmData::LightingMemento& into) {
    if (DmData::Scene* scene = GetScene())
        into = *scene->CreateLightingMemento();
}

void SetLightingCmd::Restore(const DmData::LightingMemento& from) {
    if (DmData::Scene* scene = GetScene())
        scene->RestoreLightingMemento(from);
}

void SetLightingCmd::CaptureBefore() {
    Capture(before_);
}

void SetLightingCmd::CaptureAfter() {
    Capture(after_);
}

void SetLightingCmd::Execute() {
    Restore(after_);
}

void SetLightingCmd::Undo() {
    Restore(before_);
}

} // namespace DmView
