#pragma once
#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace Office {

class SlideBase;
class Shape;

// The main animation sequence of a slide or master (p:timing): its effects
// in order, each a p:par of the time tree acting on one shape.
class MainSequence {
public:
    explicit MainSequence(std::shared_ptr<SlideBase> slide) : slide_(std::move(slide)) {}

    std::vector<pugi::xml_node> Effects() const;
    int Count() const { return static_cast<int>(Effects().size()); }
    // 1-based; raises Office::Error outside 1..Count.
    pugi::xml_node Item(int index) const;
    int IndexOf(pugi::xml_node effect) const; // 0 when not in the sequence

    // The shape an effect acts on (null when it is gone).
    std::shared_ptr<Shape> ShapeOf(pugi::xml_node effect) const;
    // Points the effect (and its build entry) at another shape of the slide.
    void SetShape(pugi::xml_node effect, const Shape& shape);
    // The first effect acting on the shape, or an empty node.
    pugi::xml_node FindFirstFor(const Shape& shape) const;
    // A copy of the effect placed at `index` (before the effect there, or
    // after the last), with time nodes of its own.
    pugi::xml_node Clone(pugi::xml_node effect, int index);

private:
    std::shared_ptr<SlideBase> slide_;
};

// Takes every effect and build entry acting on the shape with the id out of
// the slide's time tree (p:timing of the slide's root), with the click
// groups left empty; a deleted shape's animation goes with it.
void RemoveShapeAnimation(pugi::xml_node slideRoot, long long shapeId);

} // namespace Office
