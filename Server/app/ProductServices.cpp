#include "Server/app/ProductServices.h"
#include "Server/charting/ChartReader.h"

#include "Platform/desktop/qt/QtDesktopBackend.h"
#include "Server/editor/EditTextState.h"
#include "Server/editor/EditorSelectionCommands.h"
#include "Server/editor/EditorServices.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/render/components/ShapeComponentFactory.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/SceneView.h"
#include "Server/render/windows/PictureWindow.h"

namespace DmControl {

namespace {

// What the renderer asks of the editor, through the process's context.
class ProductRendererHost : public DmRenderer::RendererHost {
public:
    DmView::EditorView* GetView() override {
        return Context::Current() ? Context::Current()->GetView() : nullptr;
    }
    DmRenderer::RenderOptions ReadOptions() override {
        DmRenderer::RenderOptions options;
        if (UserOptions* user = Context::Current() ? Context::Current()->GetUserOptions() : nullptr) {
            options.smoothShading = user->GetUseSmoothShading();
            options.bestPerspective = user->GetUseBestPerspectiveCalcs();
            options.transparency = user->GetUseTransparency();
            options.textureFonts = user->GetUseTextureFonts();
            options.cullBackFaces = user->GetCullBackFaces();
            options.roughShapes = user->GetUseRoughShapes();
            options.textTextureScale = user->GetBestTextTextureScale();
        }
        return options;
    }
    DmRenderer::SceneView ReadScene(const DmData::Scene& scene) override {
        auto& source = const_cast<DmData::Scene&>(scene); // the camera getters are not const
        DmRenderer::SceneView view;
        view.camera = DmRenderer::ViewOfCamera(source.GetCamera());
        view.combinedViewport = scene.GetPreDataVersion132CombinedViewport();
        view.shiftCameraX = scene.GetFollowFrameEdgesX();
        view.shiftCameraY = scene.GetFollowFrameEdgesY();
        view.ambientLight = scene.GetAmbientLightStrength();
        for (int i = 0; i < DmData::Scene::LightCount; ++i) {
            double x = 0.0, y = 0.0, z = 0.0;
            scene.GetLightDirection(i, x, y, z);
            view.lights[static_cast<size_t>(i)] = {scene.GetLightStrength(i), DmData::Vertex(x, y, z)};
        }
        return view;
    }
    // The base camera moves with the camera while the two are equal.
    void TranslateCamera(DmData::Scene& scene, double x, double y) override {
        if (DmData::CamerasEqual(scene.GetCamera(), scene.GetBaseCamera()))
            scene.GetBaseCamera().TranslateView(x, y, 0.0);
        scene.GetCamera().TranslateView(x, y, 0.0);
    }
    Reporter* GetReporter() override {
        return Context::Current() ? Context::Current()->GetReporter() : nullptr;
    }
    std::unique_ptr<DmRenderer::GenerateImageSink>
    MakePictureWindow(DmRenderer::OpenGLRendererGenerateImage& job) override {
        return DmRenderer::MakePictureWindow(job);
    }
};

ProductRendererHost productRendererHost;

} // namespace

std::unique_ptr<ContextServices> MakeProductServices() {
    return std::make_unique<DmView::EditorServices>(productRendererHost);
}

void InstallProductServices() {
    Desktop::InstallQtDesktop();
    static DmRenderer::ShapeComponentFactory components;
    DmRenderer::ComponentFactory::SetBuiltIn(&components);
    DmData::InstallChartReader();
    Context::SetProductServicesMaker(MakeProductServices);
    DmView::InstallSelectionCommands();
    DmView::InstallTextEditing();
}

} // namespace DmControl
