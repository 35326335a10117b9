#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

// What could be read of a damaged 计算书 file, table by table, each row by its
// rowid: a stretch the damage hides is missing, the rest is here.
struct SheetSalvagedFile
{
    struct Project
    {
        qint64 id = 0;
        QVariant name;
        QVariant created;
        QVariant deleted;
        bool live() const { return deleted.toLongLong() == 0; }
    };
    struct Item
    {
        qint64 id = 0;
        QVariant created;
        QVariant kindId;
        QVariant kindTitle;
        QVariant inputSymbols;
        QVariant inputTexts;
        qint64 projectId = 0;
    };
    // Version 4 on: an item's 部位, place and 备注, read apart from the item.
    struct Place
    {
        qint64 sectionId = 0;
        qint64 order = 0;
        QVariant remark;
    };
    struct Result
    {
        qint64 id = 0;
        qint64 itemId = 0;
        QVariant position;
        QVariant caption;
        QVariant unit;
        QVariant value;
        QVariant text;
        QVariant symbolic;
        QVariant substituted;
        QVariant spreadsheet;
        QVariant remark;
        QVariant batch; // the deletion that hid it; none when shown
        bool hidden() const { return batch.isValid(); }
    };
    struct Section
    {
        qint64 id = 0;
        qint64 projectId = 0;
        QVariant name;
        QVariant position;
        QVariant created;
        QVariant deleted;
    };
    struct Setting
    {
        QVariant key;
        QVariant value;
    };
    // How far a table could be read: whole, up to damage, or not at all (a
    // table the file's version does not have, or one its damage hides).
    enum class Read
    {
        Whole,
        Damaged,
        Missing
    };

    // Reads what it can through an open connection to (a copy of) the file.
    static SheetSalvagedFile read(QSqlDatabase &source);

    int version = -1; // of the file's schema; -1 when unreadable
    QMap<qint64, Project> projects;
    QMap<qint64, Item> items;
    QMap<qint64, Place> places; // by item id
    QMap<qint64, Result> results;
    QMap<qint64, Section> sections;
    QVector<Setting> settings;
    Read hiddenRead = Read::Missing;

    // Versions 1 and 2 keep deletions in the rows themselves; from version 3
    // on (or where the version cannot be read) a list that cannot be read
    // whole may bring deleted rows back.
    bool deletionsUnread() const;
    // The items that have a result and so are carried; the others are not.
    QVector<qint64> itemsWithResults() const;
};
