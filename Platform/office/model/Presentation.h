#pragma once
#include "Platform/office/model/TagList.h"
#include "Platform/office/package/Package.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Office {

class Presentation;
class Shape;

enum class SlideKind { Slide, Layout, Master };

// A slide, layout or master: a part with a shape tree.
class SlideBase {
public:
    SlideBase(Presentation* owner, SlideKind kind, std::string part);

    SlideKind Kind() const { return kind_; }
    const std::string& PartName() const { return part_; }
    bool IsAlive() const { return owner_ != nullptr; }
    // Raises Office::Error when the slide was deleted or its presentation closed.
    Presentation& Owner() const;
    pugi::xml_node Root() const;
    pugi::xml_node Tree() const;
    void Changed() const;

    // Top-level shapes in z-order (back first); shapes of a group.
    std::vector<std::shared_ptr<Shape>> Shapes();
    std::vector<std::shared_ptr<Shape>> Children(pugi::xml_node container);
    std::shared_ptr<Shape> ShapeFor(pugi::xml_node node);
    void Forget(pugi::xml_node node);
    int NextShapeId() const;

    std::string Name() const;
    void SetName(const std::string& name);
    // The slide's own tags (in its common slide data).
    TagList Tags();
    // The layout of a slide, the master of a layout; null for a master.
    std::shared_ptr<SlideBase> Parent() const;
    std::shared_ptr<SlideBase> Master() const;

    // Colour of a scheme name (bg1, tx1, accent1...) as 0xRRGGBB.
    std::uint32_t SchemeRgb(const std::string& name) const;
    // Theme font for "+mn-lt" / "+mj-lt"; other names unchanged.
    std::string ThemeFont(const std::string& typeface) const;

    void Kill();

private:
    Presentation* owner_;
    SlideKind kind_;
    std::string part_;
    std::map<pugi::xml_node_struct*, std::shared_ptr<Shape>> cache_;
};

// A presentation over its package.
class Presentation {
public:
    ~Presentation();
    // Raises Office::Error on a damaged file or one that is no presentation.
    static std::shared_ptr<Presentation> Open(const std::string& path);
    static std::shared_ptr<Presentation> CreateNew();

    bool IsAlive() const { return alive_; }
    void Close();
    // Writes to the file it was opened from or last saved as.
    void Save();
    void SaveAs(const std::string& path);
    const std::string& FullName() const { return path_; }
    std::string Folder() const;
    std::string Name() const;

    Package& Pkg() { return package_; }
    pugi::xml_node Root();
    const std::string& PartName() const { return part_; }
    TagList Tags();

    int SlideCount() const { return static_cast<int>(slides_.size()); }
    std::shared_ptr<SlideBase> SlideAt(int index) const; // 1-based
    int IndexOf(const SlideBase& slide) const;           // 0 when not a slide of this presentation
    std::uint32_t SlideId(const SlideBase& slide);
    std::shared_ptr<SlideBase> FindSlideById(std::uint32_t id);
    // layoutKind as the automation layer numbers layouts (12 blank, 1 title...).
    std::shared_ptr<SlideBase> AddSlide(int index, int layoutKind);
    std::shared_ptr<SlideBase> AddSlide(int index, const std::shared_ptr<SlideBase>& layout);
    std::shared_ptr<SlideBase> DuplicateSlide(const SlideBase& slide);
    // A copy of a slide of any presentation, inserted at index (1-based):
    // shapes, background and timing as they are, pictures, tags and charts
    // of its own, the layout of its kind in this presentation. The notes
    // stay behind.
    std::shared_ptr<SlideBase> InsertSlideCopy(const SlideBase& slide, int index);
    void DeleteSlide(const SlideBase& slide);
    void MoveSlide(const SlideBase& slide, int newIndex);
    bool IsHidden(const SlideBase& slide);
    void SetHidden(const SlideBase& slide, bool hidden);

    const std::vector<std::shared_ptr<SlideBase>>& Masters() const { return masters_; }
    std::vector<std::shared_ptr<SlideBase>> LayoutsOf(const SlideBase& master) const;
    std::shared_ptr<SlideBase> ParentOf(const SlideBase& slide) const;
    std::shared_ptr<SlideBase> Find(const std::string& part) const;

    double SlideWidth();
    double SlideHeight();
    // Changes the slide size; shapes of every slide scale with it.
    void SetSlideSize(double width, double height);

    // Stores a picture as a media part; returns its part name.
    std::string AddMedia(const std::string& bytes, const std::string& extension);
    // The media part holding exactly these bytes under that extension, or "".
    std::string FindMedia(const std::string& bytes, const std::string& extension);

    // Copies a part and its relationship targets that belong to it alone
    // (its tags parts, one level: tags of tags are not followed), returning
    // the new part's name.
    std::string CopyPartForSlide(const std::string& part, bool copyTags = true);
    // Removes a relationship of the part; its target goes too (with what
    // only it used) when no relationship points at it any longer.
    void RemoveRelationshipAndUnusedTarget(const std::string& source, const std::string& id);

private:
    Presentation() = default;
    void Load();
    void ReadSlideList();
    std::shared_ptr<SlideBase> Make(SlideKind kind, const std::string& part);
    pugi::xml_node SldIdLst(bool create);
    void AddToSlideList(const std::string& part, int index);
    // This presentation's layout for a slide of another one: the same type
    // and name, else the same type, else the first layout.
    std::shared_ptr<SlideBase> MatchingLayout(const SlideBase& layout) const;
    // Removes a part with its relationships, then, the same way, each part
    // it pointed at that nothing points at any longer (notes, media, tags).
    void RemoveWithUnusedTargets(const std::string& part);
    // Every part some relationship points at, in upper case; false when a
    // relationships part cannot be read.
    bool ReferencedParts(std::set<std::string>& used);
    // Slide counts in the extended properties, and the modified date in the
    // core properties when something changed.
    void UpdateDocumentProperties();

    Package package_;
    std::string path_;
    std::string part_;
    bool alive_ = true;
    std::vector<std::shared_ptr<SlideBase>> slides_;
    std::vector<std::shared_ptr<SlideBase>> masters_;
    std::map<std::string, std::shared_ptr<SlideBase>> parts_;
};

} // namespace Office
