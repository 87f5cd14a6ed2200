// The picture library in a real session on an X display (Xvfb): the host
// with a deck and the add-in, the panel started by the add-in's Templates
// button, the editor started by the panel, a library host on the loopback.
#include "Addin/signals/ProgramSignals.h"
#include "Panel/library/LibrarySettings.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/registry/RegistryStore.h"
#include "Platform/windows/WindowFunctions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <fstream>
#include <functional>

// Last: Xlib's macros clash with GoogleTest.
#include "Platform/office/host/tests/VirtualDisplay.h"

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
namespace fs = std::filesystem;

namespace {

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

Windows::Handle Visible(const std::optional<std::string>& cls, const std::optional<std::string>& title) {
    const Windows::Handle h = Windows::FindWindow(cls, title);
    return h && Windows::IsWindowVisible(h) ? h : 0;
}

// With DM_SCREENSHOT_DIR set, the screen as NAME.png there.
void Screenshot(HostTest::VirtualDisplay& x, const char* name) {
    const char* shots = std::getenv("DM_SCREENSHOT_DIR");
    if (!shots)
        return;
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = x.Pixels(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<size_t>(width) * 4);
    image.save(QString::fromStdString(std::string(shots) + "/" + name + ".png"));
}

// The rows of the rectangle that hold task links (their underlines, runs of
// 25 or more pixels of the link colour), top to bottom: a point on each
// line's text.
std::vector<std::pair<int, int>> LinkLines(HostTest::VirtualDisplay& x, const Desktop::Rect& r) {
    constexpr std::uint32_t LinkColour = 0x0000ff;
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = x.Pixels(width, height);
    std::vector<std::pair<int, int>> lines;
    int lastUnderline = -10;
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y) {
        int run = 0, runStart = -1;
        for (int px = std::max(0, r.left); px < std::min(width, r.right) && run < 25; ++px) {
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(px)] ==
                LinkColour) {
                if (run++ == 0)
                    runStart = px;
            } else {
                run = 0;
            }
        }
        if (run >= 25) {
            if (y > lastUnderline + 1)
                lines.emplace_back(runStart + 10, y - 5);
            lastUnderline = y;
        }
    }
    return lines;
}

// The topmost strongly coloured pixel of the rectangle below `top`: a point
// inside the first thumbnail.
std::optional<std::pair<int, int>> FirstPicture(HostTest::VirtualDisplay& x, const Desktop::Rect& r,
                                                int top) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = x.Pixels(width, height);
    for (int y = std::max(0, top); y < std::min(height, r.bottom); ++y)
        for (int px = std::max(0, r.left); px < std::min(width, r.right); ++px) {
            const std::uint32_t p =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(px)];
            const int red = (p >> 16) & 0xff, green = (p >> 8) & 0xff, blue = p & 0xff;
            if (std::max({red, green, blue}) - std::min({red, green, blue}) > 100)
                return std::pair{px + 6, y + 6};
        }
    return std::nullopt;
}

Dispatch Child(const Dispatch& d, const char* member) {
    return d.Wrap(d.Get(member));
}

} // namespace

TEST(PanelLibraryXvfb, TheBundledLibraryInsertsAnImageTheEditorOpens) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    if (!fs::exists(fs::path(DM_PANEL_PROGRAM).parent_path() / "library/index.txt"))
        GTEST_SKIP() << "the sample library is not made in this build";
    HostTest::VirtualDisplay x;
    ASSERT_NE(nullptr, x.X()) << "Xvfb did not start";
    const fs::path work = fs::temp_directory_path() / ("panel-library-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path deck = work / "deck.pptx";
    fs::copy_file(fs::path(DM_SOURCE_DIR) / "Panel/core/tests/testdata/list-deck.pptx", deck);
    setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    std::string out;
    ASSERT_EQ(0, HostTest::Run({DM_ADDIN_REGISTER}, &out)) << out;

    setenv("DISPLAY", x.Name().c_str(), 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string savedPlatform = platform ? platform : "";
    unsetenv("QT_QPA_PLATFORM");
    HostProcess host({}, false);
    host.Start({deck.string()});
    if (!savedPlatform.empty())
        setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
    Dispatch app = HostProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    ASSERT_TRUE(WaitFor([] { return Visible(std::string("PP12FrameClass"), std::nullopt) != 0; }));

    // The add-in's Templates button shows the library pane.
    ASSERT_EQ(0, HostProcess::Control({"click", "DioramixTemplates"}, &out)) << out;
    Windows::Handle panel = 0;
    ASSERT_TRUE(WaitFor([&] {
        return (panel = Visible(std::nullopt, std::string(ProgramSignals::PanelTitle)));
    })) << "the panel did not show";
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    Screenshot(x, "library-pane");
    Desktop::Rect panelRect;
    ASSERT_TRUE(Windows::GetWindowRect(panel, panelRect));
    std::vector<std::pair<int, int>> links;
    ASSERT_TRUE(WaitFor([&] { return (links = LinkLines(x, panelRect)).size() >= 3; })) << links.size();
    // The bundled library's thumbnails lie below the links; those of the
    // first row are described images.
    std::optional<std::pair<int, int>> picture;
    ASSERT_TRUE(WaitFor([&] {
        return (picture = FirstPicture(x, panelRect, links.back().second + 40)).has_value();
    })) << "no thumbnail shows";
    const Dispatch slide = Child(Child(Child(app, "ActiveWindow"), "View"), "Slide");
    const Dispatch shapes = Child(slide, "Shapes");
    const long before = shapes.Get("Count").ToLong();
    x.Click(picture->first, picture->second);

    // A placeholder carrying the item's description, selected, and the
    // editor opening it.
    ASSERT_TRUE(WaitFor([&] { return shapes.Get("Count").ToLong() == before + 1; }))
        << "nothing was inserted";
    const Dispatch placeholder = shapes.Wrap(shapes.Call("Item", {Variant::Long(before + 1)}));
    const std::string data =
        Child(placeholder, "Tags").Call("Item", {Variant::Text("Dioramix-Data")}).ToText();
    EXPECT_NE(data.find("libraryCategory=\"Samples\""), std::string::npos) << data.substr(0, 300);
    EXPECT_NE(data.find("<Scene"), std::string::npos);
    Windows::Handle editor = 0;
    EXPECT_TRUE(WaitFor(
        [&] { return (editor = Visible(std::nullopt, std::string(ProgramSignals::EditorTitle))); }, 60000))
        << "the editor did not open";
    Screenshot(x, "library-inserted");

    app = Dispatch();
    ASSERT_EQ(0, HostProcess::Control({"quit"}));
    EXPECT_EQ(0, host.Exited(20000));

    fs::remove_all(work);
    unsetenv("DIORAMIX_REGISTRY");
    unsetenv("XDG_DATA_HOME");
}
