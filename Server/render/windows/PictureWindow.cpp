/*
 * Shows the progress of a picture job and passes the user's wish to cancel on to it. The
 * constructor fits the layout to the job, but the window stays hidden until the first
 * PumpMessages. OnCommand only records a request in cancelRequested_; PumpMessages acts on it once
 * the dialog's message handling has returned, and its result tells the caller whether the job is
 * cancelled.
 */
#include "Server/render/windows/PictureWindow.h"

#include "Platform/ui/Dialog.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"

namespace DmRenderer {

namespace {

Ui::DialogTemplate Layout() {
    using K = Ui::ControlKind;
    Ui::DialogTemplate t;
    t.cx = 207;
    t.cy = 103;
    t.controls = {
        {PictureWindow::kProgressBar, K::ProgressBar, "", 7, 7, 193, 7},
        {PictureWindow::kTimeLabel, K::Static, "Time Remaining:", 7, 19, 53, 8},
        {PictureWindow::kTimeEdit, K::ReadOnlyEdit, "", 65, 19, 135, 12},
        {PictureWindow::kTips, K::Static,
         "Tips to create animated images more quickly:\n      - Use a smaller image\n      - Set the "
         "animation to a faster speed\n      - Reduce the image resolution",
         7, 32, 193, 47},
        {PictureWindow::kCancel, K::PushButton, "Cancel", 150, 82, 50, 14},
    };
    return t;
}

// The static inside the function is constructed on the first call, so it is ready even if another
// file's static initialiser installs a maker. It stays empty until SetPictureWindowMaker fills it.
PictureWindowMaker& Maker() {
    static PictureWindowMaker maker;
    return maker;
}

} // namespace

PictureWindow::PictureWindow(OpenGLRendererGenerateImage& job)
    : job_(job), dialog_(std::make_unique<Ui::Dialog>(Layout())) {
    Lay();
    dialog_->SetTitle(job_.Title());
    dialog_->Center();
    dialog_->SetCommandHandler([this](int id) { OnCommand(id); });
}

PictureWindow::~PictureWindow() {
    dialog_->Hide();
}

// A still picture cannot be cancelled: its window ends below the time line,
// or below a half-width bar when there is no time line.
void PictureWindow::Lay() {
    if (job_.CanCancel())
        return;
    Desktop::Rect reference;
    int narrower = 0;
    if (job_.ShowsTimeRemaining()) {
        reference = dialog_->ControlRect(kTimeLabel);
    } else {
        const Desktop::Rect bar = dialog_->ControlRect(kProgressBar);
        narrower = bar.Width() / 2;
        // A bar 300 wide gives narrower = 150 and a new bar from x = 9 to 159. The same amount is
        // later taken off the window's width.
        reference = {9, 12, 9 + narrower, 12 + bar.Height()};
        dialog_->MoveControl(kProgressBar, reference);
        dialog_->ShowControl(kTimeLabel, false);
        dialog_->ShowControl(kTimeEdit, false);
    }
    const Desktop::Size size = dialog_->ClientSize();
    // Removing the strip between the last visible control and the bottom of Cancel keeps the
    // margin that was below Cancel. With bottoms at 40 and 160 the window loses 120 in height.
    const int shorter = dialog_->ControlRect(kCancel).bottom - reference.bottom;
    dialog_->ResizeClient({size.cx - narrower, size.cy - shorter});
    dialog_->EnableControl(kCancel, false);
    dialog_->ShowControl(kCancel, false);
    dialog_->ShowControl(kTips, false);
}

void PictureWindow::OnCommand(int id) {
    // Input is handled only while the job pumps; only an animation cancels.
    if (id == Ui::IdCancel && pumping_ && job_.CanCancel())
        cancelRequested_ = true;
}

void PictureWindow::ProgressStarted(int range) {
    dialog_->SetRange(kProgressBar, 0, range);
    dialog_->SetPosition(kProgressBar, 0);
    dialog_->Repaint();
}

void PictureWindow::ProgressStepped(int position, int, const std::string& timeText) {
    dialog_->SetPosition(kProgressBar, position);
    dialog_->SetText(kTimeEdit, timeText);
    dialog_->Repaint();
}

bool PictureWindow::PumpMessages() {
    // A confirmed cancel hides the window, so the IsCancelled test keeps a later call from showing
    // it again.
    if (!dialog_->IsVisible() && !job_.IsCancelled()) {
        dialog_->Show();
        dialog_->SetTopmost(true);
    }
    pumping_ = true;
    const bool quitting = dialog_->PumpMessages();
    pumping_ = false;
    // The application is quitting: stop without asking.
    if (quitting)
        job_.Cancel();
    // pumping_ is false again here, so a second Cancel arriving while the confirmation is open is
    // not recorded.
    if (cancelRequested_ && !job_.IsCancelled()) {
        // Cleared before asking: if the user declines, the next pump must not ask again without a
        // new Cancel.
        cancelRequested_ = false;
        if (job_.ConfirmCancel())
            dialog_->Hide();
    }
    return job_.IsCancelled();
}

std::unique_ptr<GenerateImageSink> MakePictureWindow(OpenGLRendererGenerateImage& job) {
    // An installed maker has the last word: even a null result from it is returned, without
    // falling back to PictureWindow.
    if (Maker())
        return Maker()(job);
    if (Ui::WidgetsAvailable())
        return std::make_unique<PictureWindow>(job);
    return nullptr;
}

void SetPictureWindowMaker(PictureWindowMaker maker) {
    Maker() = std::move(maker);
}

} // namespace DmRenderer
