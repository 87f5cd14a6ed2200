/*
 * Keeps the button flags of a wizard page and applies them to the wizard's real buttons each time
 * the page is initialised. The work is posted to the event loop, so it runs after the wizard's own
 * update.
 */
#include "Server/editor/dialogs/WizardPage.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWizard>

namespace DmView {

WizardPage::WizardPage(int dialogId, int buttons) : dialogId_(dialogId), buttons_(0) {
    SetWizardButtons(buttons);
}

void WizardPage::SetWizardButtons(int buttons) {
    buttons_ = buttons;
    // Keeps QWizard's idea of a final page in step with the Finish flag. The enabled states change
    // only at the next OnSetActive.
    setFinalPage((buttons & Finish) != 0);
}

void WizardPage::initializePage() {
    OnSetActive();
    QWizardPage::initializePage();
}

void WizardPage::OnSetActive() {
    // Posted: the wizard sets its own button states after activating the page.
    QPointer<WizardPage> page(this);
    QTimer::singleShot(0, this, [page] {
        QWizard* sheet = page ? page->wizard() : nullptr;
        // The user may have moved on before the timer fired; another page's buttons must not be
        // touched.
        if (!sheet || sheet->currentPage() != page)
            return;
        const int flags = page->buttons_;
        sheet->button(QWizard::BackButton)->setEnabled((flags & Back) != 0);
        sheet->button(QWizard::NextButton)->setEnabled((flags & Next) != 0);
        sheet->button(QWizard::FinishButton)->setEnabled((flags & Finish) != 0);
    });
}

} // namespace DmView
