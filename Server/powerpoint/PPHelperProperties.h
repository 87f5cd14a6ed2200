#pragma once
#include "Server/powerpoint/PptWrappers.h"

// Carrying a shape's properties over to the shape that replaces it. Each
// helper goes on past the properties the program refuses, so that as much
// as possible survives; failures around a whole helper are swallowed and the
// target keeps what was copied before.
namespace PPHelper {

// The RGB value and, for a scheme colour, its scheme index.
void CopyColor(const PptColorFormat& from, const PptColorFormat& to);

// Style, visibility, weight, dash, transparency, pattern, arrowheads and
// colours.
void CopyLineFormat(const PptShape& from, const PptShape& to);

// Colour type (unless mixed), brightness and contrast, when both are
// pictures.
void CopyPictureFormat(const PptShape& from, const PptShape& to);

// Gives `to` the animation of `from` on the slide (or, without one, the
// master) that holds both: from version 10 on a clone of each of `from`'s
// effects of the main sequence, placed just before the effect it copies;
// before 10 the shape's animation settings. True when the copy ran to its
// end.
bool CopyAnimation(const PptSlide& slide, const PptMaster& master, const PptShape& from, const PptShape& to);

// The click and mouse-over actions with their hyperlinks, programs, shows,
// verbs, highlight and sounds. True when the copy ran to its end.
bool CopyActionSettings(const PptShape& from, const PptShape& to);

// Every tag of `from`, replacing tags of the same name on `to`.
void CopyTags(const PptShape& from, const PptShape& to);

// The alternative text and the title the user gave `from`.
void CopyAlternativeText(const PptShape& from, const PptShape& to);

// Moves the shape to a z-order position (1 is the back), stopping when a
// step no longer changes its position.
void MoveToZOrderPosition(const PptShape& shape, long position);

} // namespace PPHelper
