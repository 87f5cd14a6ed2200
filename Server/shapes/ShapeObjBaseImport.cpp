// The shape base's import of presentation shapes.
#include "Platform/automation/DispatchException.h"
#include "Platform/richtext/Utf8.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Scene.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/ListNumbering.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperExports.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ShapeObjBase.h"
#include "Server/shapes/TextBox.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

namespace DmData {

namespace {

// Automation reports true as -1, so a property counts as set when it equals this value; 0 and a
// mixed state such as -2 both count as not set.
constexpr long True = -1;
constexpr long NoBullet = 0;
constexpr long CharacterBullet = 1;
constexpr long NumberedBullet = 2;
// Shapes of no width or height get this extent, in points, so that their
// box stays a box.
constexpr float SmallestExtent = 1.0f;

// Counts decoded code points, not bytes, because the result is used as a text box position. U+00A4
// takes two bytes in UTF-8 but advances the count by one. The loop ends because each decode moves
// pos forward.
int CountCharacters(std::string_view text) {
    int n = 0;
    for (size_t pos = 0; pos < text.size();) {
        RichText::DecodeUtf8Lenient(text, pos);
        ++n;
    }
    return n;
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // signed char gives for bytes above 127.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string FormatNumber(const char* format, long n) {
    // Room for the longest 64-bit long, 20 characters with its sign, plus one suffix character and
    // the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// The label of a numbered paragraph by the bullet's style.
std::string NumberLabel(long style, long n) {
    // Letter and Roman labels take an unsigned number, so zero and negative numbers become 0
    // there. The decimal styles print n itself: style 2 with n = 4 gives "4)", style 3 gives "4."
    // and an unlisted style gives a bare "4".
    const unsigned u = n > 0 ? static_cast<unsigned>(n) : 0u;
    switch (style) {
    case 0:
        return Lower(AlphabeticLabel(u)) + ".";
    case 1:
        return AlphabeticLabel(u) + ".";
    case 2:
        return FormatNumber("%ld)", n);
    case 3:
        return FormatNumber("%ld.", n);
    case 6:
        return Lower(RomanNumeral(u)) + ".";
    case 7:
        return RomanNumeral(u) + ".";
    case 9:
        return Lower(AlphabeticLabel(u)) + ")";
    default:
        return FormatNumber("%ld", n);
    }
}

// A bullet character as the text shows it: the dashes as '-', any other
// character beyond one byte as U+00A4, which the text draws as a bullet.
std::string BulletText(long character) {
    // The cast value survives for 0 to 255, so 0xB7 stays as it is, while 0x2022 is above 255 and
    // becomes U+00A4. The dashes are tested first because they too are above 255.
    char32_t c = static_cast<char32_t>(character);
    if (character == 0x2013 || character == 0x2014)
        c = U'-';
    else if (character > 255 || character < 0)
        c = U'\u00A4';
    std::string out;
    RichText::AppendUtf8(out, c);
    return out;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would find a match at each
// step and not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// The character format of a presentation font; each attribute that cannot
// be read is left out of the mask.
RichText::CharFormat FontFormat(const PptFont& font) {
    RichText::CharFormat cf;
    // The read comes before both changes, so an exception leaves effect and mask untouched. A
    // value that is read but is not True still enters the mask, which switches the attribute off
    // explicitly instead of leaving it as it was.
    auto flag = [&](uint32_t mask, auto read) {
        try {
            if (read() == True)
                cf.dwEffects |= mask;
            cf.dwMask |= mask;
        } catch (const Automation::Exception&) {
        }
    };
    flag(RichText::CFM_BOLD, [&] { return font.GetBold(); });
    flag(RichText::CFM_ITALIC, [&] { return font.GetItalic(); });
    flag(RichText::CFM_UNDERLINE, [&] { return font.GetUnderline(); });
    try {
        // Character heights are in twips, twenty to the point: 18 points become 360 and 10.5
        // points become 210.
        cf.yHeight = static_cast<int32_t>(font.GetSize() * 20.0f);
        cf.dwMask |= RichText::CFM_SIZE;
    } catch (const Automation::Exception&) {
    }
    try {
        // The name is cut to the byte limit of the format. Face and character set enter the mask
        // together, after the name was read, so they apply as a pair or not at all.
        cf.szFaceName = font.GetName().substr(0, RichText::CharFormat::MaxFaceNameBytes);
        cf.bCharSet = 1;
        cf.dwMask |= RichText::CFM_FACE | RichText::CFM_CHARSET;
    } catch (const Automation::Exception&) {
    }
    try {
        // Keeps the three colour bytes and drops the top byte of the automation value.
        cf.crTextColor = static_cast<RichText::COLORREF>(font.GetColor().GetRGB()) & 0xFFFFFFu;
        cf.dwMask |= RichText::CFM_COLOR;
    } catch (const Automation::Exception&) {
    }
    return cf;
}

// Puts text at a character position and formats just that text. The empty selection makes
// ReplaceSel insert rather than overwrite; the second selection then spans the new characters. The
// new text stays selected afterwards, so callers must set their own selection before the next
// step.
void Insert(TextBox& box, int position, const std::string& text, const RichText::CharFormat& format) {
    box.SetSel(position, position);
    box.ReplaceSel(text);
    box.SetSel(position, position + CountCharacters(text));
    box.SetSelectionCharFormat(format);
}

} // namespace

// Colours, text and placement each have their own try block, so a failure in one is shown and the
// next still runs. The result is true on every path; ShapeObj::ImportFromPowerPoint combines it
// with its own checks.
bool ShapeObjBase::ImportFromPowerPoint(const PptShape& shape, const DrawingSurface& surface,
                                        const PPHelper::ScratchPresentation&) {
    try {
        PPHelper::GetShapeColors(shape, displayProperties_, true, true);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    try {
        if (shape.GetHasTextFrame() != 0) {
            const PptTextFrame frame = shape.GetTextFrame();
            std::string rtf = GetPowerPointText(frame.GetTextRange());
            // In RTF, \'85 is the Windows-1252 code of the ellipsis. GetPowerPointText replaces
            // U+2026 in paragraph text before it enters the box; this catches one that the
            // finished RTF holds as an escape.
            ReplaceAll(rtf, "\\'85", "...");
            SetRtf(rtf);
            vAlignment_.SetFromAnchor(static_cast<int>(frame.GetVerticalAnchor()));
        }
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    try {
        float x0 = 0, y0 = 0, w = 0, h = 0;
        surface.GetImportRect(x0, y0, w, h);
        // The extents are divisors below, so an empty surface ends the import here, with colours
        // and text kept but no placement, flips or rotation. The negated test also rejects NaN.
        if (!(w > 0 && h > 0))
            return true;
        const float left = shape.GetLeft();
        const float top = shape.GetTop();
        const float width = std::max(shape.GetWidth(), SmallestExtent);
        const float height = std::max(shape.GetHeight(), SmallestExtent);
        // Edges are passed as fractions of the import rectangle. With x0 = 0 and w = 720, a shape
        // at left 180 with width 360 runs from 0.25 to 0.75.
        PlaceOnSurface(true, surface, (left - x0) / w, (left + width - x0) / w, (top - y0) / h,
                       (top + height - y0) / h);
        horizontalFlip_ = shape.GetHorizontalFlip() == True;
        verticalFlip_ = shape.GetVerticalFlip() == True;
        // Must follow PlaceOnSurface, since centre and normal define the axis of rotation. The
        // angle turns from degrees to radians with its sign reversed: 90 becomes minus half of pi.
        if (const float rotation = shape.GetRotation(); rotation != 0.0f)
            RotateAbout(Line(GetCenter(), GetCenter() + GetNormal()), -rotation * std::numbers::pi / 180.0);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
    return true;
}

// Exports the shape's fill to a temporary bitmap and hands it to the scene's picture store. The
// result is true only when the export worked, a scene exists and the store returned a name;
// otherwise the picture id stays unchanged.
bool ShapeObjBase::ImportFillPicture(const PptShape& shape, const PPHelper::ScratchPresentation& scratch,
                                     bool keepLine) {
    const std::string file = MakeTempFileName();
    bool stored = false;
    if (PPHelper::ExportShapeFillImage(scratch.presentation, scratch.slide, scratch.shapes, shape, keepLine,
                                       file, "BMP") &&
        scene_) {
        const std::string name = scene_->GetPictureStore().AddPicture(file, false, "ConvertedPicture");
        if (!name.empty()) {
            SetPictureId(name);
            stored = true;
        }
    }
    // The file is removed on success and failure alike, after the store has had its turn with it.
    // The error_code overload does not throw, so a file that was not written causes no error here.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return stored;
}

// Rebuilds the range paragraph by paragraph in a hidden text box and returns the box's RTF. Here p
// is the character position where the current paragraph starts; text goes in first, then its
// formatting, then its label in front. An automation error outside the inner handlers discards the
// text gathered so far and gives an empty string.
std::string ShapeObjBase::GetPowerPointText(const PptTextRange& range) {
    TextBox::HiddenInstance box = TextBox::GetHiddenInstance();
    try {
        box->ReplaceAll("");
        const PptTextRange paragraphs = range.GetParagraphs(-1, -1);
        const long count = paragraphs.GetCount();
        int p = 0;
        for (long i = 1; i <= count; ++i) {
            const PptTextRange paragraph = paragraphs.GetParagraphs(i, 1);
            const PptParagraphFormat format = paragraph.GetParagraphFormat();
            std::string text = paragraph.GetText();
            // The paragraph's own end mark is stripped and then put back for all but the last
            // paragraph, so the box does not end with an extra empty one.
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            // Must happen before the text is inserted and counted: one ellipsis character becomes
            // three dots, and p has to match what the box holds.
            ReplaceAll(text, "\u2026", "...");
            if (i < count)
                text += '\r';
            Insert(*box, p, text, FontFormat(paragraph.GetFont()));
            RichText::ParaFormat record;
            record.dwMask = RichText::PFM_SPACEBEFORE | RichText::PFM_SPACEAFTER | RichText::PFM_LINESPACING;
            ImportLineSpacing(record, format);
            // Spacing in lines is measured from the font at p, so this has to run after the text
            // is in and before a label, which may have another size, takes that position.
            record.dySpaceBefore = ImportSpaceBefore(format, *box, p);
            record.dySpaceAfter = ImportSpaceAfter(format, *box, p);
            try {
                const long alignment = format.GetAlignment();
                // Alignments 1 to 4 map to table indexes 0 to 3, so 2 is centred. Any other value,
                // or one that cannot be read, stays out of the mask and leaves the box's alignment
                // alone.
                if (alignment >= 1 && alignment <= 4) {
                    static constexpr uint16_t alignments[] = {RichText::PFA_LEFT, RichText::PFA_CENTER,
                                                              RichText::PFA_RIGHT, RichText::PFA_JUSTIFY};
                    record.wAlignment = alignments[alignment - 1];
                    record.dwMask |= RichText::PFM_ALIGNMENT;
                }
            } catch (const Automation::Exception&) {
            }
            // The spacing conversions may have moved the selection, so it is set again. The range
            // from p to the end covers this paragraph alone, because later ones are not yet
            // inserted.
            box->SetSel(p, -1);
            box->SetParaFormat2(record);
            const int length = CountCharacters(text);
            // A paragraph holding only its end gets no label.
            if (length > (i < count ? 1 : 0))
                p += ImportParagraphFromPowerPoint(*box, p, format);
            // The next paragraph starts after label and text: "One" with its end mark is 4
            // characters and the label "1." with its tab is 3, so p goes from 0 to 7.
            p += length;
        }
        // The labels are ordinary text by now, so the box's own numbering is turned off throughout
        // to keep it from adding a second label. The mask holds numbering alone, which preserves
        // spacing and alignment.
        RichText::ParaFormat numbering;
        numbering.dwMask = RichText::PFM_NUMBERING;
        numbering.wNumbering = 0;
        box->SelectAll();
        box->SetParaFormat2(numbering);
        return box->GetRtf();
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
        return {};
    }
}

// Inserts the bullet or number and a tab at the paragraph's start and returns how many characters
// that added, which the caller must add to its position. Without a bullet, or after a failure that
// is shown, it returns 0.
int ShapeObjBase::ImportParagraphFromPowerPoint(TextBox& box, int position,
                                                const PptParagraphFormat& format) {
    try {
        const PptBulletFormat bullet = format.GetBullet();
        const long type = bullet.GetType();
        std::string text;
        if (type == NoBullet)
            return 0;
        if (type == NumberedBullet)
            text = NumberLabel(bullet.GetStyle(), bullet.GetNumber());
        else {
            // A bullet of another type is switched to a character bullet for the time of the read.
            // Its type is restored on both paths, since the change is made in the presentation
            // itself; the rethrow then reaches the outer handler.
            if (type != CharacterBullet)
                bullet.SetType(CharacterBullet);
            long character = 0;
            try {
                character = bullet.GetCharacter();
            } catch (const Automation::Exception&) {
                if (type != CharacterBullet)
                    bullet.SetType(type);
                throw;
            }
            if (type != CharacterBullet)
                bullet.SetType(type);
            text = BulletText(character);
        }
        text += '\t';
        const PptFont font = bullet.GetFont();
        RichText::CharFormat cf = FontFormat(font);
        // Only bold, italic, underline and size always come from the
        // bullet; face and colour when the bullet has its own.
        const uint32_t own = cf.dwMask;
        // Masking with what was actually read keeps unreadable attributes out. Strikeout is in the
        // mask with its effect cleared, so a struck-out paragraph does not strike its label.
        cf.dwMask = (own & (RichText::CFM_BOLD | RichText::CFM_ITALIC | RichText::CFM_UNDERLINE |
                            RichText::CFM_SIZE)) |
                    RichText::CFM_STRIKEOUT;
        cf.dwEffects &= ~RichText::CFE_STRIKEOUT;
        // Numbers keep the face of the text even when the bullet names its own font.
        if (bullet.GetUseTextFont() != True && type != NumberedBullet)
            cf.dwMask |= own & (RichText::CFM_FACE | RichText::CFM_CHARSET);
        if (bullet.GetUseTextColor() != True) {
            // The automatic colour effect would override the explicit colour, so it is cleared.
            cf.dwMask |= own & RichText::CFM_COLOR;
            cf.dwEffects &= ~RichText::CFE_AUTOCOLOR;
        }
        Insert(box, position, text, cf);
        return CountCharacters(text);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
        return 0;
    }
}

void ShapeObjBase::ImportLineSpacing(RichText::ParaFormat& record, const PptParagraphFormat& format) {
    // With rule 5 the box reads the value as twentieths of a line, with rule 4 as an exact height
    // in twips. Both scale by 20, so one formula serves: 1.5 lines give 30 and 18 points give 360.
    record.bLineSpacingRule = format.GetLineRuleWithin() == True ? 5 : 4;
    record.dyLineSpacing = static_cast<int32_t>(format.GetSpaceWithin() * 20.0f);
}

int ShapeObjBase::ImportSpaceBefore(const PptParagraphFormat& format, TextBox& box, int position) {
    return ConvertSpacing(box, position, format.GetSpaceBefore(), format.GetLineRuleBefore() == True);
}

int ShapeObjBase::ImportSpaceAfter(const PptParagraphFormat& format, TextBox& box, int position) {
    return ConvertSpacing(box, position, format.GetSpaceAfter(), format.GetLineRuleAfter() == True);
}

int ShapeObjBase::ConvertSpacing(TextBox& box, int position, float amount, bool inLines) {
    if (!inLines)
        return static_cast<int>(amount * 20.0f);
    box.SetSel(position, position + 1);
    RichText::CharFormat cf;
    box.GetSelectionCharFormat(cf);
    return static_cast<int>(cf.yHeight * 1.2 * amount);
}

} // namespace DmData
