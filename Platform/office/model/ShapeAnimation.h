#pragma once
#include "Platform/office/model/Timeline.h"

#include <memory>

namespace Office {

class Shape;

// A shape's animation seen as one effect: the first effect of its slide's
// main sequence acting on the shape. An effect is numbered by its preset:
// class * 1000000 + preset id * 1000 + subtype, classes 1 entrance, 2 exit,
// 3 emphasis, 4 motion path, 5 verb, 6 media; 0 is no animation.
class ShapeAnimation {
public:
    explicit ShapeAnimation(std::shared_ptr<Shape> shape);

    static constexpr long Appear = 1001000;

    bool Animated() const { return !Effect().empty(); }
    // Off takes every effect of the shape away; on gives a shape without
    // one an appear effect on a click of its own after the last.
    void SetAnimated(bool animated);

    long EffectNumber() const;
    // The effect of that number: a copy of an effect of the slide that has
    // it (the copy plays with it), or for Appear a new one; 0 as
    // SetAnimated(false). Raises Office::Error for a number no effect of
    // the slide has.
    void SetEffectNumber(long number);

    // The 1-based click that starts the effect; 0 without animation.
    int Order() const;
    // Moves the effect onto a click of its own at that place.
    void SetOrder(int order);

    // 1 on a click, 2 after or with the effect before it.
    int AdvanceMode() const;
    // Seconds from the start of its group to the start of the effect.
    double AdvanceTime() const;
    void SetAdvanceTime(double seconds);

    // The shape's build: its background animated with its text, its text
    // built in reverse order.
    bool AnimateBackground() const;
    bool TextInReverse() const;

private:
    pugi::xml_node Effect() const;
    pugi::xml_node Build() const;
    pugi::xml_node RequireEffect() const;

    std::shared_ptr<Shape> shape_;
    std::shared_ptr<MainSequence> sequence_;
};

} // namespace Office
