/*
 * Carries the clipboard interface over to Qt's clipboard. Plain text goes through Qt's text calls,
 * so it is exchanged as ordinary text with other programs; other formats go as raw bytes under
 * their MIME type. Put, Get and Has must use the same mapping, or data put here would not be found
 * again.
 */
#include "Platform/desktop/qt/QtClipboard.h"

#include "Platform/desktop/qt/QtPresence.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace Desktop {

bool QtClipboard::Put(std::string_view format, std::string_view data, bool emptyFirst) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb)
        return false;
    auto md = std::make_unique<QMimeData>();
    if (!emptyFirst) {
        // setMimeData replaces the whole content, so adding a format means copying the present
        // ones first. The new data is set after them and thus wins over an old entry of the same
        // type.
        if (const QMimeData* old = cb->mimeData())
            for (const QString& f : old->formats())
                md->setData(f, old->data(f));
    }
    const QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
    if (format == PlainTextFormat)
        md->setText(QString::fromUtf8(bytes));
    else
        md->setData(QString::fromStdString(MimeTypeOfFormat(format)), bytes);
    // The clipboard takes ownership of the object, hence the release.
    cb->setMimeData(md.release());
    return true;
}

std::optional<std::string> QtClipboard::Get(std::string_view format) const {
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
    // Tested first because data gives an empty array for an absent format, which would look like
    // empty data.
    if (!md->hasFormat(mime))
        return std::nullopt;
    return md->data(mime).toStdString();
}

bool QtClipboard::Has(std::string_view format) const {
    QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* md = cb ? cb->mimeData() : nullptr;
    if (!md)
        return false;
    if (format == PlainTextFormat)
        return md->hasText();
    return md->hasFormat(QString::fromStdString(MimeTypeOfFormat(format)));
}

void QtClipboard::Clear() {
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->clear();
}

Clipboard& DesktopClipboard() {
    static QtClipboard qt;
    return qt;
}

bool HasDesktopClipboard() {
    // Comes first, so the platform's name is asked for only while an application runs.
    if (!GuiApplicationRunning())
        return false;
    // These platforms keep the clipboard inside the process.
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal" && platform != "minimalegl";
}

} // namespace Desktop
