/*
 * Reads and edits a slide's animations directly in its p:timing XML. The main sequence holds a
 * list of click groups, each normally wrapping an inner group whose list holds the effects. No
 * list of effects is kept: queries collect them afresh, so an index holds only until the next
 * edit. Edits keep time node ids unique by numbering new nodes from the highest id in use, and
 * prune groups they leave empty. The public editing methods of the sequence end by telling the
 * slide it changed.
 */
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
// In document order, with a stack of the lists still to finish rather than
// recursion, however deep the nodes nest.
void Collect(pugi::xml_node list, std::vector<pugi::xml_node>& out) {
    std::vector<pugi::xml_node> resume{FirstElement(list)};
    while (!resume.empty()) {
        pugi::xml_node n = resume.back();
        resume.pop_back();
        for (; n; n = NextElement(n)) {
            pugi::xml_node cTn = n.child("p:cTn");
            if (Is(n, "p:par") && cTn.attribute("presetClass")) {
                out.push_back(n);
                // An effect is taken whole: its own child nodes are not searched, so no collected
                // node lies inside another.
                continue;
            }
            // The sibling is pushed first and the children second, so the children are popped
            // first and document order holds. Empty nodes may be pushed; the inner loop just ends
            // on them.
            resume.push_back(NextElement(n));
            resume.push_back(FirstElement(cTn.child("p:childTnLst")));
            break;
        }
    }
}

pugi::xml_node MainSequenceNode(pugi::xml_node timing) {
    for (pugi::xpath_node n : timing.select_nodes(".//p:cTn[@nodeType='mainSeq']"))
        return n.node();
    return {};
}

// Gives 0 when there are no time nodes or none has a numeric id, so numbering then starts at 1.
long long MaxTimeNodeId(pugi::xml_node timing) {
    long long top = 0;
    for (pugi::xpath_node n : timing.select_nodes(".//p:cTn"))
        top = std::max(top, AttrInt(n.node(), "id", 0));
    return top;
}

// Removes the groups left empty above a list of time nodes, up to the main
// sequence.
void PruneEmptyGroups(pugi::xml_node list) {
    // Climbs from list to p:cTn to p:par. Taking out the only effect of a click empties the inner
    // list, so the inner p:par goes; that empties the outer list, so the click's p:par goes too.
    // The next list belongs to a p:seq, where the climb stops and the empty list stays for later
    // effects.
    while (list && Is(list, "p:childTnLst") && !FirstElement(list)) {
        pugi::xml_node group = list.parent().parent();
        if (!Is(group, "p:par"))
            break;
        list = group.parent();
        list.remove_child(group);
    }
}

// A time tree holding an empty main sequence.
constexpr const char* EmptyTiming =
    "<p:timing xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:tnLst><p:par>"
    "<p:cTn id=\"1\" dur=\"indefinite\" restart=\"never\" nodeType=\"tmRoot\"><p:childTnLst>"
    "<p:seq concurrent=\"1\" nextAc=\"seek\"><p:cTn id=\"2\" dur=\"indefinite\" nodeType=\"mainSeq\">"
    "<p:childTnLst/></p:cTn><p:prevCondLst><p:cond evt=\"onPrev\" delay=\"0\"><p:tgtEl><p:sldTgt/>"
    "</p:tgtEl></p:cond></p:prevCondLst><p:nextCondLst><p:cond evt=\"onNext\" delay=\"0\"><p:tgtEl>"
    "<p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst>"
    "</p:timing>";

// An effect that sets the shape visible at once.
constexpr const char* AppearEffect =
    "<p:par xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cTn id=\"0\" "
    "presetID=\"1\" "
    "presetClass=\"entr\" presetSubtype=\"0\" fill=\"hold\" nodeType=\"clickEffect\"><p:stCondLst>"
    "<p:cond delay=\"0\"/></p:stCondLst><p:childTnLst><p:set><p:cBhvr><p:cTn id=\"0\" dur=\"1\" "
    "fill=\"hold\">"
    "<p:stCondLst><p:cond delay=\"0\"/></p:stCondLst></p:cTn><p:tgtEl><p:spTgt/></p:tgtEl><p:attrNameLst>"
    "<p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr><p:to><p:strVal val=\"visible\"/>"
    "</p:to></p:set></p:childTnLst></p:cTn></p:par>";

// A group of time nodes started by `delay` ("indefinite": by a click).
constexpr const char* Group =
    "<p:par xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cTn id=\"0\" "
    "fill=\"hold\">"
    "<p:stCondLst><p:cond/></p:stCondLst><p:childTnLst/></p:cTn></p:par>";

// The node returned belongs to `doc`, which must live until the node has been copied into the
// slide. The namespace declaration is only needed in the fragment, so copies go in without
// repeating it.
pugi::xml_node Parse(pugi::xml_document& doc, const char* xml) {
    doc.load_string(xml);
    pugi::xml_node n = doc.first_child();
    n.remove_attribute("xmlns:p");
    return n;
}

// Numbers the node itself and the time nodes below it in document order, and leaves `next` at the
// first free id.
void Renumber(pugi::xml_node node, long long& next) {
    for (pugi::xpath_node n : node.select_nodes("descendant-or-self::p:cTn"))
        SetAttrInt(n.node(), "id", next++);
}

} // namespace

std::vector<pugi::xml_node> MainSequence::Effects() const {
    std::vector<pugi::xml_node> out;
    // Without a p:timing or a main sequence each lookup yields an empty node, and the result is an
    // empty list.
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
    // Nodes compare by identity, not by content: an equal copy elsewhere is not found.
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i] == effect)
            return static_cast<int>(i + 1);
    return 0;
}

std::shared_ptr<Shape> MainSequence::ShapeOf(pugi::xml_node effect) const {
    // Only the first shape target counts as the effect's shape. Ids are compared as text.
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
    // The old id must be read before the targets are rewritten; the build entry is looked up by it
    // below.
    const std::string from = effect.select_node(".//p:spTgt").node().attribute("spid").value();
    const std::string to = std::to_string(shape.Id());
    for (pugi::xpath_node n : effect.select_nodes(".//p:spTgt"))
        SetAttr(n.node(), "spid", to);
    // A text build of the old shape is needed for the new one too.
    pugi::xml_node builds = slide_->Root().child("p:timing").child("p:bldLst");
    const std::string group = effect.child("p:cTn").attribute("grpId").value();
    // A build entry belongs to a shape id and group id together. With the effect going from shape
    // 4 to shape 7, the entry for 4 is copied and the copy set to 7, unless 7 already has one for
    // that group. The entry for 4 stays, as other effects may still use it. Leaving the loop at
    // once also keeps it from walking on into the inserted copy.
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
    // The copy goes into the list of the effect it is placed next to, and so joins that effect's
    // click group. In the other branch effects.back() exists, because the check above found at
    // least one effect.
    if (index >= 1 && index <= static_cast<int>(effects.size())) {
        pugi::xml_node at = effects[static_cast<size_t>(index - 1)];
        copy = at.parent().insert_copy_before(effect, at);
    } else {
        pugi::xml_node last = effects.back();
        copy = last.parent().insert_copy_after(effect, last);
    }
    // The copy still carries the ids of its source here, which cannot raise the maximum: with ids
    // up to 12 in use, the copy is numbered from 13.
    long long next = MaxTimeNodeId(slide_->Root().child("p:timing")) + 1;
    for (pugi::xpath_node n : copy.select_nodes("descendant-or-self::p:cTn"))
        SetAttrInt(n.node(), "id", next++);
    slide_->Changed();
    return copy;
}

// An empty node when the slide has no main sequence; ClickCount then gives 0.
pugi::xml_node MainSequence::Clicks() const {
    return MainSequenceNode(slide_->Root().child("p:timing")).child("p:childTnLst");
}

int MainSequence::ClickCount() const {
    int n = 0;
    for (pugi::xml_node g = FirstElement(Clicks()); g; g = NextElement(g))
        ++n;
    return n;
}

int MainSequence::ClickOf(pugi::xml_node effect) const {
    const pugi::xml_node clicks = Clicks();
    pugi::xml_node group = effect;
    // Climbs to the ancestor lying directly in the list of click groups. IndexOf then turns away
    // nodes that are no effect of this sequence, including the case where there is no list and the
    // climb ends at the document.
    while (group && group.parent() != clicks)
        group = group.parent();
    if (!group || IndexOf(effect) == 0)
        return 0;
    int n = 1;
    for (pugi::xml_node g = FirstElement(clicks); g != group; g = NextElement(g))
        ++n;
    return n;
}

// Appends the group at the end of the sequence. It needs an existing main sequence, and leaves the
// call to Changed() to its callers.
pugi::xml_node MainSequence::MakeClickGroup(pugi::xml_node& effects) const {
    pugi::xml_document doc, inner;
    pugi::xml_node click = Parse(doc, Group);
    // The outer group waits for the click; the inner one, with delay 0, starts along with it.
    SetAttr(click.child("p:cTn").child("p:stCondLst").child("p:cond"), "delay", "indefinite");
    pugi::xml_node with = click.child("p:cTn").child("p:childTnLst").append_copy(Parse(inner, Group));
    SetAttr(with.child("p:cTn").child("p:stCondLst").child("p:cond"), "delay", "0");
    long long next = MaxTimeNodeId(slide_->Root().child("p:timing")) + 1;
    Renumber(click, next);
    // `click` dies with the local document, so both the result and `effects` are taken from the
    // copy in the slide.
    pugi::xml_node placed = Clicks().append_copy(click);
    effects = placed.child("p:cTn").child("p:childTnLst").first_child().child("p:cTn").child("p:childTnLst");
    return placed;
}

pugi::xml_node MainSequence::AppendAppear(const Shape& shape) {
    pugi::xml_node root = slide_->Root();
    if (!MainSequenceNode(root.child("p:timing"))) {
        if (root.child("p:timing"))
            throw Error("The slide's time tree has no main sequence.");
        pugi::xml_document doc;
        // EnsureChild gives an empty p:timing at its proper place among the root's children; the
        // template's content is then copied into it.
        pugi::xml_node timing = EnsureChild(root, "p:timing",
                                            {"p:cSld", "p:clrMapOvr", "p:clrMap", "p:sldLayoutIdLst",
                                             "p:transition", "p:timing", "p:hf", "p:txStyles", "p:extLst"});
        for (pugi::xml_node n : Parse(doc, EmptyTiming).children())
            timing.append_copy(n);
    }
    pugi::xml_node effects;
    MakeClickGroup(effects);
    pugi::xml_document doc;
    pugi::xml_node effect = effects.append_copy(Parse(doc, AppearEffect));
    SetAttrInt(effect.select_node(".//p:spTgt").node(), "spid", shape.Id());
    // The ids of 0 from the template are replaced only after the group is in place, so that its
    // ids count. On a slide without animations the tree has 1 and 2, the group gets 3 and 4, the
    // effect 5 and 6.
    long long next = MaxTimeNodeId(root.child("p:timing")) + 1;
    Renumber(effect, next);
    slide_->Changed();
    return effect;
}

void MainSequence::MoveToClick(pugi::xml_node effect, int click) {
    if (IndexOf(effect) == 0)
        throw Error("The effect is not in this sequence.");
    // Taken before the move, since afterwards the effect's parent is the new list.
    pugi::xml_node old = effect.parent();
    pugi::xml_node effects;
    pugi::xml_node group = MakeClickGroup(effects);
    effects.append_move(effect);
    SetAttr(effect.child("p:cTn"), "nodeType", "clickEffect");
    // Emptied groups go before the clicks are counted, so that `click` is the final position. With
    // clicks A, B, C and the only effect of A moved to 2, the list is A B C N, then B C N, and N
    // goes before C: B N C.
    PruneEmptyGroups(old);
    pugi::xml_node at = FirstElement(Clicks());
    for (int n = 1; at && n < click; ++n)
        at = NextElement(at);
    // With no group at that position, or the new one itself there, it stays last. A `click` below
    // 1 puts it first.
    if (at && at != group)
        Clicks().insert_move_before(group, at);
    slide_->Changed();
}

void MainSequence::Remove(pugi::xml_node effect) {
    if (IndexOf(effect) == 0)
        throw Error("The effect is not in this sequence.");
    // The list is needed for pruning and cannot be reached from the effect once that is removed.
    pugi::xml_node list = effect.parent();
    RemoveNode(effect);
    PruneEmptyGroups(list);
    slide_->Changed();
}

void RemoveShapeAnimation(pugi::xml_node slideRoot, long long shapeId) {
    pugi::xml_node timing = slideRoot.child("p:timing");
    if (!timing)
        return;
    const std::string id = std::to_string(shapeId);
    std::vector<pugi::xml_node> effects;
    // Starts at the top of the time tree, so effects outside the main sequence are found too. The
    // nodes stay valid while others are removed, since none lies inside another and pruning takes
    // only empty groups.
    Collect(timing.child("p:tnLst"), effects);
    for (pugi::xml_node effect : effects) {
        if (id != effect.select_node(".//p:spTgt").node().attribute("spid").value())
            continue;
        pugi::xml_node list = effect.parent();
        RemoveNode(effect);
        PruneEmptyGroups(list);
    }
    // The query's result is complete before the loop starts, so entries can be removed while
    // walking it. Having only the root node, the function does not report the change to the slide.
    for (pugi::xpath_node build : timing.select_nodes(".//p:bldP"))
        if (id == build.node().attribute("spid").value())
            build.node().parent().remove_child(build.node());
}

} // namespace Office
