// The crash handler: its text pieces, and the report a real process writes
// when it fails on purpose.
#include "Server/app/ExceptionFilter.h"
#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace DmControl;

namespace {

// Binary mode keeps the "\r\n" line ends that the checks look for. A missing file gives an empty
// string, so a report that was never written fails the comparisons.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ExceptionFilter, DescriptionsAndSignals) {
    struct Case {
        // The signal alone does not decide: siCode separates the two divisions and the two kinds
        // of SIGILL, nearStack turns an access violation into a stack overflow, and uncaught turns
        // an abort into a C++ exception.
        int signal, siCode;
        bool nearStack, uncaught;
        const char* phrase;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, false, "an Access Violation"},
        {SIGSEGV, SEGV_MAPERR, true, false, "a Stack Overflow"},
        {SIGFPE, FPE_INTDIV, false, false, "an Integer Divide by Zero"},
        {SIGFPE, FPE_FLTDIV, false, false, "a Float Divide by Zero"},
        {SIGILL, ILL_ILLOPC, false, false, "an Illegal Instruction"},
        {SIGILL, ILL_PRVOPC, false, false, "a Privileged Instruction"},
        {SIGBUS, BUS_ADRALN, false, false, "a Datatype Misalignment"},
        {SIGTRAP, 0, false, false, "a Breakpoint"},
        {SIGABRT, 0, false, true, "a Microsoft C++ Exception"},
        {SIGABRT, 0, false, false, "an Unknown exception type"},
    };
    // Runs both steps together, from signal to code and from code to phrase. The exact codes are
    // checked further down, in the logs of real crashes.
    for (const Case& c : cases)
        EXPECT_STREQ(
            GetExceptionDescription(ExceptionCodeForSignal(c.signal, c.siCode, c.nearStack, c.uncaught)),
            c.phrase)
            << c.signal << " " << c.siCode;
    EXPECT_STREQ(GetExceptionDescription(0x12345678), "an Unknown exception type");
}

TEST(ExceptionFilter, ReportArgumentsAddAtiForThatDriverInAnyCase) {
    // Room for the program, the name, the optional "/ati" and the closing null. The array is used
    // again for the second call, so the null at args[2] has to be written over the earlier "/ati".
    const char* args[4];
    ReportArguments("/opt/DioramixReport", "Dioramix1", "ATIOGLXX.DLL", args);
    EXPECT_STREQ(args[1], "Dioramix1");
    EXPECT_STREQ(args[2], "/ati");
    EXPECT_EQ(args[3], nullptr);
    ReportArguments("/opt/DioramixReport", "Dioramix1", "libGL.so.1", args);
    EXPECT_EQ(args[2], nullptr);
}

// The stack lines as the log writes them, through a real file.
std::string StackText(const unsigned char* bytes, std::size_t count, std::uint64_t address) {
    std::FILE* file = std::tmpfile();
    CrashLog log(fileno(file));
    WriteStackWords(log, bytes, count, address);
    // The log collects its text in a buffer; unless it is flushed, the lines may not be in the
    // file yet when it is read back.
    log.Flush();
    std::rewind(file);
    std::string text;
    // The character is kept in an int, because EOF has to stay distinct from a byte of 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    std::fclose(file);
    return text;
}

TEST(ExceptionFilter, StackLines) {
    const unsigned char two[8] = {'A', 'B', 'C', 'D', 0x01, 0x02, 0x7F, 'z'};
    // Words are printed as little-endian numbers: the bytes 41 42 43 44 become 44434241. The text
    // column keeps the order of memory and shows 0x01, 0x02 and 0x7F as dots. The gap fills the
    // place of the two missing words, so the text column stays aligned.
    EXPECT_EQ(StackText(two, 8, 0x1000), "0x00001000: 44434241 7a7f0201                   ABCD...z\r\n");
    // A partial word at the end is not printed; a full line then the rest.
    unsigned char five[22] = {};
    // 22 bytes are five words and two bytes left over. Four words fill the first line, the fifth
    // starts the next at 0x20 + 16 = 0x30, and the last two bytes are dropped.
    EXPECT_EQ(StackText(five, 22, 0x20),
              "0x00000020: 00000000 00000000 00000000 00000000 ................\r\n"
              "0x00000030: 00000000                            ....\r\n");
}

TEST(ExceptionFilter, LogFlushesBeforeTheBufferFills) {
    std::FILE* file = std::tmpfile();
    CrashLog log(fileno(file));
    const std::string line(100, 'x');
    for (int i = 0; i < 200; ++i)
        log.Text(line.c_str());
    log.Flush();
    // 200 lines of 100 characters make 20000 bytes, and each of them has to have reached the file.
    // The size is asked of the descriptor, since the log writes past the FILE object.
    EXPECT_EQ(lseek(fileno(file), 0, SEEK_END), 20000);
    std::fclose(file);
}

// A copy of the crashing program in a folder of its own, so that the report
// lands there.
struct CrashingProcess : ::testing::Test {
    void SetUp() override {
        program = folder.Path() / "crash_child";
        // The copy keeps the permissions of the original, so it can be run. With a folder for each
        // test, no log of another test can be mistaken for this one's.
        std::filesystem::copy_file(DM_CRASH_CHILD, program);
    }
    // Runs the program; its wait status.
    int Run(const char* mode) {
        // The child leaves only through execl or _exit, so it never runs the test program's own
        // exit handlers. The codes 125 and 126 mean that the crashing program was not started; no
        // test here accepts them where it checks the status.
        const pid_t pid = fork();
        if (pid == 0) {
            // No core file for the failures made on purpose.
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            if (!std::freopen("/dev/null", "w", stderr))
                _exit(125);
            execl(program.c_str(), program.c_str(), mode, static_cast<char*>(nullptr));
            _exit(126);
        }
        int status = 0;
        // Waits for the crashed program alone. A report program it started may still be running
        // after this.
        waitpid(pid, &status, 0);
        return status;
    }
    // Puts a report program in place that writes its arguments to args.txt.
    void AddReportProgram() {
        const auto report = folder.Path() / ReportProgramName;
        // The script writes each argument followed by "|" to args.tmp and then renames it, so
        // args.txt is complete as soon as it exists. The temporary stream closes at the end of the
        // statement, before the script can be run.
        std::ofstream(report) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                                 "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n";
        std::filesystem::permissions(report, std::filesystem::perms::owner_all);
    }
    std::string Log() { return ReadFile(folder.Path() / "ERRORLOG.TXT"); }

    ScratchFolder folder;
    std::filesystem::path program;
};

TEST_F(CrashingProcess, WriteToNullWithoutReportProgram) {
    const int status = Run("write0");
    // No report program: the system's own handling follows.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The process still ends by the signal that struck it, so whoever started it sees an ordinary
    // crash.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string log = Log();
    // rfind with position 0 can only match at the very start, so this tests how the log begins.
    EXPECT_EQ(
        log.rfind("crash_child caused an Access Violation (0xc0000005) \r\nin module crash_child at ", 0), 0u)
        << log.substr(0, 200);
    // The remaining checks look for fixed pieces only, because the time, the user, the machine and
    // the addresses differ from run to run.
    EXPECT_NE(log.find("\r\nWrite to location 00000000 caused an access violation.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Error occurred at "), std::string::npos);
    EXPECT_NE(log.find(program.string() + ", run by "), std::string::npos);
    EXPECT_NE(log.find(" processor(s), type "), std::string::npos);
    EXPECT_NE(log.find(" MBytes physical memory.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Context:\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nBytes at CS:EIP:\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\n\r\nStack:\r\n0x"), std::string::npos);
    EXPECT_NE(log.find("Backtrace:"), std::string::npos);
    EXPECT_NE(log.find("Module 1\r\n" + program.string() + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("   Product:    Dioramix\r\n"), std::string::npos);
    // The closing line comes last, so finding it at the end shows that the report was written to
    // its end.
    EXPECT_TRUE(log.ends_with("\r\n===== [end of ERRORLOG.TXT] =====\r\n"));
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "MEMORY.DMP"), 8u);
}

TEST_F(CrashingProcess, ReportProgramStartedWithTheProgramsName) {
    AddReportProgram();
    const int status = Run("divide");
    ASSERT_TRUE(WIFEXITED(status));
    // With a report program in place the process exits by itself instead of dying from the signal.
    // SIGFPE is 8 on Linux, which makes the code 136.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGFPE);
    EXPECT_EQ(Log().rfind("crash_child caused an Integer Divide by Zero (0xc0000094) ", 0), 0u);
    const auto args = folder.Path() / "args.txt";
    // Waits up to 200 x 25 ms, or 5 seconds, for the report program, which runs on its own after
    // the crash.
    for (int i = 0; i < 200 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The single "|" shows that only the program's name was passed, without "/ati".
    EXPECT_EQ(ReadFile(args), "crash_child|");
}

TEST_F(CrashingProcess, UncaughtExceptionAndStackOverflow) {
    Run("throw");
    EXPECT_EQ(Log().rfind("crash_child caused a Microsoft C++ Exception (0xe06d7363) ", 0), 0u);
    // Runs in the same folder as the throw above. The log has to begin with the stack overflow, so
    // a new report replaces the old one and is not added to it.
    Run("stack");
    const std::string log = Log();
    EXPECT_EQ(log.rfind("crash_child caused a Stack Overflow (0xc00000fd) ", 0), 0u);
    EXPECT_TRUE(log.ends_with("===== [end of ERRORLOG.TXT] =====\r\n"));
}

TEST_F(CrashingProcess, LogNotCreatableLeavesItToTheSystem) {
    AddReportProgram();
    // A folder in the log's place: the log cannot be created.
    std::filesystem::create_directory(folder.Path() / "ERRORLOG.TXT");
    const int status = Run("write0");
    // The report program is in place, yet the process ends by the signal: without a log neither
    // the dump is written nor the report started.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "MEMORY.DMP"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "args.txt"));
}

} // namespace

namespace {

// An installation the user cannot write: the report goes to the user's
// state folder, whole, and nothing of it is left in the program's folder.
TEST_F(CrashingProcess, ReportOfAReadOnlyInstallationGoesToTheUsersStateFolder) {
    // Permission bits do not stop the superuser, so the folder would not be read-only for this
    // test.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    ScratchFolder state;
    // The child inherits this through fork and execl, which is how the crashing program learns of
    // the folder.
    setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    // Reading and executing are enough to start the program, but no file can be created beside it.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const int status = Run("write0");
    // The rights and the environment are restored before the first check, because a failing ASSERT
    // leaves the test at once and would carry both over.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    unsetenv("XDG_STATE_HOME");
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string log = ReadFile(state.Path() / "Dioramix" / "ERRORLOG.TXT");
    EXPECT_EQ(log.rfind("crash_child caused an Access Violation (0xc0000005) ", 0), 0u);
    EXPECT_TRUE(log.ends_with("===== [end of ERRORLOG.TXT] =====\r\n"));
    EXPECT_TRUE(std::filesystem::exists(state.Path() / "Dioramix" / "MEMORY.DMP"));
    // Any other name, such as a temporary file left behind, fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(state.Path() / "Dioramix"))
        EXPECT_TRUE(entry.path().filename() == "ERRORLOG.TXT" || entry.path().filename() == "MEMORY.DMP")
            << entry.path();
}

} // namespace
