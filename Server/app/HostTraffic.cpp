/*
 * Appends one line of presentation-host call counts to a file named by the environment. It does
 * nothing when the variable is unset or empty, and a file that cannot be opened is skipped without
 * a message.
 */
#include "Server/app/HostTraffic.h"

#include "Platform/automation/SocketTransport.h"

#include <cstdio>
#include <cstdlib>

namespace DmControl {

void NoteHostTraffic() {
    const char* file = std::getenv("DIORAMIX_HOST_TRAFFIC");
    if (!file || !*file)
        return;
    if (std::FILE* out = std::fopen(file, "a")) {
        const Automation::SocketTransport::Traffic t = Automation::SocketTransport::GetTraffic();
        std::fprintf(out, "calls %llu waits %llu references %llu connections %llu\n",
                     static_cast<unsigned long long>(t.calls), static_cast<unsigned long long>(t.waits),
                     static_cast<unsigned long long>(t.references),
                     static_cast<unsigned long long>(t.connections));
        std::fclose(out);
    }
}

} // namespace DmControl
