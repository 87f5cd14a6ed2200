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

    // Click groups: the time nodes a click starts, in order.
    int ClickCount() const;
    // The 1-based click group holding the effect (0 when not in the sequence).
    int ClickOf(pugi::xml_node effect) const;
    // An effect that makes the shape appear, on a click of its own after the
    // last; the slide gains a time tree when it has none.
    pugi::xml_node AppendAppear(const Shape& shape);
    // Moves the effect into a click group of its own, placed as click
    // `click` (after the last when beyond it).
    void MoveToClick(pugi::xml_node effect, int click);
    // Takes the effect out, with the groups that held only it.
    void Remove(pugi::xml_node effect);

private:
    pugi::xml_node Clicks() const; // the main sequence's list of click groups
    // A click group (p:par > p:cTn > ... > p:par) with fresh time node ids,
    // its inner list of effects returned in `effects`.
    pugi::xml_node MakeClickGroup(pugi::xml_node& effects) const;
    std::shared_ptr<SlideBase> slide_;
};

// Takes every effect and build entry acting on the shape with the id out of
// the slide's time tree (p:timing of the slide's root), with the click
// groups left empty; a deleted shape's animation goes with it.
void RemoveShapeAnimation(pugi::xml_node slideRoot, long long shapeId);

} // namespace Office
