#pragma once
// A presentation host running as its own process for a test suite, and the
// decks the import tests open in it.
#include <filesystem>
#include <string>

namespace HostTest {

// The host program in the build tree above this test program.
inline std::string HostProgram() {
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path())
        if (const auto p = dir / "Platform/office/host/pphost"; std::filesystem::exists(p))
            return p.string();
    return "pphost";
}

} // namespace HostTest

#ifndef DM_PPHOST
#define DM_PPHOST HostTest::HostProgram()
#endif
#include "Platform/office/host/tests/HostProcess.h"
#include "Server/powerpoint/PptWrappers.h"

#include <memory>

namespace HostTest {

// One host for all tests of a suite: Start in SetUpTestSuite, Stop in
// TearDownTestSuite.
struct SharedHost {
    static inline std::unique_ptr<HostProcess> process;
    static void Start() { process = std::make_unique<HostProcess>(); }
    static void Stop() { process.reset(); }
};

// import-deck.pptx (made by Server/shapes/tests/testdata/make-import-deck.js)
// opened in a window of the host, so that it is the active presentation.
inline PptPresentation OpenImportDeck(const PptApplication& app) {
    const auto path = std::filesystem::path(DM_SOURCE_DIR) / "Server/shapes/tests/testdata/import-deck.pptx";
    return app.GetPresentations().Open(path.string(), -1, 0, -1);
}

} // namespace HostTest
