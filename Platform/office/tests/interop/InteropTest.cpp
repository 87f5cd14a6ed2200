/*
 * Tests the exchange of decks with outside programs in both directions: soffice reads what is
 * written here, and decks made by pptxgenjs are opened, edited and saved here. The tests edit
 * through Dispatch calls on a running automation server, then judge the saved file with PDF tools,
 * with Office::Package or by opening it again. The fixture gives each test its own server and work
 * directory, and its Generate makes the foreign decks. Commands for outside programs go through
 * Shell, with paths wrapped by Quote. Tools are checked for at the start of a test, before
 * anything is built.
 */
#include "Platform/automation/Dispatch.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/package/Package.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using Automation::Dispatch;
using Automation::Variant;
namespace fs = std::filesystem;

namespace {

// Runs a shell command (fixed text built here, paths quoted); returns its
// exit status and output.
int Shell(const std::string& command, std::string& output) {
    // Callers reuse one string for several commands, so old text must go first. When popen fails,
    // the result is -1 and the output stays empty.
    output.clear();
    // The added redirection belongs to the last command of the line. In "cd x && node y" it
    // catches the errors of node, while those of cd go to the test's own error stream.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::array<char, 4096> buf;
    size_t n;
    // The pipe is read to its end before pclose, otherwise a command with much output could block
    // or be cut off. Bytes are appended by count, so zero bytes do not end the text early.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        output.append(buf.data(), n);
    // This is the wait status, not the bare exit code: a command that exits with 1 gives 256 on
    // Linux. Compare it with 0 only.
    return pclose(p);
}

// Inside single quotes the shell takes every character literally except the quote itself, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. The
// result can be quoted once more, as a command for sh -c needs.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The tool goes into the command unquoted, so pass a plain program name. A shell that cannot be
// started also counts as a missing tool.
bool Have(const char* tool) {
    std::string out;
    return Shell(std::string("command -v ") + tool, out) == 0;
}

// A missing tool fails in CI and skips elsewhere.
#define REQUIRE_TOOL(tool)                                                                                   \
    if (!Have(tool)) {                                                                                       \
        if (std::getenv("CI"))                                                                               \
            FAIL() << tool << " is not installed (scripts/install-deps installs it)";                        \
        GTEST_SKIP() << tool << " is not installed; run scripts/install-deps";                               \
    }

// Reads a property that holds an object and wraps it for further calls. Members that take
// arguments need the longer form, x.Wrap(x.Call(...)).
Dispatch Obj(const Dispatch& d, const char* m) {
    return d.Wrap(d.Get(m));
}

struct Interop : ::testing::Test {
    // Named after the running test, so tests running in parallel do not write into each other's
    // files. The test info exists only while a test runs, which holds when the fixture is
    // constructed.
    fs::path dir = fs::path(DM_WORK_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Office::AutomationServer::Running running =
        Office::AutomationServer::Start(std::make_shared<Office::Application>());
    // Clears what an earlier run left. There is no TearDown, so a test's files stay on disk until
    // the same test runs again.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Writes `deck` with the deck generator from npm: `slides` adds to the
    // presentation `p`.
    void Generate(const std::string& slides, const fs::path& deck) {
        // The assertions below return from this function only. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or the test would go on without a deck.
        std::string out;
        const fs::path npmDir = fs::path(DM_WORK_DIR) / "npm";
        // Tests run in parallel: one installs under a lock, the others wait
        // for its marker instead of reading a half-installed module.
        const fs::path installed = npmDir / "pptxgenjs.installed";
        // The marker is tested twice: here to skip the shell when the module is ready, and again
        // under the lock, because another test may have finished the install during the wait. It
        // is touched only after npm succeeds, so a failed or timed out install is tried again by
        // the next caller.
        if (!fs::exists(installed)) {
            fs::create_directories(npmDir);
            ASSERT_EQ(0,
                      Shell("cd " + Quote(npmDir.string()) + " && flock install.lock sh -c " +
                                Quote("test -f pptxgenjs.installed || { timeout 300 npm install --no-audit "
                                      "--no-fund --silent pptxgenjs@3 && touch pptxgenjs.installed; }"),
                            out))
                << out;
        }
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before node reads it. The deck path arrives as argv[2], after node and the
        // script name.
        std::ofstream(dir / "make.js")
            << "const P = require('pptxgenjs');\n"
               "const p = new P();\n"
            << slides << "p.writeFile({fileName: process.argv[2]}).then(() => process.exit(0));\n";
        // The module lies in a sibling directory, where require would not look by itself, hence
        // NODE_PATH.
        ASSERT_EQ(0, Shell("cd " + Quote(dir.string()) +
                               " && NODE_PATH=" + Quote((npmDir / "node_modules").string()) +
                               " timeout 120 node make.js " + Quote(deck.string()),
                           out))
            << out;
    }
};

} // namespace

TEST_F(Interop, WrittenDeckOpensInAnOfficeSuiteWithItsPicture) {
    // These checks must stand in the test body: FAIL and GTEST_SKIP return from the current
    // function, so in a helper they would end only the helper.
    REQUIRE_TOOL("soffice");
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdfimages");
    Dispatch presentations = Obj(running.application, "Presentations");
    Dispatch pres = presentations.Wrap(presentations.Call("Add", {Variant::Long(-1)}));
    Dispatch slides = Obj(pres, "Slides");
    Dispatch s1 = slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(1)}));
    Dispatch title = Obj(s1, "Shapes").Wrap(Obj(s1, "Shapes").Call("Item", {Variant::Long(1)}));
    Obj(Obj(title, "TextFrame"), "TextRange").Put("Text", Variant::Text("Dioramix"));
    Dispatch s2 = slides.Wrap(slides.Call("Add", {Variant::Long(2), Variant::Long(12)}));
    Dispatch shapes = Obj(s2, "Shapes");
    Dispatch pic =
        shapes.Wrap(shapes.Call("AddPicture", {Variant::Text(DM_TESTDATA "/red-120x60.png"), Variant::Long(0),
                                               Variant::Long(-1), Variant::Double(200), Variant::Double(150),
                                               Variant::Double(240), Variant::Double(120)}));
    // The tag and the empty text box add neither a page nor a picture, so the counts expected
    // below stay at 2 and 1.
    Obj(pic, "Tags").Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text("<Dioramix/>")});
    shapes.Call("AddTextbox", {Variant::Long(1), Variant::Double(20), Variant::Double(20),
                               Variant::Double(300), Variant::Double(40)});
    const fs::path deck = dir / "deck.pptx";
    pres.Call("SaveAs", {Variant::Text(deck.string())});

    std::string out;
    // A profile of its own keeps this run apart from other soffice instances, which lock the
    // profile they use. The URL comes out right only if the work directory is an absolute path.
    const std::string profile = "file://" + (dir / "profile").string();
    const int rc =
        Shell("timeout 240 soffice --headless --norestore -env:UserInstallation=" + Quote(profile) +
                  " --convert-to pdf --outdir " + Quote(dir.string()) + " " + Quote(deck.string()),
              out);
    ASSERT_EQ(0, rc) << out;
    const fs::path pdf = dir / "deck.pdf";
    // An exit status of 0 alone does not prove that a PDF was written, so the file is checked too.
    // soffice names it after the deck.
    ASSERT_TRUE(fs::exists(pdf)) << out;
    ASSERT_EQ(0, Shell("pdfinfo " + Quote(pdf.string()), out));
    EXPECT_NE(std::string::npos, out.find("Pages:           2")) << out;
    ASSERT_EQ(0, Shell("pdfimages -list " + Quote(pdf.string()), out));
    int images = 0;
    // Counts the rows below the dashed rule. Each line break from the rule's own onwards counts if
    // text follows it: for "----\nrow\n" the first break counts and the last does not, giving 1.
    // Without a rule the search finds nothing and the count stays 0.
    for (size_t pos = out.find('\n', out.find("----")); pos != std::string::npos;
         pos = out.find('\n', pos + 1))
        if (pos + 1 < out.size())
            ++images;
    EXPECT_EQ(1, images) << out;
}

TEST_F(Interop, DeckFromAnotherToolKeepsItsContentAndGainsTags) {
    REQUIRE_TOOL("node");
    REQUIRE_TOOL("npm");
    const fs::path deck = dir / "generated.pptx";
    ASSERT_NO_FATAL_FAILURE(
        Generate("const s = p.addSlide();\n"
                 "s.addText('Hello from another tool', {x: 1, y: 1, w: 6, h: 1});\n"
                 "s.addShape(p.ShapeType.rect, {x: 1, y: 3, w: 2, h: 1, fill: {color: 'FF0000'}});\n"
                 "p.addSlide().addText('Second', {x: 1, y: 1, w: 4, h: 1});\n",
                 deck));

    Dispatch presentations = Obj(running.application, "Presentations");
    Dispatch pres = presentations.Wrap(presentations.Call("Open", {Variant::Text(deck.string())}));
    Dispatch slides = Obj(pres, "Slides");
    ASSERT_EQ(2, slides.Get("Count").ToLong());
    Dispatch shapes = Obj(slides.Wrap(slides.Call("Item", {Variant::Long(1)})), "Shapes");
    ASSERT_GE(shapes.Get("Count").ToLong(), 2);
    Dispatch text = shapes.Wrap(shapes.Call("Item", {Variant::Long(1)}));
    EXPECT_EQ("Hello from another tool", Obj(Obj(text, "TextFrame"), "TextRange").Get("Text").ToText());
    Dispatch rect = shapes.Wrap(shapes.Call("Item", {Variant::Long(2)}));
    // The fill was given as FF0000, red first, but the RGB property holds red in the lowest byte,
    // so red reads as 0x0000FF.
    EXPECT_EQ(0x0000FF, Obj(Obj(rect, "Fill"), "ForeColor").Get("RGB").ToLong());
    // The generator places shapes in inches and the property answers in points: x of 1 inch is 72.
    EXPECT_NEAR(72, rect.Get("Left").ToDouble(), 0.01);
    Obj(rect, "Tags")
        .Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text("<Dioramix majorVersion='1'/>")});
    const fs::path saved = dir / "saved.pptx";
    pres.Call("SaveAs", {Variant::Text(saved.string())});
    pres.Call("Close");

    Office::Package before = Office::Package::Open(deck.string()),
                    after = Office::Package::Open(saved.string());
    // Only these parts may differ after the edit. Any other, such as ppt/slides/slide2.xml, must
    // come back byte for byte. The loop walks the names of the first package, so parts new in the
    // saved deck are not compared.
    const std::set<std::string> changed = {"[Content_Types].xml", "ppt/slides/slide1.xml",
                                           "ppt/slides/_rels/slide1.xml.rels", "docProps/core.xml"};
    for (const auto& name : before.PartNames()) {
        ASSERT_TRUE(after.Has(name)) << name;
        if (!changed.count(name)) {
            EXPECT_EQ(before.Bytes(name), after.Bytes(name)) << name;
        }
    }

    Dispatch again = presentations.Wrap(presentations.Call("Open", {Variant::Text(saved.string())}));
    Dispatch shapes2 =
        Obj(Obj(again, "Slides").Wrap(Obj(again, "Slides").Call("Item", {Variant::Long(1)})), "Shapes");
    Dispatch tags = Obj(shapes2.Wrap(shapes2.Call("Item", {Variant::Long(2)})), "Tags");
    EXPECT_EQ("<Dioramix majorVersion='1'/>", tags.Call("Item", {Variant::Text("Dioramix-Data")}).ToText());
}

TEST_F(Interop, DeletedSlideTakesItsNotesAndPicturesAlong) {
    REQUIRE_TOOL("node");
    REQUIRE_TOOL("npm");
    const fs::path deck = dir / "generated.pptx";
    ASSERT_NO_FATAL_FAILURE(Generate("for (const name of ['first', 'second', 'third']) {\n"
                                     "  const s = p.addSlide();\n"
                                     "  s.addImage({path: '" DM_TESTDATA
                                     "/red-120x60.png', x: 1, y: 1, w: 2, h: 1});\n"
                                     "  s.addNotes('notes of the ' + name + ' slide');\n"
                                     "}\n",
                                     deck));
    Office::Package before = Office::Package::Open(deck.string());
    {
        // An old modified date, to see it renewed.
        std::string core = before.Bytes("docProps/core.xml");
        // The start tag may carry attributes, so the value is taken to begin after the next '>'.
        // Exactly 20 characters are replaced, the length of a date like 2001-02-03T04:05:06Z; a
        // longer date would leave a tail behind.
        const size_t at = core.find("<dcterms:modified");
        ASSERT_NE(std::string::npos, at);
        core.replace(core.find('>', at) + 1, 20, "2001-02-03T04:05:06Z");
        before.CreateXml("docProps/core.xml", core);
        // Must happen before the server opens the deck, so that it loads the old date. The package
        // object is still used further down to look up the original pictures and part names.
        before.Save(deck.string());
    }
    // Relationship targets may be relative to the slide, so they are resolved to part names that
    // Has can look up. The checks below need the first slide's picture to be a part of its own: if
    // the slides shared one, it would have to be both gone and kept.
    auto picturesOf = [](Office::Package& pkg, const std::string& slide) {
        std::set<std::string> found;
        for (const auto& r : pkg.Relationships(slide))
            if (r.type.ends_with("/image"))
                found.insert(Office::Package::ResolveTarget(slide, r.target));
        return found;
    };

    Dispatch presentations = Obj(running.application, "Presentations");
    Dispatch pres = presentations.Wrap(presentations.Call("Open", {Variant::Text(deck.string())}));
    Dispatch slides = Obj(pres, "Slides");
    // The remaining slides move up, so index 2 in the next statement is the slide that was third,
    // and the new slide at 3 goes to the end.
    slides.Wrap(slides.Call("Item", {Variant::Long(1)})).Call("Delete");
    Obj(slides.Wrap(slides.Call("Item", {Variant::Long(2)})), "SlideShowTransition")
        .Put("Hidden", Variant::Long(-1));
    // A new slide may take the deleted slide's part name; no notes come with it.
    slides.Call("Add", {Variant::Long(3), Variant::Long(12)});
    const fs::path saved = dir / "saved.pptx";
    pres.Call("SaveAs", {Variant::Text(saved.string())});

    Office::Package pkg = Office::Package::Open(saved.string());
    std::vector<std::string> slideParts, notesParts;
    for (const auto& name : pkg.PartNames()) {
        // Relationship parts lie under ppt/slides/_rels/ and so do not match this prefix.
        if (name.starts_with("ppt/slides/slide"))
            slideParts.push_back(name);
        if (name.starts_with("ppt/notesSlides/notesSlide"))
            notesParts.push_back(name);
    }
    // Three slides less one deleted plus one added makes 3; three notes less one makes 2, as the
    // added slide has none.
    ASSERT_EQ(3u, slideParts.size());
    EXPECT_EQ(2u, notesParts.size());
    // Every notes slide belongs to a slide that points back at it.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    for (const auto& notes : notesParts) {
        const std::string slide = pkg.TargetOfType(notes, rel + "slide");
        ASSERT_TRUE(pkg.Has(slide)) << notes;
        EXPECT_EQ(notes, pkg.TargetOfType(slide, rel + "notesSlide"));
    }
    // The first slide's picture went with it; the others' stayed.
    for (const auto& picture : picturesOf(before, "ppt/slides/slide1.xml"))
        EXPECT_FALSE(pkg.Has(picture)) << picture;
    for (const char* kept : {"ppt/slides/slide2.xml", "ppt/slides/slide3.xml"})
        for (const auto& picture : picturesOf(before, kept))
            EXPECT_TRUE(pkg.Has(picture)) << picture;
    // Nothing points at a missing part, and no content type is left for a removed one.
    for (const auto& name : pkg.PartNames()) {
        // A part that is not a relationships part has no source and gets an empty list. External
        // targets are let through because they lie outside the package.
        const auto source = Office::Package::RelsSource(name);
        for (const auto& r : source ? pkg.Relationships(*source) : std::vector<Office::Relationship>()) {
            EXPECT_TRUE(r.external || pkg.Has(Office::Package::ResolveTarget(*source, r.target)))
                << name << " -> " << r.target;
        }
    }
    // Part names in the content types start with a slash and those of the package do not, so the
    // first character is dropped: /ppt/slides/slide2.xml becomes ppt/slides/slide2.xml.
    std::set<std::string> overrides;
    pugi::xml_document types;
    types.load_string(pkg.Bytes("[Content_Types].xml").c_str());
    for (pugi::xml_node o : types.child("Types").children("Override"))
        overrides.insert(o.attribute("PartName").value() + 1);
    for (const auto& name : before.PartNames()) {
        EXPECT_TRUE(pkg.Has(name) || !overrides.count(name)) << name;
    }
    // The document properties count what is there now, and the date is renewed.
    pugi::xml_document app, core;
    app.load_string(pkg.Bytes("docProps/app.xml").c_str());
    core.load_string(pkg.Bytes("docProps/core.xml").c_str());
    pugi::xml_node props = app.child("Properties");
    EXPECT_STREQ("3", props.child_value("Slides"));
    EXPECT_STREQ("1", props.child_value("HiddenSlides"));
    EXPECT_STREQ("2", props.child_value("Notes"));
    // pugixml does not resolve namespaces, so the prefixes are matched as plain text. Dates in
    // this form sort as text, which lets the last check tell a renewed date from the one of 2001.
    const std::string modified = core.child("cp:coreProperties").child_value("dcterms:modified");
    EXPECT_EQ(20u, modified.size()) << modified;
    EXPECT_GT(modified, "2026") << modified;
}

TEST_F(Interop, AnimationSetOnADeckFromAnotherToolSurvivesAnOfficeSuite) {
    REQUIRE_TOOL("node");
    REQUIRE_TOOL("npm");
    REQUIRE_TOOL("soffice");
    const fs::path deck = dir / "generated.pptx";
    ASSERT_NO_FATAL_FAILURE(
        Generate("const s = p.addSlide();\n"
                 "s.addShape(p.ShapeType.rect, {x: 1, y: 1, w: 2, h: 1, fill: {color: 'FF0000'}});\n"
                 "s.addShape(p.ShapeType.ellipse, {x: 4, y: 1, w: 2, h: 1, fill: {color: '00FF00'}});\n",
                 deck));
    Dispatch presentations = Obj(running.application, "Presentations");
    Dispatch pres = presentations.Wrap(presentations.Call("Open", {Variant::Text(deck.string())}));
    Dispatch slide = Obj(pres, "Slides").Wrap(Obj(pres, "Slides").Call("Item", {Variant::Long(1)}));
    // Looks the shape up afresh by its index. The slide is a parameter so that the same code
    // serves the deck before and after the conversion.
    auto settings = [&](Dispatch& s, int shape) {
        Dispatch shapes = Obj(s, "Shapes");
        return Obj(shapes.Wrap(shapes.Call("Item", {Variant::Long(shape)})), "AnimationSettings");
    };
    settings(slide, 1).Put("Animate", Variant::Long(-1));
    settings(slide, 2).Put("Animate", Variant::Long(-1));
    // Comes after both shapes are animated, in the order 1, 2. Moving shape 2 to the first place
    // pushes shape 1 to the second, which is the swapped order expected at the end.
    settings(slide, 2).Put("AnimationOrder", Variant::Long(1));
    settings(slide, 1).Put("AdvanceTime", Variant::Double(0.5));
    const fs::path saved = dir / "animated.pptx";
    pres.Call("SaveAs", {Variant::Text(saved.string())});
    pres.Call("Close");

    // The suite reads the time line and writes it back.
    const fs::path out = dir / "suite";
    std::string output;
    // The converted deck has the same file name as its source, so it goes to a directory of its
    // own instead of over the input.
    ASSERT_EQ(0, Shell("timeout 240 soffice --headless --norestore -env:UserInstallation=" +
                           Quote("file://" + (dir / "profile").string()) + " --convert-to pptx --outdir " +
                           Quote(out.string()) + " " + Quote(saved.string()),
                       output))
        << output;
    Dispatch again =
        presentations.Wrap(presentations.Call("Open", {Variant::Text((out / "animated.pptx").string())}));
    Dispatch slide2 = Obj(again, "Slides").Wrap(Obj(again, "Slides").Call("Item", {Variant::Long(1)}));
    EXPECT_EQ(2, Obj(Obj(slide2, "TimeLine"), "MainSequence").Get("Count").ToLong());
    // Pairs of shape index and expected place in the animation order.
    for (auto [shape, order] : {std::pair{1, 2}, {2, 1}}) {
        Dispatch s = settings(slide2, shape);
        EXPECT_EQ(-1, s.Get("Animate").ToLong()) << shape;
        EXPECT_EQ(1001000, s.Get("EntryEffect").ToLong()) << shape; // entrance, preset 1 (appear)
        EXPECT_EQ(order, s.Get("AnimationOrder").ToLong()) << shape;
    }
    EXPECT_DOUBLE_EQ(0.5, settings(slide2, 1).Get("AdvanceTime").ToDouble());
}
