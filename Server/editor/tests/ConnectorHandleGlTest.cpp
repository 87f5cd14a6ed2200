// Dragging an end of a selected connector with the real renderer: the
// dashed path follows the end while it moves, and the release is one step.
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/components/SelectionComponents.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ConnectorSelection.h"

#include <gtest/gtest.h>

namespace {

using DmData::Vertex;

struct ConnectorHandleGl : DmTest::EditorFixture {
    // The window pixel (y down) of a point.
    Desktop::Point Pixel(const Vertex& v) const {
        // Project counts y up from the bottom while the drag calls count it down, so the flip
        // makes both comparable.
        const Desktop::Point p = renderer->Project(v);
        return {p.x, kHeight - p.y};
    }
};

TEST_F(ConnectorHandleGl, TheDashedPathFollowsADraggedEndAndTheReleaseIsOneStep) {
    DmData::Area a, b;
    // Both ends are placed at the same depth, 200 pixels apart on one row.
    a.MoveBy(renderer->Unproject({60, 120}, 0.9));
    b.MoveBy(renderer->Unproject({260, 120}, 0.9));
    auto* connector = new DmData::Connector(scene, 1, {&a, &b});
    scene->AddItem(connector);
    scene->AddTopLevel(connector);
    SelectOnly({connector});
    ASSERT_EQ(1, Selection().GetCount());
    auto* selection = dynamic_cast<DmData::ConnectorSelection*>(Selection().GetSelectionItems()[0].get());
    ASSERT_NE(nullptr, selection);
    DmData::ComponentSet components;
    selection->CollectComponents(components);
    DmRenderer::ConnectorSelectionComponent* path = nullptr;
    // The selection hands out several kinds of component, so the one that draws the path is found
    // by its type.
    for (auto* c : components)
        if (auto* found = dynamic_cast<DmRenderer::ConnectorSelectionComponent*>(c))
            path = found;
    ASSERT_NE(nullptr, path);
    const std::string before = Description();

    // Handle 1 belongs to the second end, the one placed at x 260, so the first end must stay
    // where it is.
    DmData::ConnectorHandle& end = *selection->GetHandles()[1];
    end.BeginDrag({260, 120});
    end.DragTo({260, 120}, {200, 40});
    RenderIdle();
    const std::vector<Vertex> lines = path->PathSegments();
    // Two points make one straight line, with the fixed end first and the dragged one second.
    ASSERT_EQ(2u, lines.size());
    const Desktop::Point fixed = Pixel(lines[0]), moved = Pixel(lines[1]);
    EXPECT_NEAR(60, fixed.x, 1);
    EXPECT_NEAR(120, fixed.y, 1);
    EXPECT_NEAR(200, moved.x, 1);
    EXPECT_NEAR(40, moved.y, 1);
    // The connector keeps its end until the release.
    EXPECT_EQ(before, Description());

    // Takes the same two points as the last DragTo, so the placed end must match the path just
    // shown.
    end.EndDrag({260, 120}, {200, 40});
    // The history holds a single entry, so DragTo added none of its own and one undo is enough to
    // restore the old text.
    EXPECT_EQ((std::vector<std::string>{"Move Connector"}), UndoNames());
    const Desktop::Point placed = Pixel(connector->GetEnds()[1]->GetPosition());
    EXPECT_NEAR(200, placed.x, 1);
    EXPECT_NEAR(40, placed.y, 1);
    ASSERT_NE(nullptr, history->Undo());
    EXPECT_EQ(before, Description());
}

} // namespace
