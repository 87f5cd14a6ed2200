#pragma once
#include "Server/model/base/ColorHelpers.h"
#include <vector>

#include <memory>
#include <string_view>

namespace DmData {

class XmlElement;

// A colour of the model: none, a fixed RGB value, an entry of the
// presentation's colour scheme, or a blend of two colours. Darker, lighter
// and contrast adjustments apply on top of any kind. Every change resolves
// the colour again, so GetRgb always answers the current RGB value; a
// scheme colour follows the scheme table when it is resolved again.
//
// A value type: copies are deep (a blend owns its two colours).
class Color {
public:
    enum Kind { KindNone = 0, KindRgb = 1, KindScheme = 2, KindBlend = 3 };

    // The attribute names used when the owner gives none.
    static constexpr std::string_view ColorAttr = "color";
    static constexpr std::string_view BlendFactorAttr = "colorBlendFactor";
    static constexpr std::string_view SchemeIndexAttr = "colorSchemeIndex";
    static constexpr std::string_view DarkerAttr = "colorDarker";
    static constexpr std::string_view LighterAttr = "colorLighter";
    static constexpr std::string_view ContrastAttr = "colorContrast";

    // Kind none.
    Color();
    // Kind RGB.
    explicit Color(COLORREF rgb);
    Color(const Color& other);
    Color(Color&& other) noexcept;
    Color& operator=(const Color& other);
    Color& operator=(Color&& other) noexcept;
    virtual ~Color();

    // Deep copies; assigning a colour to itself (or to one of its own blend
    // colours' owners) is safe.
    Color& Assign(const Color& other) { return *this = other; }
    void CopyFrom(const Color& other) { *this = other; }

    // Reads or writes the colour's attributes on an element its owner
    // chose. The two colours of a blend use the same names with "1" and "2"
    // appended ("color1", "colorSchemeIndex2", ...) and no blend factor. An
    // empty name stands for an attribute that is neither read nor written;
    // an empty blend-factor name reads and writes no blend.
    void ReadXml(const XmlElement& element);
    void ReadXml(const XmlElement& element, std::string_view colorName, std::string_view blendFactorName,
                 std::string_view schemeIndexName, std::string_view darkerName, std::string_view lighterName,
                 std::string_view contrastName);
    void WriteXml(XmlElement& element) const;
    void WriteXml(XmlElement& element, std::string_view colorName, std::string_view blendFactorName,
                  std::string_view schemeIndexName, std::string_view darkerName, std::string_view lighterName,
                  std::string_view contrastName) const;

    // The colour attribute last read from XML, whatever the kind.
    COLORREF GetStoredRgb() const { return storedRgb_; }
    // The resolved value with its adjustments; 0 (black) when unresolved.
    COLORREF GetRgb() const { return resolved_ ? resolvedRgb_ : 0; }
    bool IsResolved() const { return resolved_; }

    // Starts afresh (no adjustments) as the RGB value, or as none.
    void Set(bool isSet, COLORREF rgb);
    void SetNone();
    bool IsNone() const { return kind_ == KindNone; }
    bool IsSet() const { return kind_ != KindNone; }
    Kind GetKind() const { return kind_; }

    COLORREF GetRgbValue() const { return rgbValue_; }
    void SetRgb(COLORREF rgb);
    // 1-based index into the presentation's scheme.
    void SetSchemeIndex(int index);
    // The index for a scheme colour, else 0.
    int GetSchemeIndex() const { return kind_ == KindScheme ? schemeIndex_ : 0; }
    // Resolved and depending on the scheme (for a blend: through either
    // colour).
    bool IsSchemeBased() const;
    // Turns resolved scheme colours (also inside a blend) into the RGB
    // values of the built-in scheme.
    void ApplyDefaultScheme();
    // The colours of the default scheme, by scheme index from 1.
    static std::vector<COLORREF> DefaultSchemeColors();

    void SetDarker(double factor);
    double GetDarker() const { return darker_; }
    void SetLighter(double factor);
    double GetLighter() const { return lighter_; }
    // Pull towards black or white, whichever contrasts.
    void SetContrast(double factor);
    double GetContrast() const { return contrast_; }

    // The blend's weight of the first colour and its two colours (null for
    // the other kinds).
    double GetBlendFactor() const { return blendFactor_; }
    const Color* GetFirstBlendColor() const { return first_.get(); }
    const Color* GetSecondBlendColor() const { return second_.get(); }

    // Resolves the kind, then applies darker, lighter and contrast.
    void Resolve();

protected:
    // A blend of copies of a and b: factor x a + (1 - factor) x b.
    Color(const Color& a, const Color& b, double factor);

private:
    void Init();
    void ApplyAdjustments();
    void ReadBlendColors(const XmlElement& element, std::string_view colorName,
                         std::string_view schemeIndexName, std::string_view darkerName,
                         std::string_view lighterName, std::string_view contrastName);
    void DropBlendColors();

    Kind kind_ = KindNone;
    COLORREF rgbValue_ = 0;
    int schemeIndex_ = 0;
    double darker_ = 0.0;
    double lighter_ = 0.0;
    double contrast_ = 0.0;
    double blendFactor_ = 0.0;
    std::unique_ptr<Color> first_;
    std::unique_ptr<Color> second_;
    bool resolved_ = false;
    COLORREF resolvedRgb_ = 0;
    COLORREF storedRgb_ = 0;
};

// A colour that starts as an entry of the presentation's scheme.
class SchemeColor : public Color {
public:
    explicit SchemeColor(int index) { SetSchemeIndex(index); }
};

// factor x a + (1 - factor) x b per channel, without clamping.
class BlendColor : public Color {
public:
    BlendColor(const Color& a, const Color& b, double factor) : Color(a, b, factor) {}
};

// New RGB colours from the resolved values of their arguments.
Color BlendColors(const Color& a, const Color& b, double t);
Color LightenColor(const Color& c, double t);
Color DarkenColor(const Color& c, double t);

} // namespace DmData
