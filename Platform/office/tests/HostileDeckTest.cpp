// Decks built to hurt: nesting deep enough to overflow a recursive walk,
// relationships in loops, parts too large, a folder in a deck's place.
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/model/Timeline.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

using namespace Office;

namespace {

constexpr int Deep = 100000;

// `depth` elements named `name`, each inside the one before; the innermost.
pugi::xml_node Nest(pugi::xml_node container, const char* name, int depth) {
    for (int i = 0; i < depth; ++i)
        container = container.append_child(name);
    return container;
}

} // namespace

// Deleting the outermost of deeply nested groups takes every shape with it.
TEST(HostileDeck, DeeplyNestedGroupsAreDeleted) {
    auto deck = Presentation::CreateNew();
    auto slide = deck->AddSlide(1, 12);
    pugi::xml_node deepest = Nest(slide->Tree(), "p:grpSp", Deep);
    deepest.append_child("p:sp").append_child("p:nvSpPr").append_child("p:cNvPr").append_attribute("id") = 5;
    slide->Changed();
    auto outer = slide->Shapes().front();
    auto inner = slide->Children(deepest).front(); // known to the slide, so it must be forgotten
    outer->Delete();
    EXPECT_TRUE(slide->Shapes().empty());
    EXPECT_FALSE(inner->IsAlive());
    EXPECT_FALSE(outer->IsAlive());
}

// Effects are found at the bottom of a deeply nested time tree, in order.
TEST(HostileDeck, DeeplyNestedTimeNodesAreWalked) {
    auto deck = Presentation::CreateNew();
    auto slide = deck->AddSlide(1, 12);
    pugi::xml_node list = slide->Root().append_child("p:timing").append_child("p:tnLst");
    pugi::xml_node main = list.append_child("p:par").append_child("p:cTn");
    main.append_attribute("nodeType") = "mainSeq";
    pugi::xml_node bottom = main.append_child("p:childTnLst");
    bottom.append_child("p:par"); // a node without a time node on the way
    for (int i = 0; i < Deep; ++i)
        bottom = bottom.append_child("p:par").append_child("p:cTn").append_child("p:childTnLst");
    for (const char* id : {"1", "2"}) {
        pugi::xml_node cTn = bottom.append_child("p:par").append_child("p:cTn");
        cTn.append_attribute("presetClass") = "entr";
        cTn.append_attribute("id") = id;
    }
    pugi::xml_node last = main.child("p:childTnLst").append_child("p:par").append_child("p:cTn");
    last.append_attribute("presetClass") = "exit";
    const auto effects = MainSequence(slide).Effects();
    ASSERT_EQ(3u, effects.size());
    EXPECT_STREQ("1", effects[0].child("p:cTn").attribute("id").value());
    EXPECT_STREQ("2", effects[1].child("p:cTn").attribute("id").value());
    EXPECT_STREQ("exit", effects[2].child("p:cTn").attribute("presetClass").value());
}

// A tags part whose relationships point back at itself is copied once when
// its slide is duplicated, not followed round the loop.
TEST(HostileDeck, TagsThatPointAtThemselvesAreCopiedOnce) {
    auto deck = Presentation::CreateNew();
    auto slide = deck->AddSlide(1, 12);
    slide->Tags().Set("NAME", "value");
    Package& pkg = deck->Pkg();
    const std::string tags = pkg.TargetOfType(slide->PartName(), RelType::Tags);
    ASSERT_FALSE(tags.empty());
    pkg.AddRelationship(tags, RelType::Tags, tags);
    const size_t parts = pkg.PartNames().size();
    auto copy = deck->DuplicateSlide(*slide);
    EXPECT_EQ("value", copy->Tags().Get("NAME"));
    // The slide, its relationships, the tags part and its relationships.
    EXPECT_EQ(parts + 4, pkg.PartNames().size());
}

namespace {

// A new deck of one slide saved at `path`, then `extra` parts added to its
// file: small, but the zip's headers declare the sizes given, as a bomb's do.
void WriteDeckWith(const std::string& path, const std::vector<std::pair<std::string, uint32_t>>& extra) {
    auto deck = Presentation::CreateNew();
    deck->AddSlide(1, 12);
    deck->SaveAs(path);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), 0, &err);
    ASSERT_TRUE(za);
    static const char small[] = "<x/>";
    for (const auto& part : extra)
        zip_file_add(za, part.first.c_str(), zip_source_buffer(za, small, sizeof small - 1, 0),
                     ZIP_FL_OVERWRITE);
    ASSERT_EQ(0, zip_close(za));
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    auto put = [&](size_t at, uint32_t value) {
        file.seekp(static_cast<std::streamoff>(at));
        for (int i = 0; i < 4; ++i)
            file.put(static_cast<char>(value >> (8 * i)));
    };
    for (const auto& [name, size] : extra) {
        // The local header names the part 30 bytes in, the central one 46.
        const size_t local = bytes.find(name), central = bytes.find(name, local + 1);
        ASSERT_NE(std::string::npos, central);
        put(local - 30 + 22, size);
        put(central - 46 + 24, size);
    }
}

} // namespace

// XML parts become trees several times their size: they are held far below
// pictures and films, each and all together, and refused with the reason
// before anything is unpacked.
TEST(HostileDeck, XmlPartsAreCappedFarBelowMedia) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hostile-deck-xml";
    std::filesystem::create_directories(dir);
    constexpr uint32_t MB = 1 << 20;
    const struct {
        const char* what;
        std::vector<std::pair<std::string, uint32_t>> parts;
        bool opens;
    } cases[] = {
        {"a slide of 130 MB", {{"ppt/slides/slide1.xml", 130 * MB}}, false},
        {"five parts of 60 MB",
         {{"ppt/a1.xml", 60 * MB},
          {"ppt/a2.xml", 60 * MB},
          {"ppt/a3.xml", 60 * MB},
          {"ppt/a4.xml", 60 * MB},
          {"ppt/a5.xml", 60 * MB}},
         false},
        {"a film of 100 MB", {{"ppt/media/film.mp4", 100 * MB}}, true},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / "deck.pptx").string();
        WriteDeckWith(path, c.parts);
        try {
            auto deck = Presentation::Open(path);
            EXPECT_TRUE(c.opens) << c.what;
        } catch (const Error& e) {
            EXPECT_FALSE(c.opens) << c.what << ": " << e.what();
            EXPECT_NE(std::string::npos, std::string(e.what()).find("too large")) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

// A folder with a deck's name is neither read nor written over.
TEST(HostileDeck, AFolderNamedLikeADeckIsSaidToBeAFolder) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hostile-deck-folder";
    std::filesystem::create_directories(dir / "x.pptx");
    try {
        Presentation::Open((dir / "x.pptx").string());
        ADD_FAILURE() << "a folder opened";
    } catch (const Error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("is a folder")) << e.what();
    }
    auto deck = Presentation::CreateNew();
    deck->AddSlide(1, 12);
    try {
        deck->SaveAs((dir / "x.pptx").string());
        ADD_FAILURE() << "saved over a folder";
    } catch (const Error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("is a folder")) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x.pptx"));
    std::filesystem::remove_all(dir);
}
