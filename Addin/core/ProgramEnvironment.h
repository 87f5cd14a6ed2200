#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace DioramixAddIn {

// What the add-in asks of the desktop: other programs' windows by title,
// messages posted to them, and programs started. The system's own is
// SystemEnvironment; tests give their own.
class ProgramEnvironment {
public:
    using Window = std::uint64_t; // 0: none

    virtual ~ProgramEnvironment() = default;
    virtual Window FindWindowByTitle(const std::string& title) = 0;
    virtual bool IsWindowVisible(Window window) = 0;
    // The window's process lives and can run (not ended, not stopped).
    virtual bool IsWindowResponsive(Window window) = 0;
    virtual void PostMessage(Window window, std::uint32_t message) = 0;
    // Starts argv[0] with the arguments, without waiting; false when no
    // process was started.
    virtual bool StartProgram(const std::vector<std::string>& argv) = 0;
};

// Windows through the host's window broker, programs as child processes
// (reaped as they end).
class SystemEnvironment : public ProgramEnvironment {
public:
    ~SystemEnvironment() override;
    Window FindWindowByTitle(const std::string& title) override;
    bool IsWindowVisible(Window window) override;
    bool IsWindowResponsive(Window window) override;
    void PostMessage(Window window, std::uint32_t message) override;
    bool StartProgram(const std::vector<std::string>& argv) override;

    // Whether process `pid` lives and is not stopped, by its state.
    static bool ProcessRuns(long pid);

private:
    void Reap();
    std::vector<int> children_;
};

} // namespace DioramixAddIn
