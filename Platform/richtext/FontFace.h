#pragma once
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct FT_FaceRec_;

namespace RichText {

class FreeTypeLibrary;

// The metrics of a face in its own design units (y up, descents negative
// where the font tables store them so). Read once when the face is opened.
struct DesignMetrics {
    int unitsPerEm = 0;
    // OS/2 Windows metrics: the clipping box GDI uses for the text metrics.
    int winAscent = 0;
    int winDescent = 0; // positive below the baseline
    // OS/2 typographic metrics: what the outline metrics report.
    int typoAscender = 0;
    int typoDescender = 0; // negative below the baseline
    int typoLineGap = 0;
    // Horizontal header metrics.
    int hheaAscender = 0;
    int hheaDescender = 0; // negative below the baseline
    int hheaLineGap = 0;
    int maxAdvance = 0;
    int averageCharWidth = 0;
    int strikeoutSize = 0;
    int strikeoutPosition = 0; // above the baseline
    int underlineSize = 0;     // as the post table stores it
    int underlinePosition = 0; // top of the underline, negative below the baseline
    int xHeight = 0;
    int capHeight = 0;
    int weightClass = 400;
    bool hasOs2 = false; // false: the OS/2 values above are derived from the other tables
};

// One face of one font file, opened through FreeType and shared by every user
// in the process (see FaceCache). The design metrics and the advances of
// U+0000 to U+00FF are read when the face is opened and are immutable, so
// reading them needs no lock; everything else that touches the FreeType face
// goes through Lock.
class FontFace {
public:
    FontFace(std::shared_ptr<FreeTypeLibrary> library, FT_FaceRec_* face, std::string file, int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& File() const { return file_; }
    int Index() const { return index_; }
    const std::string& Family() const { return family_; }
    const std::string& Style() const { return style_; }
    const DesignMetrics& Design() const { return design_; }

    // Horizontal advance of a character in design units, without kerning; a
    // character the face lacks takes the advance of its missing-glyph mark.
    // Safe from any thread.
    int AdvanceUnits(char32_t c) const;
    // Whether the face has a glyph for the character.
    bool HasGlyph(char32_t c) const;

    // Exclusive use of the FreeType face (sizes, glyph loading, outlines).
    // FreeType faces are not safe for concurrent use; hold the lock for the
    // whole operation.
    class Lock {
    public:
        explicit Lock(const FontFace& face) : face_(face), lock_(face.mutex_) {}
        FT_FaceRec_* Get() const { return face_.face_; }

    private:
        const FontFace& face_;
        std::unique_lock<std::mutex> lock_;
    };

private:
    int LoadAdvance(char32_t c) const; // with mutex_ held

    std::shared_ptr<FreeTypeLibrary> library_;
    FT_FaceRec_* face_;
    std::string file_;
    int index_;
    std::string family_;
    std::string style_;
    DesignMetrics design_;
    std::array<int, 256> latin1_{};
    mutable std::mutex mutex_;
    mutable std::unordered_map<char32_t, int> others_;
};

} // namespace RichText
