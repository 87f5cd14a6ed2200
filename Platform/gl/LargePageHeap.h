#pragma once
#include <cstddef>

namespace Gl {

// Lets the heap hand out a picture's big buffers (the driver's render
// targets and accumulation buffer, the read-back and encoded picture) from
// large pages where the system gives them on request. A software renderer
// touches tens of megabytes of fresh memory per picture, and where every
// first touch of a small page is a fault, as on virtual machines, those
// faults cost more than the drawing. Every thread then takes its blocks
// from the main heap, which is grown once by `bytes` of address space
// (nothing is touched) and advised for large pages. Call it at the start
// of a process that makes pictures, before other threads run. Returns
// whether the region was advised; otherwise only the heap settings changed.
bool UseLargePageHeap(std::size_t bytes = std::size_t(256) << 20);

// Brings the first `bytes` of that region into memory on `threads` threads
// of its own and returns at once: the blocks the heap places there next
// then find their pages ready instead of faulting them in one by one.
// Start it while the caller waits for something else (the driver loading)
// and ask for no more than the process will use: what is brought in counts
// as the process's memory. Pages in memory already, and what they hold,
// stay as they are. Returns false, doing nothing, without the region.
// The threads stop and are waited for at exit, or by WaitForLargePageHeap.
bool PrefaultLargePageHeap(std::size_t bytes, int threads = 2);
void WaitForLargePageHeap();

} // namespace Gl
