/*
 * Sends addresses to an installed opener function or, when there is none, to the desktop's URL
 * handler. Shipped pages are first looked up on disk and turned into file URLs, then take the same
 * route, so an opener sees them too. The opener and the page folder are process-wide and stay
 * until they are set again.
 */
#include "Server/editor/dialogs/ShellBrowser.h"

#include "Server/model/MessageBoxService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace DmView {

namespace {

// Built on first use, so a setter called during another file's static initialisation still finds
// it ready.
std::function<void(const std::string&)>& BrowserOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

std::string& PageFolder() {
    static std::string folder;
    return folder;
}

} // namespace

void SetBrowserOpener(std::function<void(const std::string&)> opener) {
    BrowserOpener() = std::move(opener);
}

void SetProgramPageFolder(std::string folder) {
    PageFolder() = std::move(folder);
}

void OpenInBrowser(const std::string& address) {
    if (BrowserOpener())
        BrowserOpener()(address);
    else
        QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

bool OpenProgramPage(const std::string& relative) {
    const QString folder =
        PageFolder().empty() ? QCoreApplication::applicationDirPath() : QString::fromStdString(PageFolder());
    const QString page = folder + "/" + QString::fromStdString(relative);
    // isFile also turns down a folder of that name.
    if (!QFileInfo(page).isFile()) {
        DmControl::GetMessageBoxService().ShowMessage(
            "The help page " + page.toStdString() +
                " is missing.\n\nThe pages are installed with Dioramix, beside the program; installing "
                "Dioramix again brings them back.",
            DmControl::MbOk | DmControl::MbIconWarning);
        return false;
    }
    OpenInBrowser(QUrl::fromLocalFile(page).toString().toStdString());
    return true;
}

void OpenHelpTopic(const std::string& topic) {
    // An empty topic gives help/index.htm. The result can be dropped because OpenProgramPage has
    // already reported a missing page.
    OpenProgramPage("help/" + (topic.empty() ? std::string("index") : topic) + ".htm");
}

} // namespace DmView
