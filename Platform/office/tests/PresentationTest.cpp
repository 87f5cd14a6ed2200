/*
 * Checks a presentation object model from the outside: decks are built, edited, saved and reopened
 * through the dispatch layer, and results are read back through that layer or from the saved file
 * as a package or zip. Most tests use the Deck fixture, which starts an application and a scratch
 * directory for each test. Where a test needs a file the model would not write itself, a good deck
 * is taken apart with PartsOf, its list of parts changed, and the list written with WriteZip. Two
 * tests work without the fixture, on the image header reader and on a deck opened directly.
 */
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/ImageInfo.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/tests/OfficeTestSupport.h"

#include <zip.h>

#include <map>
#include <set>
#include <sstream>
#include <tuple>

using namespace OfficeTest;
using Automation::DispatchException;

namespace {

// The framework builds a new fixture for each test, so no presentation or window state passes from
// one test to the next. Members initialise in the order declared: app is read from running, so
// running has to stay above it.
struct Deck : ::testing::Test {
    std::filesystem::path dir = TempDir();
    Office::AutomationServer::Running running =
        Office::AutomationServer::Start(std::make_shared<Office::Application>());
    Dispatch app = running.application;

    // The -1 is Office's true value and asks for a window; SelectionViewAndWindows depends on that
    // when it fetches ActiveWindow right after. Wrap turns the returned object value into
    // something that can take further calls.
    Dispatch NewPresentation() {
        Dispatch pres = Obj(app, {"Presentations"});
        return pres.Wrap(pres.Call("Add", {Variant::Long(-1)}));
    }
    Dispatch Open(const std::filesystem::path& p) {
        Dispatch pres = Obj(app, {"Presentations"});
        return pres.Wrap(pres.Call("Open", {Variant::Text(p.string())}));
    }
    // A new deck of one slide with a picture, saved under the name; its path.
    std::string SavedWithAPicture(const char* name) {
        Dispatch pres = NewPresentation();
        Dispatch slides = pres.Wrap(pres.Get("Slides"));
        // Layout 12 brings no placeholders, so the picture added next is the slide's only shape.
        // Other tests count on the same thing when they address shapes by number: with this layout
        // the first shape added is item 1.
        Dispatch shapes =
            Obj(slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)})), {"Shapes"});
        // Link is 0 and save-with-document is -1, so the image bytes go into the deck instead of a
        // reference to the test data. No width or height is passed here.
        shapes.Call("AddPicture", {Variant::Text(DM_TESTDATA "/red-120x60.png"), Variant::Long(0),
                                   Variant::Long(-1), Variant::Double(10), Variant::Double(10)});
        const std::string path = (dir / name).string();
        pres.Call("SaveAs", {Variant::Text(path)});
        return path;
    }
};

// The buffers are handed over with a free flag of 0, so libzip neither copies nor frees them and
// reads them only in zip_close. The strings in parts must therefore stay alive and unchanged until
// this returns. A failed ASSERT leaves just this helper, not the calling test, which runs on with
// whatever file is there.
void WriteZip(const std::filesystem::path& path,
              const std::vector<std::pair<std::string, std::string>>& parts) {
    int err = 0;
    // ZIP_TRUNCATE drops the content of an existing file, so a test can write a changed deck back
    // over the path it came from without old entries surviving.
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(za);
    for (const auto& [name, data] : parts)
        zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), ZIP_FL_OVERWRITE);
    ASSERT_EQ(0, zip_close(za));
}

// The parts of a deck as a list, to be written again with changes.
std::vector<std::pair<std::string, std::string>> PartsOf(const std::filesystem::path& deck) {
    std::vector<std::pair<std::string, std::string>> parts;
    // Every part's bytes are read here, so call this before a damaged part is added, as
    // PartsAreUnpackedOnlyWhenUsed does. The list includes [Content_Types].xml, which tests remove
    // or alter like any other part.
    Office::Package pkg = Office::Package::Open(deck.string());
    for (const auto& n : pkg.PartNames())
        parts.emplace_back(n, pkg.Bytes(n));
    return parts;
}

// Adds a large zero-filled part whose packed data is damaged in the middle:
// unpacking it fails, so only a reader that never unpacks it gets past it.
void AddDamagedZeros(const std::filesystem::path& path, const std::string& name) {
    {
        int err = 0;
        // Flags of 0 open an existing archive for change, so the deck has to be written before
        // this is called.
        zip_t* za = zip_open(path.c_str(), 0, &err);
        ASSERT_TRUE(za);
        // Static storage keeps the buffer valid until zip_close reads it. Deflate shrinks by at
        // most about 1032 to 1, so these 16777216 zeros pack to a little over 16 KB: small enough
        // for the two-byte size read below, and large enough to hold the damage.
        static const std::string zeros(16 << 20, '\0');
        zip_file_add(za, name.c_str(), zip_source_buffer(za, zeros.data(), zeros.size(), 0), 0);
        ASSERT_EQ(0, zip_close(za));
    }
    std::string file = Slurp(path);
    const size_t at = file.find(name); // the first mention is the entry's local header
    ASSERT_NE(std::string::npos, at);
    // A zip local header has 30 fixed bytes and the entry name follows directly, so stepping back
    // 30 from the name gives the header's start.
    const size_t header = at - 30;
    // The packed size is a little-endian field at offset 18. Two of its four bytes are enough
    // because the value stays below 65536: bytes 81 3F, for example, give 0x3F81, or 16257.
    const size_t packed =
        static_cast<unsigned char>(file[header + 18]) | static_cast<unsigned char>(file[header + 19]) << 8;
    // The length of the extra field stands at offset 28. That field lies between the name and the
    // data, so it must be skipped to find where the packed bytes begin.
    const size_t extra =
        static_cast<unsigned char>(file[header + 28]) | static_cast<unsigned char>(file[header + 29]) << 8;
    // Overwrites 64 bytes halfway into the packed data with a changing pattern: A5, A4, A7 and so
    // on. Nothing is inserted or removed, so the offsets, sizes and CRC recorded in the archive
    // stay as they were, and the entry can still be listed and copied without being unpacked.
    for (size_t i = 0; i < 64; ++i)
        file[at + name.size() + extra + packed / 2 + i] = static_cast<char>(0xA5 ^ i);
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // full content is on disk when the helper returns.
    std::ofstream(path, std::ios::binary) << file;
}

} // namespace

// Sets a wide range of properties, saves, closes and reads them back from a second presentation
// opened from the file. Each expected value has thus gone through the XML and not just through
// objects in memory.
TEST_F(Deck, BuiltInCodeSavedAndReloadedPropertyByProperty) {
    Dispatch pres = NewPresentation();
    Dispatch slides = pres.Wrap(pres.Get("Slides"));
    Dispatch slide = slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)}));
    Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
    // A width and height of 0 ask for the image's own size. The picture has 120 x 60 pixels at 96
    // dpi, and 120 * 72 / 96 = 90 points by 45, which is what the table below expects.
    Dispatch pic = shapes.Wrap(shapes.Call(
        "AddPicture", {Variant::Text(DM_TESTDATA "/red-120x60.png"), Variant::Long(0), Variant::Long(-1),
                       Variant::Double(100), Variant::Double(50), Variant::Double(0), Variant::Double(0)}));
    Dispatch box =
        shapes.Wrap(shapes.Call("AddTextbox", {Variant::Long(1), Variant::Double(10), Variant::Double(20),
                                               Variant::Double(300), Variant::Double(40)}));
    Dispatch text = Obj(box, {"TextFrame", "TextRange"});
    // The \r separates paragraphs, so the text must come back as two of them. The umlaut and the
    // sharp s show that text outside ASCII survives the save.
    text.Put("Text", Variant::Text("Größe\rzweite Zeile"));
    Dispatch font = text.Wrap(text.Get("Font"));
    font.Put("Size", Variant::Double(24));
    font.Put("Bold", Variant::Long(-1));
    font.Put("Name", Variant::Text("Arial"));
    Obj(font, {"Color"}).Put("RGB", Variant::Long(0x0000FF)); // red as COLORREF
    Dispatch line = box.Wrap(box.Get("Line"));
    line.Put("Visible", Variant::Long(-1));
    line.Put("Weight", Variant::Double(2.5));
    line.Put("DashStyle", Variant::Long(4));
    line.Put("EndArrowheadStyle", Variant::Long(2));
    Dispatch fill = box.Wrap(box.Get("Fill"));
    fill.Put("Visible", Variant::Long(-1));
    // Green is the same in COLORREF and in RGB order, so only the font's red above would reveal
    // swapped red and blue bytes.
    Obj(fill, {"ForeColor"}).Put("RGB", Variant::Long(0x00FF00));
    fill.Put("Transparency", Variant::Double(0.25));
    box.Put("Rotation", Variant::Double(30));
    box.Put("Name", Variant::Text("Label"));
    // A hidden shape still counts as a shape: after reopening, the picture is expected as item 1
    // of 2, with Visible reading 0.
    pic.Put("Visible", Variant::Long(0));
    Obj(slide, {"SlideShowTransition"}).Put("Hidden", Variant::Long(-1));
    slide.Put("Name", Variant::Text("DioramixDataSlide"));
    const std::string path = (dir / "built.pptx").string();
    pres.Call("SaveAs", {Variant::Text(path)});
    pres.Call("Close");

    Dispatch again = Open(path);
    Dispatch s1 = Item(again.Wrap(again.Get("Slides")), Variant::Long(1));
    EXPECT_EQ(-1, Obj(s1, {"SlideShowTransition"}).Get("Hidden").ToLong());
    EXPECT_EQ("DioramixDataSlide", s1.Get("Name").ToText());
    // Slide ids in the file format start at 256, so the first slide of a new deck gets that value.
    EXPECT_EQ(256, s1.Get("SlideID").ToLong());
    Dispatch sh = s1.Wrap(s1.Get("Shapes"));
    ASSERT_EQ(2, sh.Get("Count").ToLong());
    // Item accepts either a position counted from 1 or a shape's name; the second form also proves
    // that the name was saved.
    Dispatch p = Item(sh, Variant::Long(1)), b = Item(sh, Variant::Text("Label"));
    struct Expect {
        Dispatch obj;
        const char* member;
        double value;
    };
    const Expect expects[] = {
        {p, "Type", 13},   {p, "Left", 100},  {p, "Top", 50},           {p, "Width", 90}, // 120 px at 96 dpi
        {p, "Height", 45}, {p, "Visible", 0}, {p, "ZOrderPosition", 1}, {b, "Type", 17},
        {b, "Left", 10},   {b, "Width", 300}, {b, "Rotation", 30},      {b, "ZOrderPosition", 2},
    };
    // Members that hold whole numbers, such as Type, are read as doubles too, so one table serves
    // them all. The file format keeps lengths as whole EMU, 12700 to the point: 90 points are
    // 1143000 and come back without rounding.
    for (const Expect& e : expects)
        EXPECT_NEAR(e.value, e.obj.Get(e.member).ToDouble(), 1e-6) << e.member;
    Dispatch t2 = Obj(b, {"TextFrame", "TextRange"});
    EXPECT_EQ("Größe\rzweite Zeile", t2.Get("Text").ToText());
    // Start and length of -1 mean all paragraphs, so Count gives 2. The call after it asks for one
    // paragraph from the second on, and its text must carry no trailing separator.
    EXPECT_EQ(2,
              t2.Wrap(t2.Call("Paragraphs", {Variant::Long(-1), Variant::Long(-1)})).Get("Count").ToLong());
    EXPECT_EQ("zweite Zeile",
              t2.Wrap(t2.Call("Paragraphs", {Variant::Long(2), Variant::Long(1)})).Get("Text").ToText());
    Dispatch f2 = t2.Wrap(t2.Get("Font"));
    EXPECT_DOUBLE_EQ(24, f2.Get("Size").ToDouble());
    EXPECT_EQ(-1, f2.Get("Bold").ToLong());
    EXPECT_EQ("Arial", f2.Get("Name").ToText());
    EXPECT_EQ(0x0000FF, Obj(f2, {"Color"}).Get("RGB").ToLong());
    Dispatch l2 = b.Wrap(b.Get("Line"));
    EXPECT_EQ(-1, l2.Get("Visible").ToLong());
    EXPECT_DOUBLE_EQ(2.5, l2.Get("Weight").ToDouble());
    EXPECT_EQ(4, l2.Get("DashStyle").ToLong());
    EXPECT_EQ(2, l2.Get("EndArrowheadStyle").ToLong());
    // This end of the line was never set and must read 1, no arrowhead, which shows that the style
    // set for the other end was not applied to both.
    EXPECT_EQ(1, l2.Get("BeginArrowheadStyle").ToLong());
    Dispatch fl = b.Wrap(b.Get("Fill"));
    EXPECT_EQ(0x00FF00, Obj(fl, {"ForeColor"}).Get("RGB").ToLong());
    EXPECT_NEAR(0.25, fl.Get("Transparency").ToDouble(), 1e-6);
    // 720 points are 10 inches, the slide width of a new deck, read here after a save.
    EXPECT_NEAR(720, Obj(again, {"PageSetup"}).Get("SlideWidth").ToDouble(), 1e-9);
}

TEST_F(Deck, APictureTakesNoAltTextFromItsFile) {
    const std::string path = SavedWithAPicture("picture.pptx");
    const std::string slide = Office::Package::Open(path).Bytes("ppt/slides/slide1.xml");
    // Make sure the picture is really there first: the two checks for absent text would also pass
    // on a slide with no picture at all.
    ASSERT_NE(std::string::npos, slide.find("<p:pic>"));
    EXPECT_EQ(std::string::npos, slide.find("descr=")) << slide;
    EXPECT_EQ(std::string::npos, slide.find("red-120x60")) << slide;
}

TEST_F(Deck, SavedPartsAndImagesAreFilesOnlyTheirOwnerMayWrite) {
    const std::string path = SavedWithAPicture("modes.pptx");
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    ASSERT_TRUE(za);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t external = 0;
        // For entries made on Unix the upper 16 bits of the external attributes hold the file
        // mode. The system value is checked as well, because under another system those bits would
        // not mean a mode.
        zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &system, &external);
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(ZIP_OPSYS_UNIX, system) << name;
        // Octal 0100644 is a regular file that its owner may read and write and others may only
        // read. Extraction tools that honour modes would otherwise create files with whatever was
        // stored here.
        EXPECT_EQ(0100644u, external >> 16) << name << " " << std::oct << (external >> 16);
    }
    // The archive was opened only for reading, so it is discarded rather than closed; nothing is
    // written back.
    zip_discard(za);
}

TEST_F(Deck, MembersAndErrorsThroughTheDispatchLayer) {
    Dispatch pres = NewPresentation();
    Dispatch slides = pres.Wrap(pres.Get("Slides"));
    EXPECT_EQ(0, slides.Get("Count").ToLong());
    // Layout 2 brings its own placeholders, which the following checks need; the blank layout 12
    // used elsewhere would leave the collection empty.
    Dispatch slide = slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(2)}));
    Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
    EXPECT_EQ(2, shapes.Get("Count").ToLong()); // title and content placeholders
    EXPECT_EQ(-1, shapes.Get("HasTitle").ToLong());
    // Two different numbers describe the same shape: its general type is 14, placeholder, while
    // the kind of placeholder, 1 for a title, is found only under PlaceholderFormat.
    EXPECT_EQ(14, Item(shapes, Variant::Long(1)).Get("Type").ToLong());
    EXPECT_EQ(1, Obj(Item(shapes, Variant::Long(1)), {"PlaceholderFormat"}).Get("Type").ToLong());
    // Placeholder geometry comes from the master.
    EXPECT_NEAR(36, Item(shapes, Variant::Long(1)).Get("Left").ToDouble(), 1e-6);

    struct Bad {
        Dispatch obj;
        const char* member;
        std::vector<Variant> args;
    };
    // Positions count from 1, so with two shapes present 3 and 0 are the first wrong values on
    // either side. The last two rows separate a picture file that does not exist from one that
    // exists but is no image.
    const Bad bad[] = {
        {shapes, "Item", {Variant::Long(3)}},
        {shapes, "Item", {Variant::Long(0)}},
        {shapes, "Item", {Variant::Text("No such shape")}},
        {slides, "Item", {Variant::Long(2)}},
        {slides, "FindBySlideID", {Variant::Long(999)}},
        {shapes, "NoSuchMember", {}},
        {shapes, "AddPicture", {Variant::Text("/nonexistent.png"), Variant::Long(0), Variant::Long(-1)}},
        {shapes,
         "AddPicture",
         {Variant::Text(DM_SOURCE_DIR "/CMakeLists.txt"), Variant::Long(0), Variant::Long(-1)}},
    };
    // ADD_FAILURE records the failure without leaving the loop, so one run reports each row that
    // wrongly succeeds. An exception of another type is not caught here and fails the test, since
    // callers are to see only DispatchException, with a description.
    for (const Bad& b : bad) {
        try {
            b.obj.Call(b.member, b.args);
            ADD_FAILURE() << b.member << " did not fail";
        } catch (const DispatchException& e) {
            EXPECT_FALSE(e.GetDescription().empty()) << b.member;
        }
    }
    // A missing tag reads empty, without an error.
    Dispatch tags = Obj(Item(shapes, Variant::Long(1)), {"Tags"});
    EXPECT_EQ("", tags.Call("Item", {Variant::Text("Dioramix-Data")}).ToText());
    tags.Call("Add", {Variant::Text("Dioramix-Type"), Variant::Text("BMP")});
    // Tag names are stored in capitals and looked up without regard to case. That the first tag is
    // the one just added also shows that the earlier look-up of a missing tag created no entry.
    EXPECT_EQ("BMP", tags.Call("Item", {Variant::Text("dioramix-type")}).ToText());
    EXPECT_EQ("DIORAMIX-TYPE", tags.Call("Name", {Variant::Long(1)}).ToText());
    // Control characters cannot go into a .pptx.
    EXPECT_THROW(tags.Call("Add", {Variant::Text("X"), Variant::Text(std::string("a\x01", 2))}),
                 DispatchException);
}

TEST_F(Deck, SelectionViewAndWindows) {
    Dispatch pres = NewPresentation();
    Dispatch slides = pres.Wrap(pres.Get("Slides"));
    for (int i = 1; i <= 2; ++i)
        slides.Call("Add", {Variant::Long(i), Variant::Long(12)});
    // No window is opened explicitly: NewPresentation has already created the active one. The
    // window, view and selection objects are fetched once and reused, so later checks also prove
    // that they follow changes instead of keeping a snapshot.
    Dispatch window = Obj(app, {"ActiveWindow"});
    Dispatch view = window.Wrap(window.Get("View"));
    view.Call("GotoSlide", {Variant::Long(2)});
    Dispatch slide = view.Wrap(view.Get("Slide"));
    EXPECT_EQ(2, slide.Get("SlideIndex").ToLong());
    Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
    Dispatch a =
        shapes.Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Double(0), Variant::Double(0),
                                             Variant::Double(10), Variant::Double(10)}));
    Dispatch b =
        shapes.Wrap(shapes.Call("AddShape", {Variant::Long(9), Variant::Double(0), Variant::Double(0),
                                             Variant::Double(10), Variant::Double(10)}));
    // The argument says whether to replace the selection. The first call replaces it with one
    // shape and the second, with 0, adds to it, giving two. Selecting the second shape again with
    // -1 brings the count back to one.
    a.Call("Select", {Variant::Long(-1)});
    b.Call("Select", {Variant::Long(0)});
    Dispatch sel = window.Wrap(window.Get("Selection"));
    EXPECT_EQ(2, sel.Get("Type").ToLong());
    EXPECT_EQ(2, Obj(sel, {"ShapeRange"}).Get("Count").ToLong());
    b.Call("Select", {Variant::Long(-1)});
    EXPECT_EQ(1, Obj(sel, {"ShapeRange"}).Get("Count").ToLong());
    sel.Call("Unselect");
    // Type is 0 when nothing is selected and was 2 while shapes were.
    EXPECT_EQ(0, sel.Get("Type").ToLong());
    // The slide shown stands for the selected slide in slide view.
    EXPECT_EQ(2, Item(Obj(sel, {"SlideRange"}), Variant::Long(1)).Get("SlideIndex").ToLong());
    EXPECT_EQ("Presentation Host", app.Get("Name").ToText());
    // The master view shows a master, which has no slide index.
    window.Put("ViewType", Variant::Long(2));
    // The same view object now returns a master. SlideRange worked a few lines earlier with
    // nothing selected, because the slide on view stood in; here there is no slide to stand in, so
    // it has to throw.
    Dispatch master = view.Wrap(view.Get("Slide"));
    EXPECT_THROW(master.Get("SlideIndex"), DispatchException);
    EXPECT_THROW(sel.Get("SlideRange"), DispatchException);
    EXPECT_EQ(8, Obj(master, {"ColorScheme"}).Get("Count").ToLong());
    EXPECT_EQ(0, window.Call("PointsToScreenPixelsX", {Variant::Double(0)}).ToLong());
    EXPECT_EQ(1033, Obj(app, {"LanguageSettings"}).Call("LanguageID", {Variant::Long(2)}).ToLong());
    EXPECT_EQ("16.0", app.Get("Version").ToText());
}

// Item 1 is the shape at the back and the last item the one in front, so joining the names in
// order shows the whole stack as one string.
TEST_F(Deck, ZOrderEdits) {
    Dispatch pres = NewPresentation();
    Dispatch slides = pres.Wrap(pres.Get("Slides"));
    Dispatch shapes = Obj(slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)})), {"Shapes"});
    for (const char* name : {"A", "B", "C", "D", "E"})
        shapes
            .Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Double(0), Variant::Double(0),
                                           Variant::Double(10), Variant::Double(10)}))
            .Put("Name", Variant::Text(name));
    // Reads the count and every name anew on each call, so the result reflects the stack after the
    // latest command.
    auto order = [&] {
        std::string s;
        for (int i = 1; i <= shapes.Get("Count").ToLong(); ++i)
            s += Item(shapes, Variant::Long(i)).Get("Name").ToText();
        return s;
    };
    struct Step {
        const char* shape;
        int command;
        const char* expected;
    };
    // Commands are 0 to front, 1 to back, 2 one forward and 3 one backward. Each step starts from
    // the result of the one before: ABCDE with C sent to the back is CABDE, one forward gives
    // ACBDE, another ABCDE. The last two steps move B backward from the very back and E to the
    // front where it already is, and must change nothing. Reordering the rows would invalidate the
    // expected strings.
    const Step steps[] = {{"C", 1, "CABDE"}, {"C", 2, "ACBDE"}, {"C", 2, "ABCDE"}, {"A", 0, "BCDEA"},
                          {"A", 3, "BCDAE"}, {"B", 3, "BCDAE"}, {"E", 0, "BCDAE"}};
    for (const Step& s : steps) {
        Item(shapes, Variant::Text(s.shape)).Call("ZOrder", {Variant::Long(s.command)});
        EXPECT_EQ(s.expected, order()) << s.shape << " " << s.command;
    }
    // In BCDAE, A is fourth from the back.
    EXPECT_EQ(4, Item(shapes, Variant::Text("A")).Get("ZOrderPosition").ToLong());
    // This reference is kept across the deletion on purpose: a stale object must answer with an
    // error, and must not refer to whichever shape has moved into its place.
    Dispatch c = Item(shapes, Variant::Text("C"));
    c.Call("Delete");
    EXPECT_EQ("BDAE", order());
    EXPECT_THROW(c.Get("Name"), DispatchException); // the shape is gone
}

TEST(ImageInfo, ReadsSizeAndResolution) {
    struct Case {
        const char* file;
        const char* ext;
        int w, h;
        double wpt;
    };
    // Widths in points are pixels * 72 / dpi: 144 pixels at 144 dpi give 72. Where no resolution
    // is known 96 dpi applies, as for the GIF, a format without such a field: 7 * 72 / 96 = 5.25.
    const Case cases[] = {{"red-120x60.png", "png", 120, 60, 90},
                          {"blue-144dpi.png", "png", 144, 72, 72},
                          {"green-10x6.bmp", "bmp", 10, 6, 7.5},
                          {"red-7x5.gif", "gif", 7, 5, 5.25}};
    for (const Case& c : cases) {
        Office::ImageInfo info;
        ASSERT_TRUE(Office::ReadImageInfo(Slurp(std::string(DM_TESTDATA "/") + c.file), info)) << c.file;
        EXPECT_EQ(c.ext, info.extension);
        EXPECT_EQ(c.w, info.width);
        EXPECT_EQ(c.h, info.height);
        // The tolerance is needed because PNG keeps resolution as whole pixels per metre: 144 dpi
        // becomes 5669, which turns 144 pixels into about 72.004 points.
        EXPECT_NEAR(c.wpt, info.WidthPoints(), 0.05) << c.file;
    }
    // JPEG: SOI, JFIF at 200 dpi, SOF0 of 400 x 300.
    const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01\x00\xC8\x00\xC8\x00\x00"
                           "\xFF\xC0\x00\x0B\x08\x01\x2C\x01\x90\x01\x01\x11\x00",
                           33);
    Office::ImageInfo info;
    // The length of 33 is given explicitly because the bytes contain zeros, at which a plain C
    // string would end. In the frame header the height comes before the width: 01 2C is 300 and 01
    // 90 is 400. At 200 dpi the width is 400 * 72 / 200 = 144 points.
    ASSERT_TRUE(Office::ReadImageInfo(jpeg, info));
    EXPECT_EQ(400, info.width);
    EXPECT_EQ(300, info.height);
    EXPECT_NEAR(144, info.WidthPoints(), 1e-9);
    // Both inputs carry a valid signature but end before any size field, so a matching signature
    // alone must not be enough to report success.
    EXPECT_FALSE(Office::ReadImageInfo("GIF89a", info));
    EXPECT_FALSE(Office::ReadImageInfo(std::string("\x89PNG\r\n\x1a\n", 8), info));
}

// Makes one good deck and derives each bad file from it by a single change, so that a refusal can
// be put down to that change.
TEST_F(Deck, DamagedFilesGiveClearErrors) {
    const auto good = dir / "good.pptx";
    Dispatch pres = NewPresentation();
    Obj(pres, {"Slides"}).Call("Add", {Variant::Long(1), Variant::Long(12)});
    pres.Call("SaveAs", {Variant::Text(good.string())});

    std::ofstream(dir / "text.pptx") << "this is not a zip file";
    WriteZip(dir / "empty.pptx", {{"a.txt", "x"}});
    const auto parts = PartsOf(good);
    // Both lambdas change a copy and leave parts intact for the next variant. A misspelt part name
    // would yield an undamaged deck, which the loop below then reports as opened.
    auto without = [&](const std::string& name) {
        auto p = parts;
        std::erase_if(p, [&](const auto& e) { return e.first == name; });
        return p;
    };
    auto replaced = [&](const std::string& name, const std::string& data) {
        auto p = parts;
        for (auto& e : p)
            if (e.first == name)
                e.second = data;
        return p;
    };
    // The rest of the deck still refers to the slide removed here. The next two files keep the
    // part but spoil it in different ways: one is not well-formed XML, the other parses but has a
    // root element that is no slide.
    WriteZip(dir / "noslide.pptx", without("ppt/slides/slide1.xml"));
    WriteZip(dir / "badxml.pptx", replaced("ppt/slides/slide1.xml", "<p:sld><unclosed>"));
    WriteZip(dir / "wrongroot.pptx", replaced("ppt/slides/slide1.xml", "<html xmlns:p=\"x\"><body/></html>"));
    auto evil = parts;
    // The deck itself is complete here; the only thing wrong is an extra entry whose name steps
    // out of the package root.
    evil.emplace_back("../escape.xml", "<x/>");
    WriteZip(dir / "evil.pptx", evil);

    // The last name, absent.pptx, is never written and covers a missing file. The error text has
    // to contain the file's name, so a user who opens several decks can tell which one failed.
    for (const char* name : {"text.pptx", "empty.pptx", "noslide.pptx", "badxml.pptx", "wrongroot.pptx",
                             "evil.pptx", "absent.pptx"}) {
        try {
            Open(dir / name);
            ADD_FAILURE() << name << " opened";
        } catch (const DispatchException& e) {
            EXPECT_NE(std::string::npos, e.GetDescription().find(name)) << e.GetDescription();
        }
    }
}

TEST_F(Deck, FailedSaveLeavesTheOriginal) {
    const auto target = dir / "keep.pptx";
    Dispatch pres = NewPresentation();
    pres.Call("SaveAs", {Variant::Text(target.string())});
    const std::string before = Slurp(target);
    // A directory already has the name to be saved to, so the file cannot be put in place there.
    // The second attempt fails differently: its parent folder does not exist.
    std::filesystem::create_directories(dir / "folder.pptx");
    EXPECT_THROW(pres.Call("SaveAs", {Variant::Text((dir / "folder.pptx").string())}), DispatchException);
    EXPECT_THROW(pres.Call("SaveAs", {Variant::Text((dir / "missing" / "x.pptx").string())}),
                 DispatchException);
    // The deck was first saved to this path, and failed attempts to save it elsewhere must leave
    // that file's bytes alone. They must also leave no file with .~ in its name beside it.
    EXPECT_EQ(before, Slurp(target));
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find(".~")) << e.path();
}

TEST_F(Deck, UnchangedPartsAreKeptByteForByte) {
    const auto first = dir / "first.pptx", second = dir / "second.pptx";
    Dispatch pres = NewPresentation();
    Dispatch shapes = Obj(
        Obj(pres, {"Slides"}).Wrap(Obj(pres, {"Slides"}).Call("Add", {Variant::Long(1), Variant::Long(12)})),
        {"Shapes"});
    shapes.Call("AddShape", {Variant::Long(1), Variant::Double(1), Variant::Double(1), Variant::Double(5),
                             Variant::Double(5)});
    pres.Call("SaveAs", {Variant::Text(first.string())});
    // Closing and reopening matters: in the second deck the parts come from a file, and the test
    // is about what happens to those that are read and never edited.
    pres.Call("Close");
    Dispatch again = Open(first);
    Item(Obj(Item(Obj(again, {"Slides"}), Variant::Long(1)), {"Shapes"}), Variant::Long(1))
        .Put("Left", Variant::Double(50));
    again.Call("SaveAs", {Variant::Text(second.string())});
    Office::Package a = Office::Package::Open(first.string()), b = Office::Package::Open(second.string());
    ASSERT_EQ(a.PartNames(), b.PartNames());
    // Moving one shape may alter only the slide that holds it. The EXPECT_NE is there to show that
    // the edit did reach the file, since otherwise two identical files would satisfy the rest.
    for (const auto& name : a.PartNames())
        if (name == "ppt/slides/slide1.xml")
            EXPECT_NE(a.Bytes(name), b.Bytes(name));
        else
            EXPECT_EQ(a.Bytes(name), b.Bytes(name)) << name;
}

namespace {

// Each entry of a zip file: its compression method, packed size and CRC.
std::map<std::string, std::tuple<int, zip_uint64_t, zip_uint32_t>>
Entries(const std::filesystem::path& file) {
    std::map<std::string, std::tuple<int, zip_uint64_t, zip_uint32_t>> entries;
    zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
    // This has to be an EXPECT, because ASSERT macros return without a value and cannot be used in
    // a function that returns one. Hence the checks of za below: a file that does not open yields
    // an empty map.
    EXPECT_TRUE(za) << file;
    for (zip_int64_t i = 0; za && i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        entries[st.name] = {st.comp_method, st.comp_size, st.crc};
    }
    if (za)
        zip_discard(za);
    return entries;
}

} // namespace

// Compares compression method, packed size and CRC of the entries, not just their content. A part
// that was unpacked and packed again could hold the same bytes and still differ in the first two.
TEST_F(Deck, PartsAsReadAreCopiedStillPackedAsTheyWere) {
    const auto stored = dir / "stored.pptx", deflated = dir / "deflated.pptx";
    Dispatch pres = NewPresentation();
    Dispatch shapes = Obj(
        Obj(pres, {"Slides"}).Wrap(Obj(pres, {"Slides"}).Call("Add", {Variant::Long(1), Variant::Long(12)})),
        {"Shapes"});
    shapes.Call("AddPicture", {Variant::Text(DM_TESTDATA "/red-120x60.png"), Variant::Long(0),
                               Variant::Long(-1), Variant::Double(10), Variant::Double(10)});
    // A second picture, never unpacked below.
    shapes.Call("AddPicture", {Variant::Text(DM_TESTDATA "/blue-144dpi.png"), Variant::Long(0),
                               Variant::Long(-1), Variant::Double(90), Variant::Double(10)});
    shapes.Call("AddShape", {Variant::Long(1), Variant::Double(1), Variant::Double(1), Variant::Double(5),
                             Variant::Double(5)});
    pres.Call("SaveAs", {Variant::Text(stored.string())});
    pres.Call("Close");
    // The first deck keeps its pictures stored and the second has them deflated. These two checks
    // make sure that the sources really differ, so copying is tried with both methods.
    ASSERT_EQ(ZIP_CM_STORE, std::get<0>(Entries(stored).at("ppt/media/image2.png")));
    WriteZip(deflated, PartsOf(stored)); // every part deflated, the picture too
    ASSERT_EQ(ZIP_CM_DEFLATE, std::get<0>(Entries(deflated).at("ppt/media/image1.png")));

    // The parts allowed to differ: the slide because a shape on it moves, and the document
    // properties. Anything else must match its source.
    const std::set<std::string> edited = {"ppt/slides/slide1.xml", "docProps/core.xml"};
    for (const auto& source : {stored, deflated}) {
        const auto saved = dir / ("saved-" + source.filename().string());
        Dispatch deck = Open(source);
        Dispatch slide = Item(Obj(deck, {"Slides"}), Variant::Long(1));
        // Scaling to the original size unpacks the picture.
        Item(Obj(slide, {"Shapes"}), Variant::Long(1))
            .Call("ScaleHeight", {Variant::Double(1), Variant::Long(-1), Variant::Long(0)});
        // Shapes 1 and 2 are the pictures and 3 is the rectangle. Only picture 1 is scaled, so the
        // deck is saved with one image that has been unpacked and one that has not, and both must
        // come out as they were.
        Dispatch rect = Item(Obj(slide, {"Shapes"}), Variant::Long(3));
        rect.Put("Left", Variant::Double(50));
        deck.Call("SaveAs", {Variant::Text(saved.string())});
        const auto before = Entries(source), after = Entries(saved);
        ASSERT_EQ(before.size(), after.size()) << source;
        for (const auto& [name, entry] : before)
            EXPECT_TRUE(edited.count(name) || entry == after.at(name)) << source << ": " << name;

        // Saved over itself, the file it was read from is replaced underneath.
        rect.Put("Left", Variant::Double(80));
        // After SaveAs the deck belongs to the saved file, so this call replaces the very file
        // that holds its untouched parts. The second Save shows that they can still be found
        // afterwards; the comparison with the source then checks their bytes.
        deck.Call("Save");
        rect.Put("Top", Variant::Double(30));
        deck.Call("Save");
        deck.Call("Close");
        Office::Package a = Office::Package::Open(source.string()), b = Office::Package::Open(saved.string());
        for (const auto& name : a.PartNames())
            EXPECT_TRUE(edited.count(name) || a.Bytes(name) == b.Bytes(name)) << source << ": " << name;
        Dispatch again =
            Item(Obj(Item(Obj(Open(saved), {"Slides"}), Variant::Long(1)), {"Shapes"}), Variant::Long(3));
        // Left was set before the first Save and Top before the second, so both values together
        // show that neither save lost an edit.
        EXPECT_DOUBLE_EQ(80, again.Get("Left").ToDouble());
        EXPECT_DOUBLE_EQ(30, again.Get("Top").ToDouble());
    }
}

TEST_F(Deck, PrettyPrintedPartsReadAndEditAsCompactOnes) {
    // A deck whose every XML part is indented, as several generators write them.
    Dispatch pres = NewPresentation();
    Dispatch shapes = Obj(
        Obj(pres, {"Slides"}).Wrap(Obj(pres, {"Slides"}).Call("Add", {Variant::Long(1), Variant::Long(12)})),
        {"Shapes"});
    shapes.Call("AddPicture",
                {Variant::Text(DM_TESTDATA "/red-120x60.png"), Variant::Long(0), Variant::Long(-1),
                 Variant::Double(10), Variant::Double(10), Variant::Double(120), Variant::Double(60)});
    shapes.Call("AddShape", {Variant::Long(1), Variant::Double(1), Variant::Double(1), Variant::Double(5),
                             Variant::Double(5)});
    const auto compact = dir / "compact.pptx", pretty = dir / "pretty.pptx";
    pres.Call("SaveAs", {Variant::Text(compact.string())});
    std::vector<std::pair<std::string, std::string>> parts;
    {
        Office::Package pkg = Office::Package::Open(compact.string());
        for (const auto& name : pkg.PartNames()) {
            std::string bytes = pkg.Bytes(name);
            if (name.ends_with(".xml") || name.ends_with(".rels")) {
                // By default pugixml drops text that is only white space, so the indentation
                // written below is the only kind in the output. When such a part is reopened,
                // white space stands between elements, where code that expects the first child to
                // be an element could go wrong.
                pugi::xml_document doc;
                ASSERT_TRUE(doc.load_string(bytes.c_str()));
                if (name == "ppt/slides/slide1.xml") { // a two-stop gradient on the rectangle
                    const std::string grad =
                        "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
                        "<a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst></a:gradFill>";
                    pugi::xml_node spPr = doc.select_node("//p:sp/p:spPr").node();
                    // A shape has a single fill, so the existing one is removed before the
                    // gradient is appended.
                    Office::RemoveChildren(spPr, {"a:solidFill", "a:noFill"});
                    spPr.append_buffer(grad.data(), grad.size());
                }
                std::ostringstream out;
                doc.save(out, "  ", pugi::format_indent);
                bytes = out.str();
            }
            parts.emplace_back(name, bytes);
        }
    }
    WriteZip(pretty, parts);
    const auto slide = std::find_if(parts.begin(), parts.end(),
                                    [](const auto& p) { return p.first == "ppt/slides/slide1.xml"; });
    // Guards the test's premise: the picture's inner elements must really stand on lines of their
    // own. Five levels below the root at two spaces each make the ten spaces looked for.
    ASSERT_NE(std::string::npos, slide->second.find("/>\n          <p:cNvPicPr>")) << slide->second;

    Dispatch again = Open(pretty);
    Dispatch s = Obj(Item(Obj(again, {"Slides"}), Variant::Long(1)), {"Shapes"});
    Dispatch pic = Item(s, Variant::Long(1)), rect = Item(s, Variant::Long(2));
    EXPECT_EQ(-1, pic.Get("LockAspectRatio").ToLong());
    // The ratio lock is turned off before the size is changed, so that width and height can be set
    // independently: 120 x 60 becomes 200 x 50, a ratio of 4 instead of 2.
    pic.Put("LockAspectRatio", Variant::Long(0));
    EXPECT_EQ(0, pic.Get("LockAspectRatio").ToLong());
    pic.Put("Width", Variant::Double(200));
    pic.Put("Height", Variant::Double(50));
    EXPECT_NEAR(200, pic.Get("Width").ToDouble(), 1e-6);
    EXPECT_NEAR(50, pic.Get("Height").ToDouble(), 1e-6);
    // The gradient's first stop is read as the fore colour and its last as the back colour. The
    // file writes RRGGBB and the model returns COLORREF, so FF0000 reads as 0x0000FF and 0000FF as
    // 0xFF0000.
    EXPECT_EQ(0x0000FF, Obj(Obj(rect, {"Fill"}), {"ForeColor"}).Get("RGB").ToLong());
    EXPECT_EQ(0xFF0000, Obj(Obj(rect, {"Fill"}), {"BackColor"}).Get("RGB").ToLong());
    Dispatch scheme =
        Obj(Item(Obj(again, {"Slides"}), Variant::Long(1)), {"Master", "ColorScheme"}); // bg2 is lt2, EEECE1
    // Same byte order here: EE, EC, E1 in the file become 0xE1ECEE.
    EXPECT_EQ(0xE1ECEE, scheme.Wrap(scheme.Call("Colors", {Variant::Long(3)})).Get("RGB").ToLong());
    const auto saved = dir / "saved.pptx";
    again.Call("SaveAs", {Variant::Text(saved.string())});
    Dispatch third = Open(saved);
    EXPECT_EQ(0, Item(Obj(Item(Obj(third, {"Slides"}), Variant::Long(1)), {"Shapes"}), Variant::Long(1))
                     .Get("LockAspectRatio")
                     .ToLong());
}

TEST_F(Deck, PartsAreUnpackedOnlyWhenUsed) {
    const auto good = dir / "good.pptx";
    Dispatch pres = NewPresentation();
    Obj(pres, {"Slides"}).Call("Add", {Variant::Long(1), Variant::Long(12)});
    pres.Call("SaveAs", {Variant::Text(good.string())});
    // Taken while the deck is still whole; the damaged part is added to each file only after it
    // has been written.
    const auto parts = PartsOf(good);
    const std::string bomb = "ppt/media/zeros.bin";

    // Files that are no presentation are refused for that, not for the damaged part.
    auto notDeck = parts;
    std::erase_if(notDeck, [](const auto& p) { return p.first == "[Content_Types].xml"; });
    WriteZip(dir / "notypes.pptx", notDeck);
    notDeck = parts;
    // The replaced text is exactly 32 characters long. The result is a package whose content types
    // declare a word processing document, while all its other parts are those of a presentation.
    for (auto& [name, bytes] : notDeck)
        if (name == "[Content_Types].xml")
            bytes.replace(bytes.find("presentationml.presentation.main"), 32,
                          "wordprocessingml.document.main");
    WriteZip(dir / "document.pptx", notDeck);
    const std::pair<const char*, const char*> refused[] = {{"notypes.pptx", "[Content_Types].xml"},
                                                           {"document.pptx", "not a presentation"}};
    // Checking the reason, not merely that opening fails, is what shows the order of work: had the
    // damaged part been unpacked first, the message would be about that instead.
    for (const auto& [file, reason] : refused) {
        AddDamagedZeros(dir / file, bomb);
        try {
            Open(dir / file);
            ADD_FAILURE() << file << " opened";
        } catch (const DispatchException& e) {
            EXPECT_NE(std::string::npos, e.GetDescription().find(reason)) << e.GetDescription();
        }
    }

    // A deck with a part nothing uses opens, and saving copies that part as stored.
    WriteZip(dir / "extra.pptx", parts);
    AddDamagedZeros(dir / "extra.pptx", bomb);
    Dispatch deck = Open(dir / "extra.pptx");
    // Adding a shape changes the slide, so the save has a part to write anew next to the one it
    // must pass through untouched.
    Obj(Item(Obj(deck, {"Slides"}), Variant::Long(1)), {"Shapes"})
        .Call("AddShape", {Variant::Long(1), Variant::Double(1), Variant::Double(1), Variant::Double(5),
                           Variant::Double(5)});
    const auto saved = dir / "saved.pptx";
    deck.Call("SaveAs", {Variant::Text(saved.string())});
    auto stat = [&](const std::filesystem::path& file) {
        zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
        zip_stat_t st;
        zip_stat_init(&st);
        // Reads only what the archive records about the entry, so it works although the data
        // cannot be unpacked. A missing file or entry gives -1 and fails the check; the
        // initialised st then keeps the returned values defined.
        EXPECT_EQ(0, za ? zip_stat(za, bomb.c_str(), 0, &st) : -1) << file;
        if (za)
            zip_discard(za);
        return std::tuple(st.size, st.comp_size, st.crc);
    };
    EXPECT_EQ(stat(dir / "extra.pptx"), stat(saved));
    EXPECT_EQ(1, Item(Obj(Open(saved), {"Slides"}), Variant::Long(1)).Get("SlideIndex").ToLong());
}

TEST_F(Deck, DeletedSlidesTakeAlongWhatOnlyTheyUsed) {
    Dispatch pres = NewPresentation();
    Dispatch slides = Obj(pres, {"Slides"});
    for (int i = 1; i <= 2; ++i) // the same picture twice is stored once
        Obj(slides.Wrap(slides.Call("Add", {Variant::Long(i), Variant::Long(12)})), {"Shapes"})
            .Call("AddPicture", {Variant::Text(DM_TESTDATA "/red-120x60.png"), Variant::Long(0),
                                 Variant::Long(-1), Variant::Double(0), Variant::Double(0)});
    const auto path = dir / "shared.pptx";
    pres.Call("SaveAs", {Variant::Text(path.string())});
    pres.Call("Close");
    const std::string media = "ppt/media/image1.png", rels = "ppt/slides/_rels/slide1.xml.rels";
    {
        // Some writers give relationships parts their own content type entry.
        Office::Package pkg = Office::Package::Open(path.string());
        ASSERT_TRUE(pkg.Has(media));
        // Adds an explicit content type entry for the first slide's relationships part, so that
        // the deletion below has to clear it too; an entry naming a part that is gone would be
        // left otherwise.
        pkg.SetOverride(rels, "application/vnd.openxmlformats-package.relationships+xml");
        pkg.Save(path.string());
    }
    Dispatch deck = Open(path);
    slides = Obj(deck, {"Slides"});
    // Deleting slide 1 makes the other slide number 1, which is why the same index is used again
    // for the second deletion.
    Item(slides, Variant::Long(1)).Call("Delete");
    deck.Call("Save");
    {
        Office::Package pkg = Office::Package::Open(path.string());
        EXPECT_TRUE(pkg.Has(media)); // still used by the other slide
        EXPECT_FALSE(pkg.Has(rels));
        EXPECT_EQ(std::string::npos, pkg.Bytes("[Content_Types].xml").find(rels));
    }
    Item(slides, Variant::Long(1)).Call("Delete");
    deck.Call("Save");
    Office::Package pkg = Office::Package::Open(path.string());
    EXPECT_FALSE(pkg.Has(media));
    // With both slides gone, no content type entry may name a part under their folder.
    EXPECT_EQ(std::string::npos, pkg.Bytes("[Content_Types].xml").find("/ppt/slides/"));
}

// A deleted picture's relationship goes with it once nothing on its slide
// uses it, and its stored picture once no slide does: replacing a picture
// again and again does not grow the deck.
TEST_F(Deck, DeletedShapesTakeAlongWhatOnlyTheyUsed) {
    Dispatch pres = NewPresentation();
    Dispatch slides = Obj(pres, {"Slides"});
    // After this loop and the call that follows, slide 1 holds red and blue, and slide 2 holds red
    // twice. The steps below rely on that order, as they delete the first shape each time.
    for (int i = 1; i <= 2; ++i) {
        Dispatch shapes =
            Obj(slides.Wrap(slides.Call("Add", {Variant::Long(i), Variant::Long(12)})), {"Shapes"});
        for (int copy = 0; copy < i; ++copy) // twice on the second slide
            shapes.Call("AddPicture", {Variant::Text(DM_TESTDATA "/red-120x60.png"), Variant::Long(0),
                                       Variant::Long(-1), Variant::Double(0), Variant::Double(0)});
    }
    Obj(Item(slides, Variant::Long(1)), {"Shapes"})
        .Call("AddPicture", {Variant::Text(DM_TESTDATA "/blue-144dpi.png"), Variant::Long(0),
                             Variant::Long(-1), Variant::Double(0), Variant::Double(0)});
    const auto path = dir / "pictures.pptx";
    pres.Call("SaveAs", {Variant::Text(path.string())});
    const std::string red = "ppt/media/image1.png", blue = "ppt/media/image2.png";
    const std::string rels1 = "ppt/slides/_rels/slide1.xml.rels", rels2 = "ppt/slides/_rels/slide2.xml.rels";
    // Counts relationships of the image type by searching for the end of the type's address. The
    // closing quote keeps longer type names that begin the same way from being counted.
    const auto images = [](Office::Package& pkg, const std::string& rels) {
        int n = 0;
        for (std::size_t at = 0;
             (at = pkg.Bytes(rels).find("relationships/image\"", at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    {
        Office::Package pkg = Office::Package::Open(path.string());
        ASSERT_TRUE(pkg.Has(red) && pkg.Has(blue));
        ASSERT_EQ(2, images(pkg, rels1));
    }
    // Deletes, saves over the same file and opens the result as a package, so each step is judged
    // by what was written. The deck stays open throughout, and the deletions add up from call to
    // call.
    const auto deleteFirst = [&](int slide) {
        Item(Obj(Item(slides, Variant::Long(slide)), {"Shapes"}), Variant::Long(1)).Call("Delete");
        pres.Call("Save");
        return Office::Package::Open(path.string());
    };
    {
        Office::Package pkg = deleteFirst(1); // red, still on the second slide
        EXPECT_TRUE(pkg.Has(red));
        EXPECT_EQ(1, images(pkg, rels1));
    }
    {
        Office::Package pkg = deleteFirst(1); // blue, on no other slide
        EXPECT_FALSE(pkg.Has(blue));
        EXPECT_EQ(0, images(pkg, rels1));
    }
    {
        Office::Package pkg = deleteFirst(2); // one of two pictures on the slide
        EXPECT_TRUE(pkg.Has(red));
        // Two uses of one picture may share a relationship or have one each, so only the lower
        // bound is checked: the picture that remains must still have its own.
        EXPECT_GE(images(pkg, rels2), 1); // the other picture's
    }
    Office::Package pkg = deleteFirst(2);
    EXPECT_FALSE(pkg.Has(red));
    EXPECT_EQ(0, images(pkg, rels2));
}

TEST_F(Deck, AdjustmentsComeInThePresetsOrderAndUnits) {
    const auto path = dir / "adjusted.pptx";
    {
        Dispatch pres = NewPresentation();
        Dispatch slides = pres.Wrap(pres.Get("Slides"));
        Dispatch shapes =
            Obj(slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)})), {"Shapes"});
        for (int type : {25, 25, 5, 1}) // arc, arc, rounded rectangle, rectangle
            shapes.Call("AddShape", {Variant::Long(type), Variant::Double(0), Variant::Double(0),
                                     Variant::Double(10), Variant::Double(10)});
        pres.Call("SaveAs", {Variant::Text(path.string())});
        pres.Call("Close");
    }
    // The second arc states its angles out of order; the rectangle states a
    // value its preset does not have.
    auto parts = PartsOf(path);
    for (auto& [name, data] : parts)
        if (name == "ppt/slides/slide1.xml") {
            std::vector<size_t> lists;
            for (size_t at = data.find("<a:avLst/>"); at != std::string::npos;
                 at = data.find("<a:avLst/>", at + 1))
                lists.push_back(at);
            // The lists appear in the order the shapes were added, so index 1 is the second arc
            // and 3 the rectangle. Another count would make those indexes point at the wrong
            // shapes.
            ASSERT_EQ(4u, lists.size());
            const std::string rect = "<a:avLst><a:gd name=\"adj\" fmla=\"val 5000\"/></a:avLst>";
            const std::string arc = "<a:avLst><a:gd name=\"adj2\" fmla=\"val 5400000\"/><a:gd name=\"adj1\" "
                                    "fmla=\"val 0\"/></a:avLst>";
            // The later position is replaced first: the new text is longer than the 10 characters
            // it replaces, so working from the front would shift the offsets not yet used.
            data.replace(lists[3], 10, rect);
            data.replace(lists[1], 10, arc);
        }
    WriteZip(path, parts);
    Dispatch shapes = Obj(Item(Obj(Open(path), {"Slides"}), Variant::Long(1)), {"Shapes"});
    auto values = [&](int index) {
        Dispatch adjustments = Obj(Item(shapes, Variant::Long(index)), {"Adjustments"});
        std::vector<double> v;
        for (long i = 1; i <= adjustments.Get("Count").ToLong(); ++i)
            v.push_back(adjustments.Call("Item", {Variant::Long(i)}).ToDouble());
        return v;
    };
    // Angles in degrees, the preset's defaults where the file states none.
    EXPECT_EQ((std::vector<double>{270, 0}), values(1));
    // The file gives adj2 first, yet the values come as adj1, adj2. Angles are kept in 60000ths of
    // a degree: 5400000 / 60000 = 90.
    EXPECT_EQ((std::vector<double>{0, 90}), values(2));
    // The size is asserted before the element is read, since indexing an empty vector is
    // undefined. Other adjustments are fractions of 100000: the default 16667 gives 0.16667, and
    // the rectangle's 5000 gives 0.05.
    ASSERT_EQ(1u, values(3).size());
    EXPECT_NEAR(0.16667, values(3)[0], 1e-9);
    EXPECT_EQ((std::vector<double>{0.05}), values(4));
}

TEST(ShapeTypes, SoundsAndFilmsAreMediaNotPictures) {
    // A deck made by another tool: a film, a sound (both with poster pictures) and a chart.
    const auto deck = Office::Presentation::Open(std::string(DM_SOURCE_DIR) +
                                                 "/Platform/office/host/tests/testdata/media-deck.pptx");
    std::map<std::string, int> types;
    for (const auto& shape : deck->SlideAt(1)->Shapes())
        types[shape->Name()] = shape->Type();
    // Type 16 is media and 3 a chart. Poster pictures could make the film and the sound look like
    // pictures, type 13, which is the mix-up tested for. Comparing whole maps also catches a shape
    // that is missing or unexpected.
    const std::map<std::string, int> expected = {{"Clip", 16}, {"Chime", 16}, {"Sales chart", 3}};
    EXPECT_EQ(expected, types);
}
