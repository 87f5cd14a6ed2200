#pragma once
#include "Panel/core/ChartGalleryItems.h"
#include "Panel/core/ThumbnailStripModel.h"

#include <QScrollArea>

#include <optional>
#include <vector>

class QToolButton;

namespace DioramixPanel {

// A strip of chart thumbnails: one level of the template tree as picture
// buttons with captions and rich tooltips. A click reports the button's
// name text; the frame asks which template it stands for.
class ChartGallery : public QScrollArea {
    Q_OBJECT
public:
    // Cells of 168 x 126 pixels, no margin, as the chart panes show them.
    static constexpr int CellWidth = 168;
    static constexpr int CellHeight = 126;

    explicit ChartGallery(QWidget* parent = nullptr);

    ChartGalleryItems& Items() { return items_; }
    // Rebuilds the buttons from the items; pictures from `folder`.
    void Populate(const std::string& folder);
    std::optional<ChartTemplate> GetTemplateForButton(const std::string& nameText) const {
        return items_.GetTemplateForButton(nameText);
    }
    const ThumbnailStripModel& Strip() const { return strip_; }
    QToolButton* ButtonAt(int index) const;

    // A rich tooltip text shown as the toolkit's rich text.
    static QString RtfToHtml(const std::string& rtf);

signals:
    void ButtonClicked(const QString& nameText);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    ChartGalleryItems items_;
    ThumbnailStripModel strip_;
    std::vector<QToolButton*> buttons_;
};

} // namespace DioramixPanel
