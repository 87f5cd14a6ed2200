#pragma once
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/powerpoint/PPHelperTemporary.h"

#include <map>
#include <string>
#include <vector>

namespace DmControl {
class ProgressScope;
}

namespace DmData {

class DisplayItem;
class Group;
class Scene;
class ShapeObjBase;
class Area;

// Turns the shapes of a slide, or the selected shapes, into scene items on
// a drawing surface: a shape item of the catalogue's kind for each auto
// shape, freeforms, pictures, text boxes and placeholders with text,
// groups of items for groups and tables, connectors for connectors and
// lines. Shapes lying over earlier ones are lifted off the surface by
// depth levels. Presentation errors are shown; what was converted stays.
class SurfaceImport {
public:
    // Text of the warning about elbow and curved connectors.
    static constexpr const char* StraightenedText =
        "Curved connectors and elbow connectors are not supported in this version of Dioramix.\n"
        "These have been converted as straight connectors.";

    // One created item.
    struct Record {
        int seq = 0;
        PptShape shape;
        // The shape's name when it was converted.
        std::string name;
        bool isConnector = false;
        // 0 a connector, 9 a plain line, else the shape's type.
        long officeType = 0;
        DisplayItem* item = nullptr;
        int left = 0, top = 0, right = 0, bottom = 0;
        int level = 0;
    };

    explicit SurfaceImport(DrawingSurface& surface) : surface_(surface) {}

    // Converts the slide's shapes (with useOriginals the shapes themselves,
    // which are consumed, else copies). cropped maps only the extent of
    // the visible shapes; includeMaster converts the layout's and master's
    // shapes first (not when cropped). The top-level items go into the
    // group, or the scene's top level without one. False only when the
    // scratch presentation could not be made.
    bool ImportSlide(Scene* scene, Group* group, bool useOriginals, bool cropped, bool includeMaster,
                     bool use3DKinds, const PptApplication& app, const PptSlide& slide);
    // The same for the shapes selected in the active window.
    bool ImportSelection(Scene* scene, Group* group, bool useOriginals, bool use3DKinds,
                         const PptApplication& app);

    // Deletes every shape of the range, ungrouping groups and tables first.
    static void DeleteShapes(const PptShapeRange& range);
    static void DeleteSelectedShapes();

    // The depth level of each record by its overlaps with the records of
    // lower seq; the highest level.
    static int AssignDepthLevels(std::vector<Record>& records);
    // Lifts each item along the normal by its level, the whole stack
    // within 0.24 and neighbouring levels at most 0.08 apart.
    static void ApplyDepthOffsets(std::vector<Record>& records, int levels, const Vertex& normal);

    const std::vector<Record>& GetRecords() const { return records_; }

private:
    struct Pending {
        int seq;
        PptShape shape;
        long officeType;
        bool isConnector;
    };
    bool Run(Scene* scene, Group* group, bool useOriginals, bool use3DKinds, const PptApplication& app,
             const PptSlide& slide, const PptMaster& master, const PPHelper::ShapeList& shapes,
             const std::vector<PPHelper::ShapeList>& masterLists);
    // One conversion run, with its progress window.
    void ConvertShapes(bool isMaster, const PPHelper::ShapeList& shapes);
    // The visible shapes of the list, a group or table counting its members.
    static int ProgressTotal(const PPHelper::ShapeList& shapes);
    void ConvertShapeList(Group* parent, bool isMaster, const PPHelper::ShapeList& shapes);
    ShapeObjBase* CreateShapeObj(bool isMaster, const PptShape& shape, long officeType);
    DisplayItem* CreateConnector(const PptShape& shape, bool isConnector);
    Area* GetConnectedShapeArea(const PptConnectorFormat& format, bool atBegin);
    void AddItem(DisplayItem* item, Group* parent);

    DrawingSurface& surface_;
    Scene* scene_ = nullptr;
    Group* group_ = nullptr;
    bool use3DKinds_ = true;
    bool useOriginals_ = false;
    PptApplication app_;
    PptSlide slide_;
    PptMaster master_;
    PPHelper::ScratchPresentation scratch_;
    int counter_ = 0;
    std::vector<Record> records_;
    std::map<std::string, ShapeObjBase*> nameMap_;
    PPHelper::ShapeList deleteList_;
    DmControl::ProgressScope* progress_ = nullptr;
};

} // namespace DmData
