#pragma once
#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Office {

// What a format works on: a shape, or the background of a slide, layout or
// master when the shape is null.
struct FormatTarget {
    std::shared_ptr<Shape> shape;
    std::shared_ptr<SlideBase> slide;

    SlideBase& Slide() const;
    void Changed() const { Slide().Changed(); }
};

// COLORREF (0x00BBGGRR) from and to OOXML's RRGGBB.
inline std::uint32_t RgbToColorRef(std::uint32_t rrggbb) {
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}
inline std::uint32_t ColorRefToRgb(std::uint32_t colorref) {
    return RgbToColorRef(colorref & 0xFFFFFF);
}

// One colour of a format: the element that holds a colour choice
// (a:solidFill, a:gs, a:fgClr...). `find` may answer a style reference
// or nothing; `make` returns an explicit element, created on demand.
class ColorSlot {
public:
    using Locator = std::function<pugi::xml_node()>;
    ColorSlot(FormatTarget target, Locator find, Locator make, std::uint32_t fallback = 0xFFFFFF);

    std::uint32_t Rgb() const; // COLORREF
    void SetRgb(std::uint32_t colorref);
    int Type() const;        // 1 RGB, 2 scheme
    int SchemeColor() const; // 1..8; raises Office::Error for an RGB colour
    void SetSchemeColor(int index);
    void CopyFrom(const ColorSlot& other);
    double Alpha() const;
    void SetAlpha(double alpha);
    // Called with the written element after a change, to give other
    // elements (other runs of a text range) the same colour.
    void SetSpread(std::function<void(pugi::xml_node)> spread) { spread_ = std::move(spread); }

private:
    pugi::xml_node Element(pugi::xml_node container) const;
    void Replace(pugi::xml_node container, const char* name, const std::string& value);
    FormatTarget target_;
    Locator find_, make_;
    std::uint32_t fallback_;
    std::function<void(pugi::xml_node)> spread_;
};

class FillAccess {
public:
    explicit FillAccess(FormatTarget target) : t_(std::move(target)) {}
    bool Visible() const;
    void SetVisible(bool visible);
    int Type() const; // 1 solid, 2 pattern, 3 gradient, 6 picture
    void MakeSolid();
    double Transparency() const;
    void SetTransparency(double t);
    int GradientColorType() const;
    ColorSlot ForeColor() const;
    ColorSlot BackColor() const;

private:
    pugi::xml_node Props(bool create) const;
    pugi::xml_node Explicit() const;
    pugi::xml_node StyleRef() const;
    FormatTarget t_;
};

class LineAccess {
public:
    explicit LineAccess(FormatTarget target) : t_(std::move(target)) {}
    bool Visible() const;
    void SetVisible(bool visible);
    double Weight() const;
    void SetWeight(double points);
    int DashStyle() const;
    void SetDashStyle(int style);
    int Style() const;
    void SetStyle(int style);
    double Transparency() const;
    void SetTransparency(double t);
    // begin = head end, end = tail end
    int Arrowhead(bool begin, const char* what) const; // "type", "w", "len"
    void SetArrowhead(bool begin, const char* what, int value);
    ColorSlot ForeColor() const;
    ColorSlot BackColor() const;

private:
    pugi::xml_node Ln(bool create) const;
    FormatTarget t_;
};

} // namespace Office
