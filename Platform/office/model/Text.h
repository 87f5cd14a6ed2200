#pragma once
#include "Platform/office/model/Formats.h"
#include "Platform/office/model/Shape.h"

#include <memory>
#include <string>
#include <vector>

namespace Office {

// A range of a shape's text. Positions count characters (code points);
// paragraphs are separated by "\r", line breaks inside a paragraph are "\v".
class TextRange {
public:
    enum class Unit { Whole, Paragraph, Line, Character };
    TextRange(std::shared_ptr<Shape> shape, int start, int length, Unit unit)
        : shape_(std::move(shape)), start_(start), length_(length), unit_(unit) {}
    static TextRange Whole(const std::shared_ptr<Shape>& shape);

    const std::shared_ptr<Shape>& GetShape() const { return shape_; }
    int Start() const { return start_; }
    int Length() const { return length_; }

    std::string Text() const;
    void SetText(const std::string& text);
    void Delete() { SetText({}); }
    int Count() const;
    // 1-based position and count within this range; -1 for all.
    TextRange Paragraphs(int start, int length) const;
    TextRange Lines(int start, int length) const;
    TextRange Characters(int start, int length) const;
    Box Bounds() const;

    // Font of the range (first run read, all runs written).
    std::string FontAttr(const char* name) const;
    void SetFontAttr(const char* name, const std::string& value);
    std::string FontName() const;
    void SetFontName(const std::string& name);
    ColorSlot FontColor() const;

    // Paragraph format of the first paragraph (read) or all (written).
    std::string ParaAttr(const char* name) const;
    void SetParaAttr(const char* name, const std::string& value);
    // "a:lnSpc", "a:spcBef", "a:spcAft": value and whether it counts lines.
    double Spacing(const char* name, bool& inLines) const;
    // Bullet of the first paragraph: the element (a:buNone, a:buChar...).
    pugi::xml_node Bullet(const char* which) const;
    void SetBulletType(int type);
    int BulletNumber() const;

private:
    struct Para {
        pugi::xml_node node;
        int start, length;
    };
    std::vector<Para> Paras() const;
    std::vector<std::pair<int, int>> Spans(bool lines) const;
    TextRange Units(bool lines, int start, int length) const;
    std::vector<pugi::xml_node> LevelChain(pugi::xml_node para) const;
    std::vector<pugi::xml_node> RunProps(bool create) const;
    std::vector<pugi::xml_node> ParaProps(bool create) const;

    std::shared_ptr<Shape> shape_;
    int start_, length_;
    Unit unit_;
};

} // namespace Office
