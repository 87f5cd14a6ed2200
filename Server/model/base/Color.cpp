/*
 * Keeps the definition of a colour (its kind with a value, a scheme index or two owned colours,
 * plus three adjustments) beside a cached RGB result. Setters change the definition and then call
 * Resolve, which computes the base value for the kind and runs the adjustments over it; SetNone
 * clears the cache directly instead. The cache does not watch the shared scheme table, so a change
 * there shows only after the next Resolve. Reading and writing XML handle the definition, with a
 * blend passing suffixed attribute names to its two colours.
 */
#include "Server/model/base/Color.h"

#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/base/XmlHelpers.h"

#include <string>
#include <utility>

namespace DmData {

namespace {

// An empty name means the attribute is switched off, so it must stay empty; with the suffix added
// it would become an attribute called "1".
std::string Suffixed(std::string_view name, char suffix) {
    if (name.empty())
        return {};
    std::string s(name);
    s += suffix;
    return s;
}

std::unique_ptr<Color> CopyOf(const std::unique_ptr<Color>& c) {
    return c ? std::make_unique<Color>(*c) : nullptr;
}

// The built-in scheme, by 1-based index.
constexpr COLORREF DefaultScheme[] = {0xE7E7E7, 0x000000, 0x777777, 0x000000, 0xFFEBD7, 0xFF8000};

} // namespace

Color::Color() {
    Init();
    SetNone();
}

Color::Color(COLORREF rgb) {
    Init();
    SetRgb(rgb);
}

// With factor 0.25, white as a and black as b, each channel is 63.75, cut to 63, so the blend
// resolves to 0x3F3F3F.
Color::Color(const Color& a, const Color& b, double factor) {
    Init();
    kind_ = KindBlend;
    first_ = std::make_unique<Color>(a);
    second_ = std::make_unique<Color>(b);
    blendFactor_ = factor;
    Resolve();
}

// The cached result is copied as it stands, not resolved anew, so a copied scheme colour shows the
// same value as its source until something resolves it.
Color::Color(const Color& other)
    : kind_(other.kind_), rgbValue_(other.rgbValue_), schemeIndex_(other.schemeIndex_),
      darker_(other.darker_), lighter_(other.lighter_), contrast_(other.contrast_),
      blendFactor_(other.blendFactor_), first_(CopyOf(other.first_)), second_(CopyOf(other.second_)),
      resolved_(other.resolved_), resolvedRgb_(other.resolvedRgb_), storedRgb_(other.storedRgb_) {}

Color::Color(Color&& other) noexcept = default;

Color& Color::operator=(const Color& other) {
    // Copy first, then take the copy over: safe when other is this colour
    // or lives inside it.
    Color copy(other);
    *this = std::move(copy);
    return *this;
}

// A blend that has been moved from keeps its kind but has null colours, a state that the null
// tests in Resolve, IsSchemeBased and WriteXml allow for.
Color& Color::operator=(Color&& other) noexcept = default;

Color::~Color() = default;

// Goes further than SetNone, which leaves the adjustments, the plain RGB value and the value
// stored from XML in place.
void Color::Init() {
    kind_ = KindNone;
    rgbValue_ = 0;
    schemeIndex_ = 0;
    darker_ = lighter_ = contrast_ = 0.0;
    blendFactor_ = 0.0;
    DropBlendColors();
    resolved_ = false;
    resolvedRgb_ = 0;
    storedRgb_ = 0;
}

void Color::DropBlendColors() {
    first_.reset();
    second_.reset();
}

void Color::Set(bool isSet, COLORREF rgb) {
    Init();
    if (isSet)
        SetRgb(rgb);
    else
        SetNone();
}

void Color::SetNone() {
    kind_ = KindNone;
    DropBlendColors();
    resolved_ = false;
    resolvedRgb_ = 0;
    schemeIndex_ = 0;
}

// Adjustments already set stay in force: with darker at 0.5, setting 0xFFFFFF resolves to
// 0x7F7F7F. Set clears them first.
void Color::SetRgb(COLORREF rgb) {
    kind_ = KindRgb;
    DropBlendColors();
    rgbValue_ = rgb;
    schemeIndex_ = 0;
    Resolve();
}

// The index is not checked here; the table lookup in Resolve decides whether the colour counts as
// resolved.
void Color::SetSchemeIndex(int index) {
    kind_ = KindScheme;
    DropBlendColors();
    schemeIndex_ = index;
    Resolve();
}

bool Color::IsSchemeBased() const {
    if (!resolved_)
        return false;
    if (kind_ == KindBlend)
        return (first_ && first_->IsSchemeBased()) || (second_ && second_->IsSchemeBased());
    // SetRgb and SetNone zero the index, so a nonzero one here belongs to a scheme colour.
    return schemeIndex_ != 0;
}

std::vector<COLORREF> Color::DefaultSchemeColors() {
    return {std::begin(DefaultScheme), std::end(DefaultScheme)};
}

void Color::ApplyDefaultScheme() {
    if (!resolved_)
        return;
    if (kind_ == KindBlend) {
        if (first_)
            first_->ApplyDefaultScheme();
        if (second_)
            second_->ApplyDefaultScheme();
        Resolve();
        return;
    }
    // Index 6 takes the last entry, DefaultScheme[5]; an index outside the table leaves the colour
    // scheme-based. SetRgb keeps the adjustments, so a darkened scheme colour stays darkened.
    if (schemeIndex_ >= 1 && schemeIndex_ <= static_cast<int>(std::size(DefaultScheme)))
        SetRgb(DefaultScheme[schemeIndex_ - 1]);
}

// The factor replaces the earlier one and does not build up, because Resolve starts again from the
// base value: setting 0.5 twice gives the same colour as setting it once.
void Color::SetDarker(double factor) {
    darker_ = factor;
    Resolve();
}

void Color::SetLighter(double factor) {
    lighter_ = factor;
    Resolve();
}

void Color::SetContrast(double factor) {
    contrast_ = factor;
    Resolve();
}

void Color::Resolve() {
    resolved_ = false;
    resolvedRgb_ = 0;
    switch (kind_) {
    case KindRgb:
        resolved_ = true;
        resolvedRgb_ = rgbValue_;
        break;
    case KindScheme:
        resolved_ = SchemeColorTable::GetSchemeColorRgb(schemeIndex_, resolvedRgb_);
        break;
    // Both colours are resolved first, so a scheme change reaches them and their own adjustments
    // are in the values blended. If just one resolves, its value is used whole and the factor is
    // ignored.
    case KindBlend:
        if (first_ && second_) {
            first_->Resolve();
            second_->Resolve();
            if (first_->resolved_ && second_->resolved_)
                resolvedRgb_ = BlendRgb(first_->resolvedRgb_, second_->resolvedRgb_, blendFactor_);
            else if (first_->resolved_)
                resolvedRgb_ = first_->resolvedRgb_;
            else if (second_->resolved_)
                resolvedRgb_ = second_->resolvedRgb_;
            resolved_ = first_->resolved_ || second_->resolved_;
        }
        break;
    case KindNone:
        break;
    }
    // This also runs for an unresolved colour and can leave a nonzero value there, which GetRgb
    // hides by checking resolved_.
    ApplyAdjustments();
}

// Must run once per Resolve, since it overwrites its own input. The order matters: a channel of
// 100 with darker and lighter both 0.5 goes to 50 and then 152, while lightening first would give
// 177 and then 88. Contrast is judged on the value after both steps.
void Color::ApplyAdjustments() {
    COLORREF v = resolvedRgb_;
    v = DarkenRgb(v, darker_);
    v = LightenRgb(v, lighter_);
    if (contrast_ != 0.0)
        v = BlendRgb(ContrastingRgb(v), v, contrast_);
    resolvedRgb_ = v;
}

void Color::ReadXml(const XmlElement& element) {
    ReadXml(element, ColorAttr, BlendFactorAttr, SchemeIndexAttr, DarkerAttr, LighterAttr, ContrastAttr);
}

void Color::ReadXml(const XmlElement& element, std::string_view colorName, std::string_view blendFactorName,
                    std::string_view schemeIndexName, std::string_view darkerName,
                    std::string_view lighterName, std::string_view contrastName) {
    Init();
    // The value is kept in storedRgb_ even when a scheme index or a blend decides the colour. The
    // adjustments below are read before the kind is chosen, because the setters resolve at once
    // and need them.
    const bool hasColor = !colorName.empty() && GetAttributeColor(element, colorName, storedRgb_, 0);
    const int schemeIndex = schemeIndexName.empty() ? -1 : GetAttributeInt(element, schemeIndexName, -1);
    if (!darkerName.empty())
        darker_ = GetAttributeDouble(element, darkerName, 0.0);
    if (!lighterName.empty())
        lighter_ = GetAttributeDouble(element, lighterName, 0.0);
    if (!contrastName.empty())
        contrast_ = GetAttributeDouble(element, contrastName, 0.0);
    blendFactor_ = blendFactorName.empty() ? 0.0 : GetAttributeDouble(element, blendFactorName, 0.0);

    if (blendFactor_ == 0.0) {
        // A scheme index wins over a colour attribute, which WriteXml also puts out for scheme
        // colours as a record of the resolved value.
        if (schemeIndex != -1)
            SetSchemeIndex(schemeIndex);
        else if (hasColor)
            SetRgb(storedRgb_);
        else
            SetNone();
        return;
    }
    kind_ = KindBlend;
    ReadBlendColors(element, colorName, schemeIndexName, darkerName, lighterName, contrastName);
    // Has to wait until both colours are read, as Resolve needs them to produce a value.
    Resolve();
}

void Color::ReadBlendColors(const XmlElement& element, std::string_view colorName,
                            std::string_view schemeIndexName, std::string_view darkerName,
                            std::string_view lighterName, std::string_view contrastName) {
    first_ = std::make_unique<Color>();
    // The empty blend-factor name makes the inner read take the plain path, which ends the
    // recursion after one level.
    first_->ReadXml(element, Suffixed(colorName, '1'), "", Suffixed(schemeIndexName, '1'),
                    Suffixed(darkerName, '1'), Suffixed(lighterName, '1'), Suffixed(contrastName, '1'));
    second_ = std::make_unique<Color>();
    second_->ReadXml(element, Suffixed(colorName, '2'), "", Suffixed(schemeIndexName, '2'),
                     Suffixed(darkerName, '2'), Suffixed(lighterName, '2'), Suffixed(contrastName, '2'));
}

void Color::WriteXml(XmlElement& element) const {
    WriteXml(element, ColorAttr, BlendFactorAttr, SchemeIndexAttr, DarkerAttr, LighterAttr, ContrastAttr);
}

void Color::WriteXml(XmlElement& element, std::string_view colorName, std::string_view blendFactorName,
                     std::string_view schemeIndexName, std::string_view darkerName,
                     std::string_view lighterName, std::string_view contrastName) const {
    if (kind_ != KindNone) {
        // An RGB colour writes its own value, not the adjusted one: reading
        // applies the adjustments again, so the adjusted value would darken
        // or lighten the colour once more on every save and load. For the
        // other kinds the attribute records the value the colour resolved
        // to.
        if (!colorName.empty())
            SetAttributeColor(element, colorName, kind_ == KindRgb ? rgbValue_ : GetRgb());
        if (!darkerName.empty())
            SetAttributeDoubleIfNot(element, darkerName, darker_, 0.0);
        if (!lighterName.empty())
            SetAttributeDoubleIfNot(element, lighterName, lighter_, 0.0);
        if (!contrastName.empty())
            SetAttributeDoubleIfNot(element, contrastName, contrast_, 0.0);
    }
    if (kind_ == KindScheme && !schemeIndexName.empty())
        SetAttributeInt(element, schemeIndexName, schemeIndex_);
    if (kind_ == KindBlend && !blendFactorName.empty() && first_ && second_) {
        SetAttributeDoubleIfNot(element, blendFactorName, blendFactor_, 0.0);
        first_->WriteXml(element, Suffixed(colorName, '1'), "", Suffixed(schemeIndexName, '1'),
                         Suffixed(darkerName, '1'), Suffixed(lighterName, '1'), Suffixed(contrastName, '1'));
        second_->WriteXml(element, Suffixed(colorName, '2'), "", Suffixed(schemeIndexName, '2'),
                          Suffixed(darkerName, '2'), Suffixed(lighterName, '2'), Suffixed(contrastName, '2'));
    }
}

// An unresolved argument counts as black, and the result is a fixed RGB value that no longer
// follows the scheme.
Color BlendColors(const Color& a, const Color& b, double t) {
    return Color(BlendRgb(a.GetRgb(), b.GetRgb(), t));
}

Color LightenColor(const Color& c, double t) {
    return Color(LightenRgb(c.GetRgb(), t));
}

Color DarkenColor(const Color& c, double t) {
    return Color(DarkenRgb(c.GetRgb(), t));
}

} // namespace DmData
