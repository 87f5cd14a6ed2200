// Loading and saving the description of a picture of 500 shapes with text
// in groups, through the scene's reader and writer and the shapes' own.
#include "Server/app/ProductServices.h"
#include "Server/model/Scene.h"
#include "bench/BenchTiming.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Builds a description of many grouped text shapes as one XML string, then times loading it,
// saving it and loading the saved text again. The reload reads the writer's own output into a
// second scene, so it depends on the save having run first. The exit status reports whether the
// first scene held the expected number of items.
std::string MakeDescription(int shapes) {
    std::string text =
        "<?xml version='1.0' encoding='utf-8'?>\n<Dioramix majorVersion='1' minorVersion='500'>"
        "<Scene light2Strength='0.2' light2Direction='0.5,0.5,1'><Camera tilt='-15'/>";
    for (int i = 0; i < shapes; ++i) {
        const std::string id = std::to_string(i);
        // Group ids follow the shape ids, ten shapes to a group: of 500 shapes, shape 37 belongs
        // to group 503 with seq 7 and sits at 360,20.
        const std::string group = std::to_string(shapes + i / 10);
        text +=
            "<Shape id='" + id + "' seq='" + std::to_string(i % 10) + "' parentGroup='" + group +
            "' lastGroup='" + group + "' type='RoundedRectangle'><Position position='" +
            std::to_string(i % 25 * 30) + "," + std::to_string(i / 25 * 20) +
            ",0' size='28,18,10'/><DisplayProperties><Fill color='#3a6ea5'/><Line width='1.5' "
            "color='#1f3b5c'/><Font color='#ffffff'/></DisplayProperties><Text>{\\rtf1\\ansi\\deff0{\\fonttbl"
            "{\\f0\\fswiss Arial;}}\\qc\\f0\\fs24 Step " +
            id + " of the plan\\par}</Text></Shape>";
    }
    // The count must be a multiple of ten, or the last shapes would name a group that is not
    // written.
    for (int g = 0; g < shapes / 10; ++g)
        text += "<Group id='" + std::to_string(shapes + g) + "' primaryItem='" + std::to_string(g * 10) +
                "' isCurrentlyGrouped='1'/>";
    return text + "</Scene></Dioramix>";
}

} // namespace

int main() {
    DmControl::InstallProductServices(); // shapes get their render components
    const int count = 500;
    const std::string description = MakeDescription(count);
    DmData::Scene scene(false);
    std::string saved;

    const double load = Bench::MedianMs(21, [&] { scene.LoadDocumentXml(description, 0, 0); });
    // Taken after 21 loads into the same scene, so the count also shows that a load replaces the
    // items and does not add to them.
    const std::size_t items = scene.GetActiveItems().size();
    const double save = Bench::MedianMs(21, [&] { saved = scene.SaveDocumentXml({true, 10, 20, 480, 360}); });
    DmData::Scene again(false);
    const double reload = Bench::MedianMs(21, [&] { again.LoadDocumentXml(saved, 0, 0); });

    std::printf("description of %d shapes with text in %d groups: %zu bytes, %zu items read\n", count,
                count / 10, description.size(), items);
    std::printf("load   %8.2f ms (median of 21)\n", load);
    std::printf("save   %8.2f ms (median of 21), %zu bytes\n", save, saved.size());
    std::printf("reload %8.2f ms (median of 21)\n", reload);
    // 500 shapes and 50 groups must give 550 items.
    return items == static_cast<std::size_t>(count + count / 10) ? 0 : 1;
}
