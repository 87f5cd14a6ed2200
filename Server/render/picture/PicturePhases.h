#pragma once

namespace DmRenderer {

// Where a picture process's time goes, phase by phase, for the benchmarks.
// With DIORAMIX_PHASES naming a file, each mark notes the time, the
// process's processor time (all threads) and its page faults since the
// mark before; the first counts from the process's start, its time from
// DIORAMIX_PHASES_START (the launch, in nanoseconds of the monotonic clock)
// when that is set. WritePicturePhases appends the marks to the file as one
// line: "name wall-ms cpu-ms minor-faults" for each, separated by "|", and
// last "anonymous KB", the process's anonymous memory then (every page of
// it was fresh once). Without DIORAMIX_PHASES both do nothing.
void MarkPicturePhase(const char* name);
void WritePicturePhases();

} // namespace DmRenderer
