#include "Server/model/FileVersion.h"
#include "Server/render/DescriptionPicture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: Dioramix1 --version\n"
                         "       Dioramix1 --render DESCRIPTION.xml PICTURE [--size WxH] [--draft] "
                         "[--transparent]\n");
    return 2;
}

// Renders a description into a picture file (a BMP, or a GIF when the scene
// is animated).
int Render(int argc, char** argv) {
    if (argc < 4)
        return Usage();
    DmRenderer::DescriptionPictureJob job;
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Dioramix1: cannot read %s\n", argv[2]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    job.description = text.str();
    job.outputFile = argv[3];
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draft") == 0) {
            job.best = false;
            job.antialiasLevel = 0;
        } else if (std::strcmp(argv[i], "--transparent") == 0) {
            job.transparent = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &job.width, &job.height) == 2) {
            ++i;
        } else {
            return Usage();
        }
    }
    std::string error;
    if (!DmRenderer::RenderDescriptionPicture(job, error)) {
        std::fprintf(stderr, "Dioramix1: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::printf("%s -> %s\n", argv[2], argv[3]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Dioramix1 %s\n", DmData::GetFileVersionText().c_str());
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--render") == 0)
        return Render(argc, argv);
    if (argc >= 2)
        return Usage();
    std::printf("Dioramix1 %s\n", DmData::GetFileVersionText().c_str());
    std::printf("The interactive editor and the batch modes are not built yet; "
                "--render makes a picture from a description.\n");
    return 0;
}
