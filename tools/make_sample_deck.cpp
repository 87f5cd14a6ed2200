// Makes the sample deck from the sample descriptions: a title slide and one
// slide per description, each picture made by the editor's own batch update
// through the running presentation host. Usage (a host must be running):
//   make_sample_deck SAMPLES_FOLDER OUT.pptx
#include "Server/app/HeadlessMessageBoxService.h"
#include "Server/app/ProductServices.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperTags.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr long BlankLayout = 12;
constexpr long CentredText = 2;

struct SampleSlide {
    const char* title;
    const char* description;
};

// The descriptions drawn without files of their own (the list sample links a
// picture file by a path relative to the folder it runs in).
constexpr SampleSlide Slides[] = {
    {"Solid shapes", "solids.xml"},         {"A process in four steps", "process-shapes.xml"},
    {"Connectors", "connectors.xml"},       {"Team results (animated)", "team-chart.xml"},
    {"Text on faces", "text-textures.xml"},
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AddTitle(const PptSlide& slide, const std::string& text, float top, float size) {
    const PptShape box = slide.GetShapes().AddTextbox(1, 40, top, 640, size * 2);
    PPHelper::SetupTextFrame(box, text, "Arial", size, 0x5C3B1F, CentredText);
    box.SetName("Title");
}

// The picture's size on its slide: the frame its description was made for,
// else 540 x 360 points.
void FrameSize(const std::string& description, float& width, float& height) {
    pugi::xml_document doc;
    doc.load_string(description.c_str());
    const pugi::xml_node scene = doc.child("Dioramix").child("Scene");
    width = scene.attribute("frameWidth").as_float(540);
    height = scene.attribute("frameHeight").as_float(360);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_deck SAMPLES_FOLDER OUT.pptx\n");
        return 2;
    }
    DmControl::InstallProductServices();
    DmControl::HeadlessMessageBoxService boxes;
    DmControl::SetMessageBoxService(&boxes);
    const PptApplication app = PPHelper::GetApplication();
    if (!app) {
        std::fprintf(stderr, "make_sample_deck: no presentation host is running\n");
        return 1;
    }
    const PptPresentation deck = app.GetPresentations().Add(-1);
    const PptSlides slides = deck.GetSlides();
    AddTitle(slides.Add(1, BlankLayout), "Dioramix sample deck", 200, 36);
    long index = 2;
    for (const SampleSlide& s : Slides) {
        const PptSlide slide = slides.Add(index++, BlankLayout);
        AddTitle(slide, s.title, 20, 28);
        // A stand-in shape carrying the description; the update below puts
        // the picture in its place.
        const std::string description = ReadText(std::filesystem::path(argv[1]) / s.description);
        float width = 0, height = 0;
        FrameSize(description, width, height);
        const PptShape shape =
            slide.GetShapes().AddShape(1, (720 - width) / 2, 100 + (420 - height) / 2, width, height);
        shape.SetName(s.description);
        shape.GetLine().SetVisible(0);
        PPHelper::SetLongTag(shape, PPHelper::TagData, description);
        shape.GetTags().Add(PPHelper::TagQualityLevel, "2");
    }
    app.GetActiveWindow().GetView().GotoSlide(1);
    DmRenderer::LinkRenderer renderer;
    const int renewed = renderer.UpdateAllImages(true, true);
    DmControl::Context::DestroyInstance();
    if (renewed != static_cast<int>(std::size(Slides)) || !renderer.BatchProblems().empty()) {
        std::fprintf(stderr, "make_sample_deck: only %d of %zu pictures were made\n", renewed,
                     std::size(Slides));
        return 1;
    }
    deck.SaveAs(std::filesystem::absolute(argv[2]).string());
    std::printf("%s: %d slides, %d pictures\n", argv[2], static_cast<int>(slides.GetCount()), renewed);
    return 0;
}
