#pragma once
#include "Panel/core/ThumbnailStripModel.h"

#include <QImage>
#include <QWidget>

class QScrollBar;

namespace DioramixPanel {

class CRichToolTipCtrl;
class CThumbNailControl;

// One picture of a strip with its caption; the strip keeps its selection.
class CThumbnailButton : public QWidget {
    Q_OBJECT
public:
    CThumbnailButton(CThumbNailControl& strip, int index, const QString& picturePath,
                     const ThumbnailPicture& picture);

    int Index() const { return index_; }
    QString GetNameText() const;
    bool IsSelected() const;
    void SetSelected(bool selected);
    bool IsCaptionCentred() const { return captionCentred_; }
    void SetCaptionCentred(bool centred);
    bool HasPicture() const { return !picture_.isNull(); }
    // Ends the hover: the tip goes.
    void EndHover();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CThumbNailControl& strip_;
    int index_;
    bool captionCentred_ = true, hover_ = false;
    ThumbnailPicture place_;
    QImage picture_;
};

// A scrolling grid of picture buttons in rows, left to right, with one
// focused and any selected; clicks go to the owner as signals.
class CThumbNailControl : public QWidget {
    Q_OBJECT
public:
    explicit CThumbNailControl(QWidget* parent = nullptr);

    // Called once before buttons are added: the cell's size and the share of
    // it left around the picture.
    void InitLayout(int cellWidth, int cellHeight, float margin);
    CThumbnailButton* AddButton(const QString& picturePath, const QString& tooltip, const QString& nameText,
                                const QString& caption);
    void RemoveAllButtons();
    void ArrangeButtons();
    void UpdateScrollBars();
    void Relayout();
    void SetFocusedButton(int index);
    void ClearSelection();
    std::vector<std::string> GetNameTexts() const { return model_.GetNameTexts(); }
    std::vector<std::string> GetSelectedNameTexts() const { return model_.GetSelectedNameTexts(); }

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    CThumbnailButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }
    const ThumbnailStripModel& Model() const { return model_; }
    ThumbnailStripModel& Model() { return model_; }
    CRichToolTipCtrl& ToolTip() { return *tip_; }
    QScrollBar& VerticalBar() { return *vbar_; }
    QScrollBar& HorizontalBar() { return *hbar_; }
    // The area the buttons lie in: the strip without its shown scroll bars.
    QRect ClientRect() const;

    // From the buttons.
    void ButtonClicked(CThumbnailButton* button, bool left);

signals:
    void LeftClicked(DioramixPanel::CThumbnailButton* button);
    void RightClicked(DioramixPanel::CThumbnailButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceScrollBars();
    void SyncFromModel();

    ThumbnailStripModel model_;
    std::vector<CThumbnailButton*> buttons_;
    QScrollBar* hbar_;
    QScrollBar* vbar_;
    CRichToolTipCtrl* tip_;
    bool syncing_ = false;
};

} // namespace DioramixPanel
