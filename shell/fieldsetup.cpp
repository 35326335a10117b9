#include "fieldsetup.h"

#include "fonthelper.h"
#include "sharedconstants.h"

#include <QLineEdit>
#include <QRegExpValidator>

QFont textFont()
{
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(Style::TextPixelSize);
    return font;
}

void setUpField(QLineEdit *edit)
{
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setFixedHeight(Style::FieldHeight);
    edit->setFont(textFont());
    edit->setObjectName(QStringLiteral("lineEdit"));
    edit->setStyleSheet(LineEditStyle);
}

void setUpResultField(QLineEdit *edit)
{
    edit->setReadOnly(true);
    setUpField(edit);
}

QRegExpValidator *createPatternValidator(const QString &pattern, QObject *parent)
{
    return new QRegExpValidator(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp), parent);
}
