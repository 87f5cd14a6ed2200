// The editor's frame around the view: ending an edit through its commands
// and its close box, and the toolbar layout kept between edits.
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/DmDoc.h"
#include "Server/editor/DmViewWindow.h"
#include "Server/editor/EditorCommands.h"
#include "Server/editor/MainFrame.h"
#include "Server/editor/SessionLink.h"
#include "Server/model/Context.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/tests/ScratchFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

class RecordingLink : public DmView::SessionLink {
public:
    bool PlacePicture(bool best, const Desktop::Rect& area) override {
        calls.push_back(std::string("place ") + (best ? "best" : "draft"));
        lastArea = area;
        return true;
    }
    void RestoreEditedPicture() override { calls.push_back("restore"); }
    void RemoveFrameMarker() override { calls.push_back("unmark"); }
    std::vector<std::string> calls;
    Desktop::Rect lastArea;
};

// Answers boxes from a queue and keeps their texts.
class ScriptedBoxes : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        if (answers.empty())
            return DmControl::IdOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<std::string> shown;
};

class EditorFrame : public EditorTestApp {
protected:
    void SetUp() override {
        if (!SetUpApp())
            return;
        previousBoxes = &DmControl::GetMessageBoxService();
        DmControl::SetMessageBoxService(&boxes);
        document = std::make_unique<DmView::DmDoc>();
        document->OnNewDocument();
        frame = std::make_unique<DmView::MainFrame>(*document);
        frame->GetView().SetSessionLink(&link);
    }
    void TearDown() override {
        frame.reset();
        document.reset();
        DmControl::SetMessageBoxService(previousBoxes);
        app.reset();
    }

    // Shows the frame and waits until its edit has started.
    void StartEdit() {
        frame->show();
        QElapsedTimer clock;
        clock.start();
        while (!frame->GetView().IsEditActive() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(frame->GetView().IsEditActive());
    }

    ScriptedBoxes boxes;
    DmControl::MessageBoxService* previousBoxes = nullptr;
    RecordingLink link;
    std::unique_ptr<DmView::DmDoc> document;
    std::unique_ptr<DmView::MainFrame> frame;
};

} // namespace

TEST_F(EditorFrame, ApplyWritesThePictureEvenWithoutChangesAndEndsTheEdit) {
    struct Case {
        int command;
        const char* placed;
    };
    for (const Case& c : {Case{40160, "place best"}, Case{40260, "place draft"}}) {
        link.calls.clear();
        StartEdit();
        EXPECT_TRUE(frame->GetCommands().Run(c.command));
        const std::vector<std::string> expected = {c.placed, "unmark"};
        EXPECT_EQ(link.calls, expected);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(frame->GetView().IsEditActive());
        EXPECT_FALSE(document->IsModified());
        EXPECT_GT(link.lastArea.Width(), 0);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorFrame, DiscardAsksOnlyWhenSomethingChangedAndNoKeepsTheEdit) {
    StartEdit();
    DmControl::Context::Instance().SetModified(true);
    boxes.answers = {DmControl::IdNo};
    frame->GetCommands().Run(40131);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("close without applying changes"), std::string::npos);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(link.calls.empty());

    boxes.answers = {DmControl::IdYes};
    frame->GetCommands().Run(40131);
    const std::vector<std::string> expected = {"restore", "unmark"};
    EXPECT_EQ(link.calls, expected);
    EXPECT_FALSE(frame->isVisible());

    // Unchanged: no question.
    link.calls.clear();
    boxes.shown.clear();
    StartEdit();
    frame->GetCommands().Run(40131);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(link.calls, expected);
}

TEST_F(EditorFrame, ClosingAsksToKeepChanges) {
    StartEdit();
    DmControl::Context::Instance().SetModified(true);
    boxes.answers = {DmControl::IdCancel};
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(link.calls.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Do you want to keep the changes you made to this 3D image?");

    boxes.answers = {DmControl::IdYes};
    frame->close();
    ASSERT_FALSE(link.calls.empty());
    EXPECT_EQ(link.calls[0].rfind("place", 0), 0u);
    EXPECT_FALSE(frame->isVisible());

    // Without changes closing discards at once.
    link.calls.clear();
    boxes.shown.clear();
    StartEdit();
    frame->close();
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_FALSE(link.calls.empty());
    EXPECT_EQ(link.calls[0], "restore");
}

TEST_F(EditorFrame, ToolbarLayoutIsKeptBetweenEdits) {
    StartEdit();
    frame->Toolbar(DmView::MainFrame::kTextBar)->setVisible(false);
    frame->GetCommands().Run(40131); // hiding stores the layout
    const std::string stored = DmControl::Context::Instance().GetUserOptions()->LoadCommandBarsLayout();
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.size() % 2, 0u);

    // A new frame of a later run shows the bars as they were left.
    frame.reset();
    frame = std::make_unique<DmView::MainFrame>(*document);
    frame->GetView().SetSessionLink(&link);
    EXPECT_TRUE(frame->Toolbar(DmView::MainFrame::kTextBar)->isVisibleTo(frame.get()));
    StartEdit();
    EXPECT_FALSE(frame->Toolbar(DmView::MainFrame::kTextBar)->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->Toolbar(DmView::MainFrame::kStandardBar)->isVisibleTo(frame.get()));
    // A damaged layout leaves the bars as they are.
    EXPECT_FALSE(frame->ApplyLayoutText("MDA"));
    EXPECT_FALSE(frame->ApplyLayoutText("PPPPPPPP"));
    EXPECT_TRUE(frame->Toolbar(DmView::MainFrame::kStandardBar)->isVisibleTo(frame.get()));
}
