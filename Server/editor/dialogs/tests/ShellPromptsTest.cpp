// The progress box, the wizard pages and the newsletter prompt.
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/editor/dialogs/ProgressBox.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/editor/dialogs/SignUpDlg.h"
#include "Server/editor/dialogs/WizardPage.h"
#include "Server/editor/session/UiProgressService.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/tests/support/ContextDoubles.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWizard>

using namespace DmView;

namespace {

using ShellPrompts = QtAppTest;

TEST_F(ShellPrompts, ProgressCaptionWidensTheBoxButNeverNarrowsIt) {
    ProgressBox box;
    // The width before any caption is the lower limit: a short caption has to leave it as it is.
    const int width = box.Window().ClientSize().cx;
    box.SetCaption("Go");
    EXPECT_EQ(box.Window().ClientSize().cx, width);
    EXPECT_EQ(box.Window().Title(), "Go");
    box.SetCaption(DmControl::LoadResourceString(61470) + " and a much longer caption than the box is wide");
    EXPECT_GT(box.Window().ClientSize().cx, width);
    box.Show();
    EXPECT_TRUE(box.Window().IsTopmost());
    box.SetRange(0, 10);
    // The position starts at 0 and each StepIt adds 3, so two of them give 6, inside the range of
    // 0 to 10.
    box.SetStep(3);
    box.StepIt();
    box.StepIt();
    EXPECT_EQ(box.GetPos(), 6);
}

// The editor's view as the context hands it out: a window.
struct ViewWidget : QWidget, EditorView {};

// Follows one run of the service: Begin creates the box with the number of steps as its range,
// Step moves it, and End takes it away.
TEST_F(ShellPrompts, ProgressServiceShowsTheBoxOverTheViewUntilTheEnd) {
    DmTest::ContextFixture context;
    ViewWidget view;
    view.setGeometry(200, 150, 600, 400);
    view.show();
    // The context keeps a pointer to this local widget, so the last line of the test clears it
    // before the widget is destroyed.
    DmControl::Context::Instance().SetView(&view);
    DmControl::UiProgressService service;
    service.Begin(DmControl::LoadResourceString(61470), 4);
    ProgressBox* box = service.Box();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->Window().IsVisible());
    EXPECT_TRUE(box->Window().IsTopmost());
    EXPECT_EQ("Converting Shapes", box->Window().Title());
    EXPECT_EQ(4, box->Window().RangeHigh(ProgressBox::IdProgress));
    // Centred over the view's window.
    const QPoint middle = box->Window().Widget()->frameGeometry().center();
    // Halving odd sizes to whole pixels can shift a centre, hence the tolerance of 2.
    EXPECT_NEAR(view.frameGeometry().center().x(), middle.x(), 2);
    EXPECT_NEAR(view.frameGeometry().center().y(), middle.y(), 2);
    // Three of the four steps, so the position is checked before the range is full.
    for (int i = 0; i < 3; ++i)
        service.Step();
    EXPECT_EQ(3, box->GetPos());
    service.End();
    EXPECT_EQ(nullptr, service.Box());
    service.Step(); // after the end, nothing to move
    DmControl::Context::Instance().SetView(nullptr);
}

// Checks that the flags of a page decide which wizard buttons can be used: the first page has no
// way back, and the last has Finish in place of Next.
TEST_F(ShellPrompts, WizardPagesOfferTheirButtons) {
    QWizard wizard;
    auto* first = new WizardPage(228, WizardPage::Next);
    auto* middle = new WizardPage(229, WizardPage::Back | WizardPage::Next);
    auto* last = new WizardPage(230, WizardPage::Back | WizardPage::Finish);
    // The wizard takes ownership of its pages, so they are created with new and never deleted
    // here.
    wizard.addPage(first);
    wizard.addPage(middle);
    wizard.addPage(last);
    // A QWizard enters its first page when it is shown; before that there is no current page and
    // next() would have nowhere to start from.
    wizard.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(wizard.button(QWizard::BackButton)->isEnabled());
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    wizard.next();
    wizard.next();
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard.currentPage(), last);
    EXPECT_TRUE(last->isFinalPage());
    EXPECT_TRUE(wizard.button(QWizard::BackButton)->isEnabled());
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
}

// Answers OK at once and keeps the texts, so a test can tell which button led to a message.
struct AnsweringBoxes : DmControl::MessageBoxService {
    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        return DmControl::IdOk;
    }
    std::vector<std::string> shown;
};

struct Newsletter : QtAppTest {
    void SetUp() override {
        QtAppTest::SetUp();
        if (IsSkipped())
            return;
        DmControl::SetMessageBoxService(&boxes);
        // Addresses are collected and no browser starts. The opener holds a pointer to this
        // fixture, which is why TearDown replaces it.
        SetBrowserOpener([this](const std::string& address) { opened.push_back(address); });
        options = DmControl::Context::Instance().GetUserOptions();
    }
    void TearDown() override {
        SetBrowserOpener({});
        DmControl::SetMessageBoxService(nullptr);
        QtAppTest::TearDown();
    }
    // Runs the prompt and presses a button once it shows; the result.
    int Press(int id) {
        SignUpDlg dlg;
        // exec() blocks until the dialog ends, so the click is queued first and runs once the
        // dialog's event loop turns. With the dialog as its context object the timer cannot fire
        // after the dialog is gone.
        QTimer::singleShot(0, &dlg, [&] { static_cast<QPushButton*>(dlg.Control(id))->click(); });
        return dlg.exec();
    }

    DmTest::ContextFixture context;
    AnsweringBoxes boxes;
    std::vector<std::string> opened;
    DmControl::UserOptions* options = nullptr;
};

TEST_F(Newsletter, NotAskedForItEndsAtOnce) {
    options->SetSignUpShow(false);
    SignUpDlg dlg;
    // No click is queued here, so exec() has to return by itself; a dialog that did open would
    // keep the test waiting.
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(opened.empty());
}

// Later leaves the option on and opens nothing. Now switches it off and opens one address. No
// thanks switches it off and shows a message.
TEST_F(Newsletter, EachButtonsEffectOnTheOption) {
    options->SetSignUpShow(true);
    Press(SignUpDlg::IdSubscribeLater);
    EXPECT_TRUE(options->GetSignUpShow());
    EXPECT_TRUE(opened.empty());

    Press(SignUpDlg::IdSubscribeNow);
    EXPECT_FALSE(options->GetSignUpShow());
    // Stops the test when the list is empty, because the next line reads its first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("/signup_from_dioramix.cfm?")) << opened[0];
    EXPECT_TRUE(boxes.shown.empty());

    // The press before switched the option off, and with it off the dialog would end before any
    // button could be pressed.
    options->SetSignUpShow(true);
    Press(SignUpDlg::IdNoThanks);
    EXPECT_FALSE(options->GetSignUpShow());
    EXPECT_EQ(boxes.shown, std::vector<std::string>{DmControl::LoadResourceString(2055)});
}

} // namespace
