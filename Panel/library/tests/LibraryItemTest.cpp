/*
 * Fills library items from files in temporary folders and checks what they read, copy and store.
 * Presentation items come from a package that WritePresentation assembles part by part around the
 * pages Notes builds, while XML items come from short description texts. Reading an item's
 * metadata and loading its content are separate steps, and Load finds the file by the item's name
 * in the folder it is given. The remaining tests copy files from a folder source, watching the
 * posted messages, and store a user's own image, which may first need consent.
 */
#include "Panel/library/LibraryItem.h"
#include "LibraryTestSupport.h"
#include "MessageQueue.h"
#include "Panel/library/GetWebFile.h"
#include "Platform/office/package/Package.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using namespace LibraryTest;

namespace {

// Common start of the relationship types, to which each use adds an ending such as "/slide". On
// its own it is the namespace of the r:id attributes in presentation.xml.
const char* const Rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Builds a notes page in which each outer element is a text shape and each inner string one of its
// paragraphs. The text goes in unescaped, so it must not contain markup characters.
std::string Notes(const std::vector<std::vector<std::string>>& shapes) {
    std::string tree;
    // The slide picture of a notes page has no text frame.
    tree += "<p:sp><p:nvSpPr><p:cNvPr id='1' name='Slide "
            "Image'/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/></p:sp>";
    for (const auto& paragraphs : shapes) {
        tree += "<p:sp><p:nvSpPr><p:cNvPr id='2' "
                "name='Notes'/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody>"
                "<a:bodyPr/>";
        // An empty string becomes a paragraph without a run, so a reader finds the paragraph but
        // no text in it.
        for (const auto& p : paragraphs)
            tree += p.empty() ? "<a:p/>" : "<a:p><a:r><a:t>" + p + "</a:t></a:r></a:p>";
        tree += "</p:txBody></p:sp>";
    }
    return "<p:notes xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
           "xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'><p:cSld><p:spTree>" +
           tree + "</p:spTree></p:cSld></p:notes>";
}

// A presentation of four slides with the notes given (none for the last),
// and document properties as a library presentation carries them.
void WritePresentation(const std::string& path, const std::vector<std::string>& notes,
                       const std::string& type) {
    Office::Package package;
    package.CreateXml("[Content_Types].xml",
                      "<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'>"
                      "<Default Extension='xml' ContentType='application/xml'/></Types>");
    package.CreateXml(
        "_rels/.rels",
        std::string("<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
                    "<Relationship Id='rId1' Type='") +
            Rel +
            "/officeDocument' Target='ppt/presentation.xml'/>"
            "<Relationship Id='rId2' Type='http://schemas.openxmlformats.org/package/2006/"
            "relationships/metadata/core-properties' Target='docProps/core.xml'/>"
            "<Relationship Id='rId3' Type='" +
            Rel + "/custom-properties' Target='docProps/custom.xml'/></Relationships>");
    package.CreateXml(
        "docProps/core.xml",
        "<cp:coreProperties xmlns:cp='http://schemas.openxmlformats.org/package/2006/metadata/"
        "core-properties' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title>Arrows</dc:title>"
        "<cp:category>Signs</cp:category><cp:revision>7b</cp:revision></cp:coreProperties>");
    package.CreateXml(
        "docProps/custom.xml",
        "<Properties xmlns='http://schemas.openxmlformats.org/officeDocument/2006/custom-properties' "
        "xmlns:vt='http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes'>"
        "<property name='Dioramix Type' pid='2'><vt:lpwstr>" +
            type + "</vt:lpwstr></property></Properties>");
    // Both lists grow in the loop and are written after it, since the presentation part has to
    // name all four slides. The rId in each sldId must equal the Id in the relationships, or the
    // slide cannot be reached.
    std::string ids, rels;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        // Slide ids start at 256, the smallest value the format allows, hence 255 + i.
        ids += "<p:sldId id='" + std::to_string(255 + i) + "' r:id='rId" + n + "'/>";
        rels +=
            "<Relationship Id='rId" + n + "' Type='" + Rel + "/slide' Target='slides/slide" + n + ".xml'/>";
        package.CreateXml("ppt/slides/slide" + n + ".xml",
                          "<p:sld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'/>");
        // Slides beyond the end of the notes vector get no relationships part and so no notes page
        // at all.
        if (i <= static_cast<int>(notes.size())) {
            package.CreateXml(
                "ppt/slides/_rels/slide" + n + ".xml.rels",
                std::string("<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/"
                            "relationships'><Relationship Id='rId1' Type='") +
                    Rel + "/notesSlide' Target='../notesSlides/notesSlide" + n + ".xml'/></Relationships>");
            package.CreateXml("ppt/notesSlides/notesSlide" + n + ".xml", notes[i - 1]);
        }
    }
    package.CreateXml(
        "ppt/presentation.xml",
        std::string("<p:presentation xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/"
                    "main' xmlns:r='") +
            Rel + "'><p:sldIdLst>" + ids + "</p:sldIdLst></p:presentation>");
    package.CreateXml("ppt/_rels/presentation.xml.rels",
                      "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>" +
                          rels + "</Relationships>");
    package.Save(path);
}

} // namespace

TEST(LibraryPresentationItem, MetadataAndSlideNamesComeFromThePackage) {
    TempFolder folder;
    WritePresentation(folder / "arrows.ppt",
                      {Notes({{"  Sunrise  ", "second paragraph"}}), Notes({{""}, {"Second"}}),
                       Notes({{"*Main "}}), Notes({})},
                      "L");
    LibraryItem item;
    ASSERT_TRUE(item.ReadFromPresentationFile("arrows", folder / "arrows.ppt"));
    EXPECT_EQ(item.GetName(), "arrows");
    EXPECT_EQ(item.GetTitle(), "Arrows");
    EXPECT_EQ(item.GetCategory(), "Signs");
    // The package says "7b", of which the leading digits count.
    EXPECT_EQ(item.GetRevision(), 7);
    // The custom property holds the letter L, which is read as type 6.
    EXPECT_EQ(item.GetType(), 6);

    ASSERT_TRUE(item.Load(folder.Path()));
    // A name is the first text found in the notes, trimmed. Slide 1 ignores its second paragraph,
    // slide 2 passes over an empty shape to reach "Second", slide 3 loses its asterisk, and slide
    // 4 has no text and is named after its position.
    EXPECT_EQ(item.GetSlideNames(), (std::vector<std::string>{"Sunrise", "Second", "Main", "Image 4"}));
    // The asterisk in "*Main " marks the default slide, counted from 1.
    EXPECT_EQ(item.GetDefaultSlide(), 3);
}

TEST(LibraryPresentationItem, FilesThatAreNoPresentationAreRefused) {
    TempFolder folder;
    WriteFile(folder / "text.ppt", "plain text, no package");
    LibraryItem item("text");
    // The extension does not decide: a text file named .ppt fails both when the metadata is read
    // and in Load.
    EXPECT_FALSE(item.ReadFromPresentationFile("text", folder / "text.ppt"));
    EXPECT_FALSE(item.Load(folder.Path()));
    EXPECT_FALSE(LibraryItem("missing").Load(folder.Path()));
}

TEST(LibraryXmlItem, LoadTakesTheDescriptionAndItsFrame) {
    TempFolder folder;
    const std::string xml = "<Dioramix libraryType='IXP' libraryFrameWidth='240.5' libraryFrameHeight='180'>"
                            "<Scene/></Dioramix>";
    WriteFile(folder / "pic.xml", xml);
    LibraryItem item("pic");
    // The type has to be set before Load because it selects the file: type 2 reads pic.xml,
    // whereas the type 6 item above was loaded from arrows.ppt.
    item.SetType(2);
    ASSERT_TRUE(item.Load(folder.Path()));
    // The text is kept exactly as it stands in the file, single quotes included.
    EXPECT_EQ(item.GetXml(), xml);
    EXPECT_FLOAT_EQ(item.GetFrameWidth(), 240.5f);
    EXPECT_FLOAT_EQ(item.GetFrameHeight(), 180.f);
    // Not XML: nothing is loaded.
    WriteFile(folder / "bad.xml", "<Dioramix");
    LibraryItem bad("bad");
    bad.SetType(2);
    EXPECT_FALSE(bad.Load(folder.Path()));
    EXPECT_TRUE(bad.GetXml().empty());
}

TEST(LibraryFolderSource, FetchCopiesAndAlwaysPostsAndDeleteRemovesBothFiles) {
    TempFolder from, to;
    WriteFile(from / "pic.xml", "<Dioramix/>");
    WriteFile(from / "pic.png", "png");
    LibraryItem item("pic");
    item.SetType(2);
    LibrarySource source;
    source.SetFolder(from.Path());
    item.SetSource(source);
    MessageQueue queue;
    GetWebFile downloader(queue.Poster());
    EXPECT_TRUE(item.FetchItemFile(to.Path(), downloader, queue.Poster()));
    EXPECT_TRUE(item.FetchThumbnail(to.Path(), downloader, queue.Poster()));
    EXPECT_EQ(ReadFile(to / "pic.xml"), "<Dioramix/>");
    EXPECT_EQ(ReadFile(to / "pic.png"), "png");
    // With its source gone the fetch has to fail, and the thumbnail already in the target folder
    // must survive that.
    std::filesystem::remove(from / "pic.png");
    WriteFile(to / "pic.png", "kept");
    EXPECT_FALSE(item.FetchThumbnail(to.Path(), downloader, queue.Poster()));
    EXPECT_EQ(ReadFile(to / "pic.png"), "kept");
    // Two successful fetches and the failed one each post a message, which makes three. A waiting
    // time of zero is enough because a folder source posts before the fetch returns.
    for (int i = 0; i < 3; ++i) {
        const auto m = queue.Next(std::chrono::milliseconds(0));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->message, WM_DOWNLOAD_NEXT);
    }
    item.DeleteFiles(to.Path());
    EXPECT_FALSE(std::filesystem::exists(to / "pic.xml"));
    EXPECT_FALSE(std::filesystem::exists(to / "pic.png"));
}

TEST(LibraryUserImage, StoredDescriptionsCarryTheLibraryAttributes) {
    // The two scenes differ only in containsList, which turns type 2 into type 4.
    struct Case {
        const char* scene;
        int type;
    } cases[] = {{"<Scene frameWidth='300.5' frameHeight='200'/>", 2},
                 {"<Scene frameWidth='300.5' frameHeight='200' containsList='1'/>", 4}};
    for (const Case& c : cases) {
        LibraryItem item("custom_00001");
        item.SetTitle("Mine");
        item.SetCategory("User Images");
        // Deliberately not 1, so that the check further down shows this number does not come back
        // from the file.
        item.SetRevision(7);
        ASSERT_TRUE(
            item.LoadFromDescription(std::string("<Dioramix majorVersion='1'>") + c.scene + "</Dioramix>"));
        // The caller never set a type. It was worked out from the scene when the description was
        // loaded.
        EXPECT_EQ(item.GetType(), c.type);
        EXPECT_EQ(item.GetThumbnailName(), "custom_00001.png");
        EXPECT_FLOAT_EQ(item.GetFrameWidth(), 300.5f);
        TempFolder folder;
        // The file is named after the item, custom_00001.xml, and carries the title and category
        // set above as well as the picture itself.
        ASSERT_TRUE(item.WriteXmlFile(folder.Path()));
        // Read back as the library reads its files.
        LibraryItem back;
        ASSERT_TRUE(back.ReadFromXmlFile("custom_00001", folder / "custom_00001.xml"));
        EXPECT_EQ(back.GetTitle(), "Mine");
        EXPECT_EQ(back.GetCategory(), "User Images");
        EXPECT_EQ(back.GetType(), c.type);
        EXPECT_EQ(back.GetRevision(), 1); // always 1
        back.SetType(c.type);
        ASSERT_TRUE(back.Load(folder.Path()));
        EXPECT_FLOAT_EQ(back.GetFrameHeight(), 200.f);
        // The attribute went in with single quotes and comes back with double ones: storing writes
        // the XML anew but keeps the attributes the description already had.
        EXPECT_NE(back.GetXml().find("majorVersion=\"1\""), std::string::npos);
    }
    // Refused for two different reasons: well-formed XML with a foreign root element, and a tag
    // that is never closed.
    LibraryItem other("x");
    EXPECT_FALSE(other.LoadFromDescription("<Other><Scene/></Other>"));
    EXPECT_FALSE(other.LoadFromDescription("<Dioramix"));
}

TEST(LibraryUserImage, PicturesReferringToFilesNeedConsent) {
    std::vector<std::string> asked, told;
    bool answer = true;
    // Captures by reference, so changing answer later on changes the reply without building a new
    // callback.
    const auto ask = [&](const std::string& q) {
        asked.push_back(q);
        return answer;
    };
    const auto tell = [&](const std::string& m) { told.push_back(m); };
    EXPECT_TRUE(LibraryItem::CheckDescriptionCanBeStored("<Dioramix><Scene/></Dioramix>", ask, tell));
    EXPECT_TRUE(asked.empty());
    const std::string both = "<Dioramix><Scene containsSlideReference='1' containsPicture='1'/></Dioramix>";
    EXPECT_TRUE(LibraryItem::CheckDescriptionCanBeStored(both, ask, tell));
    // Slide references and linked pictures are asked about separately, so a scene with both leads
    // to two questions.
    EXPECT_EQ(asked.size(), 2u);
    answer = false;
    asked.clear();
    EXPECT_FALSE(LibraryItem::CheckDescriptionCanBeStored(both, ask, tell));
    // The first no settles it and the second question is not asked. A refusal is the user's own
    // choice, so no message follows either.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(told.empty());
    // XML names are case-sensitive, so a root written in small letters is not a description.
    // Unlike a refusal, this is reported through tell.
    EXPECT_FALSE(LibraryItem::CheckDescriptionCanBeStored("<dioramix/>", ask, tell));
    EXPECT_EQ(told, (std::vector<std::string>{"The image could not be added to User's Images."}));
}
