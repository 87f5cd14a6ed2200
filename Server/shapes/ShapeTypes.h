#pragma once
#include "Server/model/base/XYZ.h"
#include "Server/shapes/ShapeKindTable.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace DmData {

// The catalogue of shape kinds: names, solid flags, AutoShape types, menu
// commands and connection sites. Built once on first use, read-only after.
class ShapeTypes {
public:
    static constexpr int KindCount = 159;
    static constexpr int UnknownKind = 0;
    static constexpr int TextBoxKind = 2;
    static constexpr int FlatTextBoxKind = 3;
    static constexpr int SphereKind = 45;
    static constexpr int OvalOfficeType = 9;

    // The boolean attribute beside "type" that tells a flat text box from a
    // deep one; both store the name "TextBox".
    static constexpr const char* FlatTextBoxAttribute = "flatTextBox";

    static const ShapeTypes& GetInstance();

    ShapeTypes(const ShapeTypes&) = delete;
    ShapeTypes& operator=(const ShapeTypes&) = delete;

    // The row of a kind, or null when the id is not in the catalogue.
    const ShapeKindRow* GetRow(int kind) const;

    // "unknown" for ids outside the catalogue.
    std::string GetName(int kind) const;
    int GetInsertCommand(int kind) const;

    // The kind of a presentation shape from its AutoShape type, or 0. With
    // useSolids, an oval whose width equals its height is a sphere and the
    // solid kinds win over the flat ones. The size is read only when
    // ShapeSizeNeeded says so.
    int GetKindFromOfficeType(int officeType, bool useSolids, float width = 0.0f, float height = 0.0f) const;
    static bool ShapeSizeNeeded(int officeType, bool useSolids);

    int GetKindFromInsertCommand(int command) const;
    // Exact, case-sensitive; "TextBox" gives the deep text box. 0 when unknown.
    int GetKindFromName(std::string_view name) const;
    int GetKindFromChangeCommand(int command) const;
    // True for ids outside the catalogue.
    bool GetDefaultUseTextTexture(int kind) const;

    // The name a shape stores for its kind, and whether the flat text box
    // attribute goes with it.
    struct StoredName {
        std::string name;
        bool flatTextBox = false;
    };
    StoredName GetStoredName(int kind) const;
    // The kind of a stored name: "TextBox" with the flat attribute is the
    // flat text box; the attribute means nothing with any other name.
    int GetKindFromStoredName(std::string_view name, bool flatTextBox) const;

    // Connection sites: the stored sites of the kind followed by three face
    // sites. Ids outside the catalogue behave like kind 0.
    int GetSiteCount(int kind) const;
    int GetSiteCountWithFaces(int kind) const;
    // The body centre for an index outside 0 .. count with faces - 1.
    XYZ GetSitePoint(int kind, int index) const;
    // Appends the face outline of a face site; nothing for other indexes.
    void GetSiteOutline(int kind, int index, std::vector<XYZ>& outline) const;
    static void AddFrontFaceOutline(std::vector<XYZ>& outline);
    static void AddBackFaceOutline(std::vector<XYZ>& outline);

private:
    ShapeTypes();

    void AddKind(const ShapeKindRow& row);
    void AddSite(int kind, double x, double y, double z);
    void ReserveSites(int kind, int count);

    struct Kind {
        const ShapeKindRow* row = nullptr;
        bool defaultUseTextTexture = false;
        std::vector<XYZ> sites;
    };
    const Kind& KindOrUnknown(int kind) const;

    std::vector<Kind> kinds_;
    std::map<std::string, int, std::less<>> byName_;
    std::map<int, int> flatByOfficeType_;
    std::map<int, int> solidByOfficeType_;
    std::map<int, int> byInsertCommand_;
    std::map<int, int> byChangeCommand_;
};

} // namespace DmData
