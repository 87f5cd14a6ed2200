/*
 * Runs the rendering thread: it serves one mailbox request at a time and, between requests,
 * refines the last picture pass by pass. RenderThreadMain makes the drawing object and hands it to
 * RenderLoop. Run waits for a request, has Serve carry it out under the mailbox lock, then repeats
 * ProgressivePass without that lock until the render is finished or a new request cuts in. A
 * Render request starts this sequence, GetGLStrings lets it go on, and the other requests end it.
 */
#include "Server/render/core/RenderThreadMain.h"

#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/core/RenderMailbox.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace DmRenderer {

namespace {

// Below normal: one step nicer than the process.
void LowerThreadPriority() {
    // On Linux, PRIO_PROCESS with a thread id affects that thread alone, so the other threads keep
    // their priority.
    const id_t thread = static_cast<id_t>(gettid());
    // -1 is also a valid nice value, so only errno tells a failure, and it must be cleared before
    // the call.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, current + 1);
}

class RenderLoop {
public:
    RenderLoop(RenderMailbox& mailbox, OpenGLRenderingThread& drawing)
        : mailbox_(mailbox), drawing_(drawing) {}

    void Run() {
        passCount_ = OpenGLRenderingThread::PassCount(0);
        while (!quit_) {
            // An abandoned pass has already noticed the next request, so that one is served
            // without waiting.
            if (pending_)
                pending_ = false;
            else
                mailbox_.requestEvent.Wait();
            {
                std::lock_guard<std::mutex> hold(mailbox_.lock);
                // Reset before serving and under the lock: a poster needs the same lock to set the
                // event, so no later request is lost.
                mailbox_.requestEvent.Reset();
                const RequestCode code = mailbox_.code;
                try {
                    Serve(code);
                } catch (const std::exception& e) {
                    // A failure is reported and goes no further, so doneEvent is still set below
                    // and the poster does not wait forever.
                    std::fprintf(stderr, "Dioramix: rendering request %d failed: %s\n",
                                 static_cast<int>(code), e.what());
                    progressive_ = false;
                }
                // Other requests may change what the remaining passes would draw, so they end the
                // render. GetGLStrings only reads, and the abandoned pass is then drawn again from
                // its start with the same level and index.
                if (code != RequestCode::Render && code != RequestCode::GetGLStrings)
                    progressive_ = false;
                mailbox_.doneEvent.Set();
            }
            bool abandoned = false;
            while (progressive_ && !abandoned)
                abandoned = ProgressivePass();
            // An abandoned render keeps its level and pass index, since it may still resume.
            if (!progressive_ && !abandoned) {
                level_ = 0;
                passIndex_ = 0;
                passCount_ = OpenGLRenderingThread::PassCount(0);
            }
        }
    }

private:
    // One pass of the current render; true when it was abandoned.
    bool ProgressivePass() {
        try {
            return DrawProgressivePass();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Dioramix: rendering pass failed: %s\n", e.what());
            progressive_ = false;
            return false;
        }
    }

    bool DrawProgressivePass() {
        drawing_.SetPassType(passType_);
        bool abandoned = false;
        // True only for the first pass after a Render request, which runs inside Serve. The lists
        // are collected while the poster is blocked, and the drawing does not check for requests,
        // so this pass is not cut short.
        if (!listsCollected_) {
            drawing_.CollectLists();
            drawing_.DrawLists(false, false);
            listsCollected_ = true;
        } else if (level_ == 0) {
            abandoned = drawing_.DrawLists(true, false);
        } else {
            abandoned = drawing_.AccumPass(true, level_, false, passIndex_, passCount_);
        }
        if (abandoned) {
            // The half-drawn picture is thrown away without a swap. passIndex_ has not advanced
            // yet, so a resumed render repeats this pass.
            drawing_.ClearBuffers();
            pending_ = true;
            return true;
        }
        switch (passType_) {
        case kPassQuick:
            drawing_.SwapBuffers();
            // Only the idle mode goes on to refine; dragging ends with this one quick picture.
            if (renderMode_ == kModeIdle)
                passType_ = kPassRefined;
            else
                progressive_ = false;
            break;
        case kPassCameraMove:
            drawing_.SwapBuffers();
            progressive_ = false;
            break;
        default: // refined and anti-aliasing passes
            // The screen changes only when a level is complete. With a passCount_ of 4, AccumPass
            // gets the indexes 0 to 3 and the swap follows the fourth pass.
            if (++passIndex_ >= passCount_) {
                drawing_.SwapBuffers();
                // The refined picture at level 0 is shown first, then the requested level starts
                // at index 0. Since level_ is no longer 0 when that level completes, the render
                // ends there. The pass type stays kPassRefined throughout.
                if (level_ == 0 && requestedLevel_ != 0) {
                    level_ = requestedLevel_;
                    passCount_ = OpenGLRenderingThread::PassCount(level_);
                    passIndex_ = 0;
                } else {
                    progressive_ = false;
                }
            }
            break;
        }
        return false;
    }

    void Serve(RequestCode code) {
        RenderMailbox& m = mailbox_;
        switch (code) {
        case RequestCode::Quit:
            quit_ = true;
            break;
        case RequestCode::Attach:
            // Must come before Attach, as a reporter takes effect from the next Attach on.
            drawing_.SetReporter(m.reporter);
            drawing_.Attach(m.dc, m.colour, m.forBitmap, m.colourBits, m.frameWidth, m.frameHeight);
            drawing_.GetGLContext().GetPixelFormat(m.pixelFormatIndex, m.pixelFormat);
            drawing_.SetOverlayColour(m.colour);
            break;
        case RequestCode::Detach:
            drawing_.Detach(m.flag);
            break;
        case RequestCode::Reset:
            drawing_.Reset(m.flag);
            break;
        case RequestCode::SetBackgroundImage:
            drawing_.SetBackgroundImage(m.backgroundImage, m.backgroundBrightness);
            break;
        case RequestCode::SetBackground:
            drawing_.SetBackground(m.colour, m.backgroundEnabled);
            drawing_.SetOverlayColour(m.colour);
            break;
        case RequestCode::SetScreenOffset:
            // The offset travels in two edge fields, x in edge1 and y in edge3; the casts cut off
            // fractions, so 12.7 becomes 12.
            drawing_.SetScreenOffset(static_cast<int>(m.edge1), static_cast<int>(m.edge3));
            break;
        case RequestCode::SetViewport:
            drawing_.SetViewport(m.sceneView, m.frameWidth, m.frameHeight, m.viewportWidth, m.viewportHeight);
            break;
        case RequestCode::MoveFrameEdges: {
            const DmData::Vertex move =
                drawing_.MoveFrameEdges(m.sceneView, m.edge1, m.edge2, m.edge3, m.edge4);
            m.cameraShiftX = move.x;
            m.cameraShiftY = move.y;
            break;
        }
        case RequestCode::AddItem:
            drawing_.AddItem(m.item);
            break;
        case RequestCode::RemoveItem:
            drawing_.RemoveItem(m.item);
            break;
        case RequestCode::RemoveAllItems:
            drawing_.RemoveAllItems();
            break;
        case RequestCode::AddSelection:
            drawing_.AddSelection(m.selectionItem);
            break;
        case RequestCode::RemoveSelection:
            drawing_.RemoveSelection(m.selectionItem);
            break;
        case RequestCode::RemoveAllSelections:
            drawing_.RemoveAllSelections();
            break;
        case RequestCode::Render:
            drawing_.SetRenderMode(m.passTypeOrMode);
            drawing_.PrepareScene(m.sceneView, m.options, false);
            drawing_.SetupFrame(m.sceneView, 0, 1);
            m.nearestDistance = drawing_.GetNearestDistance();
            // The state of the previous render is replaced as a whole before ProgressivePass reads
            // it. Mode 6 starts with the camera move pass; modes 4 and 5 both start with the quick
            // pass.
            progressive_ = true;
            listsCollected_ = false;
            passType_ = m.passTypeOrMode == kModeCameraMove ? kPassCameraMove : kPassQuick;
            renderMode_ = m.passTypeOrMode;
            requestedLevel_ = m.antialiasLevel;
            level_ = 0;
            passIndex_ = 0;
            passCount_ = OpenGLRenderingThread::PassCount(0);
            // The quick pass is on the screen before the request is done,
            // so the poster's wait ends with a picture.
            ProgressivePass();
            break;
        case RequestCode::PrepareImage:
            m.frameCount = drawing_.FrameCount(m.sceneView, m.frameRate);
            // Here passTypeOrMode holds a pass type, whereas a Render request puts a render mode
            // in it.
            drawing_.SetPassType(m.passTypeOrMode);
            drawing_.PrepareScene(m.sceneView, m.options, true);
            // passCount and frameCount stay in the mailbox as results, and the frame and tile
            // requests that follow read them back as arguments.
            m.passCount = OpenGLRenderingThread::PassCount(m.antialiasLevel);
            imageFrameCount_ = m.frameCount;
            break;
        case RequestCode::SetupImageFrame:
            drawing_.SetupFrame(m.sceneView, m.frameIndex, m.frameCount);
            break;
        case RequestCode::ImageTilePass:
            drawing_.TilePass(false, m.antialiasLevel, false, m.passIndex, m.passCount);
            break;
        case RequestCode::MaskTilePass: {
            // The mask borrows the pass type and puts it back, so that picture tiles drawn
            // afterwards keep the type set by PrepareImage. One frame takes the still mask, two or
            // more the animated mask.
            const int previous = drawing_.GetPassType();
            drawing_.SetPassType(imageFrameCount_ > 1 ? kPassAnimatedMask : kPassStillMask);
            drawing_.TilePass(false, m.antialiasLevel, true, m.passIndex, m.passCount);
            drawing_.SetPassType(previous);
            break;
        }
        case RequestCode::Pick:
            m.hits = drawing_.Pick(m.sceneView, m.point, m.pickFlag);
            break;
        case RequestCode::BeginOverlay:
            drawing_.BeginOverlay(m.sceneView, m.options, m.overlay);
            break;
        case RequestCode::EndOverlay:
            drawing_.EndOverlay();
            break;
        case RequestCode::UpdateOverlay:
            drawing_.UpdateOverlay();
            break;
        case RequestCode::GetGLStrings: {
            const auto strings = drawing_.GetGLStrings();
            m.glVendor = strings[0];
            m.glVersion = strings[1];
            m.glRenderer = strings[2];
            m.gluVersion = strings[3];
            break;
        }
        // Sync lands here and does no work of its own, but Run still ends the current render and
        // sets doneEvent, which leaves the thread idle for the poster.
        default:
            break;
        }
    }

    RenderMailbox& mailbox_;
    OpenGLRenderingThread& drawing_;
    bool quit_ = false;
    // Set when a pass was abandoned for a request that has not been served yet.
    bool pending_ = false;
    // True while the current render has passes left to draw.
    bool progressive_ = false;
    bool listsCollected_ = false;
    int passType_ = kPassQuick;
    int renderMode_ = kModeIdle;
    int requestedLevel_ = 0;
    int level_ = 0;
    int passIndex_ = 0;
    int passCount_ = 1;
    // Kept from PrepareImage to choose the mask type in later requests.
    int imageFrameCount_ = 1;
};

} // namespace

void RenderThreadMain(RenderMailbox& mailbox, const DrawingObjectFactory& makeDrawingObject) {
    LowerThreadPriority();
    // Made on this thread, because a GL context is current per thread and the object uses its
    // context here.
    std::unique_ptr<OpenGLRenderingThread> drawing = makeDrawingObject(mailbox);
    mailbox.drawingObject.store(drawing.get());
    RenderLoop(mailbox, *drawing).Run();
    // Withdrawn before the object is destroyed, so a later load of the pointer gives null and not
    // a dead object.
    mailbox.drawingObject.store(nullptr);
    drawing.reset();
}

} // namespace DmRenderer
