/*
 * Draws and runs the special entries of menus and toolbars: colour buttons, line widths, arrow
 * styles and a colour grid, together with an orange theme for the main window. BarEntry handles
 * painting, hovering and clicks, while each kind of entry supplies its own Draw on top of the
 * shared background. A click triggers the entry's action and closes the menu around it. Line width
 * and arrow entries also write their state to a byte vector and read it back in the same order.
 * The theme works through a style sheet and an event filter that paints one gradient behind the
 * frame and its toolbars.
 */
#include "Platform/ui/CommandBarControls.h"

#include "Platform/ui/ColourPicker.h"

#include <QAction>
#include <QChildEvent>
#include <QGridLayout>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Ui {

namespace {

constexpr std::uint32_t Rgb(int r, int g, int b) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// The shift picks the channel: 0 for red, 8 for green, 16 for blue.
int Channel(std::uint32_t c, int shift) {
    return int(c >> shift & 0xFF);
}

// Writes the value's raw bytes in the machine's own byte order. The type decides how many bytes go
// out, so Take must read with a type of the same size.
template <typename T> void Put(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// When too few bytes remain, both the position and the value stay as they were. Copying with
// memcpy lets a value start at any offset, aligned or not.
template <typename T> bool Take(const std::vector<std::uint8_t>& in, std::size_t& at, T& value) {
    if (in.size() < at + sizeof value)
        return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

// A string as the archive writes it: a byte of length, or 0xFF and two
// bytes, or 0xFFFF and four bytes, then the characters.
void PutString(std::vector<std::uint8_t>& out, const QString& text) {
    // The length counts bytes in the local encoding, which can be more than the characters of the
    // text.
    const QByteArray bytes = text.toLocal8Bit();
    const auto n = std::uint32_t(bytes.size());
    // 0xFF and 0xFFFF are kept as marks for a longer form. A length of 254 takes one byte, and 300
    // is written as 0xFF and then 0x012C. 0xFFFE already goes to the four-byte form.
    if (n < 0xFF) {
        Put(out, std::uint8_t(n));
    } else if (n < 0xFFFE) {
        Put(out, std::uint8_t(0xFF));
        Put(out, std::uint16_t(n));
    } else {
        Put(out, std::uint8_t(0xFF));
        Put(out, std::uint16_t(0xFFFF));
        Put(out, n);
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The mirror of PutString. On false the text is unchanged, but the position may already stand past
// the length bytes, so a caller can't simply retry from there.
bool TakeString(const std::vector<std::uint8_t>& in, std::size_t& at, QString& text) {
    std::uint8_t small = 0;
    if (!Take(in, at, small))
        return false;
    std::uint32_t n = small;
    if (small == 0xFF) {
        std::uint16_t middle = 0;
        if (!Take(in, at, middle))
            return false;
        n = middle;
        // Only the mark 0xFFFF makes Take replace n with the four-byte length; any other value is
        // the length itself.
        if (middle == 0xFFFF && !Take(in, at, n))
            return false;
    }
    // The length comes from the data, so it is checked against what remains before any character
    // is read.
    if (in.size() < at + n)
        return false;
    text = QString::fromLocal8Bit(reinterpret_cast<const char*>(in.data() + at), qsizetype(n));
    at += n;
    return true;
}

// Greyed while the entry's action is disabled.
QColor TextColour(const BarEntry* entry) {
    // An entry without an action counts as enabled.
    const bool enabled = !entry->Action() || entry->Action()->isEnabled();
    return entry->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
}

} // namespace

// ---- entries -----------------------------------------------------------------------------------

BarEntry::BarEntry(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    setMouseTracking(true);
}

void BarEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter, rect());
}

void BarEntry::enterEvent(QEnterEvent*) {
    hot_ = true;
    update();
}

void BarEntry::leaveEvent(QEvent*) {
    hot_ = false;
    update();
}

void BarEntry::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the entry cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // A disabled entry swallows the click and leaves the menu open.
    if (action_ && !action_->isEnabled())
        return;
    if (action_)
        action_->trigger();
    // Only the nearest menu above the entry is closed here. An entry placed straight on a toolbar
    // finds none, and nothing closes.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
            break;
        }
}

// Hovering wins over the checked look, but only while the entry is enabled: a disabled checked
// entry stays yellow under the mouse. An entry that is neither checked nor hot paints nothing, so
// whatever lies behind it shows through.
void BarEntry::DrawBackground(QPainter& painter, const QRect& rect) const {
    const bool enabled = !action_ || action_->isEnabled();
    if (action_ && action_->isChecked() && !(hot_ && enabled)) {
        painter.fillRect(rect, ToQColor(CustomTheme::LightYellow));
        painter.setPen(ToQColor(CustomTheme::DarkBlue));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    } else if (hot_ && enabled) {
        painter.fillRect(rect, ToQColor(CustomTheme::Highlight));
        painter.setPen(ToQColor(CustomTheme::DarkBlue));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

ColorButtonEntry::ColorButtonEntry(const QString& caption, QWidget* parent) : BarEntry(caption, parent) {}

void ColorButtonEntry::SetColor(std::uint32_t rgb) {
    // The top byte is ignored in the comparison as in the stored value, so a difference there
    // causes no repaint.
    if ((rgb & 0xFFFFFF) == color_)
        return;
    color_ = rgb & 0xFFFFFF;
    update();
}

QSize ColorButtonEntry::sizeHint() const {
    return {148, std::max(22, fontMetrics().height() + 6)};
}

// The copy has no parent and belongs to the caller, but it is given the same action as the
// original, so both trigger and follow one action.
std::unique_ptr<BarEntry> ColorButtonEntry::Clone() const {
    auto copy = std::make_unique<ColorButtonEntry>(caption_);
    copy->SetAction(action_);
    copy->SetColor(color_);
    return copy;
}

void ColorButtonEntry::Draw(QPainter& painter, const QRect& rect) const {
    DrawBackground(painter, rect);
    painter.setPen(TextColour(this));
    painter.drawText(rect.adjusted(24, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     caption_);
    // A 12-pixel swatch from 5 to 17, framed in the shadow colour.
    const QRect swatch(rect.left() + 5, rect.top() + 5, 12, 12);
    painter.fillRect(swatch, ToQColor(color_));
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    // The outline runs one pixel outside the swatch, at offsets 4 and 17, and so covers none of
    // its 12 pixels.
    painter.drawRect(swatch.adjusted(-1, -1, 0, 0));
}

LineWidthEntry::LineWidthEntry(double width, QWidget* parent) : BarEntry({}, parent), width_(width) {}

LineWidthEntry::LineWidthEntry(const QString& caption, QWidget* parent) : BarEntry(caption, parent) {}

std::string LineWidthEntry::WidthText(double width) {
    char text[32];
    std::snprintf(text, sizeof text, "%2.2f pt", width);
    return text;
}

// The cast drops the fraction, so 0.25 gives 1 pixel, 1.5 gives 2 and 3.0 gives 4. The added one
// keeps thin lines visible.
int LineWidthEntry::BarThickness(double width) {
    return int(width) + 1;
}

QSize LineWidthEntry::sizeHint() const {
    return {160, std::max(16, fontMetrics().boundingRect(" ").height())};
}

std::unique_ptr<BarEntry> LineWidthEntry::Clone() const {
    auto copy = caption_.isEmpty() ? std::make_unique<LineWidthEntry>(width_)
                                   : std::make_unique<LineWidthEntry>(caption_);
    // The caption constructor takes no width, so it is copied separately; otherwise a captioned
    // copy would lose it.
    copy->width_ = width_;
    copy->SetAction(action_);
    return copy;
}

void LineWidthEntry::Draw(QPainter& painter, const QRect& rect) const {
    DrawBackground(painter, rect);
    const QRect text = rect.adjusted(2, 2, -2, -2);
    painter.setPen(TextColour(this));
    // A caption replaces both the width label and the bar.
    if (!caption_.isEmpty()) {
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption_);
        return;
    }
    const QString label = QString::fromStdString(WidthText(width_));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    const int thickness = BarThickness(width_);
    const int left = rect.left() + painter.fontMetrics().horizontalAdvance(label) + 8;
    // QRect::right() is the last pixel inside, so adding one gives the outer edge; the bar stops 3
    // pixels short of it.
    const int right = rect.right() + 1 - 3;
    // In a row from 0 to 21 the middle is 11; a 3 pt line is 4 pixels thick, starts at 9 and fills
    // rows 9 to 12.
    const int top = (rect.top() + rect.bottom() + 1) / 2 - thickness / 2;
    // A QRect made from two points includes both corners, hence the two subtractions of one.
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, top + thickness - 1)), TextColour(this));
}

void LineWidthEntry::Save(std::vector<std::uint8_t>& out) const {
    Put(out, width_);
    PutString(out, caption_);
}

// Reads in the order Save writes. Both values go to locals first, so data that ends early leaves
// the entry unchanged.
bool LineWidthEntry::Load(const std::vector<std::uint8_t>& in, std::size_t& at) {
    double width = 0;
    QString caption;
    if (!Take(in, at, width) || !TakeString(in, at, caption))
        return false;
    width_ = width;
    caption_ = caption;
    update();
    return true;
}

ArrowStyleEntry::ArrowStyleEntry(int beginStyle, int endStyle, QWidget* parent)
    : BarEntry({}, parent), begin_(beginStyle), end_(endStyle) {}

ArrowStyleEntry::ArrowStyleEntry(const QString& caption, QWidget* parent) : BarEntry(caption, parent) {}

QSize ArrowStyleEntry::sizeHint() const {
    // A begin style of 0 marks an entry that shows its caption instead of an arrow, so its height
    // follows the font. Draw and Clone make the same test.
    if (begin_ == 0)
        return {120, fontMetrics().height() + 8};
    return {120, 18};
}

std::unique_ptr<BarEntry> ArrowStyleEntry::Clone() const {
    auto copy = begin_ == 0 ? std::make_unique<ArrowStyleEntry>(caption_)
                            : std::make_unique<ArrowStyleEntry>(begin_, end_);
    // The caption constructor takes no end style, so it is carried over here.
    copy->end_ = end_;
    copy->SetAction(action_);
    return copy;
}

void ArrowStyleEntry::Draw(QPainter& painter, const QRect& rect) const {
    DrawBackground(painter, rect);
    const QColor ink = TextColour(this);
    painter.setPen(ink);
    if (begin_ == 0) {
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, caption_);
        return;
    }
    const int left = rect.left(), right = rect.right() + 1;
    // In a 120 by 18 entry at the origin, l is 3, r is 117 and y is 9, with shapes reaching from 5
    // to 13.
    const int l = left + 3, r = right - 3, y = (rect.top() + rect.bottom() + 1) / 2, yT = y - 4, yB = y + 4;
    // The fill of wide shapes: half way from the text colour to white.
    const QColor fill(136, 127, 127);
    auto polygon = [&](std::initializer_list<QPoint> points, const QColor& brush) {
        painter.setPen(ink);
        painter.setBrush(brush);
        painter.drawPolygon(QPolygon(QList<QPoint>(points)));
        painter.setBrush(Qt::NoBrush);
    };
    // Style 4 means a wide end. Both ends wide give a rectangle, one wide end gives a wedge
    // narrowing to the other side, and anything else a plain line. The heads are drawn afterwards,
    // so a wedge can still carry one at its narrow end.
    if (begin_ == 4 && end_ == 4) {
        polygon({{l, yT}, {r, yT}, {r, yB}, {l, yB}}, fill);
    } else if (begin_ == 4) {
        polygon({{l, yT}, {l, yB}, {r, y}}, fill);
    } else if (end_ == 4) {
        polygon({{l, y}, {r, yT}, {r, yB}}, fill);
    } else {
        painter.drawLine(l, y, r, y);
    }
    // Heads: an open arrow, or a sphere drawn as two triangles about a block.
    auto head = [&](int style, int tip, int dir) {
        // The direction is 1 at the left end and -1 at the right, so a head always extends inwards
        // from its tip: with the tip at 117, the open arrow's strokes end at 109. Other styles, 4
        // among them, add nothing here.
        if (style == 2) {
            painter.drawLine(tip, y, tip + dir * 8, yT);
            painter.drawLine(tip, y, tip + dir * 8, yB);
        } else if (style == 3) {
            const int a = tip + dir * 2, b = tip + dir * 6, c = tip + dir * 8;
            polygon({{tip, y}, {a, y - 3}, {a, y + 3}}, ink);
            polygon({{a, yT}, {b, yT}, {b, yB}, {a, yB}}, ink);
            polygon({{c, y}, {b, y - 3}, {b, y + 3}}, ink);
        }
    };
    head(begin_, l, 1);
    head(end_, r, -1);
}

void ArrowStyleEntry::Save(std::vector<std::uint8_t>& out) const {
    Put(out, begin_);
    Put(out, end_);
}

// Neither style changes unless both can be read. A loaded begin style of 0 turns the entry into a
// captioned one, and the caption itself is not part of the data.
bool ArrowStyleEntry::Load(const std::vector<std::uint8_t>& in, std::size_t& at) {
    std::int32_t begin = 0, end = 0;
    if (!Take(in, at, begin) || !Take(in, at, end))
        return false;
    begin_ = begin;
    end_ = end;
    update();
    return true;
}

void FormatPainterButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // With a handler set, the base class never sees the double click, which it would treat as
    // another press. Qt delivers the first click of the pair before this, so the button's clicked
    // signal has already gone out when the handler runs.
    if (event->button() == Qt::LeftButton && onDoubleClick) {
        onDoubleClick();
        event->accept();
        return;
    }
    QToolButton::mouseDoubleClickEvent(event);
}

// ---- colour grid -------------------------------------------------------------------------------

ColourGrid::ColourGrid(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);
    for (int i = 0; i < ColourPicker::PaletteSize; ++i) {
        const std::uint32_t rgb = ColourPicker::PaletteColours()[i];
        auto* cell = new QToolButton(this);
        cell->setObjectName(QString("colour%1").arg(i));
        cell->setAutoRaise(true);
        cell->setCheckable(true);
        cell->setFixedSize(18, 18);
        QPixmap swatch(12, 12);
        swatch.fill(ToQColor(rgb));
        QPainter frame(&swatch);
        frame.setPen(Qt::darkGray);
        frame.drawRect(0, 0, 11, 11);
        // The painter must let go of the pixmap before the icon takes its copy.
        frame.end();
        cell->setIcon(QIcon(swatch));
        connect(cell, &QToolButton::clicked, this, [this, rgb] { Pick(rgb); });
        grid->addWidget(cell, i / 8, i % 8);
        // The cells stay in palette order, since SetCurrent and Current use one index for both
        // lists.
        cells_.push_back(cell);
    }
}

// A negative colour, or one outside the palette, clears every cell. Checking from code emits no
// clicked signal, so onPicked is not called.
void ColourGrid::SetCurrent(std::int32_t rgb) {
    for (int i = 0; i < ColourPicker::PaletteSize; ++i)
        cells_[std::size_t(i)]->setChecked(rgb >= 0 &&
                                           std::uint32_t(rgb) == ColourPicker::PaletteColours()[i]);
}

// The checked cells are the only record of the current colour, so one outside the palette reads
// back as -1.
std::int32_t ColourGrid::Current() const {
    for (int i = 0; i < ColourPicker::PaletteSize; ++i)
        if (cells_[std::size_t(i)]->isChecked())
            return std::int32_t(ColourPicker::PaletteColours()[i]);
    return -1;
}

void ColourGrid::Pick(std::uint32_t rgb) {
    // The callback runs while the menu is still open; the menu closes only after it returns.
    if (onPicked)
        onPicked(rgb);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
            break;
        }
}

// ---- theme -------------------------------------------------------------------------------------

std::uint32_t CustomTheme::BlendRgb(std::uint32_t a, std::uint32_t b, double t) {
    // t is the share of the first colour, and fractions are cut off. GradientStart, 0.65 of (238,
    // 99, 6) with white, comes to (243, 153, 93).
    auto mix = [&](int shift) { return int(t * Channel(a, shift) + (1 - t) * Channel(b, shift)); };
    return Rgb(mix(0), mix(8), mix(16));
}

std::uint32_t CustomTheme::LightenRgb(std::uint32_t c, double t) {
    // Moves each channel the fraction t of its way to 255: yellow at 0.9 becomes (255, 255, 229).
    auto up = [&](int shift) { return int(Channel(c, shift) + t * (255 - Channel(c, shift))); };
    return Rgb(up(0), up(8), up(16));
}

std::uint32_t CustomTheme::DarkenRgb(std::uint32_t c, double t) {
    // Scales each channel towards black: Highlight (248, 192, 155) at 0.15 becomes (210, 163,
    // 131).
    auto down = [&](int shift) { return int(Channel(c, shift) * (1 - t)); };
    return Rgb(down(0), down(8), down(16));
}

// Keep this order: these are initialised from top to bottom, and Orange and Highlight feed later
// ones. Static initialisers in other source files can't count on the blended values being ready.
const std::uint32_t CustomTheme::Orange = Rgb(238, 99, 6);
const std::uint32_t CustomTheme::GradientStart = BlendRgb(Orange, Rgb(255, 255, 255), 0.65);
const std::uint32_t CustomTheme::GradientEnd = BlendRgb(Orange, Rgb(255, 255, 255), 0.2);
const std::uint32_t CustomTheme::LightYellow = LightenRgb(Rgb(255, 255, 0), 0.9);
const std::uint32_t CustomTheme::Highlight = BlendRgb(Orange, Rgb(255, 255, 255), 0.4);
const std::uint32_t CustomTheme::HighlightShadow = DarkenRgb(Highlight, 0.15);
const std::uint32_t CustomTheme::DarkBlue = Rgb(39, 65, 118);

// The frame is the parent, so it deletes the theme along with itself.
CustomTheme::CustomTheme(QMainWindow* frame) : QObject(frame), frame_(frame) {
    // Style sheets want #rrggbb, while the colours here hold red in the low byte, so each goes
    // through QColor.
    auto hex = [](std::uint32_t c) { return ToQColor(c).name(); };
    // Borders dark blue, hot and pressed buttons orange, checked ones light
    // yellow.
    frame->setStyleSheet(
        QString("QToolBar { border: none; background: transparent; }"
                "QToolButton:hover { background: %1; border: 1px solid %2; }"
                "QToolButton:pressed { background: %3; border: 1px solid %2; }"
                "QToolButton:checked { background: %4; border: 1px solid %2; }"
                "QMenu::item:selected { background: %1; border: 1px solid %2; color: black; }")
            .arg(hex(Highlight), hex(DarkBlue), hex(HighlightShadow), hex(LightYellow)));
    // The filter on the frame serves both its own painting and the arrival of new children; the
    // loop below covers the toolbars already there.
    frame->installEventFilter(this);
    for (QToolBar* bar : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        Watch(bar);
}

// Watching a bar again is no problem: Qt keeps a given filter object only once per watched object.
void CustomTheme::Watch(QWidget* bar) {
    bar->installEventFilter(this);
    bar->update();
}

// A bar that is neither the frame nor floating must lie inside the frame, because mapFrom needs an
// ancestor. A bar 200 pixels into a 1000-pixel frame gets a gradient from -200 to 800, so its left
// edge starts a fifth of the way along. A floating toolbar and the frame span the gradient over
// their own width.
void CustomTheme::PaintBarBackground(QPainter& painter, QWidget* bar, QMainWindow* frame) {
    QRect area = bar->rect();
    auto* toolBar = qobject_cast<QToolBar*>(bar);
    if (bar != frame && !(toolBar && toolBar->isFloating())) {
        // The frame's rectangle in the bar's coordinates: one gradient
        // across every bar and dock row.
        const QPoint origin = bar->mapFrom(frame, QPoint(0, 0));
        area = QRect(origin, frame->size());
    }
    QLinearGradient gradient(area.left(), 0, area.right() + 1, 0);
    gradient.setColorAt(0, ToQColor(GradientStart));
    gradient.setColorAt(1, ToQColor(GradientEnd));
    painter.fillRect(bar->rect(), gradient);
}

bool CustomTheme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_ && event->type() == QEvent::ChildAdded) {
        if (auto* bar = qobject_cast<QToolBar*>(static_cast<QChildEvent*>(event)->child()))
            Watch(bar);
    } else if (event->type() == QEvent::Paint) {
        auto* widget = static_cast<QWidget*>(watched);
        // This painter must be gone before the widget paints itself, which the end of the block
        // ensures. The base filter then returns false, so the widget's own painting follows on top
        // of the gradient.
        QPainter painter(widget);
        PaintBarBackground(painter, widget, frame_);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
