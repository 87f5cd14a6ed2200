/*
 * Checks the shape catalogue as a fixed table and as a set of lookups built over it. Some tests
 * compare rows with literal values or numbering rules; others rebuild the expected lookup results
 * from the rows and compare them with what the catalogue returns. Keys may repeat between rows, so
 * row order decides which kind a lookup finds. Failed lookups give kind 0 or the name "unknown",
 * while a failed row request gives null. Ids, names and command numbers are therefore tied
 * together, and moving a row can change several results at once.
 */
#include "Server/shapes/ShapeTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using DmData::ShapeKindRow;
using DmData::ShapeKindRows;
using DmData::ShapeTypes;

namespace {

const ShapeTypes& Types() {
    return ShapeTypes::GetInstance();
}

} // namespace

TEST(ShapeTypes, IsOneCatalogueOf159KindsInIdOrder) {
    EXPECT_EQ(&ShapeTypes::GetInstance(), &ShapeTypes::GetInstance());
    const auto rows = ShapeKindRows();
    ASSERT_EQ(159u, rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row's id is also its position, so inserting a row in the middle would renumber the
        // kinds behind it.
        EXPECT_EQ(static_cast<int>(i), rows[i].id);
        const bool solid = (rows[i].id >= 44 && rows[i].id <= 60) || (rows[i].id >= 89 && rows[i].id <= 94);
        EXPECT_EQ(solid ? 1 : 0, rows[i].isSolid) << rows[i].id;
        // Addresses are compared, not contents: ShapeKindRows must expose the very rows that
        // GetRow points into, and a copied list would fail here.
        EXPECT_EQ(&rows[i], Types().GetRow(rows[i].id));
    }
    EXPECT_EQ(nullptr, Types().GetRow(-1));
    EXPECT_EQ(nullptr, Types().GetRow(159));
}

TEST(ShapeTypes, PinnedRows) {
    // The number -1 in officeType marks a row with no such type, and 0 in both command fields
    // marks a row without commands.
    struct Case {
        int id;
        const char* name;
        int solid, officeType, insert, change;
        const char* label;
    };
    const Case cases[] = {
        {0, "unknown", 0, -1, 0, 0, ""},
        {2, "TextBox", 0, -1, 34199, 36199, "Text Box With Initial Depth"},
        {3, "TextBox", 0, -1, 34198, 36198, "Text Box"},
        {10, "SnipAndRoundSingleCornerRectangle", 0, 154, 34253, 36253,
         "Snip and Round Single Corner Rectangle"},
        {30, "NoSymbol", 0, 19, 34218, 36218, "\"No\" Symbol"},
        {44, "Can", 1, 13, 34302, 36302, "Vertical Cylinder"},
        {52, "RightCone", 1, -1, 34308, 36308, "Right-Pointing Cone"},
        {60, "Box", 1, -1, 34316, 36316, "Block"},
        {94, "UpDownArrow", 1, 38, 34405, 36405, "3D Up-Down Arrow"},
        {108, "OffpageConnector", 0, 74, 34613, 36613, "Flowchart: Off-page Connector"},
        {125, "4PointStar", 0, 91, 34802, 36802, "4-Point Star"},
        {142, "CloudCallout", 0, 108, 34903, 37003, "Cloud Callout"},
        {158, "LineCallout4BorderAndAccentBar", 0, 124, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const ShapeKindRow* row = Types().GetRow(c.id);
        // Stops the test before the null pointer would be read in the lines below.
        ASSERT_NE(nullptr, row);
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(c.name, row->name);
        EXPECT_EQ(c.solid, row->isSolid) << c.id;
        EXPECT_EQ(c.officeType, row->officeType) << c.id;
        EXPECT_EQ(c.insert, row->insertCommand) << c.id;
        EXPECT_EQ(c.change, row->changeCommand) << c.id;
        EXPECT_STREQ(c.label, row->label);
    }
}

TEST(ShapeTypes, CommandsFollowTheInsertPlus2000Rule) {
    for (const ShapeKindRow& row : ShapeKindRows()) {
        // These rows carry 0 in both fields, so the offset of 2000 must not be applied to them.
        const bool none = row.id == 0 || row.id == 1 || row.id == 4 || row.id >= 143;
        if (none) {
            EXPECT_EQ(0, row.insertCommand) << row.id;
            EXPECT_EQ(0, row.changeCommand) << row.id;
        } else if (row.id >= 139 && row.id <= 142) {
            // These four rows have their own run of change commands, from 37000 for kind 139 to
            // 37003 for 142. Kind 142 has insert command 34903, so the general rule would have
            // given 36903.
            EXPECT_EQ(37000 + row.id - 139, row.changeCommand);
        } else {
            EXPECT_EQ(row.insertCommand + 2000, row.changeCommand) << row.id;
        }
    }
}

// Every index keeps the first row registered for its key.
TEST(ShapeTypes, IndexesKeepTheFirstRowOfEachKey) {
    // The maps model the expected indexes. Rows arrive in id order and try_emplace leaves an
    // existing entry alone, so the lowest id wins: "TextBox" occurs in rows 2 and 3 and maps to 2.
    std::map<std::string, int> names;
    // Flat and solid kinds need separate maps because one office type can occur in both: 13 is
    // kind 24 when flat and kind 44 when solid.
    std::map<int, int> flat, solid, inserts, changes;
    for (const ShapeKindRow& row : ShapeKindRows()) {
        names.try_emplace(row.name, row.id);
        (row.isSolid ? solid : flat).try_emplace(row.officeType, row.id);
        inserts.try_emplace(row.insertCommand, row.id);
        changes.try_emplace(row.changeCommand, row.id);
    }
    for (const auto& [name, id] : names)
        EXPECT_EQ(id, Types().GetKindFromName(name)) << name;
    for (const auto& [command, id] : inserts)
        EXPECT_EQ(id, Types().GetKindFromInsertCommand(command)) << command;
    for (const auto& [command, id] : changes)
        EXPECT_EQ(id, Types().GetKindFromChangeCommand(command)) << command;
    for (const auto& [type, id] : flat) {
        EXPECT_EQ(id, Types().GetKindFromOfficeType(type, false)) << type;
        // With solids allowed, a type that has no solid row falls back to its flat row; type 1
        // gives kind 5 either way. Type 9 is left out because its solid result depends on the
        // shape's size, which is not passed here.
        if (!solid.contains(type) && type != 9) {
            EXPECT_EQ(id, Types().GetKindFromOfficeType(type, true)) << type;
        }
    }
    for (const auto& [type, id] : solid) {
        if (type != 9) {
            EXPECT_EQ(id, Types().GetKindFromOfficeType(type, true)) << type;
        }
    }

    // Sentinels are keys like any other.
    EXPECT_EQ(0, Types().GetKindFromOfficeType(-1, false));
    // Kind 44 has a real office type, which makes 45 the first solid row with -1. The flat lookup
    // above meets row 0 first.
    EXPECT_EQ(45, Types().GetKindFromOfficeType(-1, true));
    // Several rows have insert command 0 and row 0 comes first, so this match gives the same
    // result as a failed lookup.
    EXPECT_EQ(0, Types().GetKindFromInsertCommand(0));
    EXPECT_EQ(2, Types().GetKindFromName("TextBox"));
}

TEST(ShapeTypes, LookupsAndFallbacks) {
    EXPECT_EQ("unknown", Types().GetName(0));
    EXPECT_EQ("unknown", Types().GetName(200));
    EXPECT_EQ("unknown", Types().GetName(-1));
    EXPECT_EQ("TextBox", Types().GetName(3));
    EXPECT_EQ("Sphere", Types().GetName(45));

    EXPECT_EQ(45, Types().GetKindFromName("Sphere"));
    // Name lookup is case-sensitive.
    EXPECT_EQ(0, Types().GetKindFromName("sphere"));
    EXPECT_EQ(0, Types().GetKindFromName(""));

    EXPECT_EQ(5, Types().GetKindFromInsertCommand(34200));
    EXPECT_EQ(0, Types().GetKindFromInsertCommand(34999));
    EXPECT_EQ(142, Types().GetKindFromChangeCommand(37003));
    EXPECT_EQ(0, Types().GetKindFromChangeCommand(12345));
    EXPECT_EQ(34200, Types().GetInsertCommand(5));
    EXPECT_EQ(0, Types().GetInsertCommand(159));

    EXPECT_FALSE(Types().GetDefaultUseTextTexture(5));
    // The fallback for ids outside the table is the opposite of the value for the rows: true here,
    // but false for all kinds in the loop below, including the unknown kind 0.
    EXPECT_TRUE(Types().GetDefaultUseTextTexture(-3));
    EXPECT_TRUE(Types().GetDefaultUseTextTexture(159));
    for (const ShapeKindRow& row : ShapeKindRows())
        EXPECT_FALSE(Types().GetDefaultUseTextTexture(row.id));
}

TEST(ShapeTypes, KindFromOfficeType) {
    // withSolids and flatOnly are the kinds expected from the same type and size when solid kinds
    // are allowed and when they are not.
    struct Case {
        int type;
        float width, height;
        int withSolids, flatOnly;
    };
    const Case cases[] = {
        {9, 100, 100, 45, 20}, // a circle is a sphere
        {9, 100, 60, 56, 20},  // any other oval a ball
        {1, 100, 60, 5, 5},    {13, 10, 10, 44, 24}, {18, 10, 10, 58, 29},    {33, 10, 10, 89, 61},
        {38, 10, 10, 94, 66},  {125, 10, 10, 0, 0},  {108, 10, 10, 142, 142}, {0, 10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.withSolids, Types().GetKindFromOfficeType(c.type, true, c.width, c.height)) << c.type;
        EXPECT_EQ(c.flatOnly, Types().GetKindFromOfficeType(c.type, false, c.width, c.height)) << c.type;
    }
    // Size matters for type 9 with solids allowed, where equal sides give 45 and 100 x 60 gives
    // 56. With flat kinds alone both sizes give 20, so no size is needed.
    EXPECT_TRUE(ShapeTypes::ShapeSizeNeeded(9, true));
    EXPECT_FALSE(ShapeTypes::ShapeSizeNeeded(9, false));
    EXPECT_FALSE(ShapeTypes::ShapeSizeNeeded(1, true));
}

// The flat text box stores "TextBox" plus a flag; "TextBox" alone stays the
// deep text box that older descriptions mean.
TEST(ShapeTypes, EveryKindSurvivesItsStoredName) {
    for (const ShapeKindRow& row : ShapeKindRows()) {
        const ShapeTypes::StoredName stored = Types().GetStoredName(row.id);
        EXPECT_EQ(row.name, stored.name);
        EXPECT_EQ(row.id == 3, stored.flatTextBox);
        // The round trip requires each pair of name and flag to be unique. Two rows sharing both
        // would ask for two ids from one identical call, so a new kind needs a name of its own.
        EXPECT_EQ(row.id, Types().GetKindFromStoredName(stored.name, stored.flatTextBox)) << row.id;
    }
    EXPECT_EQ(2, Types().GetKindFromStoredName("TextBox", false));
    EXPECT_EQ(3, Types().GetKindFromStoredName("TextBox", true));
    // The flag makes a difference for "TextBox" but is ignored for a name such as this one, and it
    // does not rescue an unknown name below.
    EXPECT_EQ(5, Types().GetKindFromStoredName("Rectangle", true));
    EXPECT_EQ(0, Types().GetKindFromStoredName("NoSuchShape", true));
    EXPECT_EQ("unknown", Types().GetStoredName(500).name);
}
