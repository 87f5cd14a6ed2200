#pragma once
// Typed wrappers of the presentation program's objects: one member per
// property read, property write or method call, each one automation call
// by member name. An empty wrapper stands for no object and makes no call;
// a failed call raises Automation::DispatchException.
#include "Server/powerpoint/PptObject.h"

#include <string>

class PptApplication;
class PptLanguageSettings;
class PptPresentations;
class PptPresentation;
class PptPageSetup;
class PptDesigns;
class PptDesign;
class PptDocumentWindows;
class PptDocumentWindow;
class PptPanes;
class PptPane;
class PptView;
class PptSelection;
class PptSlides;
class PptSlide;
class PptMaster;
class PptCustomLayout;
class PptSlideShowTransition;
class PptColorScheme;
class PptRGBColor;
class PptTimeLine;
class PptSequence;
class PptEffect;
class PptShapes;
class PptPlaceholders;
class PptGroupShapes;
class PptShapeRange;
class PptShape;
class PptPlaceholderFormat;
class PptTags;
class PptAdjustments;
class PptFillFormat;
class PptLineFormat;
class PptColorFormat;
class PptPictureFormat;
class PptShadowFormat;
class PptThreeDFormat;
class PptConnectorFormat;
class PptShapeNodes;
class PptShapeNode;
class PptTextFrame;
class PptTextRange;
class PptFont;
class PptParagraphFormat;
class PptBulletFormat;
class PptAnimationSettings;
class PptPlaySettings;
class PptSoundEffect;
class PptActionSettings;
class PptActionSetting;
class PptHyperlink;
class PptCustomLayouts;

class PptApplication : public PptObject {
public:
    using PptObject::PptObject;
    PptPresentations GetPresentations() const;
    PptDocumentWindows GetWindows() const;
    PptDocumentWindow GetActiveWindow() const;
    PptPresentation GetActivePresentation() const;
    std::string GetVersion() const;
    PptLanguageSettings GetLanguageSettings() const;
};

class PptLanguageSettings : public PptObject {
public:
    using PptObject::PptObject;
    long GetLanguageID(long arg1) const;
};

class PptPresentations : public PptObject {
public:
    using PptObject::PptObject;
    long GetCount() const;
    PptPresentation Add(long arg1) const;
    PptPresentation GetItem(long arg1) const;
    PptPresentation Open(const std::string& arg1, long arg2, long arg3, long arg4) const;
};

class PptPresentation : public PptObject {
public:
    using PptObject::PptObject;
    PptMaster GetSlideMaster() const;
    PptMaster GetTitleMaster() const;
    long GetHasTitleMaster() const;
    PptSlides GetSlides() const;
    PptPageSetup GetPageSetup() const;
    PptShape GetDefaultShape() const;
    std::string GetFullName() const;
    std::string GetPath() const;
    void Close() const;
    PptDesigns GetDesigns() const;
    void Save() const;
    void SaveAs(const std::string& arg1) const;
    std::string GetName() const;
};

class PptPageSetup : public PptObject {
public:
    using PptObject::PptObject;
    float GetSlideHeight() const;
    void SetSlideHeight(float arg1) const;
    float GetSlideWidth() const;
    void SetSlideWidth(float arg1) const;
    void SetSlideSize(long arg1) const;
    long GetSlideOrientation() const;
};

class PptDesigns : public PptObject {
public:
    using PptObject::PptObject;
    PptDesign GetItem(long arg1) const;
    PptDesign GetItem(const std::string& arg1) const;
    long GetCount() const;
};

class PptDesign : public PptObject {
public:
    using PptObject::PptObject;
    PptMaster GetSlideMaster() const;
    PptMaster GetTitleMaster() const;
    long GetHasTitleMaster() const;
};

class PptDocumentWindows : public PptObject {
public:
    using PptObject::PptObject;
    long GetCount() const;
    PptDocumentWindow GetItem(long arg1) const;
};

class PptDocumentWindow : public PptObject {
public:
    using PptObject::PptObject;
    PptSelection GetSelection() const;
    PptView GetView() const;
    PptPane GetActivePane() const;
    PptPanes GetPanes() const;
    long ConvertPointsToScreenPixelsX(float arg1) const;
    long ConvertPointsToScreenPixelsY(float arg1) const;
    long GetViewType() const;
    void SetViewType(long arg1) const;
};

class PptPanes : public PptObject {
public:
    using PptObject::PptObject;
    PptPane GetItem(long arg1) const;
    long GetCount() const;
};

class PptPane : public PptObject {
public:
    using PptObject::PptObject;
    void Activate() const;
    long GetViewType() const;
};

class PptView : public PptObject {
public:
    using PptObject::PptObject;
    PptSlide GetSlide() const;
    void GotoSlide(long arg1) const;
};

class PptSelection : public PptObject {
public:
    using PptObject::PptObject;
    void Unselect() const;
    long GetType() const;
    PptShapeRange GetShapeRange() const;
    PptTextRange GetTextRange() const;
};

class PptSlides : public PptObject {
public:
    using PptObject::PptObject;
    PptSlide GetItem(long arg1) const;
    PptSlide GetItem(const std::string& arg1) const;
    PptSlide GetItemForDesign(long arg1) const;
    PptSlide GetItemForDesign(const std::string& arg1) const;
    PptSlide GetItemForLayout(long arg1) const;
    PptSlide GetItemForLayout(const std::string& arg1) const;
    long GetCount() const;
    PptSlide FindBySlideID(long arg1) const;
    PptSlide Add(long arg1, long arg2) const;
};

class PptSlide : public PptObject {
public:
    using PptObject::PptObject;
    PptShapes GetShapes() const;
    PptSlideShowTransition GetSlideShowTransition() const;
    PptShape GetBackground() const;
    void SetName(const std::string& arg1) const;
    long GetSlideID() const;
    PptSlide Duplicate() const;
    void Delete() const;
    long GetSlideIndex() const;
    long GetDisplayMasterShapes() const;
    void SetDisplayMasterShapes(long arg1) const;
    long GetFollowMasterBackground() const;
    void SetFollowMasterBackground(long arg1) const;
    PptMaster GetMaster() const;
    void Export(const std::string& arg1, const std::string& arg2, long arg3, long arg4) const;
    PptDesign GetDesign() const;
    PptTimeLine GetTimeLine() const;
    PptCustomLayout GetCustomLayout() const;
    std::string GetName() const;
};

class PptMaster : public PptObject {
public:
    using PptObject::PptObject;
    PptShapes GetShapes() const;
    PptColorScheme GetColorScheme() const;
    PptShape GetBackground() const;
    std::string GetName() const;
    PptTimeLine GetTimeLine() const;
    PptCustomLayouts GetCustomLayouts() const;
};

class PptCustomLayout : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetBackground() const;
    long GetDisplayMasterShapes() const;
    PptShapes GetShapes() const;
    std::string GetName() const;
};

class PptSlideShowTransition : public PptObject {
public:
    using PptObject::PptObject;
    void SetHidden(long arg1) const;
};

class PptColorScheme : public PptObject {
public:
    using PptObject::PptObject;
    PptRGBColor GetColor(long arg1) const;
    long GetCount() const;
};

class PptRGBColor : public PptObject {
public:
    using PptObject::PptObject;
    long GetRGB() const;
};

class PptTimeLine : public PptObject {
public:
    using PptObject::PptObject;
    PptSequence GetMainSequence() const;
};

class PptSequence : public PptObject {
public:
    using PptObject::PptObject;
    PptEffect GetItem(long arg1) const;
    long GetCount() const;
    PptEffect Clone(const PptObject& arg1, long arg2) const;
    PptEffect FindFirstAnimationFor(const PptObject& arg1) const;
};

class PptEffect : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetShape() const;
    void SetShape(const PptObject& arg1) const;
    long GetIndex() const;
};

class PptShapes : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetItem(long arg1) const;
    PptShape GetItem(const std::string& arg1) const;
    long GetCount() const;
    PptShape AddPicture(const std::string& arg1, long arg2, long arg3, float arg4, float arg5, float arg6,
                        float arg7) const;
    PptShape AddTextbox(long arg1, float arg2, float arg3, float arg4, float arg5) const;
    PptShapeRange GetRange(long arg1) const;
    PptShapeRange GetRange(const std::string& arg1) const;
    PptShapeRange GetRange() const;
    long GetHasTitle() const;
    PptShape GetTitle() const;
    PptPlaceholders GetPlaceholders() const;
    PptShapeRange Paste() const;
    PptShape AddShape(long arg1, float arg2, float arg3, float arg4, float arg5) const;
};

class PptPlaceholders : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetItem(long arg1) const;
    long GetCount() const;
};

class PptGroupShapes : public PptObject {
public:
    using PptObject::PptObject;
    long GetCount() const;
    PptShape GetItem(long arg1) const;
    PptShape GetItem(const std::string& arg1) const;
};

class PptShapeRange : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetItem(long arg1) const;
    PptShape GetItem(const std::string& arg1) const;
    long GetCount() const;
    void Delete() const;
    void ScaleHeight(float arg1, long arg2, long arg3) const;
    void ScaleWidth(float arg1, long arg2, long arg3) const;
    PptShapeRange Ungroup() const;
    void SetAutoShapeType(long arg1) const;
    void SetHeight(float arg1) const;
    void SetLeft(float arg1) const;
    void SetLockAspectRatio(long arg1) const;
    void SetRotation(float arg1) const;
    void SetTop(float arg1) const;
    long GetVisible() const;
    void SetVisible(long arg1) const;
    float GetWidth() const;
    void SetWidth(float arg1) const;
    void Select(long arg1) const;
    long GetHasTextFrame() const;
    void Copy() const;
};

class PptShape : public PptObject {
public:
    using PptObject::PptObject;
    void Delete() const;
    void ScaleHeight(float arg1, long arg2, long arg3) const;
    void ScaleWidth(float arg1, long arg2, long arg3) const;
    PptShapeRange Ungroup() const;
    void ChangeZOrder(long arg1) const;
    long GetAutoShapeType() const;
    long GetConnector() const;
    PptConnectorFormat GetConnectorFormat() const;
    PptFillFormat GetFill() const;
    PptGroupShapes GetGroupItems() const;
    float GetHeight() const;
    void SetHeight(float arg1) const;
    long GetHorizontalFlip() const;
    float GetLeft() const;
    void SetLeft(float arg1) const;
    PptLineFormat GetLine() const;
    long GetLockAspectRatio() const;
    void SetLockAspectRatio(long arg1) const;
    std::string GetName() const;
    void SetName(const std::string& arg1) const;
    PptShapeNodes GetNodes() const;
    float GetRotation() const;
    void SetRotation(float arg1) const;
    PptPictureFormat GetPictureFormat() const;
    PptShadowFormat GetShadow() const;
    PptTextFrame GetTextFrame() const;
    PptThreeDFormat GetThreeD() const;
    float GetTop() const;
    void SetTop(float arg1) const;
    long GetType() const;
    long GetVerticalFlip() const;
    long GetVisible() const;
    void SetVisible(long arg1) const;
    float GetWidth() const;
    void SetWidth(float arg1) const;
    long GetZOrderPosition() const;
    PptPlaceholderFormat GetPlaceholderFormat() const;
    PptAnimationSettings GetAnimationSettings() const;
    PptActionSettings GetActionSettings() const;
    PptTags GetTags() const;
    void Copy() const;
    void Select(long arg1) const;
    long GetHasTextFrame() const;
    void Export(const std::string& arg1, long arg2, long arg3, long arg4, long arg5) const;
    PptAdjustments GetAdjustments() const;
    long GetId() const;
};

class PptPlaceholderFormat : public PptObject {
public:
    using PptObject::PptObject;
    long GetType() const;
};

class PptTags : public PptObject {
public:
    using PptObject::PptObject;
    std::string GetItem(const std::string& arg1) const;
    long GetCount() const;
    void Add(const std::string& arg1, const std::string& arg2) const;
    void Delete(const std::string& arg1) const;
    std::string GetNameAt(long arg1) const;
    std::string GetValueAt(long arg1) const;
};

class PptAdjustments : public PptObject {
public:
    using PptObject::PptObject;
    float GetItem(long arg1) const;
    long GetCount() const;
};

class PptFillFormat : public PptObject {
public:
    using PptObject::PptObject;
    void MakeSolid() const;
    PptColorFormat GetBackColor() const;
    PptColorFormat GetForeColor() const;
    long GetGradientColorType() const;
    float GetTransparency() const;
    void SetTransparency(float arg1) const;
    long GetType() const;
    long GetVisible() const;
};

class PptLineFormat : public PptObject {
public:
    using PptObject::PptObject;
    PptColorFormat GetBackColor() const;
    void SetBackColor(const PptObject& arg1) const;
    long GetBeginArrowheadLength() const;
    void SetBeginArrowheadLength(long arg1) const;
    long GetBeginArrowheadStyle() const;
    void SetBeginArrowheadStyle(long arg1) const;
    long GetBeginArrowheadWidth() const;
    void SetBeginArrowheadWidth(long arg1) const;
    long GetDashStyle() const;
    void SetDashStyle(long arg1) const;
    long GetEndArrowheadLength() const;
    void SetEndArrowheadLength(long arg1) const;
    long GetEndArrowheadStyle() const;
    void SetEndArrowheadStyle(long arg1) const;
    long GetEndArrowheadWidth() const;
    void SetEndArrowheadWidth(long arg1) const;
    PptColorFormat GetForeColor() const;
    void SetForeColor(const PptObject& arg1) const;
    long GetPattern() const;
    void SetPattern(long arg1) const;
    long GetStyle() const;
    void SetStyle(long arg1) const;
    float GetTransparency() const;
    void SetTransparency(float arg1) const;
    long GetVisible() const;
    void SetVisible(long arg1) const;
    float GetWeight() const;
    void SetWeight(float arg1) const;
};

class PptColorFormat : public PptObject {
public:
    using PptObject::PptObject;
    long GetRGB() const;
    void SetRGB(long arg1) const;
    long GetType() const;
    long GetSchemeColor() const;
    void SetSchemeColor(long arg1) const;
};

class PptPictureFormat : public PptObject {
public:
    using PptObject::PptObject;
    float GetBrightness() const;
    void SetBrightness(float arg1) const;
    long GetColorType() const;
    void SetColorType(long arg1) const;
    float GetContrast() const;
    void SetContrast(float arg1) const;
    void SetTransparencyColor(long arg1) const;
    void SetTransparentBackground(long arg1) const;
};

class PptShadowFormat : public PptObject {
public:
    using PptObject::PptObject;
    void SetVisible(long arg1) const;
};

class PptThreeDFormat : public PptObject {
public:
    using PptObject::PptObject;
    void SetVisible(long arg1) const;
};

class PptConnectorFormat : public PptObject {
public:
    using PptObject::PptObject;
    long GetBeginConnected() const;
    PptShape GetBeginConnectedShape() const;
    long GetBeginConnectionSite() const;
    long GetEndConnected() const;
    PptShape GetEndConnectedShape() const;
    long GetEndConnectionSite() const;
    long GetType() const;
    void SetType(long arg1) const;
};

class PptShapeNodes : public PptObject {
public:
    using PptObject::PptObject;
    PptShapeNode GetItem(long arg1) const;
    PptShapeNode GetItem(const std::string& arg1) const;
    long GetCount() const;
    void Delete(long arg1) const;
    void Insert(long arg1, long arg2, long arg3, float arg4, float arg5, float arg6, float arg7, float arg8,
                float arg9) const;
    void SetEditingType(long arg1, long arg2) const;
    void SetPosition(long arg1, float arg2, float arg3) const;
    void SetSegmentType(long arg1, long arg2) const;
};

class PptShapeNode : public PptObject {
public:
    using PptObject::PptObject;
    Automation::Variant GetPoints() const;
    long GetSegmentType() const;
};

class PptTextFrame : public PptObject {
public:
    using PptObject::PptObject;
    long GetHasText() const;
    PptTextRange GetTextRange() const;
    void SetAutoSize(long arg1) const;
    long GetVerticalAnchor() const;
    void SetVerticalAnchor(long arg1) const;
};

class PptTextRange : public PptObject {
public:
    using PptObject::PptObject;
    std::string GetText() const;
    void SetText(const std::string& arg1) const;
    long GetCount() const;
    float GetBoundLeft() const;
    float GetBoundTop() const;
    float GetBoundWidth() const;
    float GetBoundHeight() const;
    PptTextRange GetParagraphs(long arg1, long arg2) const;
    PptTextRange GetLines(long arg1, long arg2) const;
    PptFont GetFont() const;
    PptParagraphFormat GetParagraphFormat() const;
    void Delete() const;
    long GetLength() const;
    void Copy() const;
    PptTextRange GetCharacters(long arg1, long arg2) const;
};

class PptFont : public PptObject {
public:
    using PptObject::PptObject;
    PptColorFormat GetColor() const;
    long GetBold() const;
    void SetBold(long arg1) const;
    long GetItalic() const;
    long GetUnderline() const;
    float GetSize() const;
    void SetSize(float arg1) const;
    std::string GetName() const;
    void SetName(const std::string& arg1) const;
    void SetItalic(long arg1) const;
    void SetUnderline(long arg1) const;
};

class PptParagraphFormat : public PptObject {
public:
    using PptObject::PptObject;
    void SetAlignment(long arg1) const;
    PptBulletFormat GetBullet() const;
    long GetLineRuleBefore() const;
    long GetLineRuleAfter() const;
    long GetLineRuleWithin() const;
    float GetSpaceBefore() const;
    float GetSpaceAfter() const;
    float GetSpaceWithin() const;
    long GetAlignment() const;
};

class PptBulletFormat : public PptObject {
public:
    using PptObject::PptObject;
    long GetCharacter() const;
    long GetUseTextColor() const;
    long GetUseTextFont() const;
    PptFont GetFont() const;
    long GetType() const;
    void SetType(long arg1) const;
    long GetStyle() const;
    long GetStartValue() const;
    long GetNumber() const;
};

class PptAnimationSettings : public PptObject {
public:
    using PptObject::PptObject;
    PptColorFormat GetDimColor() const;
    PptSoundEffect GetSoundEffect() const;
    long GetEntryEffect() const;
    void SetEntryEffect(long arg1) const;
    long GetAfterEffect() const;
    void SetAfterEffect(long arg1) const;
    long GetAnimationOrder() const;
    void SetAnimationOrder(long arg1) const;
    long GetAdvanceMode() const;
    void SetAdvanceMode(long arg1) const;
    float GetAdvanceTime() const;
    void SetAdvanceTime(float arg1) const;
    PptPlaySettings GetPlaySettings() const;
    long GetTextLevelEffect() const;
    void SetTextLevelEffect(long arg1) const;
    long GetTextUnitEffect() const;
    void SetTextUnitEffect(long arg1) const;
    long GetAnimate() const;
    void SetAnimate(long arg1) const;
    long GetAnimateBackground() const;
    void SetAnimateBackground(long arg1) const;
    long GetAnimateTextInReverse() const;
    void SetAnimateTextInReverse(long arg1) const;
    long GetChartUnitEffect() const;
    void SetChartUnitEffect(long arg1) const;
};

class PptPlaySettings : public PptObject {
public:
    using PptObject::PptObject;
    std::string GetActionVerb() const;
    void SetActionVerb(const std::string& arg1) const;
    long GetHideWhileNotPlaying() const;
    void SetHideWhileNotPlaying(long arg1) const;
    long GetLoopUntilStopped() const;
    void SetLoopUntilStopped(long arg1) const;
    long GetPauseAnimation() const;
    void SetPauseAnimation(long arg1) const;
    long GetPlayOnEntry() const;
    void SetPlayOnEntry(long arg1) const;
    long GetRewindMovie() const;
    void SetRewindMovie(long arg1) const;
    long GetStopAfterSlides() const;
    void SetStopAfterSlides(long arg1) const;
};

class PptSoundEffect : public PptObject {
public:
    using PptObject::PptObject;
    std::string GetName() const;
    void SetName(const std::string& arg1) const;
    long GetType() const;
    void SetType(long arg1) const;
};

class PptActionSettings : public PptObject {
public:
    using PptObject::PptObject;
    PptActionSetting GetItem(long arg1) const;
    long GetCount() const;
};

class PptActionSetting : public PptObject {
public:
    using PptObject::PptObject;
    long GetAction() const;
    void SetAction(long arg1) const;
    std::string GetActionVerb() const;
    void SetActionVerb(const std::string& arg1) const;
    long GetAnimateAction() const;
    void SetAnimateAction(long arg1) const;
    std::string GetRun() const;
    void SetRun(const std::string& arg1) const;
    std::string GetSlideShowName() const;
    void SetSlideShowName(const std::string& arg1) const;
    PptHyperlink GetHyperlink() const;
    PptSoundEffect GetSoundEffect() const;
};

class PptHyperlink : public PptObject {
public:
    using PptObject::PptObject;
    std::string GetAddress() const;
    void SetAddress(const std::string& arg1) const;
    std::string GetSubAddress() const;
    void SetSubAddress(const std::string& arg1) const;
    std::string GetEmailSubject() const;
    void SetEmailSubject(const std::string& arg1) const;
    std::string GetScreenTip() const;
    void SetScreenTip(const std::string& arg1) const;
    std::string GetTextToDisplay() const;
    void SetTextToDisplay(const std::string& arg1) const;
};

class PptCustomLayouts : public PptObject {
public:
    using PptObject::PptObject;
    PptCustomLayout GetItem(long arg1) const;
    long GetCount() const;
};
