/*
 * Keeps the look of an item and carries it to and from XML, between records and into drawing
 * variants. Clear sets the defaults that WriteXml leaves out, so ReadXml has to start from Clear
 * to get the same record back. The mask only steers how shine is copied, merged and compared;
 * writing goes by the shininess value instead. The functions that return variants change a copy
 * and leave the record itself alone.
 */
#include "Server/model/base/DisplayProperties.h"

#include "Server/model/base/XmlHelpers.h"

namespace DmData {

namespace {

// Clear and WriteXml share these values. Changing one also changes what an already stored element
// means when the attribute is absent.
constexpr double DefaultOpacity = 1.0;
constexpr double DefaultLineWidth = 1.0;
constexpr int NoArrowhead = 1;
constexpr int LineSchemeIndex = 2;

} // namespace

DisplayProperties::DisplayProperties(int mask) : mask_(mask) {
    Clear();
}

void DisplayProperties::Clear() {
    fillColor_.SetNone();
    fillOpacity_ = DefaultOpacity;
    lineColor_.SetNone();
    lineOpacity_ = DefaultOpacity;
    fontColor_.SetNone();
    lineWidth_ = DefaultLineWidth;
    beginArrowheadStyle_ = NoArrowhead;
    endArrowheadStyle_ = NoArrowhead;
    ensureTextContrast_ = false;
    shininess_ = 0;
    shineColor_.SetNone();
}

XmlElement DisplayProperties::WriteXml(XmlDocument& document, std::string_view name) const {
    XmlElement e = document.CreateElement(name.empty() ? ElementName : name);
    SetAttributeBoolIfNot(e, EnsureTextContrastAttr, ensureTextContrast_, false);

    XmlElement fill = e.AppendChild(document.CreateElement(FillElement));
    SetAttributeDoubleIfNot(fill, OpacityAttr, fillOpacity_, DefaultOpacity);
    fillColor_.WriteXml(fill);

    XmlElement line = e.AppendChild(document.CreateElement(LineElement));
    SetAttributeDoubleIfNot(line, OpacityAttr, lineOpacity_, DefaultOpacity);
    SetAttributeDoubleIfNot(line, WidthAttr, lineWidth_, DefaultLineWidth);
    SetAttributeIntIfNot(line, BeginArrowheadStyleAttr, beginArrowheadStyle_, NoArrowhead);
    SetAttributeIntIfNot(line, EndArrowheadStyleAttr, endArrowheadStyle_, NoArrowhead);
    lineColor_.WriteXml(line);

    XmlElement font = e.AppendChild(document.CreateElement(FontElement));
    fontColor_.WriteXml(font);

    // Decided by the value, not by ShineMask. A shine colour with shininess 0 is not written and
    // so does not survive a round trip.
    if (shininess_ != 0) {
        XmlElement shine = e.AppendChild(document.CreateElement(ShineElement));
        SetAttributeIntIfNot(shine, ShininessAttr, shininess_, 0);
        shineColor_.WriteXml(shine);
    }
    return e;
}

void DisplayProperties::ReadXml(const XmlElement& element) {
    // An absent child or attribute stands for its default; without this step the values of the
    // previous content would show through.
    Clear();
    ensureTextContrast_ = GetAttributeBool(element, EnsureTextContrastAttr, false);
    if (const XmlElement fill = element.FirstChild(FillElement)) {
        fillColor_.ReadXml(fill);
        // The fallback is the member's current value, which Clear has just set to the default. The
        // line and shine reads below work the same way.
        fillOpacity_ = GetAttributeDouble(fill, OpacityAttr, fillOpacity_);
    }
    if (const XmlElement line = element.FirstChild(LineElement)) {
        lineColor_.ReadXml(line);
        lineOpacity_ = GetAttributeDouble(line, OpacityAttr, lineOpacity_);
        lineWidth_ = GetAttributeDouble(line, WidthAttr, lineWidth_);
        beginArrowheadStyle_ = GetAttributeInt(line, BeginArrowheadStyleAttr, beginArrowheadStyle_);
        endArrowheadStyle_ = GetAttributeInt(line, EndArrowheadStyleAttr, endArrowheadStyle_);
    }
    if (const XmlElement font = element.FirstChild(FontElement))
        fontColor_.ReadXml(font);
    if (const XmlElement shine = element.FirstChild(ShineElement)) {
        shininess_ = GetAttributeInt(shine, ShininessAttr, shininess_);
        shineColor_.ReadXml(shine);
    }
}

// With all false, at most the shine is copied.
void DisplayProperties::ApplyFrom(const DisplayProperties& source, bool all) {
    if (all) {
        fillColor_ = source.fillColor_;
        fillOpacity_ = source.fillOpacity_;
        lineColor_ = source.lineColor_;
        lineOpacity_ = source.lineOpacity_;
        fontColor_ = source.fontColor_;
        lineWidth_ = source.lineWidth_;
        beginArrowheadStyle_ = source.beginArrowheadStyle_;
        endArrowheadStyle_ = source.endArrowheadStyle_;
        ensureTextContrast_ = source.ensureTextContrast_;
    }
    // Independent of all. Both records need the bit, so a target without shine never picks up
    // values that its mask does not announce.
    if ((mask_ & ShineMask) && (source.mask_ & ShineMask)) {
        shininess_ = source.shininess_;
        shineColor_ = source.shineColor_;
    }
}

void DisplayProperties::MergeMask(const DisplayProperties& other) {
    // Has to run before the masks are joined, as the bit tells whether a shine was already taken.
    // Merging records with masks 1 and 1 into one with mask 0 keeps the shine of the first: the
    // second finds the bit set.
    if (!(mask_ & ShineMask) && (other.mask_ & ShineMask)) {
        shininess_ = other.shininess_;
        shineColor_ = other.shineColor_;
    }
    mask_ |= other.mask_;
}

void DisplayProperties::SetLine(const Color& c, float opacity) {
    lineColor_ = c;
    lineOpacity_ = opacity;
}

void DisplayProperties::SetTransparency(double opacity) {
    fillOpacity_ = opacity;
    lineOpacity_ = opacity;
}

void DisplayProperties::SetLineWidth(double width) {
    lineWidth_ = width;
    // Applies only to this setter: ReadXml stores a width directly, so a record read without a
    // line colour does not gain one. A width of 0 leaves the colour as it is.
    if (width > 0.0 && lineColor_.IsNone())
        lineColor_.SetSchemeIndex(LineSchemeIndex);
}

// On false, rgb keeps the caller's value.
bool DisplayProperties::GetShineColor(COLORREF& rgb) const {
    if (!shineColor_.IsSet())
        return false;
    rgb = shineColor_.GetRgb();
    return true;
}

void DisplayProperties::SetShineColorRgb(bool isSet, COLORREF rgb) {
    shineColor_.Set(isSet, rgb);
}

// Only the colour goes; line width, opacity and arrowheads stay in the copy.
DisplayProperties DisplayProperties::WithoutLine() const {
    DisplayProperties p(*this);
    p.lineColor_.SetNone();
    return p;
}

DisplayProperties DisplayProperties::WithoutFill() const {
    DisplayProperties p(*this);
    p.fillColor_.SetNone();
    return p;
}

DisplayProperties DisplayProperties::LineAsFill() const {
    DisplayProperties p(*this);
    // Taken over before the line colour is cleared; the line's width and arrowheads remain in the
    // copy.
    p.fillColor_ = lineColor_;
    p.fillOpacity_ = lineOpacity_;
    p.lineColor_.SetNone();
    return p;
}

DisplayProperties DisplayProperties::FillAsLine() const {
    DisplayProperties p(*this);
    p.lineColor_ = fillColor_;
    p.lineOpacity_ = fillOpacity_;
    p.fillColor_.SetNone();
    p.lineWidth_ = 0.0;
    return p;
}

bool DisplayProperties::EqualsShine(const DisplayProperties& a, const DisplayProperties& b) {
    // Shine only counts when both records carry it.
    if (!(a.mask_ & ShineMask) || !(b.mask_ & ShineMask))
        return true;
    if (a.shininess_ != b.shininess_)
        return false;
    // Both are 0 here, and without shininess a difference in colour does not count.
    if (a.shininess_ == 0)
        return true;
    if (a.shineColor_.IsSet() != b.shineColor_.IsSet())
        return false;
    // The set states are equal at this point, so testing one record covers both. Two records
    // without a colour are equal.
    if (a.shineColor_.IsSet())
        return a.shineColor_.GetRgb() == b.shineColor_.GetRgb();
    return true;
}

} // namespace DmData
