// Slides and shapes copied between presentations without the clipboard, on
// decks made by other tools.
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/tests/OfficeTestSupport.h"

#include <set>

using namespace OfficeTest;

namespace {

// Runs InsertCopy through the automation interface on throwaway copies of sample decks, then
// checks the result twice: live through dispatch objects, and again after a save by reading the
// file's package parts. The fixture starts one application that both the target and the library
// presentation live in, so a copy crosses presentations but not processes. In the two tests that
// copy between decks, a marker shape is put on the shape clipboard first and pasted last, which
// shows whether InsertCopy touched it. Those tests also close the library before saving the
// target, so what is saved has to stand without its source.
const std::filesystem::path Decks =
    std::filesystem::path(DM_SOURCE_DIR) / "Platform/office/host/tests/testdata";

// The order of the members matters: they are initialised top to bottom, so the server starts from
// a model that exists and app is taken from a server that runs.
struct DirectCopy : ::testing::Test {
    std::filesystem::path dir = TempDir();
    std::shared_ptr<Office::Application> model = std::make_shared<Office::Application>();
    Office::AutomationServer::Running running = Office::AutomationServer::Start(model);
    Dispatch app = running.application;

    void TearDown() override { std::filesystem::remove_all(dir); }
    Dispatch Open(const std::filesystem::path& p, bool withWindow = true) {
        Dispatch pres = Obj(app, {"Presentations"});
        return pres.Wrap(pres.Call("Open", {Variant::Text(p.string()), Variant::Long(1), Variant::Long(0),
                                            Variant::Long(withWindow ? 1 : 0)}));
    }
    // Works on a copy in the test's own folder, so the sample decks stay unchanged. The copy keeps
    // the deck's file name, and an earlier copy of that name is overwritten.
    Dispatch OpenCopy(const char* deck, bool withWindow = true) {
        const auto copy = dir / deck;
        std::filesystem::copy_file(Decks / deck, copy, std::filesystem::copy_options::overwrite_existing);
        return Open(copy, withWindow);
    }
    // The presentation passed in is closed here, so callers assign the result back to their
    // variable. Reading from the reopened one shows what reached the file rather than what was
    // still in memory.
    Dispatch SaveAndReopen(Dispatch& pres, const char* name) {
        const auto path = dir / name;
        pres.Call("SaveAs", {Variant::Text(path.string())});
        pres.Call("Close");
        return Open(path);
    }
    static Dispatch Slide(const Dispatch& pres, int i) {
        return Item(Obj(pres, {"Slides"}), Variant::Long(i));
    }
    static Dispatch Shapes(const Dispatch& pres, int i) { return Obj(Slide(pres, i), {"Shapes"}); }
    // Automation collections count from 1, so the loop runs up to and including Count. Names come
    // in the order of the collection, which lets a comparison check order as well as content.
    static std::vector<std::string> Names(const Dispatch& shapes) {
        std::vector<std::string> names;
        for (int i = 1; i <= shapes.Get("Count").ToLong(); ++i)
            names.push_back(Item(shapes, Variant::Long(i)).Get("Name").ToText());
        return names;
    }
    // A shape on the shape clipboard, to see that it stays there.
    Dispatch PutOnClipboard(Dispatch& pres) {
        // The new slide goes in at index 1 and moves the deck's own slides down by one, so the
        // deck's first slide is slide 2 afterwards. Tests take their counts and name lists after
        // this call. The shapes of the new slide are returned so that a later Paste has a place to
        // land.
        Dispatch slides = Obj(pres, {"Slides"});
        Dispatch shapes =
            Obj(slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)})), {"Shapes"});
        Dispatch box =
            shapes.Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Long(10), Variant::Long(10),
                                                 Variant::Long(50), Variant::Long(50)}));
        box.Put("Name", Variant::Text("On the clipboard"));
        box.Call("Copy");
        return shapes;
    }
};

} // namespace

TEST_F(DirectCopy, SlidesArriveAtTheirIndexWithChartsOfTheirOwnAndALayoutOfTheTarget) {
    Dispatch target = OpenCopy("suite-deck.pptx");
    Dispatch library = OpenCopy("chart-deck.pptx", false);
    Dispatch scratch = PutOnClipboard(target);
    const int before = Obj(target, {"Slides"}).Get("Count").ToLong();
    // Read now because the library is closed before these names are compared with the saved
    // target.
    const auto second = Names(Shapes(library, 2)), third = Names(Shapes(library, 3));
    Dispatch slides = Obj(target, {"Slides"});
    Dispatch range =
        slides.Wrap(slides.Call("InsertCopy", {Slide(library, 2).AsArgument(), Variant::Long(2)}));
    ASSERT_EQ(1, range.Get("Count").ToLong());
    EXPECT_EQ(2, Item(range, Variant::Long(1)).Get("SlideIndex").ToLong());
    // Inserted behind the first copy, so that one stays at index 2 and the two can be checked at
    // fixed places later.
    slides.Call("InsertCopy", {Slide(library, 3).AsArgument(), Variant::Long(3)});
    // Two copies are in by now, so the deck has before + 2 slides and before + 3 would still
    // append. With before = 5 there are 7 slides, 8 is the end and 9 leaves a gap, which must be
    // refused.
    EXPECT_THROW(slides.Call("InsertCopy", {Slide(library, 3).AsArgument(), Variant::Long(before + 4)}),
                 Automation::DispatchException);
    // A collection of shapes is not a slide, so the type of the argument is checked even though
    // the index is valid.
    EXPECT_THROW(slides.Call("InsertCopy", {Shapes(library, 2).AsArgument(), Variant::Long(1)}),
                 Automation::DispatchException);
    // The shape clipboard keeps what the user put there.
    EXPECT_EQ(std::vector<std::string>{"On the clipboard"}, Names(scratch.Wrap(scratch.Call("Paste"))));
    library.Call("Close");

    target = SaveAndReopen(target, "target.pptx");
    // Also shows that the two refused calls left no slide behind.
    ASSERT_EQ(before + 2, Obj(target, {"Slides"}).Get("Count").ToLong());
    EXPECT_EQ(second, Names(Shapes(target, 2)));
    EXPECT_EQ(third, Names(Shapes(target, 3)));
    // Each chart has parts of its own, the workbook behind it included; the
    // slides have a layout of the target and no notes.
    auto saved = Office::Presentation::Open((dir / "target.pptx").string());
    Office::Package& pkg = saved->Pkg();
    std::set<std::string> charts;
    for (int i : {2, 3}) {
        const std::string part = saved->SlideAt(i)->PartName();
        const std::string chart = pkg.TargetOfType(
            part, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart");
        ASSERT_TRUE(pkg.Has(chart)) << i;
        charts.insert(chart);
        const std::string workbook = pkg.TargetOfType(
            chart, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/package");
        EXPECT_TRUE(pkg.Has(workbook)) << chart;
        EXPECT_TRUE(saved->SlideAt(i)->Root().select_node(".//c:chart[@r:id!='']")) << i;
        ASSERT_TRUE(saved->SlideAt(i)->Parent()) << i;
        EXPECT_EQ(Office::SlideKind::Layout, saved->SlideAt(i)->Parent()->Kind());
        EXPECT_EQ("", pkg.TargetOfType(part, Office::RelType::NotesSlide));
    }
    // A set drops duplicates, so a chart part shared by both slides would give 1 here.
    EXPECT_EQ(2u, charts.size());
}

TEST_F(DirectCopy, ShapesKeepTagsAndPicturesAndTheClipboardKeepsItsShapes) {
    Dispatch target = OpenCopy("suite-deck.pptx");
    Dispatch library = OpenCopy("generated-deck.pptx", false);
    Dispatch scratch = PutOnClipboard(target);
    Dispatch source = Shapes(library, 3);
    Dispatch label = Item(Shapes(library, 2), Variant::Text("Label"));
    // Set on the library's shape before it is copied, so the tag has to travel with the copy.
    Obj(label, {"Tags"}).Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text("<Dioramix/>")});
    Dispatch shapes = Shapes(target, 2);
    const auto before = Names(shapes);
    // The single shape is copied before the whole range, so its copy comes directly after the
    // shapes the slide already had. The tag check below finds it by that position.
    Dispatch one = shapes.Wrap(shapes.Call("InsertCopy", {label.AsArgument()}));
    Dispatch all = shapes.Wrap(shapes.Call("InsertCopy", {source.Wrap(source.Call("Range")).AsArgument()}));
    EXPECT_EQ(1, one.Get("Count").ToLong());
    EXPECT_EQ(source.Get("Count").ToLong(), all.Get("Count").ToLong());
    EXPECT_THROW(shapes.Call("InsertCopy", {Slide(library, 2).AsArgument()}), Automation::DispatchException);
    EXPECT_EQ(std::vector<std::string>{"On the clipboard"}, Names(scratch.Wrap(scratch.Call("Paste"))));
    library.Call("Close");

    target = SaveAndReopen(target, "target.pptx");
    Dispatch saved = Shapes(target, 2);
    const long count = saved.Get("Count").ToLong();
    ASSERT_EQ(static_cast<long>(before.size()) + 1 + all.Get("Count").ToLong(), count);
    // With 4 shapes there before, the label's copy is item 5 and the copies of the range start at
    // item 6.
    EXPECT_EQ("<Dioramix/>", Obj(Item(saved, Variant::Long(static_cast<long>(before.size()) + 1)), {"Tags"})
                                 .Call("Item", {Variant::Text("Dioramix-Data")})
                                 .ToText());
    auto file = Office::Presentation::Open((dir / "target.pptx").string());
    const std::string part = file->SlideAt(2)->PartName();
    int pictures = 0;
    for (const auto& r : file->Pkg().Relationships(part))
        if (r.type == Office::RelType::Image) {
            // Relationship targets may be relative to the slide's part, so they are resolved
            // before the package is asked for them.
            EXPECT_TRUE(file->Pkg().Has(Office::Package::ResolveTarget(part, r.target))) << r.target;
            ++pictures;
        }
    EXPECT_GE(pictures, 1);
}

TEST_F(DirectCopy, ASlideCopiedWithinItsPresentationSharesItsPictures) {
    Dispatch deck = OpenCopy("generated-deck.pptx");
    Dispatch slides = Obj(deck, {"Slides"});
    const int count = slides.Get("Count").ToLong();
    // One past the last slide is a valid index and appends.
    slides.Call("InsertCopy", {Slide(deck, 3).AsArgument(), Variant::Long(count + 1)});
    EXPECT_EQ(Names(Shapes(deck, 3)), Names(Shapes(deck, count + 1)));
    deck = SaveAndReopen(deck, "again.pptx");
    Office::Package pkg = Office::Package::Open((dir / "again.pptx").string());
    int media = 0;
    for (const auto& name : pkg.PartNames())
        media += name.starts_with("ppt/media/");
    // Each name under the media folder adds 1. A second picture file would mean that the copy had
    // duplicated the image instead of pointing at the part already there.
    EXPECT_EQ(1, media);
}
