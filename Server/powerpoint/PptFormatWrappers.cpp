/*
 * Reads and writes the formatting of a shape by passing each method on as one automation call
 * under the host's property name. Colours are objects of their own: a fill or line hands out a
 * PptColorFormat, and the colour value is read or changed through that. Enumerations and
 * tri-states travel as plain numbers without a check, so the host alone decides whether a value is
 * acceptable. Failures are not caught here and go to the caller.
 */
#include "Server/powerpoint/PptFormatWrappers.h"

#include "Server/powerpoint/PptShapeWrappers.h"

// The host's method is called Solid. It is the one way offered here to change the kind of fill,
// since GetType has no setter.
void PptFillFormat::MakeSolid() const {
    Invoke("Solid", Automation::CallKind::Call, {});
}

PptColorFormat PptFillFormat::GetBackColor() const {
    return PptColorFormat(Wrap(Invoke("BackColor", Automation::CallKind::Get, {})));
}

// The returned object stands for the fill's own colour, so GetForeColor().SetRGB(...) recolours
// the fill without a setter on the fill itself.
PptColorFormat PptFillFormat::GetForeColor() const {
    return PptColorFormat(Wrap(Invoke("ForeColor", Automation::CallKind::Get, {})));
}

long PptFillFormat::GetGradientColorType() const {
    return Invoke("GradientColorType", Automation::CallKind::Get, {}).ToLong();
}

// Runs from 0.0 for opaque to 1.0 for fully clear.
float PptFillFormat::GetTransparency() const {
    return Invoke("Transparency", Automation::CallKind::Get, {}).ToFloat();
}

void PptFillFormat::SetTransparency(float arg1) const {
    // The float is widened to double on the way out. 0.1f travels as about 0.1000000015, so a
    // comparison with the double 0.1 would fail, while reading it back as float gives 0.1f again.
    Invoke("Transparency", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptFillFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// An Office tri-state: -1 for visible, 0 for hidden. Compare with 0 instead of with 1.
long PptFillFormat::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

PptColorFormat PptLineFormat::GetBackColor() const {
    return PptColorFormat(Wrap(Invoke("BackColor", Automation::CallKind::Get, {})));
}

// Hands over the automation object inside the wrapper, not a colour number. Any PptObject compiles
// here, but the host expects a colour object, such as one from GetForeColor or GetBackColor.
void PptLineFormat::SetBackColor(const PptObject& arg1) const {
    Invoke("BackColor", Automation::CallKind::Put, {arg1.GetDispatch().AsArgument()});
}

long PptLineFormat::GetBeginArrowheadLength() const {
    return Invoke("BeginArrowheadLength", Automation::CallKind::Get, {}).ToLong();
}

// The begin and end of a line have separate length, style and width properties, so giving both
// ends the same arrowhead takes calls to both sets.
void PptLineFormat::SetBeginArrowheadLength(long arg1) const {
    Invoke("BeginArrowheadLength", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetBeginArrowheadStyle() const {
    return Invoke("BeginArrowheadStyle", Automation::CallKind::Get, {}).ToLong();
}

// Takes a number of the host's arrowhead style enumeration. Length and width describe the size of
// that head and show nothing while the style is none.
void PptLineFormat::SetBeginArrowheadStyle(long arg1) const {
    Invoke("BeginArrowheadStyle", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetBeginArrowheadWidth() const {
    return Invoke("BeginArrowheadWidth", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetBeginArrowheadWidth(long arg1) const {
    Invoke("BeginArrowheadWidth", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetDashStyle() const {
    return Invoke("DashStyle", Automation::CallKind::Get, {}).ToLong();
}

// The dash style is the pattern of gaps along the line; SetStyle is about single or multiple
// parallel strokes.
void PptLineFormat::SetDashStyle(long arg1) const {
    Invoke("DashStyle", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetEndArrowheadLength() const {
    return Invoke("EndArrowheadLength", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetEndArrowheadLength(long arg1) const {
    Invoke("EndArrowheadLength", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetEndArrowheadStyle() const {
    return Invoke("EndArrowheadStyle", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetEndArrowheadStyle(long arg1) const {
    Invoke("EndArrowheadStyle", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetEndArrowheadWidth() const {
    return Invoke("EndArrowheadWidth", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetEndArrowheadWidth(long arg1) const {
    Invoke("EndArrowheadWidth", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

PptColorFormat PptLineFormat::GetForeColor() const {
    return PptColorFormat(Wrap(Invoke("ForeColor", Automation::CallKind::Get, {})));
}

// As with SetBackColor, the argument is an object. To set a plain colour value,
// GetForeColor().SetRGB(...) is the direct way.
void PptLineFormat::SetForeColor(const PptObject& arg1) const {
    Invoke("ForeColor", Automation::CallKind::Put, {arg1.GetDispatch().AsArgument()});
}

long PptLineFormat::GetPattern() const {
    return Invoke("Pattern", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetPattern(long arg1) const {
    Invoke("Pattern", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptLineFormat::GetStyle() const {
    return Invoke("Style", Automation::CallKind::Get, {}).ToLong();
}

void PptLineFormat::SetStyle(long arg1) const {
    Invoke("Style", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptLineFormat::GetTransparency() const {
    return Invoke("Transparency", Automation::CallKind::Get, {}).ToFloat();
}

void PptLineFormat::SetTransparency(float arg1) const {
    Invoke("Transparency", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptLineFormat::GetVisible() const {
    return Invoke("Visible", Automation::CallKind::Get, {}).ToLong();
}

// Pass -1 to show the line and 0 to hide it.
void PptLineFormat::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// The thickness in points.
float PptLineFormat::GetWeight() const {
    return Invoke("Weight", Automation::CallKind::Get, {}).ToFloat();
}

void PptLineFormat::SetWeight(float arg1) const {
    Invoke("Weight", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Red is in the lowest byte, then green, then blue: red 255, green 128, blue 0 is 255 + 128 * 256
// = 33023. This is the reverse of the usual web notation.
long PptColorFormat::GetRGB() const {
    return Invoke("RGB", Automation::CallKind::Get, {}).ToLong();
}

// A packed colour goes up to 0xFFFFFF and so fits the 32-bit cast. Writing it makes the colour a
// fixed one that no longer follows the colour scheme.
void PptColorFormat::SetRGB(long arg1) const {
    Invoke("RGB", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Tells whether the colour is a fixed RGB value or comes from the scheme. Read it before copying a
// colour, because GetRGB alone loses the tie to the scheme.
long PptColorFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

long PptColorFormat::GetSchemeColor() const {
    return Invoke("SchemeColor", Automation::CallKind::Get, {}).ToLong();
}

// Takes an index into the colour scheme, not a colour value. The colour then changes along with
// the scheme.
void PptColorFormat::SetSchemeColor(long arg1) const {
    Invoke("SchemeColor", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Runs from 0.0 to 1.0, with 0.5 for an unchanged picture; the contrast uses the same scale.
float PptPictureFormat::GetBrightness() const {
    return Invoke("Brightness", Automation::CallKind::Get, {}).ToFloat();
}

void PptPictureFormat::SetBrightness(float arg1) const {
    Invoke("Brightness", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

long PptPictureFormat::GetColorType() const {
    return Invoke("ColorType", Automation::CallKind::Get, {}).ToLong();
}

// Picks a rendering mode such as greyscale or watermark, by number.
void PptPictureFormat::SetColorType(long arg1) const {
    Invoke("ColorType", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

float PptPictureFormat::GetContrast() const {
    return Invoke("Contrast", Automation::CallKind::Get, {}).ToFloat();
}

void PptPictureFormat::SetContrast(float arg1) const {
    Invoke("Contrast", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

// Takes a colour packed like the one of PptColorFormat::GetRGB. It shows only while
// SetTransparentBackground is on, so both calls are needed.
void PptPictureFormat::SetTransparencyColor(long arg1) const {
    Invoke("TransparencyColor", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// A tri-state: -1 lets the transparency colour act, 0 turns it off.
void PptPictureFormat::SetTransparentBackground(long arg1) const {
    Invoke("TransparentBackground", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptShadowFormat::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptThreeDFormat::SetVisible(long arg1) const {
    Invoke("Visible", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// A tri-state. Check it before asking for the shape or the site at this end, since the host fails
// both calls for a loose end.
long PptConnectorFormat::GetBeginConnected() const {
    return Invoke("BeginConnected", Automation::CallKind::Get, {}).ToLong();
}

PptShape PptConnectorFormat::GetBeginConnectedShape() const {
    return PptShape(Wrap(Invoke("BeginConnectedShape", Automation::CallKind::Get, {})));
}

// The number of the connection site on the connected shape, counted from 1.
long PptConnectorFormat::GetBeginConnectionSite() const {
    return Invoke("BeginConnectionSite", Automation::CallKind::Get, {}).ToLong();
}

long PptConnectorFormat::GetEndConnected() const {
    return Invoke("EndConnected", Automation::CallKind::Get, {}).ToLong();
}

// The end has its own state: a connector can be attached at its beginning and loose here, so
// GetEndConnected must be checked separately.
PptShape PptConnectorFormat::GetEndConnectedShape() const {
    return PptShape(Wrap(Invoke("EndConnectedShape", Automation::CallKind::Get, {})));
}

long PptConnectorFormat::GetEndConnectionSite() const {
    return Invoke("EndConnectionSite", Automation::CallKind::Get, {}).ToLong();
}

long PptConnectorFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

// Chooses between straight, elbow and curved by number.
void PptConnectorFormat::SetType(long arg1) const {
    Invoke("Type", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}
