// Makes the bundled sample library: reads samples/library/items.txt, writes
// each item's file (a description with the library attributes on its root,
// a presentation copied as it is, or for images on slides the presentation's
// slides that hold a Dioramix picture), renders its thumbnail with Dioramix1
// and writes the index.
//
//   make_sample_library DIORAMIX1 SAMPLES_FOLDER OUTPUT_FOLDER
#include "Panel/library/Library.h"
#include "Panel/library/LibraryItem.h"
#include "Panel/library/LibraryType.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"

#include <Magick++.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace DioramixPanel;

namespace {

// Empty fields between tabs are kept, but one after the last tab is lost: "a\t\tb" gives three
// fields and "a\tb\t" only two. An items line whose last field is empty therefore fails the count
// of six in main.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// Dioramix1 --render, run in the samples folder (pictures named relative to it).
bool Render(const std::string& program, const fs::path& samples, const fs::path& description,
            const fs::path& bmp) {
    // The child changes folder before starting the program, so all four paths must be absolute;
    // main sees to that. It leaves through _exit so that it neither flushes the parent's buffered
    // output a second time nor runs its exit handlers.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(samples.c_str()) != 0)
            ::_exit(126);
        ::execl(program.c_str(), program.c_str(), "--render", description.c_str(), bmp.c_str(), "--size",
                "236x177", "--quality", "2", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // A failed fork gives -1, which waitpid would take as "any child", so pid is tested first. A
    // child ended by a signal counts as a failure too.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A copy of the presentation with only its slides that hold a Dioramix
// picture: an image item's slides, each one image.
bool CopyPictureSlides(const fs::path& from, const fs::path& to) {
    try {
        auto deck = Office::Presentation::Open(from.string());
        // Slides count from 1 and are visited from the last down, because a deletion moves the
        // later ones up. Going forward, deleting slide 2 would make slide 3 the new 2 and the loop
        // would step over it.
        for (int i = deck->SlideCount(); i >= 1; --i) {
            bool picture = false;
            // One tagged shape is enough; once found, the remaining shapes are not asked for their
            // tag.
            for (const auto& shape : deck->SlideAt(i)->Shapes())
                picture = picture || !shape->TagStore().Get("Dioramix-Data").empty();
            if (!picture)
                deck->DeleteSlide(*deck->SlideAt(i));
        }
        // With no picture slide left nothing is saved, and the caller reports the item.
        if (deck->SlideCount() == 0)
            return false;
        deck->SaveAs(to.string());
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_library: %s\n", e.what());
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_sample_library DIORAMIX1 SAMPLES_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    Magick::InitializeMagick(argv[0]);
    // Made absolute here because Render runs its child in the samples folder, where a relative
    // path would point somewhere else.
    const std::string program = fs::absolute(argv[1]).string();
    const fs::path samples = fs::absolute(argv[2]);
    const fs::path out = fs::absolute(argv[3]);
    std::error_code error;
    // Whatever the output folder held is deleted, so files of items no longer listed do not
    // linger.
    fs::remove_all(out, error);
    fs::create_directories(out);
    std::ifstream items(samples / "library/items.txt");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(items, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto f = Fields(line);
        // The fields are the item's name, its source file, the description drawn for the
        // thumbnail, the title, the category and the type.
        if (f.size() != 6) {
            std::fprintf(stderr, "make_sample_library: bad line: %s\n", line.c_str());
            return 1;
        }
        LibraryItem item(f[0]);
        item.SetRevision(1);
        item.SetTitle(f[3]);
        item.SetCategory(f[4]);
        item.SetType(ParseLibraryType(f[5]));
        if (item.IsXmlItem()) {
            pugi::xml_document doc;
            if (!doc.load_file((samples / f[1]).c_str())) {
                std::fprintf(stderr, "make_sample_library: %s is no description\n", f[1].c_str());
                return 1;
            }
            pugi::xml_node root = doc.document_element();
            const pugi::xml_node scene = root.child("Scene");
            root.append_attribute("libraryType") = f[5].c_str();
            root.append_attribute("libraryTitle") = f[3].c_str();
            root.append_attribute("libraryCategory") = f[4].c_str();
            root.append_attribute("libraryVersion") = 1;
            // A missing Scene or frame attribute is no error in pugixml: it reads as 0, and 0 is
            // then written as the frame size.
            root.append_attribute("libraryFrameWidth") = scene.attribute("frameWidth").as_float();
            root.append_attribute("libraryFrameHeight") = scene.attribute("frameHeight").as_float();
            if (!doc.save_file((out / item.GetFileName()).c_str(), "  ")) {
                std::fprintf(stderr, "make_sample_library: cannot write %s\n", item.GetFileName().c_str());
                return 1;
            }
        } else if (item.GetType() == 0 || item.GetType() == 6) {
            // False also covers a deck that could not be opened or saved; CopyPictureSlides has
            // then already printed the reason.
            if (!CopyPictureSlides(samples / f[1], out / item.GetFileName())) {
                std::fprintf(stderr, "make_sample_library: %s has no Dioramix pictures\n", f[1].c_str());
                return 1;
            }
        } else if (!fs::copy_file(samples / f[1], out / item.GetFileName(), error)) {
            // With an error code given, copy_file returns false instead of throwing. It also
            // refuses an existing target, so two items sharing a file name end up here.
            std::fprintf(stderr, "make_sample_library: cannot copy %s\n", f[1].c_str());
            return 1;
        }
        // A passing file: Render writes it, Magick++ reads it back, and it is removed once the
        // thumbnail is written.
        const fs::path bmp = out / (".thumbnail-" + f[0] + ".bmp");
        if (!Render(program, samples, samples / f[2], bmp)) {
            std::fprintf(stderr, "make_sample_library: Dioramix1 could not render %s\n", f[2].c_str());
            return 1;
        }
        try {
            Magick::Image picture(bmp.string());
            // The quality must be set before write, which picks the format from the thumbnail
            // name's extension.
            picture.quality(90);
            picture.write((out / item.GetThumbnailName()).string());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "make_sample_library: %s\n", e.what());
            return 1;
        }
        fs::remove(bmp, error);
        // Reached only when the item's file and thumbnail both exist, so the index names no item
        // that failed.
        lines.push_back(item.FormatIndexLine());
    }
    // The index comes last; a run that stops at an earlier item returns before writing it.
    if (!Library::WriteLines((out / "index.txt").string(), lines)) {
        std::fprintf(stderr, "make_sample_library: cannot write the index\n");
        return 1;
    }
    return 0;
}
