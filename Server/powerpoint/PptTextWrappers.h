/*
 * Declares typed handles for text, nested as PowerPoint nests them: a frame gives a range, and a
 * range gives its font, its paragraph format or a smaller range. Each class only adds methods to
 * PptObject, so handles hold no text or formatting, and const on a setter means only that the
 * handle does not change.
 */
#pragma once
// Wrappers of text frames, text ranges, fonts and paragraph formats.
#include "Server/powerpoint/PptObject.h"

#include <string>

class PptTextFrame;
class PptTextRange;
class PptFont;
class PptParagraphFormat;
class PptBulletFormat;
// Used only as the return type of PptFont::GetColor; a caller needs its full class from
// PptFormatWrappers.h.
class PptColorFormat;

class PptTextFrame : public PptObject {
public:
    using PptObject::PptObject;
    long GetHasText() const;
    PptTextRange GetTextRange() const;
    void SetAutoSize(long arg1) const;
    long GetVerticalAnchor() const;
    void SetVerticalAnchor(long arg1) const;
};

// Serves for a whole text as well as for paragraphs, lines or characters, and cuts can be chained:
// GetParagraphs(2, 1).GetCharacters(1, 1) is the first letter of the second paragraph.
class PptTextRange : public PptObject {
public:
    using PptObject::PptObject;
    std::string GetText() const;
    void SetText(const std::string& arg1) const;
    long GetCount() const;
    float GetBoundLeft() const;
    float GetBoundTop() const;
    float GetBoundWidth() const;
    float GetBoundHeight() const;
    PptTextRange GetParagraphs(long arg1, long arg2) const;
    PptTextRange GetLines(long arg1, long arg2) const;
    PptFont GetFont() const;
    PptParagraphFormat GetParagraphFormat() const;
    void Delete() const;
    long GetLength() const;
    void Copy() const;
    PptTextRange GetCharacters(long arg1, long arg2) const;
};

// Used for text and for bullets alike. The flags are longs and not bools because PowerPoint can
// answer "mixed" for a range.
class PptFont : public PptObject {
public:
    using PptObject::PptObject;
    PptColorFormat GetColor() const;
    long GetBold() const;
    void SetBold(long arg1) const;
    long GetItalic() const;
    long GetUnderline() const;
    float GetSize() const;
    void SetSize(float arg1) const;
    std::string GetName() const;
    void SetName(const std::string& arg1) const;
    void SetItalic(long arg1) const;
    void SetUnderline(long arg1) const;
};

// The spacing values and line rules can only be read through this class; alignment can also be
// set.
class PptParagraphFormat : public PptObject {
public:
    using PptObject::PptObject;
    void SetAlignment(long arg1) const;
    PptBulletFormat GetBullet() const;
    long GetLineRuleBefore() const;
    long GetLineRuleAfter() const;
    long GetLineRuleWithin() const;
    float GetSpaceBefore() const;
    float GetSpaceAfter() const;
    float GetSpaceWithin() const;
    long GetAlignment() const;
};

// Only the type can be set directly here; the font is reached as an object of its own and can be
// changed through PptFont.
class PptBulletFormat : public PptObject {
public:
    using PptObject::PptObject;
    long GetCharacter() const;
    long GetUseTextColor() const;
    long GetUseTextFont() const;
    PptFont GetFont() const;
    long GetType() const;
    void SetType(long arg1) const;
    long GetStyle() const;
    long GetStartValue() const;
    long GetNumber() const;
};
