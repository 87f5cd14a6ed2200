#pragma once
#include "Server/model/base/Camera.h"
#include "Server/model/services/Command.h"

namespace DmView {

// A camera move already made live: built with the camera as it was before,
// recorded with RecordAndCaptureBefore, whose capture takes the camera as
// it is now.
class MoveCameraCmd : public Command {
public:
    explicit MoveCameraCmd(const DmData::Camera& before);

    void CaptureBefore() override;
    void Execute() override;
    void Undo() override;

private:
    void SwitchTo(const DmData::Camera& camera);

    DmData::Camera before_;
    DmData::Camera after_;
};

} // namespace DmView
