#include "Platform/office/model/Timeline.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <cstring>
#include <string>

namespace Office {

namespace {

bool Is(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// Effects below a time node list: the p:par whose time node has a preset class.
void Collect(pugi::xml_node list, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node n = FirstElement(list); n; n = NextElement(n)) {
        pugi::xml_node cTn = n.child("p:cTn");
        if (Is(n, "p:par") && cTn.attribute("presetClass"))
            out.push_back(n);
        else
            Collect(cTn.child("p:childTnLst"), out);
    }
}

pugi::xml_node MainSequenceNode(pugi::xml_node timing) {
    for (pugi::xpath_node n : timing.select_nodes(".//p:cTn[@nodeType='mainSeq']"))
        return n.node();
    return {};
}

long long MaxTimeNodeId(pugi::xml_node timing) {
    long long top = 0;
    for (pugi::xpath_node n : timing.select_nodes(".//p:cTn"))
        top = std::max(top, AttrInt(n.node(), "id", 0));
    return top;
}

} // namespace

std::vector<pugi::xml_node> MainSequence::Effects() const {
    std::vector<pugi::xml_node> out;
    pugi::xml_node main = MainSequenceNode(slide_->Root().child("p:timing"));
    Collect(main.child("p:childTnLst"), out);
    return out;
}

pugi::xml_node MainSequence::Item(int index) const {
    const auto effects = Effects();
    if (index < 1 || index > static_cast<int>(effects.size()))
        throw Error("The index " + std::to_string(index) + " is out of range (1 to " +
                    std::to_string(effects.size()) + ").");
    return effects[static_cast<size_t>(index - 1)];
}

int MainSequence::IndexOf(pugi::xml_node effect) const {
    const auto effects = Effects();
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i] == effect)
            return static_cast<int>(i + 1);
    return 0;
}

std::shared_ptr<Shape> MainSequence::ShapeOf(pugi::xml_node effect) const {
    const std::string id = effect.select_node(".//p:spTgt").node().attribute("spid").value();
    if (id.empty())
        return nullptr;
    for (pugi::xpath_node n : slide_->Tree().select_nodes(".//p:cNvPr"))
        if (id == n.node().attribute("id").value())
            return slide_->ShapeFor(n.node().parent().parent());
    return nullptr;
}

void MainSequence::SetShape(pugi::xml_node effect, const Shape& shape) {
    if (&shape.Owner() != slide_.get())
        throw Error("The shape is not on the slide of the animation.");
    const std::string from = effect.select_node(".//p:spTgt").node().attribute("spid").value();
    const std::string to = std::to_string(shape.Id());
    for (pugi::xpath_node n : effect.select_nodes(".//p:spTgt"))
        SetAttr(n.node(), "spid", to);
    // A text build of the old shape is needed for the new one too.
    pugi::xml_node builds = slide_->Root().child("p:timing").child("p:bldLst");
    const std::string group = effect.child("p:cTn").attribute("grpId").value();
    for (pugi::xml_node b : builds.children("p:bldP"))
        if (from == b.attribute("spid").value() && group == b.attribute("grpId").value()) {
            bool present = false;
            for (pugi::xml_node o : builds.children("p:bldP"))
                present |= to == o.attribute("spid").value() && group == o.attribute("grpId").value();
            if (!present)
                SetAttr(builds.insert_copy_after(b, b), "spid", to);
            break;
        }
    slide_->Changed();
}

pugi::xml_node MainSequence::FindFirstFor(const Shape& shape) const {
    const std::string id = std::to_string(shape.Id());
    for (pugi::xml_node e : Effects())
        if (id == e.select_node(".//p:spTgt").node().attribute("spid").value())
            return e;
    return {};
}

pugi::xml_node MainSequence::Clone(pugi::xml_node effect, int index) {
    const auto effects = Effects();
    if (IndexOf(effect) == 0)
        throw Error("The effect is not in this sequence.");
    pugi::xml_node copy;
    if (index >= 1 && index <= static_cast<int>(effects.size())) {
        pugi::xml_node at = effects[static_cast<size_t>(index - 1)];
        copy = at.parent().insert_copy_before(effect, at);
    } else {
        pugi::xml_node last = effects.back();
        copy = last.parent().insert_copy_after(effect, last);
    }
    long long next = MaxTimeNodeId(slide_->Root().child("p:timing")) + 1;
    for (pugi::xpath_node n : copy.select_nodes("descendant-or-self::p:cTn"))
        SetAttrInt(n.node(), "id", next++);
    slide_->Changed();
    return copy;
}

void RemoveShapeAnimation(pugi::xml_node slideRoot, long long shapeId) {
    pugi::xml_node timing = slideRoot.child("p:timing");
    if (!timing)
        return;
    const std::string id = std::to_string(shapeId);
    std::vector<pugi::xml_node> effects;
    Collect(timing.child("p:tnLst"), effects);
    for (pugi::xml_node effect : effects) {
        if (id != effect.select_node(".//p:spTgt").node().attribute("spid").value())
            continue;
        // Up through the groups that held only this effect.
        pugi::xml_node gone = effect;
        for (pugi::xml_node list = gone.parent(); list && Is(list, "p:childTnLst");) {
            pugi::xml_node group = list.parent().parent();
            if (!Is(group, "p:par") ||
                group.child("p:cTn").attribute("nodeType").value() == std::string("mainSeq") ||
                FirstElement(list) != gone || NextElement(gone))
                break;
            gone = group;
            list = gone.parent();
        }
        gone.parent().remove_child(gone);
    }
    for (pugi::xpath_node build : timing.select_nodes(".//p:bldP"))
        if (id == build.node().attribute("spid").value())
            build.node().parent().remove_child(build.node());
}

} // namespace Office
