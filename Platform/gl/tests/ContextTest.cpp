/*
 * Exercises GL contexts on a real driver: fixed-function features work, one thread at a time can
 * hold a context, repeated creation leaves no threads or descriptors behind, and two contexts can
 * draw in parallel. OnGlThread supplies a fresh current context on a thread of its own, while the
 * ownership test and the fifty-round loop make and hold their contexts themselves. Where two
 * threads must overlap, an atomic step or a barrier paces them, so the result does not depend on
 * scheduling.
 */
#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"

#include <GL/glu.h>

#include <atomic>
#include <barrier>
#include <dirent.h>
#include <vector>

using GlTest::GlFixture;
using GlTest::OnGlThread;

namespace {

// The count includes "." and "..", and for /proc/self/fd also the descriptor opendir holds, so
// only the difference between two counts means anything. A folder that cannot be opened gives 0.
int CountEntries(const char* dir) {
    int n = 0;
    if (DIR* d = opendir(dir)) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

} // namespace

using ContextTest = GlFixture;

TEST_F(ContextTest, GivesFixedFunctionPipelineWithSelectionAndDisplayLists) {
    OnGlThread([](Gl::Context& c) {
        EXPECT_TRUE(c.IsCurrent());
        EXPECT_EQ(&c, Gl::Context::Current());
        EXPECT_FALSE(c.Renderer().empty());
        EXPECT_FALSE(c.Version().empty());

        Gl::BitmapTarget target(c, 40, 40);
        target.Bind();
        GlTest::PixelOrtho(40, 40);

        // A display list drawing a named quad, picked in selection mode.
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glRectf(10, 10, 20, 20);
        glEndList();

        GLuint hits[64] = {};
        glSelectBuffer(64, hits);
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(7);
        glCallList(list);
        glPopName();
        const GLint count = glRenderMode(GL_RENDER);
        ASSERT_EQ(1, count);
        EXPECT_EQ(1u, hits[0]); // names in the record
        // A hit record is the name count, the nearest and farthest depth, then the names: here {1,
        // zmin, zmax, 7}, which puts the name at index 3.
        EXPECT_EQ(7u, hits[3]);

        // GLU works against the same context.
        GLUquadric* q = gluNewQuadric();
        ASSERT_NE(nullptr, q);
        gluDeleteQuadric(q);
        glDeleteLists(list, 1);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    });
}

TEST_F(ContextTest, IsCurrentOnlyOnTheThreadThatHoldsIt) {
    Gl::Context context;
    // 0: nothing yet; 1: the holder has the context; 2: the checks here are done; 3: the holder
    // has finished or thrown.
    std::atomic<int> step{0};
    std::exception_ptr error;
    std::thread holder([&] {
        try {
            context.MakeCurrent();
            step = 1;
            while (step != 2)
                std::this_thread::yield();
            context.Release();
            step = 3;
        } catch (...) {
            error = std::current_exception();
            step = 3;
        }
    });
    while (step == 0)
        std::this_thread::yield();
    // Anything but 1 means MakeCurrent threw. The join comes before FAIL returns, because
    // destroying a joinable thread ends the process.
    if (step != 1) {
        holder.join();
        FAIL() << "the context could not be made current";
    }

    EXPECT_FALSE(context.IsCurrent());
    EXPECT_EQ(nullptr, Gl::Context::Current());
    EXPECT_THROW(context.RequireCurrent(), Gl::Error);
    EXPECT_THROW(Gl::BitmapTarget(context, 8, 8), Gl::Error);
    try {
        context.MakeCurrent();
        ADD_FAILURE() << "made current on a second thread";
    } catch (const Gl::Error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("another thread")) << e.what();
    }

    step = 2;
    holder.join();
    ASSERT_FALSE(error);
    // Released there, it can be taken here.
    context.MakeCurrent();
    EXPECT_TRUE(context.IsCurrent());
    Gl::BitmapTarget target(context, 8, 8);
    EXPECT_EQ(8, target.Width());
    context.Release();
    EXPECT_FALSE(context.IsCurrent());
}

TEST_F(ContextTest, SurvivesBeingMadeAndDestroyedFiftyTimes) {
    // Warm up once so that process-wide driver state is not counted.
    OnGlThread([](Gl::Context&) {});
    const int threadsBefore = CountEntries("/proc/self/task");
    const int filesBefore = CountEntries("/proc/self/fd");
    std::thread([] {
        for (int i = 0; i < 50; ++i) {
            Gl::Context c;
            c.MakeCurrent();
            Gl::BitmapTarget target(c, 16, 16);
            target.Bind();
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            target.Accumulation().Load(1);
            target.Accumulation().Return(1);
            const auto rgba = target.ReadRgba();
            // A failed ASSERT returns from the thread's lambda only, so the counts below are still
            // compared.
            ASSERT_EQ(255, rgba[1]) << "round " << i;
        }
    }).join();
    EXPECT_LE(CountEntries("/proc/self/task"), threadsBefore);
    EXPECT_LE(CountEntries("/proc/self/fd"), filesBefore);
}

TEST_F(ContextTest, TwoContextsDrawOnTwoThreadsAtOnce) {
    std::barrier sync(2);
    auto work = [&](unsigned char shade) {
        OnGlThread([&](Gl::Context& c) {
            Gl::BitmapTarget target(c, 32, 32);
            sync.arrive_and_wait(); // both contexts current from here on
            for (int round = 0; round < 20; ++round) {
                target.Bind();
                // Red names the thread and blue the round: in round 5 of the thread with shade 60
                // the pixel must read b 5, r 60. A pixel from the other context would carry 200.
                glClearColor(shade / 255.0f, 0, round / 255.0f, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                const auto bgr = target.ReadBgr();
                EXPECT_EQ(round, bgr[0]);
                EXPECT_EQ(shade, bgr[2]);
            }
            // Meeting again keeps both contexts alive until both loops are through.
            sync.arrive_and_wait();
        });
    };
    std::thread a(work, 60), b(work, 200);
    a.join();
    b.join();
}
