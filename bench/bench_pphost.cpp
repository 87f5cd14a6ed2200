// The presentation host: automation round trips to the pphost process, open
// and save of a 20-slide deck with pictures, a slide picture at 1280 x 720.
// Bars: round trip under 50 us (median), open + save under 50 ms, slide
// picture under 50 ms.
#include "BenchTiming.h"
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/render/PictureFileExporter.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using Automation::Dispatch;
using Automation::Variant;

namespace {

// A photo-like picture: noise does not compress, as photographs do not.
std::string NoisePng(int width, int height, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    // Red and green add noise of 0 to 63 to a ramp of 0 to 191, so they peak at 63 + 191 = 254 and
    // stay within a byte; blue is noise over the full 0 to 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(int(rng() % 64 + x % 192), int(rng() % 64 + y % 192), int(rng() % 256)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The length is passed explicitly because PNG data contains zero bytes, at which a string
    // built from the pointer alone would end.
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// 20 slides, each with a picture of about 150 kB.
void MakeDeck(const fs::path& path) {
    auto p = Office::Presentation::CreateNew();
    for (int i = 1; i <= 20; ++i) {
        auto slide = p->AddSlide(i, 12);
        // The slide number is the seed, so the 20 pictures differ from one another and none can
        // stand in for another.
        const std::string media = p->AddMedia(NoisePng(240, 160, static_cast<unsigned>(i)), "png");
        // The returned id ties the slide to its media part; the r:embed attribute below must carry
        // this same id for the picture to resolve.
        const std::string rid = p->Pkg().AddRelationship(slide->PartName(), Office::RelType::Image, media);
        pugi::xml_node pic = slide->Tree().append_child("p:pic");
        pugi::xml_document doc;
        // Offsets and sizes are in EMU, 914400 to the inch: the picture sits one inch in and down,
        // and 3048000 x 2032000 keeps the 3:2 shape of the 240 x 160 pixels.
        doc.load_string(
            ("<p:pic xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
             "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<p:nvPicPr><p:cNvPr id=\"2\" name=\"Picture\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
             "<p:blipFill><a:blip r:embed=\"" +
             rid +
             "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
             "<p:spPr><a:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"3048000\" cy=\"2032000\"/>"
             "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
                .c_str());
        slide->Tree().remove_child(pic);
        // The node has to be copied, since doc owns the parsed one and is destroyed at the end of
        // this pass.
        slide->Tree().append_copy(doc.first_child());
        slide->Changed();
    }
    p->SaveAs(path.string());
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform on construction. The final 0
    // keeps a value the user has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication gui(argc, argv);
    // The process id keeps benchmarks running at the same time out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("bench-pphost-" + std::to_string(getpid()));
    fs::create_directories(work / "run");
    fs::permissions(work / "run", fs::perms::owner_all);
    // Set before the spawn: the host inherits it through environ, so both processes use the same
    // private runtime folder instead of the session's.
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    const fs::path deck = work / "deck.pptx";
    MakeDeck(deck);
    std::printf("deck: 20 slides, %.1f MB\n", static_cast<double>(fs::file_size(deck)) / 1e6);

    // Round trips to a host process.
    std::string host = DM_PPHOST, deckArg = deck.string();
    // These pointers lead into host and deckArg, so neither string may change before the spawn.
    char* args[] = {host.data(), deckArg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", DM_PPHOST);
        return 1;
    }
    Dispatch app;
    // Waits for the host to register itself: up to 2000 tries with 5 ms pauses, so at least 10 s
    // before giving up.
    for (int i = 0; i < 2000 && app.IsEmpty(); ++i) {
        app = Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (app.IsEmpty()) {
        std::fprintf(stderr, "the host did not answer\n");
        kill(pid, SIGKILL);
        return 1;
    }
    // Fetched once, outside the timing, so that the first figure covers the Count call alone.
    Dispatch slides = app.Wrap(app.Wrap(app.Get("ActivePresentation")).Get("Slides"));
    const double roundTrip = Bench::MedianMicroseconds(200, 100, [&] { slides.Get("Count"); });
    std::printf("automation round trip (Slides.Count): median %.1f us (bar 50 us)\n", roundTrip);
    // The wrapped slide is a temporary that dies inside the lambda, which puts its release within
    // the measured time.
    const double withObject =
        Bench::MedianMicroseconds(200, 50, [&] { slides.Wrap(slides.Call("Item", {Variant::Long(3)})); });
    std::printf("call returning an object, then its release: median %.1f us\n", withObject);
    // The slides reference goes while the host still runs; app must last until Quit has been
    // called through it.
    slides = Dispatch();
    app.Call("Quit");
    app = Dispatch();
    // Blocks until the host has exited, so it takes no processor time from the measurements below.
    waitpid(pid, nullptr, 0);

    // Open and save, as the host does them.
    const fs::path copy = work / "copy.pptx";
    const double openSave = Bench::MedianMs(15, [&] {
        auto p = Office::Presentation::Open(deck.string());
        p->SaveAs(copy.string());
    });
    std::printf("open + save of the 20-slide deck: median %.1f ms (bar 50 ms)\n", openSave);
    const double openOnly = Bench::MedianMs(15, [&] { Office::Presentation::Open(deck.string()); });
    std::printf("  of which open: median %.1f ms\n", openOnly);

    // A slide picture.
    auto p = Office::Presentation::Open(deck.string());
    Office::PictureFileExporter exporter;
    const fs::path bmp = work / "slide.bmp";
    const double picture =
        Bench::MedianMs(15, [&] { exporter.ExportSlide(*p->SlideAt(2), bmp.string(), "BMP", 1280, 720); });
    std::printf("slide picture 1280 x 720 (BMP): median %.1f ms (bar 50 ms)\n", picture);
    // Same slide and size as above but with no file written; the gap between the two medians is
    // roughly the cost of the export around the drawing.
    const double drawOnly =
        Bench::MedianMs(15, [&] { Office::SlideRasterizer::DrawSlide(*p->SlideAt(2), 1280, 720); });
    std::printf("  of which drawing: median %.1f ms\n", drawOnly);

    // Slides of decks made by other tools: text, tables, gradients.
    for (const char* name : {"generated-deck", "suite-deck"}) {
        auto real = Office::Presentation::Open(std::string(DM_SOURCE_DIR) +
                                               "/Platform/office/host/tests/testdata/" + name + ".pptx");
        double slowest = 0;
        int which = 0;
        for (int i = 1; i <= real->SlideCount(); ++i) {
            const double ms = Bench::MedianMs(
                15, [&] { exporter.ExportSlide(*real->SlideAt(i), bmp.string(), "BMP", 1280, 720); });
            // Slides count from 1, and a tie keeps the earlier one: medians of 12, 30 and 30 ms
            // report slide 2.
            if (ms > slowest) {
                slowest = ms;
                which = i;
            }
        }
        std::printf("slide picture 1280 x 720 of %s, slowest slide (%d): median %.1f ms (bar 50 ms)\n", name,
                    which, slowest);
    }

    fs::remove_all(work);
    return 0;
}
