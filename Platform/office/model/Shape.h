#pragma once
#include "Platform/office/model/TagList.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Office {

class SlideBase;
class Presentation;

// A rectangle in points on the slide, y downwards.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};

// Kinds of shapes as the automation layer numbers them.
namespace ShapeType {
constexpr int AutoShape = 1, Chart = 3, Freeform = 5, Group = 6, EmbeddedObject = 7, Line = 9, Picture = 13,
              Placeholder = 14, Media = 16, TextBox = 17, Table = 19;
}

// One shape of a slide, layout or master: an element of its shape tree
// (p:sp, p:pic, p:grpSp, p:cxnSp, p:graphicFrame). Geometry is in points on
// the slide, also for shapes inside groups.
class Shape {
public:
    Shape(SlideBase* owner, pugi::xml_node node) : owner_(owner), node_(node) {}

    static bool IsShapeElement(pugi::xml_node node);

    bool IsAlive() const { return owner_ != nullptr; }
    // Raises Office::Error when the shape was deleted.
    SlideBase& Owner() const;
    Presentation& Pres() const;
    pugi::xml_node Node() const;
    void Changed() const;
    void Kill() { owner_ = nullptr; }

    std::string Element() const { return Node().name(); }
    pugi::xml_node CNvPr() const;
    pugi::xml_node NvPr(bool create = false) const;
    // p:spPr (p:grpSpPr for groups); none for graphic frames.
    pugi::xml_node Props(bool create = false) const;
    pugi::xml_node Xfrm(bool create) const;
    // p:style's reference of the given kind (a:fillRef, a:lnRef, a:fontRef).
    pugi::xml_node StyleRef(const char* name) const;

    int Id() const;
    std::string Name() const;
    void SetName(const std::string& name);
    int Type() const;
    // A picture that plays a sound or a film.
    bool IsMedia() const;
    bool IsConnector() const { return Element() == "p:cxnSp"; }
    int AutoShapeType() const;
    void SetAutoShapeType(int type);
    std::string PresetGeometry() const;

    bool IsPlaceholder() const;
    int PlaceholderTypeCode() const;
    // The matching placeholder of the layout or master, if any.
    std::shared_ptr<Shape> InheritedPlaceholder() const;

    Box GetBox() const;
    void SetBox(const Box& box);
    double Rotation() const;
    void SetRotation(double degrees);
    bool FlipH() const;
    bool FlipV() const;
    bool Visible() const;
    void SetVisible(bool visible);
    bool LockAspectRatio() const;
    void SetLockAspectRatio(bool lock);

    // 1-based position among the shapes of its container, back first.
    int ZOrderPosition() const;
    // 0 to front, 1 to back, 2 one forward, 3 one backward.
    void ZOrder(int command);
    void Delete();

    std::vector<std::shared_ptr<Shape>> GroupItems() const;
    std::vector<std::shared_ptr<Shape>> Ungroup();

    // Tags, names upper-case as stored, compared without regard to case.
    std::vector<std::pair<std::string, std::string>> Tags() const;
    std::string Tag(const std::string& name) const;
    void SetTag(const std::string& name, const std::string& value);
    void DeleteTag(const std::string& name);
    TagList TagStore() const;

    // Pictures: the media part and its size in points.
    std::string PicturePart() const;
    bool OriginalSize(double& width, double& height) const;

    bool HasTextFrame() const { return Element() == "p:sp"; }
    pugi::xml_node TxBody(bool create) const;

    // Preset adjustment values in the preset's order with its defaults for
    // values the file leaves out: angles in degrees, others as fractions.
    std::vector<double> Adjustments() const;

private:
    struct Affine {
        double sx = 1, sy = 1, tx = 0, ty = 0;
    };
    Affine ParentTransform() const;
    pugi::xml_node LocalXfrm() const;
    void ForgetSubtree(pugi::xml_node node);

    SlideBase* owner_;
    pugi::xml_node node_;
};

} // namespace Office
