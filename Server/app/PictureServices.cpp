/*
 * Supplies the context with the objects needed to draw pictures without an editor. The install
 * functions register a maker function, and the services it builds create renderers that all point
 * to one shared host. That host decides whether a picture job reports its progress on the
 * terminal.
 */
#include "Server/app/PictureServices.h"

#include "Server/app/ContextRendererHost.h"
#include "Server/charting/ChartReader.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"
#include "Server/render/components/ShapeComponentFactory.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/picture/ConsoleProgress.h"

namespace DmControl {

namespace {

class PictureRendererHost : public ContextRendererHost {
public:
    // Shared by all jobs of the process and read each time a job asks for its window, so it has to
    // be set before drawing starts.
    bool progress = true;

    std::unique_ptr<DmRenderer::GenerateImageSink>
    MakePictureWindow(DmRenderer::OpenGLRendererGenerateImage& job) override {
        // A null sink means the job has no progress display.
        if (!progress)
            return nullptr;
        return DmRenderer::ConsoleProgress::ForStderr(job);
    }
};

// Renderers keep working with this object through setup.host, so it has static storage and
// outlives the services that make them.
PictureRendererHost pictureRendererHost;

class PictureServices : public ContextServices {
public:
    // Nothing is edited: the state ignores the input it is never given.
    std::unique_ptr<DmView::ControlState> MakeReadyState() override {
        return std::make_unique<DmView::ControlState>();
    }
    std::unique_ptr<DmView::CommandHistory> MakeHistory() override {
        return std::make_unique<DmView::CommandHistory>();
    }
    std::unique_ptr<DmRenderer::Renderer> MakeRenderer() override {
        DmRenderer::OpenGLRenderer::Setup setup;
        setup.host = &pictureRendererHost;
        return std::make_unique<DmRenderer::OpenGLRenderer>(setup);
    }
    std::unique_ptr<DmRenderer::PPTRenderer> MakePPTRenderer() override {
        return std::make_unique<DmRenderer::LinkRenderer>();
    }
    std::unique_ptr<DmData::Dioramix> MakeImageDescription() override {
        return std::make_unique<DmData::Dioramix>();
    }
    std::unique_ptr<DmData::Scene> MakeScene() override { return std::make_unique<DmData::Scene>(true); }
    std::unique_ptr<UserOptions> MakeUserOptions() override { return std::make_unique<UserOptions>(); }
    ReporterPtr MakeReporter() override { return std::make_unique<Reporter>(GetMessageBoxService()); }
};

} // namespace

std::unique_ptr<ContextServices> MakePictureServices() {
    return std::make_unique<PictureServices>();
}

void InstallPictureServices() {
    // Static because its address is handed over below: the factory must still exist after this
    // function returns.
    static DmRenderer::ShapeComponentFactory components;
    DmRenderer::ComponentFactory::SetBuiltIn(&components);
    DmData::InstallChartReader();
    // Only the function is registered here; no service object is built by this call.
    Context::SetProductServicesMaker(MakePictureServices);
}

void InstallPictureProcessServices() {
    // The flag lives in the shared host, not in the services, which is why the rest of the wiring
    // can be the same.
    pictureRendererHost.progress = false;
    InstallPictureServices();
}

} // namespace DmControl
