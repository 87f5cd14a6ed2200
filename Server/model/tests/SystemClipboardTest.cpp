// Copy in one run of the editor, paste in another: the description goes
// through the clipboard the user's processes share.
#include "Platform/desktop/SharedClipboard.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace DmData;

namespace {

struct SystemClipboardExchange : ::testing::Test {
    ScratchFolder scratch;
    Desktop::SharedClipboard shared{scratch.Path() / "clipboard"};
    void SetUp() override { Desktop::SetSystemClipboard(&shared); }
    void TearDown() override { Desktop::SetSystemClipboard(nullptr); }

    static ShapeObj* AddShape(Scene& scene, const char* text) {
        auto* shape = new ShapeObj(&scene, 5);
        scene.AddItem(shape);
        scene.AddTopLevel(shape);
        Position p;
        p.SetCenter(Vertex(3, 2, 1));
        p.SetRightOffset(Vertex(1, 0, 0));
        p.SetTopOffset(Vertex(0, 1, 0));
        p.SetFarOffset(Vertex(0, 0, -1));
        shape->SetPosition(p);
        shape->SetSimpleText(text, "Arial", 12, 1);
        return shape;
    }
};

} // namespace

TEST_F(SystemClipboardExchange, ACopyInOneProcessPastesInAnother) {
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        Scene scene(false);
        ShapeObj* shape = AddShape(scene, "Hello");
        scene.CopyToClipboard(ItemSet{shape}, false);
        ::_exit(shared.Has("DioramixData") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ("Hello\r\n", shared.Get(Desktop::PlainTextFormat).value_or("?"));

    // This run copied nothing, yet there is something to paste.
    Scene scene(false);
    EXPECT_TRUE(scene.CanPaste());
    ASSERT_TRUE(scene.Paste());
    ASSERT_EQ(1, scene.GetSelection().GetCount());
    auto* pasted = dynamic_cast<ShapeObj*>(scene.GetSelection().GetFirstItem());
    ASSERT_NE(nullptr, pasted);
    EXPECT_EQ(5, pasted->GetShapeType());
    EXPECT_EQ("Hello", pasted->GetPlainText());
    const Vertex centre = pasted->GetCenter(); // through the description's decimal text
    EXPECT_NEAR(3, centre.x, 1e-5);
    EXPECT_NEAR(2, centre.y, 1e-5);
    EXPECT_NEAR(1, centre.z, 1e-5);

    // Another program's text alone leaves the copies to paste again.
    ASSERT_TRUE(shared.Put(Desktop::PlainTextFormat, "theirs", true));
    EXPECT_TRUE(scene.CanPaste());
    ASSERT_TRUE(scene.Paste());
    EXPECT_EQ(2u, scene.GetTopLevelItems().size());
}

TEST_F(SystemClipboardExchange, TheOwnDescriptionIsNotReadBack) {
    Scene scene(false);
    ShapeObj* shape = AddShape(scene, "Own");
    scene.CopyToClipboard(ItemSet{shape}, false);
    const std::string put = shared.Get("DioramixData").value_or("");
    ASSERT_FALSE(put.empty());
    ASSERT_TRUE(scene.Paste());
    DisplayItem* first = scene.GetSelection().GetFirstItem();
    ASSERT_TRUE(scene.Paste());
    // Both pastes are clones of the same copy, not of a reloaded one: the
    // copy made for the clipboard keeps its text.
    EXPECT_NE(first, scene.GetSelection().GetFirstItem());
    EXPECT_EQ(3u, scene.GetTopLevelItems().size());

    // A new description from elsewhere replaces the copies.
    Scene other(false);
    ShapeObj* theirs = AddShape(other, "Theirs");
    other.CopyToClipboard(ItemSet{theirs}, false);
    ASSERT_TRUE(scene.Paste());
    EXPECT_EQ("Theirs", scene.GetSelection().GetFirstItem()->GetPlainText());
}
