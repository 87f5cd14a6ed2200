#pragma once
#include "Addin/core/AddInUi.h"
#include "Addin/core/ProgramEnvironment.h"
#include "Addin/core/SettingsStore.h"
#include "Addin/core/StringTable.h"
#include "Platform/automation/Dispatch.h"

#include <exception>
#include <filesystem>
#include <string>

namespace DioramixAddIn {

// The add-in's program identifier and registration.
constexpr const char* ProgId = "DioramixAddIn.PP10AddInDesigner";
constexpr const char* ClassId = "{56F4D5A4-DA17-4CDE-8BC1-1BD17547CEBF}";
constexpr const char* FriendlyName = "3D Dioramix";
constexpr const char* Description = "COM Add-in for PowerPoint";
constexpr int LoadBehavior = 3;

// The state the add-in's parts share while it is loaded: the host's
// application object and the add-in instance (while connected), the add-in's
// folder, its texts, the settings store, the desktop and the user interface.
struct AddInContext {
    AddInContext(std::filesystem::path folder, Registry::Store& store, ProgramEnvironment& env, AddInUi& ui)
        : folder(std::move(folder)), settings(store), env(env), ui(ui) {}

    Automation::Dispatch app;
    Automation::Dispatch addInInst;
    std::filesystem::path folder;
    StringTable strings;
    SettingsStore settings;
    ProgramEnvironment& env;
    AddInUi& ui;

    // A message box with the string of that number.
    void Message(int id);
    bool Ask(int id);
    // The error box for an error of `operation`.
    void ShowErrorMessage(const std::string& operation, const std::exception& error);
    void ShowErrorMessage(const std::string& operation);
    // The wait cursor while a program starts; ending twice restores once.
    void BeginWaitCursor();
    void EndWaitCursor();

    // The program files in the add-in's folder.
    std::filesystem::path EditorPath() const;
    std::filesystem::path PanelPath() const;
    // A button face picture in the add-in's folder.
    std::filesystem::path FacePath(const std::string& name) const;

private:
    bool waiting_ = false;
};

} // namespace DioramixAddIn
