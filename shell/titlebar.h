#pragma once

#include <QPoint>
#include <QWidget>

class QTimer;
class VxClickLabel;

// The painted strip that replaces the system frame: it shows the program's
// name, drags its parent window with the left button and offers the 计算书
// link and a close cross.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    TitleBar(const QString &title, QWidget *parent);

    // The 计算书 link names the current project, the place of the next
    // calculation (elided to fit, whole in its tooltip); while calculations
    // wait to be written it shows their count in the warning colour and says
    // why.
    void setSheetProject(const QString &name);
    void setSheetPending(int count, const QString &reason);
    // Says for a moment that a calculation was kept, and where.
    void confirmSheetRecorded(const QString &project);
    // While the next calculation changes the item of this 序号 instead of
    // adding one, the link says so (elided to fit, whole in its tooltip);
    // 0 when it adds one again.
    void setSheetEditing(int itemNumber);
    // Says for a moment that the item of this 序号 was changed.
    void confirmSheetChanged(int itemNumber);
    // The time the confirmation stays.
    static constexpr int ConfirmationMs = 2000;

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
    void refreshSheetLink();
    void confirm(const QString &text);
    QString withProject(const QString &lead, const QString &project) const;

    bool m_pressed = false;
    QPoint m_pressPos;
    VxClickLabel *m_closeLabel = nullptr;
    VxClickLabel *m_sheetLabel = nullptr;
    QString m_sheetProject;
    QString m_pendingReason;
    int m_pendingCount = 0;
    int m_editedNumber = 0;
    QTimer *m_confirmation = nullptr;
};
