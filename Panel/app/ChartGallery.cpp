#include "Panel/app/ChartGallery.h"

namespace DioramixPanel {

ChartGallery::ChartGallery(QWidget* parent) : CThumbNailControl(parent) {
    setObjectName("ChartGallery");
    InitLayout(CellWidth, CellHeight, 0.0f);
    connect(this, &CThumbNailControl::LeftClicked, this, [this](CThumbnailButton* button) {
        // Told once the button's own event is over: what the click leads to
        // may take the buttons away.
        const QString name = button->GetNameText();
        QMetaObject::invokeMethod(
            this, [this, name] { emit ThumbnailClicked(name); }, Qt::QueuedConnection);
    });
}

void ChartGallery::Populate(const std::string& folder) {
    RemoveAllButtons();
    for (const ChartGalleryItems::Button& b : items_.Populate(folder))
        AddButton(QString::fromStdString(b.picturePath), QString::fromStdString(b.toolTip),
                  QString::fromStdString(b.nameText), QString::fromStdString(b.caption));
}

} // namespace DioramixPanel
