/*
 * Checks typed access to single registry values through a store kept in a file in a scratch
 * folder. An accessor is built from one full path, which it splits into a key path and a value
 * name, and then reads, writes or deletes that value in the store. Cases put raw values into the
 * store and read them through the accessor, or the other way round, so both directions are checked
 * against the stored type.
 */
#include "Server/model/base/RegistryValue.h"

#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

using DmData::Rect;
using DmData::registry_int;
using DmData::registry_string;
using Registry::Value;

namespace {

class RegistryValueTest : public ::testing::Test {
protected:
    ScratchFolder scratch_;
    // Declared after scratch_, because its path comes from there. Each test gets a new fixture and
    // so starts with an empty store.
    Registry::Store store_{scratch_.Path() / "registry.json"};
};

} // namespace

TEST_F(RegistryValueTest, SplitsTheFullPathAtTheLastBackslash) {
    struct {
        const char* full;
        const char* key;
        const char* name;
    } cases[] = {
        {"Software\\Dioramix\\ControlOptions\\CullBackFaces", "Software\\Dioramix\\ControlOptions",
         "CullBackFaces"},
        {"NoBackslash", "", "NoBackslash"},
        {"Key\\", "Key", ""},
    };
    for (const auto& c : cases) {
        registry_int<int> v(c.full, store_);
        EXPECT_EQ(c.key, v.GetKeyPath()) << c.full;
        EXPECT_EQ(c.name, v.GetValueName()) << c.full;
    }
}

TEST_F(RegistryValueTest, WritingCreatesEveryMissingKey) {
    registry_int<int> v("A\\B\\C\\Value", store_);
    EXPECT_FALSE(v.Exists());
    EXPECT_EQ(0, v.Get());
    EXPECT_TRUE(v.Set(-7));
    EXPECT_TRUE(store_.KeyExists("A"));
    EXPECT_TRUE(store_.KeyExists("A\\B"));
    EXPECT_EQ(-7, v.Get());
    // -7 is stored as its 32-bit pattern, 2^32 - 7 = 0xFFFFFFF9. Key and value names are found
    // whatever their case, here and in the next line.
    EXPECT_EQ(Value::Dword(0xFFFFFFF9u), store_.GetValue("A\\B\\C", "value"));
    EXPECT_EQ(0xFFFFFFF9u, registry_int<std::uint32_t>("a\\b\\c\\VALUE", store_).Get());
    EXPECT_TRUE(v.Delete());
    EXPECT_FALSE(v.Exists());
}

TEST_F(RegistryValueTest, NumbersOfAnotherTypeReadAsMissing) {
    // A text "1" must not read as its first byte (49), and nothing may read
    // more than the four bytes of a number.
    registry_int<int> n("K\\N", store_);
    struct {
        Value stored;
        bool present;
        int read;
    } cases[] = {
        {Value::Dword(1), true, 1},
        {Value::Sz("1"), false, 0},
        {Value::Binary({1, 2, 3, 4, 5, 6, 7, 8}), false, 0},
        {Value::Binary({1}), false, 0},
    };
    for (const auto& c : cases) {
        store_.SetValue("K", "N", c.stored);
        // Exists tells only that the value is there, of any type. IsPresent also asks for a
        // four-byte number, and without one Get gives 0.
        EXPECT_TRUE(n.Exists());
        EXPECT_EQ(c.present, n.IsPresent());
        EXPECT_EQ(c.read, n.Get());
    }
}

TEST_F(RegistryValueTest, TextsReadTheirFirstLine) {
    registry_string<std::string> t("K\\T", store_);
    // Only a line feed ends the line, so a carriage return before it stays in the text. A zero
    // byte inside the text ends it as well, and a number reads as empty and not as the letter with
    // that code.
    struct {
        Value stored;
        std::string read;
    } cases[] = {
        {Value::Sz("one line"), "one line"},
        {Value::Sz("first\nsecond"), "first"},
        {Value::Sz("first\r\nsecond"), "first\r"},
        {Value::Sz(std::string("up to\0zero", 10)), "up to"},
        {Value::Sz(""), ""},
        {Value::Dword(65), ""},
    };
    for (const auto& c : cases) {
        store_.SetValue("K", "T", c.stored);
        EXPECT_EQ(c.read, t.GetText());
    }
    store_.DeleteValue("K", "T");
    EXPECT_EQ("", t.GetText());
    EXPECT_TRUE(t.SetText("written"));
    EXPECT_EQ(Value::Sz("written"), store_.GetValue("K", "T"));
    EXPECT_EQ(8u, t.Query()->size); // with the terminating zero
}

TEST_F(RegistryValueTest, RectanglesReadFourNumbersOrNone) {
    registry_string<Rect> r("K\\R", store_);
    EXPECT_EQ(Rect{}, r.GetRect()); // missing
    // Numbers are parted by white space, and fewer than four give an empty rectangle. What follows
    // the fourth is ignored, whether a fifth number or a letter. The line rule for texts holds
    // here too, so a 4 on the second line is not seen. Numbers too large for an int stop at its
    // limits.
    struct {
        const char* text;
        Rect read;
    } cases[] = {
        {"10 20 300 400", {10, 20, 300, 400}},
        {"10 20 300", {}},
        {"1 2 3 4 5", {1, 2, 3, 4}},
        {"  -1\t+2   3 4", {-1, 2, 3, 4}},
        {"1,2,3,4", {}},
        {"1 2 3 4x", {1, 2, 3, 4}},
        {"1 2 3\n4", {}},
        {"99999999999 0 0 -99999999999", {2147483647, 0, 0, -2147483647 - 1}},
        {"", {}},
    };
    for (const auto& c : cases) {
        store_.SetString("K", "R", c.text);
        EXPECT_EQ(c.read, r.GetRect()) << c.text;
    }
    EXPECT_TRUE(r.Set(Rect{-5, 6, 700, 800}));
    EXPECT_EQ(Value::Sz("-5 6 700 800"), store_.GetValue("K", "R"));
    EXPECT_EQ((Rect{-5, 6, 700, 800}), r.Get());
}
