#pragma once
#include "Platform/registry/RegistryStore.h"

namespace DioramixPanel {

// The panel's one option, "autohide" (DWORD under
// Software\Dioramix\PanelOptions): 0 keeps the panel visible, anything else
// lets it slide away at the screen edge. Read afresh each time; failures are
// silent (a failed read counts as 0, a failed write keeps the old value).
class PanelOptions {
public:
    static constexpr const char* Key = "Software\\Dioramix\\PanelOptions";
    static constexpr const char* AutoHide = "autohide";

    explicit PanelOptions(Registry::Store& store) : store_(store) {}

    // Creates the value as 0 when it is missing; a value of any type stays.
    void EnsureAutoHideOption();
    bool ReadAutoHideOption() const;
    void WriteAutoHideOption(bool on);

private:
    Registry::Store& store_;
};

} // namespace DioramixPanel
