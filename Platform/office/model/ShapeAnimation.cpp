/*
 * Reads and changes how one shape is animated, through the first effect the slide's main sequence
 * holds for it. The effect is looked up anew when needed; without one, getters answer with
 * defaults, while SetOrder and SetAdvanceTime throw. A new effect is either a plain appearance or
 * a clone of another shape's effect.
 */
#include "Platform/office/model/ShapeAnimation.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <cmath>
#include <string>

namespace Office {

namespace {

const char* const Classes[] = {"entr", "exit", "emph", "path", "verb", "mediacall"};

// Packs class, preset and subtype into one number: "exit" at index 1 with presetID 10 and
// presetSubtype 4 gives 2000000 + 10000 + 4 = 2010004. An unknown class gives 0, the same as no
// effect.
long NumberOf(pugi::xml_node effect) {
    pugi::xml_node cTn = effect.child("p:cTn");
    const std::string kind = cTn.attribute("presetClass").value();
    for (long i = 0; i < 6; ++i)
        if (kind == Classes[i])
            return (i + 1) * 1000000 + AttrInt(cTn, "presetID", 0) * 1000 + AttrInt(cTn, "presetSubtype", 0);
    return 0;
}

// The effect's own start condition (its delay within its group).
pugi::xml_node StartCondition(pugi::xml_node effect) {
    return effect.child("p:cTn").child("p:stCondLst").child("p:cond");
}

} // namespace

// The sequence is built from shape_, as the parameter has been moved from; shape_ must therefore
// be initialised before sequence_.
ShapeAnimation::ShapeAnimation(std::shared_ptr<Shape> shape)
    : shape_(std::move(shape)),
      sequence_(std::make_shared<MainSequence>(shape_->Pres().Find(shape_->Owner().PartName()))) {}

pugi::xml_node ShapeAnimation::Effect() const {
    return sequence_->FindFirstFor(*shape_);
}

pugi::xml_node ShapeAnimation::RequireEffect() const {
    pugi::xml_node effect = Effect();
    if (!effect)
        throw Error("The shape is not animated.");
    return effect;
}

// A build entry belongs to the effect only if shape id and group id both match. Otherwise the null
// node makes the flags read from it false.
pugi::xml_node ShapeAnimation::Build() const {
    pugi::xml_node effect = Effect();
    const std::string id = std::to_string(shape_->Id());
    const std::string group = effect.child("p:cTn").attribute("grpId").value();
    for (pugi::xml_node b : shape_->Owner().Root().child("p:timing").child("p:bldLst").children("p:bldP"))
        if (id == b.attribute("spid").value() && group == b.attribute("grpId").value())
            return b;
    return {};
}

void ShapeAnimation::SetAnimated(bool animated) {
    if (animated == Animated())
        return;
    if (animated)
        sequence_->AppendAppear(*shape_);
    else {
        RemoveShapeAnimation(shape_->Owner().Root(), shape_->Id());
        shape_->Changed();
    }
}

long ShapeAnimation::EffectNumber() const {
    pugi::xml_node effect = Effect();
    return effect ? NumberOf(effect) : 0;
}

void ShapeAnimation::SetEffectNumber(long number) {
    if (number == EffectNumber())
        return;
    if (number == 0) {
        SetAnimated(false);
        return;
    }
    const std::string id = std::to_string(shape_->Id());
    // Looks for a model on another shape, since this shape's own effect is removed first. The
    // source's index is taken after that removal, which may shift it.
    for (pugi::xml_node source : sequence_->Effects())
        if (NumberOf(source) == number &&
            id != source.select_node(".//p:spTgt").node().attribute("spid").value()) {
            if (pugi::xml_node old = Effect())
                sequence_->Remove(old);
            sequence_->SetShape(sequence_->Clone(source, sequence_->IndexOf(source)), *shape_);
            return;
        }
    // Appear is the one effect made without a model. Other numbers throw before the old effect is
    // touched.
    if (number != Appear)
        throw Error("No effect of the slide has the number " + std::to_string(number) + ".");
    if (pugi::xml_node old = Effect())
        sequence_->Remove(old);
    sequence_->AppendAppear(*shape_);
}

int ShapeAnimation::Order() const {
    pugi::xml_node effect = Effect();
    return effect ? sequence_->ClickOf(effect) : 0;
}

void ShapeAnimation::SetOrder(int order) {
    if (order < 1)
        throw Error("The animation order " + std::to_string(order) + " is out of range.");
    // An unanimated shape has order 0, so a valid order always differs and RequireEffect throws.
    if (order != Order())
        sequence_->MoveToClick(RequireEffect(), order);
}

int ShapeAnimation::AdvanceMode() const {
    pugi::xml_node effect = Effect();
    if (!effect)
        return 1;
    return std::string_view(effect.child("p:cTn").attribute("nodeType").value()) == "clickEffect" ? 1 : 2;
}

double ShapeAnimation::AdvanceTime() const {
    return static_cast<double>(AttrInt(StartCondition(Effect()), "delay", 0)) / 1000.0;
}

void ShapeAnimation::SetAdvanceTime(double seconds) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(seconds >= 0 && seconds <= 86400))
        throw Error("The advance time is out of range.");
    pugi::xml_node cTn = RequireEffect().child("p:cTn");
    pugi::xml_node list =
        EnsureChild(cTn, "p:stCondLst",
                    {"p:stCondLst", "p:endCondLst", "p:endSync", "p:iterate", "p:childTnLst", "p:subTnLst"});
    pugi::xml_node cond = EnsureChild(list, "p:cond", {"p:cond"});
    // The file keeps whole milliseconds: 1.5 seconds is stored as 1500, and AdvanceTime divides by
    // 1000 again.
    SetAttrInt(cond, "delay", std::llround(seconds * 1000));
    shape_->Changed();
}

bool ShapeAnimation::AnimateBackground() const {
    return Build().attribute("animBg").as_bool();
}

bool ShapeAnimation::TextInReverse() const {
    return Build().attribute("rev").as_bool();
}

} // namespace Office
