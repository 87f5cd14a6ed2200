#pragma once
#include <functional>
#include <string>

// Web pages and help topics, opened in the user's browser.
namespace DmView {

void OpenInBrowser(const std::string& address);
// The program's help page of a topic (help/<topic>.htm beside the program).
void OpenHelpTopic(const std::string& topic);
// Tests see the addresses instead of a browser (empty: the browser).
void SetBrowserOpener(std::function<void(const std::string&)> opener);

} // namespace DmView
