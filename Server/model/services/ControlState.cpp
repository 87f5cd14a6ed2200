#include "Server/model/services/ControlState.h"

#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/Context.h"

namespace DmView {

ControlState::~ControlState() = default;

const Desktop::CursorShape* ControlState::GetCursor() {
    return nullptr;
}
void ControlState::OnMouseMove(unsigned, int, int) {}
void ControlState::OnLButtonDown(unsigned, int, int) {}
void ControlState::OnLButtonUp(unsigned, int, int) {}
void ControlState::OnLButtonDblClk(unsigned, int, int) {}
void ControlState::OnMButtonDown(unsigned, int, int) {}
void ControlState::OnMButtonUp(unsigned, int, int) {}
bool ControlState::OnMouseWheel(unsigned, int, int, int) {
    return false;
}
void ControlState::OnChar(unsigned, unsigned, unsigned) {}
void ControlState::OnKeyDown(unsigned, unsigned, unsigned) {}
void ControlState::OnKeyUp(unsigned, unsigned, unsigned) {}
bool ControlState::OnSysChar(unsigned, unsigned, unsigned) {
    return false;
}
bool ControlState::OnSysKeyDown(unsigned, unsigned, unsigned) {
    return false;
}
bool ControlState::OnSysKeyUp(unsigned, unsigned, unsigned) {
    return false;
}
void ControlState::OnContextMenu(EditorView*, int, int) {}
void ControlState::OnTimer(unsigned) {}
void ControlState::OnAfterPaint() {}

void ControlState::Enter() {}

void ControlState::Exit() {}

bool ControlState::IsBusy(CommandUi*) {
    return false;
}

bool ControlState::HasChanges() {
    const DmControl::Context* context = &DmControl::Context::Instance();
    const EditorDocument* document = context->GetDocument();
    const EditorView* view = context->GetView();
    return (document && document->IsModified()) || (view && view->WasResized());
}

} // namespace DmView
