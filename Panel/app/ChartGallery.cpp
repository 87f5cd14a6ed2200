#include "Panel/app/ChartGallery.h"

#include "Platform/richtext/RtfReader.h"

#include <algorithm>

#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>

namespace DioramixPanel {

ChartGallery::ChartGallery(QWidget* parent) : QScrollArea(parent) {
    setObjectName("ChartGallery");
    setWidget(new QWidget(this));
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumHeight(CellHeight + ThumbnailStripModel::CaptionHeight + 2 * ThumbnailStripModel::Gap);
    strip_.InitLayout(CellWidth, CellHeight, 0.0f, viewport()->width());
}

QString ChartGallery::RtfToHtml(const std::string& rtf) {
    QString html;
    const RichText::Document doc = RichText::ReadRtf(rtf);
    for (const RichText::Paragraph& p : doc.Paragraphs()) {
        for (const RichText::Run& run : p.runs) {
            QString text = QString::fromStdString(run.text).toHtmlEscaped();
            const auto& f = run.format;
            if (f.dwEffects & RichText::CFE_BOLD)
                text = "<b>" + text + "</b>";
            if (!(f.dwEffects & RichText::CFE_AUTOCOLOR)) {
                const unsigned c = f.crTextColor;
                text = QString("<span style=\"color:#%1%2%3\">")
                           .arg(c & 0xFF, 2, 16, QChar('0'))
                           .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
                           .arg((c >> 16) & 0xFF, 2, 16, QChar('0')) +
                       text + "</span>";
            }
            html += text;
        }
    }
    return "<html>" + html.trimmed() + "</html>";
}

void ChartGallery::Populate(const std::string& folder) {
    for (QToolButton* b : buttons_)
        delete b;
    buttons_.clear();
    strip_.InitLayout(CellWidth, CellHeight, 0.0f, viewport()->width());
    for (const ChartGalleryItems::Button& b : items_.Populate(folder)) {
        auto* button = new QToolButton(widget());
        button->setObjectName(QString::fromStdString("chart-" + b.nameText));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setIconSize(QSize(CellWidth, CellHeight));
        button->setFixedSize(strip_.ButtonWidth(), strip_.ButtonHeight() + 4);
        QPixmap picture(QString::fromStdString(b.picturePath));
        button->setIcon(QIcon(picture));
        button->setText(QString::fromStdString(b.caption));
        button->setToolTip(RtfToHtml(b.toolTip));
        const QString name = QString::fromStdString(b.nameText);
        connect(button, &QToolButton::clicked, this, [this, name] { emit ButtonClicked(name); });
        button->show();
        buttons_.push_back(button);
        strip_.AddButton({b.nameText, b.caption, b.picturePath, false});
    }
    Arrange();
}

QToolButton* ChartGallery::ButtonAt(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(index)]
                                                                   : nullptr;
}

void ChartGallery::Arrange() {
    strip_.Relayout(viewport()->width(), viewport()->height());
    int bottom = 0, right = 0;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const auto p = strip_.ButtonPosition(static_cast<int>(i));
        // The strip places the buttons unscrolled; the scroll area scrolls.
        buttons_[i]->move(p.x, p.y);
        bottom = std::max(bottom, buttons_[i]->geometry().bottom() + 1);
        right = std::max(right, buttons_[i]->geometry().right() + 1);
    }
    widget()->resize(std::max(right, viewport()->width()), bottom + ThumbnailStripModel::Gap);
}

void ChartGallery::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    Arrange();
}

} // namespace DioramixPanel
