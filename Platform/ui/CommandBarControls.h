#pragma once
#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QPainter;

namespace Ui {

// An entry of a command bar's popup drawn by the program: highlighted under
// the pointer; a click triggers its action and closes the popup.
class BarEntry : public QWidget {
    Q_OBJECT

public:
    explicit BarEntry(const QString& caption, QWidget* parent = nullptr);

    void SetAction(QAction* action) { action_ = action; }
    QAction* Action() const { return action_; }
    const QString& Caption() const { return caption_; }
    // A new entry of the same class with the same values.
    virtual std::unique_ptr<BarEntry> Clone() const = 0;
    // Draws the entry into rect (also used for pictures of it).
    virtual void Draw(QPainter& painter, const QRect& rect) const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The entry's background, highlighted under the pointer.
    void DrawBackground(QPainter& painter, const QRect& rect) const;

    QString caption_;
    QAction* action_ = nullptr;
    bool hot_ = false;
};

// A colour entry of the fill, line and font popups: a swatch and the caption.
class ColorButtonEntry : public BarEntry {
    Q_OBJECT

public:
    explicit ColorButtonEntry(const QString& caption, QWidget* parent = nullptr);
    // 0x00BBGGRR.
    void SetColor(std::uint32_t rgb);
    std::uint32_t Color() const { return color_; }
    QSize sizeHint() const override;
    std::unique_ptr<BarEntry> Clone() const override;
    void Draw(QPainter& painter, const QRect& rect) const override;

private:
    std::uint32_t color_ = 0;
};

// A line-width entry: "%2.2f pt" and a bar of that thickness, or a caption
// ("No Line") instead.
class LineWidthEntry : public BarEntry {
    Q_OBJECT

public:
    explicit LineWidthEntry(double width, QWidget* parent = nullptr);
    explicit LineWidthEntry(const QString& caption, QWidget* parent = nullptr);
    double Width() const { return width_; }
    QSize sizeHint() const override;
    std::unique_ptr<BarEntry> Clone() const override;
    void Draw(QPainter& painter, const QRect& rect) const override;

    // The text and the bar's thickness in pixels for a width in points.
    static std::string WidthText(double width);
    static int BarThickness(double width);

    // The stored form: the width as an 8-byte double, then the caption as a
    // length-prefixed string.
    void Save(std::vector<std::uint8_t>& out) const;
    // False when the bytes are short.
    bool Load(const std::vector<std::uint8_t>& in, std::size_t& at);

private:
    double width_ = 0;
};

// An arrow-style entry: a line with its begin and end heads (styles 1 to 4:
// none, open head, sphere, area); begin style 0 shows the caption instead.
class ArrowStyleEntry : public BarEntry {
    Q_OBJECT

public:
    ArrowStyleEntry(int beginStyle, int endStyle, QWidget* parent = nullptr);
    explicit ArrowStyleEntry(const QString& caption, QWidget* parent = nullptr);
    int BeginStyle() const { return begin_; }
    int EndStyle() const { return end_; }
    QSize sizeHint() const override;
    std::unique_ptr<BarEntry> Clone() const override;
    void Draw(QPainter& painter, const QRect& rect) const override;

    // Two 32-bit integers, begin then end.
    void Save(std::vector<std::uint8_t>& out) const;
    bool Load(const std::vector<std::uint8_t>& in, std::size_t& at);

private:
    std::int32_t begin_ = 0;
    std::int32_t end_ = 0;
};

// The palette of a colour popup: the picker's forty colours, the current one
// highlighted; a pick reports the colour and closes the popup.
class ColourGrid : public QWidget {
public:
    explicit ColourGrid(QWidget* parent = nullptr);
    // 0x00BBGGRR; -1 highlights nothing.
    void SetCurrent(std::int32_t rgb);
    std::int32_t Current() const;
    std::function<void(std::uint32_t)> onPicked;

private:
    void Pick(std::uint32_t rgb);
    std::vector<QToolButton*> cells_;
};

// The Format Painter button: a click is its command; a double-click asks
// for the painter that lasts until Esc.
class FormatPainterButton : public QToolButton {
public:
    explicit FormatPainterButton(QWidget* parent = nullptr) : QToolButton(parent) {}
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The program's colour theme for its command bars: orange highlights,
// dark blue borders, and one gradient that runs across the whole frame
// behind every docked bar and dock row.
class CustomTheme : public QObject {
public:
    // Blends per channel: t x a + (1 - t) x b, truncated.
    static std::uint32_t BlendRgb(std::uint32_t a, std::uint32_t b, double t);
    // t of the way to white, and 1 - t of the way from black.
    static std::uint32_t LightenRgb(std::uint32_t c, double t);
    static std::uint32_t DarkenRgb(std::uint32_t c, double t);

    static const std::uint32_t Orange, GradientStart, GradientEnd, LightYellow, Highlight, HighlightShadow,
        DarkBlue;

    // Themes the frame's bars, those it has now and those added later.
    explicit CustomTheme(QMainWindow* frame);

    // The gradient behind a bar, in the bar's own coordinates: its client
    // rectangle for a floating bar, the frame's for a docked one.
    static void PaintBarBackground(QPainter& painter, QWidget* bar, QMainWindow* frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* bar);
    QMainWindow* frame_;
};

} // namespace Ui
