/*
 * Drives the Scene through its public methods and checks items and groups, selection, colours,
 * default formats, lights, chart, observers, clipboard and the data slide in PowerPoint. Most
 * tests build a Scene with false, which stands alone; the DocumentScene tests use the scene owned
 * by a Context, whose changes reach a recording renderer and a view. Items move between an active
 * and a removed map, and groups follow their children both ways. Scheme colours, the clipboard and
 * the running PowerPoint are shared by the whole process, so small helpers set them and put them
 * back.
 */
#include "Server/model/Scene.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/desktop/Clipboard.h"
#include "Platform/office/AutomationServer.h"
#include "Server/model/Group.h"
#include "Server/model/Mementos.h"
#include "Server/model/SelectionItem.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/services/SceneChart.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/model/tests/support/TestItems.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/SimpleTextRtf.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace DmData;
using DmTest::TestItem;

namespace {

// Binds the items into a new grouped group of the scene, on its top level.
Group* MakeGroup(Scene& scene, std::initializer_list<DisplayItem*> children) {
    // The scene takes the group over with AddItem and deletes it along with its other contents, so
    // the returned pointer must not be deleted by a test.
    auto* group = new Group(&scene);
    scene.AddItem(group);
    int seq = 0;
    for (DisplayItem* child : children) {
        // An item inside a group must not be on the top level as well, or it would be listed
        // twice. The sequence number is set before the child goes in and follows the order of the
        // list, from 0 up.
        scene.EraseTopLevel(child);
        child->SetSeq(seq++);
        group->AddChild(child);
    }
    // Comes after the loop, when the group has all its children; the group then takes their place
    // on the top level.
    group->FinishGrouping();
    scene.AddTopLevel(group);
    return group;
}

// An ungrouped group kept for a later regroup.
Group* MakeUngroupedGroup(Scene& scene) {
    // It gets no children and FinishGrouping is not called, so the group is active and on the top
    // level but not grouped.
    auto* group = new Group(&scene);
    scene.AddItem(group);
    scene.AddTopLevel(group);
    return group;
}

// Keeps the order in which the group holds its children, because several tests check that a
// restored child returns to its old place.
std::vector<int> ChildIds(const Group& group) {
    std::vector<int> ids;
    for (DisplayItem* child : group.GetChildren())
        ids.push_back(child->GetId());
    return ids;
}

} // namespace

TEST(SceneItems, IdsStartAtZeroAndADuplicateIdLeavesTheFirstInPlace) {
    Scene scene(false);
    // Asking for an id uses it up, even if no item is ever made with it.
    EXPECT_EQ(0, scene.NewItemId());
    EXPECT_EQ(1, scene.NewItemId());

    TestItem* first = TestItem::Add(scene);
    // The scene refuses an item whose id is taken and does not become its owner, so the test has
    // to delete this one itself. Had the scene stored it, it would be deleted twice.
    auto second = std::make_unique<TestItem>(&scene, first->GetId());
    scene.AddItem(second.get());
    EXPECT_EQ(first, scene.FindItem(first->GetId()));
    EXPECT_EQ(1u, scene.GetActiveItems().size());

    scene.Reset();
    EXPECT_EQ(0, scene.NewItemId());
    EXPECT_TRUE(scene.GetActiveItems().empty());
}

TEST(SceneItems, RemoveAndRestoreMoveItemsBetweenTheMaps) {
    Scene scene(false);
    TestItem* a = TestItem::Add(scene);
    // Selected beforehand, so that the check after the removal shows that a removed item also
    // leaves the selection.
    scene.GetSelection().Select(a, false);

    scene.RemoveItem(42, true);          // not active: nothing
    scene.RestoreItem(a->GetId(), true); // not removed: nothing
    EXPECT_EQ(a, scene.FindItem(a->GetId()));

    a->RemoveFromScene(true);
    EXPECT_EQ(nullptr, scene.FindItem(a->GetId()));
    EXPECT_EQ(a, scene.FindRemovedItem(a->GetId()));
    EXPECT_TRUE(a->IsRemoved());
    EXPECT_TRUE(scene.GetTopLevelItems().empty());
    EXPECT_FALSE(scene.GetSelection().IsSelected(a));

    scene.RemoveItem(a->GetId(), true); // already removed: nothing
    // The same object comes back under its old id, both in the active map and on the top level.
    a->RestoreToScene(true);
    EXPECT_EQ(a, scene.FindItem(a->GetId()));
    EXPECT_FALSE(scene.IsRemovedItem(a->GetId()));
    EXPECT_EQ(1u, scene.GetTopLevelItems().count(a->GetId()));

    // Without fixing the parent the top level is left alone.
    scene.RemoveItem(a->GetId(), false);
    EXPECT_EQ(1u, scene.GetTopLevelItems().count(a->GetId()));
}

TEST(SceneGroups, RemovingTheLastChildRemovesTheEmptiedGroupsUpTheNesting) {
    Scene scene(false);
    TestItem* a = TestItem::Add(scene);
    Group* inner = MakeGroup(scene, {a});
    Group* outer = MakeGroup(scene, {inner});

    // Taking out a empties inner, taking out inner empties outer, and so outer goes too. All three
    // end up in the removed map and none is deleted, which is what makes restoring possible.
    a->RemoveFromScene(true);
    EXPECT_TRUE(scene.IsRemovedItem(inner->GetId()));
    EXPECT_TRUE(scene.IsRemovedItem(outer->GetId()));
    EXPECT_TRUE(scene.GetTopLevelItems().empty());
    EXPECT_TRUE(scene.GetActiveItems().empty());
    EXPECT_TRUE(scene.IsEmpty());

    // Restoring the child brings the groups back first, outermost first.
    a->RestoreToScene(true);
    EXPECT_EQ(inner, scene.FindItem(inner->GetId()));
    EXPECT_EQ(outer, scene.FindItem(outer->GetId()));
    EXPECT_EQ(std::vector<int>{inner->GetId()}, ChildIds(*outer));
    EXPECT_EQ(std::vector<int>{a->GetId()}, ChildIds(*inner));
    EXPECT_EQ(inner->GetId(), a->GetParentGroup());
    EXPECT_EQ(outer->GetId(), inner->GetParentGroup());
    // Only the outermost group may return to the top level; inner and a are reachable through it.
    EXPECT_EQ(ItemMap({{outer->GetId(), outer}}), scene.GetTopLevelItems());
    EXPECT_EQ(outer, scene.GetOutermostGroup(a));
}

TEST(SceneGroups, AGroupWithOtherChildrenStaysAndGetsItsChildBackInOrder) {
    Scene scene(false);
    TestItem* a = TestItem::Add(scene);
    TestItem* c = TestItem::Add(scene);
    Group* inner = MakeGroup(scene, {a});
    // The sequence numbers are 0 for inner and 1 for c. They decide the place of a restored child:
    // inner must come back in front of c and not at the end.
    Group* outer = MakeGroup(scene, {inner, c});

    // The removal goes up just as far as groups become empty. Outer still holds c, so it stops
    // there.
    a->RemoveFromScene(true);
    EXPECT_TRUE(scene.IsRemovedItem(inner->GetId()));
    EXPECT_EQ(outer, scene.FindItem(outer->GetId()));
    EXPECT_EQ(std::vector<int>{c->GetId()}, ChildIds(*outer));

    a->RestoreToScene(true);
    EXPECT_EQ((std::vector<int>{inner->GetId(), c->GetId()}), ChildIds(*outer));
    EXPECT_EQ(std::vector<int>{a->GetId()}, ChildIds(*inner));

    // Deleting the outer group takes its members along; undeleting brings
    // back the whole nesting.
    outer->Delete();
    // Deleting works downwards as well: inner and a are not direct members named in the call, yet
    // both must be in the removed map.
    for (DisplayItem* item : std::initializer_list<DisplayItem*>{a, c, inner, outer})
        EXPECT_TRUE(scene.IsRemovedItem(item->GetId())) << item->GetId();
    outer->Undelete(nullptr);
    for (DisplayItem* item : std::initializer_list<DisplayItem*>{a, c, inner, outer})
        EXPECT_EQ(item, scene.FindItem(item->GetId())) << item->GetId();
    EXPECT_EQ((std::vector<int>{inner->GetId(), c->GetId()}), ChildIds(*outer));
}

TEST(SceneGroups, OutermostGroupPath) {
    Scene scene(false);
    TestItem* a = TestItem::Add(scene);
    TestItem* loose = TestItem::Add(scene);
    Group* inner = MakeGroup(scene, {a});
    Group* outer = MakeGroup(scene, {inner});

    // An item with the outermost group around it, and the direct child of that group on the way to
    // the item. Without a surrounding group the first is null and the second is the item itself.
    struct Case {
        DisplayItem* item;
        Group* outermost;
        DisplayItem* child;
    };
    const Case cases[] = {
        {a, outer, inner},
        {inner, outer, inner},
        {outer, nullptr, outer},
        {loose, nullptr, loose},
    };
    for (const Case& c : cases) {
        // A value that is neither null nor a real group, so that the null expected in two cases
        // must have been written by the call. It is only compared, never followed.
        Group* outermost = reinterpret_cast<Group*>(1);
        DisplayItem* child = nullptr;
        scene.GetOutermostGroupPath(c.item, outermost, child);
        EXPECT_EQ(c.outermost, outermost) << c.item->GetId();
        EXPECT_EQ(c.child, child) << c.item->GetId();
    }
}

TEST(SceneTabOrder, StepsThroughTopLevelItemsAndGroupMembersWithoutWrapping) {
    Scene scene(false);
    TestItem* m1 = TestItem::Add(scene);
    TestItem* m2 = TestItem::Add(scene);
    TestItem* t0 = TestItem::Add(scene);
    // Passed with m2 first, so the sequence numbers run against the order in which the two were
    // created. The walk below still visits m1 before m2 going forward.
    Group* g = MakeGroup(scene, {m2, m1});
    MakeUngroupedGroup(scene);
    TestItem* t1 = TestItem::Add(scene);

    std::vector<DisplayItem*> forward;
    // A null start gives the first item, and null comes back after the last one. The limit of ten
    // ends the loop even if the walk began to wrap round, so an error shows up as a wrong list and
    // not as a hanging test.
    for (DisplayItem* item = scene.GetNextItem(nullptr); item && forward.size() < 10;
         item = scene.GetNextItem(item))
        forward.push_back(item);
    EXPECT_EQ((std::vector<DisplayItem*>{t0, g, m1, m2, t1}), forward);

    std::vector<DisplayItem*> backward;
    for (DisplayItem* item = scene.GetPreviousItem(nullptr); item && backward.size() < 10;
         item = scene.GetPreviousItem(item))
        backward.push_back(item);
    // Going backward reverses the members and the top level, but the group still comes before its
    // own members. The ungrouped group appears in neither direction.
    EXPECT_EQ((std::vector<DisplayItem*>{t1, g, m2, m1, t0}), backward);
}

TEST(SceneQueries, EmptinessIgnoresUngroupedGroups) {
    Scene scene(false);
    EXPECT_TRUE(scene.IsEmpty());
    // Such a group is active and on the top level, so counting the entries of either map would not
    // be enough to tell an empty scene.
    MakeUngroupedGroup(scene);
    MakeUngroupedGroup(scene);
    EXPECT_TRUE(scene.IsEmpty());
    TestItem* item = TestItem::Add(scene);
    EXPECT_FALSE(scene.IsEmpty());
    MakeGroup(scene, {item});
    EXPECT_FALSE(scene.IsEmpty());
}

TEST(SceneQueries, PicturesAndUsedNames) {
    Scene scene(false);
    TestItem* a = TestItem::Add(scene);
    TestItem* b = TestItem::Add(scene);
    EXPECT_FALSE(scene.ContainsPicture());
    // Two items share one picture and a mask has a name of its own, so the set must hold two names
    // from three uses. Names of masks are needed as much as those of pictures.
    a->pictureId = "logo";
    b->maskId = "mask";
    b->pictureId = "logo";
    EXPECT_TRUE(scene.ContainsPicture());
    std::set<std::string> names;
    scene.CollectUsedPictureNames(names);
    EXPECT_EQ((std::set<std::string>{"logo", "mask"}), names);

    auto top = scene.CollectTopLevelItems();
    EXPECT_EQ((ItemSet{a, b}), *top);
    EXPECT_FALSE(scene.ContainsTopLevelList());
    EXPECT_FALSE(scene.ContainsTopLevelSlide());
    EXPECT_TRUE(scene.HasNoChartOrSlide());
    EXPECT_FALSE(scene.IsListOnlyImage());
    EXPECT_EQ(nullptr, scene.GetList());
}

namespace {

// A colour read from a description: the scheme entry and the RGB value it
// had when saved.
Color StoredSchemeColor(int index, const char* stored) {
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadXml(std::string("<C color=\"") + stored + "\" colorSchemeIndex=\"" +
                            std::to_string(index) + "\"/>"));
    Color c;
    c.ReadXml(doc.DocumentElement());
    return c;
}

// Sets the scheme for the life of the object. The table is static and would otherwise carry over
// into later tests, and the destructor clears it also when an assertion ends the test early.
struct SchemeTable {
    explicit SchemeTable(std::vector<COLORREF> colors) {
        SchemeColorTable::SetSchemeColors(std::move(colors));
    }
    ~SchemeTable() { SchemeColorTable::Clear(); }
};

} // namespace

TEST(SceneSchemeColors, OnlySchemeColorsThatChangedAreUpdated) {
    // The indexes count from 1: entry 2 is 0x112233 and equals its stored value, entry 3 is now 9,
    // 9, 9 and differs from the stored 0x445566. Index 8 lies beyond the three entries and cannot
    // be resolved.
    SchemeTable table({MakeRgb(1, 1, 1), MakeRgb(0x11, 0x22, 0x33), MakeRgb(9, 9, 9)});
    Scene scene(false);

    struct Case {
        const char* name;
        Color color;
        bool useDefault;
        bool changed;
    };
    Case cases[] = {
        {"rgb", Color(MakeRgb(5, 6, 7)), false, false},
        {"none", Color(), true, false},
        {"scheme unchanged", StoredSchemeColor(2, "#112233"), false, false},
        {"scheme changed, stored value", StoredSchemeColor(3, "#445566"), false, true},
        {"scheme changed, default scheme", StoredSchemeColor(3, "#445566"), true, true},
        {"unresolved scheme", StoredSchemeColor(8, "#445566"), false, false},
    };
    for (Case& c : cases) {
        // Taken before the call, since the colour is updated in place. An unchanged colour must
        // keep its value, not merely return false.
        const COLORREF before = c.color.GetRgb();
        EXPECT_EQ(c.changed, scene.UpdateSchemeColor(c.useDefault, c.color)) << c.name;
        if (!c.changed) {
            EXPECT_EQ(before, c.color.GetRgb()) << c.name;
            continue;
        }
        // A changed scheme colour becomes a fixed one and loses its link to the scheme. With the
        // first argument false it takes the value stored in the description; for the default
        // scheme the test does not fix the value.
        EXPECT_FALSE(c.color.IsSchemeBased()) << c.name;
        if (!c.useDefault) {
            EXPECT_EQ(MakeRgb(0x44, 0x55, 0x66), c.color.GetRgb()) << c.name;
        }
    }

    // Now the same rule for the colours an item holds: fill has changed and becomes RGB, while
    // font still agrees with the scheme and must stay linked to it.
    TestItem* item = TestItem::Add(scene);
    item->fill = StoredSchemeColor(3, "#445566");
    item->line = Color(MakeRgb(1, 2, 3));
    item->font = StoredSchemeColor(2, "#112233");
    scene.UpdateSchemeColors(false);
    EXPECT_EQ(Color::KindRgb, item->fill.GetKind());
    EXPECT_EQ(MakeRgb(0x44, 0x55, 0x66), item->fill.GetRgb());
    EXPECT_EQ(Color::KindScheme, item->font.GetKind());
}

TEST(SceneDefaults, TextFormatIsArial18WithTheFullMask) {
    Scene scene(false);
    CHARFORMAT cf;
    EXPECT_EQ(Scene::DefaultCharFormatMask, scene.GetDefaultCharFormat(cf));
    EXPECT_EQ(CharFormatSize, cf.cbSize);
    EXPECT_STREQ("Arial", cf.szFaceName);
    // Heights count in twentieths of a point, so 360 is 18 points.
    EXPECT_EQ(360, cf.yHeight);
    EXPECT_EQ(0u, cf.dwEffects);

    // Only the attributes of the given mask change.
    CHARFORMAT bold;
    bold.cbSize = CharFormatSize;
    // Only bold is named in the mask. The height 999 and the other face name are there to show
    // that fields outside the mask are ignored.
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    bold.yHeight = 999;
    std::strcpy(bold.szFaceName, "Courier New");
    scene.SetDefaultCharFormat(bold);
    EXPECT_EQ(Scene::DefaultCharFormatMask, scene.GetDefaultCharFormat(cf));
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    EXPECT_STREQ("Arial", cf.szFaceName);
    EXPECT_EQ(360, cf.yHeight);
}

TEST(SceneDefaults, TextFormatIsResolvedFromTheDescriptionsRtf) {
    Scene scene(false);
    // The scene is given RTF and works out the format from it: face and size of the text, 24
    // points giving 24 * 20 = 480. The mask is the full one again, whatever the RTF sets.
    scene.SetDefaultTextFormatRtf(SimpleTextRtf("x", "Courier New", 24, 0));
    CHARFORMAT cf;
    scene.GetDefaultCharFormat(cf);
    EXPECT_STREQ("Courier New", cf.szFaceName);
    EXPECT_EQ(480, cf.yHeight);
    EXPECT_EQ(Scene::DefaultCharFormatMask, cf.dwMask);
}

TEST(SceneDefaults, ShapeAndConnectorPropertiesAreFilledOnFirstUse) {
    Scene scene(false);
    // The first call fills in the defaults and returns a reference to the scene's own object, so
    // later setters act on the scene.
    DisplayProperties& shape = scene.GetDefaultShapeProperties();
    EXPECT_EQ(Color::KindScheme, shape.GetFillColor().GetKind());
    EXPECT_EQ(5, shape.GetFillColor().GetSchemeIndex());
    EXPECT_TRUE(shape.GetLineColor().IsNone());
    EXPECT_EQ(2, shape.GetFontColor().GetSchemeIndex());
    EXPECT_EQ(1, shape.GetMask());

    const COLORREF cyan = MakeRgb(0, 255, 255);
    DisplayProperties& connector = scene.GetDefaultConnectorProperties();
    EXPECT_EQ(10.0, connector.GetLineWidth());
    EXPECT_EQ(cyan, connector.GetFillColor().GetRgb());
    EXPECT_EQ(cyan, connector.GetLineColor().GetRgb());
    EXPECT_DOUBLE_EQ(0.2, connector.GetTransparency());
    EXPECT_EQ(0u, connector.GetFontColor().GetRgb());
    // The value 0 is plain black and does not by itself show that a colour was given, hence the
    // second check.
    EXPECT_TRUE(connector.GetFontColor().IsSet());
    EXPECT_EQ(0, connector.GetMask());

    // Later changes stay; only the shape defaults are marked changed.
    EXPECT_FALSE(scene.GetDefaultShapePropertiesChanged());
    // One source for both copies below, so the changed flag is the difference that matters:
    // copying the line to the connector defaults leaves it alone, copying it to the shape defaults
    // sets it.
    DisplayProperties source(0);
    source.SetLineColor(Color(MakeRgb(1, 2, 3)));
    source.SetLineWidth(4.0);
    source.SetEndArrowheadStyle(2);
    scene.SetDefaultConnectorLine(source);
    EXPECT_FALSE(scene.GetDefaultShapePropertiesChanged());
    EXPECT_EQ(4.0, scene.GetDefaultConnectorProperties().GetLineWidth());
    EXPECT_EQ(2, scene.GetDefaultConnectorProperties().GetEndArrowheadStyle());
    scene.SetDefaultShapeLine(source);
    EXPECT_TRUE(scene.GetDefaultShapePropertiesChanged());
    EXPECT_EQ(MakeRgb(1, 2, 3), scene.GetDefaultShapeProperties().GetLineColor().GetRgb());
    EXPECT_EQ(4.0, scene.GetDefaultShapeProperties().GetLineWidth());
}

TEST(SceneDefaults, PropertiesFromADescriptionAreKept) {
    Scene scene(false);
    DisplayProperties read(1);
    read.SetFillColor(Color(MakeRgb(7, 7, 7)));
    // Set before the first use on purpose. The getter must find the properties ready and not write
    // the built-in ones over them.
    scene.EstablishDefaultShapeProperties(read);
    EXPECT_EQ(MakeRgb(7, 7, 7), scene.GetDefaultShapeProperties().GetFillColor().GetRgb());
    // Reset forgets them.
    scene.Reset();
    // After the reset the next use fills in the built-in defaults again, with scheme entry 5 as
    // the fill.
    EXPECT_EQ(5, scene.GetDefaultShapeProperties().GetFillColor().GetSchemeIndex());
}

TEST(SceneLights, DefaultsAndIndexesOutsideTheFourLights) {
    Scene scene(false);
    EXPECT_EQ(0.75, scene.GetAmbientLightStrength());
    const double strengths[] = {0.3, 0.0, 0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(strengths[i], scene.GetLightStrength(i));
        double x, y, z;
        scene.GetLightDirection(i, x, y, z);
        EXPECT_EQ(0.0, x);
        EXPECT_EQ(-0.4, y);
        EXPECT_EQ(1.0, z);
    }
    // Valid indexes are 0 to 3. Writing to another one does nothing and reading gives zeros; -1
    // and 4 test the two edges, the large ones a plain memory access far away.
    for (int bad : {-1, 4, 1000, -100000}) {
        scene.SetLightStrength(bad, 9.0);
        scene.SetLightDirection(bad, 9, 9, 9);
        EXPECT_EQ(0.0, scene.GetLightStrength(bad)) << bad;
        // Start at 5, so that a sum of 0 means that all three were written.
        double x = 5, y = 5, z = 5;
        scene.GetLightDirection(bad, x, y, z);
        EXPECT_EQ(0.0, x + y + z) << bad;
    }
    // Shows that the writes with bad indexes did not land in one of the real lights.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(strengths[i], scene.GetLightStrength(i));
}

TEST(SceneLights, LightingMementoRoundTrip) {
    Scene scene(false);
    scene.SetLightStrength(2, 0.5);
    scene.SetLightDirection(3, 1, 2, 3);
    // Taken after the two changes above, so it must hold these values and not the defaults. The
    // ambient strength is still 0.75 here and is saved with the lights.
    std::unique_ptr<LightingMemento> saved = scene.CreateLightingMemento();
    EXPECT_EQ(nullptr, saved->CreateFor(nullptr));

    scene.SetAmbientLightStrength(0.1);
    scene.SetLightStrength(2, 0.0);
    scene.SetLightDirection(3, 0, 0, 0);
    // All three values were overwritten just before, so each check below proves that its part came
    // from the memento.
    scene.RestoreLightingMemento(*saved);
    EXPECT_EQ(0.75, scene.GetAmbientLightStrength());
    EXPECT_EQ(0.5, scene.GetLightStrength(2));
    double x, y, z;
    scene.GetLightDirection(3, x, y, z);
    EXPECT_EQ(3.0, z);
}

namespace {

// A chart that does nothing but note its own deletion, which makes the moment and the order of
// deletion visible to the tests.
struct CountedChart : SceneChart {
    explicit CountedChart(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    ~CountedChart() override { log_.push_back("delete chart " + name_); }
    XmlElement WriteXml(XmlDocument& doc, std::string_view name) const override {
        return doc.CreateElement(name);
    }
    void Generate(Scene&) override {}
    std::string GetTypeName() const override { return "counted"; }
    // A reference that the destructor writes to, so the vector must outlive the chart. The tests
    // therefore declare the log before the scene.
    std::vector<std::string>& log_;
    std::string name_;
};

} // namespace

TEST(SceneChart, SetChartDeletesTheChartItHeld) {
    std::vector<std::string> log;
    {
        // The block ends the scene's life before the last check, so that the deletion of the third
        // chart by the scene's destructor can be seen.
        Scene scene(false);
        EXPECT_FALSE(scene.HasChart());
        scene.SetChart(std::make_unique<CountedChart>(log, "first"));
        EXPECT_TRUE(scene.HasChart());
        EXPECT_FALSE(scene.HasNoChartOrSlide());
        scene.SetChart(std::make_unique<CountedChart>(log, "second"));
        EXPECT_EQ(std::vector<std::string>{"delete chart first"}, log);
        // Null is allowed: it deletes the second chart and leaves the scene without one, which
        // brings the log to two entries.
        scene.SetChart(nullptr);
        EXPECT_EQ(2u, log.size());
        scene.SetChart(std::make_unique<CountedChart>(log, "third"));
    }
    EXPECT_EQ("delete chart third", log.back());
}

TEST(SceneContents, ClearContentsDeletesActiveThenRemovedItemsThenTheChart) {
    std::vector<std::string> log;
    Scene scene(false);
    TestItem* a = TestItem::Add(scene);
    TestItem* b = TestItem::Add(scene);
    TestItem* c = TestItem::Add(scene);
    // The ids are 0, 1 and 2 in the order of creation, and each item will write its id to the log
    // when deleted.
    for (TestItem* item : {a, b, c})
        item->log = &log;
    scene.SetChart(std::make_unique<CountedChart>(log, "chart"));
    scene.GetSelection().Select(c, false);
    // Moves item 0 to the removed map. It is deleted after the active items 1 and 2 although its
    // id is the smallest, which is how the expected log tells the two maps apart.
    a->RemoveFromScene(true);

    scene.ClearContents();
    EXPECT_EQ((std::vector<std::string>{"delete 1", "delete 2", "delete 0", "delete chart chart"}), log);
    EXPECT_TRUE(scene.GetSelection().IsEmpty());
    EXPECT_TRUE(scene.GetTopLevelItems().empty());
    EXPECT_TRUE(scene.GetRemovedItems().empty());
    EXPECT_FALSE(scene.HasChart());
}

TEST(SceneContents, ResetKeepsTheTextRtfAndTargetOffsetAndResetsCamerasAndAnimation) {
    Scene scene(false);
    // This text and the target offset are the two things that Reset must leave alone; the settings
    // made after them must all return to their defaults.
    scene.SetDefaultTextFormatRtf("{\\rtf1 x}");
    scene.SetTargetOffset(3, 4);
    scene.GetCamera().SetRoll(10);
    scene.GetBaseCamera().SetTilt(5);
    scene.GetAnimationEffect().SetType(SpinUp);
    scene.SetAutosize(true);
    scene.SetDraftQuality(true);
    scene.SetBackgroundColor(true, MakeRgb(1, 2, 3));
    scene.Reset();
    EXPECT_EQ("{\\rtf1 x}", scene.GetDefaultTextFormatRtf());
    double x, y;
    scene.GetTargetOffset(x, y);
    EXPECT_EQ(3.0, x);
    EXPECT_TRUE(scene.GetCamera() == Camera());
    EXPECT_TRUE(scene.GetBaseCamera() == Camera());
    EXPECT_FALSE(scene.GetAnimationEffect().IsEnabled());
    EXPECT_FALSE(scene.GetAutosize());
    EXPECT_FALSE(scene.IsDraftQuality());
    // Without a background colour the getter returns false and leaves the variable untouched, so
    // 77 must still be there.
    COLORREF color = 77;
    EXPECT_FALSE(scene.GetBackgroundColor(color));
    EXPECT_EQ(77u, color);
    EXPECT_TRUE(scene.GetTransparentBackground());
}

namespace {

// Counts the calls and draws nothing; a test makes one change at a time and compares the number.
class CountingView : public DmView::EditorView {
public:
    void BackgroundChanged() override { ++changes; }
    int changes = 0;
};

// Gives each test a Context with its own scene and recording services. The order of the members
// matters: the context is built from the fixture and destroyed before it, and scene and log are
// references into the two.
struct DocumentScene : ::testing::Test {
    DmTest::ContextFixture fixture;
    DmControl::Context context{fixture.MakeServices()};
    Scene& scene = *context.GetScene();
    DmTest::EventLog& log = fixture.log;
    // Kept from the other test programs that share the user's clipboard.
    Desktop::MemoryClipboard clipboard;
    // Building the context may already have written to the log, so it is emptied to let each test
    // start from nothing. The clipboard is replaced here, before any test body can copy.
    void SetUp() override {
        log.clear();
        Desktop::SetSystemClipboard(&clipboard);
    }
    // The clipboard is a member of the fixture, so the system pointer must let go of it before it
    // is destroyed.
    void TearDown() override { Desktop::SetSystemClipboard(nullptr); }
};

} // namespace

TEST_F(DocumentScene, RegistersItemsWithTheRenderer) {
    TestItem* a = TestItem::Add(scene);
    TestItem::Add(scene);
    a->RemoveFromScene(true);
    a->RestoreToScene(true);
    scene.Reset();
    // Restoring registers the item again, which gives the third "add item". Reset sends one call
    // for all items instead of one for each.
    EXPECT_EQ((DmTest::EventLog{"add item", "add item", "remove item", "add item", "remove all items",
                                "selection clear"}),
              log);

    // A scene of its own never reaches the renderer.
    log.clear();
    Scene temporary(false);
    // The scene is given a context, so the silence checked below cannot be explained by a missing
    // one.
    temporary.SetContext(&context);
    TestItem::Add(temporary)->RemoveFromScene(true);
    temporary.ClearContents();
    EXPECT_TRUE(log.empty());
}

namespace {

// Writes each notification with its own name in front, so that the logs of two observers can be
// told apart. It reads the item's id during the call, which means an item must still exist when
// its removal is announced.
class LoggingObserver : public SceneObserver {
public:
    explicit LoggingObserver(std::string name) : name_(std::move(name)) {}
    void ItemAdded(DisplayItem* item) override { Log("add", item); }
    void ItemRemoved(DisplayItem* item) override { Log("remove", item); }
    void AllItemsRemoved() override { log.push_back(name_ + " all items"); }
    void SelectionAdded(SelectionItem* s) override { log.push_back(name_ + " select " + Id(s->GetItem())); }
    void SelectionRemoved(SelectionItem* s) override {
        log.push_back(name_ + " deselect " + Id(s->GetItem()));
    }
    void AllSelectionsRemoved() override { log.push_back(name_ + " no selection"); }
    DmTest::EventLog log;

private:
    static std::string Id(DisplayItem* item) { return std::to_string(item->GetId()); }
    void Log(const char* what, DisplayItem* item) { log.push_back(name_ + " " + what + " " + Id(item)); }
    std::string name_;
};

} // namespace

TEST(SceneObservers, HearItemAndSelectionChangesInOrderUntilDetached) {
    LoggingObserver first("1"), second("2"); // outlive the scene they watch
    Scene scene(false);
    scene.AttachObserver(&first);
    scene.AttachObserver(&second);
    scene.AttachObserver(&first); // once is enough
    TestItem* a = TestItem::Add(scene);
    TestItem* b = TestItem::Add(scene);
    // Kept as text now, because ClearContents deletes the items before the logs are compared.
    const std::string ia = std::to_string(a->GetId()), ib = std::to_string(b->GetId());
    scene.GetSelection().ToggleItem(a);
    scene.GetSelection().ToggleItem(b);
    scene.GetSelection().Deselect(a);
    // Observers hear a refresh as a full clearing followed by the items still selected: "no
    // selection", then "select" for b alone, as a was deselected just before.
    scene.GetSelection().Refresh();
    // From here on the second log must stop, while the first goes on with the removal of b and the
    // clearing.
    scene.DetachObserver(&second);
    scene.RemoveItem(b->GetId(), true); // deselected first
    // Item a is still active and goes away here, but it is reported only by the single "all items"
    // and gets no "remove" of its own.
    scene.ClearContents();
    EXPECT_EQ((DmTest::EventLog{"1 add " + ia, "1 add " + ib, "1 select " + ia, "1 select " + ib,
                                "1 deselect " + ia, "1 no selection", "1 select " + ib, "1 deselect " + ib,
                                "1 remove " + ib, "1 all items"}),
              first.log);
    EXPECT_EQ((DmTest::EventLog{"2 add " + ia, "2 add " + ib, "2 select " + ia, "2 select " + ib,
                                "2 deselect " + ia, "2 no selection", "2 select " + ib}),
              second.log);
}

TEST_F(DocumentScene, BackgroundChangesReachTheView) {
    scene.SetBackgroundColor(true, MakeRgb(1, 2, 3)); // no view yet
    CountingView view;
    context.SetView(&view);
    scene.SetBackgroundColor(true, MakeRgb(4, 5, 6));
    scene.SetTransparentBackground(false);
    // One call for the colour and one for the transparency; the change made before the view was
    // set is not delivered later.
    EXPECT_EQ(2, view.changes);
    COLORREF color = 0;
    EXPECT_TRUE(scene.GetBackgroundColor(color));
    EXPECT_EQ(MakeRgb(4, 5, 6), color);
    // The view is local to this test while the context lives on in the fixture, so the pointer has
    // to be taken back before the view is destroyed.
    context.SetView(nullptr);
}

TEST_F(DocumentScene, PastesStepFurtherEachTimeAfterACopyAndStartInPlaceAfterACut) {
    TestItem* item = TestItem::Add(scene);
    item->center = Vertex(10, 10, 0);
    // Holds because SetUp installed a fresh, empty clipboard; with the user's own the answer would
    // depend on what was copied last.
    EXPECT_FALSE(scene.CanPaste());

    scene.CopyToClipboard(ItemSet{item}, false);
    EXPECT_TRUE(scene.CanPaste());
    std::vector<Vertex> centers;
    // Each paste goes 50 to the right and 30 down from the one before. Starting at (10, 10) this
    // gives (60, 40), (110, 70) and (160, 100), so the steps add up instead of covering the last
    // copy.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(scene.Paste());
        ASSERT_EQ(1, scene.GetSelection().GetCount());
        ItemSet pasted;
        // The pasted item is found through the selection, which after a paste holds exactly the
        // new copy.
        scene.GetSelection().GetItems(pasted, true, true);
        auto* copy = dynamic_cast<TestItem*>(*pasted.begin());
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(copy, scene.FindItem(copy->GetId()));
        EXPECT_EQ(1u, scene.GetTopLevelItems().count(copy->GetId()));
        centers.push_back(copy->center);
    }
    // The test renderer unprojects window points to themselves.
    EXPECT_EQ((std::vector<Vertex>{Vertex(60, 40, 0), Vertex(110, 70, 0), Vertex(160, 100, 0)}), centers);

    // True makes it a cut. The steps counted so far are dropped, and the first paste lands where
    // the item was.
    scene.CopyToClipboard(ItemSet{item}, true);
    scene.Paste();
    ItemSet pasted;
    scene.GetSelection().GetItems(pasted, true, true);
    EXPECT_EQ(Vertex(10, 10, 0), dynamic_cast<TestItem*>(*pasted.begin())->center);

    scene.ClearSelectionAndPasteOffset();
    EXPECT_TRUE(scene.GetSelection().IsEmpty());
}

namespace {

// Starts an automation server in the test process and connects to it as a client. The server must
// be declared first, since app looks it up among the running objects when it is constructed.
struct DataSlide : ::testing::Test {
    Office::AutomationServer::Running running =
        Office::AutomationServer::Start(std::make_shared<Office::Application>());
    PptApplication app{Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application")};
    Scene scene{false};
};

} // namespace

TEST_F(DataSlide, NothingWithoutAPresentation) {
    EXPECT_TRUE(scene.FindDataSlide().IsEmpty());
    EXPECT_TRUE(scene.CreateDataSlide().IsEmpty());
    // These two return nothing to check; the test asks only that they get through without a
    // presentation.
    scene.LoadDataSlidePictures();
    scene.StoreNewPictures();
}

TEST_F(DataSlide, CreatedAtTheEndHiddenAndFoundByName) {
    PptPresentation pres = app.GetPresentations().Add(-1);
    pres.GetSlides().Add(1, 12);
    // Looking for the data slide must not create one, even with a presentation open.
    EXPECT_TRUE(scene.FindDataSlide().IsEmpty());

    PptSlide created = scene.CreateDataSlide();
    ASSERT_FALSE(created.IsEmpty());
    EXPECT_EQ("DioramixDataSlide", created.GetName());
    // The presentation already has one slide, so the new one at the end is number 2.
    EXPECT_EQ(2, created.GetSlideIndex());
    PptShape notice = created.GetShapes().GetItem(1L);
    // Only the first 20 characters are compared, so the rest of the notice may differ from the
    // resource string.
    EXPECT_EQ(DmControl::LoadResourceString(59400).substr(0, 20),
              notice.GetTextFrame().GetTextRange().GetText().substr(0, 20));

    PptSlide found = scene.FindDataSlide();
    ASSERT_FALSE(found.IsEmpty());
    EXPECT_EQ(created.GetSlideID(), found.GetSlideID());
}

TEST_F(DataSlide, ASlideWithTheDataTitleIsFoundAndRenamed) {
    PptPresentation pres = app.GetPresentations().Add(-1);
    PptSlides slides = pres.GetSlides();
    slides.Add(1, 12);
    PptSlide titled = slides.Add(2, 1); // title layout
    ASSERT_NE(0, titled.GetShapes().GetHasTitle());
    // The title has different capitals and an extra word, and is still recognised. The slides
    // before and after it make sure that the title decides and not the position.
    titled.GetShapes().GetTitle().GetTextFrame().GetTextRange().SetText("DIORAMIX DATA slide");
    slides.Add(3, 12);

    PptSlide found = scene.FindDataSlide();
    ASSERT_FALSE(found.IsEmpty());
    EXPECT_EQ(titled.GetSlideID(), found.GetSlideID());
    // Finding it by title also gives the slide its fixed name, so the next search can go by name.
    EXPECT_EQ("DioramixDataSlide", found.GetName());
}

TEST_F(DataSlide, NewTextTakesTheBodyFontOfTheSlideMaster) {
    PptPresentation deck = app.GetPresentations().Add(-1);
    const PptTextRange body = deck.GetSlideMaster().GetShapes().GetItem(2L).GetTextFrame().GetTextRange();
    body.SetText("Body text");
    body.GetFont().SetName("Liberation Serif");
    // A broken size on purpose: the fraction is dropped before the conversion to twentieths,
    // giving 28 * 20 = 560 and not 572 or 580.
    body.GetFont().SetSize(28.6f);

    // Created only now, when the presentation and its master font exist. The scene of the fixture
    // was built before there was a presentation.
    Scene withPresentation(false);
    CHARFORMAT cf;
    withPresentation.GetDefaultCharFormat(cf);
    EXPECT_STREQ("Liberation Serif", cf.szFaceName);
    EXPECT_EQ(28 * 20, cf.yHeight);
}

TEST_F(DocumentScene, ScreenBoundsCoverEveryBoxCornerAndTheConnectorsEnds) {
    Desktop::Rect bounds;
    EXPECT_FALSE(scene.GetScreenBounds(bounds));

    // The test renderer projects (x, y, z) to the pixel (x, y).
    TestItem* box = TestItem::Add(scene);
    // The three vectors reach from the centre to the sides, so the corners lie at 10 +- 4 +- 0 +-
    // 2 across and 20 +- 1 +- 3 +- 0 down. That gives 4 to 16 and 16 to 24; the 5 in z has no
    // effect in this projection.
    box->center = Vertex(10, 20, 0);
    box->right = Vertex(4, 1, 0);
    box->up = Vertex(0, 3, 0);
    box->depth = Vertex(2, 0, 5);
    ASSERT_TRUE(scene.GetScreenBounds(bounds));
    EXPECT_EQ((Desktop::Rect{4, 16, 16, 24}), bounds);

    DmData::Area a, b;
    // The ends lie at (-7, 30) and (12, 2). Together with the box, the left and bottom edges come
    // from the first, the top from the second, and the right edge stays at the box's 16, because
    // 12 is smaller.
    a.MoveBy(Vertex(-7, 30, 0));
    b.MoveBy(Vertex(12, 2, 0));
    auto* connector = new DmData::Connector(&scene, 1, {&a, &b});
    scene.AddItem(connector);
    scene.AddTopLevel(connector);
    ASSERT_TRUE(scene.GetScreenBounds(bounds));
    EXPECT_EQ((Desktop::Rect{-7, 2, 16, 30}), bounds);
}

TEST_F(DocumentScene, TheTargetOffsetMovesNothingWithoutAnAutosizedPictureAndPowerPoint) {
    const DmData::Matrix before = scene.GetCamera().GetModelViewMatrix();
    // Two separate reasons for doing nothing: first there is an offset but the picture is not
    // autosized, then it is autosized but the offset is zero. The camera's matrix must be the same
    // after both calls.
    scene.SetTargetOffset(12.0, -8.0);
    scene.ApplyTargetOffset();
    scene.SetAutosize(true);
    scene.SetTargetOffset(0.0, 0.0);
    scene.ApplyTargetOffset();
    EXPECT_EQ(before, scene.GetCamera().GetModelViewMatrix());
}
