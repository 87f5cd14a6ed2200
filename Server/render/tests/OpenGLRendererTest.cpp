/*
 * Tests how OpenGLRenderer passes requests from the calling thread to a drawing object on its
 * rendering thread. The real drawing object is replaced by one that writes each request into a
 * shared log, so no GL is needed. A test calls the renderer, takes the log and compares it, which
 * works because the call returns after its request is served. Further tests cover the tracked
 * target, stopping, thread priority and the wait cursor.
 */
#include "Server/model/base/Dib24.h"
#include "Server/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <string>

using DmRenderer::OpenGLRenderer;
using DmRenderer::OpenGLRenderingThread;
using DmRenderer::RenderMailbox;
using DmRenderer::SceneView;

namespace {

// The pointer names no object and may only be handed on, never followed. Ptr divides by 16 again,
// so FakeItem(3) appears in the log as 3; the factor also keeps the address aligned.
DmData::DisplayItem* FakeItem(std::uintptr_t n) {
    return reinterpret_cast<DmData::DisplayItem*>(n * 16);
}
DmData::SelectionItem* FakeSelection(std::uintptr_t n) {
    return reinterpret_cast<DmData::SelectionItem*>(n * 16);
}

// A drawing object that writes each request it serves into a log (and
// draws nothing); optionally slow to serve AddItem.
class LoggingDrawing : public OpenGLRenderingThread {
public:
    // Belongs to the fixture and not to the drawing object, so a test can still read it after the
    // rendering thread has destroyed that object. The mutex guards only the log; the other members
    // are set and read while no request is running.
    struct Shared {
        std::mutex mutex;
        std::vector<std::string> log;
        std::thread::id thread;
        int threadNice = 0;
        bool destroyed = false;
        std::chrono::milliseconds addItemDelay{0};

        void Add(std::string s) {
            std::lock_guard<std::mutex> hold(mutex);
            log.push_back(std::move(s));
        }
        // Empties the log as it reads it, so each check sees only the entries since the one
        // before.
        std::vector<std::string> Take() {
            std::lock_guard<std::mutex> hold(mutex);
            return std::exchange(log, {});
        }
    };

    // The renderer builds its drawing object on the rendering thread, so the thread noted here is
    // the one Log expects later. The priority has to be read here too, because on Linux the nice
    // value belongs to a single thread.
    LoggingDrawing(RenderMailbox& mailbox, Shared& shared) : OpenGLRenderingThread(mailbox), shared_(shared) {
        shared_.thread = std::this_thread::get_id();
        shared_.threadNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    }
    ~LoggingDrawing() override { shared_.destroyed = true; }

    void Attach(DmRenderer::DeviceContext*, std::uint32_t colour, bool forBitmap, int bits, float w,
                float h) override {
        Log("Attach " + std::to_string(colour) + " " + std::to_string(forBitmap) + " " +
            std::to_string(bits) + " " + Num(w) + " " + Num(h));
    }
    void Detach(bool flag) override { Log("Detach " + std::to_string(flag)); }
    void Reset(bool full) override { Log("Reset " + std::to_string(full)); }
    void SetBackgroundImage(const DmData::Dib24* capture, double brightness) override {
        Log("SetBackgroundImage " + std::to_string(capture != nullptr) + " " + Num(brightness));
    }
    void SetBackground(std::uint32_t colour, bool enabled) override {
        Log("SetBackground " + std::to_string(colour) + " " + std::to_string(enabled));
    }
    void SetScreenOffset(int x, int y) override {
        Log("SetScreenOffset " + std::to_string(x) + " " + std::to_string(y));
    }
    void SetViewport(const SceneView&, float fw, float fh, int vw, int vh) override {
        Log("SetViewport " + Num(fw) + " " + Num(fh) + " " + std::to_string(vw) + " " + std::to_string(vh));
    }
    DmData::Vertex MoveFrameEdges(const SceneView&, float l, float r, float t, float b) override {
        Log("MoveFrameEdges " + Num(l) + " " + Num(r) + " " + Num(t) + " " + Num(b));
        return {};
    }
    void AddItem(DmData::DisplayItem* item) override {
        std::this_thread::sleep_for(shared_.addItemDelay);
        Log("AddItem " + Ptr(item));
    }
    void RemoveItem(DmData::DisplayItem* item) override { Log("RemoveItem " + Ptr(item)); }
    void RemoveAllItems() override { Log("RemoveAllItems"); }
    void AddSelection(DmData::SelectionItem* s) override { Log("AddSelection " + Ptr(s)); }
    void RemoveSelection(DmData::SelectionItem* s) override { Log("RemoveSelection " + Ptr(s)); }
    void RemoveAllSelections() override { Log("RemoveAllSelections"); }
    // Reports one hit wherever the point is, so a test can tell that the answer travels back to
    // the calling thread.
    std::vector<DmRenderer::PickRecord> Pick(const SceneView&, Desktop::Point p, bool flag) override {
        Log("Pick " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(flag));
        DmRenderer::PickRecord hit;
        hit.item = FakeItem(7);
        return {hit};
    }
    // Called on the user-interface thread while the rendering thread is idle.
    void SetRenderType(int passType) override { shared_.Add("SetRenderType " + std::to_string(passType)); }
    void PrepareScene(const SceneView&, const DmRenderer::RenderOptions&, bool forImage) override {
        Log("PrepareScene " + std::to_string(forImage));
    }
    void SetupFrame(const SceneView&, int index, int count) override {
        Log("SetupFrame " + std::to_string(index) + " " + std::to_string(count));
    }
    // Leaves no entry, so the expected lists of a Render call go straight from SetupFrame to
    // SwapBuffers.
    bool DrawLists(bool, bool) override { return false; }
    void SwapBuffers() override { Log("SwapBuffers"); }
    void BeginOverlay(const SceneView&, const DmRenderer::RenderOptions&, DmView::ControlState*) override {
        Log("BeginOverlay");
    }
    void EndOverlay() override { Log("EndOverlay"); }
    void UpdateOverlay() override { Log("UpdateOverlay"); }

private:
    // Each request logged through here also proves that it arrived on the rendering thread; the
    // text is added to the failure message to tell which one did not.
    void Log(std::string s) {
        EXPECT_EQ(std::this_thread::get_id(), shared_.thread) << s;
        shared_.Add(std::move(s));
    }
    // Keeps one decimal as a whole number, so 400.5 becomes 4005 and a brightness of 0.5 becomes
    // 5. This avoids the long fractions that to_string gives for floating-point values.
    static std::string Num(double v) { return std::to_string(static_cast<int>(v * 10)); }
    static std::string Ptr(const void* p) { return std::to_string(reinterpret_cast<std::uintptr_t>(p) / 16); }
    Shared& shared_;
};

class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OpenGLRenderer::Setup setup;
        setup.host = &host;
        setup.makeDrawingObject = [this](RenderMailbox& m) {
            return std::make_unique<LoggingDrawing>(m, shared);
        };
        renderer = std::make_unique<OpenGLRenderer>(setup);
        // Drops whatever was logged while the renderer started, so that a test begins with an
        // empty log.
        shared.Take();
    }

    DmTest::TestHost host;
    LoggingDrawing::Shared shared;
    // Declared after host and shared, and therefore destroyed before them: the drawing object
    // holds a reference to shared and the renderer a pointer to host.
    std::unique_ptr<OpenGLRenderer> renderer;
    DmData::Scene scene{true};
};

} // namespace

TEST_F(RendererFixture, EachOperationReachesItsHandlerOnTheRenderingThread) {
    DmRenderer::DeviceContext dc(DmRenderer::DeviceContext::Kind::Window, 80, 60);
    const auto capture = DmData::CreateDib24(8, 8);
    struct Case {
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // The cases share one renderer and must stay in this order, since each starts from the state
    // the previous one left. A second Attach or Detach expects an empty list because the first
    // already changed that state. SetViewportSize arrives as SetViewport, with 640.7 cut to 640
    // for the integer size, and the colour 0x123456 is logged in decimal as 1193046.
    const std::vector<Case> cases = {
        {[&] { renderer->AddItem(FakeItem(3)); }, {"AddItem 3"}},
        {[&] { renderer->RemoveItem(FakeItem(3)); }, {"RemoveItem 3"}},
        {[&] { renderer->RemoveAllItems(); }, {"RemoveAllItems"}},
        {[&] { renderer->AddSelection(FakeSelection(4)); }, {"AddSelection 4"}},
        {[&] { renderer->RemoveSelection(FakeSelection(4)); }, {"RemoveSelection 4"}},
        {[&] { renderer->RemoveAllSelections(); }, {"RemoveAllSelections"}},
        {[&] { renderer->Attach(&dc, 0x123456, false, 32, 400.5f, 300.0f); },
         {"Attach 1193046 0 32 4005 3000"}},
        {[&] { renderer->Attach(&dc, 0, true, 24, 1, 1); }, {}}, // already attached
        {[&] { renderer->Detach(true); }, {"Detach 1"}},
        {[&] { renderer->Detach(true); }, {}}, // already detached
        {[&] { renderer->Reset(true); }, {"Reset 1"}},
        // A reset forgets the target, but detaching still reaches the thread
        // that holds it, so that its slide files go.
        {[&] { renderer->Attach(&dc, 0, true, 24, 1, 1); }, {"Attach 0 1 24 10 10"}},
        {[&] { renderer->Reset(false); }, {"Reset 0"}},
        {[&] { renderer->Detach(true); }, {"Detach 1"}},
        {[&] { renderer->Detach(true); }, {}},
        {[&] { renderer->SetBackgroundImage(capture.get(), 0.5); }, {"SetBackgroundImage 1 5"}},
        {[&] { renderer->SetBackground(0xFF, true); }, {"SetBackground 255 1"}},
        {[&] { renderer->SetScreenOffset(-1920, -5); }, {"SetScreenOffset -1920 -5"}},
        {[&] { renderer->SetViewport(&scene, 400.0f, 300.0f, 800, 600); }, {"SetViewport 4000 3000 800 600"}},
        {[&] { renderer->SetViewportSize(&scene, 640.7f, 480.2f); }, {"SetViewport 6407 4802 640 480"}},
        {[&] { renderer->MoveFrameEdges(&scene, 1, 2, 3, 4); }, {"MoveFrameEdges 10 20 30 40"}},
        {[&] { renderer->Render(&scene, 0, 5); },
         {"SetRenderType 5", "PrepareScene 0", "SetupFrame 0 1", "SwapBuffers"}},
        {[&] {
             // The fake drawing object returns one record, which must reach the caller and not
             // only be logged.
             EXPECT_EQ(renderer->Pick(&scene, {5, 6}, true).size(), 1u);
         },
         {"Pick 5 6 1"}},
        {[&] { renderer->BeginOverlay(&scene, nullptr); }, {"SetRenderType 4", "BeginOverlay"}},
        {[&] { renderer->Render(&scene, 0, 5); }, {}}, // disabled during the overlay
        {[&] { renderer->UpdateOverlay(); }, {"UpdateOverlay"}},
        {[&] { renderer->EndOverlay(); }, {"EndOverlay"}},
    };
    // The index in the failure message counts from zero in the order of the table.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].call();
        EXPECT_EQ(shared.Take(), cases[i].expected) << "case " << i;
    }
    // BeginOverlay had switched rendering off, which is why the Render after it logged nothing;
    // EndOverlay must have switched it on again.
    EXPECT_TRUE(renderer->IsRenderingEnabled());
}

TEST_F(RendererFixture, AttachAndResetTrackTheTargetAndEnabling) {
    DmRenderer::DeviceContext dc(DmRenderer::DeviceContext::Kind::Bitmap, 8, 8);
    renderer->Attach(&dc, 0, true, 24, 8, 8);
    EXPECT_TRUE(renderer->IsAttached());
    EXPECT_EQ(renderer->GetTargetDC(), &dc);
    // Switched off first, so that the check below shows Reset turning it on and not merely leaving
    // it alone.
    renderer->SetRenderingEnabled(false);
    renderer->Reset(false);
    EXPECT_FALSE(renderer->IsAttached());
    EXPECT_TRUE(renderer->IsRenderingEnabled());
    EXPECT_EQ(renderer->GetTargetDC(), nullptr);
}

TEST_F(RendererFixture, StopEndsAndJoinsTheThreadAndLaterRequestsDoNothing) {
    EXPECT_NE(renderer->DrawingObject(), nullptr);
    renderer->Stop();
    // May be read without a lock, because Stop has joined the thread that sets it.
    EXPECT_TRUE(shared.destroyed);
    EXPECT_EQ(renderer->DrawingObject(), nullptr);
    // With no thread left to answer, these calls must neither block nor fail: Pick gives an empty
    // list and the viewport size is the default one. The second Stop checks that stopping twice
    // does no harm.
    renderer->AddItem(FakeItem(1));
    renderer->Render(&scene, 0, 4);
    EXPECT_TRUE(renderer->Pick(&scene, {1, 1}, false).empty());
    EXPECT_EQ(renderer->GetViewportSize(), Desktop::Size{});
    renderer->Stop();
    EXPECT_TRUE(shared.Take().empty());
}

TEST_F(RendererFixture, TheThreadRunsBelowThePriorityOfItsStarter) {
    // A higher nice value means a lower priority, hence the greater-than below. The value ends at
    // 19, so a starter already there leaves no room for a lower one and the test is skipped.
    const int mine = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (mine >= 19)
        GTEST_SKIP() << "already at the lowest priority";
    EXPECT_GT(shared.threadNice, mine);
}

TEST_F(RendererFixture, WaitCursorShowsOnlyForLongWaitsAndOnlyOnceWhenNested) {
    renderer->AddItem(FakeItem(1));
    EXPECT_EQ(host.view.shown, 0);

    // Makes AddItem slow enough for the cursor to appear; the request before it, without a delay,
    // had to finish without one.
    shared.addItemDelay = std::chrono::milliseconds(600);
    renderer->AddItem(FakeItem(2));
    EXPECT_EQ(host.view.shown, 1);
    EXPECT_EQ(host.view.removed, 1);

    {
        // Both slow calls fall inside this outer scope, so they share one cursor: the count of
        // shown goes from 1 to 2 once, and the removal waits until the scope closes.
        OpenGLRenderer::DelayedWaitCursor outer(*renderer);
        renderer->AddItem(FakeItem(3));
        renderer->AddItem(FakeItem(4));
        EXPECT_EQ(host.view.shown, 2);
        EXPECT_EQ(host.view.removed, 1);
    }
    EXPECT_EQ(host.view.removed, 2);
    EXPECT_FALSE(OpenGLRenderer::DelayedWaitCursor::IsShown());
}
