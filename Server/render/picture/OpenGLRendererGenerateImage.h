#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/render/picture/PictureFrame.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DmControl {
class MessageBoxService;
}

namespace DmRenderer {

class AnimatedGifWriter;

class GenerateImageSink;
class PictureSource;

// The job that renders a scene into a picture file: a still picture ("BMP")
// or an animation ("GIF"), see-through where the scene's background is.
// It runs step by step, so that its window can show progress and handle
// input between steps: Step does one pass, one reading of the pixels, one
// mask or the writing of the file. The file is written whole or not at all:
// a failed job leaves an existing file as it was.
//
// ImageMagick failures are shown in a message box ("Exception from
// ImageMagick package: %s") and end the job without a file; nothing is
// thrown out of the job.
class OpenGLRendererGenerateImage {
public:
    struct Settings {
        std::string fileName;
        bool improving = false; // only chooses the title
        int antialiasLevel = 0; // 0 to 3
        bool best = true;       // best quality, else a draft
        bool crop = false;
        Desktop::Rect cropRect; // pixels of the bitmap, top-down
        bool transparent = false;
        // An opaque still on a background that is not pure white: its pure
        // white is the items', kept off the white the slide makes see-through.
        bool keepWhiteOpaque = false;
        bool animated = false;      // the scene's animation is on (title and window layout)
        int powerPointVersion = 12; // major version of the running presentation program
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kFrameRate = 10;      // frames per second of an animation
    static constexpr int kAnimationDelay = 10; // hundredths of a second per frame
    static constexpr int kGifDisposal = 3;     // restore to previous
    static constexpr int kPictureTypeBmp = 59397;
    static constexpr int kPictureTypeGif = 59398;
    // "The picture could not be written: %s" (the file and the reason).
    static constexpr unsigned kMsgPictureNotWritten = 2029;

    // sink may be null (no window); boxes null means the process's message
    // boxes; clock empty means the steady clock.
    explicit OpenGLRendererGenerateImage(PictureSource& source, GenerateImageSink* sink = nullptr,
                                         DmControl::MessageBoxService* boxes = nullptr, Clock clock = {});
    ~OpenGLRendererGenerateImage();
    OpenGLRendererGenerateImage(const OpenGLRendererGenerateImage&) = delete;
    OpenGLRendererGenerateImage& operator=(const OpenGLRendererGenerateImage&) = delete;

    void Setup(const Settings& settings);
    // The window made for the job once it exists; null for none.
    void SetSink(GenerateImageSink* sink) { sink_ = sink; }

    // Does the next step; false once the job has ended.
    bool Step();
    // Steps until the job has ended.
    void Run();
    bool IsDone() const { return phase_ == Phase::Done; }

    // pictureType is left alone when nothing was written.
    void GetResults(int& pictureType, bool& complete) const;
    // A file was written: the whole picture, or the first frame of a
    // cancelled animation.
    bool Succeeded() const;
    // IdCancel when cancelled without a complete picture, else IdOk.
    int EndResult() const;

    // Cancels an animation at the next frame boundary; its first frame is
    // then written as a still picture.
    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }
    // Asks the user whether to cancel the animation and cancels on Yes; the
    // time the question is open does not count in the estimate.
    bool ConfirmCancel();
    // Leaves time spent outside the job out of the time estimate.
    void ExcludeTime(std::chrono::steady_clock::duration time);

    // The window's title, and what it shows: the time remaining for an
    // animation or an anti-aliased picture, the Cancel button for an
    // animation.
    std::string Title() const;
    bool ShowsTimeRemaining() const;
    bool CanCancel() const;

    int FrameCount() const { return frameCount_; }
    int PassCount() const { return passCount_; }
    int MaskPassCount() const { return maskPassCount_; }
    int ProgressRange() const { return progressRange_; }
    int ProgressPosition() const { return progressPosition_; }
    const std::string& TimeText() const { return timeText_; }

    static std::string FormatTimeRemaining(long long seconds);

private:
    enum class Phase {
        Start,
        FrameSetup,
        ImagePass,
        ReadImage,
        MaskPass,
        ApplyMask,
        FrameDone,
        FallbackSetup,
        FallbackMaskPass,
        FallbackApplyMask,
        Write,
        Done
    };

    bool IsAnimation() const { return frameCount_ > 1; }
    std::optional<PictureFrame> ReadPixels();
    void StartProgress(int range);
    void StepProgress(int count);
    void Fail(const std::string& description);
    void Write();

    PictureSource& source_;
    GenerateImageSink* sink_;
    DmControl::MessageBoxService& boxes_;
    Clock clock_;
    Settings settings_;

    Phase phase_ = Phase::Start;
    int frameCount_ = 1;
    int passCount_ = 1;
    int maskPassCount_ = 1;
    int tail_ = 1;
    int frame_ = 0;
    int pass_ = 0;
    std::optional<PictureFrame> image_;
    std::optional<PictureFrame> first_;
    std::optional<PictureFrame> still_; // the picture to write as a still
    // An animation's frames so far, reduced and compressed as they came.
    std::unique_ptr<AnimatedGifWriter> animation_;

    bool produced_ = false;
    bool cancelled_ = false;
    bool failed_ = false;
    bool written_ = false;
    int pictureType_ = 0;
    bool complete_ = false;

    std::chrono::steady_clock::time_point start_;
    int progressRange_ = 0;
    int progressPosition_ = 0;
    std::string timeText_;
};

} // namespace DmRenderer
