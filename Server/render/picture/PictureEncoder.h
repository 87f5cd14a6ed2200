#pragma once
#include "Server/model/base/FileHelpers.h"
#include "Server/render/picture/PictureFrame.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace DmRenderer {

// Picture files made from frames, byte for byte as ImageMagick's coders
// write them, without the round trip through ImageMagick's pixel cache.

// A "BMP" file: 24 bits per pixel, or 32 with the alpha of a see-through
// frame. Throws std::bad_alloc only.
std::vector<std::uint8_t> EncodeBmp(const PictureFrame& frame);
// The same file in parts that point into the frame's rows and into header
// (filled here) instead of a copy of them; valid while both are.
std::vector<DmData::FilePart> BmpFileParts(const PictureFrame& frame, std::vector<std::uint8_t>& header);

// An animated "GIF" file made frame by frame as the frames come: each frame
// is reduced to its own palette of at most colours entries (no dithering;
// one entry kept for see-through pixels when the frame has some), chosen by
// ImageMagick from the frame's pixels, and compressed at once, so only the
// compressed frames are kept. The first frame's palette is the file's; a
// frame with another palette carries its own. delay is in hundredths of a
// second; disposal is the GIF disposal method. With whiteSeeThrough, pure
// white pixels of frames without alpha are see-through, as
// PictureFrame::MakeWhiteTransparent would make them. Magick::Exception when
// a palette cannot be chosen or the frames differ in size.
class AnimatedGifWriter {
public:
    AnimatedGifWriter(int colours, int delay, int disposal, bool whiteSeeThrough = false);
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // Takes the next frame; a few frames are reduced side by side. A failure
    // to reduce an earlier frame is thrown here or by Finish.
    void Add(PictureFrame frame);
    int FrameCount() const { return frames_; }
    // The file; the writer is empty afterwards.
    std::vector<std::uint8_t> Finish();

private:
    struct Encoded;
    struct Scratch;
    static Encoded Encode(const PictureFrame& frame, int colours, bool whiteSeeThrough, Scratch& scratch);
    void Work();
    // Until at most inFlight frames are queued or being reduced.
    void Wait(std::size_t inFlight);

    const int colours_, delay_, disposal_;
    const bool whiteSeeThrough_;
    const std::size_t workers_;
    int frames_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    // Guarded by mutex_:
    std::deque<std::pair<int, PictureFrame>> queue_;
    std::size_t busy_ = 0;
    bool stop_ = false;
    std::vector<Encoded> done_; // by frame; filled in as frames are reduced
    std::exception_ptr error_;
};

// The animated "GIF" file of all frames, as AnimatedGifWriter makes it.
std::vector<std::uint8_t> EncodeAnimatedGif(const std::vector<PictureFrame>& frames, int colours, int delay,
                                            int disposal);

} // namespace DmRenderer
