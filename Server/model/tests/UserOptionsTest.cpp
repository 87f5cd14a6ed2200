/*
 * Checks how user options get their defaults, how they are stored and how they read back, using a
 * registry store in a scratch folder. Constructing the options object fills in missing values and
 * replaces those of the wrong type, so what a test stores beforehand is subject to that, while
 * what it stores afterwards reaches the getters unchanged. Many tests set a value through the
 * options and look at it in the store, or the other way round, which pins the stored form as well
 * as the result. Pointer trails and the toolbar layout also involve state outside the registry,
 * for which a fake setting and a redirected data folder are used.
 */
#include "Server/model/UserOptions.h"
#include "Server/model/FileVersion.h"
#include "Server/model/base/FileHelpers.h"

#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

using DmControl::ColorParts;
using DmControl::UserOptions;
using DmControl::UserOptionsSetup;
using DmData::Rect;
using Registry::Value;

namespace {

const std::string kOptions = UserOptions::kOptionsKey;
const std::string kShared = UserOptions::kSharedKey;

// Keeps the trail count in a public member, so a test can change it as the user would and see what
// the options wrote to it.
class FakeTrails : public DmControl::PointerTrailSetting {
public:
    int GetTrails() const override { return trails; }
    void SetTrails(int count) override { trails = count; }
    int trails = 0;
};

class UserOptionsTest : public ::testing::Test {
protected:
    // The toolbar layout is saved below this folder. Without the redirection a test would write to
    // the data folder of whoever runs it.
    void SetUp() override { scratch_.SetEnv("XDG_DATA_HOME", scratch_.Folder() + "data"); }

    // The setup holds a plain pointer to the fixture's store, which outlives the options objects
    // made in a test body. The PowerPoint version and the pointer trails stay unset; tests that
    // need them fill them in afterwards.
    UserOptionsSetup
    Setup(std::optional<DmData::DeploymentDefaults> deployment = DmData::DeploymentDefaults{}) {
        UserOptionsSetup s;
        s.root = &store_;
        s.deploymentDefaults = deployment;
        return s;
    }

    // A key that does not exist gives an empty list, so the size checks in the tests fail instead
    // of an access to a missing optional.
    std::vector<Registry::NamedValue> Values(const std::string& key) {
        return store_.EnumValues(key).value_or(std::vector<Registry::NamedValue>{});
    }

    // Must stay ahead of the store: the store's path is built from it, and it is destroyed after
    // the store.
    ScratchFolder scratch_;
    Registry::Store store_{scratch_.Path() / "registry.json"};
};

} // namespace

TEST_F(UserOptionsTest, FirstStartWritesExactlyTheDefaults) {
    UserOptionsSetup setup = Setup();
    setup.powerPointVersion = "16.0";
    UserOptions options(setup);

    // The second value describes the machine the test runs on, so it is only checked for being
    // there and not empty, and then copied into the expected list. The size check protects the
    // index.
    auto values = Values(kOptions);
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ("OperatingSystem", values[1].name);
    EXPECT_FALSE(values[1].value.text.empty());

    // Values are compared position by position and the store lists them in the order they were
    // first written. A new default therefore belongs at the place where the constructor writes it,
    // not simply at the end.
    const std::vector<Registry::NamedValue> expected = {
        {"BuildNumber", Value::Sz(DmData::GetFileVersionText())},
        {"OperatingSystem", values[1].value},
        {"PPTVersion", Value::Sz("16.0")},
        {"UseSmoothShading", Value::Dword(1)},
        {"UseBestPerspectiveCalcs", Value::Dword(1)},
        {"UseTransparency", Value::Dword(1)},
        {"UseTextureFonts", Value::Dword(1)},
        {"UseRoughShapes", Value::Dword(1)},
        {"CameraMovementSpeed", Value::Dword(20)},
        {"CameraTurnSpeed", Value::Dword(50)},
        {"DisablePointerTrails", Value::Dword(0)},
        {"DisableDrawShapeOutlines", Value::Dword(0)},
        {"CullBackFaces", Value::Dword(1)},
        {"LastFillColor", Value::Dword(14934203)},
        {"LastLineColor", Value::Dword(0)},
        {"LastFontColor", Value::Dword(0)},
        {"LastFillColorSchemeIndex", Value::Dword(0)},
        {"LastLineColorSchemeIndex", Value::Dword(0)},
        {"LastFontColorSchemeIndex", Value::Dword(0)},
        {"LastFillColorDarker", Value::Dword(0)},
        {"LastLineColorDarker", Value::Dword(0)},
        {"LastFontColorDarker", Value::Dword(0)},
        {"LastFillColorLighter", Value::Dword(0)},
        {"LastLineColorLighter", Value::Dword(0)},
        {"LastFontColorLighter", Value::Dword(0)},
        {"InFlyingMode", Value::Dword(1)},
        {"UseTransparentWindow", Value::Dword(0)},
        {"FormatChartDlgRect", Value::Sz("0 0 0 0")},
        {"SceneVariationsDlgRect", Value::Sz("0 0 0 0")},
        {"SceneVariationsDlgRect2", Value::Sz("0 0 0 0")},
        {"InsertSlideAs", Value::Dword(0)},
        {"InsertSlideIncludeBackground", Value::Dword(1)},
        {"InsertSlidePosition", Value::Dword(0)},
        {"SelectFrameDB_ShowPreview", Value::Dword(1)},
        {"ImageColors_useSchemeColors", Value::Dword(0)},
        {"ImageColors_useStoredColors", Value::Dword(0)},
        {"LibraryImageColors_useSchemeColors", Value::Dword(0)},
        {"LibraryImageColors_useStoredColors", Value::Dword(0)},
        {"WindowTransparency", Value::Dword(0)},
        {"WindowTransparencyBrightness", Value::Dword(0)},
        {"DefaultAutoSize", Value::Dword(0)},
        {"DefaultUnicode", Value::Dword(0)},
    };
    // An assertion, not an expectation, because the loop indexes both lists with the same counter.
    ASSERT_EQ(expected.size(), values.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].name, values[i].name) << i;
        EXPECT_EQ(expected[i].value, values[i].value) << expected[i].name;
    }

    // These are texts holding thousandths: "700" is read back as 0.7 and "1250" as 1.25 further
    // down.
    const std::vector<Registry::NamedValue> shared = {
        {"DraftQualityResolution1000", Value::Sz("700")},
        {"BestQualityResolution1000", Value::Sz("2500")},
        {"BestAnimationQualityResolution1000", Value::Sz("1250")},
        {"BestTextTextureScale", Value::Sz("2000")},
    };
    auto sharedValues = Values(kShared);
    ASSERT_EQ(shared.size(), sharedValues.size());
    for (size_t i = 0; i < shared.size(); ++i) {
        EXPECT_EQ(shared[i].name, sharedValues[i].name);
        EXPECT_EQ(shared[i].value, sharedValues[i].value) << shared[i].name;
    }
    // Nothing else may appear at the top of the store, so a default written under a wrong root
    // would show here.
    EXPECT_EQ((std::vector<std::string>{"Software"}), *store_.EnumKeys(""));

    // The getters agree with the defaults; options without a default read as empty.
    EXPECT_EQ(options.DefaultUseSmoothShading(), options.GetUseSmoothShading());
    EXPECT_EQ(options.DefaultCameraMovementSpeed(), options.GetCameraMovementSpeed());
    EXPECT_EQ(options.DefaultCameraTurnSpeed(), options.GetCameraTurnSpeed());
    EXPECT_EQ(options.DefaultCullBackFaces(), options.GetCullBackFaces());
    EXPECT_EQ(options.DefaultDisablePointerTrails(), options.GetDisablePointerTrails());
    EXPECT_DOUBLE_EQ(0.7, options.GetDraftQualityResolution());
    EXPECT_DOUBLE_EQ(2.5, options.GetBestQualityResolution());
    EXPECT_DOUBLE_EQ(1.25, options.GetBestAnimationQualityResolution());
    EXPECT_DOUBLE_EQ(2.0, options.GetBestTextTextureScale());
    EXPECT_FALSE(options.GetNoSplash());
    EXPECT_FALSE(options.GetSignUpShow()) << "the newsletter prompt is asked for only from outside";
    EXPECT_EQ("", options.LoadCommandBarsLayout());
    EXPECT_TRUE(options.IsScreenPlaneMovement());
    EXPECT_TRUE(store_.TakeErrors().empty());
}

TEST_F(UserOptionsTest, LaterStartsKeepStoredValues) {
    {
        UserOptionsSetup setup = Setup();
        setup.powerPointVersion = "15.0";
        UserOptions options(setup);
        // Zero and false are stored values like others; the next start must not take them for
        // missing ones and put back 20 and 1.
        options.SetCameraMovementSpeed(0);
        options.SetUseSmoothShading(false);
        options.SetFormatChartDlgRect(Rect{1, 2, 3, 4});
    }
    // Made stale on purpose: the build number is rewritten at every start, while the PowerPoint
    // version keeps its last known value when the setup names none.
    store_.SetString(kOptions, "BuildNumber", "old build");
    UserOptions options(Setup()); // PowerPoint not running this time
    EXPECT_EQ(0, options.GetCameraMovementSpeed());
    EXPECT_FALSE(options.GetUseSmoothShading());
    EXPECT_EQ((Rect{1, 2, 3, 4}), options.GetFormatChartDlgRect());
    EXPECT_EQ(Value::Sz("15.0"), store_.GetValue(kOptions, "PPTVersion"));
    EXPECT_EQ(Value::Sz(DmData::GetFileVersionText()), store_.GetValue(kOptions, "BuildNumber"));
}

TEST_F(UserOptionsTest, ValuesOfTheWrongTypeAreReplacedByDefaults) {
    // The type decides, not the content: "0" and "5" would be usable numbers, yet as texts they
    // give way to the defaults 1 and 50. The reverse holds below, where numbers stand in place of
    // texts.
    store_.SetString(kOptions, "UseSmoothShading", "0");
    store_.SetString(kOptions, "CameraTurnSpeed", "5");
    store_.SetDword(kShared, "DraftQualityResolution1000", 900);
    store_.SetDword(kOptions, "FormatChartDlgRect", 7);
    UserOptions options(Setup());
    EXPECT_EQ(Value::Dword(1), store_.GetValue(kOptions, "UseSmoothShading"));
    EXPECT_EQ(Value::Dword(50), store_.GetValue(kOptions, "CameraTurnSpeed"));
    EXPECT_EQ(Value::Sz("700"), store_.GetValue(kShared, "DraftQualityResolution1000"));
    EXPECT_EQ(Value::Sz("0 0 0 0"), store_.GetValue(kOptions, "FormatChartDlgRect"));

    // Read between starts, a text never passes for a number.
    store_.SetString(kOptions, "CameraMovementSpeed", "1");
    // The options object already exists, so nothing has repaired the value. The getter returns 0,
    // neither the 1 in the text nor the default 20.
    EXPECT_EQ(0, options.GetCameraMovementSpeed());
    store_.SetString(kOptions, "CullBackFaces", "0");
    EXPECT_FALSE(options.GetCullBackFaces());
}

// The whole number at the start of the text is divided by 1000: "1250xyz" gives 1.25, and "1.5"
// stops at the point and gives 1 / 1000. A text without a leading number counts as 0.
TEST_F(UserOptionsTest, SharedStoreNumbersReadAsThousandths) {
    UserOptions options(Setup());
    struct {
        const char* text;
        double factor;
    } cases[] = {
        {"700", 0.7},   {"abc", 0.0},   {"1250xyz", 1.25}, {"", 0.0},
        {" 42", 0.042}, {"-500", -0.5}, {"1.5", 0.001},
    };
    for (const auto& c : cases) {
        store_.SetString(kShared, "DraftQualityResolution1000", c.text);
        store_.SetString(kShared, "BestTextTextureScale", c.text);
        EXPECT_DOUBLE_EQ(c.factor, options.GetDraftQualityResolution()) << c.text;
        EXPECT_DOUBLE_EQ(c.factor, options.GetBestTextTextureScale()) << c.text;
    }
    // A missing value reads as 0 as well; the getter does not fall back to the default of 2.5,
    // which only the constructor writes.
    store_.DeleteValue(kShared, "BestQualityResolution1000");
    EXPECT_DOUBLE_EQ(0.0, options.GetBestQualityResolution());
}

TEST_F(UserOptionsTest, LastColoursAsColours) {
    UserOptions options(Setup());
    DmData::Color scheme;
    scheme.SetSchemeIndex(5);
    scheme.SetDarker(0.75);
    scheme.SetLighter(2.0);
    options.SetLastFillColor(scheme);
    const DmData::Color fill = options.GetLastFillColor();
    EXPECT_EQ(DmData::Color::KindScheme, fill.GetKind());
    EXPECT_EQ(5, fill.GetSchemeIndex());
    // 0.75 loses its fraction and becomes 0, while 2.0 survives. A colour with such a factor
    // therefore does not come back unchanged.
    EXPECT_EQ(0.0, fill.GetDarker()); // whole numbers are stored
    EXPECT_EQ(2.0, fill.GetLighter());

    options.SetLastLineColor(DmData::Color(0x00345678));
    const DmData::Color line = options.GetLastLineColor();
    // The kind has no value of its own in the store, only the colour, the scheme index and the two
    // factors have, and yet RGB and scheme colours must come back as what they were.
    EXPECT_EQ(DmData::Color::KindRgb, line.GetKind());
    EXPECT_EQ(0x00345678u, line.GetRgb());
}

TEST_F(UserOptionsTest, LastColoursStoreWholeFactors) {
    UserOptions options(Setup());
    // Fractions are cut towards zero, not rounded: 2.9 becomes 2, -1.9 becomes -1 and -0.5 becomes
    // 0.
    options.SetLastFillColorParts(ColorParts{0x00112233, 0, 0.75, 2.9});
    options.SetLastLineColorParts(ColorParts{0x00abcdef, 4, -1.9, 0.0});
    options.SetLastFontColorParts(ColorParts{0x00010203, 7, 3.0, -0.5});
    EXPECT_EQ((ColorParts{0x00112233, 0, 0.0, 2.0}), options.GetLastFillColorParts());
    EXPECT_EQ((ColorParts{0x00abcdef, 4, -1.0, 0.0}), options.GetLastLineColorParts());
    EXPECT_EQ((ColorParts{0x00010203, 7, 3.0, 0.0}), options.GetLastFontColorParts());
    EXPECT_EQ(Value::Dword(0x00abcdef), store_.GetValue(kOptions, "LastLineColor"));
    EXPECT_EQ(Value::Dword(4), store_.GetValue(kOptions, "LastLineColorSchemeIndex"));
    // The registry number is unsigned, so -1 is stored as 0xffffffff; the getter has to turn it
    // back into -1, as checked above.
    EXPECT_EQ(Value::Dword(0xffffffff), store_.GetValue(kOptions, "LastLineColorDarker"));
    EXPECT_EQ(Value::Dword(2), store_.GetValue(kOptions, "LastFillColorLighter"));

    // Missing parts read as 0 one by one, and the colour next to them is still returned.
    store_.DeleteValue(kOptions, "LastFontColorSchemeIndex");
    store_.DeleteValue(kOptions, "LastFontColorDarker");
    EXPECT_EQ((ColorParts{0x00010203, 0, 0.0, 0.0}), options.GetLastFontColorParts());
}

TEST_F(UserOptionsTest, DeploymentDefaultsFillTheLateDefaults) {
    // The store is empty, so the deployment values take the place of the built-in zeros. Two
    // values reach three options: auto size is on here as well, while Unicode stays off.
    UserOptions options(Setup(DmData::DeploymentDefaults{true, 60}));
    EXPECT_TRUE(options.GetWindowTransparency());
    EXPECT_EQ(60, options.GetWindowTransparencyBrightness());
    EXPECT_TRUE(options.GetDefaultAutoSize());
    EXPECT_FALSE(options.GetDefaultUnicode());
}

TEST_F(UserOptionsTest, ResetRestoresOnlyTheGeneralOptions) {
    UserOptions options(Setup(DmData::DeploymentDefaults{true, 40}));
    // Every option is moved away from its default first, so a reset that touches too much or too
    // little shows up.
    options.SetUseSmoothShading(false);
    options.SetUseTransparency(false);
    options.SetCameraMovementSpeed(3);
    options.SetCullBackFaces(false);
    options.SetInFlyingMode(false);
    for (bool library : {false, true}) {
        options.SetUseSchemeColors(library, true);
        options.SetUseStoredColors(library, true);
    }
    options.SetWindowTransparency(false);
    options.SetWindowTransparencyBrightness(80);
    options.SetDefaultAutoSize(false);
    options.SetDefaultUnicode(true);

    options.ResetOptions();

    // The reset leaves these five as they were set, although they have defaults too; the speed
    // stays 3 and does not return to 20.
    EXPECT_FALSE(options.GetUseSmoothShading());
    EXPECT_FALSE(options.GetUseTransparency());
    EXPECT_EQ(3, options.GetCameraMovementSpeed());
    EXPECT_FALSE(options.GetCullBackFaces());
    EXPECT_FALSE(options.GetInFlyingMode());
    for (bool library : {false, true}) {
        EXPECT_FALSE(options.GetUseSchemeColors(library));
        EXPECT_FALSE(options.GetUseStoredColors(library));
    }
    // These return to the deployment values given at construction, hence 40 and not 0. Unicode
    // goes back to off.
    EXPECT_TRUE(options.GetWindowTransparency());
    EXPECT_EQ(40, options.GetWindowTransparencyBrightness());
    EXPECT_TRUE(options.GetDefaultAutoSize());
    EXPECT_FALSE(options.GetDefaultUnicode());
}

TEST_F(UserOptionsTest, ImageColourFlagsEachHaveTheirOwnValue) {
    UserOptions options(Setup());
    struct {
        bool library, scheme;
        const char* name;
    } cases[] = {
        {false, true, "ImageColors_useSchemeColors"},
        {false, false, "ImageColors_useStoredColors"},
        {true, true, "LibraryImageColors_useSchemeColors"},
        {true, false, "LibraryImageColors_useStoredColors"},
    };
    for (const auto& c : cases) {
        options.SetImageColorsFlag(c.library, c.scheme, true);
        for (const auto& other : cases) {
            // The rows are told apart by address, so for each flag that is set exactly one of the
            // four values may be 1.
            bool expected = &other == &c;
            EXPECT_EQ(Value::Dword(expected), store_.GetValue(kOptions, other.name))
                << c.name << " " << other.name;
            EXPECT_EQ(expected, options.GetImageColorsFlag(other.library, other.scheme));
        }
        // Cleared before the next round, or the flags already tried would still be 1 and fail the
        // comparison.
        options.SetImageColorsFlag(c.library, c.scheme, false);
    }
}

TEST_F(UserOptionsTest, PointerTrailsAreSuppressedAndGivenBack) {
    FakeTrails trails;
    UserOptionsSetup setup = Setup();
    // The options work on this object through the pointer, so it is declared before them and
    // outlives them.
    setup.pointerTrails = &trails;
    UserOptions options(setup);

    // Switching the option on remembers the 5 and sets 0; switching it off writes the 5 back.
    trails.trails = 5;
    options.SetDisablePointerTrails(true);
    EXPECT_EQ(0, trails.trails);
    options.SetDisablePointerTrails(false);
    EXPECT_EQ(5, trails.trails);

    options.SetDisablePointerTrails(true); // suppresses at once
    EXPECT_EQ(0, trails.trails);
    options.RestorePointerTrails(); // the view is deactivated
    EXPECT_EQ(5, trails.trails);
    // Restoring gave the count back but left the option on, so suppressing takes effect again
    // without a new call to the setter.
    options.SuppressPointerTrails(); // and activated again
    EXPECT_EQ(0, trails.trails);
    options.RestorePointerTrails();

    // A count of 0 or 1 means that no trails are drawn, so there is nothing to suppress and the
    // number is left as it is.
    for (int few : {0, 1}) {
        // The option is still on from above; it has to go off first so that switching it on below
        // acts on the new count.
        options.SetDisablePointerTrails(false);
        trails.trails = few;
        options.SetDisablePointerTrails(true);
        EXPECT_EQ(few, trails.trails);
        trails.trails = 9; // the user changes the setting meanwhile
        // If a count had been remembered, this call would overwrite the user's 9 with it.
        options.SetDisablePointerTrails(false);
        EXPECT_EQ(9, trails.trails); // nothing was kept to give back
    }

    // Without a trail setting (Linux) the option is only stored.
    UserOptions plain(Setup());
    // The loop left the option off in the store both objects share, so the true read below comes
    // from this call. The other two calls must simply do nothing.
    plain.SetDisablePointerTrails(true);
    plain.SuppressPointerTrails();
    plain.RestorePointerTrails();
    EXPECT_TRUE(plain.GetDisablePointerTrails());
}

TEST_F(UserOptionsTest, CommandBarLayoutPrefersTheFile) {
    UserOptions options(Setup());
    const std::string file = scratch_.Folder() + "data/Dioramix/toolbars.txt";

    options.SaveCommandBarsLayout("layout one\nsecond line");
    EXPECT_TRUE(DmData::FileExists(file)); // the data folder was made
    EXPECT_FALSE(store_.GetValue(kOptions, "CommandBars"));
    // The whole text is saved, but loading returns the first line only.
    EXPECT_EQ("layout one", options.LoadCommandBarsLayout());

    // A line end of carriage return and line feed is removed completely, so no stray character
    // stays at the end of the layout.
    scratch_.WriteFile("data/Dioramix/toolbars.txt", "windows line\r\nmore");
    EXPECT_EQ("windows line", options.LoadCommandBarsLayout());

    // The registry text is the fallback and is cut to its first line in the same way. It is used
    // both when the file is empty and when it is gone.
    store_.SetString(kOptions, "CommandBars", "from registry\nrest");
    scratch_.WriteFile("data/Dioramix/toolbars.txt", "");
    EXPECT_EQ("from registry", options.LoadCommandBarsLayout()); // an empty file holds no line
    std::filesystem::remove(file);
    EXPECT_EQ("from registry", options.LoadCommandBarsLayout());

    // A data folder that cannot be made: the layout goes to the registry.
    scratch_.WriteFile("blocked", "a file, not a folder");
    // The data folder would have to be made below a plain file, which fails, so saving falls back
    // to the registry and replaces the text stored there.
    scratch_.SetEnv("XDG_DATA_HOME", scratch_.Folder() + "blocked");
    options.SaveCommandBarsLayout("fallback layout");
    EXPECT_EQ(Value::Sz("fallback layout"), store_.GetValue(kOptions, "CommandBars"));
    EXPECT_EQ("fallback layout", options.LoadCommandBarsLayout());
}

TEST_F(UserOptionsTest, StoredOptionsListing) {
    // A key first spelt otherwise is still the options key.
    store_.CreateKey("Software\\DIORAMIX\\controloptions");
    // A neighbouring key: its value "Other" must not turn up in the listing.
    store_.CreateKey("Software\\Dioramix\\PanelOptions");
    UserOptions options(Setup());
    options.SaveCommandBarsLayout("x"); // to the file
    store_.SetString(kOptions, "CommandBars", "hidden");
    store_.SetValue(kOptions, "Blob", Value::Binary({0x0a, 0xff}));
    store_.SetString(kOptions, "Text", "a text, unchanged");
    // Stored as an unsigned 32-bit number, so the listing shows it as 4294967295.
    options.SetCameraMovementSpeed(-1);
    store_.SetString("Software\\Dioramix\\PanelOptions", "Other", "not listed");

    auto listing = options.GetStoredOptions();
    auto values = Values(kOptions);
    ASSERT_EQ(values.size() - 1, listing.size()); // all but "CommandBars"
    // Returns a marker instead of an empty text, because an option may well hold an empty text.
    auto find = [&](const std::string& name) -> std::string {
        for (const auto& [n, v] : listing)
            if (n == name)
                return v;
        return "<absent>";
    };
    EXPECT_EQ("4294967295", find("CameraMovementSpeed"));
    EXPECT_EQ("14934203", find("LastFillColor"));
    // Binary data is listed as two hex digits per byte without separators, keeping the leading
    // zero of 0x0a.
    EXPECT_EQ("0aff", find("Blob"));
    EXPECT_EQ("a text, unchanged", find("Text"));
    EXPECT_EQ("0 0 0 0", find("FormatChartDlgRect"));
    EXPECT_EQ("<absent>", find("CommandBars"));
    EXPECT_EQ("<absent>", find("Other"));
    // Stored at every start, but under the shared key, which the listing leaves out.
    EXPECT_EQ("<absent>", find("DraftQualityResolution1000"));
    EXPECT_EQ("BuildNumber", listing.front().first);
    // The listing keeps the order of the store. "Text" was the last new value; setting the speed
    // afterwards changed an existing one, which keeps its place.
    EXPECT_EQ("Text", listing.back().first);

    Registry::Store empty(scratch_.Path() / "empty.json");
    UserOptionsSetup setup = Setup();
    setup.root = &empty;
    UserOptions fresh(setup);
    // Deleted only after construction, because the constructor creates the key. A missing key
    // gives an empty listing.
    empty.DeleteKey("Software\\Dioramix");
    EXPECT_TRUE(fresh.GetStoredOptions().empty());
}

TEST_F(UserOptionsTest, UsesTheCurrentUsersStoreByDefault) {
    // Has to be set before the options are constructed: the setup below names no root, so the
    // store is opened at the place this variable gives.
    scratch_.SetEnv("DIORAMIX_REGISTRY", (scratch_.Path() / "user.json").string());
    UserOptionsSetup setup;
    setup.deploymentDefaults = DmData::DeploymentDefaults{};
    UserOptions options(setup);
    options.SetCameraTurnSpeed(77);
    // A second store reads the file while the options object is still alive, so the new speed must
    // already have been written to disk by the setter.
    EXPECT_EQ(Value::Dword(77),
              Registry::Store(scratch_.Path() / "user.json").GetValue(kOptions, "CameraTurnSpeed"));
}
