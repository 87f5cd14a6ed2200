/*
 * Draws a scene into a still BMP or an animated GIF as a state machine: each call of Step does the
 * work of one phase and picks the next. For each frame the source draws its passes, the pixels are
 * read back into image_, an optional mask is applied, and the result goes to still_ or animation_
 * for Write to turn into a file. Failures from any phase meet in Fail, which drops the pictures
 * and lets the job end normally. Setup has to come before the first Step, because the counts and
 * the progress range are fixed there.
 */
#include "Server/render/picture/OpenGLRendererGenerateImage.h"

#include "Server/model/MessageBoxService.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/MagickRuntime.h"
#include "Server/model/base/StringTable.h"
#include "Server/render/picture/GenerateImageSink.h"
#include "Server/render/picture/PictureEncoder.h"
#include "Server/render/picture/PicturePhases.h"
#include "Server/render/picture/PictureSource.h"

#include <Magick++.h>
#include <algorithm>
#include <cmath>
#include <new>

namespace DmRenderer {

namespace {

// Text without a "%d" is returned unchanged, so a string that names no number is still usable.
std::string WithNumber(unsigned id, long long n) {
    std::string text = DmControl::LoadResourceString(id);
    const auto at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(n));
    return text;
}

} // namespace

// The source is held by reference and must outlive the job. The message box service is bound here
// too, so one installed later is not used by this job.
OpenGLRendererGenerateImage::OpenGLRendererGenerateImage(PictureSource& source, GenerateImageSink* sink,
                                                         DmControl::MessageBoxService* boxes, Clock clock)
    : source_(source), sink_(sink), boxes_(boxes ? *boxes : DmControl::GetMessageBoxService()),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

// Defined here because the header only declares AnimatedGifWriter, and the unique_ptr member needs
// the complete type to delete it.
OpenGLRendererGenerateImage::~OpenGLRendererGenerateImage() = default;

void OpenGLRendererGenerateImage::Setup(const Settings& settings) {
    settings_ = settings;
}

// Goes by settings_.animated rather than IsAnimation, since frameCount_ stays 1 until the first
// Step has asked the source. An animation's title takes precedence over the one for improving a
// draft.
std::string OpenGLRendererGenerateImage::Title() const {
    if (settings_.animated)
        return DmControl::LoadResourceString(settings_.best ? 61467 : 61473);
    if (settings_.improving)
        return DmControl::LoadResourceString(61468);
    return DmControl::LoadResourceString(settings_.best ? 61469 : 61472);
}

bool OpenGLRendererGenerateImage::ShowsTimeRemaining() const {
    return settings_.animated || settings_.antialiasLevel != 0;
}

// A still has no frame boundary at which cancelled_ would be looked at, so cancelling cannot cut
// it short.
bool OpenGLRendererGenerateImage::CanCancel() const {
    return settings_.animated;
}

// Minutes are rounded down and leftover seconds dropped: 45 gives the seconds text with 45, 119
// the fixed text for one minute, and 125 the minutes text with 2. One second and one minute have
// strings of their own without a number.
std::string OpenGLRendererGenerateImage::FormatTimeRemaining(long long seconds) {
    const long long minutes = seconds / 60;
    if (minutes == 1)
        return DmControl::LoadResourceString(2014);
    if (minutes == 0) {
        const long long rest = seconds % 60;
        return rest == 1 ? DmControl::LoadResourceString(2012) : WithNumber(2013, rest);
    }
    return WithNumber(2015, minutes);
}

void OpenGLRendererGenerateImage::StartProgress(int range) {
    progressRange_ = range;
    progressPosition_ = 0;
    if (sink_)
        sink_->ProgressStarted(range);
}

void OpenGLRendererGenerateImage::StepProgress(int count) {
    progressPosition_ += count;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(clock_() - start_).count();
    if (progressPosition_ > 0) {
        // The average time per step so far is applied to the steps left: 10 seconds for 4 of 20
        // steps is 2.5 each, so 16 more give 40. The clamp keeps the estimate from going negative
        // if the position passes the range.
        const double remaining = static_cast<double>(elapsed) / progressPosition_ *
                                 std::max(0, progressRange_ - progressPosition_);
        timeText_ = FormatTimeRemaining(static_cast<long long>(remaining));
    }
    if (sink_)
        sink_->ProgressStepped(progressPosition_, progressRange_, timeText_);
}

void OpenGLRendererGenerateImage::ExcludeTime(std::chrono::steady_clock::duration time) {
    // Moving the start forward shortens the elapsed time by the same amount, so the average per
    // step is not inflated.
    start_ += time;
}

bool OpenGLRendererGenerateImage::ConfirmCancel() {
    const auto asked = clock_();
    const int answer = boxes_.ShowMessage(DmControl::LoadResourceString(61483),
                                          DmControl::MbYesNo | DmControl::MbIconQuestion);
    ExcludeTime(clock_() - asked);
    // No leaves an earlier cancellation in force, so the result can be true whatever the answer.
    if (answer == DmControl::IdYes)
        cancelled_ = true;
    return cancelled_;
}

// Sends the job to Write, which returns at once when failed_ is set, so the next Step ends it
// without touching the file. Callers must leave the phase as set here and break.
void OpenGLRendererGenerateImage::Fail(const std::string& description) {
    boxes_.ShowMessage(ImageMagickErrorMessage(description), DmControl::MbOk);
    failed_ = true;
    produced_ = false;
    still_.reset();
    animation_.reset();
    phase_ = Phase::Write;
}

// An empty result means Fail has already reported the error and changed the phase.
std::optional<PictureFrame> OpenGLRendererGenerateImage::ReadPixels() {
    std::string error;
    auto frame =
        PictureFrame::FromBitmap(source_.Pixels(), settings_.crop ? &settings_.cropRect : nullptr, error);
    if (!frame)
        Fail(error);
    return frame;
}

// Returns false from the very call that finishes the job, and again on further calls.
bool OpenGLRendererGenerateImage::Step() {
    try {
        switch (phase_) {
        case Phase::Start: {
            // A stop asked for here takes effect after the first frame, so that there is a picture
            // to write.
            if (sink_ && sink_->PumpMessages())
                cancelled_ = true;
            const PictureSource::Counts counts =
                source_.Prepare(settings_.best ? 1 : 0, settings_.antialiasLevel, kFrameRate);
            // At least one frame and one pass: the pass phases draw before they compare, and a
            // count of zero would never be matched.
            frameCount_ = std::max(1, counts.frameCount);
            passCount_ = std::max(1, counts.passCount);
            // Later versions of the presentation program smooth the edges of
            // see-through pictures themselves.
            maskPassCount_ = settings_.powerPointVersion < 12 && frameCount_ == 1 ? passCount_ : 1;
            // Taken after Prepare, so the time spent preparing does not weigh on the estimate.
            start_ = clock_();
            // The file's share of an animation's progress is a tenth of the frames, at least 1: 25
            // frames give a tail of 2 and a range of 27. A still adds 2, for reading the pixels
            // and writing the file: 8 passes with one mask pass make 11.
            tail_ = std::max(1, static_cast<int>(frameCount_ * 0.1));
            StartProgress(IsAnimation() ? frameCount_ + tail_
                                        : passCount_ + (settings_.transparent ? maskPassCount_ : 0) + 2);
            frame_ = 0;
            phase_ = Phase::FrameSetup;
            break;
        }
        case Phase::FrameSetup:
            source_.RequestFrame(frame_, frameCount_);
            pass_ = 0;
            phase_ = Phase::ImagePass;
            break;
        case Phase::ImagePass:
            source_.RenderPass(false, pass_, passCount_);
            if (!IsAnimation())
                StepProgress(1);
            if (++pass_ == passCount_)
                phase_ = Phase::ReadImage;
            break;
        case Phase::ReadImage:
            if (frame_ == 0)
                MarkPicturePhase("passes");
            image_ = ReadPixels();
            // Fail has already set the phase to Write, so it must not be overwritten below.
            if (!image_)
                break;
            // The first frame is copied before its mask is applied, since a cancelled animation
            // writes it as a still, which is masked in another way.
            if (!IsAnimation())
                StepProgress(1);
            else if (frame_ == 0)
                first_ = image_;
            pass_ = 0;
            phase_ = settings_.transparent ? Phase::MaskPass : Phase::FrameDone;
            break;
        case Phase::MaskPass:
            source_.RenderPass(true, pass_, maskPassCount_);
            if (!IsAnimation())
                StepProgress(1);
            if (++pass_ == maskPassCount_)
                phase_ = Phase::ApplyMask;
            break;
        case Phase::ApplyMask: {
            bool applied = false;
            if (IsAnimation()) {
                // Read where it was drawn: the mask is not kept. Pure white
                // marks the background, which the writer makes see-through.
                const BgrPixels mask = source_.Pixels();
                const Desktop::Rect* crop = settings_.crop ? &settings_.cropRect : nullptr;
                // An area without pixels gets its own reason here, apart from the mismatch
                // reported below.
                if (PictureFrame::BitmapArea(mask, crop).Width() <= 0) {
                    Fail(PictureFrame::NoPixelsReason(crop));
                    break;
                }
                applied = image_->ApplyAnimationMask(mask, crop);
            } else {
                // Read with the same crop as the image, so that the two cover the same pixels.
                const auto mask = ReadPixels();
                if (!mask)
                    break;
                applied = image_->ApplyStillMask(*mask);
            }
            if (!applied) {
                Fail("the mask does not match the picture");
                break;
            }
            phase_ = Phase::FrameDone;
            break;
        }
        case Phase::FrameDone:
            if (IsAnimation()) {
                // The writer is made with the first frame and takes the later ones in order.
                if (!animation_)
                    // Anti-aliased frames keep more shades.
                    animation_ = std::make_unique<AnimatedGifWriter>(
                        settings_.transparent && settings_.antialiasLevel == 0 ? 128 : 256, kAnimationDelay,
                        kGifDisposal, settings_.transparent);
                animation_->Add(std::move(*image_));
            } else {
                still_ = std::move(*image_);
            }
            image_.reset();
            if (!IsAnimation()) {
                produced_ = true;
                phase_ = Phase::Write;
                break;
            }
            StepProgress(1);
            // Tested before the cancellation: once the last frame is in, the animation is whole
            // and is written even if the user has cancelled.
            if (frame_ == frameCount_ - 1) {
                produced_ = true;
                first_.reset();
                phase_ = Phase::Write;
                break;
            }
            if (sink_ && sink_->PumpMessages())
                cancelled_ = true;
            // The partial animation is dropped in favour of the first frame. produced_ stays
            // false, which makes EndResult report the cancellation and keeps the picture from
            // counting as complete.
            if (cancelled_) {
                animation_.reset();
                if (settings_.transparent) {
                    phase_ = Phase::FallbackSetup;
                } else {
                    still_ = std::move(*first_);
                    phase_ = Phase::Write;
                }
                break;
            }
            ++frame_;
            phase_ = Phase::FrameSetup;
            break;
        case Phase::FallbackSetup:
            // The mask must be drawn with the first frame's camera.
            source_.RequestFrame(0, frameCount_);
            pass_ = 0;
            phase_ = Phase::FallbackMaskPass;
            break;
        case Phase::FallbackMaskPass:
            // No progress is stepped here, as the range was set without these passes.
            source_.RenderPass(true, pass_, maskPassCount_);
            if (++pass_ == maskPassCount_)
                phase_ = Phase::FallbackApplyMask;
            break;
        case Phase::FallbackApplyMask: {
            const auto mask = ReadPixels();
            if (!mask)
                break;
            if (!first_->ApplyStillMask(*mask)) {
                Fail("the mask does not match the picture");
                break;
            }
            still_ = std::move(*first_);
            first_.reset();
            phase_ = Phase::Write;
            break;
        }
        case Phase::Write:
            MarkPicturePhase("picture");
            Write();
            MarkPicturePhase("written");
            phase_ = Phase::Done;
            break;
        case Phase::Done:
            return false;
        }
    } catch (const Magick::Exception& e) {
        Fail(e.what());
    } catch (const std::bad_alloc&) {
        Fail("not enough memory for the picture");
    }
    // The pictures are freed as soon as the job ends, even if the object lives on; the results are
    // kept in plain fields.
    if (phase_ == Phase::Done) {
        still_.reset();
        animation_.reset();
        first_.reset();
        image_.reset();
    }
    return phase_ != Phase::Done;
}

void OpenGLRendererGenerateImage::Run() {
    while (Step()) {
    }
}

void OpenGLRendererGenerateImage::Write() {
    // Reached with nothing to write after Fail, which leaves written_ false.
    if (failed_ || (!still_ && !animation_))
        return;
    // A draft is not complete even when all of it was drawn, nor is the first frame of a cancelled
    // animation.
    complete_ = settings_.best && produced_;
    const bool still = still_.has_value();
    // A still picture is written straight from its rows.
    std::vector<std::uint8_t> bytes;
    std::vector<DmData::FilePart> parts;
    try {
        if (still) {
            if (settings_.keepWhiteOpaque && !settings_.transparent)
                still_->KeepWhiteOpaque();
            parts = BmpFileParts(*still_, bytes);
        } else {
            bytes = animation_->Finish();
            // The part points into bytes, which must stay unchanged until the file is written.
            parts = {{bytes.data(), bytes.size()}};
        }
    } catch (const Magick::Exception& e) {
        // Handled here instead of through Fail, so that Step goes straight on to Done.
        boxes_.ShowMessage(ImageMagickErrorMessage(e.what()), DmControl::MbOk);
        produced_ = false;
        complete_ = false;
        return;
    } catch (const std::bad_alloc&) {
        boxes_.ShowMessage(ImageMagickErrorMessage("not enough memory for the picture"), DmControl::MbOk);
        produced_ = false;
        complete_ = false;
        return;
    }
    std::string reason;
    if (!DmData::WriteFileReplacing(settings_.fileName, parts, &reason)) {
        // The reason names the picture file and what the system said.
        std::string text = DmControl::LoadResourceString(kMsgPictureNotWritten);
        text.replace(text.find("%s"), 2, reason);
        boxes_.ShowMessage(text, DmControl::MbOk);
        produced_ = false;
        complete_ = false;
        return;
    }
    written_ = true;
    pictureType_ = still ? kPictureTypeBmp : kPictureTypeGif;
    // Takes up the share set aside at the start, bringing a finished job to the end of its range:
    // 25 frames and a tail of 2 make 27.
    StepProgress(still ? 1 : tail_);
}

void OpenGLRendererGenerateImage::GetResults(int& pictureType, bool& complete) const {
    if (written_)
        pictureType = pictureType_;
    complete = complete_;
}

// A cancelled animation has produced_ false although its first frame was written, hence the second
// condition.
bool OpenGLRendererGenerateImage::Succeeded() const {
    return written_ && (produced_ || cancelled_);
}

// A job that failed without being cancelled also gives IdOk; whether there is a file is told by
// Succeeded.
int OpenGLRendererGenerateImage::EndResult() const {
    return cancelled_ && !produced_ ? DmControl::IdCancel : DmControl::IdOk;
}

} // namespace DmRenderer
