#include "Platform/desktop/Clipboard.h"

#include "Platform/desktop/QtPresence.h"
#include "Platform/desktop/SharedClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <atomic>
#include <cctype>
#include <memory>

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
    std::string mime = "application/x-";
    for (const char ch : format) {
        const auto c = static_cast<unsigned char>(ch);
        mime += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '-';
    }
    return mime;
}

namespace {

// The desktop clipboard through Qt.
class QtClipboard : public Clipboard {
public:
    bool Put(std::string_view format, std::string_view data, bool emptyFirst) override {
        QClipboard* cb = QGuiApplication::clipboard();
        if (!cb)
            return false;
        auto md = std::make_unique<QMimeData>();
        if (!emptyFirst) {
            if (const QMimeData* old = cb->mimeData())
                for (const QString& f : old->formats())
                    md->setData(f, old->data(f));
        }
        const QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
        if (format == PlainTextFormat)
            md->setText(QString::fromUtf8(bytes));
        else
            md->setData(QString::fromStdString(MimeTypeOfFormat(format)), bytes);
        cb->setMimeData(md.release());
        return true;
    }

    std::optional<std::string> Get(std::string_view format) const override {
        QClipboard* cb = QGuiApplication::clipboard();
        const QMimeData* md = cb ? cb->mimeData() : nullptr;
        if (!md)
            return std::nullopt;
        if (format == PlainTextFormat) {
            if (!md->hasText())
                return std::nullopt;
            return md->text().toStdString();
        }
        const QString mime = QString::fromStdString(MimeTypeOfFormat(format));
        if (!md->hasFormat(mime))
            return std::nullopt;
        return md->data(mime).toStdString();
    }

    bool Has(std::string_view format) const override {
        QClipboard* cb = QGuiApplication::clipboard();
        const QMimeData* md = cb ? cb->mimeData() : nullptr;
        if (!md)
            return false;
        if (format == PlainTextFormat)
            return md->hasText();
        return md->hasFormat(QString::fromStdString(MimeTypeOfFormat(format)));
    }

    void Clear() override {
        if (QClipboard* cb = QGuiApplication::clipboard())
            cb->clear();
    }
};

std::atomic<Clipboard*> replacement{nullptr};

} // namespace

Clipboard& DesktopClipboard() {
    static QtClipboard qt;
    return qt;
}

bool HasDesktopClipboard() {
    if (!GuiApplicationRunning())
        return false;
    // These platforms keep the clipboard inside the process.
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal" && platform != "minimalegl";
}

Clipboard& SystemClipboard() {
    if (Clipboard* c = replacement.load())
        return *c;
    if (HasDesktopClipboard())
        return DesktopClipboard();
    static SharedClipboard shared(SharedClipboard::DefaultFolder());
    return shared;
}

void SetSystemClipboard(Clipboard* clipboard) {
    replacement.store(clipboard);
}

} // namespace Desktop
