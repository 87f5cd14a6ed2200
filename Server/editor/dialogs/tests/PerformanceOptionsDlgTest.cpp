/*
 * Checks that the performance dialog loads the user options into its controls and writes them back
 * only on OK. Each test changes the options or the controls, ends the dialog with accept or
 * reject, and reads the options again. The fixture's context also logs renderer resets, so the
 * tests can tell that one OK causes one full reset and a cancel none. The options belong to the
 * context and keep their values from one dialog to the next within a test.
 */
#include "Server/editor/dialogs/PerformanceOptionsDlg.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/model/Context.h"
#include "Server/model/UserOptions.h"
#include "Server/model/tests/support/ContextDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using namespace DmView;

namespace {

struct PerformanceOptions : QtAppTest {
    void SetUp() override {
        QtAppTest::SetUp();
        // Without this check a skipped base setup would still go on to the options.
        if (IsSkipped())
            return;
        options = DmControl::Context::Instance().GetUserOptions();
        ASSERT_NE(options, nullptr);
    }
    // The cast is unchecked, so the id has to belong to a check box; Slider below has the same
    // condition.
    QCheckBox* Check(PerformanceOptionsDlg& dlg, int id) { return static_cast<QCheckBox*>(dlg.Control(id)); }
    QSlider* Slider(PerformanceOptionsDlg& dlg, int id) { return static_cast<QSlider*>(dlg.Control(id)); }
    // Counts the full resets logged since the fixture was built, not since the last call.
    int Resets() const {
        return int(std::count(context.log.begin(), context.log.end(), "renderer reset full"));
    }

    DmTest::ContextFixture context;
    DmControl::UserOptions* options = nullptr;
};

TEST_F(PerformanceOptions, ShowsStoredOptionsAndStoresTheControlsOnOk) {
    options->SetUseTransparency(false);
    options->SetCameraMovementSpeed(35);
    PerformanceOptionsDlg dlg;
    EXPECT_FALSE(Check(dlg, 1011)->isChecked());
    EXPECT_TRUE(Check(dlg, 1013)->isChecked());
    EXPECT_EQ(Slider(dlg, PerformanceOptionsDlg::IdMovementSpeed)->value(), 35);
    // The speeds' labels give their sliders mnemonics.
    for (int id : {PerformanceOptionsDlg::IdMovementSpeed, PerformanceOptionsDlg::IdTurnSpeed}) {
        const auto labels = dlg.findChildren<QLabel*>();
        // A label's mnemonic moves the focus to its buddy, so one label must have the slider as
        // its buddy.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [&](QLabel* l) { return l->buddy() == dlg.Control(id); }));
    }

    // A click flips the state that was loaded: 1011 goes on, 1018 goes off and 1017 goes on.
    Check(dlg, 1011)->click();
    Check(dlg, 1018)->click();
    Check(dlg, 1017)->click();
    Slider(dlg, PerformanceOptionsDlg::IdTurnSpeed)->setValue(80);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(options->GetUseTransparency());
    EXPECT_FALSE(options->GetCullBackFaces());
    EXPECT_TRUE(options->GetDisableDrawShapeOutlines());
    EXPECT_EQ(options->GetCameraTurnSpeed(), 80);
    EXPECT_EQ(options->GetCameraMovementSpeed(), 35);
    // Several options changed, yet the renderer is reset once for the whole OK.
    EXPECT_EQ(Resets(), 1);
}

TEST_F(PerformanceOptions, EachCheckBoxWritesItsOwnOptionAndNoOther) {
    using Options = DmControl::UserOptions;
    // The position in this table is also the position in the vector from states(), which lets the
    // loop flip one expected entry by its index.
    const std::pair<int, bool (Options::*)() const> rows[] = {
        {1011, &Options::GetUseTransparency},      {1012, &Options::GetUseTextureFonts},
        {1013, &Options::GetUseSmoothShading},     {1014, &Options::GetUseBestPerspectiveCalcs},
        {1016, &Options::GetDisablePointerTrails}, {1017, &Options::GetDisableDrawShapeOutlines},
        {1018, &Options::GetCullBackFaces},
    };
    auto states = [&] {
        std::vector<bool> all;
        for (const auto& row : rows)
            all.push_back((options->*row.second)());
        return all;
    };
    // The options are not restored between passes, so each pass starts from what the earlier ones
    // left. The expected states are therefore read anew before the click, and a new dialog loads
    // them.
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].first);
        std::vector<bool> expected = states();
        expected[i] = !expected[i];
        PerformanceOptionsDlg dlg;
        Check(dlg, rows[i].first)->click();
        dlg.accept();
        EXPECT_EQ(states(), expected);
    }
}

TEST_F(PerformanceOptions, ResetValuesStoresNothingUntilOk) {
    options->SetUseSmoothShading(false);
    options->SetDisablePointerTrails(true);
    options->SetCameraMovementSpeed(70);
    // A snapshot of all the dialog's fields, so a single comparison shows that the cancelled reset
    // stored nothing.
    const auto before = PerformanceOptionsFields::Load(*options);
    {
        PerformanceOptionsDlg dlg;
        dlg.OnResetValues();
        EXPECT_TRUE(Check(dlg, 1013)->isChecked());
        EXPECT_EQ(Slider(dlg, PerformanceOptionsDlg::IdMovementSpeed)->value(), 20);
        dlg.reject();
    }
    EXPECT_EQ(PerformanceOptionsFields::Load(*options), before);
    EXPECT_EQ(Resets(), 0);

    PerformanceOptionsDlg dlg;
    dlg.OnResetValues();
    dlg.accept();
    EXPECT_EQ(PerformanceOptionsFields::Load(*options), PerformanceOptionsFields::Defaults(*options));
    EXPECT_EQ(options->GetCameraMovementSpeed(), 20);
    EXPECT_EQ(options->GetCameraTurnSpeed(), 50);
    EXPECT_EQ(Resets(), 1);
}

// The slider ends at 100 and cuts 150 down when it is loaded. OK then stores the slider's value,
// so the option changes even though no control was touched.
TEST_F(PerformanceOptions, SpeedAboveTheRangeIsStoredAsItsEnd) {
    options->SetCameraTurnSpeed(150);
    PerformanceOptionsDlg dlg;
    EXPECT_EQ(Slider(dlg, PerformanceOptionsDlg::IdTurnSpeed)->value(), 100);
    dlg.accept();
    EXPECT_EQ(options->GetCameraTurnSpeed(), 100);
}

TEST_F(PerformanceOptions, HelpOpensItsTopic) {
    std::string opened;
    // The opener replaces the real browser and refers to a local string, so it is removed again
    // before the test ends.
    SetBrowserOpener([&](const std::string& address) { opened = address; });
    PerformanceOptionsDlg dlg;
    dlg.OnHelp();
    SetBrowserOpener({});
    EXPECT_TRUE(opened.starts_with("file://")) << opened;
    EXPECT_TRUE(opened.ends_with("/help/performance_options.htm")) << opened;
}

} // namespace
