/*
 * Declares typed handles for PowerPoint shapes and what hangs off them, so callers move through
 * the object model by method calls instead of member names. A PptShapes collection gives out
 * single shapes or ranges, and a shape then leads to its tags, nodes, group members, animation
 * settings and action settings. None of the classes adds a field of its own, so a handle's state
 * is what PptObject holds; that is why even the setters are const. Handles are returned by value,
 * and some of their types are declared here but defined in sibling headers.
 */
#pragma once
// Wrappers of shapes, shape ranges, tags, nodes and the action and animation settings of a shape.
#include "Server/powerpoint/PptObject.h"

#include <string>

// A method may name an incomplete class as its return type, but calling it needs the full class. A
// caller of GetTextFrame therefore also includes PptTextWrappers.h.
class PptShapes;
class PptPlaceholders;
class PptGroupShapes;
class PptShapeRange;
class PptShape;
class PptPlaceholderFormat;
class PptTags;
class PptAdjustments;
class PptShapeNodes;
class PptShapeNode;
class PptAnimationSettings;
class PptPlaySettings;
class PptSoundEffect;
class PptActionSettings;
class PptActionSetting;
class PptHyperlink;
class PptTextFrame;
class PptFillFormat;
class PptLineFormat;
class PptColorFormat;
class PptPictureFormat;
class PptShadowFormat;
class PptThreeDFormat;
class PptConnectorFormat;

// PptSlide, PptMaster and PptCustomLayout all return this type from GetShapes. PowerPoint counts
// positions from 1, so a walk runs from 1 to GetCount() inclusive. Deleting moves later shapes
// down: once shape 2 of 5 is gone, the old shape 3 answers at 2, so a deleting loop must run
// backwards.
class PptShapes : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetItem(long arg1) const;
    PptShape GetItem(const std::string& arg1) const;
    long GetCount() const;
    // PowerPoint's AddPicture takes the file, two tri-state flags (link to the file, save with the
    // document), then left, top, width and height in points. At least one of the flags has to be
    // true (-1).
    PptShape AddPicture(const std::string& arg1, long arg2, long arg3, float arg4, float arg5, float arg6,
                        float arg7) const;
    // PowerPoint expects the orientation first, then left, top, width and height in points; 72
    // points make an inch, so a box two inches wide needs 144.
    PptShape AddTextbox(long arg1, float arg2, float arg3, float arg4, float arg5) const;
    PptShapeRange GetRange(long arg1) const;
    PptShapeRange GetRange(const std::string& arg1) const;
    // PowerPoint's Range without an index covers the whole collection, while the other two
    // overloads narrow it by position or name.
    PptShapeRange GetRange() const;
    // Ask this before GetTitle, because PowerPoint raises an error for the title of a slide that
    // has none.
    long GetHasTitle() const;
    PptShape GetTitle() const;
    PptPlaceholders GetPlaceholders() const;
    // Takes what PptShape::Copy or PptShapeRange::Copy left on the clipboard. One paste can create
    // several shapes, hence the range.
    PptShapeRange Paste() const;
    PptShape AddShape(long arg1, float arg2, float arg3, float arg4, float arg5) const;
};

// Gives out ordinary PptShape handles; the kind of placeholder is read from the shape's
// GetPlaceholderFormat().GetType().
class PptPlaceholders : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetItem(long arg1) const;
    long GetCount() const;
};

// Members of a group, reached through PptShape::GetGroupItems. PowerPoint offers them only for a
// shape that is a group.
class PptGroupShapes : public PptObject {
public:
    using PptObject::PptObject;
    long GetCount() const;
    PptShape GetItem(long arg1) const;
    PptShape GetItem(const std::string& arg1) const;
};

// One handle over several shapes: a setter acts on all of them at once. A tri-state getter can
// then answer -2 (mixed) besides -1 (true) and 0 (false), so testing for nonzero is not the same
// as testing for true.
class PptShapeRange : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetItem(long arg1) const;
    PptShape GetItem(const std::string& arg1) const;
    long GetCount() const;
    void Delete() const;
    // PowerPoint reads the first value as a factor and the second as a tri-state: 0.5 with 0
    // halves the current height, 0.5 with -1 gives half the original height. The original size is
    // available only for pictures and OLE objects.
    void ScaleHeight(float arg1, long arg2, long arg3) const;
    void ScaleWidth(float arg1, long arg2, long arg3) const;
    // The group ceases to exist, so work on with the returned range and not with the handle of the
    // group.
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
    // In PowerPoint -1 replaces the current selection and 0 adds to it.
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
    // Takes a command such as bring to front, not a target position; GetZOrderPosition tells where
    // the shape ended up.
    void ChangeZOrder(long arg1) const;
    long GetAutoShapeType() const;
    void SetAutoShapeType(long arg1) const;
    // Check this before GetConnectorFormat, which PowerPoint supports only for connectors.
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
    // While the lock is on, PowerPoint changes both sides together: a 100 by 50 shape given height
    // 100 becomes 200 wide, and setting width 100 then brings the height back to 50. Switch the
    // lock off before setting both sides independently.
    void SetLockAspectRatio(long arg1) const;
    std::string GetName() const;
    void SetName(const std::string& arg1) const;
    // The alternative text and the title a user gave the shape.
    std::string GetAlternativeText() const;
    void SetAlternativeText(const std::string& arg1) const;
    std::string GetTitle() const;
    void SetTitle(const std::string& arg1) const;
    PptShapeNodes GetNodes() const;
    float GetRotation() const;
    void SetRotation(float arg1) const;
    PptPictureFormat GetPictureFormat() const;
    PptShadowFormat GetShadow() const;
    // Lines and many other shapes hold no text, so ask GetHasTextFrame first.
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
    // Valid only for a shape that is a placeholder; PowerPoint raises an error for others.
    PptPlaceholderFormat GetPlaceholderFormat() const;
    PptAnimationSettings GetAnimationSettings() const;
    PptActionSettings GetActionSettings() const;
    PptTags GetTags() const;
    void Copy() const;
    void Select(long arg1) const;
    long GetHasTextFrame() const;
    void Export(const std::string& arg1, long arg2, long arg3, long arg4, long arg5) const;
    PptAdjustments GetAdjustments() const;
    // Stays with the shape when it is renamed or restacked, unlike a name or a position in
    // PptShapes.
    long GetId() const;
};

class PptPlaceholderFormat : public PptObject {
public:
    using PptObject::PptObject;
    long GetType() const;
};

// Named texts stored with an object. PowerPoint keeps tag names in upper case, so compare names
// from GetNameAt without regard to case.
class PptTags : public PptObject {
public:
    using PptObject::PptObject;
    // PowerPoint answers an unknown tag with empty text, which looks the same as a tag with an
    // empty value.
    std::string GetItem(const std::string& arg1) const;
    // The first `bytes` bytes of the tag's value, however long it is.
    std::string GetItemStart(const std::string& arg1, std::uint32_t bytes) const;
    long GetCount() const;
    void Add(const std::string& arg1, const std::string& arg2) const;
    void Delete(const std::string& arg1) const;
    // Shares its 1-based position with GetValueAt, so the two calls form a pair as long as no tag
    // is added or deleted between them.
    std::string GetNameAt(long arg1) const;
    std::string GetValueAt(long arg1) const;
};

class PptAdjustments : public PptObject {
public:
    using PptObject::PptObject;
    float GetItem(long arg1) const;
    long GetCount() const;
};

// Points of a freeform. Inserting, deleting or changing a segment type can alter the number of
// nodes, so read GetCount again and do not reuse old positions.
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
    // Stays a raw variant because PowerPoint returns a 1 by 2 array: x at (1,1) and y at (1,2).
    Automation::Variant GetPoints() const;
    long GetSegmentType() const;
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
    // Seconds, which PowerPoint uses only when the advance mode is set to advance by time.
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

// PowerPoint keeps two entries here: 1 for a mouse click and 2 for the pointer moving over the
// shape.
class PptActionSettings : public PptObject {
public:
    using PptObject::PptObject;
    PptActionSetting GetItem(long arg1) const;
    long GetCount() const;
};

// The action number decides which other value counts: GetRun for a program or macro,
// GetSlideShowName for a named show, GetHyperlink for a link.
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

// The address names a file or page and the sub-address a place inside it; a link within the same
// presentation uses the sub-address alone.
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
