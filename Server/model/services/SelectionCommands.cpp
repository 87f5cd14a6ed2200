/*
 * Holds the pointer to the installed command factory and gives its optional makers a default of
 * null, meaning no command to record. An implementation therefore overrides only those it
 * supports, while the pure virtual makers remain mandatory.
 */
#include "Server/model/services/SelectionCommands.h"

#include "Server/model/services/Command.h"

#include <atomic>

namespace DmData {

namespace {
std::atomic<SelectionCommands*> installed{nullptr};
} // namespace

std::unique_ptr<DmView::Command> SelectionCommands::MakeConvertSlide(SelectionHolder&, Slide*) {
    return nullptr;
}

std::unique_ptr<DmView::Command> SelectionCommands::MakeColor(SelectionHolder&, ColorKind, const Color&) {
    return nullptr;
}

std::unique_ptr<DmView::Command> SelectionCommands::MakeCharFormat(SelectionHolder*, Scene*,
                                                                   const RichText::CharFormat&) {
    return nullptr;
}

std::unique_ptr<DmView::Command> SelectionCommands::MakeParaFormat(SelectionHolder&,
                                                                   const RichText::ParaFormat&) {
    return nullptr;
}

std::unique_ptr<DmView::Command> SelectionCommands::MakeListColors(List&, DisplayItem*, ColorKind) {
    return nullptr;
}

SelectionCommands* SelectionCommands::Get() {
    return installed.load();
}

// Stores the bare pointer without taking ownership, so the object must outlive its installation;
// null uninstalls it.
void SelectionCommands::Install(SelectionCommands* commands) {
    installed.store(commands);
}

} // namespace DmData
