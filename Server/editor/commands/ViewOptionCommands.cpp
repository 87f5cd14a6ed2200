/*
 * Registers the option and help commands of the editor, each with an id, a menu text, a handler
 * and often an update rule for its enabled state and check mark. The handlers change the user
 * options, the current scene or the view, and the update rules read the same state back, so a
 * check mark shows what is stored and not what was last clicked. Context is looked up on each call
 * and not kept, because the scene and the options may be absent. The view and the owner widget are
 * captured by reference or pointer and must outlive the commands.
 */
#include "Server/editor/commands/ViewOptionCommands.h"

#include "Platform/registry/RegistryStore.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/editor/dialogs/WizardPage.h"
#include "Server/editor/session/UiMessageBoxService.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWizard>

#include <cstdlib>

namespace DmView {

namespace {

DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

// May be null; the update rules test for that before they read an option.
DmControl::UserOptions* Options() {
    return Ctx().GetUserOptions();
}

int Show(unsigned textId, unsigned flags) {
    return DmControl::GetMessageBoxService().ShowMessage(DmControl::LoadResourceString(textId), flags);
}

// An update rule that only sets the check mark.
std::function<void(QAction&)> CheckedWhen(std::function<bool(const DmControl::UserOptions&)> on) {
    // The action is disabled while there are no options, because the option toggles that use this
    // rule call through Options() without a test of their own. The condition is moved into the
    // returned function, which outlives this call.
    return [on = std::move(on)](QAction& a) {
        const DmControl::UserOptions* options = Options();
        a.setEnabled(options != nullptr);
        a.setChecked(options && on(*options));
    };
}

// An address the installation may change through the environment.
std::string Setting(const char* name, const char* fallback) {
    // A variable that is set but empty counts as not set. The result is a string of its own, so it
    // doesn't depend on the environment's buffer.
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The page is created without a parent and passes to the wizard when it is added. The label needs
// no parent either: adding it to the page's layout makes it the page's child.
QWizardPage* MakeWizardPage(int dialogId, int buttons, const char* title, const char* text) {
    auto* page = new WizardPage(dialogId, buttons);
    page->setTitle(title);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    return page;
}

// Explains what to do; changes nothing.
void RunDisplayWizard(QWidget* owner, bool noAcceleration) {
    QWizard wizard(owner);
    wizard.setWindowTitle("Display Settings Wizard");
    // This page appears only when acceleration is missing. The display mode page then comes second
    // and gets a Back button; otherwise it is the first page and has Next alone.
    if (noAcceleration)
        wizard.addPage(MakeWizardPage(228, WizardPage::Next, "Enable Hardware Acceleration",
                                      "Turn on hardware acceleration for OpenGL in your graphics driver's "
                                      "settings, or install the driver of your graphics card."));
    wizard.addPage(MakeWizardPage(
        229, noAcceleration ? WizardPage::Back | WizardPage::Next : WizardPage::Next, "Change Display Mode",
        "Choose a display mode with 24 or 32 bits of colour in your display settings."));
    wizard.addPage(MakeWizardPage(230, WizardPage::Back | WizardPage::Finish, "Update Graphics Card Drivers",
                                  "Install the newest driver for your graphics card from its maker."));
    // Blocks until the wizard is closed; the wizard lives on the stack and takes its pages with
    // it.
    wizard.exec();
}

void DisplaySettingsWizard(DmViewWindow& view, QWidget* owner) {
    bool noAcceleration = false, noDoubleBuffer = false, noAccumulation = false;
    // The view fills in the three flags and returns whether there is anything to report. If not, a
    // plain information box ends the command.
    if (!view.CheckDisplaySettings(noAcceleration, noDoubleBuffer, noAccumulation)) {
        Show(2005, DmControl::MbOk | DmControl::MbIconInformation);
        return;
    }
    std::string text = DmControl::LoadResourceString(2003) + "\n\n";
    // The table's order is the order in the message. With acceleration and accumulation missing,
    // the text is string 2003, then 2006 and 2009, then the closing 2004, with blank lines between
    // them.
    const std::pair<bool, unsigned> problems[] = {
        {noAcceleration, 2006}, {noDoubleBuffer, 2007}, {noAccumulation, 2009}};
    for (auto [applies, id] : problems)
        if (applies)
            text += DmControl::LoadResourceString(id) + "\n\n";
    text += DmControl::LoadResourceString(2004);
    // The wizard opens only on Yes. Of the three findings it is told just about the acceleration,
    // which decides its first page.
    if (DmControl::GetMessageBoxService().ShowMessage(text, DmControl::MbYesNo | DmControl::MbIconWarning) ==
        DmControl::IdYes)
        RunDisplayWizard(owner, noAcceleration);
}

// Allow Manual Size and Position: an animation needs manual size.
void ToggleAutosize(DmViewWindow& view) {
    DmData::Scene* scene = Ctx().GetScene();
    if (!scene)
        return;
    // The question comes up only when automatic sizing is about to be switched on while an
    // animation is active. Switching it off gives manual sizing, which suits an animation, so that
    // goes ahead unasked.
    if (scene->GetAnimationEffect().IsActive() && !scene->GetAutosize() &&
        Show(2045, DmControl::MbYesNo | DmControl::MbIconQuestion) != DmControl::IdYes)
        return;
    view.SetAutosize(!scene->GetAutosize());
}

} // namespace

void AddOptionCommands(EditorCommands& commands, DmViewWindow& view, QWidget* owner) {
    commands.Add(
        40304, "Allow &Manual Size and Position", {}, [&view] { ToggleAutosize(view); },
        [](QAction& a) {
            const DmData::Scene* scene = Ctx().GetScene();
            // The command is worded for manual sizing while the scene stores automatic sizing, so
            // the check mark is the opposite of the stored value. The default for new frames below
            // is inverted in the same way.
            a.setEnabled(scene != nullptr);
            a.setChecked(scene && !scene->GetAutosize());
        },
        true);
    commands.Add(
        40303, "Use manual sizing and positioning for new frames", {},
        [] { Options()->SetDefaultAutoSize(!Options()->GetDefaultAutoSize()); },
        CheckedWhen([](const DmControl::UserOptions& o) { return !o.GetDefaultAutoSize(); }), true);
    commands.Add(
        40310, "Use international (Unicode) text by default", {},
        [] { Options()->SetDefaultUnicode(!Options()->GetDefaultUnicode()); },
        CheckedWhen([](const DmControl::UserOptions& o) { return o.GetDefaultUnicode(); }), true);
    commands.Add(
        40262, "Use Transparent Window", {},
        [&view] {
            // The option is stored first and then applied to the view, so the open window follows
            // at once.
            Options()->SetUseTransparentWindow(!Options()->GetUseTransparentWindow());
            view.ApplyTransparentWindow();
        },
        [&view](QAction& a) {
            // A view that can't be transparent disables the command and clears its mark, even if
            // the option is still stored as on.
            const bool supported = view.SupportsTransparentWindow();
            a.setEnabled(supported && Options());
            a.setChecked(supported && Options() && Options()->GetUseTransparentWindow());
        },
        true);
    // The position in this table gives the percentage, while the ids follow no such order: index 2
    // is 40308 and stands for 40 percent. Moving a row would change what its command does.
    const std::pair<int, const char*> levels[] = {{40298, "&Solid"},           {40309, "&20% Transparent"},
                                                  {40308, "&40% Transparent"}, {40307, "&60% Transparent"},
                                                  {40299, "&80% Transparent"}, {40300, "&100% Transparent"}};
    for (int i = 0; i < 6; ++i) {
        // Captured by value in both functions below, as the loop variable is gone by the time they
        // run.
        const int percent = 20 * i;
        commands.Add(
            levels[i].first, levels[i].second, {},
            [&view, percent] { view.SetWindowTransparency(percent > 0, percent); },
            CheckedWhen([percent](const DmControl::UserOptions& o) {
                // Solid looks only at the on/off option, whatever percentage is still stored; the
                // other levels need both the option and their own percentage.
                return percent == 0
                           ? !o.GetWindowTransparency()
                           : o.GetWindowTransparency() && o.GetWindowTransparencyBrightness() == percent;
            }),
            true);
    }
    // One menu entry for a colour question: library tells which of two separate pairs of options
    // it belongs to, scheme and stored are the values it writes. An entry with both false means
    // asking each time.
    struct Choice {
        int id;
        const char* text;
        bool library, scheme, stored;
    };
    const Choice choices[] = {{40336, "Ask each time", false, false, false},
                              {40334, "Use the new presentation colors", false, true, false},
                              {40335, "Use the old image colors", false, false, true},
                              {40339, "Ask each time", true, false, false},
                              {40337, "Use the existing presentation colors", true, true, false},
                              {40338, "Use the original library image colors", true, false, true}};
    // Each handler keeps its own copy of the entry, since the table is local to this function.
    for (const Choice c : choices)
        commands.Add(
            c.id, c.text, {},
            [c] {
                // Both options are written each time, so choosing one answer clears the other. Id
                // 40335 sets scheme colours to false and stored colours to true for the entries
                // with library false, and the library group keeps its choice.
                Options()->SetUseSchemeColors(c.library, c.scheme);
                Options()->SetUseStoredColors(c.library, c.stored);
            },
            CheckedWhen([c](const DmControl::UserOptions& o) {
                // Entries with an answer are checked when their own option is on; the asking entry
                // is checked only when both are off.
                const bool s = o.GetUseSchemeColors(c.library), t = o.GetUseStoredColors(c.library);
                return (c.scheme && s) || (c.stored && t) || (!c.scheme && !c.stored && !s && !t);
            }),
            true);
    // The views are updated only after the message is closed, so they show the reset options from
    // then on.
    commands.Add(40302, "R&eset Options", {}, [] {
        Options()->ResetOptions();
        Show(62005, DmControl::MbOk | DmControl::MbIconInformation | DmControl::MbDontShowAgain);
        Ctx().UpdateAllViews();
    });
    // Deletes the whole registry key that holds the remembered message box answers, not single
    // answers. The user options are not touched.
    commands.Add(40090, "&Reset Message Boxes", {}, [] {
        Registry::CurrentUser().DeleteKey(DmControl::MessageBoxAnswersKey());
        Show(62004, DmControl::MbOk | DmControl::MbIconInformation);
    });
    commands.Add(40053, "&Display Settings Wizard...", {},
                 [&view, owner] { DisplaySettingsWizard(view, owner); });
    // Available only while the view's edit mode is active; the rule asks the view, not the
    // options.
    commands.Add(
        40330, "&Save as Picture...", {}, [&view] { view.SaveAsPicture(); },
        [&view](QAction& a) { a.setEnabled(view.IsEditActive()); });
}

// The index is the distance from 39001, so 39003 gives "move". The range test comes before the
// table is read, and the order must match the menu titles in AddHelpCommands.
std::string TourTopic(int id) {
    static const char* const topics[] = {"drawshape",  "rotate",   "move",      "addtext",
                                         "properties", "picfill",  "resize",    "drawconnectors",
                                         "animation",  "lighting", "sideviews", "tour"};
    return id >= 39001 && id <= 39012 ? topics[id - 39001] : "";
}

// Builds the page's relative path, such as "videos/tour.html" for 39012. The folder and extension
// are added only around a topic that was found.
std::string TourPage(int id) {
    const std::string topic = TourTopic(id);
    return topic.empty() ? "" : "videos/" + topic + ".html";
}

void AddHelpCommands(EditorCommands& commands) {
    commands.Add(40097, "&Search Dioramix Help", {}, [] { OpenHelpTopic("search"); });
    const char* tours[] = {"Drawing Shapes", "Rotating",      "Moving",     "Adding Text",
                           "Properties",     "Picture Fills", "Resizing",   "Drawing Connectors",
                           "Animation",      "Lighting",      "Side Views", "The Whole Tour"};
    // The count, the titles and the topics in TourTopic must change together. The id is copied
    // into the handler because i moves on, and the page is looked up when the command runs.
    for (int i = 0; i < 12; ++i)
        commands.Add(39001 + i, tours[i], {}, [id = 39001 + i] { OpenProgramPage(TourPage(id)); });
    // The environment is read on each click, here and in the support command below, so the address
    // is not fixed when the menu is built.
    commands.Add(40305, "&Dioramix Online", {},
                 [] { OpenInBrowser(Setting("DIORAMIX_WEB_SITE", "https://dioramix.example/")); });
    commands.Add(40306, "Get Help &Online", {}, [] {
        OpenInBrowser(Setting("DIORAMIX_SUPPORT_SITE", "https://dioramix.example/support/"));
    });
}

} // namespace DmView
