#include "Server/editor/dialogs/ShellBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace DmView {

namespace {

std::function<void(const std::string&)>& BrowserOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

} // namespace

void SetBrowserOpener(std::function<void(const std::string&)> opener) {
    BrowserOpener() = std::move(opener);
}

void OpenInBrowser(const std::string& address) {
    if (BrowserOpener())
        BrowserOpener()(address);
    else
        QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void OpenHelpTopic(const std::string& topic) {
    const QString page =
        QCoreApplication::applicationDirPath() + "/help/" + QString::fromStdString(topic) + ".htm";
    OpenInBrowser(QUrl::fromLocalFile(page).toString().toStdString());
}

} // namespace DmView
