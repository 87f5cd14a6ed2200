#pragma once
#include <string>

namespace Registry {
class Store;
}

namespace DioramixAddIn {

// The add-in's registration for the current user: the host's add-in list
// entry (friendly name, description, load behaviour 3, the library's path)
// and the class and program identifiers. Unregistering removes all of it.
// Both return false, with the reason in `error`, when the store fails.
bool RegisterAddIn(Registry::Store& store, const std::string& libraryPath, std::string& error);
bool UnregisterAddIn(Registry::Store& store, std::string& error);

// The host's add-in list entry of this add-in.
std::string AddInKey();

} // namespace DioramixAddIn
