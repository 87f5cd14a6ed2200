/*
 * Shows the progress of a long operation in a box that lives from Begin to End; a Step outside
 * that span does nothing.
 */
#include "Server/editor/session/UiProgressService.h"

#include "Server/editor/dialogs/ProgressBox.h"
#include "Server/model/Context.h"
#include "Server/model/services/EditorInterfaces.h"

#include <QWidget>

namespace DmControl {

UiProgressService::UiProgressService() = default;

UiProgressService::~UiProgressService() = default;

void UiProgressService::Begin(const std::string& title, int steps) {
    QWidget* parent = nullptr;
    // The parent stays null without a context or when the view window is not a widget.
    if (const Context* context = Context::Current())
        parent = dynamic_cast<QWidget*>(context->GetViewWindow());
    box_ = std::make_unique<DmView::ProgressBox>(parent);
    box_->SetCaption(title);
    box_->Center();
    box_->Show();
    // With 5 steps the range is 0 to 5, and each Step advances by one.
    box_->SetRange(0, steps);
    box_->SetStep(1);
    box_->Window().Repaint();
}

void UiProgressService::Step() {
    if (!box_)
        return;
    box_->StepIt();
    box_->Window().Repaint();
}

void UiProgressService::End() {
    box_.reset();
}

} // namespace DmControl
