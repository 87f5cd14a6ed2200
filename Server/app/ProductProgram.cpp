#include "Server/app/ProductProgram.h"

#include "Platform/gl/Display.h"
#include "Platform/gl/LargePageHeap.h"
#include "Platform/gl/ShaderCache.h"
#include "Server/app/CDmApp.h"
#include "Server/app/CDmCommandLineInfo.h"
#include "Server/app/EditTimes.h"
#include "Server/app/EditorShell.h"
#include "Server/app/ExceptionFilter.h"
#include "Server/app/HeadlessMessageBoxService.h"
#include "Server/app/ProductServices.h"
#include "Server/editor/session/UiMessageBoxService.h"
#include "Server/editor/session/UiProgressService.h"
#include "Server/model/Context.h"
#include "Server/render/picture/PicturePhases.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace DmControl {

namespace {

// The user interface starts when it is first needed: a start that only
// hands the edit over to the resident editor shows nothing and starts none.
class GuiStart {
public:
    GuiStart(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    bool Ensure() {
        if (!qt_) {
            qt_ = std::make_unique<QApplication>(argc_, argv_);
            NoteEditTime("qt");
        }
        return true;
    }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> qt_;
};

// Message boxes on the display, which is opened for the first one.
class DeferredUiMessageBoxService : public MessageBoxService {
public:
    explicit DeferredUiMessageBoxService(GuiStart& gui) : gui_(gui) {}
    int ShowMessage(const std::string& text, unsigned flags) override {
        gui_.Ensure();
        return boxes_.ShowMessage(text, flags);
    }

private:
    GuiStart& gui_;
    UiMessageBoxService boxes_;
};

int Run(int argc, char** argv) {
    // The sanitizers report faults themselves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    InstallExceptionFilter();
#endif
    Gl::UseProgramShaderCache("Dioramix");
    // A batch job draws: the program uses a heap for pictures. A job that
    // renews the selected pictures draws them itself, so the driver loads
    // meanwhile, while the program starts and calls the presentation host;
    // a job over every picture loads it only when it draws in this process
    // rather than in picture processes.
    CDmCommandLineInfo info;
    info.ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const StartJob job = ChooseStartJob(info);
    const bool batch = job != StartJob::Interactive;
    if (batch) {
        Gl::UseLargePageHeap();
        if (job == StartJob::UpdateSelected)
            Gl::Display::OpenInBackground();
    }
    InstallProductServices();
    // Message boxes: on the display when there is one, else on stderr.
    GuiStart gui(argc, argv);
    std::unique_ptr<MessageBoxService> boxes;
    std::unique_ptr<ProgressService> progress;
    if (IsHeadless()) {
        boxes = std::make_unique<HeadlessMessageBoxService>();
    } else {
        // A batch job shows its progress at once.
        if (batch)
            gui.Ensure();
        boxes = std::make_unique<DeferredUiMessageBoxService>(gui);
        progress = std::make_unique<UiProgressService>();
        CDmApp::SetGuiStart([&gui] { return gui.Ensure(); });
    }
    SetMessageBoxService(boxes.get());
    SetProgressService(progress.get());
    CDmApp::SetInteractiveStart(&RunInteractiveEditor);
    CDmApp app;
    const int code = app.Run(std::vector<std::string>(argv + 1, argv + argc));
    Context::DestroyInstance();
    SetMessageBoxService(nullptr);
    SetProgressService(nullptr);
    CDmApp::SetGuiStart({});
    return code;
}

} // namespace

int RunProduct(int argc, char** argv) {
    const int code = Run(argc, argv);
    Gl::Display::FinishBackground();
    DmRenderer::MarkPicturePhase("exit");
    DmRenderer::WritePicturePhases();
    return code;
}

} // namespace DmControl
