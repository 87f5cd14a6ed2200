#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Desktop {

// Clipboard formats are named. Plain text is UTF-8.
inline constexpr std::string_view PlainTextFormat = "Text";
inline constexpr std::string_view RichTextFormat = "Rich Text Format";

// The system clipboard: data of several named formats at once.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Puts data under a format. With emptyFirst every other format is
    // dropped, otherwise the format is added to what is there. False when
    // the clipboard did not take the data.
    virtual bool Put(std::string_view format, std::string_view data, bool emptyFirst) = 0;
    // The data of a format; none when the clipboard holds no such data.
    virtual std::optional<std::string> Get(std::string_view format) const = 0;
    virtual bool Has(std::string_view format) const = 0;
    virtual void Clear() = 0;
};

// A clipboard inside the process.
class MemoryClipboard : public Clipboard {
public:
    bool Put(std::string_view format, std::string_view data, bool emptyFirst) override;
    std::optional<std::string> Get(std::string_view format) const override;
    bool Has(std::string_view format) const override;
    void Clear() override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> data_;
};

// The clipboard the program uses: the installed desktop back end's while
// it has one (DesktopBackend); otherwise (no display, the offscreen
// platform, no back end) a clipboard that the user's processes share
// through a folder (SharedClipboard). Use from the user-interface thread.
Clipboard& SystemClipboard();

// Replaces the system clipboard (tests); null restores the default.
void SetSystemClipboard(Clipboard* clipboard);

// The MIME type under which the desktop clipboard carries a format.
std::string MimeTypeOfFormat(std::string_view format);

} // namespace Desktop
