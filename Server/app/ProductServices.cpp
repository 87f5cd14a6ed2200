/*
 * Wires the editor together at start: it installs the Qt desktop, shape components, chart reader,
 * selection commands and text editing, and registers the maker of the editor's services. Those
 * services share one renderer host, which opens a progress window for each picture job.
 */
#include "Server/app/ProductServices.h"

#include "Server/app/ContextRendererHost.h"
#include "Server/charting/ChartReader.h"

#include "Platform/desktop/qt/QtDesktopBackend.h"
#include "Platform/ui/PropertyGrid.h"
#include "Server/editor/commands/EditorSelectionCommands.h"
#include "Server/editor/frame/BarIcons.h"
#include "Server/editor/session/EditorServices.h"
#include "Server/editor/states/EditTextState.h"
#include "Server/render/components/ShapeComponentFactory.h"
#include "Server/render/windows/PictureWindow.h"

namespace DmControl {

namespace {

// The editor's progress window for picture jobs.
class ProductRendererHost : public ContextRendererHost {
public:
    std::unique_ptr<DmRenderer::GenerateImageSink>
    MakePictureWindow(DmRenderer::OpenGLRendererGenerateImage& job) override {
        // The qualifier is needed: the bare name would find this member and call it again without
        // end.
        return DmRenderer::MakePictureWindow(job);
    }
};

// Handed to each EditorServices made below, so it has static storage.
ProductRendererHost productRendererHost;

} // namespace

std::unique_ptr<ContextServices> MakeProductServices() {
    return std::make_unique<DmView::EditorServices>(productRendererHost);
}

void InstallProductServices() {
    Desktop::InstallQtDesktop();
    // Static because SetBuiltIn receives its address, which must stay valid after this function
    // returns.
    static DmRenderer::ShapeComponentFactory components;
    DmRenderer::ComponentFactory::SetBuiltIn(&components);
    DmData::InstallChartReader();
    Context::SetProductServicesMaker(MakeProductServices);
    DmView::InstallSelectionCommands();
    DmView::InstallTextEditing();
    // Property grids show the pictures of the editor's commands.
    Ui::PropertyGrid::SetImageSource([](int command) { return DmView::CommandIcon(command); });
}

} // namespace DmControl
