/*
 * Shows a scrolling grid of picture buttons and turns mouse, wheel and key input into changes of a
 * ThumbnailStripModel, which holds the names, captions, selection, focus, positions and scroll
 * values. The strip's handlers change the model first; SyncFromModel then copies its scroll values
 * to the Qt bars and its positions to the button widgets. A button looks up its own state in the
 * model by index, so buttons_ and the model's list must stay in the same order. InitLayout has to
 * run before AddButton, which takes the button size and picture place from the model.
 */
#include "Panel/app/CThumbNailControl.h"

#include "Panel/app/CRichToolTipCtrl.h"
#include "Panel/core/RichTip.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace DioramixPanel {

namespace {

// The size is in pixels, not points, so captions keep their height whatever the screen's DPI.
QFont CaptionFont() {
    QFont font("MS Sans Serif");
    font.setPixelSize(14);
    return font;
}

} // namespace

// --- the button -------------------------------------------------------------

CThumbnailButton::CThumbnailButton(CThumbNailControl& strip, int index, const QString& picturePath,
                                   const ThumbnailPicture& picture)
    : QWidget(&strip), strip_(strip), index_(index), place_(picture) {
    // Without tracking, move events come only while a mouse button is held, and the tip would not
    // open on a plain hover.
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so paintEvent must fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only JPEG and PNG pictures are shown; others leave the button blank.
    const QString suffix = QFileInfo(picturePath).suffix().toLower();
    if ((suffix == "jpg" || suffix == "png") && picture.width > 0 && picture.height > 0) {
        // Scaled once here so that painting is a plain copy. The aspect ratio is ignored: the
        // picture fills its place exactly. If loading fails, picture_ stays null and the button is
        // blank.
        QImage image(picturePath);
        if (!image.isNull())
            picture_ =
                image.scaled(picture.width, picture.height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
}

QString CThumbnailButton::GetNameText() const {
    return QString::fromStdString(strip_.Model().Buttons().at(static_cast<size_t>(index_)).nameText);
}

bool CThumbnailButton::IsSelected() const {
    return strip_.Model().Buttons().at(static_cast<size_t>(index_)).selected;
}

// The model can only toggle, so the present state is compared first; selecting a selected button
// again leaves it selected.
void CThumbnailButton::SetSelected(bool selected) {
    if (IsSelected() != selected)
        strip_.Model().ToggleSelected(index_);
    update();
}

void CThumbnailButton::SetCaptionCentred(bool centred) {
    captionCentred_ = centred;
    update();
}

// Clearing hover_ lets the next mouse move open the tip again.
void CThumbnailButton::EndHover() {
    hover_ = false;
    strip_.ToolTip().HideTip();
    update();
}

void CThumbnailButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool selected = IsSelected();
    const QColor background = selected ? QColor(242, 109, 44) : Qt::white;
    painter.fillRect(rect(), background);
    // Without a picture the caption and frame are left out too; only the background shows the
    // selection.
    if (picture_.isNull())
        return;
    if (!selected && place_.left != 0) {
        painter.setPen(QColor(150, 150, 150));
        // A one-pixel pen draws one pixel beyond the rectangle's size, so it is shrunk: a button
        // 100 wide gets its right edge at column 99, its last.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.drawImage(place_.left, place_.top, picture_);
    painter.setFont(CaptionFont());
    painter.setPen(Qt::black);
    // The caption starts 2 pixels below the picture: top 5 and height 90 put it at 97.
    const int top = place_.top + place_.height + 2;
    const QRect caption(place_.left, top, place_.width, painter.fontMetrics().height());
    const std::string& text = strip_.Model().Buttons().at(static_cast<size_t>(index_)).caption;
    painter.drawText(caption, (captionCentred_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop,
                     QString::fromStdString(text));
}

void CThumbnailButton::mousePressEvent(QMouseEvent* event) {
    strip_.ToolTip().HideTip();
    // Keys are handled by the strip, not the button, so the strip takes the focus.
    strip_.setFocus();
    if (event->button() == Qt::LeftButton) {
        SetSelected(!IsSelected());
        strip_.SetFocusedButton(index_);
        // Sent last, so that a receiver already finds the new selection and focus in the model.
        strip_.ButtonClicked(this, true);
    } else if (event->button() == Qt::RightButton) {
        strip_.ButtonClicked(this, false); // the selection stays
    }
}

void CThumbnailButton::mouseMoveEvent(QMouseEvent* event) {
    const QString text = strip_.ToolTip().ToolText(this);
    if (text.isEmpty())
        return;
    // 4 pixels right of and 24 below the pointer: a button at screen (200, 300) with the mouse at
    // (10, 10) inside it gives (214, 334). ShowTip runs only on the first move of a hover; later
    // moves just shift the tip.
    const QPoint at = mapToGlobal(QPoint(0, 0)) + event->position().toPoint() + QPoint(4, 24);
    if (!hover_) {
        hover_ = true;
        strip_.ToolTip().ShowTip(text, event->globalPosition().toPoint());
    }
    strip_.ToolTip().SetWindowPosOnScreen(at.x(), at.y());
}

// Qt's default handler would pass this on to mousePressEvent, and the second press would toggle
// the selection back.
void CThumbnailButton::mouseDoubleClickEvent(QMouseEvent*) {
    strip_.setFocus();
}

void CThumbnailButton::leaveEvent(QEvent*) {
    hover_ = false;
    strip_.ToolTip().HideTip();
}

// --- the strip --------------------------------------------------------------

CThumbNailControl::CThumbNailControl(QWidget* parent)
    : QWidget(parent), hbar_(new QScrollBar(Qt::Horizontal, this)), vbar_(new QScrollBar(Qt::Vertical, this)),
      tip_(new CRichToolTipCtrl(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hbar_->hide();
    vbar_->hide();
    // Setting a bar's range or value in SyncFromModel also emits valueChanged. The syncing_ test
    // keeps those from going back into the model while it is being copied; only the user's
    // scrolling gets through.
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_)
            return;
        model_.ScrollHorizontalTo(value);
        SyncFromModel();
    });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_)
            return;
        model_.ScrollVerticalTo(value);
        SyncFromModel();
    });
}

QRect CThumbNailControl::ClientRect() const {
    QRect r = rect();
    // isVisibleTo also answers true for a bar shown in a strip that is itself still hidden, so the
    // layout is right before the first show. A strip 200 wide with a 16-pixel bar leaves 184.
    if (vbar_->isVisibleTo(this))
        r.setRight(r.right() - vbar_->sizeHint().width());
    if (hbar_->isVisibleTo(this))
        r.setBottom(r.bottom() - hbar_->sizeHint().height());
    return r;
}

void CThumbNailControl::InitLayout(int cellWidth, int cellHeight, float margin) {
    for (CThumbnailButton* b : buttons_)
        delete b;
    buttons_.clear();
    model_.InitLayout(cellWidth, cellHeight, margin, ClientRect().width());
}

// The strip owns the returned button; RemoveAllButtons and InitLayout delete it, so callers must
// not keep the pointer beyond those calls.
CThumbnailButton* CThumbNailControl::AddButton(const QString& picturePath, const QString& tooltip,
                                               const QString& nameText, const QString& caption) {
    update();
    // Taken before the push, so it equals the button's place in buttons_.
    const int index = static_cast<int>(buttons_.size());
    auto* button = new CThumbnailButton(*this, index, picturePath, model_.Picture());
    button->resize(model_.ButtonWidth(), model_.ButtonHeight());
    button->show();
    buttons_.push_back(button);
    model_.AddButton({nameText.toStdString(), caption.toStdString(), picturePath.toStdString()});
    if (!tooltip.isEmpty())
        tip_->AddTool(button, tooltip);
    SyncFromModel();
    return button;
}

// Must not be called directly from a LeftClicked or RightClicked handler: these signals are sent
// from inside the button's mouse event, and the button would be destroyed while still handling it.
void CThumbNailControl::RemoveAllButtons() {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        delete *it;
    buttons_.clear();
    model_.RemoveAllButtons();
    SyncFromModel();
    // Paints at once instead of waiting for the event loop, so the emptied strip shows even if
    // long work follows.
    repaint();
}

void CThumbNailControl::ArrangeButtons() {
    model_.ArrangeButtons();
    SyncFromModel();
}

void CThumbNailControl::UpdateScrollBars() {
    model_.UpdateScrollBars();
    SyncFromModel();
}

void CThumbNailControl::Relayout() {
    // The bars take their room first; the buttons lie in what is left.
    model_.Relayout(ClientRect().width(), ClientRect().height());
    // Showing or hiding a bar changes ClientRect, so the model is laid out again: a strip 400 wide
    // that gains a 16-pixel vertical bar is laid out at 400, then at 384.
    PlaceScrollBars();
    model_.Relayout(ClientRect().width(), ClientRect().height());
    SyncFromModel();
}

void CThumbNailControl::SetFocusedButton(int index) {
    const int before = model_.FocusedIndex();
    model_.SetFocusedButton(index);
    // Only the button losing the focus and the one gaining it are redrawn. The range test covers
    // an index that stands for no button.
    for (const int i : {before, model_.FocusedIndex()})
        if (i >= 0 && i < ButtonCount())
            buttons_[static_cast<size_t>(i)]->update();
}

void CThumbNailControl::ClearSelection() {
    model_.ClearSelection();
    SyncFromModel();
    // SyncFromModel only moves buttons, so a change of selection needs its own redraw.
    for (CThumbnailButton* b : buttons_)
        b->update();
}

void CThumbNailControl::ButtonClicked(CThumbnailButton* button, bool left) {
    if (left)
        emit LeftClicked(button);
    else
        emit RightClicked(button);
}

// When both bars show, each stops short of the shared corner. In a 300 by 200 strip with 16-pixel
// bars, the vertical one is 184 high and the horizontal one 284 wide.
void CThumbNailControl::PlaceScrollBars() {
    const ThumbnailStripModel::ScrollBar& h = model_.Horizontal();
    const ThumbnailStripModel::ScrollBar& v = model_.Vertical();
    vbar_->setVisible(v.shown);
    hbar_->setVisible(h.shown);
    const int vw = vbar_->sizeHint().width(), hh = hbar_->sizeHint().height();
    vbar_->setGeometry(width() - vw, 0, vw, height() - (h.shown ? hh : 0));
    hbar_->setGeometry(0, height() - hh, width() - (v.shown ? vw : 0), hh);
}

void CThumbNailControl::SyncFromModel() {
    syncing_ = true;
    const ThumbnailStripModel::ScrollBar& h = model_.Horizontal();
    const ThumbnailStripModel::ScrollBar& v = model_.Vertical();
    // The model's maximum includes the last page, while Qt's is the last value the bar can reach.
    // Minimum 0, maximum 999 and page 200 give 0 to 800; if the page exceeds the content, the
    // range shrinks to the minimum alone.
    hbar_->setRange(h.min, std::max(h.min, h.max - std::max(h.page - 1, 0)));
    hbar_->setPageStep(std::max(h.page, 1));
    hbar_->setValue(h.pos);
    vbar_->setRange(v.min, std::max(v.min, v.max - std::max(v.page - 1, 0)));
    vbar_->setPageStep(std::max(v.page, 1));
    vbar_->setValue(v.pos);
    syncing_ = false;
    PlaceScrollBars();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ThumbnailStripModel::Point p = model_.ButtonPosition(static_cast<int>(i));
        if (buttons_[i]->pos() != QPoint(p.x, p.y))
            buttons_[i]->move(p.x, p.y);
    }
}

void CThumbNailControl::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}

void CThumbNailControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void CThumbNailControl::wheelEvent(QWheelEvent* event) {
    // The delta is in eighths of a degree, 120 for a usual wheel notch. Accepting the event keeps
    // a surrounding scroll area from moving too.
    model_.Wheel(event->angleDelta().y());
    SyncFromModel();
    event->accept();
}

void CThumbNailControl::keyPressEvent(QKeyEvent* event) {
    using K = ThumbnailStripModel::Key;
    K key;
    switch (event->key()) {
    case Qt::Key_Space:
        key = K::Space;
        break;
    case Qt::Key_PageUp:
        key = K::PageUp;
        break;
    case Qt::Key_PageDown:
        key = K::PageDown;
        break;
    case Qt::Key_End:
        key = K::End;
        break;
    case Qt::Key_Home:
        key = K::Home;
        break;
    case Qt::Key_Left:
        key = K::Left;
        break;
    case Qt::Key_Up:
        key = K::Up;
        break;
    case Qt::Key_Right:
        key = K::Right;
        break;
    case Qt::Key_Down:
        key = K::Down;
        break;
    default:
        // The base class ignores the key, so a parent, such as a dialog waiting for Escape, can
        // still use it.
        QWidget::keyPressEvent(event);
        return;
    }
    model_.KeyDown(key);
    SyncFromModel();
    // A key may change the focus or selection of buttons that do not move, so all are redrawn.
    for (CThumbnailButton* b : buttons_)
        b->update();
    event->accept();
}

} // namespace DioramixPanel
