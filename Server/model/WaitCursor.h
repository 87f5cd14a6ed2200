#pragma once
#include "Server/model/Context.h"
#include "Server/model/services/EditorInterfaces.h"

namespace DmData {

// The wait cursor over the context's view for the life of the object;
// nothing without a context or view.
class WaitCursor {
public:
    explicit WaitCursor(DmControl::Context* context) : view_(context ? context->GetView() : nullptr) {
        if (view_)
            view_->ShowWaitCursor();
    }
    ~WaitCursor() {
        if (view_)
            view_->RemoveWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    DmView::EditorView* view_;
};

} // namespace DmData
