#pragma once

#include <QPoint>
#include <QWidget>

class VxClickLabel;

// The painted strip that replaces the system frame: it shows the program's
// name, drags its parent window with the left button and offers the 计算书
// link and a close cross.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    TitleBar(const QString &title, QWidget *parent);

Q_SIGNALS:
    // Shares its name with QWidget::close(); connect with &TitleBar::close.
    void close();
    // The "计算书" link was clicked.
    void sheetRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
    QPoint m_pressPos;
    VxClickLabel *m_closeLabel = nullptr;
    VxClickLabel *m_sheetLabel = nullptr;
};
