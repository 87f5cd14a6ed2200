#include "Panel/core/PanelOptions.h"

namespace DioramixPanel {

void PanelOptions::EnsureAutoHideOption() {
    if (store_.QueryValue(Key, AutoHide))
        return;
    store_.SetDword(Key, AutoHide, 0);
}

bool PanelOptions::ReadAutoHideOption() const {
    const auto value = store_.GetValue(Key, AutoHide);
    // A value of another type cannot be read as the number: off.
    if (!value || value->type != Registry::ValueType::Dword)
        return false;
    return value->dword != 0;
}

void PanelOptions::WriteAutoHideOption(bool on) {
    store_.SetDword(Key, AutoHide, on ? 1 : 0);
}

} // namespace DioramixPanel
