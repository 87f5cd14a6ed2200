#pragma once
#include "Server/model/base/FontHelpers.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace DmData {

// One font of laid-out text, with the metrics the renderer needs as ratios
// of the character size (they do not depend on it).
struct FontCacheEntry {
    int effects = 0; // bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;
    double descentRatio = 0;      // descent / ascent
    double strikeoutSize = 0;     // the ratios below are of the line height
    double strikeoutPosition = 0; // above the baseline
    double underlineSize = 0;
    double underlinePosition = 0; // negative below the baseline
    LOGFONT logFont;

    FontCacheEntry() = default;

    // Fills logFont from the fields above: weight 700 or 400, italic,
    // underline and strike-out from the effects, character set, pitch and
    // family, and the face name, cut to fit with its terminator.
    void ToLogFont();
    // Same effects, character set and face name (exact comparison).
    bool Matches(const FontCacheEntry& other) const;
};

// The fonts of all laid-out text of the process. Entries are appended, never
// changed or removed, and keep their address for the life of the process.
// The user-interface thread appends (GetCachedFontMetrics); the rendering
// thread reads entries by index while it draws. Every access to the
// container takes the mutex; an entry itself is immutable once appended, so
// a reference to it may be used without the lock.
class FontCache {
public:
    static FontCache& Instance();

    // The index of the first entry that matches `entry`, whose stored fields
    // and metrics are copied into it; a new entry, measured once, when none
    // matches. A font that cannot be measured keeps the ratios it came with.
    int GetCachedFontMetrics(FontCacheEntry& entry);

    // The entry at an index; null for an index that does not exist.
    const FontCacheEntry* Get(int index) const;
    int Count() const;

private:
    FontCache() = default;
    int Find(const FontCacheEntry& entry) const; // with mutex_ held

    mutable std::mutex mutex_;
    std::deque<FontCacheEntry> entries_; // appending keeps references valid
};

// FontCache::Instance().GetCachedFontMetrics(entry).
int GetCachedFontMetrics(FontCacheEntry& entry);

} // namespace DmData
