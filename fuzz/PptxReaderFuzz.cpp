// libFuzzer entry for the presentation file reader: whatever opens is read
// shape by shape, saved, and must open again with the same slides and shapes.
// Built by fuzz/run-fuzzer, not by the default build.
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/package/OfficeError.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/pptx-fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

// Shapes per slide, reading what the presentation helpers read of each.
std::vector<size_t> Walk(Office::Presentation& pres) {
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
    }
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = Folder() + "/in.pptx", out = Folder() + "/out.pptx";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    std::vector<size_t> first;
    try {
        auto pres = Office::Presentation::Open(in);
        first = Walk(*pres);
        pres->SaveAs(out);
    } catch (const Office::Error&) {
        return 0; // refused with a message: fine
    }
    try {
        auto again = Office::Presentation::Open(out);
        if (Walk(*again) != first)
            std::abort();
    } catch (const Office::Error&) {
        std::abort(); // what was written must read back
    }
    return 0;
}
