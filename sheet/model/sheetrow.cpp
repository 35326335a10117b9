#include "sheet/model/sheetrow.h"

#include <QRegularExpression>

// "2(1)": the item, then its result in brackets, as a Chinese outline numbers
// sub-points. "2-1", "2.1" or "2/1" would land in a spreadsheet as a date or
// a number; brackets after a digit are read as neither, in any locale.
QString SheetRow::number() const
{
    return QString::number(itemNumber) + QLatin1Char('(') + QString::number(resultNumber) +
           QLatin1Char(')');
}

QString SheetRow::project() const
{
    return projectText(kindTitle, caption, feature);
}

QString SheetRow::projectText(const QString &kindTitle, const QString &caption,
                              const QString &feature)
{
    // A typed line's name may stand alone, without a caption.
    QString text = caption.isEmpty() ? kindTitle : kindTitle + QLatin1Char(' ') + caption;
    if (!feature.isEmpty())
        text += QLatin1Char(' ') + feature;
    return text;
}

QStringList SheetRow::columnTitles()
{
    return {QStringLiteral("序号"),   QStringLiteral("项目"), QStringLiteral("部位/备注"),
            QStringLiteral("计算式"), QStringLiteral("单位"), QStringLiteral("工程量")};
}

QString SheetRow::plainCaption(const QString &caption, const QString &unit)
{
    static const QRegularExpression colon(QStringLiteral("[:：]\\s*$"));
    static const QRegularExpression bracket(
        QStringLiteral("\\s*[(（]\\s*([^()（）]{1,12}?)\\s*[)）]\\s*$"));
    // Only a unit is dropped; "(球冠底)" and the like say what is measured.
    static const QRegularExpression unitLike(
        QStringLiteral("^(?:[A-Za-z0-9²³㎡㎥/.]+|[平立]?方?米)$"));
    QString plain = caption.trimmed();
    plain.remove(colon);
    const QRegularExpressionMatch match = bracket.match(plain);
    if (match.hasMatch()) {
        const QString inside = match.captured(1);
        if (inside == unit || unitLike.match(inside).hasMatch())
            plain.truncate(match.capturedStart());
    }
    plain.remove(colon);
    return plain.trimmed();
}

QString SheetRow::inputsText(const QStringList &symbols, const QStringList &texts)
{
    QString text;
    for (int i = 0; i < symbols.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("  ");
        text += symbols.at(i) + QLatin1Char('=') + texts.value(i);
    }
    return text;
}
