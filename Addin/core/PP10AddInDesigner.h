#pragma once
#include "Addin/core/AddInContext.h"
#include "Addin/core/Toolbar.h"
#include "Addin/core/basCommands.h"
#include "Platform/office/host/AddInInterface.h"

#include <array>

namespace DioramixAddIn {

// The add-in: connected by the host, it builds its toolbar (and the menu
// entries for hosts before version 12), keeps the buttons' enabled states
// with the view and selection, runs the commands of its buttons, opens a
// picture on a double-click and holds the host's frame while an edit is
// under way.
class PP10AddInDesigner : public Office::AddIn {
public:
    PP10AddInDesigner(std::filesystem::path folder, Registry::Store& store, ProgramEnvironment& env,
                      AddInUi& ui);

    void OnConnection(const Automation::Dispatch& application, Office::ConnectMode mode,
                      const Automation::Dispatch& addInInstance) override;
    void OnDisconnection(Office::DisconnectMode mode) override;
    void WindowActivate(const Automation::Dispatch& presentation,
                        const Automation::Dispatch& window) override;
    void WindowSelectionChange(const Automation::Dispatch& selection) override;
    void PresentationOpen(const Automation::Dispatch& presentation) override;
    void PresentationClose(const Automation::Dispatch& presentation) override;
    void WindowBeforeDoubleClick(const Automation::Dispatch& selection, bool& cancel) override;
    void ButtonClick(const Automation::Dispatch& control, bool& cancelDefault) override;
    bool FilterFrameMessage(Office::FrameMessage message) override;

    // Runs one button's command as its click does.
    void RunCommand(Button button);
    void RefreshButtonStates(bool closing);
    void CreateToolbar();
    void CreateToolsMenu();

    bool IsConnected() const { return connected_; }
    int PowerPointVersion() const { return version_; }
    AddInContext& Context() { return c_; }

private:
    Automation::Dispatch AddToolbarButton(const ButtonSpec& spec);
    Automation::Dispatch AddMenuItem(const Automation::Dispatch& popup, const std::string& caption,
                                     const std::string& tag);
    void SetButtonFace(const Automation::Dispatch& button, const std::string& name);
    void DeleteCommandBar(const std::string& name);
    void SaveToolbarPosition();
    void RestoreToolbarPosition();
    std::string ApplicationName();
    void Release();
    // Runs an event handler; an error goes to stderr, never into the host.
    template <class F> void Guarded(const char* event, F body);

    AddInContext c_;
    basCommands commands_;
    Automation::Dispatch toolbar_;
    std::array<Automation::Dispatch, ButtonCount> buttons_;
    std::array<Automation::Dispatch, ButtonCount> menuItems_;
    Automation::Dispatch toolsPopup_;
    Automation::Dispatch newSlideMenuItem_;
    int version_ = 0;
    bool beforeVersion12_ = false;
    bool firstActivationDone_ = false;
    bool connected_ = false;
};

} // namespace DioramixAddIn
