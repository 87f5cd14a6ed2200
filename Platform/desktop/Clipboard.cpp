/*
 * Holds the in-process clipboard and picks the one the program uses. SystemClipboard decides anew
 * at each call: the replacement first, then the back end's clipboard, then the shared folder. The
 * replacement is kept as a bare pointer, so its owner must keep it alive until another is set.
 */
#include "Platform/desktop/Clipboard.h"

#include "Platform/desktop/DesktopBackend.h"
#include "Platform/desktop/SharedClipboard.h"

#include <atomic>
#include <cctype>

namespace Desktop {

bool MemoryClipboard::Put(std::string_view format, std::string_view data, bool emptyFirst) {
    std::lock_guard lock(mutex_);
    if (emptyFirst)
        data_.clear();
    data_.insert_or_assign(std::string(format), std::string(data));
    return true;
}

std::optional<std::string> MemoryClipboard::Get(std::string_view format) const {
    std::lock_guard lock(mutex_);
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto it = data_.find(format);
    if (it == data_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryClipboard::Has(std::string_view format) const {
    std::lock_guard lock(mutex_);
    return data_.find(format) != data_.end();
}

void MemoryClipboard::Clear() {
    std::lock_guard lock(mutex_);
    data_.clear();
}

std::string MimeTypeOfFormat(std::string_view format) {
    if (format == PlainTextFormat)
        return "text/plain";
    if (format == RichTextFormat)
        return "text/rtf";
    // Letters and digits are lowered and everything else becomes a dash: "My Format" gives
    // "application/x-my-format".
    std::string mime = "application/x-";
    for (const char ch : format) {
        // The character functions are undefined for negative values, which a plain char may have.
        const auto c = static_cast<unsigned char>(ch);
        mime += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '-';
    }
    return mime;
}

namespace {

std::atomic<Clipboard*> replacement{nullptr};

} // namespace

Clipboard& SystemClipboard() {
    if (Clipboard* c = replacement.load())
        return *c;
    if (DesktopBackend* backend = GetDesktopBackend())
        if (Clipboard* desktop = backend->GetClipboard())
            return *desktop;
    // Built on first need, so the folder is chosen once and then kept.
    static SharedClipboard shared(SharedClipboard::DefaultFolder());
    return shared;
}

void SetSystemClipboard(Clipboard* clipboard) {
    replacement.store(clipboard);
}

} // namespace Desktop
