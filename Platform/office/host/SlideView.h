#pragma once
#include "Platform/office/model/Application.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Office {

// The slide (or the master) a document window shows, drawn by the
// rasteriser at a zoom that fits the widget, with the selection marked.
// A click selects the shape under the pointer (Shift adds it), a click on
// nothing clears the selection, a double-click raises the program's
// before-double-click event. Keeps the window's screen mapping (origin and
// zoom) true to where the slide stands on the screen.
class SlideView : public QWidget {
public:
    SlideView(std::shared_ptr<Application> app, std::shared_ptr<DocumentWindow> window,
              QWidget* parent = nullptr);

    // Draws again when the slide, its content, the view or the size changed
    // since the last picture; `force` draws in any case.
    void Refresh(bool force = false);
    // Sets the window's screen mapping from where the slide is drawn.
    void UpdateMapping();
    // The slide's rectangle in the widget (pixels).
    QRectF SlideRect() const;
    // The shape drawn at a point of the widget, the topmost; null for none.
    std::shared_ptr<Shape> ShapeAt(QPointF point) const;
    // How long the last picture took to draw, in milliseconds.
    double LastDrawMs() const { return lastDrawMs_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<SlideBase> Shown() const;
    double PixelsPerPoint() const;
    // The shapes the selection marks, by identity; empty for a selection
    // that is not of shapes.
    std::vector<const Shape*> MarkedShapes() const;

    std::shared_ptr<Application> app_;
    std::shared_ptr<DocumentWindow> window_;
    QImage picture_;
    // What the picture shows.
    std::shared_ptr<SlideBase> drawnSlide_;
    std::uint64_t drawnRevision_ = ~0ull;
    QSize drawnSize_;
    // What the last paint marked.
    std::vector<const Shape*> paintedMarks_;
    double lastDrawMs_ = 0;
};

} // namespace Office
