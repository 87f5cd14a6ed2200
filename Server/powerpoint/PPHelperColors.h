#pragma once
#include "Server/model/base/ColorHelpers.h"
#include "Server/powerpoint/PptWrappers.h"

#include <string>
#include <vector>

namespace DmData {
class DisplayProperties;
}

// Colours read from the presentation: fills, backgrounds, the colour scheme
// (into the process-wide scheme table through which scheme colours of the
// model resolve), the body text font and a shape's colours as display
// properties. Colours are COLORREF; white wherever one cannot be read.
// Failures give what was had so far, unless a function says otherwise.
//
// The program's legacy scheme has 8 entries; in a .pptx they are the theme
// colours as the master's colour map names them: 1 bg1 (lt1), 2 tx1 (dk1),
// 3 bg2 (lt2), 4 tx2 (dk2), 5 accent1, 6 accent2, 7 hlink, 8 folHlink.
namespace PPHelper {

inline constexpr DmData::COLORREF White = 0xFFFFFF;

// The effective fill colour of a shape or of a background object; a
// two-colour gradient reads as 0.75 of the larger plus 0.25 of the smaller
// of each channel.
DmData::COLORREF GetFillColor(const PptShape& shape);

DmData::COLORREF GetMasterBackgroundColor(const PptMaster& master);

// What the slide's background shows: its own, or when it follows the
// master, the custom layout's (version 12 on) or the master's.
DmData::COLORREF GetSlideBackgroundColor(const PptSlide& slide);

// Gives the slide its own solid background of the colour.
void SetSlideBackgroundColor(const PptSlide& slide, DmData::COLORREF rgb);

// The colour scheme of the current slide's master (or the shown master).
// Failures of its own calls go to the caller.
PptColorScheme GetCurrentColorScheme(const PptApplication& app);

// Replaces the scheme table by the current colour scheme (empty when the
// program does not run; an entry that cannot be had is 0).
// The colour scheme of a master (of the slide's master for a slide), in
// the scheme table's order; what could be read when a call fails.
std::vector<DmData::COLORREF> ReadSchemeColors(const PptMaster& master);

void ReadColorScheme();

// Entry `index` (1-based) of the scheme table; false, rgb untouched, below
// 1, beyond the table or before the first read.
bool GetSchemeColorRgb(int index, DmData::COLORREF& rgb);
// Entry 2: text and lines.
bool GetSchemeTextColor(DmData::COLORREF& rgb);

// The font name and whole-point size of the slide master's body text;
// false, outputs untouched, when the master has no body placeholder with
// text.
bool GetDefaultTextFont(std::string& fontName, int& size);

// The active presentation's default shape, or empty.
PptShape GetDefaultShape();

// Copies the shape's fill colour and opacity and, with includeLine, its
// line width and colour into the properties: a scheme colour as the model's
// scheme colour of the same index, a hidden fill or line as no colour. A
// hidden fill is copied only with includeHiddenFill.
void GetShapeColors(const PptShape& shape, DmData::DisplayProperties& properties, bool includeHiddenFill,
                    bool includeLine);

} // namespace PPHelper
