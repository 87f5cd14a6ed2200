#pragma once
// A renderer under test: a host that records what the renderer asks of the
// user interface, a view that records the wait cursor, and a list drawer that
// draws white quads and records each pass.
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/model/Scene.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/OpenGLRenderingThread.h"

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace DmTest {

class CursorView : public DmView::EditorView {
public:
    void ShowWaitCursor() override { ++shown; }
    void RemoveWaitCursor() override { ++removed; }
    int shown = 0;
    int removed = 0;
};

class TestHost : public DmRenderer::RendererHost {
public:
    DmView::EditorView* GetView() override { return &view; }
    DmRenderer::RenderOptions ReadOptions() override { return options; }
    DmRenderer::SceneView ReadScene(const DmData::Scene&) override { return scene; }
    void TranslateCamera(DmData::Scene&, double x, double y) override { moves.push_back({x, y}); }

    CursorView view;
    DmRenderer::RenderOptions options;
    DmRenderer::SceneView scene;
    std::vector<std::pair<double, double>> moves;
};

// One drawn pass as the drawer saw it.
struct DrawnPass {
    int passType = 0;
    double projection8 = 0.0; // x term of the projection: moves with the jitter
    double projection9 = 0.0; // y term
};

// Draws quads given in world coordinates, white, unlit, on whatever was
// cleared. blockAt (1-based pass number) makes that pass wait for the next
// request and report itself abandoned.
class QuadDrawer : public DmRenderer::ListDrawer {
public:
    bool Draw(DmRenderer::OpenGLRenderingThread& thread, bool checkRequests) override {
        DrawnPass pass;
        pass.passType = thread.GetPassType();
        double m[16];
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        pass.projection8 = m[8];
        pass.projection9 = m[9];
        int number;
        {
            std::lock_guard<std::mutex> hold(mutex);
            passes.push_back(pass);
            number = static_cast<int>(passes.size());
        }
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        for (const DmData::Vertex& v : quad)
            glVertex3f(v.x, v.y, v.z);
        glEnd();
        glPopAttrib();
        if (checkRequests && number == blockAt) {
            reached = true;
            while (!thread.IsRequestPending())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        }
        return false;
    }

    int PassCount() {
        std::lock_guard<std::mutex> hold(mutex);
        return static_cast<int>(passes.size());
    }
    std::vector<DrawnPass> Passes() {
        std::lock_guard<std::mutex> hold(mutex);
        return passes;
    }
    // Waits until n passes were drawn (false after 20 s).
    bool WaitForPasses(int n) {
        for (int i = 0; i < 20000 && PassCount() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return PassCount() >= n;
    }

    std::vector<DmData::Vertex> quad; // set before rendering
    std::atomic<int> blockAt{0};
    std::atomic<bool> reached{false};

private:
    std::mutex mutex;
    std::vector<DrawnPass> passes;
};

} // namespace DmTest
