#pragma once
#include "Server/render/picture/GenerateImageSink.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace DmRenderer {

class OpenGLRendererGenerateImage;

// The progress of a picture job on a terminal: one line, rewritten after
// every step, with the job's title, the share done and the time remaining.
// Writes nothing when the output is not a terminal.
//
// While an animation is made, Ctrl-C cancels it as the Cancel button would
// once the user confirmed: the job stops after the frame it is making and
// writes the first frame as a still picture. A second Ctrl-C ends the
// process at once.
class ConsoleProgress : public GenerateImageSink {
public:
    using Writer = std::function<void(std::string_view)>;

    ConsoleProgress(OpenGLRendererGenerateImage& job, Writer writer, bool terminal);
    ~ConsoleProgress() override;
    ConsoleProgress(const ConsoleProgress&) = delete;
    ConsoleProgress& operator=(const ConsoleProgress&) = delete;

    // Writes to stderr, when stderr is a terminal.
    static std::unique_ptr<GenerateImageSink> ForStderr(OpenGLRendererGenerateImage& job);

    void ProgressStarted(int range) override;
    void ProgressStepped(int position, int range, const std::string& timeText) override;
    bool PumpMessages() override;

private:
    void WriteLine(std::string line);
    void EndLine();

    OpenGLRendererGenerateImage& job_;
    Writer writer_;
    bool terminal_;
    bool catchesInterrupt_ = false;
    std::size_t lineLength_ = 0; // of the line on screen; 0 when there is none
};

} // namespace DmRenderer
