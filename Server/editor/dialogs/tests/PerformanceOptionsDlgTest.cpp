#include "Server/editor/dialogs/PerformanceOptionsDlg.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/model/Context.h"
#include "Server/model/UserOptions.h"
#include "Server/model/tests/support/ContextDoubles.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

using namespace DmView;

namespace {

struct PerformanceOptions : QtAppTest {
    void SetUp() override {
        QtAppTest::SetUp();
        if (IsSkipped())
            return;
        options = DmControl::Context::Instance().GetUserOptions();
        ASSERT_NE(options, nullptr);
    }
    QCheckBox* Check(PerformanceOptionsDlg& dlg, int id) { return static_cast<QCheckBox*>(dlg.Control(id)); }
    QSlider* Slider(PerformanceOptionsDlg& dlg, int id) { return static_cast<QSlider*>(dlg.Control(id)); }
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
    EXPECT_EQ(Resets(), 1);
}

TEST_F(PerformanceOptions, ResetValuesStoresNothingUntilOk) {
    options->SetUseSmoothShading(false);
    options->SetDisablePointerTrails(true);
    options->SetCameraMovementSpeed(70);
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

TEST_F(PerformanceOptions, SpeedAboveTheRangeIsStoredAsItsEnd) {
    options->SetCameraTurnSpeed(150);
    PerformanceOptionsDlg dlg;
    EXPECT_EQ(Slider(dlg, PerformanceOptionsDlg::IdTurnSpeed)->value(), 100);
    dlg.accept();
    EXPECT_EQ(options->GetCameraTurnSpeed(), 100);
}

TEST_F(PerformanceOptions, HelpOpensItsTopic) {
    std::string opened;
    SetBrowserOpener([&](const std::string& address) { opened = address; });
    PerformanceOptionsDlg dlg;
    dlg.OnHelp();
    SetBrowserOpener({});
    EXPECT_TRUE(opened.starts_with("file://")) << opened;
    EXPECT_TRUE(opened.ends_with("/help/performance_options.htm")) << opened;
}

} // namespace
