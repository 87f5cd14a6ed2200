/*
 * Turns a fatal signal into a text report and a memory dump, then tries to start a separate
 * program that presents them. InstallExceptionFilter runs first and collects what a crashed
 * process can no longer look up; SignalHandler then passes the signal to ExceptionFilter, which
 * writes both files through the helpers here and decides how the process ends. The working paths
 * and buffers are static and shared between the steps, so the order of the steps matters. Text
 * reaches the report through CrashLog, which gathers it in a buffer of its own and allocates
 * nothing.
 */
#include "Server/app/ExceptionFilter.h"

#include "DmVersion.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

namespace DmControl {

namespace {

// Includes the terminating zero. Copy and Append cut longer paths to this size.
constexpr std::size_t PathSize = 519;

// True until the first fatal signal claims the report. A crash on another thread, or a different
// signal raised inside the handler, finds it false and goes to the system.
std::atomic<bool> runOnce{true};
// Set by OnTerminate just before it aborts, so that the SIGABRT that follows is reported as a C++
// exception and not as a plain abort.
std::atomic<bool> uncaughtException{false};

// Found at installation: what the handler may not look up itself.
char userName[199] = "Unknown";
int processorCount = 1;
long timeZoneOffset = 0; // seconds east of UTC
unsigned programVersion[4] = {};

// Filled in ExceptionFilter at the time of the crash. For "/opt/app/prog.bin" the folder is
// "/opt/app/" with its slash, the file "prog.bin" and the base "prog".
char exePath[PathSize];
char exeFolder[PathSize];
char exeFile[PathSize];
char exeBase[PathSize];
char faultModule[PathSize];
// Holds the path of whatever step is running: the text report, then the dump, then the report
// program. A step must be finished with it before the next one starts.
char filePath[PathSize];
char tempPath[PathSize];
// Where the report goes when the program's folder cannot be written (an
// installation the user may not change): set at installation, with its
// slash; empty for none.
char fallbackFolder[PathSize];
char osName[PathSize];
char osVersion[PathSize];

// The handler's own stack. After a stack overflow the thread's normal stack has no room left to
// run a handler on.
alignas(16) unsigned char signalStack[65536];
// Used in turn by WriteStack and WriteDump. It must stay larger than the 12288 bytes that
// StackLimit allows, or the stack would be left out.
alignas(16) unsigned char copyBuffer[16384];

// Cuts the text to size - 1 characters and always ends it with a zero; size must therefore be at
// least 1.
void Copy(char* to, const char* from, std::size_t size) {
    std::size_t n = 0;
    for (; from[n] && n + 1 < size; ++n)
        to[n] = from[n];
    to[n] = 0;
}

// The size is the whole capacity of the target, not the room left: with 10 characters in a buffer
// of 519, Copy gets 509. The target must already be terminated.
void Append(char* to, const char* from, std::size_t size) {
    const std::size_t n = std::strlen(to);
    Copy(to + n, from, size - n);
}

// Returns a pointer into the given path, not a copy; a path without a slash comes back whole.
const char* FilePart(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The folder the report files go into: the program's, or the fallback
// when the program's cannot be written.
const char* ReportFolder() {
    // Needs exeFolder to be filled already. With no fallback the program's folder is returned even
    // if it cannot be written, and creating the file then fails.
    return fallbackFolder[0] && access(exeFolder, W_OK) != 0 ? fallbackFolder : exeFolder;
}

// A report file is written under a name of this process's own and put in
// place whole: two processes that crash at once never mix their reports.
void TempPathFor(const char* path) {
    Copy(tempPath, path, PathSize);
    char digits[24];
    std::size_t n = 0;
    // Testing n == 0 gives at least one digit. The digits come out last first, so pid 4321 is
    // collected as 1234 and turned round below, giving a name such as "ERRORLOG.TXT.4321".
    for (unsigned long pid = static_cast<unsigned long>(getpid()); n == 0 || pid; pid /= 10)
        digits[n++] = char('0' + pid % 10);
    Append(tempPath, ".", PathSize);
    char reversed[24];
    for (std::size_t i = 0; i < n; ++i)
        reversed[i] = digits[n - 1 - i];
    reversed[n] = 0;
    Append(tempPath, reversed, PathSize);
}

// Returns a descriptor for the temporary file, or -1. The caller closes it and then calls
// PutReportFileInPlace with the same path.
int CreateReportFile(const char* path) {
    // What stands there must be a file it may replace.
    struct stat there {};
    // A folder or device under that name is refused. A missing file is fine, since stat then
    // fails.
    if (stat(path, &there) == 0 && !S_ISREG(there.st_mode))
        return -1;
    TempPathFor(path);
    // Removes what an earlier process with the same pid may have left; O_EXCL would fail on it.
    unlink(tempPath);
    // O_SYNC has each write reach the disk before it returns, because this process is about to
    // end. Mode 0600 keeps the memory contents readable by the owner alone.
    return open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_SYNC | O_CLOEXEC, 0600);
}

void PutReportFileInPlace(const char* path) {
    TempPathFor(path);
    // Both names are in one folder, so the rename replaces an older report in a single step. If it
    // fails, the older report stays and the temporary file goes.
    if (rename(tempPath, path) != 0)
        unlink(tempPath);
}

void DebugOutput(const char* text) {
    [[maybe_unused]] ssize_t n = write(2, text, std::strlen(text));
}

// Reads memory of this process without touching it directly: false when any
// of it cannot be read.
bool ReadMemory(std::uint64_t address, void* to, std::size_t size) {
    iovec local{to, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    // The kernel does the copying, so a bad address gives an error or a short count here instead
    // of a second signal. A short count is treated as failure too.
    return syscall(SYS_process_vm_readv, getpid(), &local, 1UL, &remote, 1UL, 0UL) == ssize_t(size);
}

// "month/day/year hh:mm:ss" of a time (UTC seconds) in local time, at the
// two-second steps of the file-system date format.
void FormatLocalTime(std::int64_t utc, char* out, std::size_t size) {
    // The offset measured at installation is applied to every time, file times included.
    std::int64_t t = utc + timeZoneOffset;
    std::int64_t days = t / 86400, secs = t % 86400;
    // Division rounds toward zero, so a time before 1970 leaves a negative remainder. For t = -1
    // this gives 86399 seconds on day -1.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01.
    days += 719468;
    // An era is 400 years, or 146097 days, after which the calendar repeats. Day 0 of 1970 is
    // 719468 here: era 4, day 135080 of it, year 369 and day 306 of that year.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March as 0. Day 306 gives mp = 10, which becomes month 1 and day 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before, so they add one: 369 +
    // 1600 + 1 = 1970.
    const std::int64_t year = yoe + era * 400 + (month <= 2);
    // The last value drops odd seconds, so 59 is written as 58.
    const std::int64_t values[6] = {month, day, year, secs / 3600, secs / 60 % 60, secs % 60 / 2 * 2};
    std::size_t n = 0;
    auto put = [&](char c) {
        // Keeps one byte for the terminating zero and drops what does not fit.
        if (n + 1 < size)
            out[n++] = c;
    };
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            put(i < 3 ? '/' : i == 3 ? ' ' : ':');
        char digits[24];
        int d = 0;
        std::uint64_t v = std::uint64_t(values[i] < 0 ? -values[i] : values[i]);
        do {
            digits[d++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        // Hours, minutes and seconds get two digits, month and day do not. The digits are stored
        // last first, so the zero added at the end is printed in front.
        if (i >= 3 && d < 2)
            digits[d++] = '0';
        while (d)
            put(digits[--d]);
    }
    out[n] = 0;
}

// /proc/self/maps, line by line, without allocating.
class MapsReader {
public:
    // If the file cannot be opened, Next returns false from the first call and the callers see an
    // empty list.
    MapsReader() : fd_(open("/proc/self/maps", O_RDONLY | O_CLOEXEC)) {}
    ~MapsReader() {
        if (fd_ >= 0)
            close(fd_);
    }
    // Steps to the next line and fills the public fields from it; false at the end or on a read
    // error. The chunk carries over between calls, since a line may span two reads.
    bool Next() {
        if (fd_ < 0)
            return false;
        std::size_t n = 0;
        for (;;) {
            if (pos_ == end_) {
                const ssize_t got = read(fd_, chunk_, sizeof chunk_);
                if (got <= 0) {
                    // A last line without a line break is still delivered; only an empty rest ends
                    // the reading.
                    if (n == 0)
                        return false;
                    break;
                }
                pos_ = 0;
                end_ = std::size_t(got);
            }
            const char c = chunk_[pos_++];
            if (c == '\n')
                break;
            // An overlong line is cut, but read on to its line break so that the next call starts
            // at a new line.
            if (n + 1 < sizeof line_)
                line_[n++] = c;
        }
        line_[n] = 0;
        Parse();
        return true;
    }
    std::uint64_t start = 0, end = 0, offset = 0;
    bool readable = false;
    // Points into line_, so it holds only until the next call of Next. Empty for a mapping without
    // a name.
    const char* path = "";

private:
    // Leaves the pointer on the first character that is not a lower-case hex digit, which Parse
    // relies on to find the next field.
    static std::uint64_t HexField(const char*& p) {
        std::uint64_t v = 0;
        for (;; ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9')
                v = v * 16 + std::uint64_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v = v * 16 + std::uint64_t(c - 'a' + 10);
            else
                return v;
        }
    }
    // Splits a line such as "7f10a000-7f10c000 r-xp 00002000 08:01 131 /usr/lib/x.so": start
    // 0x7f10a000, end 0x7f10c000, readable, offset 0x2000, then the path.
    void Parse() {
        const char* p = line_;
        start = HexField(p);
        if (*p == '-')
            ++p;
        end = HexField(p);
        while (*p == ' ')
            ++p;
        readable = *p == 'r';
        while (*p && *p != ' ')
            ++p;
        while (*p == ' ')
            ++p;
        offset = HexField(p);
        // Device and inode, then the path.
        for (int field = 0; field < 2; ++field) {
            while (*p == ' ')
                ++p;
            while (*p && *p != ' ')
                ++p;
        }
        while (*p == ' ')
            ++p;
        // The path runs to the end of the line, so spaces within it are kept.
        path = p;
    }

    int fd_;
    char chunk_[4096];
    std::size_t pos_ = 0, end_ = 0;
    char line_[PathSize + 128];
};

// The mapping that holds an address: its end and file name; false when none.
bool FindMapping(std::uint64_t address, std::uint64_t* end, char* name, std::size_t size) {
    MapsReader maps;
    while (maps.Next())
        if (address >= maps.start && address < maps.end) {
            // Both results are optional; a caller passes null for the one it does not need. On
            // failure neither is touched.
            if (end)
                *end = maps.end;
            // Mappings without a file, such as "[heap]" or generated code, are named "Unknown".
            if (name)
                Copy(name, *maps.path == '/' ? FilePart(maps.path) : "Unknown", size);
            return true;
        }
    return false;
}

// Reads the tracer's process id from the status file; 0 means nobody is tracing. If the file
// cannot be read, the answer is no.
bool DebuggerAttached() {
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[4096];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return false;
    text[n] = 0;
    const char* tracer = std::strstr(text, "TracerPid:");
    if (!tracer)
        return false;
    // Ten is the length of "TracerPid:"; the loop then skips the blanks before the number.
    for (tracer += 10; *tracer == ' ' || *tracer == '\t'; ++tracer) {
    }
    return *tracer != '0';
}

std::uint64_t ProcessSizeBytes() {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    std::uint64_t pages = 0;
    // The first number in statm is the total virtual size in pages. A failed read leaves n at -1,
    // and the result is 0.
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + std::uint64_t(text[i] - '0');
    return pages * std::uint64_t(sysconf(_SC_PAGESIZE));
}

// Rounds up: 1 byte counts as 1 MByte, and 1048577 bytes as 2.
std::int64_t MBytes(std::uint64_t bytes) {
    return std::int64_t((bytes + 1048575) / 1048576);
}

// What the report needs from the crashed thread's registers. On processors other than x86-64 the
// fields stay zero.
struct Registers {
    std::uint64_t ip = 0, sp = 0;
    unsigned cs = 0;
    bool write = false;
};

Registers ReadRegisters(void* context) {
    Registers r;
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    r.ip = std::uint64_t(uc->uc_mcontext.gregs[REG_RIP]);
    r.sp = std::uint64_t(uc->uc_mcontext.gregs[REG_RSP]);
    // Several segment registers share this slot; the code segment is its low 16 bits.
    r.cs = unsigned(uc->uc_mcontext.gregs[REG_CSGSFS] & 0xFFFF);
    // Page-fault error code: bit 1 is set for a write.
    r.write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)context;
#endif
    return r;
}

void WriteRegisters(CrashLog& log, void* context) {
    log.Text("\r\n").Text("Context:\r\n");
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    const greg_t* g = uc->uc_mcontext.gregs;
    unsigned short ss = 0;
    // Taken from the running handler, unlike the other registers, which come from the saved
    // context.
    asm("mov %%ss, %0" : "=r"(ss));
    auto reg = [&](const char* name, std::uint64_t value) { log.Text(name).Hex(value, 16); };
    reg("RDI:    0x", std::uint64_t(g[REG_RDI]));
    reg("  RSI: 0x", std::uint64_t(g[REG_RSI]));
    reg("  RAX:   0x", std::uint64_t(g[REG_RAX]));
    reg("\r\nRBX:    0x", std::uint64_t(g[REG_RBX]));
    reg("  RCX: 0x", std::uint64_t(g[REG_RCX]));
    reg("  RDX:   0x", std::uint64_t(g[REG_RDX]));
    reg("\r\nRIP:    0x", std::uint64_t(g[REG_RIP]));
    reg("  RBP: 0x", std::uint64_t(g[REG_RBP]));
    log.Text("  SegCs: 0x").Hex(std::uint64_t(g[REG_CSGSFS] & 0xFFFF), 8);
    log.Text("\r\nEFlags: 0x").Hex(std::uint64_t(g[REG_EFL]), 8);
    reg("  RSP: 0x", std::uint64_t(g[REG_RSP]));
    log.Text("  SegSs: 0x").Hex(ss, 8).Text("\r\n");
#else
    (void)context;
#endif
}

void WriteCodeBytes(CrashLog& log, std::uint64_t ip) {
    log.Text("\r\nBytes at CS:EIP:\r\n");
    for (int i = 0; i < 16; ++i) {
        unsigned char byte = 0;
        if (ReadMemory(ip + std::uint64_t(i), &byte, 1))
            log.Hex(byte, 2).Text(" ");
        else
            log.Text("?? ");
    }
}

// The stack from the stack pointer to the lower of the stack's end and 12 KB
// above the pointer.
std::uint64_t StackLimit(std::uint64_t sp) {
    // With the pointer at 0x10000 and the mapping ending at 0x11000, the limit is 0x11000; if it
    // ends beyond 0x13000, the limit is 0x13000.
    std::uint64_t end = 0;
    const std::uint64_t far = sp + 12288;
    // The pointer may lie in no mapping after a bad crash. The full range is returned then, and
    // the caller's ReadMemory decides whether it can be read.
    if (!FindMapping(sp, &end, nullptr, 0))
        return far;
    return end < far ? end : far;
}

void WriteStack(CrashLog& log, std::uint64_t sp) {
    log.Text("\r\n\r\nStack:\r\n");
    const std::uint64_t limit = StackLimit(sp);
    const std::size_t count = limit > sp ? std::size_t(limit - sp) : 0;
    // The stack is copied whole before any of it is formatted, so an unreadable part is noticed
    // before a line is written.
    if (count > sizeof copyBuffer || !ReadMemory(sp, copyBuffer, count)) {
        log.Text("Exception encountered during stack dump.\r\n");
        return;
    }
    WriteStackWords(log, copyBuffer, count, sp);
    log.Text("\r\n");
}

void WriteBacktrace(CrashLog& log, int fd) {
    log.Text("\r\nBacktrace:\r\n");
    // backtrace_symbols_fd writes straight to the descriptor, past the log's buffer. Without this
    // flush its lines would land ahead of text written earlier. It is used because it allocates no
    // memory.
    log.Flush();
    void* frames[64];
    const int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, fd);
    log.Text("\r\n");
}

void WriteModule(CrashLog& log, int number, const char* path, std::uint64_t base, std::uint64_t size) {
    // These defaults are printed when the file can no longer be opened, for instance because it
    // was deleted while in use.
    std::int64_t fileSize = 0;
    char fileTime[64] = "";
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0) {
            fileSize = st.st_size;
            FormatLocalTime(st.st_mtime, fileTime, sizeof fileTime);
        }
        close(fd);
    }
    // Version information: only the program's own file carries one.
    const bool own = std::strcmp(path, exePath) == 0;
    const unsigned zero[4] = {};
    const unsigned* version = own ? programVersion : zero;
    log.Text("Module ").Dec(number).Text("\r\n").Text(path).Text("\r\n");
    log.Text("Image Base: 0x").Hex(base, 8).Text("  Image Size: 0x").Hex(size, 8).Text("\r\n");
    log.Text("Checksum:   0x").Hex(0, 8).Text("  Time Stamp: 0x").Hex(0, 8).Text("\r\n");
    log.Text("File Size:  ").DecLeft(fileSize, 10).Text("  File Time:  ").Text(fileTime).Text("\r\n");
    log.Text("Version Information:\r\n");
    log.Text("   Company:    \r\n");
    log.Text("   Product:    ").Text(own ? "Dioramix" : "").Text("\r\n");
    log.Text("   FileDesc:   ").Text(own ? "Dioramix" : "").Text("\r\n");
    for (const char* label : {"   FileVer:    ", "   ProdVer:    "}) {
        log.Text(label);
        for (int i = 0; i < 4; ++i)
            log.Text(i ? "." : "").Dec(version[i]);
        log.Text("\r\n");
    }
    log.Text("\r\n");
}

// The executable files mapped into the process (ELF signature), each once,
// numbered from 1.
void WriteModules(CrashLog& log) {
    MapsReader maps;
    char current[PathSize] = "";
    std::uint64_t base = 0, end = 0;
    int number = 0;
    // Writes the file collected so far, if it is an ELF file, and clears it. A second call in a
    // row does nothing, so it can be called at each change of file.
    auto finish = [&] {
        if (!current[0])
            return;
        unsigned char magic[4] = {};
        const int fd = open(current, O_RDONLY | O_CLOEXEC);
        bool elf = false;
        if (fd >= 0) {
            elf = read(fd, magic, 4) == 4 && std::memcmp(magic,
                                                         "\x7f"
                                                         "ELF",
                                                         4) == 0;
            close(fd);
        }
        if (elf)
            WriteModule(log, ++number, current, base, end - base);
        current[0] = 0;
    };
    while (maps.Next()) {
        // The segments of one file follow each other in the list, so the module is stretched to
        // the end of its last one.
        if (current[0] && std::strcmp(maps.path, current) == 0) {
            end = maps.end;
            continue;
        }
        finish();
        // Only a mapping of the start of a file opens a new module. A later piece of the same
        // file, cut off by an unnamed mapping, has another offset and is not listed again.
        if (*maps.path == '/' && maps.offset == 0 && maps.start > base) {
            Copy(current, maps.path, sizeof current);
            base = maps.start;
            end = maps.end;
        }
    }
    // The last module has no following line to close it.
    finish();
}

// Writes the tag, the signal information, the context and, if it can be read, the stack pointer
// followed by the stack bytes. The structures go out raw, so a reader must use the same layouts.
void WriteDump(const siginfo_t* info, void* context, std::uint64_t sp) {
    Copy(filePath, ReportFolder(), PathSize);
    Append(filePath, "MEMORY.DMP", PathSize);
    const int fd = CreateReportFile(filePath);
    // Gives up quietly: the text report is already in place by now.
    if (fd < 0)
        return;
    DebugOutput("writing minidump\r\n");
    // Signal information, the thread's context and its stack.
    auto put = [fd](const void* data, std::size_t size) {
        [[maybe_unused]] ssize_t n = write(fd, data, size);
    };
    // Eight bytes: seven characters and the terminating zero.
    put("DMDUMP1", 8);
    put(info, sizeof *info);
    put(context, sizeof(ucontext_t));
    const std::uint64_t limit = StackLimit(sp);
    const std::size_t count = limit > sp ? std::size_t(limit - sp) : 0;
    if (count <= sizeof copyBuffer && ReadMemory(sp, copyBuffer, count)) {
        put(&sp, sizeof sp);
        put(copyBuffer, count);
    }
    close(fd);
    PutReportFileInPlace(filePath);
}

// Looks for the program beside the executable, never in the fallback folder. True only if it was
// really started.
bool StartReportProgram() {
    Copy(filePath, exeFolder, PathSize);
    Append(filePath, ReportProgramName, PathSize);
    if (access(filePath, X_OK) != 0)
        return false;
    const char* args[4];
    ReportArguments(filePath, exeFile, faultModule, args);
    // Written by the child in the memory it shares with the parent. volatile makes the parent read
    // it again after vfork returns.
    volatile int failed = 0;
    // The child shares our memory until it runs the program.
    const pid_t pid = vfork();
    if (pid == 0) {
        // Closes every descriptor from 3 up, so that the report program inherits none of the
        // crashed process's files; standard input, output and error stay.
        syscall(SYS_close_range, 3U, ~0U, 0U);
        execv(filePath, const_cast<char* const*>(args));
        // Reached only when execv fails, as it does not return otherwise.
        failed = 1;
        // Not exit: that would run the parent's exit handlers and flush its streams from within
        // the shared memory.
        _exit(127);
    }
    // The parent sleeps until the child has run the program or ended, so the flag is settled here.
    return pid > 0 && !failed;
}

void SignalHandler(int signal, siginfo_t* info, void* context) {
    // The report program has taken over, so the process ends at once, without destructors or exit
    // handlers. SIGSEGV, signal 11, gives exit code 139.
    if (ExceptionFilter(signal, info, context) == ExecuteHandler)
        _exit(128 + signal);
    // Leave the signal to the system.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending and takes effect,
    // with the default action, when the handler returns.
    raise(signal);
}

void OnTerminate() {
    // terminate is also called with no exception in flight, such as when a joinable thread is
    // destroyed; that counts as a plain abort.
    if (std::current_exception())
        uncaughtException = true;
    // Raises SIGABRT, which brings the crash to SignalHandler.
    std::abort();
}

} // namespace

// The article is part of each text because the report places it directly after "caused".
const char* GetExceptionDescription(unsigned code) {
    switch (code) {
    case 0x40010005:
        return "a Control-C";
    case 0x40010008:
        return "a Control-Break";
    case 0x80000002:
        return "a Datatype Misalignment";
    case 0x80000003:
        return "a Breakpoint";
    case 0xC0000005:
        return "an Access Violation";
    case 0xC0000006:
        return "an In Page Error";
    case 0xC0000017:
        return "a No Memory";
    case 0xC000001D:
        return "an Illegal Instruction";
    case 0xC0000025:
        return "a Noncontinuable Exception";
    case 0xC0000026:
        return "an Invalid Disposition";
    case 0xC000008C:
        return "a Array Bounds Exceeded";
    case 0xC000008D:
        return "a Float Denormal Operand";
    case 0xC000008E:
        return "a Float Divide by Zero";
    case 0xC000008F:
        return "a Float Inexact Result";
    case 0xC0000090:
        return "a Float Invalid Operation";
    case 0xC0000091:
        return "a Float Overflow";
    case 0xC0000092:
        return "a Float Stack Check";
    case 0xC0000093:
        return "a Float Underflow";
    case 0xC0000094:
        return "an Integer Divide by Zero";
    case 0xC0000095:
        return "an Integer Overflow";
    case 0xC0000096:
        return "a Privileged Instruction";
    case 0xC00000FD:
        return "a Stack Overflow";
    case 0xC0000142:
        return "a DLL Initialization Failed";
    case 0xE06D7363:
        return "a Microsoft C++ Exception";
    default:
        return "an Unknown exception type";
    }
}

// Maps a signal and its detail code to the exception codes the report prints. nearStackPointer
// matters only for SIGSEGV and uncaught only for SIGABRT; any signal not listed gives 0, described
// as unknown.
unsigned ExceptionCodeForSignal(int signal, int siCode, bool nearStackPointer, bool uncaught) {
    switch (signal) {
    case SIGSEGV:
        return nearStackPointer ? ExceptionStackOverflow : ExceptionAccessViolation;
    case SIGBUS:
        // Everything but a misaligned access is a page that could not be supplied, such as a
        // mapped file that has since been shortened.
        return siCode == BUS_ADRALN ? ExceptionDatatypeMisalignment : ExceptionInPageError;
    case SIGILL:
        return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? ExceptionPrivileged
                                                            : ExceptionIllegalInstruction;
    case SIGFPE:
        switch (siCode) {
        case FPE_INTDIV:
            return ExceptionIntDivideByZero;
        case FPE_INTOVF:
            return ExceptionIntOverflow;
        case FPE_FLTDIV:
            return ExceptionFloatDivideByZero;
        case FPE_FLTOVF:
            return ExceptionFloatOverflow;
        case FPE_FLTUND:
            return ExceptionFloatUnderflow;
        case FPE_FLTRES:
            return ExceptionFloatInexact;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return ExceptionFloatInvalid;
        }
    case SIGTRAP:
        return ExceptionBreakpoint;
    case SIGABRT:
        return uncaught ? ExceptionCpp : ExceptionFatalAppExit;
    default:
        return 0;
    }
}

void GetWindowsVersionText(char* name, std::size_t nameSize, char* version, std::size_t versionSize) {
    utsname u{};
    if (uname(&u) != 0) {
        Copy(name, "unknown system version", nameSize);
        Copy(version, "0.0.0", versionSize);
        return;
    }
    Copy(name, u.sysname, nameSize);
    // "major.minor.patch" of the release, each number as it stands.
    unsigned parts[3] = {};
    const char* p = u.release;
    // Reads up to three numbers and stops at the first character that is not a dot:
    // "6.8.0-45-generic" gives 6.8.0, and "5.15" gives 5.15.0.
    for (int i = 0; i < 3; ++i) {
        while (*p >= '0' && *p <= '9')
            parts[i] = parts[i] * 10 + unsigned(*p++ - '0');
        if (*p != '.')
            break;
        ++p;
    }
    // Enough for three numbers of ten digits, two dots and the zero, 33 bytes in all.
    char text[48];
    std::size_t n = 0;
    for (int i = 0; i < 3; ++i) {
        char digits[12];
        int d = 0;
        unsigned v = parts[i];
        do {
            digits[d++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        if (i)
            text[n++] = '.';
        while (d)
            text[n++] = digits[--d];
    }
    text[n] = 0;
    Copy(version, text, versionSize);
}

// Builds the argument list for execv, ended by a null pointer. The strings are not copied and must
// outlive the call.
void ReportArguments(const char* program, const char* exeFileName, const char* faultingModule,
                     const char* out[4]) {
    out[0] = program;
    out[1] = exeFileName;
    // The comparison ignores case. Without a match this entry is the null that ends the list.
    out[2] = strcasecmp(faultingModule, "atioglxx.dll") == 0 ? "/ati" : nullptr;
    out[3] = nullptr;
}

CrashLog& CrashLog::Text(const char* text) {
    return Text(text, std::strlen(text));
}

CrashLog& CrashLog::Text(const char* text, std::size_t length) {
    Piece(length);
    const std::size_t room = sizeof buffer_ - used_;
    // Piece has made room by now, so text is cut only when it is longer than the whole buffer.
    const std::size_t n = length < room ? length : room;
    std::memcpy(buffer_ + used_, text, n);
    used_ += n;
    return *this;
}

// The digits are a minimum width: Hex(0x2a, 4) writes "002a", while 0x123456789 with 8 still
// writes all nine digits.
CrashLog& CrashLog::Hex(std::uint64_t value, int digits) {
    char text[20];
    int n = 0;
    do {
        text[n++] = "0123456789abcdef"[value & 15];
        value >>= 4;
    } while (value);
    while (n < digits && n < 20)
        text[n++] = '0';
    char out[20];
    for (int i = 0; i < n; ++i)
        out[i] = text[n - 1 - i];
    return Text(out, std::size_t(n));
}

CrashLog& CrashLog::Dec(std::int64_t value) {
    return DecLeft(value, 0);
}

// Pads on the right up to the width: 42 with width 5 becomes "42" and three spaces. Longer numbers
// are not cut.
CrashLog& CrashLog::DecLeft(std::int64_t value, int width) {
    char text[24];
    int n = 0;
    // Negated as unsigned, since the smallest 64-bit value has no positive counterpart and
    // negating it directly would overflow.
    std::uint64_t v = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    do {
        text[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0)
        text[n++] = '-';
    char out[48];
    int m = 0;
    while (n)
        out[m++] = text[--n];
    while (m < width && m < 48)
        out[m++] = ' ';
    return Text(out, std::size_t(m));
}

void CrashLog::Piece(std::size_t length) {
    // Empties the buffer before a piece that would not fit, so a piece is not split between two
    // fillings.
    if (used_ > 7168 || used_ + length > sizeof buffer_)
        Flush();
}

void CrashLog::Flush() {
    std::size_t done = 0;
    // write may take only part of the data, so it is repeated for the rest. After an error, or
    // with no descriptor attached, the text is dropped and logging carries on with an empty
    // buffer.
    while (fd_ >= 0 && done < used_) {
        const ssize_t n = write(fd_, buffer_ + done, used_ - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    used_ = 0;
}

// Writes lines of an address, four 32-bit words and the same bytes as characters. Bytes beyond the
// last whole word are left out: 22 bytes give five words, on two lines.
void WriteStackWords(CrashLog& log, const unsigned char* bytes, std::size_t count, std::uint64_t address) {
    const std::size_t words = count / 4;
    for (std::size_t first = 0; first < words; first += 4) {
        const std::size_t n = words - first < 4 ? words - first : 4;
        log.Text("0x").Hex(address + first * 4, 8).Text(": ");
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char* b = bytes + (first + i) * 4;
            // Put together from single bytes, lowest first, so the data needs no alignment: 78 56
            // 34 12 prints as 12345678.
            const std::uint32_t word = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                       std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
            log.Hex(word, 8).Text(" ");
        }
        // Nine spaces stand for a missing word, eight digits and a blank, and keep the character
        // column in line.
        for (std::size_t i = n; i < 4; ++i)
            log.Text("         ");
        char chars[16];
        for (std::size_t i = 0; i < n * 4; ++i) {
            const unsigned char c = bytes[first * 4 + i];
            chars[i] = c >= 0x20 && c <= 0x7E ? char(c) : '.';
        }
        log.Text(chars, n * 4).Text("\r\n");
    }
}

// Call it once, early: a second call would append the version digits to those already stored. All
// lookups come before the handlers are set, so a handler never sees them half done.
void InstallExceptionFilter() {
    // The user's state folder, for an installation the user cannot write.
    {
        const char* state = std::getenv("XDG_STATE_HOME");
        const char* home = std::getenv("HOME");
        // A relative path is ignored, since it would depend on the current folder.
        if (state && *state == '/')
            Copy(fallbackFolder, state, PathSize);
        else if (home && *home == '/') {
            Copy(fallbackFolder, home, PathSize);
            Append(fallbackFolder, "/.local/state", PathSize);
        }
        if (fallbackFolder[0]) {
            Append(fallbackFolder, "/Dioramix/", PathSize);
            std::error_code ignored;
            std::filesystem::create_directories(fallbackFolder, ignored);
            std::filesystem::permissions(fallbackFolder, std::filesystem::perms::owner_all, ignored);
            // Settles whether the folder can be used, whatever went wrong in the two calls above;
            // if it cannot, there is no fallback.
            if (access(fallbackFolder, W_OK) != 0)
                fallbackFolder[0] = 0;
        }
    }
    // What the handler cannot look up safely.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        Copy(userName, pw->pw_name, sizeof userName);
    else if (const char* user = std::getenv("USER"))
        Copy(userName, user, sizeof userName);
    processorCount = int(sysconf(_SC_NPROCESSORS_ONLN));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        timeZoneOffset = local.tm_gmtoff;
    {
        const char* v = DM_FILE_VERSION_TEXT;
        // Numbers may be separated by commas or spaces: "2, 1, 0, 7" gives 2, 1, 0 and 7. Missing
        // ones stay 0.
        for (int i = 0; i < 4 && *v; ++i) {
            while (*v == ' ' || *v == ',')
                ++v;
            while (*v >= '0' && *v <= '9')
                programVersion[i] = programVersion[i] * 10 + unsigned(*v++ - '0');
        }
    }
    // Loads the unwinder now, so that the handler's backtrace needs no loading.
    void* frame[1];
    backtrace(frame, 1);
    std::set_terminate(&OnTerminate);

    // The alternate stack belongs to the thread that makes this call.
    stack_t alt{};
    alt.ss_sp = signalStack;
    alt.ss_size = sizeof signalStack;
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &SignalHandler;
    // SA_SIGINFO passes the handler the address and the registers; SA_ONSTACK makes it run on the
    // alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT})
        sigaction(signal, &action, nullptr);
}

// Writes the whole report for the first fatal signal. ExecuteHandler means that the report program
// was started and the process should end; ContinueSearch leaves the signal to the system's default
// action.
int ExceptionFilter(int signal, siginfo_t* info, void* context) {
    // The exchange lets exactly one caller through, even if several threads crash at once.
    if (!runOnce.exchange(false))
        return ContinueSearch;

    // The executable's path and its pieces.
    const ssize_t length = readlink("/proc/self/exe", exePath, PathSize - 1);
    // readlink adds no terminating zero; the size passed to it leaves room for this one.
    if (length > 0)
        exePath[length] = 0;
    else
        Copy(exePath, "Unknown", PathSize);
    Copy(exeFolder, exePath, PathSize);
    // Cuts after the slash, since file names are appended directly. With the path "Unknown" the
    // folder is empty.
    if (char* slash = std::strrchr(exeFolder, '/'))
        slash[1] = 0;
    else
        exeFolder[0] = 0;
    Copy(exeFile, FilePart(exePath), PathSize);
    Copy(exeBase, exeFile, PathSize);
    if (char* dot = std::strrchr(exeBase, '.'))
        *dot = 0;

    Copy(filePath, ReportFolder(), PathSize);
    Append(filePath, "ERRORLOG.TXT", PathSize);
    const int fd = CreateReportFile(filePath);
    // Without a text report there is no dump and no report program either.
    if (fd < 0) {
        DebugOutput("Error creating exception report\r\n");
        return ContinueSearch;
    }

    const Registers regs = ReadRegisters(context);
    if (!FindMapping(regs.ip, nullptr, faultModule, PathSize))
        Copy(faultModule, "Unknown", PathSize);
    const std::uint64_t address = info ? std::uint64_t(reinterpret_cast<std::uintptr_t>(info->si_addr)) : 0;
    // A bad address less than 64 KB from the stack pointer, on either side, is taken for a stack
    // overflow: pointer 0x7ffe0000 and address 0x7ffdfff8 are 8 bytes apart.
    const bool nearStack =
        signal == SIGSEGV && (address > regs.sp ? address - regs.sp : regs.sp - address) < 65536;
    const unsigned code =
        ExceptionCodeForSignal(signal, info ? info->si_code : 0, nearStack, uncaughtException);

    // Static, to keep its buffer off the limited signal stack. It has no file until Attach.
    static CrashLog log(-1);
    log.Attach(fd);
    log.Text(exeBase).Text(" caused ").Text(GetExceptionDescription(code)).Text(" (0x").Hex(code, 8);
    log.Text(") \r\nin module ").Text(faultModule).Text(" at ").Hex(regs.cs, 4).Text(":").Hex(regs.ip, 8);
    log.Text(".\r\n\r\n");

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char timeText[64];
    FormatLocalTime(now.tv_sec, timeText, sizeof timeText);
    log.Text("Error occurred at ").Text(timeText).Text(".\r\n");
    log.Text(exePath).Text(", run by ").Text(userName).Text(".\r\n");
    GetWindowsVersionText(osName, PathSize, osVersion, PathSize);
    log.Text("Operating system:  ").Text(osName).Text(" (").Text(osVersion).Text(").\r\n");
#if defined(__x86_64__)
    const int processorType = 8664;
#else
    const int processorType = 0;
#endif
    log.Dec(processorCount).Text(" processor(s), type ").Dec(processorType).Text(".\r\n");

    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
        const std::uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        const std::uint64_t total = std::uint64_t(si.totalram) * unit;
        const std::uint64_t avail = std::uint64_t(si.freeram + si.bufferram) * unit;
        // Physical memory and swap together, which is what the report calls the paging file.
        const std::uint64_t paging = total + std::uint64_t(si.totalswap) * unit;
        const std::uint64_t pagingFree = avail + std::uint64_t(si.freeswap) * unit;
        // The 128 TB that x86-64 gives a process with four-level page tables, printed as 134217728
        // MBytes.
        const std::uint64_t space = std::uint64_t(1) << 47;
        const std::uint64_t used = ProcessSizeBytes();
        // With 16000 in total and 4000 available this gives 75. A total of zero is printed as 0
        // rather than divided by.
        log.Dec(total ? std::int64_t((total - avail) * 100 / total) : 0).Text("% memory in use.\r\n");
        log.Dec(MBytes(total)).Text(" MBytes physical memory.\r\n");
        log.Dec(MBytes(avail)).Text(" MBytes physical memory free.\r\n");
        log.Dec(MBytes(paging)).Text(" MBytes paging file.\r\n");
        log.Dec(MBytes(pagingFree)).Text(" MBytes paging file free.\r\n");
        log.Dec(MBytes(space)).Text(" MBytes user address space.\r\n");
        log.Dec(MBytes(space > used ? space - used : 0)).Text(" MBytes user address space free.\r\n");
    }
    // The direction of the access is known from the page fault; a crash classed as a stack
    // overflow does not get this line.
    if (code == ExceptionAccessViolation)
        log.Text(regs.write ? "Write to" : "Read from")
            .Text(" location ")
            .Hex(address, 8)
            .Text(" caused an access violation.\r\n");

    WriteRegisters(log, context);
    WriteCodeBytes(log, regs.ip);
    WriteStack(log, regs.sp);
    WriteBacktrace(log, fd);
    WriteModules(log);
    log.Text("\r\n===== [end of ERRORLOG.TXT] =====\r\n");
    log.Flush();
    close(fd);
    // Must come before WriteDump, which puts its own path in filePath. The text report is then
    // complete even if writing the dump fails.
    PutReportFileInPlace(filePath);

    WriteDump(info, context, regs.sp);
    // With a debugger attached the signal goes on to its default action, so the debugger sees the
    // crash, and no report program appears.
    if (DebuggerAttached())
        return ContinueSearch;
    return StartReportProgram() ? ExecuteHandler : ContinueSearch;
}

} // namespace DmControl
