#pragma once
#include <functional>
#include <string>

// Web pages and help topics, opened in the user's browser.
namespace DmView {

void OpenInBrowser(const std::string& address);
// A page shipped with the program (a path under the program's folder, such
// as "help/index.htm"); a missing page is reported in a message box. False
// when the page is missing.
bool OpenProgramPage(const std::string& relative);
// The program's help page of a topic (help/<topic>.htm beside the program).
void OpenHelpTopic(const std::string& topic);
// Tests see the addresses instead of a browser (empty: the browser).
void SetBrowserOpener(std::function<void(const std::string&)> opener);
// Tests look for the pages in another folder (empty: the program's).
void SetProgramPageFolder(std::string folder);

} // namespace DmView
