/*
 * Gives each distinct font of laid-out text a stable index and measures it once. A lookup runs
 * under the lock; on a miss the font is measured unlocked, looked up again and appended. Measuring
 * takes the face name from logFont while matching uses faceName, so ToLogFont has to run on an
 * entry before it is passed in.
 */
#include "Server/shapes/FontCache.h"

#include "Platform/richtext/FaceCache.h"
#include "Platform/richtext/FontError.h"
#include "Platform/richtext/FontLookup.h"
#include "Platform/richtext/ScaledFont.h"

#include <cstring>

namespace DmData {

namespace {

// Fonts are measured at one fixed em size, so the ratios do not depend on
// the character size.
constexpr int MeasuringHeight = 72;

// The length of the longest prefix of at most `limit` bytes that does not
// split a UTF-8 character.
size_t Utf8Prefix(const std::string& s, size_t limit) {
    // s[n] is the first byte left out; while it is a continuation byte, the cut would split a
    // character and moves back. For "aé" (3 bytes) and limit 2, s[2] is a continuation byte, so
    // the result is 1.
    if (s.size() <= limit)
        return s.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// Fills the ratios from the regular face, whatever the entry's effects are. Descent is negative
// below the baseline, so the line height is a - d + gap: ascent 60, descent -12 and gap 8 give 80,
// a descent ratio of 0.2, and 0.05 for an underline 4 thick. A height that is not positive leaves
// its ratios as they were.
void Measure(FontCacheEntry& entry) {
    const std::string face(entry.logFont.lfFaceName, strnlen(entry.logFont.lfFaceName, FaceNameSize));
    try {
        const RichText::FontMatch match = RichText::FontLookup::Find({face, 400, false});
        const RichText::ScaledFont font(RichText::FaceCache::Get(match.file, match.index), MeasuringHeight);
        const RichText::OutlineTextMetrics otm = font.GetOutlineTextMetrics();
        const double a = otm.ascent;
        const double d = otm.descent;
        const double l = a - d + otm.lineGap;
        if (a > 0)
            entry.descentRatio = -d / a;
        if (l > 0) {
            entry.strikeoutSize = otm.strikeoutSize / l;
            entry.strikeoutPosition = otm.strikeoutPosition / l;
            entry.underlineSize = otm.underscoreSize / l;
            entry.underlinePosition = otm.underscorePosition / l;
        }
    } catch (const RichText::FontError&) {
        // No outline font at all: the entry keeps its ratios.
    }
}

} // namespace

void FontCacheEntry::ToLogFont() {
    // Starts from a blank LOGFONT so that nothing from an earlier call remains.
    logFont = LOGFONT{};
    logFont.lfWeight = (effects & 1) ? 700 : 400;
    logFont.lfItalic = (effects & 2) ? 1 : 0;
    logFont.lfUnderline = (effects & 4) ? 1 : 0;
    logFont.lfStrikeOut = (effects & 8) ? 1 : 0;
    logFont.lfCharSet = charset;
    logFont.lfPitchAndFamily = pitchAndFamily;
    // One byte is held back for the terminator.
    const size_t n = Utf8Prefix(faceName, FaceNameSize - 1);
    std::memcpy(logFont.lfFaceName, faceName.data(), n);
    logFont.lfFaceName[n] = '\0';
}

// Pitch, family and ratios are not compared: fonts that differ only there share the first entry
// stored.
bool FontCacheEntry::Matches(const FontCacheEntry& other) const {
    return effects == other.effects && charset == other.charset && faceName == other.faceName;
}

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

int FontCache::Find(const FontCacheEntry& entry) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Matches(entry))
            return static_cast<int>(i);
    }
    return -1;
}

int FontCache::GetCachedFontMetrics(FontCacheEntry& entry) {
    {
        // This lock covers just the lookup and ends with the block.
        std::lock_guard lock(mutex_);
        if (const int k = Find(entry); k >= 0) {
            entry = entries_[k];
            return k;
        }
    }
    // Measure without holding readers up.
    FontCacheEntry measured = entry;
    // The measuring values are temporary; the caller's logFont is put back so that the stored
    // entry holds it unchanged.
    LOGFONT& lf = measured.logFont;
    const LOGFONT original = lf;
    lf.lfHeight = -MeasuringHeight;
    lf.lfWeight = 400;
    lf.lfItalic = 0;
    Measure(measured);
    lf = original;

    // The lock was free during measuring, so the lookup is repeated. If another thread won, its
    // entry is used and this measurement is dropped, which keeps one index per font.
    std::lock_guard lock(mutex_);
    if (const int k = Find(entry); k >= 0) { // appended meanwhile by another thread
        entry = entries_[k];
        return k;
    }
    entries_.push_back(measured);
    entry = measured;
    return static_cast<int>(entries_.size()) - 1;
}

// The pointer outlives the lock because appending to a deque does not move its elements.
const FontCacheEntry* FontCache::Get(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size())
        return nullptr;
    return &entries_[index];
}

int FontCache::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
}

int GetCachedFontMetrics(FontCacheEntry& entry) {
    return FontCache::Instance().GetCachedFontMetrics(entry);
}

} // namespace DmData
