#include "vxclicklabel.h"

#include "fonthelper.h"

#include <QMouseEvent>

namespace {
const QString RestStyle = QStringLiteral("VxClickLabel {color: %1;}");
const QString HoverStyle = QStringLiteral("VxClickLabel {color: %1}");
} // namespace

VxClickLabel::VxClickLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void VxClickLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    setStyleSheet(RestStyle.arg(m_textColor.name()));
}

void VxClickLabel::setText(const QString &text)
{
    setProperty("Text4Zorb", QVariant(text));
    QLabel::setText(text);
    // The navigation entries carry a leading blank for spacing; a screen
    // reader should not speak it.
    setAccessibleName(text.trimmed());
}

void VxClickLabel::mousePressEvent(QMouseEvent *event)
{
    // Swallowed, so a press on the close cross never starts a window drag.
    event->accept();
}

void VxClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT clicked();
}

void VxClickLabel::enterEvent(QEvent *)
{
    refreshLook(HoverStyle);
    Q_EMIT enterLabel();
}

void VxClickLabel::leaveEvent(QEvent *)
{
    refreshLook(RestStyle);
    Q_EMIT leaveLabel();
}

void VxClickLabel::refreshLook(const QString &styleTemplate)
{
    if (!text().isEmpty())
        setStyleSheet(styleTemplate.arg(m_textColor.name()));
    QFont font = FontHelper::adjustFont(this->font());
    font.setUnderline(false);
    setFont(font);
}
