/*
 * Shows the slide or master of one document window, scaled to fit the widget, and turns mouse
 * clicks into selection changes. Refresh renders into a kept picture when the slide, the package
 * revision or the size has changed; paintEvent copies that picture and draws the selection over
 * it. Painting, hit testing and the mapping written back to the document window share one scale
 * and one rectangle, so a shape is hit where it is seen.
 */
#include "Platform/office/host/SlideView.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Shape.h"
#include "Platform/office/render/SlideRasterizer.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>

namespace Office {

namespace {
// Room around the slide, in pixels.
constexpr int Margin = 16;
// Screen pixels per point at zoom 1.
constexpr double PixelsPerPointAt100 = 96.0 / 72.0;
} // namespace

SlideView::SlideView(std::shared_ptr<Application> app, std::shared_ptr<DocumentWindow> window,
                     QWidget* parent)
    : QWidget(parent), app_(std::move(app)), window_(std::move(window)) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    // Qt no longer clears the background with this set, so paintEvent must fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::shared_ptr<SlideBase> SlideView::Shown() const {
    const auto& p = window_->presentation;
    if (!p || !p->IsAlive())
        return nullptr;
    // View type 2 is the master view, and the first master stands for it.
    if (window_->viewType == 2)
        return p->Masters().empty() ? nullptr : p->Masters().front();
    if (p->SlideCount() == 0)
        return nullptr;
    // An index left over from a longer presentation still shows something: 5 with 3 slides gives
    // slide 3. The empty case has returned above, as clamp needs its lower bound not to exceed the
    // upper.
    return p->SlideAt(std::clamp(window_->slideIndex, 1, p->SlideCount()));
}

double SlideView::PixelsPerPoint() const {
    const auto& p = window_->presentation;
    if (!p || !p->IsAlive())
        return 1;
    const double w = p->SlideWidth(), h = p->SlideHeight();
    if (w <= 0 || h <= 0)
        return 1;
    // The tighter direction decides. A 752 by 632 widget with a 720 by 540 slide allows 720 / 720
    // = 1 across and 600 / 540 = 1.11 down, so the scale is 1. The floor of 0.05 keeps it positive
    // in a widget smaller than its margins; ShapeAt divides by it.
    return std::max(0.05, std::min((width() - 2.0 * Margin) / w, (height() - 2.0 * Margin) / h));
}

QRectF SlideView::SlideRect() const {
    const auto& p = window_->presentation;
    if (!p || !p->IsAlive())
        return {};
    const double scale = PixelsPerPoint();
    const double w = p->SlideWidth() * scale, h = p->SlideHeight() * scale;
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

void SlideView::UpdateMapping() {
    const QRectF r = SlideRect();
    // Screen coordinates, so they go stale when the view moves or changes size; the event handlers
    // below call this again.
    const QPoint origin = mapToGlobal(r.topLeft().toPoint());
    window_->originX = origin.x();
    window_->originY = origin.y();
    // A scale of 2 pixels per point gives zoom 1.5.
    window_->zoom = PixelsPerPoint() / PixelsPerPointAt100;
    window_->shownOnScreen = true;
}

void SlideView::Refresh(bool force) {
    // Drawn when shown, at the size it is shown at.
    if (!isVisible())
        return;
    const auto slide = Shown();
    const std::uint64_t revision = slide ? window_->presentation->Pkg().Revision() : 0;
    // Counted in device pixels, so the picture stays sharp on a dense screen: 500 by 300 at ratio
    // 2 is rendered at 1000 by 600.
    const QSize size = SlideRect().size().toSize() * devicePixelRatio();
    if (!force && slide == drawnSlide_ && revision == drawnRevision_ && size == drawnSize_) {
        // Nothing to draw again; painted again only when the selection
        // changed (this runs often, also while nothing happens).
        if (MarkedShapes() != paintedMarks_)
            update();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    picture_ =
        slide && !size.isEmpty() ? SlideRasterizer::DrawSlide(*slide, size.width(), size.height()) : QImage();
    // Makes the painter show the picture at its logical size again; at ratio 2 it would otherwise
    // come out twice as large.
    picture_.setDevicePixelRatio(devicePixelRatio());
    lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // These three describe the picture just made and must change together with it, or the test
    // above would keep an outdated one.
    drawnSlide_ = slide;
    drawnRevision_ = revision;
    drawnSize_ = size;
    update();
}

std::vector<const Shape*> SlideView::MarkedShapes() const {
    std::vector<const Shape*> marked;
    if (window_->selectionType < 2)
        return marked;
    for (const auto& s : window_->selectedShapes)
        marked.push_back(s.get());
    return marked;
}

void SlideView::paintEvent(QPaintEvent*) {
    // Recorded before anything is drawn, so that Refresh can tell when the selection has changed
    // since this painting.
    paintedMarks_ = MarkedShapes();
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF r = SlideRect();
    if (!picture_.isNull())
        p.drawImage(r.topLeft(), picture_);
    // The selection: a frame around each selected shape.
    if (window_->selectionType < 2)
        return;
    const double scale = PixelsPerPoint();
    p.setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    for (const auto& s : window_->selectedShapes) {
        // Compared with the slide that was drawn, not the one now due, so that the frames match
        // the picture beneath them.
        if (!s->IsAlive() || &s->Owner() != drawnSlide_.get())
            continue;
        // At scale 2 a shape at left 10 and 50 wide spans 20 to 120 pixels from the slide's edge;
        // its frame lies 2 pixels outside, from 18 to 122.
        const Box b = s->GetBox();
        p.drawRect(
            QRectF(r.left() + b.left * scale, r.top() + b.top * scale, b.width * scale, b.height * scale)
                .adjusted(-2, -2, 2, 2));
    }
}

void SlideView::showEvent(QShowEvent*) {
    Refresh();
    UpdateMapping();
}

void SlideView::resizeEvent(QResizeEvent*) {
    Refresh();
    UpdateMapping();
}

void SlideView::moveEvent(QMoveEvent*) {
    UpdateMapping();
}

std::shared_ptr<Shape> SlideView::ShapeAt(QPointF point) const {
    const auto slide = Shown();
    if (!slide)
        return nullptr;
    const QRectF r = SlideRect();
    const double scale = PixelsPerPoint();
    // The reverse of the painting: with the slide's edge at 16 and scale 2, a pointer at 116 is at
    // 50 points.
    const double x = (point.x() - r.left()) / scale, y = (point.y() - r.top()) / scale;
    const auto shapes = slide->Shapes();
    // The front shape first.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const Box b = (*it)->GetBox();
        // A line may have no width or height: a few pixels around it count.
        const double slack = 3 / scale;
        // The slack is 3 pixels at any zoom, so 1.5 points at scale 2. Hidden shapes are passed
        // over, which lets a click reach the shape behind them.
        if ((*it)->Visible() && x >= b.left - slack && x <= b.left + b.width + slack && y >= b.top - slack &&
            y <= b.top + b.height + slack)
            return *it;
    }
    return nullptr;
}

void SlideView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const auto shape = ShapeAt(event->position());
    // A click beside the shapes clears the selection, also with Shift held, as this test comes
    // first.
    if (!shape)
        app_->Unselect(window_);
    else if (event->modifiers() & Qt::ShiftModifier)
        app_->Select(window_, {shape}, false);
    else
        app_->Select(window_, {shape}, true);
    update();
}

void SlideView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The press before it has selected what is under the pointer; the
    // listeners hear of that first.
    app_->events.Deliver();
    app_->events.WindowBeforeDoubleClick(window_);
    // The program's own action on a double-click (text editing, format
    // dialogs) is not part of this host: nothing else happens.
}

} // namespace Office
