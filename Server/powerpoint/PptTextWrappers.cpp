/*
 * Reads and changes the text of a shape, from its frame through ranges down to font, paragraph and
 * bullet settings. Each method is one Invoke by member name: the result becomes a number or text,
 * or goes through Wrap into the next wrapper. A range can be cut into smaller ranges of the same
 * class, so font and paragraph calls work alike on a whole text or on a few characters. The ranges
 * refer to the text in PowerPoint, so a change through them appears on the slide at once.
 */
#include "Server/powerpoint/PptTextWrappers.h"

#include "Server/powerpoint/PptFormatWrappers.h"

// A tri-state: -1 when the frame holds text, 0 when it is empty. An empty frame still gives a text
// range, which is how text gets into it.
long PptTextFrame::GetHasText() const {
    return Invoke("HasText", Automation::CallKind::Get, {}).ToLong();
}

PptTextRange PptTextFrame::GetTextRange() const {
    return PptTextRange(Wrap(Invoke("TextRange", Automation::CallKind::Get, {})));
}

// With automatic sizing on, PowerPoint resizes the shape as its text changes, so set this before
// relying on a height you assign.
void PptTextFrame::SetAutoSize(long arg1) const {
    Invoke("AutoSize", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptTextFrame::GetVerticalAnchor() const {
    return Invoke("VerticalAnchor", Automation::CallKind::Get, {}).ToLong();
}

void PptTextFrame::SetVerticalAnchor(long arg1) const {
    Invoke("VerticalAnchor", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

std::string PptTextRange::GetText() const {
    return Invoke("Text", Automation::CallKind::Get, {}).ToText();
}

// Replaces the whole range. PowerPoint ends a paragraph with a carriage return and marks a line
// break inside one with a vertical tab, so GetText brings these characters back and not line
// feeds.
void PptTextRange::SetText(const std::string& arg1) const {
    Invoke("Text", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

// Not the number of characters; GetLength gives that.
long PptTextRange::GetCount() const {
    return Invoke("Count", Automation::CallKind::Get, {}).ToLong();
}

// The four bounds describe the box around the text itself, in points, not the shape around it. The
// right edge is a sum: left 100 and width 50 end at 150.
float PptTextRange::GetBoundLeft() const {
    return Invoke("BoundLeft", Automation::CallKind::Get, {}).ToFloat();
}

float PptTextRange::GetBoundTop() const {
    return Invoke("BoundTop", Automation::CallKind::Get, {}).ToFloat();
}

float PptTextRange::GetBoundWidth() const {
    return Invoke("BoundWidth", Automation::CallKind::Get, {}).ToFloat();
}

float PptTextRange::GetBoundHeight() const {
    return Invoke("BoundHeight", Automation::CallKind::Get, {}).ToFloat();
}

// The first value is the 1-based start and the second the number of paragraphs: (2, 1) is the
// second paragraph, (1, 3) the first three.
PptTextRange PptTextRange::GetParagraphs(long arg1, long arg2) const {
    return PptTextRange(Wrap(Invoke("Paragraphs", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                     Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

// Lines are those of the current layout, so a new width, font or size can change which text a
// given line number covers.
PptTextRange PptTextRange::GetLines(long arg1, long arg2) const {
    return PptTextRange(Wrap(Invoke("Lines", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                     Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

// One font object stands for the whole range; a setter on it changes every character in the range.
PptFont PptTextRange::GetFont() const {
    return PptFont(Wrap(Invoke("Font", Automation::CallKind::Get, {})));
}

PptParagraphFormat PptTextRange::GetParagraphFormat() const {
    return PptParagraphFormat(Wrap(Invoke("ParagraphFormat", Automation::CallKind::Get, {})));
}

// Removes the text of this range only; the frame and its shape remain.
void PptTextRange::Delete() const {
    Invoke("Delete", Automation::CallKind::Call, {});
}

long PptTextRange::GetLength() const {
    return Invoke("Length", Automation::CallKind::Get, {}).ToLong();
}

// Overwrites the clipboard, which shape copying and pasting use as well.
void PptTextRange::Copy() const {
    Invoke("Copy", Automation::CallKind::Call, {});
}

// Start and length count characters from 1: (3, 2) on "abcde" gives "cd". A position from a
// zero-based C++ string needs 1 added.
PptTextRange PptTextRange::GetCharacters(long arg1, long arg2) const {
    return PptTextRange(Wrap(Invoke("Characters", Automation::CallKind::Call,
                                    {Automation::Variant::Long(static_cast<std::int32_t>(arg1)),
                                     Automation::Variant::Long(static_cast<std::int32_t>(arg2))})));
}

// The result type comes from PptFormatWrappers.h, which is why this source includes it.
PptColorFormat PptFont::GetColor() const {
    return PptColorFormat(Wrap(Invoke("Color", Automation::CallKind::Get, {})));
}

// Answers -1 for bold, 0 for not bold and -2 when the range mixes both. Compare with -1, since a
// mixed range is nonzero too.
long PptFont::GetBold() const {
    return Invoke("Bold", Automation::CallKind::Get, {}).ToLong();
}

// Expects the tri-state values; a C++ true would arrive as 1, which is not the -1 that GetBold
// reports.
void PptFont::SetBold(long arg1) const {
    Invoke("Bold", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptFont::GetItalic() const {
    return Invoke("Italic", Automation::CallKind::Get, {}).ToLong();
}

long PptFont::GetUnderline() const {
    return Invoke("Underline", Automation::CallKind::Get, {}).ToLong();
}

float PptFont::GetSize() const {
    return Invoke("Size", Automation::CallKind::Get, {}).ToFloat();
}

// The size is in points. Widening a float to a double is exact but shows the float's rounding:
// 10.5 arrives as 10.5, while 10.1 arrives as about 10.1000004.
void PptFont::SetSize(float arg1) const {
    Invoke("Size", Automation::CallKind::Put, {Automation::Variant::Double(arg1)});
}

std::string PptFont::GetName() const {
    return Invoke("Name", Automation::CallKind::Get, {}).ToText();
}

// PowerPoint accepts a name that is not installed and displays a substitute, so reading the name
// back does not prove the font exists.
void PptFont::SetName(const std::string& arg1) const {
    Invoke("Name", Automation::CallKind::Put, {Automation::Variant::Text(arg1)});
}

void PptFont::SetItalic(long arg1) const {
    Invoke("Italic", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptFont::SetUnderline(long arg1) const {
    Invoke("Underline", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

void PptParagraphFormat::SetAlignment(long arg1) const {
    Invoke("Alignment", Automation::CallKind::Put,
           {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

// Belongs to the paragraphs of the range, so bullets cannot differ within one paragraph.
PptBulletFormat PptParagraphFormat::GetBullet() const {
    return PptBulletFormat(Wrap(Invoke("Bullet", Automation::CallKind::Get, {})));
}

// Gives the unit of GetSpaceBefore: -1 means lines and 0 means points. Read the two together, as
// with GetLineRuleAfter and GetLineRuleWithin.
long PptParagraphFormat::GetLineRuleBefore() const {
    return Invoke("LineRuleBefore", Automation::CallKind::Get, {}).ToLong();
}

long PptParagraphFormat::GetLineRuleAfter() const {
    return Invoke("LineRuleAfter", Automation::CallKind::Get, {}).ToLong();
}

long PptParagraphFormat::GetLineRuleWithin() const {
    return Invoke("LineRuleWithin", Automation::CallKind::Get, {}).ToLong();
}

// Returned as PowerPoint holds it, with no conversion of units.
float PptParagraphFormat::GetSpaceBefore() const {
    return Invoke("SpaceBefore", Automation::CallKind::Get, {}).ToFloat();
}

float PptParagraphFormat::GetSpaceAfter() const {
    return Invoke("SpaceAfter", Automation::CallKind::Get, {}).ToFloat();
}

// The spacing between lines: 1.5 is one and a half lines when GetLineRuleWithin is -1, but only
// one and a half points when it is 0.
float PptParagraphFormat::GetSpaceWithin() const {
    return Invoke("SpaceWithin", Automation::CallKind::Get, {}).ToFloat();
}

// Can be -2 when the paragraphs of the range are aligned differently, so do not feed it back into
// SetAlignment unchecked.
long PptParagraphFormat::GetAlignment() const {
    return Invoke("Alignment", Automation::CallKind::Get, {}).ToLong();
}

// A character code, not text: 8226 is the round bullet. Which sign it shows depends on the
// bullet's font, so read it with GetFont.
long PptBulletFormat::GetCharacter() const {
    return Invoke("Character", Automation::CallKind::Get, {}).ToLong();
}

// With -1 the bullet takes the colour of the text, and its own colour does not show.
long PptBulletFormat::GetUseTextColor() const {
    return Invoke("UseTextColor", Automation::CallKind::Get, {}).ToLong();
}

// With -1 the bullet follows the font of the text, so GetFont matters for the sign only when this
// is 0.
long PptBulletFormat::GetUseTextFont() const {
    return Invoke("UseTextFont", Automation::CallKind::Get, {}).ToLong();
}

PptFont PptBulletFormat::GetFont() const {
    return PptFont(Wrap(Invoke("Font", Automation::CallKind::Get, {})));
}

// Tells plain, numbered and picture bullets apart. The character applies to plain ones; style,
// start value and number apply to numbered ones.
long PptBulletFormat::GetType() const {
    return Invoke("Type", Automation::CallKind::Get, {}).ToLong();
}

void PptBulletFormat::SetType(long arg1) const {
    Invoke("Type", Automation::CallKind::Put, {Automation::Variant::Long(static_cast<std::int32_t>(arg1))});
}

long PptBulletFormat::GetStyle() const {
    return Invoke("Style", Automation::CallKind::Get, {}).ToLong();
}

// The number the list begins with, whereas GetNumber is the one this paragraph shows: in a list
// that starts at 3, the second item has number 4.
long PptBulletFormat::GetStartValue() const {
    return Invoke("StartValue", Automation::CallKind::Get, {}).ToLong();
}

long PptBulletFormat::GetNumber() const {
    return Invoke("Number", Automation::CallKind::Get, {}).ToLong();
}
