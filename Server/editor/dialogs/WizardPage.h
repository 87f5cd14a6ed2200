#pragma once
#include <QWizardPage>

namespace DmView {

// A page of a wizard that says which of the wizard's buttons it offers
// while it is shown.
class WizardPage : public QWizardPage {
public:
    // The wizard buttons, combined with |.
    enum Buttons : int { Back = 1, Next = 2, Finish = 4 };

    explicit WizardPage(int dialogId, int buttons = 0);

    void SetWizardButtons(int buttons);
    int GetWizardButtons() const { return buttons_; }
    int GetDialogId() const { return dialogId_; }

    // Asks the wizard, once the page is in place, for the page's buttons.
    void OnSetActive();
    void initializePage() override;

private:
    int dialogId_;
    int buttons_;
};

} // namespace DmView
