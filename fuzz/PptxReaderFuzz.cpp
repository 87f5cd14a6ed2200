// libFuzzer entry for the presentation file reader: whatever opens is read
// shape by shape, every slide is drawn, and the deck is saved and must open
// again with the same slides and shapes. The files go into a folder of its
// own under $TMPDIR, removed at the end.
// Built by fuzz/run-fuzzer, not by the default build.
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void RemoveFolder();

const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pptx-fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit(RemoveFolder);
        return pattern;
    }();
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

// Slides are drawn as the host draws them; text needs the application's fonts.
void StartGui() {
    static int argc = 1;
    static char name[] = "pptx-fuzzer";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

// Shapes per slide, reading what the presentation helpers read of each.
std::vector<size_t> Walk(Office::Presentation& pres, bool draw) {
    std::vector<size_t> counts;
    for (int i = 1; i <= pres.SlideCount(); ++i) {
        auto slide = pres.SlideAt(i);
        const auto shapes = slide->Shapes();
        for (const auto& shape : shapes) {
            (void)shape->Name();
            (void)shape->Type();
            (void)shape->GetBox();
            (void)shape->Rotation();
            (void)shape->LockAspectRatio();
            (void)shape->Tag("Dioramix-Data");
            double w, h;
            (void)shape->OriginalSize(w, h);
        }
        (void)slide->Name();
        (void)pres.IsHidden(*slide);
        counts.push_back(shapes.size());
        if (draw)
            (void)Office::SlideRasterizer::DrawSlide(*slide, 160, 120);
    }
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartGui();
    const std::string in = Folder() + "/in.pptx", out = Folder() + "/out.pptx";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    std::vector<size_t> first;
    try {
        auto pres = Office::Presentation::Open(in);
        first = Walk(*pres, true);
        pres->SaveAs(out);
    } catch (const Office::Error&) {
        return 0; // refused with a message: fine
    }
    try {
        auto again = Office::Presentation::Open(out);
        if (Walk(*again, false) != first)
            std::abort();
    } catch (const Office::Error&) {
        std::abort(); // what was written must read back
    }
    return 0;
}
