// Tags of slides and presentations, actions with hyperlinks and sounds,
// animation, text through the clipboard and windowless presentations, on
// decks made by other tools.
#include "Platform/desktop/Clipboard.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/tests/OfficeTestSupport.h"
#include "Platform/richtext/RtfReader.h"

#include <set>
#include <tuple>

using namespace OfficeTest;

namespace {

// Exercises object model members through the automation interface, running each test once per
// sample deck. The fixture copies the deck to a temporary folder and starts an application on a
// model that the tests can also reach directly. Except for the test about windows, the tests
// change something, save, close and reopen, so the later checks read what the file kept. Where
// automation offers no way to build the starting state, as with an embedded sound or a main
// sequence, the deck file is edited through the model first and opened through automation
// afterwards. Some tests finish by reading the saved package to see which parts it holds.
const std::filesystem::path Decks =
    std::filesystem::path(DM_SOURCE_DIR) / "Platform/office/host/tests/testdata";

// Members are initialised in the order written: the server needs the model, app needs the server,
// and deck needs dir. The deck file itself appears only in SetUp, since the parameter names which
// sample to copy.
struct Members : ::testing::TestWithParam<const char*> {
    std::filesystem::path dir = TempDir();
    std::shared_ptr<Office::Application> model = std::make_shared<Office::Application>();
    Office::AutomationServer::Running running = Office::AutomationServer::Start(model);
    Dispatch app = running.application;
    std::filesystem::path deck = dir / "deck.pptx";

    void SetUp() override {
        std::filesystem::copy_file(Decks / GetParam(), deck,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    Dispatch Open(const std::filesystem::path& p) {
        Dispatch pres = Obj(app, {"Presentations"});
        return pres.Wrap(pres.Call("Open", {Variant::Text(p.string())}));
    }
    // Closes the presentation it is given, so callers replace their variable with the result.
    // Shapes, tags and sequences fetched earlier belong to the closed presentation and are fetched
    // again. The fixed name saved.pptx is relied on by tests that open the package afterwards.
    Dispatch SaveAndReopen(Dispatch& pres) {
        const auto copy = dir / "saved.pptx";
        pres.Call("SaveAs", {Variant::Text(copy.string())});
        pres.Call("Close");
        return Open(copy);
    }
    static Dispatch Slide(const Dispatch& pres, int i) {
        return Item(Obj(pres, {"Slides"}), Variant::Long(i));
    }
    static Dispatch Named(const Dispatch& pres, int slide, const char* name) {
        return Item(Obj(Slide(pres, slide), {"Shapes"}), Variant::Text(name));
    }
};

} // namespace

// Both decks have to offer the same landmarks, because the tests look shapes up by slide number
// and name: Bullets on slide 1, Box, Oval, Diamond, Triangle, Rounded and Label on slide 2, Photo
// on slide 3.
INSTANTIATE_TEST_SUITE_P(Decks, Members, ::testing::Values("generated-deck.pptx", "suite-deck.pptx"));

TEST_P(Members, SlideAndPresentationTagsAreKept) {
    Dispatch pres = Open(deck);
    Dispatch slideTags = Obj(Slide(pres, 2), {"Tags"});
    Dispatch presTags = Obj(pres, {"Tags"});
    EXPECT_EQ(0, slideTags.Get("Count").ToLong());
    slideTags.Call("Add", {Variant::Text("Dioramix-Slide"), Variant::Text("two")});
    presTags.Call("Add", {Variant::Text("Owner"), Variant::Text("me")});
    presTags.Call("Add", {Variant::Text("Gone"), Variant::Text("x")});
    // Added as "Gone" and deleted as "gone", so deleting must ignore case. The count of 1 after
    // reopening shows that it did.
    presTags.Call("Delete", {Variant::Text("gone")});
    pres = SaveAndReopen(pres);
    slideTags = Obj(Slide(pres, 2), {"Tags"});
    presTags = Obj(pres, {"Tags"});
    // Names are stored in upper case and looked up without regard to case, while the value keeps
    // its own spelling.
    EXPECT_EQ("two", slideTags.Call("Item", {Variant::Text("dioramix-slide")}).ToText());
    EXPECT_EQ("DIORAMIX-SLIDE", slideTags.Call("Name", {Variant::Long(1)}).ToText());
    EXPECT_EQ(1, presTags.Get("Count").ToLong());
    EXPECT_EQ("me", presTags.Call("Item", {Variant::Text("Owner")}).ToText());
    // A tag that does not exist reads as an empty string instead of failing. It also shows that
    // slide 2's tag did not end up on slide 1.
    EXPECT_EQ("", Obj(Slide(pres, 1), {"Tags"}).Call("Item", {Variant::Text("Dioramix-Slide")}).ToText());
}

TEST_P(Members, ActionsWithHyperlinksAreReadWrittenAndKept) {
    Dispatch pres = Open(deck);
    // A link to a slide carries the slide's ID, which is not its index, so the ID is read from the
    // deck and not assumed.
    const int thirdId = Slide(pres, 3).Get("SlideID").ToLong();
    {
        // The block ends the life of these objects before the presentation they belong to is
        // closed.
        Dispatch actions = Obj(Named(pres, 2, "Box"), {"ActionSettings"});
        Dispatch click = Item(actions, Variant::Long(1));
        // The action is chosen first and its Hyperlink filled in afterwards. Oval and Diamond
        // below follow the same order.
        click.Put("Action", Variant::Long(7));
        Dispatch link = Obj(click, {"Hyperlink"});
        link.Put("Address", Variant::Text("https://example.org/page"));
        link.Put("SubAddress", Variant::Text("part2"));
        link.Put("ScreenTip", Variant::Text("Read more"));
        // Automation writes true as -1, and the value is read back with ToBool further down.
        click.Put("AnimateAction", Variant::Long(-1));
        Dispatch hover = Item(actions, Variant::Long(2));
        hover.Put("Action", Variant::Long(9));
        hover.Put("Run", Variant::Text("/usr/bin/true"));
        // A jump to a slide of the deck, and an e-mail link.
        Dispatch oval = Item(Obj(Named(pres, 2, "Oval"), {"ActionSettings"}), Variant::Long(1));
        oval.Put("Action", Variant::Long(7));
        // The form is ID, index and title, separated by commas. For a slide with ID 258 this gives
        // "258,3,Slide 3".
        Obj(oval, {"Hyperlink"}).Put("SubAddress", Variant::Text(std::to_string(thirdId) + ",3,Slide 3"));
        Dispatch mail = Item(Obj(Named(pres, 2, "Diamond"), {"ActionSettings"}), Variant::Long(1));
        mail.Put("Action", Variant::Long(7));
        Obj(mail, {"Hyperlink"}).Put("Address", Variant::Text("mailto:team@example.org"));
        // The subject is set apart from the address and must read back apart from it, so Address
        // stays the bare mailto link.
        Obj(mail, {"Hyperlink"}).Put("EmailSubject", Variant::Text("Figures"));
        Item(Obj(Named(pres, 2, "Rounded"), {"ActionSettings"}), Variant::Long(1))
            .Put("Action", Variant::Long(1));
    }
    pres = SaveAndReopen(pres);
    Dispatch actions = Obj(Named(pres, 2, "Box"), {"ActionSettings"});
    Dispatch click = Item(actions, Variant::Long(1));
    Dispatch link = Obj(click, {"Hyperlink"});
    EXPECT_EQ(7, click.Get("Action").ToLong());
    EXPECT_EQ("https://example.org/page", link.Get("Address").ToText());
    EXPECT_EQ("part2", link.Get("SubAddress").ToText());
    EXPECT_EQ("Read more", link.Get("ScreenTip").ToText());
    EXPECT_TRUE(click.Get("AnimateAction").ToBool());
    Dispatch hover = Item(actions, Variant::Long(2));
    EXPECT_EQ(9, hover.Get("Action").ToLong());
    EXPECT_EQ("/usr/bin/true", hover.Get("Run").ToText());
    Dispatch oval =
        Obj(Item(Obj(Named(pres, 2, "Oval"), {"ActionSettings"}), Variant::Long(1)), {"Hyperlink"});
    // A jump within the deck has no address, only a sub-address.
    EXPECT_EQ("", oval.Get("Address").ToText());
    // rfind with a start of 0 can match only at the beginning, so this checks the prefix. The
    // title after the second comma is left open.
    EXPECT_EQ(0u, oval.Get("SubAddress").ToText().rfind(std::to_string(thirdId) + ",3,", 0));
    Dispatch mail =
        Obj(Item(Obj(Named(pres, 2, "Diamond"), {"ActionSettings"}), Variant::Long(1)), {"Hyperlink"});
    EXPECT_EQ("mailto:team@example.org", mail.Get("Address").ToText());
    EXPECT_EQ("Figures", mail.Get("EmailSubject").ToText());
    EXPECT_EQ(
        1, Item(Obj(Named(pres, 2, "Rounded"), {"ActionSettings"}), Variant::Long(1)).Get("Action").ToLong());

    // Removing an action removes its link; actions nobody set read as none.
    click.Put("Action", Variant::Long(0));
    EXPECT_EQ(0, click.Get("Action").ToLong());
    // Nothing above touched Triangle, so this reads a setting that was never made.
    EXPECT_EQ(
        0,
        Item(Obj(Named(pres, 2, "Triangle"), {"ActionSettings"}), Variant::Long(2)).Get("Action").ToLong());
    // An action number that is not supported must be refused rather than stored.
    EXPECT_THROW(click.Put("Action", Variant::Long(42)), Automation::DispatchException);
}

TEST_P(Members, ActionSoundsAreCopiedByTheirName) {
    // Box plays a sound of the deck when clicked.
    {
        // The sound is planted through the model, in a scope of its own, so this presentation is
        // released before automation opens the same file.
        auto p = Office::Presentation::Open(deck.string());
        auto slide = p->SlideAt(2);
        Office::Package& pkg = p->Pkg();
        // The length is given because the bytes contain zeros; without it the string would end
        // after the fifth byte. It is 4 bytes of RIFF, 4 of size and 4 of WAVE, and the size says
        // 4 for the WAVE that follows it.
        pkg.SetBytes("ppt/media/chime.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
        // A package needs a content type for each part, here given by the file extension.
        pkg.EnsureDefault("wav", "audio/x-wav");
        // The returned id is what the sound element below uses to refer to the part, so the
        // relationship has to exist first.
        const std::string id = pkg.AddRelationship(
            slide->PartName(), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/audio",
            "ppt/media/chime.wav");
        for (const auto& s : slide->Shapes())
            if (s->Name() == "Box") {
                pugi::xml_node link = s->CNvPr().append_child("a:hlinkClick");
                // The sound element sits inside a click element, so a shape with a sound but no
                // link still needs one. The empty id says that there is no target.
                link.append_attribute("r:id") = "";
                link.append_attribute("action") = "ppaction://noaction";
                pugi::xml_node snd = link.append_child("a:snd");
                snd.append_attribute("r:embed") = id.c_str();
                snd.append_attribute("name") = "chime.wav";
                // The XML was edited directly, so the model is told before the deck is saved.
                s->Changed();
            }
        p->Save();
    }
    Dispatch pres = Open(deck);
    // Captures pres by reference. After the presentation is reopened and assigned back, the same
    // lambda looks in the new one.
    auto sound = [&](int slide, const char* shape, int item) {
        return Obj(Item(Obj(Named(pres, slide, shape), {"ActionSettings"}), Variant::Long(item)),
                   {"SoundEffect"});
    };
    EXPECT_EQ(2, sound(2, "Box", 1).Get("Type").ToLong());
    // Copied as the editor copies a replaced picture's actions: the type,
    // then the name; on the same slide and on another one.
    for (auto [slide, shape, item] : {std::tuple{2, "Oval", 1}, {2, "Diamond", 2}, {3, "Photo", 1}}) {
        // Photo is the telling case: slide 3 has no relationship to the sound yet, so setting the
        // name must find it elsewhere in the presentation and add one.
        Dispatch to = sound(slide, shape, item);
        to.Put("Type", Variant::Long(2));
        to.Put("Name", Variant::Text("chime.wav"));
    }
    // Stopping other sounds, and dropping a sound.
    sound(2, "Triangle", 1).Put("Type", Variant::Long(1));
    // Oval was given the sound in the loop above, so this removes a sound that is really there.
    // Box and Diamond must still have theirs after saving.
    sound(2, "Oval", 1).Put("Type", Variant::Long(0));
    // Only a sound the presentation already holds can be chosen by its bare name.
    EXPECT_THROW(sound(2, "Label", 1).Put("Name", Variant::Text("missing.wav")),
                 Automation::DispatchException);
    EXPECT_THROW(sound(2, "Label", 1).Put("Type", Variant::Long(7)), Automation::DispatchException);

    pres = SaveAndReopen(pres);
    // The last number is the type expected after reopening. Only type 2 has a name; for types 0
    // and 1 the name reads as empty.
    for (auto [slide, shape, item, type] : {std::tuple{2, "Box", 1, 2},
                                            {2, "Diamond", 2, 2},
                                            {3, "Photo", 1, 2},
                                            {2, "Oval", 1, 0},
                                            {2, "Triangle", 1, 1}}) {
        Dispatch s = sound(slide, shape, item);
        EXPECT_EQ(type, s.Get("Type").ToLong()) << shape;
        EXPECT_EQ(type == 2 ? "chime.wav" : "", s.Get("Name").ToText()) << shape;
    }
    // A sound setting alone does not count as an action, although both are kept on the same click.
    EXPECT_EQ(
        0,
        Item(Obj(Named(pres, 2, "Triangle"), {"ActionSettings"}), Variant::Long(1)).Get("Action").ToLong());
    // A copy in another presentation brings its sound along.
    Named(pres, 2, "Box").Call("Copy");
    // The source here is the reopened deck, so the sound being copied has already been through a
    // save.
    Dispatch presentations = Obj(app, {"Presentations"});
    Dispatch other = presentations.Wrap(presentations.Call("Add", {Variant::Long(0)}));
    Dispatch slides = Obj(other, {"Slides"});
    Dispatch pasted = Obj(slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)})), {"Shapes"});
    for (int paste = 1; paste <= 2; ++paste) { // pasted again, it shares the first paste's sound
        pasted.Call("Paste");
        // Pastes are appended, so the first lands at item 1 and the second at item 2 of the empty
        // slide.
        Dispatch copied =
            Obj(Item(Obj(Item(pasted, Variant::Long(paste)), {"ActionSettings"}), Variant::Long(1)),
                {"SoundEffect"});
        EXPECT_EQ("chime.wav", copied.Get("Name").ToText());
    }
    other.Call("SaveAs", {Variant::Text((dir / "other.pptx").string())});
    const auto otherPkg = Office::Package::Open((dir / "other.pptx").string());
    // The copy gets a new part name in the other package but keeps its sound name and its bytes.
    // No media2.wav means the second paste found the first one's part and used it again.
    EXPECT_EQ(std::string("RIFF\x04\0\0\0WAVE", 12), otherPkg.Bytes("ppt/media/media1.wav"));
    EXPECT_FALSE(otherPkg.Has("ppt/media/media2.wav"));
    auto p = Office::Presentation::Open((dir / "saved.pptx").string());
    EXPECT_TRUE(p->Pkg().Has("ppt/media/chime.wav"));
    // Slide 3 points at the original part, so giving Photo the sound added a relationship and no
    // second file.
    EXPECT_EQ(
        "ppt/media/chime.wav",
        p->Pkg().TargetOfType(p->SlideAt(3)->PartName(),
                              "http://schemas.openxmlformats.org/officeDocument/2006/relationships/audio"));
}

TEST_P(Members, TextRangesCopyToAndPasteFromTheClipboard) {
    Dispatch pres = Open(deck);
    auto text = [&](int slide, const char* name) {
        return Obj(Named(pres, slide, name), {"TextFrame", "TextRange"});
    };
    EXPECT_THROW(text(2, "Label").Call("Copy"), Automation::DispatchException); // no clipboard
    Desktop::MemoryClipboard clipboard;
    // The model is handed the address of a local, so text can be copied or pasted only while this
    // test body runs.
    model->textClipboard = &clipboard;
    // Stands for something copied earlier in another format. Copying text has to replace the whole
    // clipboard, so this entry must be gone afterwards.
    clipboard.Put("Picture", "the user's", true);

    // The RTF reads back as the shape's text with its alignment and font.
    text(2, "Label").Call("Copy");
    EXPECT_FALSE(clipboard.Has("Picture"));
    EXPECT_EQ("Centred label", clipboard.Get(Desktop::PlainTextFormat).value_or(""));
    const auto label = RichText::ReadRtf(clipboard.Get(Desktop::RichTextFormat).value_or("")).Paragraphs();
    ASSERT_EQ(1u, label.size());
    EXPECT_EQ(RichText::PFA_CENTER, label[0].format.wAlignment);
    ASSERT_EQ(1u, label[0].runs.size());
    EXPECT_EQ("Centred label", label[0].runs[0].text);
    EXPECT_EQ("Arial", label[0].runs[0].format.szFaceName);
    // The height is in twentieths of a point, so 20 points are 400.
    EXPECT_EQ(20 * 20, label[0].runs[0].format.yHeight);

    text(1, "Bullets").Call("Copy");
    const auto bullets = RichText::ReadRtf(clipboard.Get(Desktop::RichTextFormat).value_or("")).Paragraphs();
    // Three bullets give three paragraphs; an empty fourth would mean a paragraph end had been
    // written after the last one.
    ASSERT_EQ(3u, bullets.size());
    EXPECT_EQ("Third point", bullets[2].runs.at(0).text);
    // In the plain text "\n" stands between paragraphs and not after the last one.
    EXPECT_EQ("First point\nSecond point\nThird point", clipboard.Get(Desktop::PlainTextFormat).value_or(""));

    // Pasting replaces the range; "\r\n" and "\n" both end paragraphs.
    clipboard.Put(Desktop::PlainTextFormat, "one\r\ntwo\nthree", true);
    Dispatch label2 = text(2, "Label");
    // Within a text range paragraphs are separated by "\r", whichever line end the clipboard used.
    // A "\r\n" counts as one end, so no empty paragraph appears between "one" and "two".
    EXPECT_EQ("one\rtwo\rthree", label2.Wrap(label2.Call("Paste")).Get("Text").ToText());
    pres = SaveAndReopen(pres);
    EXPECT_EQ("one\rtwo\rthree", text(2, "Label").Get("Text").ToText());
    clipboard.Clear();
    // With nothing to paste the call fails, and the next check shows that it did so before
    // removing the old text.
    EXPECT_THROW(text(2, "Label").Call("Paste"), Automation::DispatchException);
    EXPECT_EQ("one\rtwo\rthree", text(2, "Label").Get("Text").ToText());
}

TEST_P(Members, AnimationIsCopiedAsTheEffectsAreCloned) {
    // The deck gains a main sequence: Box, Oval, Box (entrance effects on click).
    {
        auto p = Office::Presentation::Open(deck.string());
        auto slide = p->SlideAt(2);
        // Effects refer to their shape by its id, which differs between decks, so it is looked up
        // by name. An unknown name gives an empty string.
        auto id = [&](const char* name) {
            for (const auto& s : slide->Shapes())
                if (s->Name() == name)
                    return std::to_string(s->Id());
            return std::string();
        };
        std::string effects;
        // Ids 1 and 2 belong to the root and the main sequence in the frame built below. Each
        // effect then takes three: 3 to 5 for the first, 6 to 8 for the second and 9 to 11 for the
        // third.
        int n = 3;
        for (const char* name : {"Box", "Oval", "Box"}) {
            const std::string group = std::to_string(n), effect = std::to_string(n + 1),
                              set = std::to_string(n + 2);
            n += 3;
            effects +=
                "<p:par><p:cTn id=\"" + group +
                "\" fill=\"hold\"><p:stCondLst><p:cond delay=\"indefinite\"/></p:stCondLst><p:childTnLst>"
                "<p:par><p:cTn id=\"" +
                effect +
                "\" presetID=\"1\" presetClass=\"entr\" presetSubtype=\"0\" fill=\"hold\" grpId=\"0\" "
                "nodeType=\"clickEffect\"><p:stCondLst><p:cond delay=\"0\"/></p:stCondLst><p:childTnLst>"
                "<p:set><p:cBhvr><p:cTn id=\"" +
                set + "\" dur=\"1\" fill=\"hold\"/><p:tgtEl><p:spTgt spid=\"" + id(name) +
                "\"/></p:tgtEl><p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst>"
                "</p:cBhvr><p:to><p:strVal val=\"visible\"/></p:to></p:set></p:childTnLst></p:cTn></p:par>"
                "</p:childTnLst></p:cTn></p:par>";
        }
        const std::string timing =
            "<p:timing "
            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:tnLst><p:par>"
            "<p:cTn id=\"1\" dur=\"indefinite\" restart=\"never\" nodeType=\"tmRoot\"><p:childTnLst><p:seq "
            "concurrent=\"1\" nextAc=\"seek\"><p:cTn id=\"2\" dur=\"indefinite\" "
            "nodeType=\"mainSeq\"><p:childTnLst>" +
            effects + "</p:childTnLst></p:cTn></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(timing.c_str()));
        pugi::xml_node root = slide->Root();
        // A slide has one timing element, so any the sample came with goes before the new one is
        // put in.
        Office::RemoveChildren(root, {"p:timing"});
        // The order of a slide's children is fixed by its schema, and timing comes after the
        // colour map override. A slide without an override takes it after the common slide data.
        root.insert_copy_after(doc.first_child(),
                               root.child("p:clrMapOvr") ? root.child("p:clrMapOvr") : root.child("p:cSld"));
        slide->Changed();
        p->Save();
    }
    Dispatch pres = Open(deck);
    Dispatch slide = Slide(pres, 2);
    Dispatch from = Named(pres, 2, "Box"), to = Named(pres, 2, "Diamond");
    Dispatch sequence = Obj(Obj(slide, {"TimeLine"}), {"MainSequence"});
    ASSERT_EQ(3, sequence.Get("Count").ToLong());
    // The copy as the editor makes it when it replaces a picture.
    Dispatch first = sequence.Wrap(sequence.Call("FindFirstAnimationFor", {from.AsArgument()}));
    ASSERT_FALSE(first.IsEmpty());
    // Shapes are compared by their place in the stacking order, which is unique on a slide, since
    // two dispatch objects for one shape need not be the same object.
    const int position = from.Get("ZOrderPosition").ToLong();
    // i is the current effect and n the count, kept by hand as clones are added. Here it runs: Box
    // at 1 is cloned and moves to 2, Oval at 3 is passed, Box at 4 is cloned and moves to 5, and i
    // = 6 exceeds n = 5.
    int i = first.Get("Index").ToLong(), n = sequence.Get("Count").ToLong();
    for (Dispatch effect = first; i <= n;) {
        if (Obj(effect, {"Shape"}).Get("ZOrderPosition").ToLong() == position) {
            // The clone is placed at i, ahead of its original. It still targets the original's
            // shape until the next line gives it the new one.
            Dispatch clone = sequence.Wrap(sequence.Call("Clone", {effect.AsArgument(), Variant::Long(i)}));
            clone.Put("Shape", to.AsArgument());
            // Steps from the clone to its original; the increment after the block then moves past
            // that one. Without this step the original would be met again and cloned without end.
            ++i;
            ++n;
        }
        ++i;
        // After the last effect i is n + 1, which is no valid item, so the fetch is skipped and
        // the loop ends.
        if (i <= n)
            effect = Item(sequence, Variant::Long(i));
    }
    // A shape without effects gives an empty object rather than an error.
    EXPECT_TRUE(sequence.Wrap(sequence.Call("FindFirstAnimationFor", {Named(pres, 2, "Label").AsArgument()}))
                    .IsEmpty());

    pres = SaveAndReopen(pres);
    sequence = Obj(Obj(Slide(pres, 2), {"TimeLine"}), {"MainSequence"});
    std::vector<std::string> order;
    for (int k = 1; k <= sequence.Get("Count").ToLong(); ++k)
        order.push_back(Obj(Item(sequence, Variant::Long(k)), {"Shape"}).Get("Name").ToText());
    // Each Diamond stands directly before the Box it was cloned from, and Oval keeps its place
    // between them.
    EXPECT_EQ((std::vector<std::string>{"Diamond", "Box", "Oval", "Diamond", "Box"}), order);
    // Every time node keeps an id of its own.
    auto p = Office::Presentation::Open((dir / "saved.pptx").string());
    std::set<std::string> ids;
    size_t count = 0;
    for (pugi::xpath_node node : p->SlideAt(2)->Root().select_nodes(".//p:cTn")) {
        ids.insert(node.node().attribute("id").value());
        ++count;
    }
    // A clone that kept the ids of its original would add to the count but not to the set.
    EXPECT_EQ(count, ids.size());
}

TEST_P(Members, ShapesPastedIntoAnotherPresentationKeepTagsPicturesTextAndLinks) {
    Dispatch pres = Open(deck);
    Dispatch label = Named(pres, 2, "Label");
    // The tag and the link are put on Label before the copy, so that they have something to prove
    // when the whole slide's shapes are pasted.
    Obj(label, {"Tags"}).Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text("<Dioramix/>")});
    Dispatch click = Item(Obj(label, {"ActionSettings"}), Variant::Long(1));
    click.Put("Action", Variant::Long(7));
    Obj(click, {"Hyperlink"}).Put("Address", Variant::Text("https://example.org/"));
    Dispatch presentations = Obj(app, {"Presentations"});
    Dispatch scratch = presentations.Wrap(presentations.Call("Add", {Variant::Long(0)}));
    Dispatch slides = Obj(scratch, {"Slides"});
    Dispatch shapes = Obj(slides.Wrap(slides.Call("Add", {Variant::Long(1), Variant::Long(12)})), {"Shapes"});
    // Photo is pasted first and on its own, so it is item 1 of the new slide and the shapes of
    // slide 2 follow it.
    Named(pres, 3, "Photo").Call("Copy");
    EXPECT_EQ(1, shapes.Wrap(shapes.Call("Paste")).Get("Count").ToLong());
    Dispatch source = Obj(Slide(pres, 2), {"Shapes"});
    const long sourceCount = source.Get("Count").ToLong();
    source.Wrap(source.Call("Range")).Call("Copy");
    EXPECT_EQ(sourceCount, shapes.Wrap(shapes.Call("Paste")).Get("Count").ToLong());
    const auto copy = dir / "copy.pptx";
    scratch.Call("SaveAs", {Variant::Text(copy.string())});
    // Both presentations are closed before the copy is opened, so nothing can be read from the
    // source by mistake.
    scratch.Call("Close");
    pres.Call("Close");

    // The copy stands alone: its picture, text, tag and link are its own.
    Dispatch again = Open(copy);
    Dispatch pasted = Obj(Slide(again, 1), {"Shapes"});
    const long count = pasted.Get("Count").ToLong();
    ASSERT_EQ(1 + sourceCount, count);
    // The last pasted shape is taken as Label, which relies on Label being the last shape of slide
    // 2 in both decks and on Paste keeping the order.
    Dispatch photo = Item(pasted, Variant::Long(1)), text = Item(pasted, Variant::Long(count));
    EXPECT_EQ(13, photo.Get("Type").ToLong());
    EXPECT_EQ("Centred label", Obj(text, {"TextFrame", "TextRange"}).Get("Text").ToText());
    EXPECT_EQ("<Dioramix/>", Obj(text, {"Tags"}).Call("Item", {Variant::Text("Dioramix-Data")}).ToText());
    EXPECT_EQ(
        "https://example.org/",
        Obj(Item(Obj(text, {"ActionSettings"}), Variant::Long(1)), {"Hyperlink"}).Get("Address").ToText());
    Office::Package pkg = Office::Package::Open(copy.string());
    size_t pictures = 0;
    for (const auto& r : pkg.Relationships("ppt/slides/slide1.xml"))
        if (r.type.ends_with("/image")) {
            EXPECT_TRUE(pkg.Has(Office::Package::ResolveTarget("ppt/slides/slide1.xml", r.target)))
                << r.target;
            ++pictures;
        }
    // The one picture is Photo's, from slide 3. The shapes of slide 2 must not bring further image
    // relationships with them.
    EXPECT_EQ(1u, pictures);
}

TEST_P(Members, PresentationWithoutAWindow) {
    // The result is dropped on purpose: the presentation stays open without it, as the count of 2
    // below confirms.
    Open(deck);
    // Counted after the deck is open, so its window is included and only the effect of Add is
    // measured.
    const int windows = Obj(app, {"Windows"}).Get("Count").ToLong();
    Dispatch presentations = Obj(app, {"Presentations"});
    Dispatch scratch = presentations.Wrap(presentations.Call("Add", {Variant::Long(0)}));
    EXPECT_EQ(windows, Obj(app, {"Windows"}).Get("Count").ToLong());
    EXPECT_EQ(2, presentations.Get("Count").ToLong());
    Dispatch slides = Obj(scratch, {"Slides"});
    // A presentation without a window can still be edited like any other.
    slides.Call("Add", {Variant::Long(1), Variant::Long(12)});
    EXPECT_EQ(1, slides.Get("Count").ToLong());
    // The active presentation is still the deck, although the scratch one was added later and
    // edited last.
    EXPECT_EQ(std::filesystem::path(deck).filename().string(),
              Obj(app, {"ActivePresentation"}).Get("Name").ToText());
}
