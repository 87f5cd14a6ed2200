/*
 * Declares typed wrappers for the formatting objects that belong to a shape. They hold nothing
 * beyond PptObject and reuse its constructors, so a wrapper is a typed view of one host object.
 * Fill and line lead on to PptColorFormat, and connectors lead back to the shapes they join.
 * Setters are const because they change the host's object, not the wrapper.
 */
#pragma once
// Wrappers of fill, line, colour, picture, shadow, 3-D and connector formats.
#include "Server/powerpoint/PptObject.h"

// PptShape is only named here, which avoids including its header. Code that uses the shape
// returned by a connector must include PptShapeWrappers.h itself.
class PptShape;
class PptFillFormat;
class PptLineFormat;
class PptColorFormat;
class PptPictureFormat;
class PptShadowFormat;
class PptThreeDFormat;
class PptConnectorFormat;

// Offers no setter for type or visibility; the colours are changed through the objects that
// GetForeColor and GetBackColor return.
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
    // Takes the base class, so the compiler does not check that the object really is a colour.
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

// Holds either a fixed RGB value or a scheme index. The setter called last decides which of the
// two applies.
class PptColorFormat : public PptObject {
public:
    using PptObject::PptObject;
    long GetRGB() const;
    void SetRGB(long arg1) const;
    long GetType() const;
    long GetSchemeColor() const;
    void SetSchemeColor(long arg1) const;
};

// Brightness, contrast and colour type can be read and restored; the two transparency settings can
// only be written.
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

// Can only be switched on or off, and the current state cannot be read through this wrapper.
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

// Reads what both ends are attached to but cannot attach or detach them; only the connector type
// can be changed.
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
