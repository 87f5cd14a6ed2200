// Prints what option reads and writes cost on the registry store.
#include "Server/model/UserOptions.h"
#include "bench/BenchTiming.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Times UserOptions on a registry file in a fresh temporary folder: a first start on the empty
// store, a second start on what the first left there, then reads, writes and changes made from
// outside. The order matters, as the second start is only a later one because the first has run on
// the same store.
int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/dmbench.XXXXXX";
    // mkdtemp writes the folder's real name over the X's in place, hence the writable buffer.
    if (!::mkdtemp(pattern.data()))
        return 1;
    const std::filesystem::path folder = pattern;
    {
        Registry::Store store(folder / "registry.json");
        DmControl::UserOptionsSetup setup;
        setup.root = &store;
        setup.deploymentDefaults = DmData::DeploymentDefaults{};

        auto start = std::chrono::steady_clock::now();
        DmControl::UserOptions options(setup);
        std::printf("first start (all defaults written): %8.2f ms\n", Bench::SecondsSince(start) * 1e3);

        start = std::chrono::steady_clock::now();
        DmControl::UserOptions again(setup);
        std::printf("later start:                        %8.2f ms\n", Bench::SecondsSince(start) * 1e3);

        constexpr int kReads = 200000;
        start = std::chrono::steady_clock::now();
        // Summed and printed so that the reads have a visible use and cannot be optimised away.
        long sum = 0;
        for (int i = 0; i < kReads; ++i)
            sum += options.GetCameraMovementSpeed() + options.GetUseTransparency();
        // Each pass reads two options, so 200,000 passes are 400,000 reads.
        std::printf("option read:                        %8.3f us (checksum %ld)\n",
                    Bench::SecondsSince(start) * 1e6 / (2.0 * kReads), sum);

        constexpr int kWrites = 200;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWrites; ++i)
            options.SetCameraMovementSpeed(i);
        std::printf("option write (locked, synced):      %8.3f ms\n",
                    Bench::SecondsSince(start) * 1e3 / kWrites);

        // A second store on the same file: each pass changes the value behind the first store's
        // back, then reads it through options.
        Registry::Store other(folder / "registry.json");
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWrites; ++i) {
            other.SetDword(DmControl::UserOptions::kOptionsKey, "CameraTurnSpeed", i);
            sum += options.GetCameraTurnSpeed();
        }
        std::printf("write by another store + read:      %8.3f ms\n",
                    Bench::SecondsSince(start) * 1e3 / kWrites);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
