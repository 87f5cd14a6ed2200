#pragma once
#include "Server/model/Mementos.h"
#include "Server/model/services/Command.h"

namespace DmView {

// A lighting change made directly on the scene: captured before and after,
// undo and redo switch between the two.
class SetLightingCmd : public Command {
public:
    SetLightingCmd();
    explicit SetLightingCmd(DmData::Scene* scene);

    void CaptureBefore() override;
    void CaptureAfter() override;
    void Execute() override;
    void Undo() override;

private:
    void Capture(DmData::LightingMemento& into);
    void Restore(const DmData::LightingMemento& from);

    DmData::LightingMemento before_;
    DmData::LightingMemento after_;
};

} // namespace DmView
