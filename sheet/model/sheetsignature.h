#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The printed 计算书's signature block, kept per project: whoever signs one
// project's take-off need not sign the next.
struct SheetSignature
{
    QString organisation; // 编制单位
    QString preparer;     // 编制人
    QString checker;      // 审核人
    QString date;         // 日期 as typed; empty: the day it is printed

    // The 日期 to print.
    QString printedDate(const QDate &today = QDate::currentDate()) const;
    // As the signature block prints them, cleaned of what a document cannot
    // show: "编制单位：…", and "编制人：…", "审核人：…", "日期：…".
    QString organisationLine() const;
    QStringList nameLines(const QDate &today = QDate::currentDate()) const;
    static QString dateText(const QDate &date);

    QByteArray toBytes() const;
    static SheetSignature fromBytes(const QByteArray &bytes);

    bool operator==(const SheetSignature &other) const;
    bool operator!=(const SheetSignature &other) const { return !(*this == other); }
};
