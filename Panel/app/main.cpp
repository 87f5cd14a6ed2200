// DioramixPanel: the side panel beside the presentation program.
#include "Panel/app/MainFrame.h"
#include "Panel/core/PanelCommandLineInfo.h"
#include "Panel/core/PanelOptions.h"
#include "Panel/core/ProgramStart.h"
#include "Panel/library/LibrarySettings.h"
#include "Panel/library/SampleLibrary.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <csignal>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("DioramixPanel");
    app.setQuitOnLastWindowClosed(false); // closing only hides the panel
    // A write to a pipe or socket whose other end has closed then fails with an error instead of
    // ending the panel.
    std::signal(SIGPIPE, SIG_IGN);

    Registry::Store store(Registry::Store::DefaultFile());
    DioramixPanel::PanelOptions options(store);
    options.EnsureAutoHideOption();
    // A new user's library starts as the bundled sample library.
    const std::string programFolder = DioramixPanel::ProgramStart::GetProgramFolder();
    DioramixPanel::SampleLibrary::Install(programFolder,
                                          DioramixPanel::LibrarySettings::DataFolder(programFolder));

    DioramixPanel::CPanelCommandLineInfo info;
    // argv[0], the program's own name, is left out.
    info.ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    bool guide = false;
    if (info.fromInstaller)
        guide =
            QMessageBox::question(nullptr, "Dioramix Panel",
                                  "Welcome to Dioramix.\nWould you like to see the Getting Started guide?") ==
            QMessageBox::Yes;
    const DioramixPanel::StartState start = DioramixPanel::StartStateFor(info);
    // Written before the frame is built on the same store.
    if (!start.keepAutoHide)
        options.WriteAutoHideOption(false); // any start but the add-in's begins visible

    // The frame keeps a reference to the store, so it is declared after it and destroyed before
    // it.
    DioramixPanel::MainFrame frame(store, start);
    if (guide)
        frame.RequestGuide();
    const std::vector<std::string>& params = info.Parameters();
    // A start for a task counts like the add-in's, as does a plain "AddInOpen" parameter. The mark
    // has to be set before show(), since a missing host is noticed at the first show.
    if (info.fromAddIn || info.library || info.insertList || info.convertList || info.charts ||
        info.layouts || std::find(params.begin(), params.end(), "AddInOpen") != params.end())
        frame.EndWithoutHost();
    frame.show();
    // Comes after show() because the auto-hide thread works on a frame that has been shown once.
    frame.StartAutoHide();
    return app.exec();
}
