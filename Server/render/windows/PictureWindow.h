#pragma once
#include "Server/render/picture/GenerateImageSink.h"

#include <functional>
#include <memory>

namespace Ui {
class Dialog;
}

namespace DmRenderer {

class OpenGLRendererGenerateImage;

// The progress window of a picture job: progress bar, time remaining, and
// for an animation the tips and a Cancel button. A still picture gets the
// short window without Cancel and tips; at quality level 0 it has no time
// line and a half-width bar. Cancel or Escape, handled between the frames
// of an animation, asks the job to confirm the cancelling; the
// application's quitting cancels without asking.
//
// Needs a QApplication; every call comes from its thread.
class PictureWindow : public GenerateImageSink {
public:
    static constexpr int kProgressBar = 1004;
    static constexpr int kTimeLabel = 1058;
    static constexpr int kTimeEdit = 1056;
    static constexpr int kTips = 1057;
    static constexpr int kCancel = 2;

    explicit PictureWindow(OpenGLRendererGenerateImage& job);
    ~PictureWindow() override;

    void ProgressStarted(int range) override;
    void ProgressStepped(int position, int range, const std::string& timeText) override;
    // Shows the window the first time.
    bool PumpMessages() override;

    Ui::Dialog& Dialog() { return *dialog_; }

private:
    void Lay();
    void OnCommand(int id);

    OpenGLRendererGenerateImage& job_;
    std::unique_ptr<Ui::Dialog> dialog_;
    bool pumping_ = false;
    bool cancelRequested_ = false;
};

using PictureWindowMaker = std::function<std::unique_ptr<GenerateImageSink>(OpenGLRendererGenerateImage&)>;

// The window for a picture job: the one the installed maker makes; without
// a maker a PictureWindow while a Qt user interface runs, else none.
std::unique_ptr<GenerateImageSink> MakePictureWindow(OpenGLRendererGenerateImage& job);
// Installs the maker (empty removes it); call from the user-interface thread.
void SetPictureWindowMaker(PictureWindowMaker maker);

} // namespace DmRenderer
