/*
 * Shows tooltips whose text may be RTF, in a frameless window that never takes the focus. Widgets
 * are registered with their text, and an event filter on each turns Qt's tooltip event into
 * ShowTip and leaving, pressing or hiding into HideTip. ShowTip converts the text to HTML, lays it
 * out in a shared QTextDocument, measures it, places the window among the screens and starts the
 * timer that hides it. Painting draws that same document, so its layout must stay as the measuring
 * left it.
 */
#include "Panel/app/CRichToolTipCtrl.h"

#include "Panel/core/RichTip.h"
#include "Platform/richtext/RtfReader.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>

namespace DioramixPanel {

namespace {

// A COLORREF has red in the lowest byte, so 0x0000FF gives "#ff0000".
QString ColourOf(std::uint32_t colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF))
        .name();
}

} // namespace

CRichToolTipCtrl::CRichToolTipCtrl(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("richToolTip");
    setAttribute(Qt::WA_ShowWithoutActivating);
    document_.setDocumentMargin(1);
    autoPop_.setSingleShot(true);
    connect(&autoPop_, &QTimer::timeout, this, &CRichToolTipCtrl::HideTip);
}

// The filter and the destroyed handler are installed just on the first call for a tool; calling
// again replaces the text. The handler uses the pointer as a key only, since the widget is already
// being destroyed.
void CRichToolTipCtrl::AddTool(QWidget* tool, const QString& text) {
    if (!tools_.contains(tool)) {
        tool->installEventFilter(this);
        connect(tool, &QObject::destroyed, this, [this, tool] { tools_.remove(tool); });
    }
    tools_[tool] = text;
}

void CRichToolTipCtrl::RemoveTool(QWidget* tool) {
    if (tools_.remove(tool))
        tool->removeEventFilter(this);
}

// Each paragraph becomes a p element and each run is wrapped in tags for its effects. Text that
// yields no characters as RTF falls back to escaped plain text.
QString CRichToolTipCtrl::ToHtml(const QString& text) {
    RichText::RtfReadReport report;
    const std::string bytes = text.toStdString();
    RichText::Document doc = RichText::ReadRtf(bytes, &report);
    QString html;
    bool any = false;
    for (const RichText::Paragraph& p : doc.Paragraphs()) {
        const char* align = p.format.wAlignment == RichText::PFA_CENTER  ? "center"
                            : p.format.wAlignment == RichText::PFA_RIGHT ? "right"
                                                                         : "left";
        html += QString("<p align='%1' style='margin:0'>").arg(align);
        for (const RichText::Run& run : p.runs) {
            any = any || !run.text.empty();
            // Escaping comes before the replacement, otherwise the inserted br tags would be
            // escaped and shown as text.
            QString piece = QString::fromStdString(run.text).toHtmlEscaped().replace(QChar(0x0B), "<br/>");
            const RichText::CharFormat& f = run.format;
            if (f.dwEffects & RichText::CFE_BOLD)
                piece = "<b>" + piece + "</b>";
            if (f.dwEffects & RichText::CFE_ITALIC)
                piece = "<i>" + piece + "</i>";
            if (f.dwEffects & RichText::CFE_UNDERLINE)
                piece = "<u>" + piece + "</u>";
            // Automatic colour and plain black (0) get no span and take the colour the document is
            // drawn with.
            if (!(f.dwEffects & RichText::CFE_AUTOCOLOR) && f.crTextColor != 0)
                piece = QString("<span style='color:%1'>%2</span>").arg(ColourOf(f.crTextColor), piece);
            html += piece;
        }
        html += "</p>";
    }
    // RTF that gives no character at all is shown as the plain text it is.
    if (!any)
        return "<p style='margin:0'>" + text.toHtmlEscaped() + "</p>";
    return html;
}

// Half the width of the screen the tip is on, or of the primary one; 400 if there is no screen.
int CRichToolTipCtrl::MaxTipWidth() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().width() / 2 : 400;
}

QSize CRichToolTipCtrl::MeasureText() {
    // The narrowest width at which the text is no taller than at the widest.
    const int maximum = MaxTipWidth();
    document_.setTextWidth(maximum);
    const double reference = document_.size().height();
    // Binary search over the width. With a maximum of 960 the first probe is (0 + 1920) / 2 = 960,
    // which fits by definition, so high drops to 959 and the search goes on below it.
    int low = 0, high = 2 * maximum;
    bool tooTall = false;
    while (low < high) {
        const int probe = (low + high) / 2;
        document_.setTextWidth(probe);
        tooTall = document_.size().height() > reference;
        if (tooTall)
            low = probe + 1;
        else
            high = probe - 1;
    }
    // If the last probe was too tall, the document still has that width. high + 1 is the last
    // width found to fit, so the layout returns to it.
    if (tooTall)
        document_.setTextWidth(high + 1);
    document_.setTextWidth(document_.idealWidth());
    // The 2 pixels are the border, one on each side, matching the offset of 1 in paintEvent.
    return {static_cast<int>(std::ceil(document_.idealWidth())) + 2,
            static_cast<int>(std::ceil(document_.size().height())) + 2};
}

void CRichToolTipCtrl::ShowTip(const QString& text, const QPoint& globalPos) {
    // The font must be set before measuring, as it decides the line breaks and heights.
    document_.setDefaultFont(font());
    document_.setHtml(ToHtml(text));
    const QSize measured = MeasureText();
    int width = 0, height = 0;
    TipSizeForText(text.toStdString(), measured.width(), measured.height(), width, height);
    std::vector<TipRect> monitors;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        // Right and bottom are exclusive here. QRect::right() would be one less, so they are
        // computed: a screen at 0 with width 1920 ends at 1920.
        monitors.push_back({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
    // The primary screen first.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        for (size_t i = 0; i < monitors.size(); ++i)
            if (QGuiApplication::screens()[static_cast<qsizetype>(i)] == primary)
                std::swap(monitors[0], monitors[i]);
    const TipRect r = PlaceTip(globalPos.x(), globalPos.y(), width, height, monitors);
    setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a tip that replaces another gets its full time.
    autoPop_.start(AutoPopMs);
}

void CRichToolTipCtrl::HideTip() {
    autoPop_.stop();
    hide();
}

// Bounds the position by the primary screen's size; with no screen the tip moves to x, y as given.
void CRichToolTipCtrl::SetWindowPosOnScreen(int x, int y) {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s)
        KeepPositionOnScreen(x, y, width(), height(), s->geometry().width(), s->geometry().height());
    move(x, y);
}

bool CRichToolTipCtrl::eventFilter(QObject* watched, QEvent* event) {
    auto* tool = qobject_cast<QWidget*>(watched);
    if (tool && tools_.contains(tool)) {
        switch (event->type()) {
        case QEvent::ToolTip:
            ShowTip(tools_.value(tool), static_cast<QHelpEvent*>(event)->globalPos());
            // Returning true ends the event here, so Qt does not show its own tooltip as well. The
            // events that hide the tip still reach the widget.
            return true;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            HideTip();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CRichToolTipCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText).darker(150));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle given, so it is
    // made one smaller to keep them in the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.translate(1, 1);
    document_.drawContents(&painter);
}

} // namespace DioramixPanel
