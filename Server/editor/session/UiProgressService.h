#pragma once
#include "Server/model/services/ProgressService.h"

#include <memory>

namespace DmView {
class ProgressBox;
}

namespace DmControl {

// Progress in a ProgressBox over the editor's view window, centred and
// topmost. The box is repainted at each step; events are not handled
// meanwhile. Installed with SetProgressService when the user interface
// starts.
class UiProgressService : public ProgressService {
public:
    UiProgressService();
    ~UiProgressService() override;

    void Begin(const std::string& title, int steps) override;
    void Step() override;
    void End() override;

    // The box while one is shown, for tests.
    DmView::ProgressBox* Box() const { return box_.get(); }

private:
    std::unique_ptr<DmView::ProgressBox> box_;
};

} // namespace DmControl
