/*
 * Builds one shared catalogue from the static kind and site tables and answers lookups from it.
 * The constructor adds all kinds first and then spreads the site rows over them, since sites are
 * stored inside the kinds. A kind's id is its index in kinds_, and the maps lead from names,
 * commands and office types back to that id. Failed lookups give kind 0, and site queries for
 * foreign ids fall back to it. Face sites are not stored but computed after the stored ones, so
 * their indexes depend on the stored count.
 */
#include "Server/shapes/ShapeTypes.h"

#include <array>

namespace DmData {

namespace {

int Find(const std::map<int, int>& index, int key) {
    const auto it = index.find(key);
    return it == index.end() ? ShapeTypes::UnknownKind : it->second;
}

// Points lie in a unit box whose front face is at z = 0 and back face at z = 1.
const XYZ frontCentre{0.5, 0.5, 0.0};
const XYZ backCentre{0.5, 0.5, 1.0};
const XYZ bodyCentre{0.5, 0.5, 0.5};

enum class FaceOutline { None, Front, Back };

struct FaceSite {
    XYZ point;
    FaceOutline outline;
};

// The three face sites after the stored ones, for flat figures and solids.
const std::array<std::array<FaceSite, 3>, 2> faceSites = {{
    {{{frontCentre, FaceOutline::Front}, {backCentre, FaceOutline::Back}, {bodyCentre, FaceOutline::None}}},
    {{{bodyCentre, FaceOutline::None}, {frontCentre, FaceOutline::Front}, {backCentre, FaceOutline::Back}}},
}};

// Face indexes start where the stored sites end: with 4 stored sites, index 5 is face 1, the back
// centre of a flat kind or the front centre of a solid. Null means that the index is no face site
// or that the solid flag is neither 0 nor 1.
const FaceSite* FaceSiteOf(const ShapeKindRow* row, int stored, int index) {
    const int solid = row ? row->isSolid : 0;
    const int face = index - stored;
    if (solid < 0 || solid > 1 || face < 0 || face > 2)
        return nullptr;
    return &faceSites[static_cast<size_t>(solid)][static_cast<size_t>(face)];
}

} // namespace

const ShapeTypes& ShapeTypes::GetInstance() {
    // A function-local static is initialised once, even when several threads arrive together.
    static const ShapeTypes instance;
    return instance;
}

ShapeTypes::ShapeTypes() {
    for (const ShapeKindRow& row : ShapeKindRows())
        AddKind(row);
    for (const ShapeSiteRow& siteRow : ShapeSiteRows()) {
        // A kind may match several site rows; its sites are then appended in row order, which
        // fixes their indexes. Reordering the rows would therefore change which site an index
        // means.
        for (int kind = 0; kind < static_cast<int>(kinds_.size()); ++kind) {
            if (!KindInRanges(siteRow.kinds, kind))
                continue;
            for (const XYZ& site : siteRow.sites)
                AddSite(kind, site.x, site.y, site.z);
            ReserveSites(kind, siteRow.reserve);
        }
    }
}

void ShapeTypes::AddKind(const ShapeKindRow& row) {
    // Lookups use the id as a subscript, so a row out of sequence is skipped. After a gap the
    // expected id no longer advances, and the following rows are skipped as well until the
    // expected one comes.
    if (row.id != static_cast<int>(kinds_.size()))
        return; // rows come in ascending, gap-free id order
    // Only the address of the row is kept, so the table must outlive the catalogue.
    kinds_.push_back({&row, false, {}});
    // try_emplace keeps the first entry, so of several kinds sharing a name, command or office
    // type the one with the lowest id is found.
    byName_.try_emplace(row.name, row.id);
    byInsertCommand_.try_emplace(row.insertCommand, row.id);
    byChangeCommand_.try_emplace(row.changeCommand, row.id);
    if (row.isSolid == 0)
        flatByOfficeType_.try_emplace(row.officeType, row.id);
    else if (row.isSolid == 1)
        solidByOfficeType_.try_emplace(row.officeType, row.id);
}

void ShapeTypes::AddSite(int kind, double x, double y, double z) {
    kinds_.at(static_cast<size_t>(kind)).sites.emplace_back(x, y, z);
}

// The count is a minimum total, not a number to add: 2 sites with a count of 4 gain two body
// centres, while 5 sites stay as they are.
void ShapeTypes::ReserveSites(int kind, int count) {
    std::vector<XYZ>& sites = kinds_.at(static_cast<size_t>(kind)).sites;
    while (static_cast<int>(sites.size()) < count)
        sites.push_back(bodyCentre);
}

const ShapeKindRow* ShapeTypes::GetRow(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(kinds_.size()))
        return nullptr;
    return kinds_[static_cast<size_t>(kind)].row;
}

// Relies on kind 0 being in the catalogue; with an empty table the subscript would be out of
// range.
const ShapeTypes::Kind& ShapeTypes::KindOrUnknown(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(kinds_.size()))
        kind = UnknownKind;
    return kinds_[static_cast<size_t>(kind)];
}

std::string ShapeTypes::GetName(int kind) const {
    const ShapeKindRow* row = GetRow(kind);
    return row ? row->name : "unknown";
}

int ShapeTypes::GetInsertCommand(int kind) const {
    const ShapeKindRow* row = GetRow(kind);
    return row ? row->insertCommand : 0;
}

bool ShapeTypes::ShapeSizeNeeded(int officeType, bool useSolids) {
    return useSolids && officeType == OvalOfficeType;
}

// The sphere test precedes the solid map, which would otherwise decide for ovals. With solids,
// type 9 at 72 by 72 gives kind 45, while 72 by 50 goes to the solid map and, failing that, to the
// flat one. Sizes are compared exactly, and the two default zeros count as equal.
int ShapeTypes::GetKindFromOfficeType(int officeType, bool useSolids, float width, float height) const {
    if (useSolids) {
        if (ShapeSizeNeeded(officeType, useSolids) && width == height)
            return SphereKind;
        if (const auto it = solidByOfficeType_.find(officeType); it != solidByOfficeType_.end())
            return it->second;
    }
    return Find(flatByOfficeType_, officeType);
}

int ShapeTypes::GetKindFromInsertCommand(int command) const {
    return Find(byInsertCommand_, command);
}

int ShapeTypes::GetKindFromName(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? UnknownKind : it->second;
}

int ShapeTypes::GetKindFromChangeCommand(int command) const {
    return Find(byChangeCommand_, command);
}

bool ShapeTypes::GetDefaultUseTextTexture(int kind) const {
    if (!GetRow(kind))
        return true;
    return kinds_[static_cast<size_t>(kind)].defaultUseTextTexture;
}

ShapeTypes::StoredName ShapeTypes::GetStoredName(int kind) const {
    return {GetName(kind), kind == FlatTextBoxKind};
}

// The name alone leads to the deep text box, so the flag is what restores the flat one. This
// reverses GetStoredName.
int ShapeTypes::GetKindFromStoredName(std::string_view name, bool flatTextBox) const {
    const int kind = GetKindFromName(name);
    if (kind == TextBoxKind && flatTextBox)
        return FlatTextBoxKind;
    return kind;
}

int ShapeTypes::GetSiteCount(int kind) const {
    return static_cast<int>(KindOrUnknown(kind).sites.size());
}

int ShapeTypes::GetSiteCountWithFaces(int kind) const {
    const Kind& k = KindOrUnknown(kind);
    const int stored = static_cast<int>(k.sites.size());
    // Asking for the first face site is enough, because a kind has all three or none: 4 stored
    // sites give 7 or 4.
    return FaceSiteOf(k.row, stored, stored) ? stored + 3 : stored;
}

XYZ ShapeTypes::GetSitePoint(int kind, int index) const {
    const Kind& k = KindOrUnknown(kind);
    const int stored = static_cast<int>(k.sites.size());
    if (index >= 0 && index < stored)
        return k.sites[static_cast<size_t>(index)];
    if (const FaceSite* face = FaceSiteOf(k.row, stored, index))
        return face->point;
    return bodyCentre;
}

// Points are added to what the vector already holds; it is not cleared.
void ShapeTypes::GetSiteOutline(int kind, int index, std::vector<XYZ>& outline) const {
    const Kind& k = KindOrUnknown(kind);
    const FaceSite* face = FaceSiteOf(k.row, static_cast<int>(k.sites.size()), index);
    if (!face)
        return;
    if (face->outline == FaceOutline::Front)
        AddFrontFaceOutline(outline);
    else if (face->outline == FaceOutline::Back)
        AddBackFaceOutline(outline);
}

void ShapeTypes::AddFrontFaceOutline(std::vector<XYZ>& outline) {
    outline.insert(outline.end(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
}

void ShapeTypes::AddBackFaceOutline(std::vector<XYZ>& outline) {
    // Starts at x = 1 and runs against the front outline's direction, so that each face turns the
    // same way when seen from outside the box.
    outline.insert(outline.end(), {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}});
}

} // namespace DmData
