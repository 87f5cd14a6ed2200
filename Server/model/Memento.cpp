/*
 * Neutral defaults: no state is made, nothing is restored, the hint is false.
 */
#include "Server/model/Memento.h"

namespace DmData {

std::unique_ptr<Memento> Memento::CreateFor(DisplayItem*) {
    return nullptr;
}

void Memento::RestoreTo(DisplayItem*) {}

bool Memento::GetNotifyHint() const {
    return false;
}

} // namespace DmData
