/*
 * Turns PowerPoint shapes into scene items placed on a drawing surface. Both import entries make a
 * scratch presentation, set the part of the slide to map, gather the shapes in lists and hand over
 * to Run, which also closes the scratch. Each list is converted in two passes, shapes before
 * connectors, so that connector ends can be bound by name to items already made. Every created
 * item leaves a record with its order and bounds, and from these the overlapping items are raised
 * once all lists are done. Converted shapes are deleted from the slide at the end of their list,
 * so callers who want to keep the originals must work on copies.
 */
#include "Server/shapes/SurfaceImport.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/Context.h"
#include "Server/model/Group.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/ProgressService.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/FreeformShape.h"
#include "Server/shapes/ShapeArea.h"
#include "Server/shapes/ShapeObj.h"
#include "Server/shapes/ShapeTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>

namespace DmData {

namespace {

// Office properties of the tri-state kind report true as -1, so a comparison with 1 would fail.
constexpr long True = -1;
// Shape types.
constexpr long AutoShapeType = 1, CalloutType = 2, FreeformType = 5, GroupType = 6, EmbeddedOleType = 7,
               LineType = 9, LinkedOleType = 10, LinkedPictureType = 11, OleControlType = 12,
               PictureType = 13, PlaceholderType = 14, TextEffectType = 15, TextBoxType = 17, TableType = 19;
constexpr long ObjectPlaceholder = 7, BitmapPlaceholder = 9;
constexpr long ElbowConnector = 2, CurvedConnector = 3, StraightConnector = 1;
constexpr int PictureKind = 1, RectangleKind = 5;
// Caption of the progress window of a conversion run.
constexpr int ConvertingShapesText = 61470;
// Selection bounds grow by this many points on each side.
constexpr float SelectionMargin = 20.0f;
// The stack of levels spans at most this much, neighbours at most the step.
constexpr double StackDepth = 0.24;
constexpr double LevelStep = 0.08;

// Tables count as groups because both are taken apart with Ungroup and converted member by member.
bool IsGroupType(long type) {
    return type == GroupType || type == TableType;
}

// The Windows rule: a box of no width or height intersects nothing.
bool Intersect(const SurfaceImport::Record& a, const SurfaceImport::Record& b) {
    // Boxes that merely touch do not overlap: 0..10 and 10..20 give l = 10 and r = 10, and the
    // strict comparison fails.
    const int l = std::max(a.left, b.left), r = std::min(a.right, b.right);
    const int t = std::max(a.top, b.top), bt = std::min(a.bottom, b.bottom);
    return l < r && t < bt;
}

} // namespace

// ---- imports ----

bool SurfaceImport::ImportSlide(Scene* scene, DmData::Group* group, bool useOriginals, bool cropped,
                                bool includeMaster, bool use3DKinds, const PptApplication& app,
                                const PptSlide& slide) {
    // Once this has succeeded the scratch presentation stays open until Run closes it, so every
    // later path has to reach Run.
    if (!PPHelper::CreateTemporaryPresentationForSlide(app, slide, PptMaster(), scratch_.presentation,
                                                       scratch_.slide, scratch_.shapes))
        return false;
    // CreateConnector raises this flag and Run reads it for the warning, so it has to be lowered
    // before each import.
    surface_.SetConnectorsStraightened(false);
    PPHelper::ShapeList shapes;
    std::vector<PPHelper::ShapeList> masterLists;
    try {
        float l = 0, t = 0, r = 0, b = 0;
        // When no extent of visible shapes is found, a cropped import maps the whole slide.
        if (cropped && PPHelper::GetVisibleShapesExtent(slide, l, t, r, b))
            surface_.SetImportRect(l, t, r - l, b - t);
        else {
            float w = 0, h = 0;
            PPHelper::GetSlideSize(app, w, h);
            surface_.SetImportRect(0, 0, w, h);
        }
        if (includeMaster && !cropped && slide.GetDisplayMasterShapes() != 0) {
            PPHelper::ShapeList copies;
            const PptShapes target = slide.GetShapes();
            // Custom layouts exist from PowerPoint 12 on. Older versions have just the master,
            // whose shapes are then copied without leaving out the placeholders; CreateShapeObj
            // drops those later.
            if (PPHelper::GetPowerPointVersion() > 11) {
                const PptCustomLayout layout = PPHelper::GetSlideCustomLayout(slide);
                if (!layout.IsEmpty() && layout.GetShapes().GetCount() > 0)
                    copies = PPHelper::CopyShapesExceptPlaceholders(target, layout.GetShapes().GetRange());
                const PptMaster master = PPHelper::GetSlideMaster(slide);
                // The master's shapes show through a layout only if the layout displays them;
                // without a layout they are taken directly.
                if ((layout.IsEmpty() || layout.GetDisplayMasterShapes() != 0) && !master.IsEmpty() &&
                    master.GetShapes().GetCount() > 0) {
                    const auto more =
                        PPHelper::CopyShapesExceptPlaceholders(target, master.GetShapes().GetRange());
                    copies.insert(copies.end(), more.begin(), more.end());
                }
            } else if (const PptMaster master = PPHelper::GetSlideMaster(slide);
                       !master.IsEmpty() && master.GetShapes().GetCount() > 0)
                copies = PPHelper::CopyShapeRangeTo(master.GetShapes(), master.GetShapes().GetRange());
            // An empty list is left out, so it opens no progress window in Run.
            if (!copies.empty())
                masterLists.push_back(std::move(copies));
        }
        const PptShapes own = slide.GetShapes();
        if (own.GetCount() > 0)
            shapes = useOriginals ? PPHelper::GetShapeRangeItems(own.GetRange())
                                  : PPHelper::CopyShapeRangeTo(own, own.GetRange());
    } catch (const Automation::Exception& e) {
        // The import goes on with the lists gathered before the failure. Even with none, Run is
        // needed to close the scratch presentation.
        ShowAutomationFailure(e);
    }
    return Run(scene, group, useOriginals, use3DKinds, app, slide, PptMaster(), shapes, masterLists);
}

bool SurfaceImport::ImportSelection(Scene* scene, DmData::Group* group, bool useOriginals, bool use3DKinds,
                                    const PptApplication& app) {
    // One of these two is expected to be filled: an empty slide below means that the master itself
    // is being edited.
    PptSlide slide;
    PptMaster master;
    PPHelper::GetCurrentSlide(app, slide, master);
    if (!PPHelper::CreateTemporaryPresentationForSlide(app, slide, master, scratch_.presentation,
                                                       scratch_.slide, scratch_.shapes))
        return false;
    surface_.SetConnectorsStraightened(false);
    PPHelper::ShapeList shapes;
    try {
        const DmControl::UserOptions* options =
            scene && scene->GetContext() ? scene->GetContext()->GetUserOptions() : nullptr;
        float l = 0, t = 0, r = 0, b = 0;
        // The margin is added on both sides: a selection from 100 to 300 is mapped from 80 with a
        // width of 240. With automatic sizing, or without selection bounds, the whole slide is
        // mapped.
        if (!(options && options->GetDefaultAutoSize()) && PPHelper::GetSelectionBounds(l, t, r, b))
            surface_.SetImportRect(l - SelectionMargin, t - SelectionMargin, r - l + 2 * SelectionMargin,
                                   b - t + 2 * SelectionMargin);
        else {
            float w = 0, h = 0;
            PPHelper::GetSlideSize(app, w, h);
            surface_.SetImportRect(0, 0, w, h);
        }
        const PptShapeRange selected = PPHelper::GetSelectedShapeRange();
        if (!selected.IsEmpty()) {
            // Copies are made next to the selected shapes, on the slide or on the master, and are
            // deleted there after the conversion.
            const PptShapes target = slide.IsEmpty() ? master.GetShapes() : slide.GetShapes();
            shapes = useOriginals ? PPHelper::GetShapeRangeItems(selected)
                                  : PPHelper::CopyShapeRangeTo(target, selected);
        }
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    return Run(scene, group, useOriginals, use3DKinds, app, slide, master, shapes, {});
}

// Converts the master lists and then the slide's own shapes. It returns true even after a
// presentation error, since the items made until then stay in the scene.
bool SurfaceImport::Run(Scene* scene, DmData::Group* group, bool useOriginals, bool use3DKinds,
                        const PptApplication& app, const PptSlide& slide, const PptMaster& master,
                        const PPHelper::ShapeList& shapes,
                        const std::vector<PPHelper::ShapeList>& masterLists) {
    scene_ = scene;
    use3DKinds_ = use3DKinds;
    useOriginals_ = useOriginals;
    app_ = app;
    slide_ = slide;
    master_ = master;
    // The counter runs on through all lists of one import, which makes seq comparable between
    // master and slide shapes.
    counter_ = 0;
    records_.clear();
    group_ = group;
    try {
        // Master shapes go first to get the lower seq numbers, so that the slide's shapes are
        // lifted above them and not the other way round.
        for (const auto& list : masterLists)
            ConvertShapes(true, list);
        if (!shapes.empty())
            ConvertShapes(false, shapes);
        // Levels need the records of all lists: a slide shape can lie over a master shape.
        const int levels = AssignDepthLevels(records_);
        ApplyDepthOffsets(records_, levels, surface_.GetNormal());
        if (surface_.GetConnectorsStraightened())
            DmControl::GetMessageBoxService().ShowMessage(StraightenedText, DmControl::MbIconWarning |
                                                                                DmControl::MbDontShowAgain);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    // This stands after the try block so that the scratch presentation is closed after a failed
    // conversion too.
    PPHelper::CloseTemporaryPresentation(scratch_.presentation);
    scratch_ = {};
    return true;
}

void SurfaceImport::ConvertShapes(bool isMaster, const PPHelper::ShapeList& shapes) {
    // Each shape steps the bar twice: when it is sorted and when it is made.
    DmControl::ProgressScope progress(DmControl::LoadResourceString(ConvertingShapesText),
                                      2 * ProgressTotal(shapes));
    // The pointer refers to a local object, shared with the nested calls for groups, and is
    // cleared as soon as the list is done.
    progress_ = &progress;
    deleteList_.clear();
    // Names are forgotten between lists, so a connector on the slide cannot bind to a master shape
    // of the same name.
    nameMap_.clear();
    ConvertShapeList(group_, isMaster, shapes);
    progress_ = nullptr;
    // Deletion waits until the whole list is converted, because connectors still ask for the
    // shapes at their ends. The first failure stops it, and the shapes left in the list stay on
    // the slide.
    for (const PptShape& shape : deleteList_)
        try {
            shape.Delete();
        } catch (const Automation::Exception& e) {
            ShowAutomationFailure(e);
            break;
        }
    deleteList_.clear();
}

int SurfaceImport::ProgressTotal(const PPHelper::ShapeList& shapes) {
    // A 16-bit count, as the progress bar's range holds.
    std::uint16_t total = 0;
    // Two plain visible shapes and a group of three give 5, for which ConvertShapes sets a range
    // of 10 steps.
    for (const PptShape& shape : shapes) {
        if (shape.GetVisible() != True)
            continue;
        total +=
            IsGroupType(shape.GetType()) ? static_cast<std::uint16_t>(shape.GetGroupItems().GetCount()) : 1;
    }
    return total;
}

// Sorts the list into a queue, then makes the items. Groups are handled at once by a nested call,
// whose own catch keeps a failure among the members from ending the outer list.
void SurfaceImport::ConvertShapeList(DmData::Group* parent, bool isMaster,
                                     const PPHelper::ShapeList& shapes) {
    // Shapes are put in front and connectors at the back: a shape A, a line L and a shape B come
    // out as B, A, L. The shapes are thus made in reverse, and seq keeps the original order for
    // the depth levels.
    std::deque<Pending> pending;
    size_t next = 0;
    try {
        for (; next < shapes.size(); ++next) {
            const PptShape& shape = shapes[next];
            ++counter_;
            // A hidden shape makes no item but is deleted with the converted ones.
            if (shape.GetVisible() != True) {
                deleteList_.push_back(shape);
                continue;
            }
            const long type = shape.GetType();
            if (IsGroupType(type)) {
                // Ungrouping dissolves the group shape, so it is not put on the delete list; its
                // members are, one by one, in the nested call.
                const PPHelper::ShapeList members = PPHelper::GetShapeRangeItems(shape.Ungroup());
                auto* created = new DmData::Group(scene_);
                scene_->AddItem(created);
                AddItem(created, parent);
                // The members are converted before anything queued here and enter the same name
                // map, so a connector of this list can bind to a shape inside the group.
                ConvertShapeList(created, isMaster, members);
                created->FinishGrouping();
                continue;
            }
            // Connectors and plain lines both go through CreateConnector; type 0 marks the real
            // connector, which may be attached to shapes.
            if (shape.GetConnector() == True)
                pending.push_back({counter_, shape, 0, true});
            else if (type == LineType)
                pending.push_back({counter_, shape, LineType, true});
            else
                pending.push_front({counter_, shape, type, false});
            progress_->Step();
        }
        // An entry leaves the queue after its conversion, so if that fails the entry is still
        // there for the cleanup below.
        for (; !pending.empty(); pending.pop_front()) {
            const Pending& entry = pending.front();
            DisplayItem* item = entry.isConnector ? CreateConnector(entry.shape, entry.officeType == 0)
                                                  : CreateShapeObj(isMaster, entry.shape, entry.officeType);
            // Without an item the shape is dropped from the scene, yet still deleted and counted
            // as progress.
            if (item) {
                Record record{entry.seq,         entry.shape,      entry.shape.GetName(),
                              entry.isConnector, entry.officeType, item};
                float l = 0, t = 0, w = 0, h = 0;
                PPHelper::GetShapeBounds(entry.shape, l, t, w, h);
                // Position and size are cut to whole points separately: left 10.7 and width 20.9
                // give the range 10 to 30.
                record.left = static_cast<int>(l);
                record.top = static_cast<int>(t);
                record.right = record.left + static_cast<int>(w);
                record.bottom = record.top + static_cast<int>(h);
                records_.push_back(record);
                scene_->AddItem(item);
                // The cast holds because these items come from CreateShapeObj. If a name occurs
                // twice, emplace keeps the item made first, which is the later shape of the list.
                if (!entry.isConnector)
                    nameMap_.emplace(record.name, static_cast<ShapeObjBase*>(item));
                AddItem(item, parent);
            }
            deleteList_.push_back(entry.shape);
            progress_->Step();
        }
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
        // Copies that were not converted leave the slide as well.
        if (!useOriginals_) {
            // Originals that were not converted stay on the slide. For copies the queue holds
            // those sorted but not finished, and the loop from next adds those not yet sorted;
            // after a complete first pass that loop adds nothing.
            for (const Pending& entry : pending)
                deleteList_.push_back(entry.shape);
            for (size_t i = next; i < shapes.size(); ++i)
                deleteList_.push_back(shapes[i]);
        }
    }
}

// A null parent can occur just for the outermost list, as a nested call passes the group made for
// it.
void SurfaceImport::AddItem(DisplayItem* item, DmData::Group* parent) {
    if (parent)
        parent->AddChild(item);
    else
        scene_->AddTopLevel(item);
}

// Makes the item that suits the shape's type, or returns null for a shape that is to be skipped.
// The caller takes over the item; until then the unique_ptr frees it if a call throws.
ShapeObjBase* SurfaceImport::CreateShapeObj(bool isMaster, const PptShape& shape, long officeType) {
    const ShapeTypes& types = ShapeTypes::GetInstance();
    auto kindOf = [&](bool use3D) {
        const long autoShapeType = shape.GetAutoShapeType();
        float w = 0, h = 0;
        // The size is read just for kinds that depend on it and is passed as zero otherwise.
        if (ShapeTypes::ShapeSizeNeeded(static_cast<int>(autoShapeType), use3D)) {
            w = shape.GetWidth();
            h = shape.GetHeight();
        }
        return types.GetKindFromOfficeType(static_cast<int>(autoShapeType), use3D, w, h);
    };
    std::unique_ptr<ShapeObjBase> item;
    switch (officeType) {
    case AutoShapeType:
    case CalloutType: {
        const int kind = kindOf(use3DKinds_);
        item = std::make_unique<ShapeObj>(scene_, kind);
        // If the import fails with the 3D kind, the flat kind is tried. The first item is kept
        // when both kinds are the same or the second import fails too, so an auto shape still
        // yields an item.
        if (!item->ImportFromPowerPoint(shape, surface_, scratch_)) {
            const int flat = kindOf(false);
            if (flat != kind) {
                auto second = std::make_unique<ShapeObj>(scene_, flat);
                if (second->ImportFromPowerPoint(shape, surface_, scratch_))
                    item = std::move(second);
            }
        }
        item->SetTextFactor(surface_.GetScale());
        return item.release();
    }
    case FreeformType:
        item = std::make_unique<FreeformShape>(scene_);
        break;
    case EmbeddedOleType:
    case LinkedOleType:
    case OleControlType:
    case LinkedPictureType:
    case PictureType:
        item = std::make_unique<ShapeObj>(scene_, PictureKind);
        break;
    case LineType:
    case TextEffectType:
        item = std::make_unique<ShapeObj>(scene_, ShapeTypes::UnknownKind);
        break;
    case PlaceholderType: {
        // Placeholders of a master or layout are prompts for the slide's own content, so they make
        // no item.
        if (isMaster)
            return nullptr;
        // On a slide, object and bitmap placeholders become pictures and those with text become
        // text boxes; an empty one is skipped.
        const long phType = shape.GetPlaceholderFormat().GetType();
        if (phType == ObjectPlaceholder || phType == BitmapPlaceholder)
            item = std::make_unique<ShapeObj>(scene_, PictureKind);
        else if (shape.GetHasTextFrame() != 0 && shape.GetTextFrame().GetHasText() != 0)
            item = std::make_unique<ShapeObj>(scene_, ShapeTypes::FlatTextBoxKind);
        else
            return nullptr;
        break;
    }
    case TextBoxType: {
        int kind = ShapeTypes::FlatTextBoxKind;
        try {
            // A text box becomes a rectangle only if its fill can be seen against the background:
            // a white fill on a white slide stays a flat text box, a red one does not. The mask
            // drops the top byte, which is not part of the colour. If the fill cannot be read, the
            // flat kind remains.
            const PptFillFormat fill = shape.GetFill();
            if (fill.GetVisible() != 0) {
                const COLORREF background = slide_.IsEmpty() ? PPHelper::GetMasterBackgroundColor(master_)
                                                             : PPHelper::GetSlideBackgroundColor(slide_);
                if ((static_cast<COLORREF>(fill.GetForeColor().GetRGB()) & 0xFFFFFFu) != background)
                    kind = RectangleKind;
            }
        } catch (const Automation::Exception& e) {
            ShowAutomationFailure(e);
        }
        item = std::make_unique<ShapeObj>(scene_, kind);
        break;
    }
    // Shapes of other types make no item, but ConvertShapeList still queues them for deletion.
    default:
        return nullptr;
    }
    item->SetTextFactor(surface_.GetScale());
    // The result is not looked at here, so these items are kept even when the import reports
    // failure.
    item->ImportFromPowerPoint(shape, surface_, scratch_);
    return item.release();
}

// Returns a new area owned by the caller, or null when the end is free, its shape has no item
// under that name or the query fails. CreateConnector then places the end by coordinates.
Area* SurfaceImport::GetConnectedShapeArea(const PptConnectorFormat& format, bool atBegin) {
    try {
        if ((atBegin ? format.GetBeginConnected() : format.GetEndConnected()) != True)
            return nullptr;
        const PptShape target = atBegin ? format.GetBeginConnectedShape() : format.GetEndConnectedShape();
        const long site = atBegin ? format.GetBeginConnectionSite() : format.GetEndConnectionSite();
        const auto found = nameMap_.find(target.GetName());
        if (found == nameMap_.end())
            return nullptr;
        // PowerPoint numbers connection sites from 1, so site 1 is passed as 0.
        return new ShapeArea(found->second, static_cast<int>(site) - 1);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
        return nullptr;
    }
}

// Ends attached to converted shapes follow those shapes; the others become fixed points on the
// surface.
DisplayItem* SurfaceImport::CreateConnector(const PptShape& shape, bool isConnector) {
    std::unique_ptr<Area> begin, end;
    std::unique_ptr<Connector> connector;
    try {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (isConnector) {
            const PptConnectorFormat format = shape.GetConnectorFormat();
            begin.reset(GetConnectedShapeArea(format, true));
            end.reset(GetConnectedShapeArea(format, false));
            const long type = format.GetType();
            // The shape is made straight while its end points are read, and its own type is put
            // back before the connector imports the rest. The flag makes Run show its warning
            // once, however many connectors were changed.
            if (type == ElbowConnector || type == CurvedConnector) {
                surface_.SetConnectorsStraightened(true);
                format.SetType(StraightConnector);
            }
            // Coordinates are needed only for an end that is not bound; with two bound ends they
            // stay zero and are not used.
            if (!begin || !end)
                DrawingSurface::GetShapeFlipsAndBounds(shape, x1, y1, x2, y2);
            if (type != format.GetType())
                format.SetType(type);
        } else {
            // The first two nodes are the ends of a plain line. Without two nodes the ends come
            // from the bounds and the flips.
            const PptShapeNodes nodes = shape.GetNodes();
            if (nodes.IsEmpty() || nodes.GetCount() < 2)
                DrawingSurface::GetShapeFlipsAndBounds(shape, x1, y1, x2, y2);
            else {
                PPHelper::GetNodePoints(nodes, 1, x1, y1);
                PPHelper::GetNodePoints(nodes, 2, x2, y2);
            }
        }
        double u = 0, v = 0;
        if (!begin) {
            surface_.ToRelative(x1, y1, u, v);
            begin = std::make_unique<Area>(surface_, u, v);
        }
        if (!end) {
            surface_.ToRelative(x2, y2, u, v);
            end = std::make_unique<Area>(surface_, u, v);
        }
        // The two local pointers keep owning the areas, which are destroyed on return.
        connector = std::make_unique<Connector>(scene_, 1, std::vector<const Area*>{begin.get(), end.get()});
        connector->ImportFromPowerPoint(shape);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    // This is null if the failure came before the connector was made; one whose import failed
    // afterwards is still returned.
    return connector.release();
}

// ---- deleting ----

void SurfaceImport::DeleteShapes(const PptShapeRange& range) {
    // All shapes are fetched before the first is deleted, because deleting or ungrouping changes
    // the numbering of a live range. A failure ends this range, but one inside a group is caught
    // in the nested call and the outer loop goes on.
    try {
        const long count = range.GetCount();
        std::vector<PptShape> items;
        for (long i = 1; i <= count; ++i)
            items.push_back(range.GetItem(i));
        for (const PptShape& shape : items) {
            if (IsGroupType(shape.GetType()))
                DeleteShapes(shape.Ungroup());
            else
                shape.Delete();
        }
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
}

void SurfaceImport::DeleteSelectedShapes() {
    const PptShapeRange range = PPHelper::GetSelectedShapeRange();
    if (!range.IsEmpty())
        DeleteShapes(range);
}

// ---- depth levels ----

int SurfaceImport::AssignDepthLevels(std::vector<Record>& records) {
    // Records arrive in the order of conversion, with shapes reversed and connectors last. Sorting
    // by seq restores the order on the slide, which the comparison with earlier records relies on.
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.seq < b.seq; });
    int highest = 0;
    // A record lies one level above the highest earlier record it overlaps. With equal heights and
    // the ranges 0..10, 5..15 and 12..20 the levels are 0, 1 and 2: the third misses the first but
    // rests on the second.
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].level = 0;
        for (size_t j = 0; j < i; ++j)
            if (Intersect(records[i], records[j]))
                records[i].level = std::max(records[i].level, records[j].level + 1);
        highest = std::max(highest, records[i].level);
    }
    return highest;
}

void SurfaceImport::ApplyDepthOffsets(std::vector<Record>& records, int levels, const Vertex& normal) {
    // Two levels would allow a step of 0.12, which is cut to 0.08, so the top item moves by 0.16.
    // With six levels the step is 0.04 and the top item reaches 0.24. Zero levels must not get to
    // the division.
    const double step = levels != 0 ? std::min(StackDepth / levels, LevelStep) : 0.0;
    for (Record& record : records)
        if (record.level > 0 && record.item)
            record.item->MoveBy(normal.WithLength(record.level * step));
}

} // namespace DmData
