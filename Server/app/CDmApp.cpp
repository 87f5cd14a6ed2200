#include "Server/app/CDmApp.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/gl/Display.h"
#include "Platform/windows/WindowFunctions.h"
#include "Server/app/EditTimes.h"
#include "Server/editor/dialogs/SelectFrameDlg.h"
#include "Server/editor/session/EditorWindowRect.h"
#include "Server/link/BatchProgress.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/StringTable.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace DmControl {

namespace {

CDmApp::InteractiveStart& Interactive() {
    static CDmApp::InteractiveStart start;
    return start;
}

CDmApp::GuiStart& Gui() {
    static CDmApp::GuiStart start;
    return start;
}

bool StartGui() {
    return Gui() ? Gui()() : QApplication::instance() != nullptr;
}

void Show(const std::string& text, unsigned flags = MbOk) {
    GetMessageBoxService().ShowMessage(text, flags);
}

// The context's presentation renderer when it is the link's, else one of
// our own for this start.
class RendererChoice {
public:
    RendererChoice() {
        renderer_ = dynamic_cast<DmRenderer::LinkRenderer*>(Context::Instance().GetPPTRenderer());
        if (!renderer_) {
            own_ = std::make_unique<DmRenderer::LinkRenderer>();
            renderer_ = own_.get();
        }
    }
    DmRenderer::LinkRenderer& Get() { return *renderer_; }

private:
    std::unique_ptr<DmRenderer::LinkRenderer> own_;
    DmRenderer::LinkRenderer* renderer_ = nullptr;
};

// The result text with the pictures the job left as they were.
std::string WithProblems(std::string text, const DmRenderer::LinkRenderer& renderer) {
    const auto& problems = renderer.BatchProblems();
    if (problems.empty() && !renderer.BatchStopped())
        return text;
    if (renderer.BatchStopped())
        text += "\nThe job was stopped before its end; every picture is either renewed or as it was.";
    if (!problems.empty()) {
        text += "\nNot renewed:";
        for (const std::string& line : problems)
            text += "\n  " + line;
    }
    return text;
}

// The running program's file; empty when it cannot be told.
std::string ProgramPath() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Only this program serves picture processes (not a test program).
    if (error || exe.filename() != "Dioramix1")
        return {};
    return exe.string();
}

// The picture chooser: the user picks one of the slide's pictures.
std::optional<long> ChooseWithDialog(const std::map<long, std::string>& pictures) {
    const std::map<int, std::string> images(pictures.begin(), pictures.end());
    DmData::SelectFrameDlg dialog(images, Context::Instance().GetUserOptions());
    if (dialog.exec() != QDialog::Accepted || dialog.GetChosenIndex() < 0)
        return std::nullopt;
    return dialog.GetChosenIndex();
}

void RemoveOwnTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(DmData::GetTempFolder(), ignored);
}

} // namespace

void CDmApp::SetInteractiveStart(InteractiveStart start) {
    Interactive() = std::move(start);
}

void CDmApp::SetGuiStart(GuiStart start) {
    Gui() = std::move(start);
}

int CDmApp::Run(const std::vector<std::string>& args) {
    CDmCommandLineInfo info;
    info.ParseCommandLine(args);
    const StartJob job = ChooseStartJob(info);
    // Every start removes what processes that died left in the temporary
    // folders; a batch job's own folder goes when it ends.
    if (job != StartJob::Interactive)
        DmData::ClearTempFolder();
    if (!PPHelper::GetApplication()) {
        Show(LoadResourceString(2040));
        if (job != StartJob::Interactive)
            RemoveOwnTempFolder();
        return ExitFailed;
    }
    if (job != StartJob::Interactive) {
        int code = ExitFailed;
        {
            // One connection to the host for the whole job.
            const PPHelper::ApplicationSession session;
            RendererChoice renderer;
            code =
                job == StartJob::CompressData ? RunCompress(renderer.Get()) : RunUpdate(info, renderer.Get());
        }
        NoteHostTraffic();
        // A batch job's temporary pictures are gone; so is its folder.
        RemoveOwnTempFolder();
        return code;
    }
    NoteEditTime("host");
    if (info.edit && !PrepareEditSelection())
        return ExitFailed;
    if (ActivateResidentEditor()) {
        NoteEditTime("handed over");
        return ExitDone;
    }
    if (!Interactive()) {
        Show("The interactive editor is not available in this build; the batch switches "
             "(/UpdateAll, /ImproveQualityAll, /CompressData...) work.");
        return ExitFailed;
    }
    DmData::ClearTempFolder();
    // However the editor ends (the host or its display gone, closed by the
    // add-in), its folder goes with it.
    DmData::RemoveTempFolderAtExit();
    StartGui();
    // The editor draws: the driver loads while its frame is built (not
    // before: the user interface's own libraries would wait for it).
    Gl::Display::OpenInBackground();
    return Interactive()(info);
}

int CDmApp::RunUpdate(const CDmCommandLineInfo& info, DmRenderer::LinkRenderer& renderer) {
    DmRenderer::BatchProgress progress;
    renderer.SetBatchObserver(&progress);
    // The job's pictures are made side by side by picture processes of this
    // program.
    if (const std::string program = ProgramPath(); !program.empty())
        renderer.SetPictureProcessCommand({program, "--picture-process"});
    const bool all = ChooseStartJob(info) == StartJob::UpdateAll;
    if (!all && !DmRenderer::FindSelectedImageShape()) {
        Show("No Dioramix picture is selected on the slide shown: nothing was renewed. Select the pictures "
             "to renew, or use the switches that renew every picture.",
             MbOk | MbIconInformation);
        return ExitDone;
    }
    const int result = all ? renderer.UpdateAllImages(info.Improve(), info.Update())
                           : renderer.UpdateSelectedImages(info.Improve(), info.Update());
    renderer.SetBatchObserver(nullptr);
    if (all && result >= 0)
        Show(WithProblems(BatchResultMessage(StartJob::UpdateAll, info.Update(), result), renderer),
             MbOk | MbIconInformation);
    const bool clean = result >= 0 && !renderer.BatchFailed() && !renderer.BatchStopped() &&
                       renderer.BatchProblems().empty();
    return clean ? ExitDone : ExitFailed;
}

int CDmApp::RunCompress(DmRenderer::LinkRenderer& renderer) {
    const int result = renderer.CompressData();
    Show(BatchResultMessage(StartJob::CompressData, false, result), MbOk | MbIconInformation);
    return ExitDone;
}

bool CDmApp::PrepareEditSelection() {
    if (DmRenderer::FindSelectedImageShape())
        return true;
    PPHelper::ClearSelection();
    const std::map<long, std::string> pictures = DmRenderer::CollectSlideImageShapes();
    if (pictures.empty()) {
        Show(LoadResourceString(61501));
        return false;
    }
    long index = pictures.begin()->first;
    if (pictures.size() > 1) {
        if (!chooser_ && !StartGui()) {
            Show("Several Dioramix images are on this slide: select the one to edit.");
            return false;
        }
        const std::optional<long> chosen = chooser_ ? chooser_(pictures) : ChooseWithDialog(pictures);
        if (!chosen)
            return false;
        index = *chosen;
    }
    try {
        const PptApplication app = PPHelper::GetApplication();
        PPHelper::GetShapeByIndex(app, index).Select(-1);
    } catch (const Automation::Exception& failure) {
        Show(failure.what(), MbOk | MbIconError);
    }
    return true;
}

bool CDmApp::ActivateResidentEditor() {
    const Windows::Handle frame = Windows::FindWindow(std::string(FrameWindowClass), std::nullopt);
    if (!frame)
        return false;
    // Over the picture to edit now; the resident editor takes its place from
    // its window's rectangle when it is shown.
    Windows::MoveWindow(frame, DmView::ComputeEditorWindowRect());
    Windows::ShowWindow(frame, true);
    // The resident editor learns it is shown as a window does: it is sent
    // WM_SHOWWINDOW.
    Windows::PostMessage(frame, 0x0018, 1);
    return true;
}

} // namespace DmControl
