// The picture library in a real session on an X display (Xvfb): the host
// with a deck and the add-in, the panel the add-in starts, the editor the
// panel starts, and a library host on the loopback.
#include "Panel/app/tests/ChartScreen.h"
#include "Panel/library/LibrarySettings.h"
#include "Panel/library/tests/LoopbackServer.h"
#include "Platform/office/host/tests/AddInDesktop.h"
#include "Platform/registry/RegistryStore.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

// Xlib last: its macros (Status among them) clash with what comes before.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <fstream>
#include <set>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
using Testing::WaitFor;
namespace fs = std::filesystem;

namespace {

Dispatch Child(const Dispatch& d, const char* member) {
    return d.Wrap(d.Get(member));
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The top-most shown window with this title (a box over the window whose
// title it shares).
Testing::XWindowId TopNamed(Testing::VirtualDisplay& x, const std::string& title) {
    Display* display = x.Connection();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Testing::XWindowId found = 0;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            XTextProperty p;
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
                XGetTextProperty(display, children[i], &p, name) && p.value) {
                if (title == reinterpret_cast<const char*>(p.value))
                    found = children[i];
                XFree(p.value);
            }
        }
        XFree(children);
    }
    return found;
}

bool Saturated(unsigned r, unsigned g, unsigned b) {
    return std::max({r, g, b}) - std::min({r, g, b}) > 100;
}

// The first strongly coloured pixel of the panel below the screen row
// `top`: a point inside the first thumbnail there.
std::optional<std::pair<int, int>> FirstPicture(Testing::VirtualDisplay& x, int top,
                                                bool (*matches)(unsigned, unsigned, unsigned) = Saturated) {
    int w = 0, left = 0, panelTop = 0;
    const std::vector<std::uint32_t> p = ChartScreen::PanelPixels(x, &w, &left, &panelTop);
    for (size_t i = static_cast<size_t>(std::max(0, top - panelTop)) * static_cast<size_t>(w); i < p.size();
         ++i)
        if (matches((p[i] >> 16) & 0xff, (p[i] >> 8) & 0xff, p[i] & 0xff))
            return std::pair<int, int>(left + static_cast<int>(i % static_cast<size_t>(w)) + 6,
                                       panelTop + static_cast<int>(i / static_cast<size_t>(w)) + 6);
    return std::nullopt;
}

// The names in a library's index, in order.
std::vector<std::string> IndexNames(const fs::path& library) {
    std::vector<std::string> names;
    std::ifstream in(library / "index.txt");
    std::string line;
    while (std::getline(in, line))
        names.push_back(line.substr(0, line.find('\t')));
    return names;
}

// A session: the host with the add-in and the list deck on a display of
// the test's own, the user's data in a folder of the test.
struct LibrarySession : HostTest::AddInDesktop {
    LibrarySession() : AddInDesktop(fs::path(DM_SOURCE_DIR) / "Panel/core/tests/testdata/list-deck.pptx") {}
    void SetUp() override {
        if (!fs::exists(fs::path(DM_PANEL_PROGRAM).parent_path() / "library/index.txt"))
            GTEST_SKIP() << "the sample library is not made in this build";
        AddInDesktop::SetUp();
    }
    void Screenshot(const char* name) {
        const char* shots = std::getenv("DM_SCREENSHOT_DIR");
        if (!shots)
            return;
        int width = 0, height = 0;
        const std::vector<std::uint32_t> p = x->Grab(0, 0, 1280, 1024);
        width = 1280;
        height = static_cast<int>(p.size() / 1280);
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), p.data() + static_cast<size_t>(y) * 1280, 1280 * 4);
        image.save(QString::fromStdString(std::string(shots) + "/" + name + ".png"));
    }
    // The panel's task links once at least `count` show and the panel has
    // settled.
    std::vector<std::pair<int, int>> Links(size_t count, const char* what) {
        std::vector<std::pair<int, int>> links;
        EXPECT_TRUE(WaitFor([&] { return (links = ChartScreen::TaskLinks(*x)).size() >= count; }, 60000))
            << what << ": " << links.size() << " links";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return ChartScreen::TaskLinks(*x);
    }
    fs::path Library() const { return work / "data/Dioramix/library"; }
    static fs::path Bundled() { return fs::path(DM_PANEL_PROGRAM).parent_path() / "library"; }
    Dispatch CurrentShapes() const {
        return Child(Child(Child(Child(app, "ActiveWindow"), "View"), "Slide"), "Shapes");
    }
};

} // namespace

TEST_F(LibrarySession, TheBundledLibraryShowsAndItsImageGoesOnTheSlideForTheEditor) {
    // The add-in's Templates button shows the library pane.
    ASSERT_EQ(0, HostProcess::Control({"click", "DioramixTemplates"}));
    const auto links = Links(3, "the library pane");
    ASSERT_GE(links.size(), 3u);
    // The bundled library's thumbnails lie below the links; those of the
    // first row are described images.
    std::optional<std::pair<int, int>> picture;
    ASSERT_TRUE(WaitFor([&] { return (picture = FirstPicture(*x, links.back().second + 40)).has_value(); }))
        << "no thumbnail shows";
    Screenshot("library-pane");
    EXPECT_EQ(IndexNames(Library()), IndexNames(Bundled()));
    const Dispatch shapes = CurrentShapes();
    const long before = shapes.Get("Count").ToLong();
    x->Click(picture->first, picture->second);

    // A placeholder carrying the item's description, and the editor
    // opening it (it takes the placeholder away once it has read it).
    std::string description;
    ASSERT_TRUE(WaitFor(
        [&] {
            try {
                if (shapes.Get("Count").ToLong() != before + 1)
                    return false;
                const Dispatch placeholder = shapes.Wrap(shapes.Call("Item", {Variant::Long(before + 1)}));
                description =
                    Child(placeholder, "Tags").Call("Item", {Variant::Text("Dioramix-Data")}).ToText();
                return !description.empty();
            } catch (const std::exception&) {
                return false;
            }
        },
        20000))
        << "nothing was inserted";
    EXPECT_NE(description.find("libraryCategory=\"Samples\""), std::string::npos)
        << description.substr(0, 300);
    EXPECT_NE(description.find("<Scene"), std::string::npos);
    EXPECT_TRUE(WaitFor([] { return ChartScreen::Shown(ProgramSignals::EditorTitle); }, 60000))
        << "the editor did not open";
    Screenshot("library-inserted");
}

TEST_F(LibrarySession, UserImagesAndTheOnlineLibraryEndInTheLocalLibrary) {
    // The library host offers three items: "red" as it is, "green" moved
    // elsewhere on the host (a redirect), "blue" slowly.
    const fs::path root = work / "server";
    fs::create_directories(root / "library/4");
    fs::create_directories(root / "moved");
    std::string index;
    for (const auto& [name, colour] :
         {std::pair{"red", QColor(Qt::red)}, std::pair{"green", QColor(Qt::green)},
          std::pair{"blue", QColor(32, 64, 224)}}) {
        const std::string item = std::string("127.0.0.1_") + name;
        index += item + "\t1\tOnline " + name + "\tOnline\tIXP\n";
        QImage thumbnail(84, 63, QImage::Format_RGB32);
        thumbnail.fill(QColor(colour));
        ASSERT_TRUE(thumbnail.save(QString::fromStdString((root / ("library/4/" + item + ".png")).string())));
        WriteText(root / ("library/4/" + item + ".xml"),
                  "<Dioramix libraryType='IXP' libraryTitle='Online " + std::string(name) +
                      "'><Scene frameWidth='100' frameHeight='100'/></Dioramix>");
    }
    WriteText(root / "library/4/index.txt", index);
    fs::rename(root / "library/4/127.0.0.1_green.xml", root / "moved/green.xml");
    WriteText(root / "library/4/127.0.0.1_green.xml.redirect", "/moved/green.xml");
    fs::rename(root / "library/4/127.0.0.1_blue.xml", root / "library/4/127.0.0.1_blue.xml.slow");
    WriteText(root / "library/4/127.0.0.1_blue.xml.slow", std::string(400000, ' ') + "<Dioramix/>");
    LibraryTest::LoopbackServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    {
        Registry::Store store(work / "registry.json");
        // Ok, written without Xlib's "Status" macro.
        ASSERT_EQ(
            0, static_cast<int>(store.SetString(DioramixPanel::LibrarySettings::Key,
                                                DioramixPanel::LibrarySettings::HostValue, server.Host())));
    }

    // A Dioramix picture on the slide, selected, kept as a user image.
    const Dispatch shapes = CurrentShapes();
    const Dispatch picture =
        shapes.Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Long(100), Variant::Long(100),
                                             Variant::Long(300), Variant::Long(200)}));
    Child(picture, "Tags")
        .Call("Add", {Variant::Text("Dioramix-Data"),
                      Variant::Text(ReadText(fs::path(DM_SOURCE_DIR) / "samples/solids.xml"))});
    picture.Call("Select");
    ASSERT_EQ(0, HostProcess::Control({"click", "DioramixPanel"}));
    std::vector<std::pair<int, int>> links = Links(16, "the Home pane");
    ASSERT_GE(links.size(), 16u);
    // "Add image to User's Images" is the Home pane's 16th link line.
    x->Click(links[15].first, links[15].second);
    Testing::XWindowId box = 0;
    ASSERT_TRUE(WaitFor([&] { return (box = x->Named("Add User Image")) != 0; })) << "no name dialog";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x->Focus(box);
    for (const Testing::KeySymbol key : {XK_M, XK_i, XK_n, XK_e})
        x->Press(key, 0, 50);
    x->Press(XK_Return, 0, 300);
    // The thumbnail is drawn; then the question whether to see the images.
    const Testing::XWindowId panel = TopNamed(*x, ProgramSignals::PanelTitle);
    ASSERT_TRUE(WaitFor([&] { return (box = TopNamed(*x, ProgramSignals::PanelTitle)) != panel; }, 120000))
        << "no question after the image was kept";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x->Focus(box);
    x->Press(XK_Return, 0, 600);
    EXPECT_EQ(IndexNames(Library()).front(), "custom_00001");
    EXPECT_TRUE(fs::exists(Library() / "custom_00001.xml"));
    EXPECT_GT(fs::file_size(Library() / "custom_00001.png"), 1000u);
    links = Links(3, "the user images");
    // The user images alone show, the new one with its thumbnail.
    EXPECT_TRUE(WaitFor([&] { return FirstPicture(*x, links.back().second + 40).has_value(); }))
        << "the user image shows no thumbnail";
    Screenshot("library-user-image");

    // "Download more images": the offer's thumbnails in the online pane.
    x->Click(links[0].first, links[0].second);
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(work / "data/Dioramix/librarycache/127.0.0.1_blue.png"); }, 30000))
        << "the offer was not fetched";
    links = Links(3, "the online pane");
    const auto isRed = [](unsigned r, unsigned g, unsigned b) { return r > 200 && g < 50 && b < 50; };
    const auto isGreen = [](unsigned r, unsigned g, unsigned b) { return g > 200 && r < 50 && b < 50; };
    // (Not the links' blue, which would count as a link.)
    const auto isBlue = [](unsigned r, unsigned g, unsigned b) {
        return b > 200 && r < 50 && g > 40 && g < 90;
    };
    std::optional<std::pair<int, int>> red, green, blue;
    const int below = links.back().second + 20;
    EXPECT_TRUE(WaitFor([&] {
        red = FirstPicture(*x, below, isRed);
        green = FirstPicture(*x, below, isGreen);
        blue = FirstPicture(*x, below, isBlue);
        return red && green && blue;
    })) << "the online pane does not show the three thumbnails";
    Screenshot("library-online");
    ASSERT_TRUE(red && green && blue);

    // Red and green chosen and downloaded ("Download the selected images").
    x->Click(red->first, red->second);
    x->Click(green->first, green->second, 1, 1, true);
    x->Click(links[0].first, links[0].second);
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto names = IndexNames(Library());
            return std::count(names.begin(), names.end(), "127.0.0.1_green") == 1;
        },
        30000))
        << "the two were not downloaded";
    links = Links(1, "the finished download");
    Screenshot("library-downloaded");
    x->Click(links[0].first, links[0].second); // "Return": the library pane
    links = Links(3, "the library pane after the download");
    Screenshot("library-returned");
    x->Click(links[0].first, links[0].second); // "Download more images": the offer as it was

    // Blue is chosen too, and its download cancelled on the way.
    links = Links(3, "the online pane again");
    std::optional<std::pair<int, int>> blueAgain;
    ASSERT_TRUE(WaitFor([&] {
        return (blueAgain = FirstPicture(*x, links.back().second + 20, isBlue)).has_value();
    })) << "blue is not offered any longer";
    x->Click(blueAgain->first, blueAgain->second);
    x->Click(links[0].first, links[0].second);
    links = Links(2, "the download pane");
    x->Click(links[0].first, links[0].second); // "Cancel Download"
    links = Links(1, "the cancelled download");
    Screenshot("library-cancelled");

    std::set<std::string> online;
    for (const std::string& name : IndexNames(Library()))
        if (name.starts_with("127.0.0.1_"))
            online.insert(name);
    EXPECT_EQ(online, (std::set<std::string>{"127.0.0.1_red", "127.0.0.1_green"}));
    EXPECT_EQ(ReadText(Library() / "127.0.0.1_green.xml"), ReadText(root / "moved/green.xml"));
    EXPECT_TRUE(fs::exists(Library() / "127.0.0.1_red.png"));
    EXPECT_FALSE(fs::exists(Library() / "127.0.0.1_blue.xml"));
    EXPECT_EQ(IndexNames(Library()).size(), IndexNames(Bundled()).size() + 3);
}
