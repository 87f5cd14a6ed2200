#pragma once
#include "Panel/app/CThumbNailControl.h"
#include "Panel/core/ChartGalleryItems.h"

#include <optional>
#include <string>

namespace DioramixPanel {

// A strip of chart thumbnails: one level of the template tree as picture
// buttons with captions and rich tooltips. A click reports the button's
// name text; the frame asks which template it stands for.
class ChartGallery : public CThumbNailControl {
    Q_OBJECT
public:
    // Cells of 168 x 126 pixels, no margin, as the chart panes show them.
    static constexpr int CellWidth = 168;
    static constexpr int CellHeight = 126;

    explicit ChartGallery(QWidget* parent = nullptr);

    ChartGalleryItems& Items() { return items_; }
    const ChartGalleryItems& Items() const { return items_; }
    // Rebuilds the buttons from the items; pictures from `folder`.
    void Populate(const std::string& folder);
    std::optional<ChartTemplate> GetTemplateForButton(const std::string& nameText) const {
        return items_.GetTemplateForButton(nameText);
    }

signals:
    // After the click's own handling has ended: the receiver may refill
    // the gallery.
    void ThumbnailClicked(const QString& nameText);

private:
    ChartGalleryItems items_;
};

} // namespace DioramixPanel
