/*
 * Turns a frame message into a verdict and signals to post, from its arguments alone: while the
 * editor holds the frame, Close gives pass = false, but Move still passes.
 */
#include "Addin/core/FrameFilter.h"

#include "Addin/signals/ProgramSignals.h"

namespace DioramixAddIn {

FrameAction DecideFrameMessage(Office::FrameMessage message, bool editorHoldsFrame) {
    using M = Office::FrameMessage;
    switch (message) {
    case M::Move:
    case M::Size:
        return {true, {ProgramSignals::FrameChanged}};
    case M::SetFocus:
        return {true, {ProgramSignals::FrameFocused}};
    case M::Minimize:
    case M::Maximize:
    case M::Restore:
    case M::Close:
    case M::StartSizing:
        return {!editorHoldsFrame, {}};
    }
    // A value outside the cases passes, since pass defaults to true.
    return {};
}

} // namespace DioramixAddIn
