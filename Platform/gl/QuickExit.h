#pragma once

namespace Gl {

// Ends a picture process once its work is done, without destroying static
// objects or unloading libraries: the driver's, the compiler's and the
// toolkits' teardown and the freeing of a heap the system takes back
// anyway cost more than the last steps of a small picture. First the
// driver's shader cache writer is given time to store what it was handed
// (up to waitMs milliseconds), the C streams are flushed and the
// at_quick_exit handlers run. Returns, doing nothing, under the sanitizers:
// their leak check needs the normal exit.
void QuickExit(int code, int waitMs = 1000);

// Whether the driver's shader cache writer has nothing left to write, as
// far as can be seen from outside it (true when there is none).
bool ShaderCacheWriterIdle();

} // namespace Gl
