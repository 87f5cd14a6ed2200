#pragma once
#include "Server/render/picture/PictureFrame.h"

namespace DmRenderer {

// What draws the frames and passes of a picture: the rendering thread
// through its mailbox, or a stand-in. Calls come from the thread that runs
// the picture job, in the order Prepare, then per frame RequestFrame and
// RenderPass, and Pixels after the last pass of a frame.
class PictureSource {
public:
    struct Counts {
        int frameCount = 1; // 1 for a still picture
        int passCount = 1;  // anti-aliasing passes of one frame
    };

    virtual ~PictureSource() = default;

    // Readies every item for a picture drawn with the pass type (1 best, 0
    // draft) and the scene for the level; frameRate in frames per second.
    virtual Counts Prepare(int passType, int antialiasLevel, int frameRate) = 0;
    // Sets up the camera and lights of one frame.
    virtual void RequestFrame(int frameIndex, int frameCount) = 0;
    // Draws one anti-aliasing pass of the picture, or of its mask (items
    // black on white), and returns when it is done.
    virtual void RenderPass(bool mask, int passIndex, int passCount) = 0;
    // The picture accumulated by the passes so far; valid until the next
    // call, or while its owner is held when it has one.
    virtual BgrPixels Pixels() = 0;
};

} // namespace DmRenderer
