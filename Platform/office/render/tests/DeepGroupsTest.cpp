#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

using namespace Office;

namespace {

QGuiApplication& Gui() {
    static int argc = 1;
    static char name[] = "deep-groups-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// `depth` groups, each inside the one before, around a red square at
// (100, 100) points, 100 points wide; every group keeps its children's space.
void AddNestedGroups(SlideBase& slide, int depth) {
    pugi::xml_node container = slide.Tree();
    for (int i = 0; i < depth; ++i) {
        pugi::xml_node g = container.append_child("p:grpSp");
        pugi::xml_node c = g.append_child("p:nvGrpSpPr").append_child("p:cNvPr");
        c.append_attribute("id") = 100 + i;
        c.append_attribute("name") = ("Group " + std::to_string(i)).c_str();
        pugi::xml_node x = g.append_child("p:grpSpPr").append_child("a:xfrm");
        for (const char* n : {"a:off", "a:chOff"}) {
            x.append_child(n).append_attribute("x") = 0;
            x.child(n).append_attribute("y") = 0;
        }
        for (const char* n : {"a:ext", "a:chExt"}) {
            x.append_child(n).append_attribute("cx") = 9144000;
            x.child(n).append_attribute("cy") = 6858000;
        }
        container = g;
    }
    pugi::xml_node sp = container.append_child("p:sp");
    pugi::xml_node c = sp.append_child("p:nvSpPr").append_child("p:cNvPr");
    c.append_attribute("id") = 99;
    c.append_attribute("name") = "Deepest";
    pugi::xml_node pr = sp.append_child("p:spPr");
    pugi::xml_node x = pr.append_child("a:xfrm");
    x.append_child("a:off").append_attribute("x") = 1270000;
    x.child("a:off").append_attribute("y") = 1270000;
    x.append_child("a:ext").append_attribute("cx") = 1270000;
    x.child("a:ext").append_attribute("cy") = 1270000;
    pr.append_child("a:prstGeom").append_attribute("prst") = "rect";
    pr.append_child("a:solidFill").append_child("a:srgbClr").append_attribute("val") = "FF0000";
    slide.Changed();
}

} // namespace

// However deep groups nest, the slide picture is drawn, with the shape at
// the bottom of the nesting in its place (a recursive walk overflowed the
// stack and ended the host).
TEST(DeepGroups, ASlideOfDeeplyNestedGroupsIsDrawn) {
    Gui();
    auto deck = Presentation::CreateNew();
    auto slide = deck->AddSlide(1, 12);
    AddNestedGroups(*slide, 100000);
    const QImage image = SlideRasterizer::DrawSlide(*slide, static_cast<int>(deck->SlideWidth()),
                                                    static_cast<int>(deck->SlideHeight()));
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(150, 150));
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(50, 50));
    // A shape picture of the outermost group holds the square too.
    const QImage group = SlideRasterizer::DrawShape(*slide->Shapes().front(), 0.5, 0.5);
    EXPECT_EQ(qRgb(255, 0, 0), group.pixel(75, 75));
}
