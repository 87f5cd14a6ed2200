/*
 * Asks Fontconfig which installed font file best serves a requested face name, weight and slant,
 * and reports how far the result differs from the request. The name is first rewritten as UTF-8,
 * then used in the key of a cache shared by the whole process. On a miss, Match builds a pattern,
 * lets Fontconfig choose, and copies the answer out. Failures throw FontError and are not cached,
 * so the same request is tried again next time.
 */
#include "Platform/richtext/FontLookup.h"

#include "Platform/richtext/FontError.h"
#include "Platform/richtext/RtfEscape.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

namespace RichText {

namespace {

// Decodes each character and encodes it anew, so the cache key and Fontconfig see the same bytes.
// U+00E9, for example, becomes 0xC3 0xA9. The loop relies on DecodeUtf8Lenient moving pos forward.
std::string ToValidUtf8(const std::string& text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = DecodeUtf8Lenient(text, pos);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool SameFamily(const FcChar8* a, const std::string& b) {
    return FcStrCmpIgnoreCase(a, reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

struct Key {
    std::string face;
    int weight;
    bool italic;
    // Compares every field, because requests that differ in just one of them must not share a
    // cached match.
    bool operator<(const Key& o) const {
        return std::tie(face, weight, italic) < std::tie(o.face, o.weight, o.italic);
    }
};

class Matcher {
public:
    FontMatch Find(const FontRequest& request) {
        const std::string face = ToValidUtf8(request.faceName);
        const Key key{face, request.weight, request.italic};
        // Held through Match as well, so the configuration is loaded by one thread and a new
        // request is matched once.
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end())
            return it->second;
        FontMatch match = Match(face, request);
        cache_.emplace(key, match);
        return match;
    }

    ~Matcher() {
        if (config_)
            FcConfigDestroy(config_);
    }

private:
    // Loads the configuration on first use. After a failure config_ stays null, so the next call
    // tries again.
    FcConfig* Config() {
        if (!config_) {
            config_ = FcInitLoadConfigAndFonts();
            if (!config_)
                throw FontError("The font configuration could not be loaded.");
        }
        return config_;
    }

    FontMatch Match(const std::string& face, const FontRequest& request) {
        FcConfig* config = Config();
        FcPattern* pattern = FcPatternCreate();
        if (!face.empty())
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
        else
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        // Requests use the OpenType scale, where 400 is regular and 700 bold; Fontconfig has its
        // own scale, so weights are converted here and converted back below.
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.weight));
        FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Fontconfig expects both substitutions before matching: the first applies the configured
        // rules and aliases, the second fills in what is still unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!found)
            throw FontError("No font is installed that could stand in for \"" + request.faceName + "\".");

        FontMatch match;
        // The strings returned through this pointer belong to found, so each is copied into match
        // before found is destroyed.
        FcChar8* text = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &text) == FcResultMatch)
            match.file = reinterpret_cast<const char*>(text);
        int index = 0;
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch)
            match.index = index;
        // A font may list several family names, and a match with any of them, ignoring case,
        // counts as the requested family. An empty request accepts whatever sans-serif yields, so
        // it is not reported as substituted.
        bool sameFamily = face.empty();
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &text) == FcResultMatch; ++i) {
            if (i == 0)
                match.family = reinterpret_cast<const char*>(text);
            if (!face.empty() && SameFamily(text, face))
                sameFamily = true;
        }
        if (FcPatternGetString(found, FC_STYLE, 0, &text) == FcResultMatch)
            match.style = reinterpret_cast<const char*>(text);
        // Both variables keep their regular and upright defaults if the font does not state a
        // value.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        FcPatternDestroy(found);
        if (match.file.empty())
            throw FontError("No font file stands in for \"" + request.faceName + "\".");

        // From 600 up a weight counts as bold, and any slant other than roman as italic. A request
        // for 700 answered by a 400 font therefore sets syntheticBold, while one answered by a 600
        // font does not.
        match.bold = FcWeightToOpenType(weight) >= 600;
        match.italic = slant != FC_SLANT_ROMAN;
        match.substituted = !sameFamily;
        match.syntheticBold = request.weight >= 600 && !match.bold;
        match.syntheticItalic = request.italic && !match.italic;
        return match;
    }

    std::mutex mutex_;
    FcConfig* config_ = nullptr;
    std::map<Key, FontMatch> cache_;
};

Matcher& TheMatcher() {
    static Matcher matcher;
    return matcher;
}

} // namespace

FontMatch FontLookup::Find(const FontRequest& request) {
    return TheMatcher().Find(request);
}

} // namespace RichText
