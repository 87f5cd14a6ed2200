/*
 * Works on one shape at a time through the program's automation objects: finds it a free name,
 * reads or writes its text, deletes it, exports it or turns effects off. Naming probes the shape
 * collection by name until a lookup fails. The slide title comes from the title placeholder or,
 * failing that, from the first shape that HasShapeText accepts. Deletion compares the placeholders
 * before and after, so it must note position and count while the shape still exists.
 */
#include "Server/powerpoint/PPHelperShapes.h"

#include "Platform/automation/DispatchException.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSlides.h"

namespace PPHelper {

namespace {

constexpr long PlaceholderType = 14;
constexpr const char* Blanks = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(Blanks);
    if (begin == std::string::npos)
        return {};
    // For " ab " the first non-blank is at 1 and the last at 2, so 2 - 1 + 1 = 2 characters are
    // kept.
    return s.substr(begin, s.find_last_not_of(Blanks) - begin + 1);
}

// Leading blanks stay, unlike in Trim; a string of blanks alone becomes empty.
std::string TrimRight(const std::string& s) {
    const auto end = s.find_last_not_of(Blanks);
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// The shape of the collection bearing the name, or empty.
PptShape FindByName(const PptShapes& shapes, const std::string& name) {
    // An unknown name raises a dispatch error, which here means that the name is free. Another
    // automation error goes up to NameNewShapeAmong, which then leaves the shape's name as it was.
    try {
        return shapes.GetItem(name);
    } catch (const Automation::DispatchException&) {
        return {};
    }
}

} // namespace

void NameNewShape(const PptApplication& app, const PptShape& shape, const std::string& baseName) {
    if (app.IsEmpty())
        return;
    try {
        NameNewShapeAmong(GetCurrentSlideShapes(app), shape, baseName);
    } catch (const Automation::Exception&) {
    }
}

void NameNewShapeAmong(const PptShapes& shapes, const PptShape& shape, const std::string& baseName) {
    if (shapes.IsEmpty())
        return;
    try {
        std::string candidate = baseName;
        // With "Box" and "Box 2" taken, the candidates are "Box", "Box 2" and "Box 3", and the
        // last is used. A shape that already bears baseName finds itself here and so gets a
        // numbered name.
        for (int n = 2; !FindByName(shapes, candidate).IsEmpty(); ++n)
            candidate = baseName + " " + std::to_string(n);
        shape.SetName(candidate);
    } catch (const Automation::Exception&) {
    }
}

bool HasShapeText(const PptShape& shape) {
    try {
        // The frame is asked for its text only after the shape reports having one.
        return shape.GetHasTextFrame() != 0 && shape.GetTextFrame().GetHasText() != 0;
    } catch (const Automation::Exception&) {
        return false;
    }
}

std::vector<std::string> GetShapeParagraphTexts(const PptShape& shape, bool keepEmpty) {
    std::vector<std::string> texts;
    try {
        const PptTextRange range = shape.GetTextFrame().GetTextRange();
        // Passing -1 for start and length takes all paragraphs, whose count bounds the loop below.
        const long count = range.GetParagraphs(-1, -1).GetCount();
        for (long i = 1; i <= count; ++i) {
            // Trimming also removes the carriage return that ends a paragraph, so a paragraph
            // without visible text counts as empty.
            std::string text = Trim(range.GetParagraphs(i, 1).GetText());
            if (!text.empty() || keepEmpty)
                texts.push_back(std::move(text));
        }
    } catch (const Automation::Exception&) {
    }
    return texts;
}

double GetShapeFontSize(const PptShape& shape) {
    try {
        return shape.GetTextFrame().GetTextRange().GetFont().GetSize();
    } catch (const Automation::Exception&) {
        return 0;
    }
}

std::string GetSlideTitle(const PptSlide& slide) {
    try {
        const PptShapes shapes = slide.GetShapes();
        PptShape source;
        bool isTitle = false;
        if (shapes.GetHasTitle() != 0) {
            const PptShape title = shapes.GetTitle();
            // A title placeholder without text does not count, and the search below takes over.
            if (HasShapeText(title)) {
                source = title;
                isTitle = true;
            }
        }
        if (source.IsEmpty()) {
            const long count = shapes.GetCount();
            for (long i = 1; i <= count && source.IsEmpty(); ++i) {
                const PptShape shape = shapes.GetItem(i);
                if (HasShapeText(shape))
                    source = shape;
            }
        }
        if (source.IsEmpty())
            return {};
        const PptTextRange range = source.GetTextFrame().GetTextRange();
        // A title keeps all its lines. Another shape gives only its first line, or a whole body
        // text would become the title.
        return TrimRight(isTitle ? range.GetText() : range.GetLines(1, 1).GetText());
    } catch (const Automation::Exception&) {
        return {};
    }
}

PptTextRange SetupTextFrame(const PptShape& shape, const std::string& text, const std::string& fontName,
                            float size, DmData::COLORREF rgb, long alignment) {
    try {
        const PptTextFrame frame = shape.GetTextFrame();
        // Switched off before the text goes in, so that the box keeps its size whatever the text's
        // length.
        frame.SetAutoSize(0);
        PptTextRange range = frame.GetTextRange();
        range.SetText(text);
        range.GetParagraphFormat().SetAlignment(alignment);
        const PptFont font = range.GetFont();
        font.SetName(fontName);
        font.SetSize(size);
        font.GetColor().SetRGB(static_cast<long>(rgb));
        return range;
    } catch (const Automation::Exception&) {
        return {};
    }
}

void DeleteShape(const PptShapes& shapes, const PptShape& shape) {
    if (GetPowerPointVersion() <= 11 || shape.GetType() != PlaceholderType) {
        shape.Delete();
        return;
    }
    // The program may put an empty placeholder where a filled one was
    // deleted; that one goes too. When the count drops, none took its place
    // and the placeholder now at the position is another one, which stays.
    const PptPlaceholders before = shapes.GetPlaceholders();
    // Taken before the deletion, because the match needs the z-order position of the living shape.
    const long index = GetPlaceholderIndex(before, shape);
    const long count = before.GetCount();
    shape.Delete();
    if (index == 0)
        return;
    const PptPlaceholders after = shapes.GetPlaceholders();
    // With 5 placeholders and index 3, a count of 5 afterwards means item 3 is deleted too; a
    // count of 4 leaves it alone.
    if (after.GetCount() == count)
        after.GetItem(index).Delete();
}

long GetPlaceholderIndex(const PptPlaceholders& placeholders, const PptShape& shape) {
    const long count = placeholders.GetCount();
    // The z-order position stands in for the shape's identity, so the placeholders must come from
    // the slide the shape is on.
    const long position = shape.GetZOrderPosition();
    for (long i = 1; i <= count; ++i)
        if (placeholders.GetItem(i).GetZOrderPosition() == position)
            return i;
    return 0;
}

bool ExportShapePicture(const PptShape& shape, const std::string& path) {
    constexpr long PngFormat = 2;
    constexpr long RelativeToSlide = 1;
    try {
        // These sizes apply if GetSlideSize leaves them untouched; 720 x 540 is then exported with
        // 1440 and 1080.
        float width = 720.0f, height = 540.0f;
        GetSlideSize(GetApplication(), width, height);
        shape.Export(path, PngFormat, static_cast<long>(width * 2), static_cast<long>(height * 2),
                     RelativeToSlide);
        return true;
    } catch (const Automation::Exception&) {
        return false;
    }
}

void HideShadow(const PptShape& shape) {
    try {
        shape.GetShadow().SetVisible(0);
    } catch (const Automation::Exception&) {
    }
}

void HideThreeD(const PptShape& shape) {
    try {
        shape.GetThreeD().SetVisible(0);
    } catch (const Automation::Exception&) {
    }
}

} // namespace PPHelper
