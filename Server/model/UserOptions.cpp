/*
 * Keeps the editor's settings as registry values under an options key and a shared key. The
 * constructor binds each value to its path, refreshes the build number and operating system, then
 * writes defaults where values are absent, so stored choices survive a restart. Getters and
 * setters then work directly on the stored values, with no separate save step. Two things differ:
 * the toolbar layout lives in a text file with a registry value as fallback, and the screen-plane
 * flag is held in memory. ResetOptions deletes a small group of values and runs their default code
 * again.
 */
#include "Server/model/UserOptions.h"

#include "Server/model/FileVersion.h"
#include "Server/model/base/CNumber.h"
#include "Server/model/base/FileHelpers.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/utsname.h>

namespace DmControl {

namespace {

std::string OptionPath(const char* name) {
    return std::string(UserOptions::kOptionsKey) + "\\" + name;
}

std::string SharedPath(const char* name) {
    return std::string(UserOptions::kSharedKey) + "\\" + name;
}

// Converting a double outside the range of int is undefined behaviour in C++, so the limits are
// checked before the cast. NaN and infinities give 0, 1.9 gives 1 and -1.9 gives -1.
int TruncateFactor(double factor) {
    if (!std::isfinite(factor))
        return 0;
    if (factor >= INT_MAX)
        return INT_MAX;
    if (factor <= INT_MIN)
        return INT_MIN;
    return static_cast<int>(factor); // towards zero
}

// Joins the distribution's name and the kernel's name, release and machine with "; ". If one
// source can't be read the other stands alone, and if both fail the text is empty.
std::string OperatingSystemText() {
    std::string pretty;
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        // A search that may only match at position 0 is a prefix test. The prefix has 12
        // characters, which is where the value starts in the next step.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            pretty = line.substr(12);
            // A leading quote means the first and last characters are both dropped, so "Some
            // Linux" in quotes becomes Some Linux. The length check keeps a lone quote from being
            // cut.
            if (pretty.size() >= 2 && (pretty.front() == '"' || pretty.front() == '\''))
                pretty = pretty.substr(1, pretty.size() - 2);
        }
    }
    std::string text = pretty;
    utsname u{};
    if (::uname(&u) == 0) {
        std::string kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
        text = text.empty() ? kernel : text + "; " + kernel;
    }
    return text;
}

// The name is appended with no separator, so the data folder must end with one.
std::string LayoutFile() {
    return DmData::GetDataFolder() + "toolbars.txt";
}

} // namespace

// One colour takes four values that share a prefix: "LastFillColor" holds the rgb number, and
// "LastFillColorSchemeIndex", "LastFillColorDarker" and "LastFillColorLighter" hold the rest.
UserOptions::LastColor UserOptions::MakeLastColor(Registry::Store& root, const std::string& name) {
    std::string base = std::string(kOptionsKey) + "\\" + name;
    return LastColor{ColorValue(base, root), IntValue(base + "SchemeIndex", root),
                     IntValue(base + "Darker", root), IntValue(base + "Lighter", root)};
}

// The values are constructed with root_, so root_ has to be declared ahead of them in the class:
// C++ initializes members in declaration order, not in the order of this list. Without a root in
// the setup, the current user's registry is used.
UserOptions::UserOptions(const UserOptionsSetup& setup)
    : root_(setup.root ? *setup.root : Registry::CurrentUser()),
      deploymentDefaults_(setup.deploymentDefaults), pointerTrails_(setup.pointerTrails),
      buildNumber_(OptionPath("BuildNumber"), root_), operatingSystem_(OptionPath("OperatingSystem"), root_),
      pptVersion_(OptionPath("PPTVersion"), root_), useSmoothShading_(OptionPath("UseSmoothShading"), root_),
      useBestPerspectiveCalcs_(OptionPath("UseBestPerspectiveCalcs"), root_),
      useTransparency_(OptionPath("UseTransparency"), root_),
      useTextureFonts_(OptionPath("UseTextureFonts"), root_),
      useRoughShapes_(OptionPath("UseRoughShapes"), root_),
      cameraMovementSpeed_(OptionPath("CameraMovementSpeed"), root_),
      cameraTurnSpeed_(OptionPath("CameraTurnSpeed"), root_),
      disablePointerTrails_(OptionPath("DisablePointerTrails"), root_),
      disableDrawShapeOutlines_(OptionPath("DisableDrawShapeOutlines"), root_),
      cullBackFaces_(OptionPath("CullBackFaces"), root_),
      lastFillColor_(MakeLastColor(root_, "LastFillColor")),
      lastLineColor_(MakeLastColor(root_, "LastLineColor")),
      lastFontColor_(MakeLastColor(root_, "LastFontColor")), inFlyingMode_(OptionPath("InFlyingMode"), root_),
      useTransparentWindow_(OptionPath("UseTransparentWindow"), root_),
      windowTransparency_(OptionPath("WindowTransparency"), root_),
      windowTransparencyBrightness_(OptionPath("WindowTransparencyBrightness"), root_),
      draftQualityResolution_(SharedPath("DraftQualityResolution1000"), root_),
      bestQualityResolution_(SharedPath("BestQualityResolution1000"), root_),
      bestAnimationQualityResolution_(SharedPath("BestAnimationQualityResolution1000"), root_),
      bestTextTextureScale_(SharedPath("BestTextTextureScale"), root_),
      noSplash_(OptionPath("NoSplash"), root_), formatChartDlgRect_(OptionPath("FormatChartDlgRect"), root_),
      sceneVariationsDlgRect_(OptionPath("SceneVariationsDlgRect"), root_),
      sceneVariationsDlgRect2_(OptionPath("SceneVariationsDlgRect2"), root_),
      insertSlideAs_(OptionPath("InsertSlideAs"), root_),
      insertSlideIncludeBackground_(OptionPath("InsertSlideIncludeBackground"), root_),
      insertSlidePosition_(OptionPath("InsertSlidePosition"), root_),
      defaultAutoSize_(OptionPath("DefaultAutoSize"), root_),
      defaultUnicode_(OptionPath("DefaultUnicode"), root_),
      selectFrameShowPreview_(OptionPath("SelectFrameDB_ShowPreview"), root_),
      signUpShow_(OptionPath("SignUpDB_show"), root_),
      imageColorsUseSchemeColors_(OptionPath("ImageColors_useSchemeColors"), root_),
      imageColorsUseStoredColors_(OptionPath("ImageColors_useStoredColors"), root_),
      libraryImageColorsUseSchemeColors_(OptionPath("LibraryImageColors_useSchemeColors"), root_),
      libraryImageColorsUseStoredColors_(OptionPath("LibraryImageColors_useStoredColors"), root_),
      commandBars_(OptionPath("CommandBars"), root_) {
    // These describe the running program and system, so they are overwritten at each construction,
    // unlike the defaults below. The PowerPoint version keeps its stored text when the setup gives
    // none.
    buildNumber_.SetText(DmData::GetFileVersionText());
    operatingSystem_.SetText(OperatingSystemText());
    if (setup.powerPointVersion)
        pptVersion_.SetText(*setup.powerPointVersion);
    // Not bound to a registry value, so a change made through SetScreenPlaneMovement lasts only as
    // long as this object.
    screenPlaneMovement_ = true;

    // The SetDefault functions write only when the value is absent. A changed default therefore
    // reaches new users, while those who already have the value keep the old number.
    SetDefaultBool(useSmoothShading_, DefaultUseSmoothShading());
    SetDefaultBool(useBestPerspectiveCalcs_, DefaultUseBestPerspectiveCalcs());
    SetDefaultBool(useTransparency_, DefaultUseTransparency());
    SetDefaultBool(useTextureFonts_, DefaultUseTextureFonts());
    SetDefaultBool(useRoughShapes_, DefaultUseRoughShapes());
    SetDefaultInt(cameraMovementSpeed_, DefaultCameraMovementSpeed());
    SetDefaultInt(cameraTurnSpeed_, DefaultCameraTurnSpeed());
    SetDefaultBool(disablePointerTrails_, DefaultDisablePointerTrails());
    SetDefaultBool(disableDrawShapeOutlines_, DefaultDisableDrawShapeOutlines());
    SetDefaultBool(cullBackFaces_, DefaultCullBackFaces());
    // Red sits in the lowest byte: 187 + 224 * 256 + 227 * 65536 = 14934203.
    SetDefaultColor(lastFillColor_.rgb, 14934203); // red 187, green 224, blue 227
    SetDefaultColor(lastLineColor_.rgb, 0);
    SetDefaultColor(lastFontColor_.rgb, 0);
    // Scheme index 0 makes ColorFromParts use the rgb number, so the default colours above apply
    // until a scheme colour is stored.
    for (const LastColor* c : {&lastFillColor_, &lastLineColor_, &lastFontColor_})
        SetDefaultInt(c->schemeIndex, 0);
    for (const LastColor* c : {&lastFillColor_, &lastLineColor_, &lastFontColor_})
        SetDefaultInt(c->darker, 0);
    for (const LastColor* c : {&lastFillColor_, &lastLineColor_, &lastFontColor_})
        SetDefaultInt(c->lighter, 0);
    SetDefaultBool(inFlyingMode_, true);
    SetDefaultBool(useTransparentWindow_, false);
    // These four are whole thousandths kept as text; the getters multiply by 0.001, so "2500" is
    // read as 2.5.
    SetDefaultString(draftQualityResolution_, "700");
    SetDefaultString(bestQualityResolution_, "2500");
    SetDefaultString(bestAnimationQualityResolution_, "1250");
    SetDefaultString(bestTextTextureScale_, "2000");
    SetDefaultRect(formatChartDlgRect_, DmData::Rect{});
    SetDefaultRect(sceneVariationsDlgRect_, DmData::Rect{});
    SetDefaultRect(sceneVariationsDlgRect2_, DmData::Rect{});
    SetDefaultInt(insertSlideAs_, 0);
    SetDefaultBool(insertSlideIncludeBackground_, true);
    SetDefaultInt(insertSlidePosition_, 0);
    SetDefaultBool(selectFrameShowPreview_, true);
    // "SignUpDB_show" gets no default: only something outside the editor
    // asks for the newsletter prompt.
    ApplyLateDefaults();
}

UserOptions::~UserOptions() = default;

// Holds the defaults that ResetOptions must be able to restore. It covers the same eight values
// that ResetOptions deletes, and the two lists have to stay in step: a value deleted there but
// missing here would stay absent until the next start.
void UserOptions::ApplyLateDefaults() {
    SetDefaultBool(imageColorsUseSchemeColors_, false);
    SetDefaultBool(imageColorsUseStoredColors_, false);
    SetDefaultBool(libraryImageColorsUseSchemeColors_, false);
    SetDefaultBool(libraryImageColorsUseStoredColors_, false);
    // Defaults given in the setup take the place of the loaded ones. They are consulted on each
    // call, so a reset picks up the deployment settings as they are then.
    const DmData::DeploymentDefaults& deployment =
        deploymentDefaults_ ? *deploymentDefaults_ : DmData::LoadDeploymentDefaults();
    // One level feeds two values: 30 turns window transparency on with brightness 30, while 0
    // turns it off with brightness 0.
    SetDefaultBool(windowTransparency_, deployment.transparencyLevel > 0);
    SetDefaultInt(windowTransparencyBrightness_, deployment.transparencyLevel);
    SetDefaultBool(defaultAutoSize_, deployment.autoSize);
    SetDefaultBool(defaultUnicode_, false);
}

// Deleting comes first because ApplyLateDefaults leaves present values alone; without it the reset
// would change nothing. Options outside this list, such as the last colours and dialog positions,
// keep their stored values.
void UserOptions::ResetOptions() {
    for (const IntValue* v :
         {&imageColorsUseSchemeColors_, &imageColorsUseStoredColors_, &libraryImageColorsUseSchemeColors_,
          &libraryImageColorsUseStoredColors_, &windowTransparency_, &windowTransparencyBrightness_,
          &defaultAutoSize_, &defaultUnicode_})
        v->Delete();
    ApplyLateDefaults();
}

// Lists the stored options as name and text pairs by enumerating the registry instead of the
// members, so values that this class doesn't know are listed too. A missing parent key, a missing
// subkey or unreadable values give an empty list.
std::vector<std::pair<std::string, std::string>> UserOptions::GetStoredOptions() const {
    std::vector<std::pair<std::string, std::string>> options;
    const std::string parent = "Software\\Dioramix";
    auto subkeys = root_.EnumKeys(parent);
    if (!subkeys)
        return options;
    for (const auto& subkey : *subkeys) {
        if (!Registry::NamesEqual(subkey, "ControlOptions"))
            continue;
        auto values = root_.EnumValues(parent + "\\" + subkey);
        if (!values)
            break;
        for (const auto& v : *values) {
            // The toolbar layout is left out of the list.
            if (Registry::NamesEqual(v.name, "CommandBars"))
                continue;
            std::string text;
            switch (v.value.type) {
            case Registry::ValueType::Dword:
                text = std::to_string(v.value.dword);
                break;
            case Registry::ValueType::Sz:
                text = v.value.text;
                break;
            default:
                // Every type other than Dword and Sz is written as hex, two lowercase digits per
                // byte: the bytes 10 and 255 become "0aff". The buffer holds the two digits and
                // the closing null.
                for (auto b : v.value.binary) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", b);
                    text += hex;
                }
            }
            options.emplace_back(v.name, std::move(text));
        }
    }
    return options;
}

bool UserOptions::IsScreenPlaneMovement() const {
    return screenPlaneMovement_;
}
void UserOptions::SetScreenPlaneMovement(bool on) {
    screenPlaneMovement_ = on;
}

// The on/off options are stored as integers, 1 for true and 0 for false. Their getters compare
// with 0, so any other number found in the registry, such as 2, reads as true.
void UserOptions::SetUseSmoothShading(bool on) {
    useSmoothShading_.Set(on);
}
bool UserOptions::GetUseSmoothShading() const {
    return useSmoothShading_.Get() != 0;
}
void UserOptions::SetUseBestPerspectiveCalcs(bool on) {
    useBestPerspectiveCalcs_.Set(on);
}
bool UserOptions::GetUseBestPerspectiveCalcs() const {
    return useBestPerspectiveCalcs_.Get() != 0;
}
void UserOptions::SetUseTransparency(bool on) {
    useTransparency_.Set(on);
}
bool UserOptions::GetUseTransparency() const {
    return useTransparency_.Get() != 0;
}
void UserOptions::SetUseTextureFonts(bool on) {
    useTextureFonts_.Set(on);
}
bool UserOptions::GetUseTextureFonts() const {
    return useTextureFonts_.Get() != 0;
}
void UserOptions::SetUseRoughShapes(bool on) {
    useRoughShapes_.Set(on);
}
bool UserOptions::GetUseRoughShapes() const {
    return useRoughShapes_.Get() != 0;
}
void UserOptions::SetCameraMovementSpeed(int speed) {
    cameraMovementSpeed_.Set(speed);
}
int UserOptions::GetCameraMovementSpeed() const {
    return cameraMovementSpeed_.Get();
}
void UserOptions::SetCameraTurnSpeed(int speed) {
    cameraTurnSpeed_.Set(speed);
}
int UserOptions::GetCameraTurnSpeed() const {
    return cameraTurnSpeed_.Get();
}

void UserOptions::SetDisablePointerTrails(bool on) {
    // An unchanged setting returns early, so switching the option on twice doesn't touch the
    // system's pointer trails again.
    if (GetDisablePointerTrails() == on)
        return;
    // Has to be stored before SuppressPointerTrails runs, because that method reads the option
    // back and returns when it is off.
    disablePointerTrails_.Set(on);
    if (on) {
        SuppressPointerTrails();
    } else if (keptPointerTrails_ >= 2) {
        // RestorePointerTrails can't do this step: the option is already stored as off by now, and
        // that method returns at once in that case.
        if (pointerTrails_)
            pointerTrails_->SetTrails(keptPointerTrails_);
        keptPointerTrails_ = 0;
    }
}
bool UserOptions::GetDisablePointerTrails() const {
    return disablePointerTrails_.Get() != 0;
}

// Turns the system's trails off while the option is on and remembers their count for
// RestorePointerTrails. With a count of 7, SetTrails(0) is called and 7 is kept.
void UserOptions::SuppressPointerTrails() {
    if (!pointerTrails_ || !GetDisablePointerTrails())
        return;
    int count = pointerTrails_->GetTrails();
    // A count below 2 changes nothing, the kept count included. A second call that finds the
    // trails at 0 therefore doesn't lose the 7 kept by the first.
    if (count >= 2) {
        pointerTrails_->SetTrails(0);
        keptPointerTrails_ = count;
    }
}

// Gives the system its trails back without changing the stored option, so a later
// SuppressPointerTrails can turn them off again. Clearing the kept count makes a repeated call do
// nothing.
void UserOptions::RestorePointerTrails() {
    if (!pointerTrails_ || !GetDisablePointerTrails() || keptPointerTrails_ < 2)
        return;
    pointerTrails_->SetTrails(keptPointerTrails_);
    keptPointerTrails_ = 0;
}

void UserOptions::SetDisableDrawShapeOutlines(bool on) {
    disableDrawShapeOutlines_.Set(on);
}
bool UserOptions::GetDisableDrawShapeOutlines() const {
    return disableDrawShapeOutlines_.Get() != 0;
}
bool UserOptions::GetCullBackFaces() const {
    return cullBackFaces_.Get() != 0;
}
void UserOptions::SetCullBackFaces(bool on) {
    cullBackFaces_.Set(on);
}

void UserOptions::WriteColor(const LastColor& color, const ColorParts& parts) {
    color.rgb.Set(parts.rgb);
    color.schemeIndex.Set(parts.schemeIndex);
    color.darker.Set(TruncateFactor(parts.darker));
    color.lighter.Set(TruncateFactor(parts.lighter));
}

ColorParts UserOptions::ReadColor(const LastColor& color) {
    return ColorParts{color.rgb.Get(), color.schemeIndex.Get(), static_cast<double>(color.darker.Get()),
                      static_cast<double>(color.lighter.Get())};
}

void UserOptions::SetLastFillColorParts(const ColorParts& parts) {
    WriteColor(lastFillColor_, parts);
}
void UserOptions::SetLastLineColorParts(const ColorParts& parts) {
    WriteColor(lastLineColor_, parts);
}
void UserOptions::SetLastFontColorParts(const ColorParts& parts) {
    WriteColor(lastFontColor_, parts);
}
ColorParts UserOptions::PartsOfColor(const DmData::Color& color) {
    return ColorParts{color.GetRgb(), color.GetSchemeIndex(), color.GetDarker(), color.GetLighter()};
}

// A scheme index other than 0 wins over the rgb number: parts with rgb 255 and index 3 give scheme
// colour 3, and the 255 is not used. The darker and lighter factors are set in both cases.
DmData::Color UserOptions::ColorFromParts(const ColorParts& parts) {
    DmData::Color color;
    if (parts.schemeIndex != 0)
        color.SetSchemeIndex(parts.schemeIndex);
    else
        color.SetRgb(parts.rgb);
    color.SetDarker(parts.darker);
    color.SetLighter(parts.lighter);
    return color;
}

ColorParts UserOptions::GetLastFillColorParts() const {
    return ReadColor(lastFillColor_);
}
ColorParts UserOptions::GetLastLineColorParts() const {
    return ReadColor(lastLineColor_);
}
ColorParts UserOptions::GetLastFontColorParts() const {
    return ReadColor(lastFontColor_);
}

// Prefers the file and falls back to the registry value when the file can't be opened or is empty.
// A file whose first line is blank still counts as a layout and gives an empty string.
std::string UserOptions::LoadCommandBarsLayout() const {
    std::ifstream in(LayoutFile(), std::ios::binary);
    std::string line;
    if (in && std::getline(in, line)) {
        // Binary mode leaves the carriage return of a Windows line ending in place, so it is
        // removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }
    return commandBars_.GetText();
}

// Writes a temporary file and renames it over the real one, so a failed write leaves the previous
// layout file intact. If any step fails, the layout goes to the registry value. The text should be
// a single line, since LoadCommandBarsLayout reads no further than the first line break.
void UserOptions::SaveCommandBarsLayout(const std::string& layout) {
    namespace fs = std::filesystem;
    const fs::path file = LayoutFile();
    fs::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    // The error isn't checked here: if the folder can't be made, opening the temporary file fails
    // and the registry fallback below takes over.
    fs::create_directories(file.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << layout;
        out.flush();
        // Closing can still fail to write, so the stream is closed and then tested a second time
        // before the rename. A full disk noticed at that point must not replace the good file.
        if (out && (out.close(), out)) {
            fs::rename(temp, file, ec);
            if (!ec)
                return;
        }
    }
    // Reached only after a failure. The error code is ignored, as the temporary file may never
    // have been created.
    fs::remove(temp, ec);
    commandBars_.SetText(layout);
}

bool UserOptions::GetInFlyingMode() const {
    return inFlyingMode_.Get() != 0;
}
void UserOptions::SetInFlyingMode(bool on) {
    inFlyingMode_.Set(on);
}
bool UserOptions::GetUseTransparentWindow() const {
    return useTransparentWindow_.Get() != 0;
}
void UserOptions::SetUseTransparentWindow(bool on) {
    useTransparentWindow_.Set(on);
}
bool UserOptions::GetWindowTransparency() const {
    return windowTransparency_.Get() != 0;
}
void UserOptions::SetWindowTransparency(bool on) {
    windowTransparency_.Set(on);
}
int UserOptions::GetWindowTransparencyBrightness() const {
    return windowTransparencyBrightness_.Get();
}
void UserOptions::SetWindowTransparencyBrightness(int percent) {
    windowTransparencyBrightness_.Set(percent);
}

double UserOptions::GetDraftQualityResolution() const {
    return DmData::StrToInt(draftQualityResolution_.GetText()) * 0.001;
}
double UserOptions::GetBestQualityResolution() const {
    return DmData::StrToInt(bestQualityResolution_.GetText()) * 0.001;
}
double UserOptions::GetBestAnimationQualityResolution() const {
    return DmData::StrToInt(bestAnimationQualityResolution_.GetText()) * 0.001;
}
double UserOptions::GetBestTextTextureScale() const {
    return DmData::StrToInt(bestTextTextureScale_.GetText()) * 0.001;
}

// The constructor writes no default for this value, so on a fresh profile the result depends on
// what Get returns for an absent one.
bool UserOptions::GetNoSplash() const {
    return noSplash_.Get() != 0;
}

DmData::Rect UserOptions::GetFormatChartDlgRect() const {
    return formatChartDlgRect_.GetRect();
}
void UserOptions::SetFormatChartDlgRect(const DmData::Rect& rect) {
    formatChartDlgRect_.SetRect(rect);
}
DmData::Rect UserOptions::GetSceneVariationsDlgRect() const {
    return sceneVariationsDlgRect_.GetRect();
}
void UserOptions::SetSceneVariationsDlgRect(const DmData::Rect& rect) {
    sceneVariationsDlgRect_.SetRect(rect);
}
DmData::Rect UserOptions::GetSceneVariationsDlgRect2() const {
    return sceneVariationsDlgRect2_.GetRect();
}
void UserOptions::SetSceneVariationsDlgRect2(const DmData::Rect& rect) {
    sceneVariationsDlgRect2_.SetRect(rect);
}

int UserOptions::GetInsertSlideAs() const {
    return insertSlideAs_.Get();
}
void UserOptions::SetInsertSlideAs(int how) {
    insertSlideAs_.Set(how);
}
bool UserOptions::GetInsertSlideIncludeBackground() const {
    return insertSlideIncludeBackground_.Get() != 0;
}
void UserOptions::SetInsertSlideIncludeBackground(bool on) {
    insertSlideIncludeBackground_.Set(on);
}
int UserOptions::GetInsertSlidePosition() const {
    return insertSlidePosition_.Get();
}
void UserOptions::SetInsertSlidePosition(int index) {
    insertSlidePosition_.Set(index);
}
bool UserOptions::GetDefaultAutoSize() const {
    return defaultAutoSize_.Get() != 0;
}
void UserOptions::SetDefaultAutoSize(bool on) {
    defaultAutoSize_.Set(on);
}
bool UserOptions::GetDefaultUnicode() const {
    return defaultUnicode_.Get() != 0;
}
void UserOptions::SetDefaultUnicode(bool on) {
    defaultUnicode_.Set(on);
}
bool UserOptions::GetSelectFrameShowPreview() const {
    return selectFrameShowPreview_.Get() != 0;
}
void UserOptions::SetSelectFrameShowPreview(bool on) {
    selectFrameShowPreview_.Set(on);
}
bool UserOptions::GetSignUpShow() const {
    return signUpShow_.Get() != 0;
}
void UserOptions::SetSignUpShow(bool on) {
    signUpShow_.Set(on);
}
// The second argument picks the flag, true for scheme colours and false for stored colours, and
// library picks between the two sets of values, which are kept independently.
bool UserOptions::GetUseSchemeColors(bool library) const {
    return GetImageColorsFlag(library, true);
}
void UserOptions::SetUseSchemeColors(bool library, bool on) {
    SetImageColorsFlag(library, true, on);
}
bool UserOptions::GetUseStoredColors(bool library) const {
    return GetImageColorsFlag(library, false);
}
void UserOptions::SetUseStoredColors(bool library, bool on) {
    SetImageColorsFlag(library, false, on);
}

// The value can be const although it is written: setting changes the registry entry, not the
// object that refers to it. The same holds for the other SetDefault functions.
void UserOptions::SetDefaultRect(const DmData::registry_string<DmData::Rect>& value,
                                 const DmData::Rect& rect) {
    if (!value.IsPresent())
        value.SetRect(rect);
}
void UserOptions::SetDefaultColor(const DmData::registry_int<std::uint32_t>& value, std::uint32_t color) {
    if (!value.IsPresent())
        value.Set(color);
}
void UserOptions::SetDefaultInt(const DmData::registry_int<int>& value, int number) {
    if (!value.IsPresent())
        value.Set(number);
}
void UserOptions::SetDefaultBool(const DmData::registry_int<int>& value, bool on) {
    if (!value.IsPresent())
        value.Set(on ? 1 : 0);
}
void UserOptions::SetDefaultString(const DmData::registry_string<std::string>& value,
                                   const std::string& text) {
    if (!value.IsPresent())
        value.SetText(text);
}

// Getter and setter both choose their value here, so they can't disagree: (true, false) is the
// library's stored-colours flag, and (false, true) the scheme-colours flag outside the library.
const UserOptions::IntValue& UserOptions::ImageColorsValue(bool library, bool scheme) const {
    if (library)
        return scheme ? libraryImageColorsUseSchemeColors_ : libraryImageColorsUseStoredColors_;
    return scheme ? imageColorsUseSchemeColors_ : imageColorsUseStoredColors_;
}

bool UserOptions::GetImageColorsFlag(bool library, bool scheme) const {
    return ImageColorsValue(library, scheme).Get() != 0;
}
void UserOptions::SetImageColorsFlag(bool library, bool scheme, bool on) {
    ImageColorsValue(library, scheme).Set(on ? 1 : 0);
}

} // namespace DmControl
