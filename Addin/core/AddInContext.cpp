/*
 * Gives the add-in's parts one way to show numbered texts and errors, switch the wait cursor and
 * find files in the add-in's folder.
 */
#include "Addin/core/AddInContext.h"

#include "Addin/signals/ProgramSignals.h"
#include "Platform/automation/DispatchException.h"

namespace DioramixAddIn {

void AddInContext::Message(int id) {
    ui.ShowMessage(strings.Get(id), AddInTitle);
}

bool AddInContext::Ask(int id) {
    return ui.AskYesNo(strings.Get(id), AddInTitle);
}

void AddInContext::ShowErrorMessage(const std::string& operation, const std::exception& error) {
    std::string description = error.what();
    std::int32_t number = Automation::Status::Fail;
    // A DispatchException supplies its own description and code; an OleException supplies only a
    // status, so the text stays what(). Other errors keep the number Fail.
    if (const auto* d = dynamic_cast<const Automation::DispatchException*>(&error)) {
        description = d->GetDescription();
        number = d->GetCode();
    } else if (const auto* o = dynamic_cast<const Automation::OleException*>(&error))
        number = o->GetStatus();
    const ErrorBox box = MakeErrorBox(operation, description, number);
    ui.ShowMessage(box.text, box.title);
}

void AddInContext::ShowErrorMessage(const std::string& operation) {
    ShowErrorMessage(operation, std::runtime_error("Unknown error"));
}

void AddInContext::BeginWaitCursor() {
    // The flag lets only the first of repeated calls through, so SetWaitCursor gets true and false
    // in turn.
    if (waiting_)
        return;
    waiting_ = true;
    ui.SetWaitCursor(true);
}

void AddInContext::EndWaitCursor() {
    if (!waiting_)
        return;
    waiting_ = false;
    ui.SetWaitCursor(false);
}

std::filesystem::path AddInContext::EditorPath() const {
    return folder / ProgramSignals::EditorProgram;
}

std::filesystem::path AddInContext::PanelPath() const {
    return folder / ProgramSignals::PanelProgram;
}

// Only builds the path; SetButtonFace checks that the file exists.
std::filesystem::path AddInContext::FacePath(const std::string& name) const {
    return folder / "faces" / (name + ".xpm");
}

} // namespace DioramixAddIn
