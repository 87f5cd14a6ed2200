// The rendering thread's fonts and quick-text glyphs: built at attachment and
// while a scene is prepared, never while picking, freed at a full reset or
// detachment. Display lists are counted in the rendering thread's context.
#include "Server/model/MessageBoxService.h"
#include "Server/model/Reporter.h"
#include "Server/model/base/MagickRuntime.h"
#include "Server/render/tests/RenderTestSupport.h"
#include "Server/render/text/TextRenderer.h"
#include "Server/shapes/FontCache.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using DmRenderer::DeviceContext;
using DmRenderer::OpenGLRenderer;
using DmRenderer::OpenGLRenderingThread;
using DmRenderer::RenderMailbox;

namespace {

int FontNumber(const char* face) {
    DmData::FontCacheEntry e;
    e.faceName = face;
    e.ToLogFont();
    return DmData::GetCachedFontMetrics(e);
}

// Display lists alive in the current context.
int LiveLists() {
    int n = 0;
    for (GLuint id = 1; id <= 4096; ++id)
        n += glIsList(id) ? 1 : 0;
    return n;
}

// What the rendering thread saw, step by step.
struct Seen {
    std::string what; // "attach", "reset", "reset full", "draw <pass type>"
    int lists = 0;
    bool quickText = false;
    bool font = false;     // draw: the font asked for was there
    bool fontLive = false; // draw: ... and its lists exist in this context
};

class Log {
public:
    void Add(Seen s) {
        std::lock_guard<std::mutex> hold(mutex_);
        seen_.push_back(std::move(s));
    }
    std::vector<Seen> Take() {
        std::lock_guard<std::mutex> hold(mutex_);
        return std::exchange(seen_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

// Asks for the font of its number in every pass, as a text component does.
class TextDrawer : public DmRenderer::ListDrawer {
public:
    explicit TextDrawer(Log& log) : log_(log) {}
    bool Draw(OpenGLRenderingThread& thread, bool) override {
        const DmRenderer::TextRenderer::Pass pass = thread.GetTextPass();
        const bool fine = pass.passType <= DmRenderer::kPassRefined;
        const DmRenderer::Font* font = thread.GetTextRenderer().GetFont(fontNumber.load(), fine);
        Seen s{"draw " + std::to_string(pass.passType), LiveLists(), thread.GetTextRenderer().HasQuickText()};
        s.font = font != nullptr;
        s.fontLive = font && glIsList(font->ListBase() + 'A');
        log_.Add(s);
        return false;
    }
    std::atomic<int> fontNumber{0};

private:
    Log& log_;
};

class CountingDrawing : public OpenGLRenderingThread {
public:
    CountingDrawing(RenderMailbox& mailbox, TextDrawer& drawer, DmRenderer::FontFaceResolver fonts, Log& log)
        : OpenGLRenderingThread(mailbox, &drawer, std::move(fonts)), log_(log) {}
    void Attach(DeviceContext* dc, std::uint32_t colour, bool forBitmap, int bits, float w,
                float h) override {
        OpenGLRenderingThread::Attach(dc, colour, forBitmap, bits, w, h);
        log_.Add({"attach", LiveLists(), GetTextRenderer().HasQuickText()});
    }
    void Reset(bool full) override {
        OpenGLRenderingThread::Reset(full);
        if (GetGLContext().GetGl())
            log_.Add({full ? "reset full" : "reset", LiveLists(), GetTextRenderer().HasQuickText()});
    }

private:
    Log& log_;
};

class ReportingHost : public DmTest::TestHost {
public:
    DmControl::Reporter* GetReporter() override { return &reporter; }
    DmControl::Reporter reporter{DmControl::GetMessageBoxService()};
};

class RenderingThreadText : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        drawer.fontNumber = FontNumber("Arial");
    }
    void TearDown() override { renderer.reset(); }

    void Start(DmRenderer::FontFaceResolver fonts = {}) {
        OpenGLRenderer::Setup setup;
        setup.host = &host;
        setup.drawer = &drawer;
        setup.makeDrawingObject = [this, fonts](RenderMailbox& m) {
            return std::make_unique<CountingDrawing>(m, drawer, fonts, log);
        };
        renderer = std::make_unique<OpenGLRenderer>(setup);
        log.Take();
    }
    void AttachTo(DeviceContext& dc) {
        renderer->Attach(&dc, 0x000000, dc.IsBitmap(), 24, 64, 48);
        renderer->SetViewport(&scene, 64, 48, 64, 48);
    }
    // One quick pass, as while dragging.
    Seen RenderQuick() {
        renderer->Render(&scene, 0, DmRenderer::kModeDragging);
        renderer->Sync();
        return Last("draw");
    }
    Seen Last(const std::string& prefix) {
        const auto seen = log.Take();
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->what.starts_with(prefix))
                return *it;
        ADD_FAILURE() << "nothing seen starting with " << prefix;
        return {};
    }

    Log log;
    TextDrawer drawer{log};
    ReportingHost host;
    DmData::Scene scene{true};
    DeviceContext window{DeviceContext::Kind::Window, 64, 48};
    DeviceContext bitmap{DeviceContext::Kind::Bitmap, 64, 48};
    std::unique_ptr<OpenGLRenderer> renderer;
};

constexpr int kQuick = 256; // quick-text lists
constexpr int kFont = 256;  // lists of one glyph set

TEST_F(RenderingThreadText, FontsLiveFromFirstUseToFullResetOrDetachment) {
    Start();
    AttachTo(window);
    Seen s = Last("attach");
    EXPECT_TRUE(s.quickText);
    EXPECT_EQ(s.lists, kQuick);

    // A window target builds a fine and a coarse set, once.
    s = RenderQuick();
    EXPECT_TRUE(s.font && s.fontLive);
    EXPECT_EQ(s.lists, kQuick + 2 * kFont);
    EXPECT_EQ(RenderQuick().lists, kQuick + 2 * kFont);

    // A plain reset keeps them; a full reset frees everything.
    renderer->Reset(false);
    EXPECT_EQ(Last("reset").lists, kQuick + 2 * kFont);
    renderer->Reset(true);
    s = Last("reset full");
    EXPECT_EQ(s.lists, 0);
    EXPECT_FALSE(s.quickText);

    // Attaching again after a plain reset makes a new context: the fonts of
    // the old one are built anew, not drawn from lists that no longer exist.
    AttachTo(window);
    EXPECT_EQ(Last("attach").lists, kQuick);
    RenderQuick();
    renderer->Reset(false);
    AttachTo(window);
    EXPECT_EQ(Last("attach").lists, kQuick);
    s = RenderQuick();
    EXPECT_TRUE(s.font && s.fontLive);
    EXPECT_EQ(s.lists, kQuick + 2 * kFont);

    renderer->Detach(false);
    EXPECT_EQ(Last("reset full").lists, 0);

    // A bitmap target has no quick text and only fine glyphs.
    AttachTo(bitmap);
    s = Last("attach");
    EXPECT_FALSE(s.quickText);
    EXPECT_EQ(s.lists, 0);
    DmRenderer::InitializeMagickOnce();
    const fs::path file = fs::temp_directory_path() / ("dm-text-" + std::to_string(::getpid()) + ".bmp");
    int type = 0;
    bool complete = false;
    ASSERT_TRUE(renderer->GenerateImage(file.string(), false, &scene, 0, true, nullptr, 64, 48, false, {},
                                        false, type, complete));
    fs::remove(file);
    s = Last("draw 1");
    EXPECT_TRUE(s.font && s.fontLive);
    EXPECT_EQ(s.lists, kFont);
    renderer->Detach(false);
    EXPECT_EQ(Last("reset full").lists, 0);
}

// A batch keeps the fonts from one picture to the next; after it a full
// reset frees them again.
TEST_F(RenderingThreadText, ABatchKeepsItsFontsAcrossFullResetsAndDetachments) {
    Start();
    renderer->SetKeepFonts(true);
    AttachTo(window);
    Seen s = RenderQuick();
    EXPECT_TRUE(s.font && s.fontLive);
    EXPECT_EQ(s.lists, kQuick + 2 * kFont);
    renderer->Reset(true);
    EXPECT_EQ(Last("reset full").lists, 2 * kFont);
    AttachTo(window);
    renderer->Detach(false);
    EXPECT_EQ(Last("reset full").lists, 2 * kFont);

    // The next picture finds them: nothing is built again.
    AttachTo(window);
    s = RenderQuick();
    EXPECT_TRUE(s.font && s.fontLive);
    EXPECT_EQ(s.lists, kQuick + 2 * kFont);

    renderer->SetKeepFonts(false);
    renderer->Reset(true);
    EXPECT_EQ(Last("reset full").lists, 0);
}

TEST_F(RenderingThreadText, PickingBuildsNoFonts) {
    Start();
    AttachTo(window);
    renderer->Pick(&scene, {10, 10}, false);
    Seen s = Last("draw 7");
    EXPECT_FALSE(s.font);
    EXPECT_EQ(s.lists, kQuick);
    // The next render builds it; a later pick finds it.
    EXPECT_TRUE(RenderQuick().font);
    renderer->Pick(&scene, {10, 10}, false);
    EXPECT_TRUE(Last("draw 7").font);
    drawer.fontNumber = FontNumber("Times New Roman");
    renderer->Pick(&scene, {10, 10}, false);
    EXPECT_FALSE(Last("draw 7").font);
}

TEST_F(RenderingThreadText, AFontThatCannotBeBuiltIsReportedOnceToTheHostsReporter) {
    // No face can be opened: neither the font nor the default font builds.
    Start([](const DmData::LOGFONT&) { return std::shared_ptr<const RichText::FontFace>(); });
    drawer.fontNumber = FontNumber("Dioramix Missing Face");
    AttachTo(window);
    EXPECT_FALSE(RenderQuick().font);
    EXPECT_FALSE(RenderQuick().font);
    EXPECT_EQ(host.reporter.GetMessages(),
              std::vector<std::string>{
                  "The Dioramix Missing Face font is not available - some text will not be displayed."});
}

} // namespace
