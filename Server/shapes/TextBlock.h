#pragma once
#include "Server/model/base/ColorHelpers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DmData {

// The RTF text of a shape broken into lines of positioned characters for the
// renderer. Lengths are in points; the font of each character is an index
// into the process-wide FontCache.
class TextBlock {
public:
    // Vertical alignment of a text in its shape: 0 top, 1 middle, 2 bottom.
    class VAlignment {
    public:
        virtual ~VAlignment() = default;
        // "top" 0, "bottom" 2, any other text 1 (exact comparison).
        virtual void SetFromName(std::string_view name);
        // The presentation program's vertical anchor: 1 and 2 (top, top
        // baseline) 0; 4 and 5 (bottom, bottom baseline) 2; any other 1.
        virtual void SetFromAnchor(int anchor);
        virtual void Set(int v) { value = v; }
        // "top", "middle", "bottom"; empty for any other value.
        virtual std::string GetName() const;
        virtual int Get() const { return value; }

        int value = 1;
    };

    struct CharLayout {
        char32_t character = 0; // U+00A4 already shown as the bullet U+2022
        COLORREF color = 0;
        int fontIndex = 0;
        double size = 0;   // points
        double offset = 0; // points raised (negative: lowered)
    };

    struct LineLayout {
        bool startsParagraph = false;
        bool endsParagraph = false;
        short alignment = 1; // 1 left, 2 right, 3 centre, 4 justify
        double lineHeight = 0;
        double descent = 0;
        double advance = 0; // after the line-spacing rule
        double spaceBefore = 0;
        double spaceAfter = 0;
        double x = 0;                       // the first character's position in the laid-out text
        double indent = 36;                 // the paragraph's hanging offset, 36 when it has none
        double left = 0;                    // where the line begins before alignment (the indents), points
        std::vector<double> tabs;           // the paragraph's tab stops, points from the text's left
        std::vector<CharLayout> characters; // without the break characters
    };

    // Message shown the first time text cannot be laid out for want of a target.
    static constexpr int NoTargetMessageId = 2042;
    static constexpr const char* NoTargetMessage =
        "There was a problem setting text. Some or all of the text might not be displayed.";

    TextBlock();
    virtual ~TextBlock() = default;

    // Lays the RTF text out for a shape `width` internal units wide (the
    // caller has set vAlignment). A width that is not a finite number lays
    // out without wrapping and is kept as 0.
    virtual void Layout(std::string_view rtf, double width);
    virtual void Clear();

    // The wrap width in pixels at dpi for a width in internal units, less the
    // margin on each side: truncated, at least 1 pixel (each character then
    // has a line of its own), and 0 (no wrapping) for a width that is not a
    // finite number or is too large to matter.
    static int WrapWidthPixels(double width, double margin, int dpi);
    // A line's advance by its paragraph's line-spacing rule (spacing in twips,
    // or twentieths of a line for rule 5); 0 without a rule or for an unknown one.
    static double LineAdvance(bool hasRule, int rule, int spacing, double lineHeight);
    // The indent of a paragraph from its offset in twips: its size in points,
    // 36 when there is none.
    static double HangingIndent(bool hasOffset, int offset);

    // Where text is laid out: the horizontal resolution of the renderer's
    // target, or none when there is no target. Until the renderer installs
    // one, text is laid out at 96 dpi.
    static void SetTargetResolution(std::function<std::optional<int>()> resolution);
    // The resolution text is laid out at now (96 without a target), so that
    // the in-place editor breaks lines as the scene does.
    static int LayoutDpi();
    // Shows a message to the user; by default it is written to standard error.
    static void SetMessageHandler(std::function<void(int id, const std::string& text)> handler);

    double width = 0;
    double margin = 10.0;
    double height = 0;
    double maxFontSize = 0;
    std::vector<LineLayout> lines;
    bool isEmpty = true;
    VAlignment vAlignment;
    double textOffsetX = 0;
    double textOffsetY = 0;
};

} // namespace DmData
