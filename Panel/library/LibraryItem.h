#pragma once
#include "Panel/core/PanelAutomation.h"
#include "Panel/library/LibraryMessages.h"
#include "Panel/library/LibrarySource.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DioramixPanel {

class GetWebFile;

// One entry of a library: an image, list or layout described in XML, or a
// presentation whose slides are images, layouts or slides to insert. It knows
// its index line, its file names, how to read its metadata from its file and
// how to fetch its files from its source.
class LibraryItem {
public:
    LibraryItem() = default;
    explicit LibraryItem(std::string name) : name_(std::move(name)) {}

    // name TAB revision TAB title TAB category TAB type code. Blanks stand in
    // for TABs and line breaks of the title and category.
    std::string FormatIndexLine() const;
    // Reads the five fields of a line; true when it is valid: name, title and
    // category present, and the name usable as a file name.
    bool ParseIndexLine(const std::string& line);

    const std::string& GetName() const { return name_; }
    int GetRevision() const { return revision_; }
    void SetRevision(int revision) { revision_ = revision; }
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& GetTitle() const { return title_; }
    void SetCategory(const std::string& category) { category_ = category; }
    const std::string& GetCategory() const { return category_; }
    int GetType() const { return type_; }
    void SetType(int type) { type_ = type; }
    std::string GetKindName() const;
    bool IsNotList() const { return !IsList(); }
    bool IsLayout() const { return type_ >= 6 && type_ <= 8; }
    bool IsList() const { return type_ == 3 || type_ == 4; }
    bool IsXmlItem() const;
    bool HasPngThumbnail() const { return type_ == 2 || type_ == 4 || type_ == 8; }
    std::string GetThumbnailName() const;
    std::string GetFileName() const;
    const std::vector<std::string>& GetSlideNames() const { return slideNames_; }
    int GetDefaultSlide() const { return defaultSlide_; }
    int GetShownSlide() const { return shownSlide_; }
    const std::string& GetXml() const { return description_; }
    void SetXml(std::string xml) { description_ = std::move(xml); }
    float GetFrameWidth() const { return frameWidth_; }
    float GetFrameHeight() const { return frameHeight_; }
    void SetFrameSize(float width, float height) {
        frameWidth_ = width;
        frameHeight_ = height;
    }
    // Whether the name begins with the library host and "_" (letter case
    // ignored over that prefix). An empty host owns no item.
    bool IsFromOnlineLibrary(const std::string& libraryHost) const;
    bool IsUpToDateWith(const LibraryItem& other) const { return revision_ >= other.revision_; }
    void SetSource(const LibrarySource& source) { source_ = source; }
    const LibrarySource& GetSource() const { return source_; }

    // Metadata from the root of an XML item file ("libraryType",
    // "libraryTitle", "libraryCategory", "libraryVersion" (default 1));
    // false when the file is no XML document.
    bool ReadFromXmlFile(const std::string& name, const std::string& path);
    // Metadata from a presentation's document properties (title, category,
    // revision number, custom "Dioramix Type"), read from the package itself:
    // nothing in it runs. False when the file is no presentation.
    bool ReadFromPresentationFile(const std::string& name, const std::string& path);

    // Loads the item's content from a folder: the description (with the
    // frame size of its root) of an XML item, the slide names of a
    // presentation item. False when the file is missing or damaged.
    bool Load(const std::string& folder);
    bool LoadXml(const std::string& folder);
    // The slide names of the presentation at path, once: the first paragraph
    // of each slide's notes, "Image N" when empty; a leading "*" marks the
    // default slide.
    bool ReadSlideNames(const std::string& path);

    // Fetches one of the item's files from its source into targetFolder. An
    // online source goes through the downloader (true when the transfer began;
    // its end is posted later); a folder source copies at once and posts
    // WM_DOWNLOAD_NEXT whether or not the copy succeeded. Names that are no
    // plain file names are refused (false, nothing posted).
    bool FetchFile(const std::string& targetFolder, const std::string& fileName, GetWebFile& downloader,
                   const MessagePoster& post);
    bool FetchItemFile(const std::string& targetFolder, GetWebFile& downloader, const MessagePoster& post) {
        return FetchFile(targetFolder, GetFileName(), downloader, post);
    }
    bool FetchThumbnail(const std::string& targetFolder, GetWebFile& downloader, const MessagePoster& post) {
        return FetchFile(targetFolder, GetThumbnailName(), downloader, post);
    }
    // Deletes the item file and the thumbnail from the folder; failures are
    // ignored.
    void DeleteFiles(const std::string& folder) const;

    // User images, from the description a picture's "Dioramix-Data" tag holds.
    // Whether the picture may be stored: false (after tell) when the
    // description has no "Scene"; ask is asked before storing a picture that
    // refers to slides or picture files, which are not stored with it.
    static bool CheckDescriptionCanBeStored(const std::string& description,
                                            const std::function<bool(const std::string&)>& ask,
                                            const std::function<void(const std::string&)>& tell);
    // Type 2 (4 when the scene holds a list), revision 1, the frame size of
    // the scene and the description with the library attributes on its root.
    bool LoadFromDescription(const std::string& description);
    // The "Scene" child of a "Dioramix" root (names in any letter case).
    static pugi::xml_node FindSceneElement(pugi::xml_document& document);
    bool WriteLibraryAttributes(pugi::xml_document& document) const;
    // Writes the description as the item file in the folder (through a
    // temporary file); false when it cannot be written.
    bool WriteXmlFile(const std::string& folder) const;

    // Insertion into the running presentation program. Shapes and slides
    // are copied by the program directly: the user's clipboard is left
    // alone.
    static constexpr const char* TrackerTag = "Dioramix-InsertedLibraryImageTracker";
    // Opens the item's presentation from the folder (read only, without a
    // window; nothing in it runs) once, and reads its slide names. The
    // program closes it again when the last copy of the item is gone.
    bool OpenPresentation(const std::string& folder, PanelPrompts& prompts);
    bool HasPresentation() const { return presentation_ != nullptr; }
    // Inserts slide `number` (1-based) of the item's presentation into the
    // active presentation at `position` (1-based; 0 or past the end: after
    // the last slide).
    bool InsertSlide(int number, long position, PanelPrompts& prompts);
    // Inserts the slides (1-based numbers) one after the other from
    // `position` on, so that they keep their order; the count inserted.
    int InsertSlides(const std::vector<int>& numbers, long position, PanelPrompts& prompts);
    // Replaces the shapes inserted before by the shapes of slide `number`,
    // each tagged with the tracker tag, on the current slide.
    bool InsertSlideShapes(int number, PanelPrompts& prompts);
    bool InsertDefaultSlideShapes(PanelPrompts& prompts) { return InsertSlideShapes(defaultSlide_, prompts); }
    void RemoveInsertedShapes();
    // Whether the inserted shapes are still there (the user may have
    // deleted them).
    bool HasInsertedShapes();
    // The tagged picture among the inserted shapes on the current slide
    // (selected unless leaveSelection); empty when none.
    Automation::Dispatch FindInsertedShape(const Automation::Dispatch& app, bool leaveSelection,
                                           PanelPrompts& prompts) const;
    static void TagShapes(const Automation::Dispatch& range, const std::string& name,
                          const std::string& value, PanelPrompts& prompts);
    // A GUID text in braces, made on first use and kept for the item's life.
    const std::string& GetTrackerId();

private:
    struct HeldPresentation;
    std::string name_;
    int revision_ = 0;
    std::string title_;
    std::string category_;
    int type_ = 0;
    float frameWidth_ = 0;
    float frameHeight_ = 0;
    std::string description_;
    std::vector<std::string> slideNames_;
    int defaultSlide_ = 1;
    int shownSlide_ = 0;
    bool hasInserted_ = false;
    std::string trackerId_;
    LibrarySource source_;
    std::shared_ptr<HeldPresentation> presentation_;
    std::vector<Automation::Dispatch> inserted_;
};

} // namespace DioramixPanel
