#pragma once
#include "Server/model/base/Color.h"

#include <string_view>

namespace DmData {

class XmlDocument;
class XmlElement;

// The appearance of an item: fill, line, font colour and shine. A value
// type; copies are deep. The mask is not stored in XML: bit 0 (ShineMask)
// says the record carries shine.
class DisplayProperties {
public:
    static constexpr int ShineMask = 1;

    static constexpr std::string_view ElementName = "DisplayProperties";
    static constexpr std::string_view EnsureTextContrastAttr = "ensureTextContrast";
    static constexpr std::string_view FillElement = "Fill";
    static constexpr std::string_view LineElement = "Line";
    static constexpr std::string_view FontElement = "Font";
    static constexpr std::string_view ShineElement = "Shine";
    static constexpr std::string_view OpacityAttr = "opacity";
    static constexpr std::string_view WidthAttr = "width";
    static constexpr std::string_view BeginArrowheadStyleAttr = "beginArrowheadStyle";
    static constexpr std::string_view EndArrowheadStyleAttr = "endArrowheadStyle";
    static constexpr std::string_view ShininessAttr = "shininess";

    // No colours, opaque, line width 1, no arrowheads, no shine.
    explicit DisplayProperties(int mask);

    DisplayProperties& Assign(const DisplayProperties& other) { return *this = other; }

    // Every member back to its default; the mask stays.
    void Clear();

    // A new element (named "DisplayProperties" when name is empty), not yet
    // appended, with the children "Fill", "Line", "Font" and, with a
    // shininess, "Shine". Values at their defaults are left out.
    XmlElement WriteXml(XmlDocument& document, std::string_view name) const;
    // Clears, then reads what the element and its children give.
    void ReadXml(const XmlElement& element);

    int GetMask() const { return mask_; }
    void SetMask(int mask) { mask_ = mask; }

    // With all, copies fill, line, font, arrowheads and text contrast; when
    // both masks carry shine, copies the shine as well. The mask stays.
    void ApplyFrom(const DisplayProperties& source, bool all);
    // Builds a group's merged record: the first record with shine gives its
    // shine, every record adds its mask bits.
    void MergeMask(const DisplayProperties& other);

    bool HasFill() const { return fillColor_.IsSet(); }
    bool HasLine() const { return lineColor_.IsSet(); }
    bool HasFont() const { return fontColor_.IsSet(); }

    Color GetFillColor() const { return fillColor_; }
    Color GetLineColor() const { return lineColor_; }
    Color GetFontColor() const { return fontColor_; }
    void SetFillColor(const Color& c) { fillColor_ = c; }
    void SetLine(const Color& c, float opacity);
    void SetLineColor(const Color& c) { lineColor_ = c; }
    void SetFontColor(const Color& c) { fontColor_ = c; }

    // The fill opacity (1 is opaque).
    double GetTransparency() const { return fillOpacity_; }
    // Both the fill and the line opacity.
    void SetTransparency(double opacity);

    // A positive width on a record without a line colour gives it the
    // scheme colour 2, so a line with a width is visible.
    void SetLineWidth(double width);
    double GetLineWidth() const { return lineWidth_; }
    int GetBeginArrowheadStyle() const { return beginArrowheadStyle_; }
    int GetEndArrowheadStyle() const { return endArrowheadStyle_; }
    void SetBeginArrowheadStyle(int style) { beginArrowheadStyle_ = style; }
    void SetEndArrowheadStyle(int style) { endArrowheadStyle_ = style; }

    void SetEnsureTextContrast(bool on) { ensureTextContrast_ = on; }
    bool GetEnsureTextContrast() const { return ensureTextContrast_; }

    int GetShininess() const { return shininess_; }
    void SetShininess(int shininess) { shininess_ = shininess; }
    // False when no shine colour is set; else its RGB value and true.
    bool GetShineColor(COLORREF& rgb) const;
    void SetShineColorRgb(bool isSet, COLORREF rgb);

    // Copies for drawing a body's outline as a solid or a face as an
    // outline.
    DisplayProperties WithoutLine() const;
    DisplayProperties WithoutFill() const;
    // Fill from the line colour and opacity, no line.
    DisplayProperties LineAsFill() const;
    // Line from the fill colour and opacity, no fill, line width 0.
    DisplayProperties FillAsLine() const;

    // Whether the shine of two records looks the same; unless both carry
    // shine, they do.
    static bool EqualsShine(const DisplayProperties& a, const DisplayProperties& b);

private:
    int mask_;
    Color fillColor_;
    double fillOpacity_ = 1.0;
    Color lineColor_;
    double lineOpacity_ = 1.0;
    Color fontColor_;
    double lineWidth_ = 1.0;
    int beginArrowheadStyle_ = 1;
    int endArrowheadStyle_ = 1;
    bool ensureTextContrast_ = false;
    int shininess_ = 0;
    Color shineColor_;
};

} // namespace DmData
