/*
 * Turns a project's signature block into the lines a printed 计算书 shows, and into compact JSON for
 * keeping and back. Each printed line joins a fixed label to its field and passes it through
 * SheetText::cleaned, so a character a document cannot carry becomes U+FFFD. toBytes and fromBytes
 * use the same four keys and keep every field as a string, so a signature written and read back
 * compares equal under operator==.
 */
#include "sheet/model/sheetsignature.h"

#include "sheet/model/sheettext.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The keys shared by toBytes and fromBytes; renaming one leaves the signatures already kept with
// that field read back empty.
const QString OrganisationKey = QStringLiteral("organisation");
const QString PreparerKey = QStringLiteral("preparer");
const QString CheckerKey = QStringLiteral("checker");
const QString DateKey = QStringLiteral("date");
} // namespace

QString SheetSignature::printedDate(const QDate &today) const
{
    // The date is formatted only when printed, so an empty kept date follows the day of each
    // printing instead of fixing one.
    return date.isEmpty() ? dateText(today) : date;
}

QString SheetSignature::organisationLine() const
{
    return SheetText::cleaned(QStringLiteral("编制单位：") + organisation);
}

QStringList SheetSignature::nameLines(const QDate &today) const
{
    return {SheetText::cleaned(QStringLiteral("编制人：") + preparer),
            SheetText::cleaned(QStringLiteral("审核人：") + checker),
            SheetText::cleaned(QStringLiteral("日期：") + printedDate(today))};
}

QString SheetSignature::dateText(const QDate &date)
{
    // Month and day carry no leading zeros: month 3, day 2 are written 3月2日.
    return date.toString(QStringLiteral("yyyy年M月d日"));
}

QByteArray SheetSignature::toBytes() const
{
    const QJsonObject object{{OrganisationKey, organisation},
                             {PreparerKey, preparer},
                             {CheckerKey, checker},
                             {DateKey, date}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Whatever the bytes are, a signature: a damaged value leaves its fields empty.
SheetSignature SheetSignature::fromBytes(const QByteArray &bytes)
{
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    SheetSignature signature;
    signature.organisation = object.value(OrganisationKey).toString();
    signature.preparer = object.value(PreparerKey).toString();
    signature.checker = object.value(CheckerKey).toString();
    signature.date = object.value(DateKey).toString();
    return signature;
}

bool SheetSignature::operator==(const SheetSignature &other) const
{
    return organisation == other.organisation && preparer == other.preparer &&
           checker == other.checker && date == other.date;
}
