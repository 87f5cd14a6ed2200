// Sizing the editor's frame by its border: the picture's edges follow the
// pointer while the items keep their place on the screen.
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/services/Renderer.h"
#include "Server/shapes/ShapeObj.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class FrameBorder : public EditorFrameApp {
protected:
    void SetUp() override {
        if (!StartEditor())
            return;
        // Away from the screen's edges, which the platform keeps windows in.
        frame->PlaceOver({300, 200, 700, 500});
        shape = AddShape(5, {40, 30}, {120, 90});
        context->SetModified(false);
        Settle();
    }

    static void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void Send(QEvent::Type type, QPoint local, QPoint global, Qt::KeyboardModifiers keys = {}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(global), button, held, keys);
        QApplication::sendEvent(frame.get(), &event);
        Settle();
    }
    // Drags the border from a point of the frame by a distance, in two steps.
    void Drag(QPoint local, QPoint by, Qt::KeyboardModifiers keys = {}) {
        const QPoint start = frame->mapToGlobal(local);
        Send(QEvent::MouseButtonPress, local, start, keys);
        Send(QEvent::MouseMove, local + by / 2, start + by / 2, keys);
        Send(QEvent::MouseMove, local + by, start + by, keys);
        Send(QEvent::MouseButtonRelease, local + by, start + by, keys);
    }
    void Hover(QWidget& widget, QPoint local) {
        QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget.mapToGlobal(local)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    QRect ViewOnScreen() const {
        const DmView::DmViewWindow& view = frame->GetView();
        return {view.mapToGlobal(QPoint(0, 0)), view.size()};
    }
    // Where the shape's centre is on the screen.
    QPoint ShapeOnScreen() const {
        const DmRenderer::Renderer* renderer = context->GetRenderer();
        const Desktop::Point p = renderer->Project(shape->GetCenter());
        return frame->GetView().mapToGlobal(QPoint(p.x, renderer->GetViewportSize().cy - p.y));
    }
    QPoint RightEdge() const { return {frame->width() - 2, frame->height() / 2}; }
    QPoint LeftEdge() const { return {1, frame->height() / 2}; }

    DmData::ShapeObj* shape = nullptr;
};

TEST_F(FrameBorder, TheDraggedEdgeMovesAndTheItemsStayPut) {
    const QRect view = ViewOnScreen();
    const QPoint item = ShapeOnScreen();
    Drag(RightEdge(), {10, 0});
    EXPECT_EQ(view.adjusted(0, 0, 10, 0), ViewOnScreen());
    EXPECT_EQ(item, ShapeOnScreen());
    EXPECT_TRUE(frame->WasResized());
    EXPECT_TRUE(document->IsModified());

    Drag(LeftEdge(), {10, 0});
    EXPECT_EQ(view.adjusted(10, 0, 10, 0), ViewOnScreen());
    EXPECT_EQ(item, ShapeOnScreen());
}

TEST_F(FrameBorder, CtrlSizesAboutTheCentre) {
    const QRect view = ViewOnScreen();
    const QPoint item = ShapeOnScreen();
    Drag(RightEdge(), {10, 0}, Qt::ControlModifier);
    EXPECT_EQ(view.adjusted(-10, 0, 10, 0), ViewOnScreen());
    EXPECT_EQ(item, ShapeOnScreen());
}

// The picture keeps at least 20 pixels: a drag that would leave less
// changes only the other direction.
TEST_F(FrameBorder, ThePictureKeepsTwentyPixels) {
    const QRect view = ViewOnScreen();
    Drag({1, frame->height() - 2}, {2 * view.width(), 10}); // bottom-left corner
    EXPECT_EQ(view.adjusted(0, 0, 0, 10), ViewOnScreen());
}

TEST_F(FrameBorder, AnAutomaticallySizedPictureNeitherSizesNorMoves) {
    frame->SetAutoSized(true);
    const QRect view = ViewOnScreen();
    Drag(RightEdge(), {10, 0});
    EXPECT_EQ(view, ViewOnScreen());
    EXPECT_FALSE(frame->WasResized());
    frame->move(frame->pos() + QPoint(30, 20));
    Settle();
    EXPECT_EQ(view, ViewOnScreen());
}

// The border shows which way it sizes; the view shows the tool's cursor.
TEST_F(FrameBorder, CursorsShowWhatThePointerWouldDo) {
    Hover(*frame, RightEdge());
    EXPECT_EQ(Qt::SizeHorCursor, frame->cursor().shape());
    Hover(*frame, {frame->width() - 2, frame->height() - 2});
    EXPECT_EQ(Qt::SizeFDiagCursor, frame->cursor().shape());
    // A connector tool: the cross-hair, with a square over a shape.
    ASSERT_TRUE(frame->GetCommands().Run(34101));
    Settle();
    Hover(frame->GetView(), {frame->GetView().width() - 20, frame->GetView().height() - 20});
    EXPECT_EQ(Qt::CrossCursor, frame->GetView().cursor().shape());
    Hover(frame->GetView(), {80, 60});
    EXPECT_EQ(Qt::BitmapCursor, frame->GetView().cursor().shape());
}

} // namespace
