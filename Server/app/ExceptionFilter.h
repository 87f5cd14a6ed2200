#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>

// The editor's last resort on a fatal signal: writes "ERRORLOG.TXT" (what
// happened, the machine, registers, code bytes, stack, backtrace, modules)
// and "MEMORY.DMP" next to the executable (or, when the user cannot write
// there, in the user's state folder, $XDG_STATE_HOME/Dioramix), each under
// a name of the process's own and then put in place whole, then starts the
// crash-report program "DioramixReport" of the executable's folder when it
// is there. Nothing in
// the handler allocates: text is formatted into static buffers and written
// with plain system calls.
namespace DmControl {

// Exception codes the log reports (the signal is mapped to one of them).
inline constexpr unsigned ExceptionBreakpoint = 0x80000003;
inline constexpr unsigned ExceptionDatatypeMisalignment = 0x80000002;
inline constexpr unsigned ExceptionAccessViolation = 0xC0000005;
inline constexpr unsigned ExceptionInPageError = 0xC0000006;
inline constexpr unsigned ExceptionIllegalInstruction = 0xC000001D;
inline constexpr unsigned ExceptionFloatDenormal = 0xC000008D;
inline constexpr unsigned ExceptionFloatDivideByZero = 0xC000008E;
inline constexpr unsigned ExceptionFloatInexact = 0xC000008F;
inline constexpr unsigned ExceptionFloatInvalid = 0xC0000090;
inline constexpr unsigned ExceptionFloatOverflow = 0xC0000091;
inline constexpr unsigned ExceptionFloatUnderflow = 0xC0000093;
inline constexpr unsigned ExceptionIntDivideByZero = 0xC0000094;
inline constexpr unsigned ExceptionIntOverflow = 0xC0000095;
inline constexpr unsigned ExceptionPrivileged = 0xC0000096;
inline constexpr unsigned ExceptionStackOverflow = 0xC00000FD;
// An exception nothing caught (std::terminate).
inline constexpr unsigned ExceptionCpp = 0xE06D7363;
// abort() for any other reason.
inline constexpr unsigned ExceptionFatalAppExit = 0x40000015;

// The filter's results.
inline constexpr int ContinueSearch = 0;
inline constexpr int ExecuteHandler = 1;

// The report program, in the executable's folder.
inline constexpr const char* ReportProgramName = "DioramixReport";

// The phrase for an exception code ("an Access Violation").
const char* GetExceptionDescription(unsigned code);

// The code for a signal: its number, si_code, whether the fault address lies
// next to the stack pointer (a stack overflow) and, for an abort, whether an
// exception reached std::terminate.
unsigned ExceptionCodeForSignal(int signal, int siCode, bool nearStackPointer, bool uncaughtException);

// The system's name and its version "major.minor.patch" (from uname).
void GetWindowsVersionText(char* name, std::size_t nameSize, char* version, std::size_t versionSize);

// The report program's arguments: the program, the executable's file name
// and "/ati" when the faulting module is "atioglxx.dll" (any case), then a
// null. out needs room for four pointers.
void ReportArguments(const char* program, const char* exeFileName, const char* faultingModule,
                     const char* out[4]);

// The log text, gathered in a fixed buffer and written to a file descriptor
// whenever more than 7168 of its 8192 bytes are used.
class CrashLog {
public:
    explicit CrashLog(int fd) : fd_(fd) {}
    // Starts over, writing to another file descriptor.
    void Attach(int fd) {
        fd_ = fd;
        used_ = 0;
    }
    CrashLog& Text(const char* text);
    CrashLog& Text(const char* text, std::size_t length);
    // Hexadecimal (lower case) with at least digits digits.
    CrashLog& Hex(std::uint64_t value, int digits);
    CrashLog& Dec(std::int64_t value);
    // Left-aligned in a field of width characters.
    CrashLog& DecLeft(std::int64_t value, int width);
    void Flush();

private:
    void Piece(std::size_t length);

    int fd_;
    char buffer_[8192];
    std::size_t used_ = 0;
};

// Writes the stack part: the 32-bit words of bytes (read at address), four
// per line, each line with its address and the bytes as characters.
void WriteStackWords(CrashLog& log, const unsigned char* bytes, std::size_t count, std::uint64_t address);

// Installs the filter for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP and
// SIGABRT (with a stack of its own, so a stack overflow is reported) and
// records what the handler cannot safely find out itself (user name,
// processors, time zone). For the life of the process.
void InstallExceptionFilter();

// The filter (run by the signal handler): ExecuteHandler when the report
// program was started, else ContinueSearch.
int ExceptionFilter(int signal, siginfo_t* info, void* context);

} // namespace DmControl
