#pragma once

#include "sheet/model/sheetitem.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// What one earlier program's own file held when it was read, to be carried
// into the file both programs share. Only items shown are carried; the ids
// of every item, shown or not, say which are still to come (a deleted one
// may be taken back by a copy of the earlier version still running on it).
struct SheetEarlierFile
{
    struct Project
    {
        qint64 id = 0;
        QString name;
        QVector<SheetSection> sections; // live, in order
        QVector<qint64> order;          // its shown items, in order
        QByteArray signature;           // its own; empty: none
    };

    QString program;
    QVector<Project> projects; // live, oldest first
    QHash<qint64, SheetItem> items;
    // Every item of the file when it was read, shown or not, by id: its
    // time, which tells the same file from another of the same name.
    QHash<qint64, qint64> created;
    qint64 lastItem = 0;
    qint64 currentProject = 0;
    // The user's choices, by key; the 编制人 and 审核人 an older version kept
    // for every project.
    QHash<QString, QByteArray> settings;
    QHash<QString, QByteArray> everyProject;
    // Changes whenever an item is added, deleted or taken back.
    QByteArray fingerprint;
    // The file's size and times when reading began: unchanged, nothing new.
    QByteArray stamp;
};

// What was carried from one earlier file so far, kept in the shared file so
// that each item comes in once, whichever copy carries it.
struct SheetCarriedState
{
    qint64 lastItem = 0;
    qint64 lastItemCreated = 0;
    QSet<qint64> skipped;           // ids up to lastItem not shown when read
    QHash<qint64, qint64> projects; // the earlier file's id: the shared file's
    QHash<qint64, qint64> sections;
    QByteArray fingerprint;
    QByteArray stamp;

    bool isEmpty() const { return lastItem == 0 && projects.isEmpty(); }
    QByteArray toBytes() const;
    static SheetCarriedState fromBytes(const QByteArray &bytes);
};

// What carrying the earlier files in did, for the notice.
struct SheetCarryInReport
{
    struct Source
    {
        QString program;
        int items = 0;
        int projects = 0;   // projects new to the shared file
        bool later = false; // written by an earlier version after an earlier carrying
    };
    struct Joined
    {
        QString project;
        QStringList counts; // "Pilecalc 12 项"
    };
    QVector<Source> sources;
    QVector<Joined> joined;
    // A file that could not be carried in this time, and why; a damaged one
    // moved aside.
    QStringList problems;
    qint64 currentProject = 0; // the running program's own, carried in

    bool isEmpty() const { return sources.isEmpty() && problems.isEmpty(); }
    // What the notice and the command line say, a sentence a line.
    QString text() const;
};
