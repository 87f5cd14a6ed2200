#pragma once
#include "Platform/desktop/qt/QtDesktopBackend.h"
#include "Server/editor/dialogs/FormatSheet.h"
#include "Server/editor/tests/support/EditorFixture.h"

#include <QApplication>

#include <memory>

namespace DmTest {

// One shape, selected, under the offscreen platform; the format sheet's
// step run as the editor runs it.
class SheetFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        Desktop::InstallQtDesktop();
        shape = AddShape(100, 80, 200, 160);
        Selection().Select(shape, false);
    }
    void TearDown() override {
        app.reset();
        EditorFixture::TearDown();
    }
    // OK on the sheet inside its one "Format Object" step.
    void Confirm(DmView::FormatSheet& sheet) {
        history->BeginMacro();
        sheet.accept();
        history->EndMacro(3012);
    }

    int argc = 1;
    char name[8] = "dialogs";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    DmData::ShapeObj* shape = nullptr;
};

} // namespace DmTest
