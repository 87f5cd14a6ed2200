/*
 * Reads colours and the body font from PowerPoint objects and turns them into the model's values,
 * and can give a slide a solid background. The shape, master and slide background queries share
 * one fill routine, which catches automation failures itself; the handlers of its callers cover
 * the calls made around it. ReadColorScheme fills the process-wide scheme table and the entry
 * look-ups answer from that table, so it must run before them, and again for them to see a changed
 * scheme.
 */
#include "Server/powerpoint/PPHelperColors.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperSlides.h"

#include <algorithm>
#include <vector>

namespace PPHelper {

namespace {

constexpr long TwoColorGradient = 2;
constexpr long SchemeColorType = 2;
constexpr long BodyPlaceholder = 2;

// Keeps the low 24 bits, which hold the three channels, so a negative long gives a usable colour
// too: -1 becomes 0xFFFFFF.
DmData::COLORREF ToColorRef(long rgb) {
    return static_cast<DmData::COLORREF>(rgb) & 0xFFFFFF;
}

// Per channel 0.75 x the larger plus 0.25 x the smaller, truncated.
DmData::COLORREF MixGradient(DmData::COLORREF a, DmData::COLORREF b) {
    DmData::COLORREF result = 0;
    // Shifts 0, 8 and 16 take the channels one by one. The larger value is chosen per channel, so
    // swapping a and b changes nothing. Channels 255 and 0 give 191.25, stored as 191.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        const auto channel = static_cast<DmData::COLORREF>(0.75 * std::max(x, y) + 0.25 * std::min(x, y));
        result |= channel << shift;
    }
    return result;
}

// The model's colour of a colour format: a scheme colour of the same index,
// else the RGB value.
DmData::Color ModelColor(const PptColorFormat& format) {
    // The index is kept instead of being resolved to RGB here, so the colour goes on following the
    // scheme table.
    if (format.GetType() == SchemeColorType)
        return DmData::SchemeColor(static_cast<int>(format.GetSchemeColor()));
    return DmData::Color(ToColorRef(format.GetRGB()));
}

} // namespace

DmData::COLORREF GetFillColor(const PptShape& shape) {
    DmData::COLORREF result = White;
    if (shape.IsEmpty())
        return result;
    try {
        const PptFillFormat fill = shape.GetFill();
        // Stored before the gradient is asked for: if a later call fails, the foreground colour is
        // returned and not white.
        result = ToColorRef(fill.GetForeColor().GetRGB());
        if (fill.GetGradientColorType() == TwoColorGradient)
            result = MixGradient(result, ToColorRef(fill.GetBackColor().GetRGB()));
    } catch (const Automation::Exception&) {
    }
    return result;
}

DmData::COLORREF GetMasterBackgroundColor(const PptMaster& master) {
    try {
        return GetFillColor(master.GetBackground());
    } catch (const Automation::Exception&) {
        return White;
    }
}

DmData::COLORREF GetSlideBackgroundColor(const PptSlide& slide) {
    if (slide.IsEmpty())
        return White;
    try {
        if (slide.GetFollowMasterBackground() == 0)
            return GetFillColor(slide.GetBackground());
        // From version 12 on a slide follows its custom layout, which can have a background of its
        // own. A version of 0, as from a text without a full stop, goes to the master.
        if (GetPowerPointVersion() >= 12) {
            const PptCustomLayout layout = GetSlideCustomLayout(slide);
            return layout.IsEmpty() ? White : GetFillColor(layout.GetBackground());
        }
        return GetMasterBackgroundColor(GetSlideMaster(slide));
    } catch (const Automation::Exception&) {
        return White;
    }
}

void SetSlideBackgroundColor(const PptSlide& slide, DmData::COLORREF rgb) {
    try {
        // The slide must stop following the master first, as its background is otherwise the
        // inherited one. A failure further down leaves the steps already done in place.
        slide.SetFollowMasterBackground(0);
        const PptFillFormat fill = slide.GetBackground().GetFill();
        // Made solid before the colour is set; a gradient or picture fill would otherwise remain,
        // and the foreground colour alone would not decide what shows.
        fill.MakeSolid();
        fill.GetForeColor().SetRGB(static_cast<long>(rgb));
    } catch (const Automation::Exception&) {
    }
}

PptColorScheme GetCurrentColorScheme(const PptApplication& app) {
    return GetCurrentSlideOrMaster(app).GetColorScheme();
}

std::vector<DmData::COLORREF> ReadSchemeColors(const PptMaster& master) {
    std::vector<DmData::COLORREF> colors;
    try {
        const PptColorScheme scheme = master.GetColorScheme();
        const long count = scheme.GetCount();
        for (long i = 1; i <= count; ++i) {
            const PptRGBColor color = scheme.GetColor(i);
            // An empty entry still takes a place, because position i - 1 in the vector stands for
            // scheme index i. Leaving it out would shift the later colours.
            colors.push_back(color.IsEmpty() ? 0 : ToColorRef(color.GetRGB()));
        }
    } catch (const Automation::Exception&) {
    }
    return colors;
}

void ReadColorScheme() {
    std::vector<DmData::COLORREF> colors;
    try {
        colors = ReadSchemeColors(GetCurrentSlideOrMaster(GetApplication()));
    } catch (const Automation::Exception&) {
    }
    // Runs after a failure too: the table is replaced by whatever was read, possibly nothing, so
    // colours of an earlier scheme do not linger.
    DmData::SchemeColorTable::SetSchemeColors(std::move(colors));
}

bool GetSchemeColorRgb(int index, DmData::COLORREF& rgb) {
    return DmData::SchemeColorTable::GetSchemeColorRgb(index, rgb);
}

bool GetSchemeTextColor(DmData::COLORREF& rgb) {
    return GetSchemeColorRgb(2, rgb);
}

bool GetDefaultTextFont(std::string& fontName, int& size) {
    try {
        const PptShapes shapes = GetActivePresentation(GetApplication()).GetSlideMaster().GetShapes();
        const long count = shapes.GetCount();
        PptShape body;
        for (long i = 1; i <= count && body.IsEmpty(); ++i) {
            const PptShape shape = shapes.GetItem(i);
            const PptPlaceholderFormat format = shape.GetPlaceholderFormat();
            // Asking a shape that is no placeholder for its type can raise. That rules out this
            // shape alone, and the search goes on until the first body placeholder.
            try {
                if (format.GetType() == BodyPlaceholder)
                    body = shape;
            } catch (const Automation::DispatchException&) {
            }
        }
        if (body.IsEmpty() || body.GetHasTextFrame() == 0)
            return false;
        const PptTextFrame frame = body.GetTextFrame();
        if (frame.GetHasText() == 0)
            return false;
        const PptFont font = frame.GetTextRange().GetParagraphs(0, 1).GetFont();
        // Both values are read before either output is written, so a failing call leaves both
        // untouched. The size is truncated: 10.5 gives 10.
        std::string name = font.GetName();
        const float points = font.GetSize();
        fontName = std::move(name);
        size = static_cast<int>(points);
        return true;
    } catch (const Automation::Exception&) {
        return false;
    }
}

PptShape GetDefaultShape() {
    try {
        return GetActivePresentation(GetApplication()).GetDefaultShape();
    } catch (const Automation::Exception&) {
        return {};
    }
}

void GetShapeColors(const PptShape& shape, DmData::DisplayProperties& properties, bool includeHiddenFill,
                    bool includeLine) {
    // One try covers fill and line, so a failure in the fill part skips the line as well.
    try {
        const PptFillFormat fill = shape.GetFill();
        const bool fillVisible = fill.GetVisible() != 0;
        if (fillVisible || includeHiddenFill) {
            const PptColorFormat fore = fill.GetForeColor();
            if (!fore.IsEmpty()) {
                if (fillVisible) {
                    properties.SetFillColor(ModelColor(fore));
                    // The property holds opacity while the program gives transparency: 0.25
                    // transparent is stored as 0.75.
                    properties.SetTransparency(1.0 - fill.GetTransparency());
                } else {
                    properties.SetFillColor(DmData::Color());
                    properties.SetTransparency(1.0);
                }
            }
        }
        if (!includeLine)
            return;
        const PptLineFormat line = shape.GetLine();
        const bool lineVisible = line.GetVisible() != 0;
        const PptColorFormat fore = line.GetForeColor();
        if (fore.IsEmpty())
            return;
        // The width first: a positive width on a record without a line colour
        // gives it a default colour, which the colour set next replaces.
        if (lineVisible) {
            properties.SetLineWidth(line.GetWeight());
            properties.SetLineColor(ModelColor(fore));
        } else {
            properties.SetLineWidth(1.0);
            properties.SetLineColor(DmData::Color());
        }
    } catch (const Automation::Exception&) {
    }
}

} // namespace PPHelper
