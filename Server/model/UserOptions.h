#pragma once
#include "Platform/registry/RegistryStore.h"
#include "Server/model/DeploymentDefaults.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/Rect.h"
#include "Server/model/base/RegistryValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace DmControl {

// The system's mouse-trail setting. Linux desktops have none, so the editor
// passes no such object there and suppressing trails does nothing.
class PointerTrailSetting {
public:
    virtual ~PointerTrailSetting() = default;
    virtual int GetTrails() const = 0;
    virtual void SetTrails(int count) = 0;
};

// The four stored parts of a last-used colour. Darker and lighter factors are
// stored as whole numbers (truncated towards zero).
struct ColorParts {
    std::uint32_t rgb = 0; // COLORREF
    int schemeIndex = 0;   // 0: no scheme colour
    double darker = 0.0;
    double lighter = 0.0;
    bool operator==(const ColorParts&) const = default;
};

struct UserOptionsSetup {
    // The current user's registry; Registry::CurrentUser() when null.
    Registry::Store* root = nullptr;
    // The running PowerPoint's version text; none when PowerPoint does not run.
    std::optional<std::string> powerPointVersion;
    // The installation's defaults; LoadDeploymentDefaults() when none.
    std::optional<DmData::DeploymentDefaults> deploymentDefaults;
    // The system's mouse-trail setting; none on Linux.
    PointerTrailSetting* pointerTrails = nullptr;
};

// Every user option of the editor. Nothing is kept in memory: each getter
// reads its registry value and each setter writes it at the call. A missing
// value reads as 0, false, empty or the empty rectangle; a value stored with
// another type than its option's reads as missing and is replaced by the
// default at the next start. Construction records the program build, the
// operating system and the PowerPoint version and writes the default of every
// option that is missing.
class UserOptions {
public:
    static constexpr const char* kOptionsKey = "Software\\Dioramix\\ControlOptions";
    static constexpr const char* kSharedKey = "Software\\VB and VBA Program Settings\\Dioramix\\Public";

    explicit UserOptions(const UserOptionsSetup& setup = {});
    virtual ~UserOptions();
    UserOptions(const UserOptions&) = delete;
    UserOptions& operator=(const UserOptions&) = delete;

    // Deletes the eight general options and writes their defaults anew; the
    // performance options stay.
    virtual void ResetOptions();
    // (name, value as text) of every value under the options key except
    // "CommandBars", in stored order; numbers in decimal, texts unchanged,
    // other data as lower-case hex.
    virtual std::vector<std::pair<std::string, std::string>> GetStoredOptions() const;

    virtual bool IsScreenPlaneMovement() const;
    virtual void SetScreenPlaneMovement(bool on);

    virtual void SetUseSmoothShading(bool on);
    virtual bool GetUseSmoothShading() const;
    virtual bool DefaultUseSmoothShading() const { return true; }
    virtual void SetUseBestPerspectiveCalcs(bool on);
    virtual bool GetUseBestPerspectiveCalcs() const;
    virtual bool DefaultUseBestPerspectiveCalcs() const { return true; }
    virtual void SetUseTransparency(bool on);
    virtual bool GetUseTransparency() const;
    virtual bool DefaultUseTransparency() const { return true; }
    virtual void SetUseTextureFonts(bool on);
    virtual bool GetUseTextureFonts() const;
    virtual bool DefaultUseTextureFonts() const { return true; }
    virtual void SetUseRoughShapes(bool on);
    virtual bool GetUseRoughShapes() const;
    virtual bool DefaultUseRoughShapes() const { return true; }
    virtual void SetCameraMovementSpeed(int speed);
    virtual int GetCameraMovementSpeed() const;
    virtual int DefaultCameraMovementSpeed() const { return 20; }
    virtual void SetCameraTurnSpeed(int speed);
    virtual int GetCameraTurnSpeed() const;
    virtual int DefaultCameraTurnSpeed() const { return 50; }
    // Also suppresses the trails, or gives back a count kept earlier.
    virtual void SetDisablePointerTrails(bool on);
    virtual bool GetDisablePointerTrails() const;
    virtual bool DefaultDisablePointerTrails() const { return false; }
    // Called when the view is activated and deactivated.
    virtual void SuppressPointerTrails();
    virtual void RestorePointerTrails();
    virtual void SetDisableDrawShapeOutlines(bool on);
    virtual bool GetDisableDrawShapeOutlines() const;
    virtual bool DefaultDisableDrawShapeOutlines() const { return false; }
    virtual bool GetCullBackFaces() const;
    virtual void SetCullBackFaces(bool on);
    virtual bool DefaultCullBackFaces() const { return true; }

    // The colours last chosen for fills, lines and fonts, as their stored parts.
    virtual void SetLastFillColorParts(const ColorParts& parts);
    virtual void SetLastLineColorParts(const ColorParts& parts);
    virtual void SetLastFontColorParts(const ColorParts& parts);
    virtual ColorParts GetLastFillColorParts() const;
    virtual ColorParts GetLastLineColorParts() const;
    virtual ColorParts GetLastFontColorParts() const;
    // The same as colours: the resolved RGB value, the scheme index and the
    // two factors are stored.
    void SetLastFillColor(const DmData::Color& color) { SetLastFillColorParts(PartsOfColor(color)); }
    void SetLastLineColor(const DmData::Color& color) { SetLastLineColorParts(PartsOfColor(color)); }
    void SetLastFontColor(const DmData::Color& color) { SetLastFontColorParts(PartsOfColor(color)); }
    DmData::Color GetLastFillColor() const { return ColorFromParts(GetLastFillColorParts()); }
    DmData::Color GetLastLineColor() const { return ColorFromParts(GetLastLineColorParts()); }
    DmData::Color GetLastFontColor() const { return ColorFromParts(GetLastFontColorParts()); }
    static ColorParts PartsOfColor(const DmData::Color& color);
    // A scheme colour when the index is not 0, else an RGB colour; then the
    // darker and lighter factors.
    static DmData::Color ColorFromParts(const ColorParts& parts);

    // The command-bar layout: "toolbars.txt" in the data folder, the
    // "CommandBars" value when the file cannot be written or read.
    virtual std::string LoadCommandBarsLayout() const;
    virtual void SaveCommandBarsLayout(const std::string& layout);

    virtual bool GetInFlyingMode() const;
    virtual void SetInFlyingMode(bool on);
    virtual bool GetUseTransparentWindow() const;
    virtual void SetUseTransparentWindow(bool on);
    virtual bool GetWindowTransparency() const;
    virtual void SetWindowTransparency(bool on);
    virtual int GetWindowTransparencyBrightness() const;
    virtual void SetWindowTransparencyBrightness(int percent);

    // Picture resolutions and the text-texture scale from the shared settings
    // store: the stored thousandths as a factor.
    virtual double GetDraftQualityResolution() const;
    virtual double GetBestQualityResolution() const;
    virtual double GetBestAnimationQualityResolution() const;
    virtual double GetBestTextTextureScale() const;

    virtual bool GetNoSplash() const;

    virtual DmData::Rect GetFormatChartDlgRect() const;
    virtual void SetFormatChartDlgRect(const DmData::Rect& rect);
    virtual DmData::Rect GetSceneVariationsDlgRect() const;
    virtual void SetSceneVariationsDlgRect(const DmData::Rect& rect);
    virtual DmData::Rect GetSceneVariationsDlgRect2() const;
    virtual void SetSceneVariationsDlgRect2(const DmData::Rect& rect);

    virtual int GetInsertSlideAs() const;
    virtual void SetInsertSlideAs(int how);
    virtual bool GetInsertSlideIncludeBackground() const;
    virtual void SetInsertSlideIncludeBackground(bool on);
    virtual int GetInsertSlidePosition() const;
    virtual void SetInsertSlidePosition(int index);
    virtual bool GetDefaultAutoSize() const;
    virtual void SetDefaultAutoSize(bool on);
    virtual bool GetDefaultUnicode() const;
    virtual void SetDefaultUnicode(bool on);
    virtual bool GetSelectFrameShowPreview() const;
    virtual void SetSelectFrameShowPreview(bool on);
    virtual bool GetSignUpShow() const;
    virtual void SetSignUpShow(bool on);
    virtual bool GetUseSchemeColors(bool library) const;
    virtual void SetUseSchemeColors(bool library, bool on);
    virtual bool GetUseStoredColors(bool library) const;
    virtual void SetUseStoredColors(bool library, bool on);

    // Writes the defaults that depend on the installation, each when missing.
    virtual void ApplyLateDefaults();

    // Each writes the default only when the value is missing (or stored with
    // another type).
    virtual void SetDefaultRect(const DmData::registry_string<DmData::Rect>& value, const DmData::Rect& rect);
    virtual void SetDefaultColor(const DmData::registry_int<std::uint32_t>& value, std::uint32_t color);
    virtual void SetDefaultInt(const DmData::registry_int<int>& value, int number);
    virtual void SetDefaultBool(const DmData::registry_int<int>& value, bool on);
    virtual void SetDefaultString(const DmData::registry_string<std::string>& value, const std::string& text);

    virtual bool GetImageColorsFlag(bool library, bool scheme) const;
    virtual void SetImageColorsFlag(bool library, bool scheme, bool on);

private:
    using IntValue = DmData::registry_int<int>;
    using ColorValue = DmData::registry_int<std::uint32_t>;
    using TextValue = DmData::registry_string<std::string>;
    using RectValue = DmData::registry_string<DmData::Rect>;

    struct LastColor {
        ColorValue rgb;
        IntValue schemeIndex;
        IntValue darker;
        IntValue lighter;
    };

    static LastColor MakeLastColor(Registry::Store& root, const std::string& name);
    static void WriteColor(const LastColor& color, const ColorParts& parts);
    static ColorParts ReadColor(const LastColor& color);
    const IntValue& ImageColorsValue(bool library, bool scheme) const;

    Registry::Store& root_;
    std::optional<DmData::DeploymentDefaults> deploymentDefaults_;
    PointerTrailSetting* pointerTrails_;

    TextValue buildNumber_;
    TextValue operatingSystem_;
    TextValue pptVersion_;
    IntValue useSmoothShading_;
    IntValue useBestPerspectiveCalcs_;
    IntValue useTransparency_;
    IntValue useTextureFonts_;
    IntValue useRoughShapes_;
    IntValue cameraMovementSpeed_;
    IntValue cameraTurnSpeed_;
    IntValue disablePointerTrails_;
    IntValue disableDrawShapeOutlines_;
    IntValue cullBackFaces_;
    LastColor lastFillColor_;
    LastColor lastLineColor_;
    LastColor lastFontColor_;
    IntValue inFlyingMode_;
    IntValue useTransparentWindow_;
    IntValue windowTransparency_;
    IntValue windowTransparencyBrightness_;
    TextValue draftQualityResolution_;
    TextValue bestQualityResolution_;
    TextValue bestAnimationQualityResolution_;
    TextValue bestTextTextureScale_;
    IntValue noSplash_;
    RectValue formatChartDlgRect_;
    RectValue sceneVariationsDlgRect_;
    RectValue sceneVariationsDlgRect2_;
    IntValue insertSlideAs_;
    IntValue insertSlideIncludeBackground_;
    IntValue insertSlidePosition_;
    IntValue defaultAutoSize_;
    IntValue defaultUnicode_;
    IntValue selectFrameShowPreview_;
    IntValue signUpShow_;
    IntValue imageColorsUseSchemeColors_;
    IntValue imageColorsUseStoredColors_;
    IntValue libraryImageColorsUseSchemeColors_;
    IntValue libraryImageColorsUseStoredColors_;
    TextValue commandBars_;

    bool screenPlaneMovement_ = true;
    int keptPointerTrails_ = 0;
};

} // namespace DmControl
