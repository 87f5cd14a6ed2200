#pragma once
// The editor as a user drives it, without a window: the process's context
// with the real command history, scene and renderer drawing off screen into
// a window-sized picture, a document that counts what it is told, and
// helpers that make shapes where the view shows them.
#include "Platform/desktop/Keyboard.h"
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/editor/commands/EditorSelectionCommands.h"
#include "Server/editor/dialogs/ColorFontDialogs.h"
#include "Server/editor/session/EditorServices.h"
#include "Server/editor/states/ReadyState.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/model/tests/support/RecordingMessageBoxes.h"
#include "Server/render/components/ShapeComponentFactory.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/SceneView.h"
#include "Server/shapes/ShapeObj.h"

#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace DmTest {

// Shapes get the renderer's components, as the application's shapes do.
struct EditorComponentsInstalled {
    EditorComponentsInstalled() {
        DmRenderer::ComponentFactory::SetBuiltIn(&factory);
        DmView::InstallSelectionCommands();
    }
    DmRenderer::ShapeComponentFactory factory;
};
inline EditorComponentsInstalled editorComponentsInstalled;

class CountingDocument : public DmView::EditorDocument {
public:
    void SetModifiedFlag(bool modified) override { this->modified = modified; }
    void UpdateAllViews() override { ++updates; }
    bool modified = false;
    int updates = 0;
};

// The view as the states see it: timers that fire only when the test says
// so, and a record of what the states asked for.
class RecordingView : public DmView::EditorView {
public:
    int StartTimer(unsigned milliseconds) override {
        timers[++lastTimer] = milliseconds;
        return lastTimer;
    }
    void KillTimer(int id) override { timers.erase(id); }
    void SetRenderMode(int mode) override { renderModes.push_back(mode); }
    void ShowFormatDialog() override { ++formatDialogs; }
    void PostCommand(int id) override { posted.push_back(id); }
    void ToggleViewFrom(int side) override { sideViews.push_back(side); }
    void SetFlyingFrontView() override { ++flyingFrontViews; }
    std::optional<Desktop::Point> GetCursorClientPos() const override { return pointer; }
    void ShowContextMenu(int menu, Desktop::Point) override { menus.push_back(menu); }
    bool ChooseFont(const DmData::LOGFONT& initial, DmData::LOGFONT& chosen) override {
        return DmView::ShowFontDialog(initial, chosen);
    }

    std::map<int, unsigned> timers;
    int lastTimer = 0;
    std::vector<int> renderModes;
    int formatDialogs = 0;
    std::vector<int> posted;
    std::vector<int> sideViews;
    int flyingFrontViews = 0;
    std::optional<Desktop::Point> pointer;
    std::vector<int> menus;
};

// The keys the test holds down.
class HeldKeys : public Desktop::Keyboard {
public:
    bool IsControlDown() const override { return control; }
    bool IsShiftDown() const override { return shift; }
    bool IsKeyDown(unsigned key) const override { return down.contains(key); }
    bool control = false;
    bool shift = false;
    std::set<unsigned> down;
};

// What the renderer asks of the editor: the scene's own camera and lights.
class EditorTestHost : public DmRenderer::RendererHost {
public:
    DmView::EditorView* GetView() override { return view; }
    DmRenderer::RenderOptions ReadOptions() override { return {}; }
    DmRenderer::SceneView ReadScene(const DmData::Scene& scene) override {
        auto& source = const_cast<DmData::Scene&>(scene); // the camera getters are not const
        DmRenderer::SceneView result;
        result.camera = DmRenderer::ViewOfCamera(source.GetCamera());
        result.ambientLight = 1.0;
        for (auto& light : result.lights)
            light.strength = 0.0;
        return result;
    }
    void TranslateCamera(DmData::Scene& scene, double x, double y) override {
        scene.GetCamera().TranslateView(x, y, 0.0);
    }
    DmView::EditorView* view = nullptr;
};

class EditorFixture : public GlTest::GlFixture {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The product's services, with the test's message boxes and keys.
        DmControl::SetMessageBoxService(&boxes);
        DmControl::Context::SetServicesMaker(
            [this] { return std::make_unique<DmView::EditorServices>(host); });
        context = &DmControl::Context::Instance();
        context->SetDocument(&document);
        context->SetView(&view);
        host.view = &view;
        Desktop::SetSystemKeyboard(&keys);
        scene = context->GetScene();
        history = context->GetHistory();
        renderer = context->GetRenderer();
        renderer->Attach(&dc, 0xFFFFFF, false, 32, kWidth, kHeight);
        renderer->SetViewport(scene, kWidth, kHeight, kWidth, kHeight);
    }
    void TearDown() override {
        Desktop::SetSystemKeyboard(nullptr);
        if (context) {
            context->SetView(nullptr);
            context->SetDocument(nullptr);
            DmControl::Context::DestroyInstance();
        }
        DmControl::Context::SetServicesMaker(nullptr);
        DmControl::SetMessageBoxService(nullptr);
    }

    DmData::SelectionHolder& Selection() { return *context->GetSelection(); }

    // Exactly these items selected, in this order.
    void SelectOnly(std::initializer_list<DmData::DisplayItem*> items) {
        Selection().Clear();
        for (DmData::DisplayItem* item : items)
            Selection().ToggleItem(item);
    }

    // A shape of the kind covering the window rectangle (client pixels),
    // on the top level of the scene.
    DmData::ShapeObj* AddShape(int left, int top, int right, int bottom, int kind = 5) {
        auto shape = std::make_unique<DmData::ShapeObj>(scene, kind);
        shape->PlaceFromWindowRect(false, {left, top}, {right, bottom});
        DmData::ShapeObj* raw = shape.release();
        scene->AddItem(raw);
        scene->AddTopLevel(raw);
        return raw;
    }

    // The scene's description: what undo and redo must bring back exactly.
    std::string Description() { return scene->SaveDocumentXml(DmData::TargetFrame{}); }

    // The names on the undo side, most recent first.
    std::vector<std::string> UndoNames() const { return history->GetNames(false); }

    // Draws the scene and waits for the refined pass.
    DmRenderer::DeviceContext::Picture RenderIdle() {
        const long before = dc.PresentCount();
        renderer->Render(scene, 0, 4);
        for (int i = 0; i < 20000 && dc.PresentCount() < before + 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        static_cast<DmRenderer::OpenGLRenderer*>(renderer)->Sync();
        return dc.GetPicture();
    }

    EditorTestHost host;
    RecordingView view;
    HeldKeys keys;
    RecordingMessageBoxes boxes;
    CountingDocument document;
    DmRenderer::DeviceContext dc{DmRenderer::DeviceContext::Kind::Window, kWidth, kHeight};
    DmControl::Context* context = nullptr;
    DmData::Scene* scene = nullptr;
    DmView::CommandHistory* history = nullptr;
    DmRenderer::Renderer* renderer = nullptr;
};

} // namespace DmTest
