#pragma once
#include <string>

namespace DmRenderer {

// The window that shows a picture job: its progress, the time left and the
// chance to cancel. Every call comes from the thread that runs the job.
class GenerateImageSink {
public:
    virtual ~GenerateImageSink() = default;

    virtual void ProgressStarted(int range) = 0;
    // After each step; timeText is the estimate of the time remaining.
    virtual void ProgressStepped(int position, int range, const std::string& timeText) = 0;
    // At the start and between the frames of an animation: lets the user
    // interface handle its input. True when the job is to stop: the user
    // confirmed cancelling, or the application is quitting.
    virtual bool PumpMessages() = 0;
};

} // namespace DmRenderer
