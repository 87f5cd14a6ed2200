/*
 * Writes and removes the registry entries that tell the host about the add-in: its line in the
 * add-in list, and the program and class keys that name each other and the library. Registering
 * sets all values within one store update, while unregistering deletes three keys one after
 * another.
 */
#include "Addin/core/Registration.h"

#include "Addin/core/AddInContext.h"
#include "Platform/registry/RegistryStore.h"

namespace DioramixAddIn {

namespace {
const std::string ProgIdKey = std::string("Software\\Classes\\") + ProgId;
const std::string ClassKey = std::string("Software\\Classes\\CLSID\\") + ClassId;
} // namespace

std::string AddInKey() {
    return std::string("Software\\Microsoft\\Office\\PowerPoint\\Addins\\") + ProgId;
}

bool RegisterAddIn(Registry::Store& store, const std::string& libraryPath, std::string& error) {
    const Registry::Status status = store.Update([&](Registry::KeyNode& root, bool& changed) {
        auto set = [&](const std::string& key, const std::string& name, Registry::Value value) {
            root.CreateKey(key).SetValue(name, value);
        };
        set(AddInKey(), "FriendlyName", Registry::Value::Sz(FriendlyName));
        set(AddInKey(), "Description", Registry::Value::Sz(Description));
        set(AddInKey(), "LoadBehavior", Registry::Value::Dword(LoadBehavior));
        set(AddInKey(), "Path", Registry::Value::Sz(libraryPath));
        set(ProgIdKey + "\\CLSID", "", Registry::Value::Sz(ClassId));
        set(ClassKey + "\\ProgID", "", Registry::Value::Sz(ProgId));
        set(ClassKey + "\\InprocServer32", "", Registry::Value::Sz(libraryPath));
        // Set on every run, even when the values are the same as before, so registering again
        // counts as a change too.
        changed = true;
        return Registry::Status::Ok;
    });
    if (status != Registry::Status::Ok) {
        error = "the settings store " + store.File().string() + " could not be written";
        return false;
    }
    return true;
}

bool UnregisterAddIn(Registry::Store& store, std::string& error) {
    // Only Failed ends the loop, and the keys after it are then not tried. Any other status goes
    // on to the next key.
    for (const std::string& key : {AddInKey(), ProgIdKey, ClassKey})
        if (store.DeleteKey(key) == Registry::Status::Failed) {
            error = "the settings store " + store.File().string() + " could not be written";
            return false;
        }
    return true;
}

} // namespace DioramixAddIn
