/*
 * Supplies the default by which a selection item contributes no components.
 */
#include "Server/model/SelectionItem.h"

namespace DmData {

SelectionItem::~SelectionItem() = default;

void SelectionItem::CollectComponents(ComponentSet&) {}

} // namespace DmData
