#pragma once
#include <QDialog>

#include <string>

namespace DmView {

// The sign-up page's address: the installation's host (the variable
// DIORAMIX_NEWSLETTER_HOST) and the page's path.
std::string NewsletterSignUpAddress();
// Opens the sign-up page in the user's browser.
void OpenNewsletterSignUpPage();

// "Dioramix Newsletter": offered at start-up only while the option
// "SignUpDB_show" asks for it; subscribing or declining clears the option,
// "Subscribe Later" keeps it.
class SignUpDlg : public QDialog {
public:
    static constexpr int IdSubscribeNow = 1;
    static constexpr int IdSubscribeLater = 1202;
    static constexpr int IdNoThanks = 2;

    explicit SignUpDlg(QWidget* parent = nullptr);

    // Without the option: Rejected at once, nothing shown.
    int exec() override;
    void OnSubscribeNow();
    void OnSubscribeLater();
    // "No Thanks", Escape and the close box.
    void reject() override;
    QWidget* Control(int id) const;

private:
    QWidget* now_;
    QWidget* later_;
    QWidget* noThanks_;
};

} // namespace DmView
