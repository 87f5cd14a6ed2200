// Prints how long the offscreen GL layer takes for the things a render does:
// making a context, clearing and reading back a picture-sized bitmap target,
// and the accumulation of a best-quality picture's passes.
#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"
#include "bench/BenchTiming.h"

#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    try {
        const double create = Bench::MedianMs(9, [] {
            Gl::Context c;
            c.MakeCurrent();
        });
        Gl::Context context;
        context.MakeCurrent();
        std::printf("renderer: %s, OpenGL %s\n", context.Renderer().c_str(), context.Version().c_str());
        std::printf("context creation + make current: %.2f ms\n", create);

        const int size = 1000;
        Gl::BitmapTarget target(context, size, size);
        std::vector<unsigned char> rows(std::size_t(3) * size * size);
        int frame = 0;
        auto clearAndRead = [&] {
            target.Bind();
            glClearColor(float(++frame % 255) / 255.0f, 0.5f, 0.25f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            target.ReadBgr(rows.data(), std::size_t(3) * size);
        };
        clearAndRead(); // first use allocates
        std::printf("1000x1000 bitmap target clear + BGR readback: %.2f ms\n",
                    Bench::MedianMs(21, clearAndRead));

        auto& acc = target.Accumulation();
        acc.Load(1.0f); // first use allocates and compiles
        // A best-quality picture's passes: each cleared and added, 16 in all.
        using Colour = Gl::AccumulationBuffer::Colour;
        auto passes = [&](Colour after) {
            for (int i = 0; i < 16; ++i) {
                target.Bind();
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                i == 0 ? acc.Load(1 / 16.0f, after) : acc.Accumulate(1 / 16.0f, after);
            }
            glFinish();
        };
        std::printf("1000x1000 accumulation of 16 passes (clear + load or accumulate), a pass: %.2f ms\n",
                    Bench::MedianMs(7, [&] { passes(Colour::Kept); }) / 16);
        std::printf("  the same, passes set aside without a copy: %.2f ms\n",
                    Bench::MedianMs(7, [&] { passes(Colour::Undefined); }) / 16);
        std::printf("1000x1000 return: %.2f ms\n", Bench::MedianMs(21, [&] {
                        acc.Return(1.0f);
                        glFinish();
                    }));
    } catch (const Gl::Error& e) {
        std::fprintf(stderr, "bench_gl: %s\n", e.what());
        return 1;
    }
    return 0;
}
