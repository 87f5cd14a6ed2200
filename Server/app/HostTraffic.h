#pragma once

namespace DmControl {

// With DIORAMIX_HOST_TRAFFIC naming a file, the calls this process made to
// the presentation host are counted there (a line appended): calls, round
// trips, reference counts and connections.
void NoteHostTraffic();

} // namespace DmControl
