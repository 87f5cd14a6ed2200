/*
 * Builds the dialog shown when the online library cannot be reached, and runs the check-and-ask
 * loop around it. The buttons end the dialog by accept or reject, and a caller learns about a
 * retry from TryAgain, not from the dialog result. The loop takes the check and the question as
 * functions, so it depends on neither network nor dialog.
 */
#include "Panel/app/LibraryConnectionDlg.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace DioramixPanel {

LibraryConnectionDlg::LibraryConnectionDlg(QWidget* parent, const std::string& folder,
                                           const std::string& updatePage)
    : QDialog(parent), folder_(folder), updatePage_(updatePage) {
    setWindowTitle("Dioramix");
    auto* layout = new QGridLayout(this);
    auto* problem =
        new QLabel("There was a problem connecting to the online Dioramix library. Access might have "
                   "been prevented by a firewall or proxy server settings.");
    problem->setWordWrap(true);
    layout->addWidget(problem, 0, 0, 1, 2);
    auto* manual = new QPushButton("&Update images manually");
    manual->setObjectName("updateManually");
    manual->setDefault(true);
    layout->addWidget(manual, 1, 0);
    auto* note = new QLabel("This opens a web page with download instructions. It also opens the Dioramix "
                            "Library folder on your computer.");
    note->setWordWrap(true);
    layout->addWidget(note, 1, 1);
    auto* again = new QPushButton("&Try to connect again");
    again->setObjectName("tryAgain");
    layout->addWidget(again, 2, 0);
    auto* cancel = new QPushButton("&Cancel");
    cancel->setObjectName("cancel");
    layout->addWidget(cancel, 2, 1, Qt::AlignRight);
    // Accepting leaves tryAgain_ false, so choosing the manual update also ends the loop in
    // CheckLibraryHost.
    connect(manual, &QPushButton::clicked, this, [this] {
        UpdateManually();
        accept();
    });
    // Cancel rejects as well; the flag set here is all that tells the two apart.
    connect(again, &QPushButton::clicked, this, [this] {
        tryAgain_ = true;
        reject();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LibraryConnectionDlg::UpdateManually() {
    if (!folder_.empty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder_)));
    // The page is a setting; only web addresses are opened.
    const QUrl page(QString::fromStdString(updatePage_));
    if (page.isValid() && (page.scheme() == "http" || page.scheme() == "https"))
        QDesktopServices::openUrl(page);
}

bool LibraryConnectionDlg::CheckLibraryHost(const std::function<bool()>& ping,
                                            const std::function<bool()>& ask) {
    // With a ping that fails once and an ask that answers true, the second ping decides: two
    // pings, one question, result true.
    for (;;) {
        if (ping())
            return true;
        if (!ask())
            return false;
    }
}

} // namespace DioramixPanel
