#pragma once
// The editor's widgets on Qt's offscreen platform, with the product's
// services and settings in a scratch folder, for the length of one test.
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/app/ProductServices.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/shapes/ShapeObj.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class EditorTestApp : public GlTest::GlFixture {
protected:
    // False when the test is skipped (no OpenGL here).
    bool SetUpApp() {
        GlFixture::SetUp();
        if (IsSkipped())
            return false;
        scratch.SetEnv("DIORAMIX_REGISTRY", scratch.Folder() + "registry.json");
        scratch.SetEnv("XDG_DATA_HOME", scratch.Folder() + "data");
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        DmControl::Context::DestroyInstance();
        DmControl::InstallProductServices();
        DmControl::Context::SetServicesMaker(nullptr);
        return true;
    }

    // Shows the frame and waits until its edit has started.
    static void ShowAndWaitForEdit(DmView::MainFrame& frame) {
        frame.show();
        QElapsedTimer clock;
        clock.start();
        while (!frame.GetView().IsEditActive() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(frame.GetView().IsEditActive());
    }

    // Lets the event loop run for a while.
    static void Pump(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Lets the event loop run until `done` holds, for at most ms (a loaded
    // machine runs the idle update late); returns whether it held.
    template <typename Done>
    static bool PumpUntil(Done done, int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    ScratchFolder scratch;
    int argc = 1;
    char name[8] = "dmtests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

// The editor as the application shows it: the document and the frame, with
// its edit started.
class EditorFrameApp : public EditorTestApp {
protected:
    // False when the test is skipped or the edit did not start.
    bool StartEditor() {
        if (!SetUpApp())
            return false;
        document = std::make_unique<DmView::DmDoc>();
        document->OnNewDocument();
        frame = std::make_unique<DmView::MainFrame>(*document);
        ShowAndWaitForEdit(*frame);
        if (HasFatalFailure())
            return false;
        context = &DmControl::Context::Instance();
        return true;
    }
    // A shape of the given kind over the view's window points, at the top level.
    static DmData::ShapeObj* AddShape(int kind, Desktop::Point first, Desktop::Point second) {
        DmData::Scene* scene = DmControl::Context::Instance().GetScene();
        auto* shape = new DmData::ShapeObj(scene, kind);
        shape->PlaceFromWindowRect(false, first, second);
        scene->AddItem(shape);
        scene->AddTopLevel(shape);
        return shape;
    }
    // Selects exactly these items and updates the commands for them.
    void Select(std::initializer_list<DmData::DisplayItem*> items) {
        auto* selection = DmControl::Context::Instance().GetSelection();
        selection->Clear();
        for (DmData::DisplayItem* item : items)
            selection->ToggleItem(item);
        Commands().UpdateAll();
    }
    DmView::EditorCommands& Commands() { return frame->GetCommands(); }
    bool Checked(int id) { return Commands().Action(id)->isChecked(); }
    bool Enabled(int id) { return Commands().Action(id)->isEnabled(); }
    void TearDown() override {
        frame.reset();
        document.reset();
        app.reset();
    }

    std::unique_ptr<DmView::DmDoc> document;
    std::unique_ptr<DmView::MainFrame> frame;
    // The editor's context, once StartEditor has shown the frame.
    DmControl::Context* context = nullptr;
};
