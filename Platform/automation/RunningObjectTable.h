#pragma once
#include "Platform/automation/Dispatch.h"

#include <string>
#include <string_view>

namespace Automation {

// The running instances of automation servers, found by program identifier
// ("Powerpoint.Application"); identifiers compare without regard to case.
// Servers in this process register here; the presentation host serves the
// others over its socket, and a program with a process of its own over a
// socket named after it (HostSocket::ProgramPath). Nothing is ever started.
class RunningObjectTable {
public:
    // Keeps a registration until it is destroyed or revoked.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();
        void Revoke();

    private:
        friend class RunningObjectTable;
        explicit Registration(unsigned long long token) : token_(token) {}
        unsigned long long token_ = 0;
    };

    // Registers the object as the running instance of progId; the latest
    // registration of an identifier wins.
    static Registration Register(std::string_view progId, const Dispatch& object);

    // The running instance: one registered in this process, else the host's;
    // an empty driver when neither serves progId.
    static Dispatch GetActiveObject(std::string_view progId);
};

} // namespace Automation
