// Pictures made from descriptions through the process's context, as the
// command line's --render does.
#include "Server/render/picture/DescriptionPicture.h"

#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/app/ProductServices.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/tests/ShapeRenderSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le32(const std::string& d, size_t at) {
    return static_cast<std::uint8_t>(d[at]) | static_cast<std::uint8_t>(d[at + 1]) << 8 |
           static_cast<std::uint8_t>(d[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24;
}

// The pixels of a 24-bit BMP whose green is below 128, as a box (rows count
// upward); right < left when there are none.
struct DarkBox {
    int width = 0, height = 0;
    int left = 0, right = -1, bottom = 0, top = -1;
    double CentreX() const { return (left + right + 1) / 2.0; }
    double CentreY() const { return (bottom + top + 1) / 2.0; }
    int Width() const { return right + 1 - left; }
    int Height() const { return top + 1 - bottom; }
};

DarkBox FindDarkBox(const std::string& bmp) {
    DarkBox box;
    if (bmp.size() < 54)
        return box;
    const size_t offset = Le32(bmp, 10);
    box.width = static_cast<int>(Le32(bmp, 18));
    box.height = static_cast<int>(Le32(bmp, 22));
    box.left = box.width;
    box.bottom = box.height;
    const size_t stride = (static_cast<size_t>(box.width) * 3 + 3) & ~size_t{3};
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const size_t at = offset + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            if (at + 2 < bmp.size() && static_cast<std::uint8_t>(bmp[at + 1]) < 128) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        }
    return box;
}

// A black box of the size (points) at the user position, as a Shape element.
std::string BlackBox(const std::string& position, const std::string& size, int id = 0) {
    return "<Shape id='" + std::to_string(id) + "' type='Rectangle'><Position position='" + position +
           "' size='" + size +
           "'/><DisplayProperties><Fill color='#000000'/><Line color='#000000'/></DisplayProperties></Shape>";
}

// A quick draft of the description, without anti-aliasing.
DmRenderer::DescriptionPictureJob Draft(const std::string& description, const std::string& file, int width,
                                        int height) {
    DmRenderer::DescriptionPictureJob job;
    job.description = description;
    job.outputFile = file;
    job.width = width;
    job.height = height;
    job.best = false;
    job.antialiasLevel = 0;
    return job;
}

class DescriptionPicture : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        scratch.SetEnv("DIORAMIX_REGISTRY", scratch.Folder() + "registry.json");
        scratch.SetEnv("XDG_DATA_HOME", scratch.Folder() + "data");
        DmControl::Context::DestroyInstance();
        DmControl::InstallProductServices();
        DmControl::Context::SetServicesMaker(nullptr);
    }
    void TearDown() override { DmControl::Context::DestroyInstance(); }

    ScratchFolder scratch;
};

TEST_F(DescriptionPicture, SampleShapesBecomeAStillPicture) {
    DmRenderer::DescriptionPictureJob job =
        Draft(ReadFile(std::filesystem::path(DM_SOURCE_DIR) / "samples" / "process-shapes.xml"),
              scratch.Folder() + "shapes.bmp", 200, 150);
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;

    const std::string bmp = ReadFile(job.outputFile);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ("BM", bmp.substr(0, 2));
    EXPECT_EQ(200u, Le32(bmp, 18));
    EXPECT_EQ(150u, Le32(bmp, 22));
    // The shapes cover part of the white background.
    const size_t offset = Le32(bmp, 10);
    size_t coloured = 0;
    for (size_t i = offset; i + 2 < bmp.size(); i += 3)
        if (static_cast<std::uint8_t>(bmp[i]) < 200 || static_cast<std::uint8_t>(bmp[i + 1]) < 200 ||
            static_cast<std::uint8_t>(bmp[i + 2]) < 200)
            ++coloured;
    EXPECT_GT(coloured, 200u * 150u / 100u);
}

// Every sample keeps its items inside its frame: the picture's edges, in
// every frame of an animation, show only the background.
TEST_F(DescriptionPicture, SamplesKeepTheirItemsInsideTheFrame) {
    int samples = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(DM_SOURCE_DIR) / "samples")) {
        if (entry.path().extension() != ".xml")
            continue;
        ++samples;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string description = ReadFile(entry.path());
        // Half the frame's size in points, as the deck's pictures have it.
        auto frame = [&](const char* attr, int fallback) {
            const size_t at = description.find(std::string(attr) + "='");
            return at == std::string::npos ? fallback
                                           : std::atoi(description.c_str() + at + std::strlen(attr) + 2);
        };
        DmRenderer::DescriptionPictureJob job =
            Draft(description, scratch.Folder() + name + ".picture", frame("frameWidth", 540) / 2,
                  frame("frameHeight", 360) / 2);
        std::string error;
        ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
        QImageReader reader(QString::fromStdString(job.outputFile));
        QImage image;
        for (int index = 0; reader.read(&image); ++index) {
            SCOPED_TRACE(index);
            image = image.convertToFormat(QImage::Format_RGB32);
            const QRgb background = image.pixel(0, 0);
            int touching = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool edge = x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
                    const QRgb c = image.pixel(x, y);
                    // Within 24 of the background: the draft's edges are not
                    // smoothed, so an item reaching the edge differs by far more.
                    touching += edge && (std::abs(qRed(c) - qRed(background)) > 24 ||
                                         std::abs(qGreen(c) - qGreen(background)) > 24 ||
                                         std::abs(qBlue(c) - qBlue(background)) > 24);
                }
            EXPECT_EQ(touching, 0) << "pixels of items on the picture's edge";
        }
    }
    EXPECT_GT(samples, 0) << "no sample descriptions found";
}

// The picture shows the description's frame as the editor's window over it
// would: a shape at the frame's centre lands at the picture's centre, at the
// frame's scale (a 400 x 300 point frame in a 200 x 150 picture: half a pixel
// per point).
TEST_F(DescriptionPicture, FrameCentreIsThePictureCentre) {
    DmRenderer::DescriptionPictureJob job =
        Draft("<Dioramix majorVersion='1' minorVersion='500'>"
              "<Scene hasTransparentBackground='0' frameLeft='300' frameTop='200' frameWidth='400'"
              " frameHeight='300' frameOrientationIsPortrait='0'>" +
                  BlackBox("0,0,0", "200,150,0") + "</Scene></Dioramix>",
              scratch.Folder() + "centre.bmp", 200, 150);
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;

    const DarkBox box = FindDarkBox(ReadFile(job.outputFile));
    ASSERT_GE(box.right, box.left) << "the shape is not in the picture";
    EXPECT_NEAR(box.width / 2.0, box.CentreX(), 2.0);
    EXPECT_NEAR(box.height / 2.0, box.CentreY(), 2.0);
    EXPECT_NEAR(100.0, box.Width(), 6.0);
    EXPECT_NEAR(75.0, box.Height(), 6.0);
}

// Applying an edit makes the picture of the scene while the editor's window
// still holds the renderer: the picture has its own size and framing all
// the same, those of the picture made from the description alone.
TEST_F(DescriptionPicture, APictureMadeWhileAWindowHoldsTheRendererKeepsItsSizeAndFraming) {
    DmRenderer::DescriptionPictureJob job =
        Draft("<Dioramix majorVersion='1' minorVersion='500'>"
              "<Scene hasTransparentBackground='0' frameLeft='160' frameTop='120' frameWidth='400'"
              " frameHeight='300' frameOrientationIsPortrait='0'>" +
                  BlackBox("0,0,0", "200,150,0") + "</Scene></Dioramix>",
              scratch.Folder() + "described.bmp", 200, 150);
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
    const DarkBox described = FindDarkBox(ReadFile(job.outputFile));
    ASSERT_GE(described.right, described.left) << "the shape is not in the picture";

    // The scene stays loaded; the view's window, the whole slide, takes the
    // renderer as the editor's view does.
    DmRenderer::DeviceContext window(DmRenderer::DeviceContext::Kind::Window, 960, 720);
    DmRenderer::Renderer* renderer = DmControl::Context::Instance().GetRenderer();
    renderer->Attach(&window, 0xFFFFFF, false, 0, 960, 720);
    job.sceneLoaded = true;
    job.target = {true, 160, 120, 400, 300};
    job.outputFile = scratch.Folder() + "applied.bmp";
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
    const DarkBox applied = FindDarkBox(ReadFile(job.outputFile));
    EXPECT_EQ(200, applied.width);
    EXPECT_EQ(150, applied.height);
    EXPECT_NEAR(described.Width(), applied.Width(), 2.0);
    EXPECT_NEAR(described.CentreX(), applied.CentreX(), 2.0);
    EXPECT_NEAR(described.CentreY(), applied.CentreY(), 2.0);
}

// The editor opens a description at its default variation, in the frame the
// library image was designed for: a 200 x 150 point box in a 400 x 300 point
// library frame fills half of a 200 x 150 pixel picture, at its centre.
TEST_F(DescriptionPicture, DefaultVariationInItsLibraryFrame) {
    DmRenderer::DescriptionPictureJob job =
        Draft("<Dioramix majorVersion='1' minorVersion='500' libraryCategory='Shapes'"
              " libraryFrameWidth='400' libraryFrameHeight='300'>"
              "<Scene title='First' hasTransparentBackground='0'>" +
                  BlackBox("-150,0,0", "60,60,0") +
                  "</Scene><Scene title='Default' isDefault='1' hasTransparentBackground='0'>" +
                  BlackBox("0,0,0", "200,150,0") + "</Scene></Dioramix>",
              scratch.Folder() + "library.bmp", 200, 150);
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;

    const DarkBox box = FindDarkBox(ReadFile(job.outputFile));
    ASSERT_GE(box.right, box.left) << "the shape is not in the picture";
    EXPECT_NEAR(100.0, box.CentreX(), 2.0);
    EXPECT_NEAR(75.0, box.CentreY(), 2.0);
    EXPECT_NEAR(100.0, box.Width(), 6.0);
    EXPECT_NEAR(75.0, box.Height(), 6.0);
}

// The size asked for is the picture's resolution: a description without a
// frame of its own keeps its framing at every size, with more pixels per
// point in a bigger picture.
TEST_F(DescriptionPicture, SizeSetsThePixelsNotTheFraming) {
    DmRenderer::DescriptionPictureJob job;
    job.description = "<Dioramix majorVersion='1' minorVersion='500'><Scene hasTransparentBackground='0'>" +
                      BlackBox("0,0,0", "200,150,0") + "</Scene></Dioramix>";
    job.best = false;
    job.antialiasLevel = 0;
    std::vector<DarkBox> boxes;
    for (int scale : {1, 2}) {
        job.outputFile = scratch.Folder() + "size" + std::to_string(scale) + ".bmp";
        job.width = 200 * scale;
        job.height = 150 * scale;
        std::string error;
        ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
        boxes.push_back(FindDarkBox(ReadFile(job.outputFile)));
        ASSERT_GE(boxes.back().right, boxes.back().left) << "the shape is not in the picture";
    }
    EXPECT_LT(boxes[0].Width(), 200); // the frame is wider than the box
    EXPECT_NEAR(2.0 * boxes[0].Width(), boxes[1].Width(), 4.0);
    EXPECT_NEAR(2.0 * boxes[0].Height(), boxes[1].Height(), 4.0);
    EXPECT_NEAR(2.0 * boxes[0].CentreX(), boxes[1].CentreX(), 2.0);
    EXPECT_NEAR(2.0 * boxes[0].CentreY(), boxes[1].CentreY(), 2.0);
}

// The picture's background is the scene's: its colour, and see-through
// when the scene says so (the default) or when the caller forces it.
TEST_F(DescriptionPicture, BackgroundIsTheScenes) {
    struct Case {
        const char* sceneAttributes;
        bool forced;
        bool seeThrough;
        std::uint32_t rgb; // the corner's colour when opaque, 0xRRGGBB
    } cases[] = {
        {" backgroundColor='#203040' hasTransparentBackground='0'", false, false, 0x203040},
        {" hasTransparentBackground='0'", false, false, 0xFFFFFF},
        {" backgroundColor='#203040'", false, true, 0},
        {" backgroundColor='#203040' hasTransparentBackground='0'", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sceneAttributes) + (c.forced ? " forced" : ""));
        DmRenderer::DescriptionPictureJob job =
            Draft(std::string("<Dioramix majorVersion='1' minorVersion='500'><Scene") + c.sceneAttributes +
                      ">" + BlackBox("0,0,0", "100,100,0") + "</Scene></Dioramix>",
                  scratch.Folder() + "background.bmp", 40, 30);
        job.transparent = c.forced;
        std::string error;
        ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
        const std::string bmp = ReadFile(job.outputFile);
        ASSERT_GT(bmp.size(), 58u);
        const std::uint16_t bits = static_cast<std::uint8_t>(bmp[28]) | static_cast<std::uint8_t>(bmp[29])
                                                                            << 8;
        const size_t corner = Le32(bmp, 10); // the bottom-left pixel
        if (c.seeThrough) {
            ASSERT_EQ(32, bits);
            EXPECT_EQ(0, static_cast<std::uint8_t>(bmp[corner + 3]));
        } else {
            ASSERT_EQ(24, bits);
            EXPECT_EQ(c.rgb, Le32(bmp, corner) & 0xFFFFFF); // stored blue, green, red
        }
    }
}

// What the reader reports (an id given twice, a kind it cannot read) is
// shown once the picture is made.
TEST_F(DescriptionPicture, ReaderMessagesAreShown) {
    DmTest::RecordingMessageBoxes boxes;
    DmControl::SetMessageBoxService(&boxes);
    DmRenderer::DescriptionPictureJob job =
        Draft("<Dioramix majorVersion='1' minorVersion='500'><Scene hasTransparentBackground='0'>" +
                  BlackBox("0,0,0", "100,100,0", 1) + BlackBox("50,0,0", "100,100,0", 1) +
                  "<Hologram id='7'/></Scene></Dioramix>",
              scratch.Folder() + "reported.bmp", 40, 30);
    std::string error;
    const bool ok = DmRenderer::RenderDescriptionPicture(job, error);
    DmControl::SetMessageBoxService(nullptr);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(DmControl::LoadResourceString(DmData::MsgItemsRenumbered), boxes.shown[0]);
    EXPECT_NE(std::string::npos, boxes.shown[1].find("Hologram"));
}

// A picture that cannot be written names its file and the system's reason,
// whatever stands in the way.
TEST_F(DescriptionPicture, PictureThatCannotBeWrittenSaysWhy) {
    std::filesystem::create_directories(scratch.Folder() + "taken.bmp");
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {scratch.Folder() + "missing/picture.bmp", "No such file or directory"},
        {scratch.Folder() + "taken.bmp", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DmRenderer::DescriptionPictureJob job;
        job.description =
            "<Dioramix majorVersion='1' minorVersion='500'><Scene hasTransparentBackground='0'>" +
            BlackBox("0,0,0", "100,100,0") + "</Scene></Dioramix>";
        job.outputFile = c.file;
        job.width = 40;
        job.height = 30;
        job.best = false;
        job.antialiasLevel = 0;
        std::string error;
        EXPECT_FALSE(DmRenderer::RenderDescriptionPicture(job, error));
        EXPECT_NE(std::string::npos, error.find(c.file)) << error;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
}

// A new picture has a scene but no description read from tags: applying it
// makes the picture of the scene as it stands, in the frame given.
TEST_F(DescriptionPicture, NewPictureWithoutDescriptionIsMadeFromItsScene) {
    DmRenderer::DescriptionPictureJob job =
        Draft("<Dioramix majorVersion='1' minorVersion='500'><Scene hasTransparentBackground='0'>" +
                  BlackBox("0,0,0", "100,100,0") + "</Scene></Dioramix>",
              scratch.Folder() + "first.bmp", 40, 30);
    std::string error;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
    DmControl::Context::Instance().GetImageDescription()->Reset();

    job.description.clear();
    job.sceneLoaded = true;
    job.target = {true, 100.0, 100.0, 200.0, 200.0};
    job.outputFile = scratch.Folder() + "new.bmp";
    job.width = 100;
    job.height = 100;
    ASSERT_TRUE(DmRenderer::RenderDescriptionPicture(job, error)) << error;
    const DarkBox box = FindDarkBox(ReadFile(job.outputFile));
    EXPECT_GE(box.right, box.left) << "the scene's box is not in the picture";
}

TEST_F(DescriptionPicture, UnreadableDescriptionWritesNothing) {
    DmRenderer::DescriptionPictureJob job;
    job.description = "<Dioramix majorVersion='1'><Scene";
    job.outputFile = scratch.Folder() + "none.bmp";
    std::string error;
    EXPECT_FALSE(DmRenderer::RenderDescriptionPicture(job, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(job.outputFile));
}

// The command line without an OpenGL context (no EGL vendor to load) says so
// and fails; it writes no blank picture.
TEST_F(DescriptionPicture, WithoutAnOpenGlContextTheCommandLineFailsAndSaysWhy) {
    const std::string out = scratch.Folder() + "none.bmp";
    const std::string err = scratch.Folder() + "stderr.txt";
    const std::string command =
        std::string("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json '") + DM_DIORAMIX1 + "' --render '" +
        DM_SOURCE_DIR + "/samples/process-shapes.xml' '" + out + "' --size 80x60 >/dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(0, WEXITSTATUS(status));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_NE(std::string::npos, ReadFile(err).find("No OpenGL context is available")) << ReadFile(err);
}

// A size beyond the limits is refused on its own: no other message follows
// and nothing is written.
TEST_F(DescriptionPicture, ARefusedSizeIsTheOnlyMessage) {
    for (const char* size : {"16384x16384", "9000x100", "2x2"}) {
        SCOPED_TRACE(size);
        const std::string out = scratch.Folder() + "none.bmp";
        const std::string err = scratch.Folder() + "stderr.txt";
        const std::string command = std::string("'") + DM_DIORAMIX1 + "' --render '" + DM_SOURCE_DIR +
                                    "/samples/process-shapes.xml' '" + out + "' --size " + size +
                                    " >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(0, WEXITSTATUS(status));
        EXPECT_FALSE(std::filesystem::exists(out));
        const std::string said = ReadFile(err);
        EXPECT_NE(std::string::npos, said.find(std::string("the picture size ") + size + " is too")) << said;
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    }
}

// A picture fill comes from the scene's picture store: a linked picture
// covers its shape's face; a link whose file is missing leaves its shape in
// its fill colour and says so.
TEST_F(DescriptionPicture, PictureFillsAreDrawnFromTheStore) {
    DmTest::RecordingMessageBoxes boxes;
    DmControl::SetMessageBoxService(&boxes);
    const std::string picture = std::string(DM_TESTDATA) + "/quadrants.png";
    DmRenderer::DescriptionPictureJob job =
        Draft("<Dioramix majorVersion='1' minorVersion='500'>"
              "<Scene hasTransparentBackground='0' frameLeft='300' frameTop='200' frameWidth='400'"
              " frameHeight='300' frameOrientationIsPortrait='0'>"
              "<Shape id='0' type='Rectangle' pictureID='_file " +
                  picture +
                  "'><Position position='-90,0,0' size='150,150,0' rotation='0,0,10'/></Shape>"
                  "<Shape id='1' type='Rectangle' pictureID='_file " +
                  scratch.Folder() +
                  "gone.png'><Position position='110,0,0' size='110,110,0'/>"
                  "<DisplayProperties><Fill color='#808080'/></DisplayProperties></Shape>"
                  "</Scene></Dioramix>",
              scratch.Folder() + "fill.bmp", 200, 150);
    std::string error;
    const bool rendered = DmRenderer::RenderDescriptionPicture(job, error);
    DmControl::SetMessageBoxService(nullptr);
    ASSERT_TRUE(rendered) << error;
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_NE(std::string::npos, boxes.shown[0].find("gone.png"));

    const std::string bmp = ReadFile(job.outputFile);
    ASSERT_GT(bmp.size(), 54u);
    DmRenderer::DeviceContext::Picture p;
    p.width = static_cast<int>(Le32(bmp, 18));
    p.height = static_cast<int>(Le32(bmp, 22));
    p.bgr.assign(bmp.begin() + Le32(bmp, 10), bmp.end());
    ASSERT_EQ(p.Stride() * static_cast<size_t>(p.height), p.bgr.size());
    // Texture filtering and the rotated edges differ by a few levels
    // between GL drivers; a picture upside down or missing differs by
    // far more on a quarter of the shape.
    EXPECT_TRUE(DmTest::MatchesGolden(p, "picture-fill", 96, 2.0));
}

} // namespace
