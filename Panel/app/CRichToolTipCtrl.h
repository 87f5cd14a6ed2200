#pragma once
#include <QHash>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

namespace DioramixPanel {

// A tooltip whose tips are rich text (RTF, or plain text when the tip is not
// RTF): each tip is as narrow as it can be without growing taller than at
// the widest, opens 16 pixels below the cursor and stays on the monitor.
// Tools are widgets; the tip shows when the mouse rests on one.
class CRichToolTipCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int AutoPopMs = 30000;

    explicit CRichToolTipCtrl(QWidget* owner);

    void AddTool(QWidget* tool, const QString& text);
    void RemoveTool(QWidget* tool);
    QString ToolText(QWidget* tool) const { return tools_.value(tool); }

    // Shows the text as a tip for the cursor at `globalPos`.
    void ShowTip(const QString& text, const QPoint& globalPos);
    void HideTip();
    // Moves the tip, kept on the screen.
    void SetWindowPosOnScreen(int x, int y);
    // The tip's size for the text now loaded: width and height.
    QSize MeasureText();
    // The text as shown (plain), for tests and accessibility.
    QString ShownText() const { return document_.toPlainText(); }
    int MaxTipWidth() const;

    // Rich text (RTF or plain) as HTML the tip draws.
    static QString ToHtml(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QHash<QWidget*, QString> tools_;
    QTextDocument document_;
    QTimer autoPop_;
};

} // namespace DioramixPanel
