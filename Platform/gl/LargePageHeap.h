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

} // namespace Gl
