#pragma once
#include "Platform/desktop/Clipboard.h"

namespace Desktop {

// The desktop's clipboard through Qt; needs a QGuiApplication. Formats
// travel under their MIME types (MimeTypeOfFormat), plain text as text.
class QtClipboard : public Clipboard {
public:
    bool Put(std::string_view format, std::string_view data, bool emptyFirst) override;
    std::optional<std::string> Get(std::string_view format) const override;
    bool Has(std::string_view format) const override;
    void Clear() override;
};

// The process's Qt clipboard.
Clipboard& DesktopClipboard();
// Whether a QGuiApplication runs on a platform whose clipboard other
// processes share (not the offscreen or minimal ones).
bool HasDesktopClipboard();

} // namespace Desktop
