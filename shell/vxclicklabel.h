#pragma once

#include <QColor>
#include <QLabel>

// A label that acts as a link: pointing hand, clicked() on a left release
// inside it, and a text colour that stays the same under the mouse.
class VxClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VxClickLabel(QWidget *parent = nullptr);

    void setTextColor(const QColor &color);
    // Hides QLabel::setText so that the text is also kept in Text4Zorb.
    void setText(const QString &text);

Q_SIGNALS:
    void clicked();
    void enterLabel();
    void leaveLabel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refreshLook(const QString &styleTemplate);

    QColor m_textColor;
};
