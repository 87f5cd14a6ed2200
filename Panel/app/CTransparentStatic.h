#pragma once
#include <QWidget>

namespace DioramixPanel {

// A text label that paints only its text, over whatever lies behind it;
// how the text is placed follows its style bits (see StaticText).
class CTransparentStatic : public QWidget {
    Q_OBJECT
public:
    explicit CTransparentStatic(const QString& text, unsigned style = 0, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetStyle(unsigned style);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    unsigned style_;
};

} // namespace DioramixPanel
