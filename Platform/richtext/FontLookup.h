#pragma once
#include <string>

namespace RichText {

// What a caller asks for: a face name as rich text and font descriptions
// carry it, a weight (400 normal, 700 bold) and an italic flag.
struct FontRequest {
    std::string faceName;
    int weight = 400;
    bool italic = false;

    bool operator==(const FontRequest&) const = default;
};

// The font file that serves a request.
struct FontMatch {
    std::string file;
    int index = 0; // face index inside the file
    std::string family;
    std::string style;
    bool bold = false;   // the face itself is bold (weight of 600 or more)
    bool italic = false; // the face itself is italic or oblique
    // The matched family is not the requested one: the font is missing and
    // another stands in for it (metric-compatible aliases such as Arial ->
    // Liberation Sans count as substitutes too). Callers that warn about
    // missing fonts use this.
    bool substituted = false;
    // The request asked for bold or italic that the face lacks.
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Finds fonts through fontconfig, applying its substitution rules. Results
// are cached per request; safe to call from any thread.
class FontLookup {
public:
    // The best installed font for the request. An empty face name gives the
    // default sans-serif font. Throws FontError when fontconfig cannot be
    // initialised or knows no font at all.
    static FontMatch Find(const FontRequest& request);
};

} // namespace RichText
