// Prints how long the editor takes, while one shape of a 100-shape scene is
// dragged in a 1280x800 view, from a mouse move to the finished quick pass
// that shows it: median and 95th percentile over the moves. The moves take
// turns: one drawn over the still picture of what does not move (as the
// editor draws a drag), the next drawn whole (as it did before).
//
//   bench_drag [moves]
//
// The scene is drawn off screen by the software renderer; the moves go to
// the interaction state as the view passes them on, and each update asks
// for a drawing in the dragging mode, as the view's paint does.
#include "Server/app/ProductServices.h"
#include "Server/editor/states/ReadyState.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/shapes/ShapeObj.h"
#include "bench/BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kShapes = 100;
constexpr int kColumns = 10;
// The view's render mode while a drag is going on.
constexpr int kDraggingMode = 5;

// The view: drag timers fire when the benchmark says so.
class BenchView : public DmView::EditorView {
public:
    int StartTimer(unsigned) override { return ++lastTimer; }
    int lastTimer = 0;
};

// Each update of the views is a paint of the one view.
class PaintingDocument : public DmView::EditorDocument {
public:
    void SetModifiedFlag(bool) override {}
    void UpdateAllViews() override {
        if (renderer && scene)
            renderer->Render(scene, 0, kDraggingMode);
    }
    DmRenderer::Renderer* renderer = nullptr;
    DmData::Scene* scene = nullptr;
};

// The machine's one-minute load average.
double Load() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

void WaitForPresent(const DmRenderer::DeviceContext& dc, long count) {
    while (dc.PresentCount() < count)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100;
    DmControl::InstallProductServices();
    DmControl::Context& context = DmControl::Context::Instance();
    BenchView view;
    PaintingDocument document;
    context.SetView(&view);
    DmData::Scene* scene = context.GetScene();
    auto* renderer = static_cast<DmRenderer::OpenGLRenderer*>(context.GetRenderer());
    DmRenderer::DeviceContext dc{DmRenderer::DeviceContext::Kind::Window, kWidth, kHeight};
    renderer->Attach(&dc, 0xFFFFFF, false, 32, kWidth, kHeight);
    renderer->SetViewport(scene, kWidth, kHeight, kWidth, kHeight);

    const int cellW = kWidth / kColumns, cellH = kHeight / (kShapes / kColumns);
    for (int i = 0; i < kShapes; ++i) {
        auto* shape = new DmData::ShapeObj(scene, 5 + i % 7);
        const int left = (i % kColumns) * cellW + 10, top = (i / kColumns) * cellH + 10;
        shape->PlaceFromWindowRect(false, {left, top}, {left + cellW - 20, top + cellH - 20});
        scene->AddItem(shape);
        scene->AddTopLevel(shape);
    }
    const long before = dc.PresentCount();
    renderer->Render(scene, 0, 4);
    WaitForPresent(dc, before + 2);
    renderer->Sync();
    document.renderer = renderer;
    document.scene = scene;
    context.SetDocument(&document);

    // Press on the middle of the first shape and hold it past the timer.
    Desktop::Point at{cellW / 2, cellH / 2};
    context.GetState()->OnLButtonDown(DmView::MkLButton, at.x, at.y);
    context.GetState()->OnTimer(static_cast<unsigned>(view.lastTimer));
    DmRenderer::OpenGLRenderingThread* drawing = renderer->DrawingObject();
    const long stillBefore = drawing->StillPicturesDrawn();
    std::vector<double> ms, whole;
    for (int i = 0; i < 2 * moves; ++i) {
        renderer->Sync();
        const bool overStill = i % 2 == 0;
        drawing->KeepStillPictures(overStill);
        at = {at.x + (i % 20 < 10 ? 4 : -4), at.y + 2 * (i % 2 ? 1 : -1)};
        const long shown = dc.PresentCount();
        const Bench::Clock::time_point start = Bench::Clock::now();
        context.GetState()->OnMouseMove(DmView::MkLButton, at.x, at.y);
        WaitForPresent(dc, shown + 1);
        (overStill ? ms : whole).push_back(Bench::SecondsSince(start) * 1e3);
    }
    drawing->KeepStillPictures(true);
    const long stillPictures = drawing->StillPicturesDrawn() - stillBefore;
    context.GetState()->OnLButtonUp(0, at.x, at.y);
    renderer->Sync();
    std::printf("drag of one shape among %d at %dx%d, mouse move to finished quick pass (%d moves each), "
                "%d processors, load %.1f:\n",
                kShapes, kWidth, kHeight, moves, Bench::Processors(), Load());
    auto print = [](const char* what, std::vector<double> v, const char* target) {
        std::sort(v.begin(), v.end());
        std::printf("  %-28s median %5.2f ms, p95 %5.2f ms, min %5.2f ms, max %6.2f ms%s\n", what,
                    v[v.size() / 2], v[v.size() * 95 / 100], v.front(), v.back(), target);
    };
    print("over the still picture:", ms, "  [target: median 12 ms, p95 16 ms]");
    print("drawn whole:", whole, "");
    std::printf("  still pictures drawn: %ld\n", stillPictures);
    context.SetDocument(nullptr);
    context.SetView(nullptr);
    DmControl::Context::DestroyInstance();
    return 0;
}
