/*
 * Offers the newsletter and turns each way of closing the dialog into a result and a state of the
 * sign-up option. Subscribing opens the page through OpenInBrowser and clears the option;
 * declining shows a message and clears it too; postponing closes with its own code and leaves the
 * option set. The option is read again at each exec, so a cleared one keeps later calls from
 * showing anything.
 */
#include "Server/editor/dialogs/SignUpDlg.h"

#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace DmView {

namespace {

// Without user options in the context there is nothing to remember, and the dialog still closes
// normally.
void ClearOption() {
    if (DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions())
        options->SetSignUpShow(false);
}

} // namespace

std::string NewsletterSignUpAddress() {
    const char* host = std::getenv("DIORAMIX_NEWSLETTER_HOST");
    // A variable that is set but empty counts as unset. Its value must be a bare host name,
    // because the scheme and the path are put around it.
    return "https://" + std::string(host && *host ? host : "dioramix.example") + "/signup_from_dioramix.cfm?";
}

void OpenNewsletterSignUpPage() {
    OpenInBrowser(NewsletterSignUpAddress());
}

SignUpDlg::SignUpDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Dioramix Newsletter");
    QFont big = font();
    big.setPointSize(10);
    setFont(big);
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel("We issue a regular newsletter which features useful tips on getting the best from "
                   "Dioramix.\n\nPlease choose the Subscribe Now button to sign up for it online.");
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    auto* now = new QPushButton("Subscribe Now");
    auto* later = new QPushButton("Subscribe Later");
    auto* noThanks = new QPushButton("No Thanks");
    now->setDefault(true);
    for (QPushButton* b : {now, later, noThanks})
        row->addWidget(b);
    layout->addLayout(row);
    now_ = now;
    later_ = later;
    noThanks_ = noThanks;
    connect(now, &QPushButton::clicked, this, [this] { OnSubscribeNow(); });
    connect(later, &QPushButton::clicked, this, [this] { OnSubscribeLater(); });
    // Calls the override below, so the button takes the same path as Escape.
    connect(noThanks, &QPushButton::clicked, this, [this] { reject(); });
}

QWidget* SignUpDlg::Control(int id) const {
    switch (id) {
    case IdSubscribeNow:
        return now_;
    case IdSubscribeLater:
        return later_;
    case IdNoThanks:
        return noThanks_;
    default:
        return nullptr;
    }
}

// The option is checked only here; show() or open() would bypass it. Rejected is also what
// declining returns, so the result alone does not tell a declined dialog from one that was never
// shown.
int SignUpDlg::exec() {
    const DmControl::UserOptions* options = DmControl::Context::Instance().GetUserOptions();
    if (!options || !options->GetSignUpShow())
        return Rejected;
    return QDialog::exec();
}

void SignUpDlg::OnSubscribeNow() {
    OpenNewsletterSignUpPage();
    ClearOption();
    accept();
}

void SignUpDlg::OnSubscribeLater() {
    // done() closes with 1202 without passing through reject(), which would show the message and
    // clear the option.
    done(IdSubscribeLater);
}

void SignUpDlg::reject() {
    DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(2055),
                                                  DmControl::MbOk | DmControl::MbIconInformation);
    // Cleared before the base call, which closes the dialog and ends exec.
    ClearOption();
    QDialog::reject();
}

} // namespace DmView
