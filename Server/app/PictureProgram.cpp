/*
 * Runs the commands that make pictures from the command line, without the editor.
 * RunPictureProgram answers version and help at once, and otherwise sets up the shader cache,
 * heap, background display and services before handing over to Render or RunPictureProcess. Both
 * drawing paths end alike: the temporary folder is removed, the background display is finished and
 * the process leaves through Gl::QuickExit with the exit code.
 */
#include "Server/app/PictureProgram.h"

#include "Platform/gl/Display.h"
#include "Platform/gl/LargePageHeap.h"
#include "Platform/gl/QuickExit.h"
#include "Platform/gl/ShaderCache.h"
#include "Server/app/ExceptionFilter.h"
#include "Server/app/HostTraffic.h"
#include "Server/app/PictureServices.h"
#include "Server/link/BatchPicture.h"
#include "Server/model/DescriptionLimits.h"
#include "Server/model/FileVersion.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/render/picture/DescriptionPicture.h"
#include "Server/render/picture/PicturePhases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace DmControl {

namespace {

// Returns 2 so that a caller can end with "return Usage()". The help command passes stdout and
// ignores the result, because asking for help is a success and exits with 0.
int Usage(std::FILE* out = stderr) {
    std::fprintf(out,
                 "usage: Dioramix1 [/UpdateAll | /UpdateOne | /UpdateAndImproveAll | /UpdateAndImproveOne |\n"
                 "                  /ImproveQualityAll | /ImproveQuality | /CompressData | /Edit]\n"
                 "       Dioramix1 --version\n"
                 "       Dioramix1 --render DESCRIPTION.xml PICTURE [--size WxH] [--quality N] [--draft]\n"
                 "                [--transparent]\n"
                 "\n"
                 "The switches (after \"/\" or \"-\", exact case) work on the active presentation of\n"
                 "the running presentation host: /UpdateAll renders every Dioramix picture again\n"
                 "from the description in its tags and puts it in place of the old one, /UpdateOne\n"
                 "the selected ones; the Improve switches make pictures below best quality best;\n"
                 "/CompressData deletes stored pictures that no picture uses. Without a display\n"
                 "the messages go to stderr and nothing waits; the exit code is 0 when the job did\n"
                 "all it was asked. On a terminal the progress is shown; Ctrl-C stops after the\n"
                 "picture being made.\n"
                 "\n"
                 "--render makes a picture of an image description: a still picture in the BMP\n"
                 "format, or, when the scene is animated, an animated picture in the GIF format.\n"
                 "PICTURE is written under the name given, whatever its extension; a note on\n"
                 "stderr says so when the extension does not match the format.\n"
                 "  --size WxH      the picture's size in pixels (default 800x600; at most 8192\n"
                 "                  a side and 32 million pixels in all)\n"
                 "  --quality N     0 a quick draft without anti-aliasing, 1 and 2 smoothed in 4\n"
                 "                  passes, 3 the best, in 16 passes (default 2)\n"
                 "  --draft         the same as --quality 0\n"
                 "  --transparent   the background is see-through\n"
                 "On a terminal the progress and the time remaining are shown on stderr. Ctrl-C\n"
                 "cancels an animation after the frame being made; its first frame is then\n"
                 "written as a still picture (BMP). A second Ctrl-C ends at once.\n");
    return 2;
}

// Renders a description into a picture file (a BMP, or a GIF when the scene
// is animated).
int Render(int argc, char** argv) {
    // argv[1] is the command itself, so the description is argv[2], the picture argv[3], and
    // options start at argv[4].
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
    // Options apply from left to right, so a later one overrides an earlier one: "--draft
    // --quality 3" ends with best true and level 3. An option that takes a value moves i past it.
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draft") == 0) {
            job.best = false;
            job.antialiasLevel = 0;
        } else if (int level = -1; std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc &&
                                   std::sscanf(argv[i + 1], "%d", &level) == 1 && level >= 0 && level <= 3) {
            // Level 0 sets the same two fields as --draft; levels 1 to 3 all set best and differ
            // in antialiasLevel. A level of 5, or a missing value, fails the condition above,
            // matches no other branch and ends in the usage.
            job.best = level != 0;
            job.antialiasLevel = level;
            ++i;
        } else if (std::strcmp(argv[i], "--transparent") == 0) {
            job.transparent = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &job.width, &job.height) == 2) {
            // Both numbers must be read for the size to count. "800x" has already stored the width
            // when it fails, but the usage then ends the command, so the half-read size is never
            // drawn.
            ++i;
        } else {
            return Usage();
        }
    }
    // A size refused here is the only message: nothing is drawn or loaded.
    if (const std::string problem = DmData::PictureSizeProblem(job.width, job.height); !problem.empty()) {
        std::fprintf(stderr, "Dioramix1: %s\n", problem.c_str());
        return 2;
    }
    // The lower limit is checked apart from PictureSizeProblem: 3x100 is refused here, 4x1 passes.
    // Like a wrong option, a refused size gives exit code 2, while an unreadable description or a
    // failed rendering gives 1.
    if (job.width < 4 || job.height < 1) {
        std::fprintf(stderr, "Dioramix1: the picture size %dx%d is too small: at least 4x1 pixels\n",
                     job.width, job.height);
        return 2;
    }
    // The memory the picture will take is brought in while the driver loads.
    Gl::PrefaultLargePageHeap(DmRenderer::PictureHeapBytes(job));
    std::string error;
    int pictureType = 0;
    const bool ok = DmRenderer::RenderDescriptionPicture(job, error, &pictureType);
    if (!ok) {
        std::fprintf(stderr, "Dioramix1: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    // The note leaves the exit code at 0, since the picture has been made. It has to wait until
    // now because pictureType is filled in by the rendering.
    if (const std::string note = DmRenderer::PictureFormatNote(job.outputFile, pictureType); !note.empty())
        std::fprintf(stderr, "Dioramix1: note: %s\n", note.c_str());
    std::printf("%s -> %s\n", argv[2], argv[3]);
    return 0;
}

// One of a batch job's picture processes, started by the job with its
// socket's descriptor: it draws as the job itself would, and its messages
// go back to the job.
int RunPictureProcess(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    Gl::UseLargePageHeap();
    Gl::Display::OpenInBackground();
    InstallPictureProcessServices();
    const int code = DmRenderer::RunBatchPictureProcess(std::atoi(argv[2]));
    // Written before the quick exit below, which this function uses in place of a normal return.
    NoteHostTraffic();
    // Its temporary files go with it.
    std::error_code ignored;
    // With an error_code argument, remove_all reports a failed deletion there instead of throwing,
    // so leftover files do not change the exit code.
    std::filesystem::remove_all(DmData::GetTempFolder(), ignored);
    Gl::Display::FinishBackground();
    DmRenderer::MarkPicturePhase("exit");
    DmRenderer::WritePicturePhases();
    Gl::QuickExit(code);
    return code;
}

} // namespace

// The count is tested first, so argv[1] is read only when it exists. A switch with a single dash,
// such as "-UpdateAll", is not taken here; of those only the exact "-h" is.
bool IsPictureProgramCommand(int argc, char** argv) {
    return argc >= 2 && (std::strncmp(argv[1], "--", 2) == 0 || std::strcmp(argv[1], "-h") == 0);
}

// Reads argv[1] unchecked, so call it only after IsPictureProgramCommand has returned true.
int RunPictureProgram(int argc, char** argv) {
    // The sanitizers report faults themselves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    InstallExceptionFilter();
#endif
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("Dioramix1 %s\n", DmData::GetFileVersionText().c_str());
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        Usage(stdout);
        return 0;
    }
    // Branches off before ClearTempFolder and the services below: a picture process installs its
    // own variant, without progress, and cleans only its own folder.
    if (std::strcmp(argv[1], "--picture-process") == 0) {
        Gl::UseProgramShaderCache("Dioramix");
        return RunPictureProcess(argc, argv);
    }
    if (std::strcmp(argv[1], "--render") != 0)
        return Usage();
    // The driver loads meanwhile, while the description is read.
    Gl::UseProgramShaderCache("Dioramix");
    // Must come before Render, which brings the heap's memory in once the picture size is known.
    Gl::UseLargePageHeap();
    Gl::Display::OpenInBackground();
    InstallPictureServices();
    // What processes that died left in the temporary folders goes first;
    // this process's own folder goes at its end.
    DmData::ClearTempFolder();
    // Every outcome of Render, wrong options included, returns here, so the temporary folder and
    // the background display opened above are dealt with on failure too.
    const int code = Render(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(DmData::GetTempFolder(), ignored);
    Gl::Display::FinishBackground();
    // Handlers registered this way run at std::quick_exit, not at a normal exit. The last phase is
    // therefore marked as late as possible.
    std::at_quick_exit([] {
        DmRenderer::MarkPicturePhase("exit");
        DmRenderer::WritePicturePhases();
    });
    // Nothing a picture process holds needs tearing down.
    Gl::QuickExit(code);
    return code;
}

} // namespace DmControl
